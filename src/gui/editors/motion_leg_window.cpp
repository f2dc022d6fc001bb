/*
 * Builds the motion-leg dialog, in a static or a dynamic variant, over a MotionLegForm loaded from
 * the group. The window holds no leg data of its own. Each edit box is watched by the BoxLeaving
 * helper, which routes the box's text through Leave into the form and the group. Every command
 * first asks that helper to commit the focused box, and the command is dropped when the commit
 * fails. Core calls then change the form, and Render copies it back into the widgets. OK accepts
 * the legs, and reject cancels them back to the state at opening.
 */
#include "gui/editors/motion_leg_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "gui/platform/buttons_3d.h"
#include "gui/platform/dialog_setup.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv::gui {

namespace {

// Converts a core string to a QString for the widgets.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

MotionLegWindow::MotionLegWindow(bool dynamic, GroupRec& group, QWidget* parent)
    : QDialog(parent), group_(group), leaving_(new BoxLeaving(*this)) {
  SetUpDialog(*this, dynamic ? "frmDynamicMotion" : "frmStaticMotion",
              dynamic ? "Dynamic: Device motion description..." : "Device Motion description...",
              kFixedDialog);

  auto* top = new QVBoxLayout(this);
  top->setSizeConstraint(QLayout::SetFixedSize);
  auto* seq = new QHBoxLayout;
  seq->addWidget(new QLabel("Motion Leg No.:", this));
  cboSeqNo = new QComboBox(this);
  cboSeqNo->setMinimumWidth(70);
  seq->addWidget(cboSeqNo);
  seq->addStretch();
  top->addLayout(seq);

  fraVelocity = new QGroupBox(" Velocity Coordinates ", this);
  auto* grid = new QGridLayout(fraVelocity);
  int row = 0;
  // The lambda shares `row` by reference, so each call puts its label and box on the next grid
  // row. The optional label pointer lets the common-current rows keep their labels, because TurnCI
  // enables and disables them.
  auto addBox = [&](QLineEdit*& box, const char* name, const char* caption, MotionBox kind,
                    QWidget* owner, QGridLayout* layout, QLabel** label = nullptr) {
    auto* l = new QLabel(caption, owner);
    box = new QLineEdit("0", owner);
    box->setObjectName(name);
    layout->addWidget(l, row, 0);
    layout->addWidget(box, row, 1);
    ++row;
    // The watch lambda captures the box and its kind, so a commit on leaving knows which form
    // field to store.
    leaving_->Watch(box, [this, box, kind] { return Leave(box, kind); });
    if (label) *label = l;
  };
  addBox(txtAzim, "txtAzim", "Azimuthal (Deg.):", MotionBox::Azim, fraVelocity, grid);
  addBox(txtPolar, "txtPolar", dynamic ? "Polar  (Deg.):" : "Polar (Deg.):", MotionBox::Polar,
         fraVelocity, grid);
  addBox(txtMagnitude, "txtMagnitude",
         dynamic ? "Magnitude (m/s):" : "Magnitude (nm/step):", MotionBox::Magnitude, fraVelocity,
         grid);
  addBox(txtNumDispSteps, "txtNumDispSteps",
         dynamic ? "No. of Displacement Steps:" : "No. of Displacement steps:",
         MotionBox::NumDispSteps, fraVelocity, grid);
  // The dynamic variant alone gets the step duration box, which puts it on the fifth row of the
  // velocity grid.
  if (dynamic) {
    addBox(txtInterval, "txtInterval", "Time duration of motion step (ns):", MotionBox::Interval,
           fraVelocity, grid);
  }
  top->addWidget(fraVelocity);

  if (dynamic) {
    SSchkCI = new CheckBox3D("Enable variation of group common current", this);
    top->addWidget(SSchkCI);
    fraCIRange = new QGroupBox(" Common current range (mA) ", this);
    auto* range = new QGridLayout(fraCIRange);
    // Starts the common-current grid at its first row, since `row` still counts the velocity rows.
    row = 0;
    addBox(txtCIStartVal, "txtCIStartVal", "Start value:", MotionBox::CIStartVal, fraCIRange, range,
           &lblCIStartVal);
    addBox(txtCIEndVal, "txtCIEndVal", "End value:", MotionBox::CIEndVal, fraCIRange, range,
           &lblCIEndVal);
    top->addWidget(fraCIRange);
    connect(SSchkCI, &QCheckBox::clicked, this, &MotionLegWindow::SSchkCI_Click);
  }

  auto* legButtons = new QHBoxLayout;
  cmdAddNewSeq = AddButton(legButtons, this, "&Add New Leg");
  cmdDelete = AddButton(legButtons, this, "&Delete Current Leg...");
  top->addLayout(legButtons);
  const DialogButtons b = AddDialogButtons(top, this, QBoxLayout::LeftToRight);
  cmdOK = b.ok;
  cmdCancel = b.cancel;
  cmdHelp = b.help;
  // The cancel button is handed to the helper, which sets it apart from the buttons that run
  // commands.
  leaving_->SetCancel(cmdCancel);

  connect(cmdOK, &QPushButton::clicked, this, &MotionLegWindow::cmdOK_Click);
  connect(cmdAddNewSeq, &QPushButton::clicked, this, &MotionLegWindow::cmdAddNewSeq_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &MotionLegWindow::cmdDelete_Click);
  connect(cboSeqNo, &QComboBox::activated, this, &MotionLegWindow::cboSeqNo_Click);

  // The form is loaded only after every widget exists, because Render writes into all of them.
  form_ = LoadMotionLegs(group_, dynamic);
  Render();
}

void MotionLegWindow::Render() {
  const MotionLegForm& f = form_;
  txtAzim->setText(Q(f.Azim));
  txtPolar->setText(Q(f.Polar));
  txtMagnitude->setText(Q(f.Magnitude));
  txtNumDispSteps->setText(Q(f.NumDispSteps));
  {
    // Refilling the combo is done under a blocker, so clearing it and resetting its index sends no
    // signals while the list is rebuilt.
    const QSignalBlocker block(cboSeqNo);
    cboSeqNo->clear();
    for (const std::string& e : f.Entries) cboSeqNo->addItem(Q(e));
    cboSeqNo->setCurrentIndex(f.ShownLeg);
  }
  // Only the dynamic variant has these widgets; in the static one their pointers stay null.
  if (f.Dynamic) {
    txtInterval->setText(Q(f.Interval));
    txtCIStartVal->setText(Q(f.CIStartVal));
    txtCIEndVal->setText(Q(f.CIEndVal));
    const QSignalBlocker block(SSchkCI);
    SSchkCI->setChecked(f.RampOn);
    // The blocker keeps the checkbox signal quiet, so the frame's enabled state is set here
    // directly.
    TurnCI(f.RampOn);
  }
}

void MotionLegWindow::TurnCI(bool on) {
  // Dereferences the common-current widgets without a check. It is reached only from Render for a
  // dynamic form or from the checkbox, which exists only in the dynamic dialog.
  for (QWidget* w : std::initializer_list<QWidget*>{fraCIRange, lblCIStartVal, txtCIStartVal,
                                                    lblCIEndVal, txtCIEndVal})
    w->setEnabled(on);
}

bool MotionLegWindow::Leave(QLineEdit* box, MotionBox kind) {
  // On a failed conversion the box gets back the form's current text for that field, and the false
  // result stops the caller's command.
  if (LeaveMotionBox(form_, group_, kind, box->text().toStdString())) return true;
  box->setText(Q(form_.Text(kind)));  // the value before, again
  return false;
}

void MotionLegWindow::cboSeqNo_Click(int index) {
  // A failed commit puts the combo back on the leg still shown, under a blocker, so the selection
  // matches the fields on display.
  if (!leaving_->Commit()) {
    const QSignalBlocker block(cboSeqNo);
    cboSeqNo->setCurrentIndex(form_.ShownLeg);
    return;
  }
  ShowMotionLeg(form_, group_, index);
  Render();
}

void MotionLegWindow::SSchkCI_Click(bool on) {
  // The checkbox state goes to the form and the group at once, with no commit of the focused box
  // first.
  SetMotionRamp(form_, group_, on);
  TurnCI(on);
}

void MotionLegWindow::cmdAddNewSeq_Click() {
  if (!leaving_->Commit()) return;
  AddMotionLeg(form_, group_);
  Render();
}

void MotionLegWindow::cmdDelete_Click() {
  if (!leaving_->Commit()) return;
  // Redraws only when the delete reports success. Otherwise the window is left as it was.
  if (DeleteMotionLeg(form_, group_)) Render();
}

void MotionLegWindow::cmdOK_Click() {
  if (!leaving_->Commit()) return;
  AcceptMotionLegs(form_, group_);
  QDialog::accept();
}

void MotionLegWindow::reject() {
  // Forget is called before the legs are cancelled, so no pending box text is committed on the way
  // out.
  leaving_->Forget();
  CancelMotionLegs(form_, group_);
  QDialog::reject();
}

namespace {

bool RunMotionDialog(bool dynamic, QWidget* parent) {
  if (RefuseWhileRunning()) return false;
  // The dialog works on the global EditGroup by reference, and it runs only when no run refuses
  // it.
  MotionLegWindow dialog(dynamic, EditGroup, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// DynamicCalc chooses the variant: any nonzero value opens the dynamic dialog.
bool ShowMotionSpecsDialog(QWidget* parent) { return RunMotionDialog(DynamicCalc != 0, parent); }
bool ShowStaticMotionDialog(QWidget* parent) { return RunMotionDialog(false, parent); }
bool ShowDynamicMotionDialog(QWidget* parent) { return RunMotionDialog(true, parent); }

}  // namespace qv::gui
