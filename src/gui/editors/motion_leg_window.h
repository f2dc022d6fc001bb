// The motion-leg dialogs frmStaticMotion ("Device Motion description...")
// and frmDynamicMotion ("Dynamic: Device motion description..."), modal,
// on the legs of the group editor's working copy EditGroup.  One window
// class serves both; the dynamic one adds the step duration and the
// common-current ramp.  The logic is the core's MotionLegForm.
#pragma once

#include <QDialog>
#include <map>

#include "editors/motion_leg_editor.h"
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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Render();
  void TurnCI(bool on);  // TurnOnCI / TurnOffCI
  // Stores the box's text in the leg on display; on failure (after the
  // beep) the focus goes back into the box.
  bool Leave(QLineEdit* box);
  // Commits the box that has the focus, as leaving it would, before a
  // command acts; false while a box holds a text that did not convert.
  bool CommitFocused();

  GroupRec& group_;
  MotionLegForm form_;
  std::map<QObject*, MotionBox> boxes_;
  QLineEdit* refused_ = nullptr;  // the box whose text did not convert
};

// The group editor's "&Group Motion Specs..." button: the dynamic dialog
// when the calculation method is dynamic, else the static one.  Each
// refuses with a beep while a run is active.  True after OK.
bool ShowMotionSpecsDialog(QWidget* parent);
bool ShowStaticMotionDialog(QWidget* parent);
bool ShowDynamicMotionDialog(QWidget* parent);

}  // namespace qv::gui
