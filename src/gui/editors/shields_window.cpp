/*
 * Builds the modal shields dialog, which has two framed groups. Each group holds an include check
 * box and a numeric distance box, filled from LoadShields and handed to AcceptShields on OK. A
 * click on a check box goes through IncludeShieldClicked, which updates form_; the window then
 * copies the matching enabled flag from form_ onto the box and may give it the focus. Each
 * distance box is watched by leaving_, whose check runs LeaveShieldBox on the box's text. OK first
 * has leaving_ commit the focused box, then Read merges the widgets into a copy of form_. Cancel
 * makes leaving_ drop any held box.
 */
#include "gui/editors/shields_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/platform/dialog_setup.h"
#include "gui/platform/numeric_box.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv::gui {

// leaving_ is created with the dialog as its QObject parent, so the dialog owns and deletes it.
ShieldsWindow::ShieldsWindow(QWidget* parent)
    : QDialog(parent), leaving_(new BoxLeaving(*this)) {
  SetUpDialog(*this, "frmShieldsEditor", "Shields Editor", kFixedDialog);
  auto* top = new QVBoxLayout(this);
  top->setSizeConstraint(QLayout::SetFixedSize);

  // Captures top and this by reference and fills the member pointers passed in. Each distance box
  // starts disabled with "0.0" until the loaded form overrides it.
  auto addFrame = [&](QGroupBox*& frame, QCheckBox*& include, QLabel*& label, QLineEdit*& box,
                      const char* title, const char* includeCaption, const char* labelCaption,
                      const char* boxName) {
    frame = new QGroupBox(title, this);
    auto* grid = new QGridLayout(frame);
    include = new QCheckBox(includeCaption, frame);
    label = new QLabel(labelCaption, frame);
    auto* distance = new NumericBox(kShieldDistanceKeys, frame);
    distance->SetSelectOnEntry(true);
    box = distance;
    box->setText("0.0");
    box->setObjectName(boxName);
    box->setEnabled(false);
    // The check captures the box pointer by value, so Leave knows which side it is checking.
    leaving_->Watch(box, [this, box] { return Leave(box); });
    grid->addWidget(include, 0, 0, 1, 2);
    grid->addWidget(label, 1, 0);
    grid->addWidget(box, 1, 1);
    top->addWidget(frame);
  };
  addFrame(frameTop, cbIncludeTop, txtTopShieldDist, tbTopShieldDist, " Top Shield ",
           "Include Top Shield", "Distance above device (nm):", "tbTopShieldDist");
  addFrame(frameBottom, cbIncludeBottom, txtBottomShieldDist, tbBottomShieldDist, " Bottom Shield ",
           "Include Bottom Shield", "Distance below device (nm):", "tbBottomShieldDist");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = AddButton(buttons, this, "&OK");
  btnCancel = AddButton(buttons, this, "&Cancel");
  top->addLayout(buttons);
  btnOK->setDefault(true);
  // Cancel can only be named once it exists; from then on, a box left towards Cancel is not
  // checked until a command commits it.
  leaving_->SetCancel(btnCancel);

  // The reaction follows every click, by mouse or keyboard, so a checked
  // shield always has its distance box enabled.
  connect(cbIncludeTop, &QCheckBox::clicked, this,
          [this](bool on) { IncludeClicked(ShieldSide::Top, on); });
  connect(cbIncludeBottom, &QCheckBox::clicked, this,
          [this](bool on) { IncludeClicked(ShieldSide::Bottom, on); });
  connect(btnOK, &QPushButton::clicked, this, &ShieldsWindow::btnOK_Click);
  connect(btnCancel, &QPushButton::clicked, this, &ShieldsWindow::reject);

  // setChecked does not emit clicked, so loading runs no IncludeClicked reaction; the enabled
  // state comes straight from the form's flags instead.
  form_ = LoadShields();
  cbIncludeTop->setChecked(form_.IncludeTop);
  tbTopShieldDist->setEnabled(form_.TopEnabled);
  tbTopShieldDist->setText(QString::fromStdString(form_.TopDist));
  cbIncludeBottom->setChecked(form_.IncludeBottom);
  tbBottomShieldDist->setEnabled(form_.BottomEnabled);
  tbBottomShieldDist->setText(QString::fromStdString(form_.BottomDist));
}

void ShieldsWindow::IncludeClicked(ShieldSide side, bool checked) {
  QLineEdit* box = side == ShieldSide::Top ? tbTopShieldDist : tbBottomShieldDist;
  // IncludeShieldClicked updates form_ for this side, and its result says whether the distance box
  // takes the focus.
  const bool focus = IncludeShieldClicked(form_, side, checked);
  box->setEnabled(side == ShieldSide::Top ? form_.TopEnabled : form_.BottomEnabled);
  if (focus) box->setFocus(Qt::OtherFocusReason);
}

bool ShieldsWindow::Leave(QLineEdit* box) {
  std::string text = box->text().toStdString();
  // The side is chosen by pointer identity; any box other than the top one counts as Bottom.
  if (!LeaveShieldBox(text, box == tbTopShieldDist ? ShieldSide::Top : ShieldSide::Bottom))
    return false;
  // The accepted text is written back into the box.
  box->setText(QString::fromStdString(text));
  return true;
}

ShieldsForm ShieldsWindow::Read() const {
  // Starting from form_ keeps the fields that have no widget, such as the enabled flags last set
  // by IncludeClicked.
  ShieldsForm f = form_;
  f.IncludeTop = cbIncludeTop->isChecked();
  f.IncludeBottom = cbIncludeBottom->isChecked();
  f.TopDist = tbTopShieldDist->text().toStdString();
  f.BottomDist = tbBottomShieldDist->text().toStdString();
  return f;
}

void ShieldsWindow::btnOK_Click() {
  // The focused box is committed first, as leaving it would; a box whose
  // text was refused gets the focus back and OK waits.
  if (!leaving_->Commit()) return;
  // Read runs only after the commit, so it sees the text the check just took.
  AcceptShields(Read());
  QDialog::accept();
}

void ShieldsWindow::reject() {
  // No refused or unchecked box stays held once the dialog closes.
  leaving_->Forget();
  QDialog::reject();
}

bool ShowShieldsEditorDialog(QWidget* parent) {
  // While a run is active, no dialog is built and the result is false.
  if (RefuseWhileRunning()) return false;
  ShieldsWindow dialog(parent);
  // Sizing comes first so that width() and height() are final before centring. For example, with a
  // 1920x1080 screen at the origin the centre is (959,539), and a 300x200 dialog moves to
  // (809,439).
  dialog.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->geometry();
    dialog.move(r.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  }
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qv::gui
