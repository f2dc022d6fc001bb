/*
 * Binds the element editor's controls to the shared ElemEdit session. Edits flow from the widgets
 * into ElemEdit.form or into session functions, and Refresh renders the form and session flags
 * back into the controls under signal blockers, so rendering is not taken for an edit. OK, Next
 * and Previous all go through Store, which commits the focused box, reads every box's text and
 * runs a session step that names a refused box or returns nothing. Cancel, Escape, the close box
 * and CloseSession end through ElementCancel and Finish. The constructor runs Build before Connect
 * because Connect dereferences widget pointers that start as nullptr.
 */
#include "gui/editors/element_editor_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>

#include "editors/editor_state.h"
#include "editors/group_session.h"
#include "gui/app/notice_windows.h"
#include "gui/editors/pick_dialog.h"
#include "model/program_state.h"
#include "ui/host.h"

namespace qv::gui {

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ElementEditorWindow::ElementEditorWindow(QWidget* parent) : EditorWindow(parent) {
  Build();
  Connect();
}

void ElementEditorWindow::Connect() {
  // Each box writes its text into the form slot keyed by its ElemBox. It does this on every user
  // edit (textEdited is not emitted by setText), and again on its left signal while a session is
  // open.
  for (auto& [b, w] : boxes_) {
    const ElemBox kind = b;
    NumericBox* boxWidget = w;
    connect(boxWidget, &QLineEdit::textEdited, this,
            [kind](const QString& t) { ElemEdit.form[kind] = t.toStdString(); });
    connect(boxWidget, &NumericBox::left, this, [kind, boxWidget] {
      if (ElemEdit.open) ElemEdit.form[kind] = boxWidget->text().toStdString();
    });
  }
  // Lets eventFilter swallow typed characters in the material combo's line edit.
  MaterialTypes->lineEdit()->installEventFilter(this);
  // activated fires only on a user's choice, not on the setCurrentIndex or setEditText calls in
  // Refresh, so these handlers and Refresh do not feed each other.
  connect(MaterialTypes, &QComboBox::activated, this, [this](int index) {
    SelectMaterial(MaterialTypes->itemText(index).toStdString());
    Refresh();
  });
  connect(cboMagnetType, &QComboBox::activated, this, [this](int index) {
    SelectMagnetType(static_cast<int16_t>(index));
    Refresh();
  });
  // Index i, from 0 to 2, becomes the permeability option or coupling plane number that Refresh
  // later reads back into the same button arrays.
  for (int i = 0; i < 3; ++i) {
    connect(optPerm[static_cast<std::size_t>(i)], &QRadioButton::clicked, this, [this, i] {
      SelectPermOption(static_cast<int16_t>(i));
      Refresh();
    });
    connect(optXCouplingPlane[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
            [i] { CouplingPlaneClick('x', static_cast<int16_t>(i)); });
    connect(optGCouplingPlane[static_cast<std::size_t>(i)], &QRadioButton::clicked, this,
            [i] { CouplingPlaneClick('g', static_cast<int16_t>(i)); });
  }
  connect(btnIndependent, &QRadioButton::clicked, this, [this] {
    SelectCurrentMode(true);
    Refresh();
  });
  connect(btnCommon, &QRadioButton::clicked, this, [this] {
    SelectCurrentMode(false);
    Refresh();
  });
  // These two write straight into the form without a Refresh: Refresh renders curAxis and
  // gmrEnabled only into these same two controls.
  connect(cmbDirectionList, &QComboBox::activated, this,
          [](int index) { ElemEdit.form.curAxis = static_cast<int16_t>(index); });
  connect(SpinScattering, &QCheckBox::clicked, this,
          [](bool on) { ElemEdit.form.gmrEnabled = on; });
  connect(cboXCouplingElement, &QComboBox::activated, this, [this](int index) {
    CouplingComboClick('x', index);
    Refresh();
  });
  connect(cboGCouplingElement, &QComboBox::activated, this, [this](int index) {
    CouplingComboClick('g', index);
    Refresh();
  });
  // No Refresh here, because DefineCoupling refreshes once the pick is done.
  connect(SScmdXDefine, &QPushButton::clicked, this, [this] { DefineCoupling('x'); });
  connect(SScmdGDefine, &QPushButton::clicked, this, [this] { DefineCoupling('g'); });
  connect(SScmdXDelete, &QPushButton::clicked, this, [this] {
    DeleteCoupling('x');
    Refresh();
  });
  connect(SScmdGDelete, &QPushButton::clicked, this, [this] {
    DeleteCoupling('g');
    Refresh();
  });
  // An unset callback leaves the button doing nothing.
  connect(cmdPresentation, &QPushButton::clicked, this, [this] {
    if (presentation_) presentation_();
  });
  connect(SScmdDynamicProperties, &QPushButton::clicked, this, [this] {
    if (dynamicProperties_) dynamicProperties_();
  });
  connect(OK, &QPushButton::clicked, this, &ElementEditorWindow::OK_Click);
  // OK is the default button (Enter), Cancel the cancel button (Esc).
  for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    // WidgetWithChildrenShortcut fires only while the focus is inside this window. The guard stops
    // Enter from committing when no session is open or OK is disabled.
    auto* enter = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(enter, &QShortcut::activated, this, [this] {
      if (ElemEdit.open && OK->isEnabled()) OK_Click();
    });
  }
  for (auto& [b, w] : boxes_)
    connect(w, &QLineEdit::returnPressed, this, [this] {
      if (ElemEdit.open && OK->isEnabled()) OK_Click();
    });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] {
    if (ElemEdit.open) Cancel_Click();
  });
  connect(Cancel, &QPushButton::clicked, this, &ElementEditorWindow::Cancel_Click);
  connect(NextButton, &QPushButton::clicked, this, &ElementEditorWindow::NextButton_Click);
  connect(PreviousButton, &QPushButton::clicked, this, &ElementEditorWindow::PreviousButton_Click);
  connect(Help, &QPushButton::clicked, this, [this] {
    WarningNotice notice(this);
    notice.exec();
  });
}

void ElementEditorWindow::Attach(QMdiArea* area) {
  AttachSubWindow(area, "Media Characteristics", true);
}

void ElementEditorWindow::OpenSession() {
  // With no sub-window there is nothing to show, so no session is opened either.
  if (!sub_) return;
  // A refusal left over from the last element must not hold up the commands of this one.
  refusedBox_ = nullptr;
  // The session opens before Refresh so the controls render the new element.
  OpenElementSession();
  Refresh();
  PlaceClearOfControls();  // in a smaller area its frames scroll inside it
  ShowSubWindow();
  // Each element opens at the frames' top-left, wherever the last one was
  // left scrolled: clicks land where the labels say.
  if (auto* scroll = findChild<QScrollArea*>()) {
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->minimum());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->minimum());
  }
  LayerName->setFocus();
  LayerName->setCursorPosition(0);
}

// Every write below is wrapped in a QSignalBlocker or goes to a widget whose handlers fire only on
// user action. Without that, rendering would be taken for an edit of the form.
void ElementEditorWindow::Refresh() {
  const ElementForm& f = ElemEdit.form;
  for (auto& [b, w] : boxes_) {
    const QSignalBlocker block(w);
    // Only a changed text is set, so a box that already matches keeps its cursor and selection.
    if (w->text().toStdString() != f[b]) {
      w->setText(Q(f[b]));
      w->setCursorPosition(0);  // the text from its start
    }
  }
  {
    const QSignalBlocker b(MaterialTypes);
    if (MaterialTypes->currentText() != Q(f.material)) MaterialTypes->setEditText(Q(f.material));
    MaterialTypes->lineEdit()->setCursorPosition(0);  // the name from its start
  }
  {
    const QSignalBlocker b(cboMagnetType);
    cboMagnetType->setCurrentIndex(f.magnetType);
  }
  // magOn gates the whole magnetic block; permValueOn additionally gates the permeability value
  // box.
  for (QWidget* w : std::initializer_list<QWidget*>{
           MagneticGroup, lblMagnetization, lblResistivity, box(ElemBox::Magnetization),
           box(ElemBox::Resistivity), fraPerm, optPerm[0], optPerm[1], optPerm[2]})
    w->setEnabled(f.magOn);
  lblPerm->setEnabled(f.permValueOn);
  box(ElemBox::txtPerm)->setEnabled(f.permValueOn);
  optPerm[static_cast<std::size_t>(f.permOption)]->setChecked(true);
  (f.independent ? btnIndependent : btnCommon)->setChecked(true);
  // A common current hides the per-element current box; FocusBox then skips it.
  txtCurrent->setVisible(f.independent);
  box(ElemBox::CurrentField)->setVisible(f.independent);
  cmbDirectionList->setCurrentIndex(f.curAxis);
  SpinScattering->setChecked(f.gmrEnabled);
  SScmdDynamicProperties->setEnabled(ElemEdit.dynamicPropsEnabled);
  NextButton->setEnabled(ElemEdit.nextEnabled);
  PreviousButton->setEnabled(ElemEdit.prevEnabled);
  // A units value of zero gives the S.I. captions; any other value gives C.G.S.
  const bool cgs = ElemEdit.units != 0;
  for (const UnitLabel& u : UnitLabels()) u.label->setText(cgs ? u.cgs : u.si);
  auto frame = [](const CouplingFrame& fr, QComboBox* combo, std::array<QRadioButton*, 3>& planes,
                  NumericBox* value) {
    const QSignalBlocker b(combo);
    combo->clear();
    for (const std::string& n : fr.names) combo->addItem(Q(n));
    // hot is 1-based: hot 3 selects the third name, and hot 0 gives index -1, which leaves the
    // combo with no current item.
    combo->setCurrentIndex(fr.hot - 1);
    value->setEnabled(fr.enabled);
    for (QRadioButton* p : planes) p->setEnabled(fr.enabled);
    // The plane is clamped into the three buttons, so plane 5 checks the third and plane -1 the
    // first.
    planes[static_cast<std::size_t>(std::clamp<int>(fr.plane, 0, 2))]->setChecked(true);
  };
  frame(ElemEdit.x, cboXCouplingElement, optXCouplingPlane, box(ElemBox::UpperField));
  frame(ElemEdit.g, cboGCouplingElement, optGCouplingPlane, box(ElemBox::GMRUpper));
}

void ElementEditorWindow::ReadTexts() {
  // Copies every box, focused or not, so the session step sees all text as typed.
  for (auto& [b, w] : boxes_) ElemEdit.form[b] = w->text().toStdString();
}

// Returns true when no box has the focus. Only the focused box runs its leave rule, and if that
// rule refuses, its form slot is left unchanged.
bool ElementEditorWindow::CommitFocusedBox() {
  // The box the focus is in, or was last in while the window was inactive.
  const QWidget* current = focusWidget();
  for (auto& [b, w] : boxes_) {
    if (w != current) continue;
    if (!w->ApplyLeaveRule()) return false;
    ElemEdit.form[b] = w->text().toStdString();
  }
  return true;
}

void ElementEditorWindow::FocusBox(ElemBox b) {
  NumericBox* w = box(b);
  // A hidden box, such as the per-element current under a common current, cannot take the focus.
  if (!w->isVisible()) return;
  w->setFocus();
  // Selecting all lets the next keystroke replace the refused text.
  w->selectAll();
}

void ElementEditorWindow::Store(std::optional<ElemBox> (*step)(), bool closes) {
  // The focused box is committed first so that a refusal stops the command before any text is
  // read.
  if (!CommitFocusedBox()) return;
  // A box refused as the press took the focus to the button: the message
  // has named the text, the box shows the value before and gets the focus
  // back; the command waits for the user.
  if (refusedBox_) {
    refusedBox_->setFocus(Qt::OtherFocusReason);
    return;
  }
  ReadTexts();
  // The step returns the box whose value it refused, or nullopt when the element was accepted.
  const std::optional<ElemBox> bad = step();
  if (bad) {
    // Refresh first so the refused box shows the form as the session left it, then it gets the
    // focus.
    Refresh();
    FocusBox(*bad);
    return;
  }
  if (closes) {
    Finish();
  } else {
    Refresh();
  }
}

void ElementEditorWindow::OK_Click() { Store(&ElementOK, true); }

void ElementEditorWindow::Cancel_Click() {
  // Unlike CloseSession, this cancels without checking ElemEdit.open.
  ElementCancel();
  Finish();
}

void ElementEditorWindow::CloseSession() {
  // With no session open, neither the cancel nor the closed callback runs.
  if (!ElemEdit.open) return;
  ElementCancel();
  Finish();
}

void ElementEditorWindow::NextButton_Click() { Store(&ElementNext, false); }

void ElementEditorWindow::PreviousButton_Click() { Store(&ElementPrevious, false); }

void ElementEditorWindow::Finish() {
  // The window is hidden before closed_ runs.
  if (sub_) sub_->hide();
  if (closed_) closed_();
}

void ElementEditorWindow::DefineCoupling(char kind) {
  // The texts are read first so the session works from what the user typed.
  ReadTexts();
  if (!DefineCouplingBegin(kind)) return;
  // The partner picked goes to DefineCouplingFinish as it comes back.
  const int16_t picked = PickPartner(kind, PickList(), this);
  DefineCouplingFinish(kind, picked);
  Refresh();
}

bool ElementEditorWindow::eventFilter(QObject* watched, QEvent* event) {
  // The event's type first: the sub-window's destruction sends its own
  // events here, and comparing with the guarded pointer then would cast a
  // half-destroyed window.
  if (event->type() == QEvent::Close && watched == sub_) {
    // The close box clears the mode as Cancel does.
    event->ignore();
    // The close is ignored so Qt does not close the sub-window itself; Cancel_Click hides it
    // through Finish.
    Cancel_Click();
    return true;
  }
  // Any key with text is swallowed with a beep. Return, Enter and Escape pass so the OK and Cancel
  // shortcuts still work, and keys without text, such as arrows, pass too.
  if (watched == MaterialTypes->lineEdit() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key->text().isEmpty() && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
        key->key() != Qt::Key_Escape) {
      host().Beep();  // the material is picked from the list only
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qv::gui
