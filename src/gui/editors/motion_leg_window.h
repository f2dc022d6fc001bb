// The motion-leg dialogs frmStaticMotion ("Device Motion description...")
// and frmDynamicMotion ("Dynamic: Device motion description..."), modal,
// on the legs of the group editor's working copy EditGroup.  One window
// class serves both; the dynamic one adds the step duration and the
// common-current ramp.  The logic is the core's MotionLegForm.
#pragma once

#include <QDialog>

#include "editors/motion_leg_editor.h"
#include "gui/platform/box_leaving.h"
#include "model/design.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::gui {

class CheckBox3D;

class MotionLegWindow : public QDialog {
  Q_OBJECT
 public:
  // Opens on group's legs (EditGroup in the program).
  MotionLegWindow(bool dynamic, GroupRec& group, QWidget* parent = nullptr);

  QGroupBox* fraVelocity = nullptr;
  QLineEdit* txtAzim = nullptr;
  QLineEdit* txtPolar = nullptr;
  QLineEdit* txtMagnitude = nullptr;
  QLineEdit* txtNumDispSteps = nullptr;
  QComboBox* cboSeqNo = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;
  QPushButton* cmdAddNewSeq = nullptr;
  QPushButton* cmdDelete = nullptr;
  // Dynamic dialog only (null in the static one).
  QLineEdit* txtInterval = nullptr;
  CheckBox3D* SSchkCI = nullptr;
  QGroupBox* fraCIRange = nullptr;
  QLabel* lblCIStartVal = nullptr;
  QLineEdit* txtCIStartVal = nullptr;
  QLabel* lblCIEndVal = nullptr;
  QLineEdit* txtCIEndVal = nullptr;

  const MotionLegForm& form() const { return form_; }

  void cmdOK_Click();
  void cmdAddNewSeq_Click();
  void cmdDelete_Click();
  void cboSeqNo_Click(int index);
  void SSchkCI_Click(bool on);
  // Cancel, Escape and the close box: the legs found at opening come back.
  void reject() override;

 private:
  void Render();
  void TurnCI(bool on);  // TurnOnCI / TurnOffCI
  // Stores the box's text in the leg on display; false (after the message
  // and the beep) when it did not convert, the box showing the value before.
  bool Leave(QLineEdit* box, MotionBox kind);

  GroupRec& group_;
  MotionLegForm form_;
  BoxLeaving* leaving_ = nullptr;  // commits the focused box before each command
};

// The group editor's "&Group Motion Specs..." button: the dynamic dialog
// when the calculation method is dynamic, else the static one.  Each
// refuses with a beep while a run is active.  True after OK.
bool ShowMotionSpecsDialog(QWidget* parent);
bool ShowStaticMotionDialog(QWidget* parent);
bool ShowDynamicMotionDialog(QWidget* parent);

}  // namespace qv::gui
