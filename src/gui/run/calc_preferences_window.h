// The "Calculation Preferences" dialog (frmCalcPreferences), modal, opened
// by the main window's "&Calculation Preferences..." command.  It edits the
// working copy ProbDefCopy through the core's CalcPrefsForm; OK copies the
// copy into the design, Cancel drops it.
#pragma once

#include <QDialog>
#include <map>

#include "run/calc_preferences.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv::gui {

class CheckBox3D;

class CalcPreferencesWindow : public QDialog {
  Q_OBJECT
 public:
  explicit CalcPreferencesWindow(QWidget* parent = nullptr);

  QGroupBox* fraIterControl = nullptr;  // " Iteration Control "
  QRadioButton* optDefault[2] = {};     // "Default method", "User-defined method"
  QGroupBox* fraDynTimes = nullptr;     // " Dynamic Calculation times (ns) "
  QLabel* lblTimeStep = nullptr;
  QLineEdit* txtTimeStep = nullptr;
  QLabel* lblMaxTime = nullptr;
  QLineEdit* txtMaxTime = nullptr;
  QLabel* lblNumIter = nullptr;
  QLineEdit* txtNumIter = nullptr;
  QLabel* lblConvTol = nullptr;
  QLineEdit* txtConvTol = nullptr;
  QGroupBox* fraVecCond = nullptr;  // " Field Vector Conditionings "
  QLabel* lblGroup = nullptr;
  QComboBox* cboGroup = nullptr;
  QLabel* lblElem = nullptr;
  QComboBox* cboElem = nullptr;
  CheckBox3D* SSchkHx = nullptr;
  CheckBox3D* SSchkHy = nullptr;
  CheckBox3D* SSchkHz = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdHelp = nullptr;

  const CalcPrefsForm& form() const { return form_; }
  void cmdOK_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowTexts();  // the four box texts
  void Show();       // lists, check boxes and enabled states
  void LeaveBox(QLineEdit* box);
  QLineEdit* BoxWidget(CalcPrefBox box) const;

  CalcPrefsForm form_;
  std::map<QObject*, CalcPrefBox> boxes_;
};

// Opens the dialog modally at the top edge of the screen, centred
// horizontally; returns when it is closed.
void ShowCalcPreferencesDialog(QWidget* parent);

}  // namespace qv::gui
