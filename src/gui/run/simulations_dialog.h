// frmSimulations, "Simulation Specifications...": the modal dialog in which
// the run method and the field values of its sequence are entered, with the
// parametric frame below them (run/param_setup.h holds its logic).  The boxes are
// checked when they are left (run/sim_dialog.h, gui/platform/box_leaving.h);
// Cancel, Esc and the close box restore the settings found at opening and
// store nothing after; OK (a click or Enter) commits the focused box, then
// transfers them.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <utility>
#include <vector>

#include "gui/platform/box_leaving.h"
#include "gui/platform/numeric_box.h"
#include "run/sim_dialog.h"

namespace qv::gui {

class SimulationsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SimulationsDialog(QWidget* parent = nullptr);

  // Controls, by their names.
  QLabel* lblRunMethod = nullptr;
  QComboBox* cboRunMethod = nullptr;
  QCheckBox* chkParamData = nullptr;
  QGroupBox* fraFieldData = nullptr;
  QLabel *lblNoDataPoints = nullptr, *lblMaxField = nullptr, *lblField = nullptr,
         *lblAmplitude = nullptr;
  QLabel *lblMinField = nullptr, *lblFieldDuration = nullptr, *lblRiseTime = nullptr,
         *lblFallTime = nullptr;
  QLabel *lblFieldPolar = nullptr, *lblFieldAzim = nullptr;
  NumericBox *txtNoDataPoints = nullptr, *txtMaxField = nullptr, *txtMinField = nullptr;
  NumericBox *txtRiseTime = nullptr, *txtFallTime = nullptr, *txtFieldPolar = nullptr,
             *txtFieldAzim = nullptr;
  QGroupBox *fraPolarRange = nullptr, *fraAzimRange = nullptr;
  NumericBox *txtStartPolar = nullptr, *txtEndPolar = nullptr, *txtStartAzim = nullptr,
             *txtEndAzim = nullptr;
  QGroupBox *fraPSSpecs = nullptr, *fraPSPlotType = nullptr;
  QRadioButton* optPSPlotType[2] = {nullptr, nullptr};
  QLabel *lblPSGroup = nullptr, *lblPSElem = nullptr, *lblPSParam = nullptr;
  QComboBox *cboPSGroup = nullptr, *cboPSElem = nullptr;
  QListWidget* lstPSParam = nullptr;
  QLabel *lblPSStartVal = nullptr, *lblPSEndVal = nullptr, *lblPSNumSweeps = nullptr;
  NumericBox *txtPSStartVal = nullptr, *txtPSEndVal = nullptr, *txtPSNumSweeps = nullptr;
  QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdHelp = nullptr;

  // Arranges the field-data frame for a run method and fills its boxes.
  void DisplayMode(int method);

 protected:
  void done(int result) override;
  // A click on the parameter list's chosen entry chooses it again.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The widgets and their connections; then the opening, step by step.
  void Build();
  void Open();
  NumericBox* Box(QWidget* parent, const char* name, int x, int y, SimBox box);
  // The box's check when it is left, and the box of a SimBox.
  void Watch(NumericBox* b, SimBox box);
  NumericBox* BoxOf(SimBox box) const;
  // The boxes of a run method's layout get their settings' texts
  // (kEveryMethod: the boxes outside the layouts).
  void PutTexts(int method);
  QLabel* Label(QWidget* parent, const char* name, const char* text, int x, int y);
  // The check of a box left (or committed by OK): false after the beep and
  // the reset text.
  bool Left(NumericBox* b, SimBox box);
  void BuildParamFrame();
  // Shows the parametric frame's state (PSFrame) and applies its input
  // switches.
  void SyncParamFrame();
  bool accepted_ = false;
  BoxLeaving* leaving_ = nullptr;
  std::vector<std::pair<SimBox, NumericBox*>> boxes_;
};

// SSCmdModify_Click's dialog: opened modally over parent.
void ShowSimulationsDialog(QWidget* parent);

}  // namespace qv::gui
