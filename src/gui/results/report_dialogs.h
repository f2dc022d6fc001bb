// The two small dialogs of the results: frmSaveCalcData ("Specify Device
// to save") writes one group's report with one of its result tables;
// frmGOut ("Specify group data output to plot") chooses the wanted plot
// outputs of the group being edited (EditGroup).
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <array>

#include "gui/platform/buttons_3d.h"
#include "model/design.h"

namespace qv::gui {

class SaveCalcDataDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SaveCalcDataDialog(QWidget* parent = nullptr);
  QComboBox* cboGroup = nullptr;
  QComboBox* cboDataType = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdFinnish = nullptr;  // disabled while the design has no group

  void cmdFinnish_Click();
};

class GroupOutputDialog : public QDialog {
  Q_OBJECT
 public:
  explicit GroupOutputDialog(QWidget* parent = nullptr);
  // By plot kind: chkPlotMvsH ... chkPlotHzvsPos.
  std::array<CheckBox3D*, kNumPlots> checks{};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdOK_Click();
  void cmdCancel_Click();

 private:
  std::array<int16_t, kNumPlots> backup_{};  // the CurveOn flags found at opening
};

}  // namespace qv::gui
