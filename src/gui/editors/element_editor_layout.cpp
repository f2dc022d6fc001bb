// The widgets of the element editor Layer, in its frames.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/editors/element_editor_window.h"
#include "gui/platform/dialog_setup.h"
#include "gui/platform/window_fit.h"
#include "model/element.h"

namespace qv::gui {

// Creates one numeric box for element field b, gives it the key set and leave behaviour that the
// element rules assign to b, hooks its leave check when the field has a bound, and records it in
// boxes_ so that box(b) finds it later.
NumericBox* ElementEditorWindow::MakeBox(ElemBox b, QWidget* parent, const char* name) {
  auto* box = new NumericBox(KeysOf(b), parent);
  box->setObjectName(name);
  // Maps the element rule's leave kind onto the box's own mode one for one; a field with no rule
  // keeps whatever text was typed.
  switch (LeaveRuleOf(b)) {
    case LeaveRule::Template:
      box->SetLeaveMode(LeaveMode::Template);
      break;
    case LeaveRule::Reformat:
      box->SetLeaveMode(LeaveMode::Reformat);
      break;
    case LeaveRule::NumberOrZero:
      box->SetLeaveMode(LeaveMode::NumberOrZero);
      break;
    case LeaveRule::None:
      box->SetLeaveMode(LeaveMode::KeepText);
      break;
  }
  box->SetSelectOnEntry(SelectsOnEntry(b));
  // Leaving a box runs the session's rule (LeaveElemBox): its leave rule,
  // its limit, and the coupling boxes' commit of the coupling shown.  The
  // focus going to Cancel or to the window's frame (its close box) leaves
  // the box unchecked: they drop the element, and a refusal there would
  // only stand in their way (OK, Next and Previous judge every box).
  if (BoundOf(b)) {
    // The lambda captures this window, the field and the box; it runs as the focus leaves the box,
    // and the refocus flag of its outcome is what marks the box as refused below.
    box->SetLeaveCheck([this, b, box](const std::string& text) {
      // With no element open, or with the focus bound for Cancel or the frame, the text comes back
      // as typed with both flags false, and the session form is not touched.
      if (!ElemEdit.open || FocusGoesToClose(Cancel)) return LeaveOutcome{text, false, false};
      // The text is stored in the session's form before the rule runs, since LeaveElemBox is given
      // only the field and not the text.
      ElemEdit.form[b] = text;
      const LeaveOutcome out = LeaveElemBox(b);
      // refusedBox_ names the box last refused; it is cleared only when that same box later
      // passes, so a different box passing leaves it set.
      if (out.refocus) {
        refusedBox_ = box;
      } else if (refusedBox_ == box) {
        refusedBox_ = nullptr;
      }
      return out;
    });
  }
  boxes_[b] = box;
  return box;
}

// Builds the whole editor once: the top line, three columns of property frames, the current and
// coupling frames, then the button row. Every numeric box goes through MakeBox, and KeepOneLayout
// runs last because it needs the finished labels and boxes.
void ElementEditorWindow::Build() {
  setObjectName("Layer");
  SetBackground(*this, QColor(0, 255, 255));  // cyan &H00FFFF00&
  // The frames in a body that scrolls where the window's room (the MDI
  // area's visible part) does not hold them; the buttons below it, in view.
  const ScrolledBody scrolled = MakeScrolledBody(*this);
  // The outer layout holds the scrolled body and the button row, so its bottom margin of 6 sits
  // under the buttons; the body's own margins of 6 go on its other three sides.
  scrolled.outer->setSpacing(4);
  scrolled.outer->setContentsMargins(0, 0, 0, 6);
  auto* top = new QVBoxLayout(scrolled.body);
  top->setSpacing(4);
  top->setContentsMargins(6, 6, 6, 0);

  // Top line.
  auto* line = new QGridLayout;
  line->addWidget(new QLabel("Description:", this), 0, 0);
  LayerName = MakeBox(ElemBox::LayerName, this, "LayerName");
  // The description is capped at the record's Name length so that what is typed fits the element's
  // name field.
  LayerName->setMaxLength(static_cast<int>(decltype(ElemRec::Name)::kLength));
  line->addWidget(LayerName, 0, 1, 1, 3);
  line->addWidget(new QLabel("Material Type:", this), 1, 0);
  MaterialTypes = new QComboBox(this);
  MaterialTypes->setObjectName("MaterialTypes");
  MaterialTypes->setEditable(true);
  MaterialTypes->addItems({"Cobalt", "Copper", "Other", "Permalloy"});
  // Editable but with no insert policy and a read-only line edit: the edit field shows the choice
  // without letting new entries into the list.
  MaterialTypes->setInsertPolicy(QComboBox::NoInsert);
  // The material is picked from the list only: no paste or drop either
  // (typed keys are refused with a beep by the window's filter).
  MaterialTypes->lineEdit()->setReadOnly(true);
  // Index 3 of the four items is "Permalloy", the starting choice.
  MaterialTypes->setCurrentIndex(3);
  MaterialTypes->setMinimumContentsLength(12);
  MaterialTypes->lineEdit()->setMaxLength(static_cast<int>(decltype(ElemRec::Material)::kLength));
  line->addWidget(MaterialTypes, 1, 1);
  line->addWidget(new QLabel("Magnet Type:", this), 1, 2);
  cboMagnetType = new QComboBox(this);
  cboMagnetType->setObjectName("cboMagnetType");
  cboMagnetType->addItems({"Magnetic", "Nonmagnetic", "Fixed Magnet", "Soft Magnet"});
  line->addWidget(cboMagnetType, 1, 3);
  line->addWidget(new QLabel("Dynamic Properties:", this), 2, 0);
  // A captioned button like the others, so that it reads as one.
  SScmdDynamicProperties = new PushButton3D("Edit...", this);
  SScmdDynamicProperties->setObjectName("SScmdDynamicProperties");
  line->addWidget(SScmdDynamicProperties, 2, 1);
  line->addWidget(new QLabel("AMR Ratio (%):", this), 2, 2);
  line->addWidget(MakeBox(ElemBox::txtAmrRatio, this, "txtAmrRatio"), 2, 3);
  top->addLayout(line);

  // Makes a group box into the given pointer member with its object name and caption, and returns
  // the grid laid on it for the caller to fill.
  auto frame = [this](QGroupBox*& f, const char* name, const char* caption) {
    f = new QGroupBox(caption, this);
    f->setObjectName(name);
    return new QGridLayout(f);
  };
  // Puts a label in column 0 and the field's box in column 1 of row r; the box is parented to the
  // given frame, not to the window.
  auto row = [this](QGridLayout* g, int r, QLabel* label, ElemBox b, const char* name,
                    QWidget* parent) {
    g->addWidget(label, r, 0);
    g->addWidget(MakeBox(b, parent, name), r, 1);
  };

  // Three columns of frames above a row of the current and coupling frames,
  // so the window stays wider than high.
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* middle = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(middle);
  columns->addLayout(right);
  top->addLayout(columns);

  QGridLayout* mg = frame(MagneticGroup, "MagneticGroup", " Magnetic and Electrical Properties ");
  lblMagnetization = new QLabel("Magnetization (kA/m):", MagneticGroup);
  row(mg, 0, lblMagnetization, ElemBox::Magnetization, "Magnetization", MagneticGroup);
  lblResistivity = new QLabel("Resistivity (uOhm-cm):", MagneticGroup);
  row(mg, 1, lblResistivity, ElemBox::Resistivity, "Resistivity", MagneticGroup);
  fraPerm = new QGroupBox(" Relative permeability ", MagneticGroup);
  fraPerm->setObjectName("fraPerm");
  auto* pg = new QGridLayout(fraPerm);
  // The three radio buttons share fraPerm as parent, so Qt makes them mutually exclusive; "Normal"
  // starts checked.
  const char* perm[] = {"Normal", "+ Infinity", "- Infinity"};
  for (int i = 0; i < 3; ++i) {
    optPerm[static_cast<std::size_t>(i)] = new QRadioButton(perm[i], fraPerm);
    pg->addWidget(optPerm[static_cast<std::size_t>(i)], 0, i);
  }
  optPerm[0]->setChecked(true);
  lblPerm = new QLabel("Value:", fraPerm);
  pg->addWidget(lblPerm, 1, 0);
  pg->addWidget(MakeBox(ElemBox::txtPerm, fraPerm, "txtPerm"), 1, 1, 1, 2);
  mg->addWidget(fraPerm, 2, 0, 1, 2);
  left->addWidget(MagneticGroup);

  QGridLayout* gg = frame(GeometryGroup, "GeometryGroup", " Geometry ");
  row(gg, 0, new QLabel("Length (nm):", GeometryGroup), ElemBox::Length, "Length", GeometryGroup);
  row(gg, 1, new QLabel("Width (nm):", GeometryGroup), ElemBox::GWidth, "GWidth", GeometryGroup);
  row(gg, 2, new QLabel("Thickness (nm):", GeometryGroup), ElemBox::Thickness, "Thickness",
      GeometryGroup);
  middle->addWidget(GeometryGroup);

  QGridLayout* og = frame(OriginsGroup, "OriginsGroup", " Origin relative to previous element  ");
  row(og, 0, new QLabel("x (nm):", OriginsGroup), ElemBox::x, "x", OriginsGroup);
  row(og, 1, new QLabel("y (nm):", OriginsGroup), ElemBox::y, "y", OriginsGroup);
  row(og, 2, new QLabel("z (nm):", OriginsGroup), ElemBox::z, "z", OriginsGroup);
  middle->addWidget(OriginsGroup);

  QGridLayout* ig = frame(fraInitMagOrient, "fraInitMagOrient", " Initial Magnetic Orientation ");
  row(ig, 0, new QLabel("Azimuthal Angle(Deg.):", fraInitMagOrient), ElemBox::txtMagAzim,
      "txtMagAzim", fraInitMagOrient);
  row(ig, 1, new QLabel("Polar Angle (Deg.):", fraInitMagOrient), ElemBox::txtMagPolar,
      "txtMagPolar", fraInitMagOrient);
  left->addWidget(fraInitMagOrient);

  QGridLayout* ug =
      frame(UniaxialAnisotropy, "UniaxialAnisotropy", " Magnetic Uniaxial Anisotropy ");
  row(ug, 0, new QLabel("Azimuthal Angle (Deg.):", UniaxialAnisotropy), ElemBox::UOrientation,
      "UOrientation", UniaxialAnisotropy);
  row(ug, 1, new QLabel("Polar Angle (Deg.):", UniaxialAnisotropy), ElemBox::AzimuthalCoord,
      "AzimuthalCoord", UniaxialAnisotropy);
  // This label, lblPMagnitude, lblMagnetization and lblUpperField are kept in members because
  // UnitLabels switches their text between S.I. and C.G.S.
  lblUMagnitude = new QLabel("Magnitude (kA/m):", UniaxialAnisotropy);
  row(ug, 2, lblUMagnitude, ElemBox::UMagnitude, "UMagnitude", UniaxialAnisotropy);
  right->addWidget(UniaxialAnisotropy);

  QGridLayout* pf = frame(PinningField, "PinningField", " Pinning Field ");
  row(pf, 0, new QLabel("Azimuthal Angle (Deg.):", PinningField), ElemBox::POrientation,
      "POrientation", PinningField);
  row(pf, 1, new QLabel("Polar Angle (Deg):", PinningField), ElemBox::txtPinPolar, "txtPinPolar",
      PinningField);
  lblPMagnitude = new QLabel("Magnitude (kA/m):", PinningField);
  row(pf, 2, lblPMagnitude, ElemBox::PMagnitude, "PMagnitude", PinningField);
  right->addWidget(PinningField);

  QGridLayout* cf = frame(Frame1, "Frame1", " Currents ");
  // Both radio buttons have Frame1 as parent, so one excludes the other; "Common" starts checked.
  btnIndependent = new QRadioButton("Independent", Frame1);
  btnCommon = new QRadioButton("Common", Frame1);
  btnCommon->setChecked(true);
  cf->addWidget(btnIndependent, 0, 0);
  cf->addWidget(btnCommon, 0, 1);
  cf->addWidget(new QLabel("Axis of current flow:", Frame1), 1, 0);
  cmbDirectionList = new QComboBox(Frame1);
  cmbDirectionList->setObjectName("cmbDirectionList");
  cmbDirectionList->addItems({"X-Axis", "Y-Axis", "Z-Axis"});
  cf->addWidget(cmbDirectionList, 1, 1);
  // Kept in a member because KeepOneLayout makes it hold its place while hidden, together with the
  // CurrentField box.
  txtCurrent = new QLabel("Current (mA):", Frame1);
  row(cf, 2, txtCurrent, ElemBox::CurrentField, "CurrentField", Frame1);

  // Builds the shared body of the GMR and exchange frames: a plane choice in row 0, the value row
  // in row 1, the partner list in row 2, and Define and Delete in rows 3 and 4. The grid is
  // returned so that a caller can add rows below.
  auto couplingFrame = [&](QGroupBox*& f, const char* name, const char* caption,
                           const char* planeCaption, std::array<QRadioButton*, 3>& planes,
                           QLabel* valueLabel, ElemBox valueBox, const char* valueName,
                           QComboBox*& combo, const char* comboName, PushButton3D*& define,
                           const char* defineName, PushButton3D*& del, const char* deleteName) {
    QGridLayout* g = frame(f, name, caption);
    auto* planeFrame = new QGroupBox(planeCaption, f);
    auto* pl = new QHBoxLayout(planeFrame);
    const char* names[] = {"X - Y", "Y - Z", "Z - X"};
    for (int i = 0; i < 3; ++i) {
      planes[static_cast<std::size_t>(i)] = new QRadioButton(names[i], planeFrame);
      pl->addWidget(planes[static_cast<std::size_t>(i)]);
    }
    planes[0]->setChecked(true);
    g->addWidget(planeFrame, 0, 0, 1, 2);
    // The value label arrives without a parent and is adopted by the frame here, before the row
    // places it.
    valueLabel->setParent(f);
    row(g, 1, valueLabel, valueBox, valueName, f);
    g->addWidget(new QLabel("Coupling Elements:", f), 2, 0);
    combo = new QComboBox(f);
    combo->setObjectName(comboName);
    g->addWidget(combo, 2, 1);
    // Captioned like the editor's other buttons, so that they read as buttons.
    g->addWidget(new QLabel("Define Coupling:", f), 3, 0);
    define = new PushButton3D("Define", f);
    define->setObjectName(defineName);
    g->addWidget(define, 3, 1);
    g->addWidget(new QLabel("Delete Coupling:", f), 4, 0);
    del = new PushButton3D("Delete", f);
    del->setObjectName(deleteName);
    g->addWidget(del, 4, 1);
    return g;
  };
  auto* couplings = new QHBoxLayout;
  QGridLayout* gmr = couplingFrame(
      fraGMRCoupling, "fraGMRCoupling", " GMR Coupling", " Coupling Plane ", optGCouplingPlane,
      new QLabel("Ratio(%) :"), ElemBox::GMRUpper, "GMRUpper", cboGCouplingElement,
      "cboGCouplingElement", SScmdGDefine, "SScmdGDefine", SScmdGDelete, "SScmdGDelete");
  // Row 5, under Delete, only in the GMR frame; it starts checked.
  SpinScattering = new QCheckBox("Enable GMR coupling in source element", fraGMRCoupling);
  SpinScattering->setObjectName("SpinScattering");
  SpinScattering->setChecked(true);
  gmr->addWidget(SpinScattering, 5, 0, 1, 2);
  // Created here rather than inline because UnitLabels needs to reach it; couplingFrame reparents
  // it to ExchangeCoupling.
  lblUpperField = new QLabel("Field (kA/m):");
  couplingFrame(ExchangeCoupling, "ExchangeCoupling", " Exchange Coupling ", " Coupling plane ",
                optXCouplingPlane, lblUpperField, ElemBox::UpperField, "UpperField",
                cboXCouplingElement, "cboXCouplingElement", SScmdXDefine, "SScmdXDefine",
                SScmdXDelete, "SScmdXDelete");
  couplings->addWidget(Frame1);
  couplings->addWidget(fraGMRCoupling);
  couplings->addWidget(ExchangeCoupling);
  top->addLayout(couplings);

  auto* bottom = new QHBoxLayout;
  // Each button is appended to the bottom row in call order, so the calls below set their
  // left-to-right order.
  auto button = [&](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(caption, this);
    b->setObjectName(name);
    bottom->addWidget(b);
  };
  button(cmdPresentation, "cmdPresentation", "&Presentation");
  bottom->addStretch();
  button(PreviousButton, "PreviousButton", "&Previous");
  button(NextButton, "NextButton", "&Next");
  button(OK, "OK", "&OK");
  button(Cancel, "Cancel", "&Cancel");
  button(Help, "Help", "&Help");
  OK->setDefault(true);
  bottom->setContentsMargins(6, 0, 6, 0);
  // The button row joins the outer layout, not the scrolled body, so it stays in view when the
  // frames scroll.
  scrolled.outer->addLayout(bottom);
  KeepOneLayout();
}

// Each entry is a label with its S.I. and C.G.S. text, in that order; the same four labels serve
// KeepOneLayout's width fitting.
std::array<ElementEditorWindow::UnitLabel, 4> ElementEditorWindow::UnitLabels() const {
  return {{{lblMagnetization, "Magnetization (kA/m):", "Magnetization (emu/cm^3):"},
           {lblUMagnitude, "Magnitude (kA/m):", "Magnitude (Oe):"},
           {lblPMagnitude, "Magnitude (kA/m):", "Magnitude (Oe):"},
           {lblUpperField, "Field (kA/m):", "Field (Oe):"}}};
}

void ElementEditorWindow::KeepOneLayout() {
  // The window keeps one size and the same frames whatever it shows: the
  // coupling lists do not grow with the partners' 50-character names, the
  // unit labels take the room of their longer text, and the current box
  // keeps its place while hidden.
  for (QComboBox* c : {MaterialTypes, cboGCouplingElement, cboXCouplingElement}) {
    // Sized by a minimum count of characters instead of by content: 12 for the material list and
    // 16 for each coupling list, so new entries do not widen the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(c == MaterialTypes ? 12 : 16);
  }
  // Each unit label is given the width of its wider text, say 150 pixels when the S.I. text needs
  // 120 and the C.G.S. text 150, so switching units does not resize its frame.
  for (const UnitLabel& u : UnitLabels())
    u.label->setMinimumWidth(std::max(u.label->fontMetrics().horizontalAdvance(u.si),
                                      u.label->fontMetrics().horizontalAdvance(u.cgs)));
  // Both the current label and its box keep their room when hidden, so hiding them leaves the
  // Currents frame the same size.
  for (QWidget* w :
       {static_cast<QWidget*>(txtCurrent), static_cast<QWidget*>(box(ElemBox::CurrentField))}) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
  }
}

}  // namespace qv::gui
