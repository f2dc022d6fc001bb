// The results subsystem's windows in the main window: the plot windows,
// the results text window frmResults, the report and output-selection
// dialogs, and the data-plot menu's commands (save and print the curve).
// Created by the main window; binds at creation, and unbinds when it goes,
// the links of the core that reach these windows and the device window's
// calculation label.
#pragma once

#include <QObject>
#include <memory>

#include "ui/hook.h"

namespace qv::gui {

class MainWindow;
class PlotWindowsGui;
class ResultsWindowHost;

class ResultsWindows : public QObject {
  Q_OBJECT
 public:
  explicit ResultsWindows(MainWindow* main);
  ~ResultsWindows() override;

  PlotWindowsGui& plots() { return *plots_; }
  ResultsWindowHost& results() { return *results_; }

  // The data-plot menu's commands on the published curve selection.
  void mnuSaveAs2_Click();
  void mnuPrint2_Click();
  // "&Save Calculation results...": the report dialog, modal.
  void ShowSaveCalcData();

 private:
  MainWindow* main_;
  PlotWindowsGui* plots_ = nullptr;
  std::unique_ptr<ResultsWindowHost> results_;
  HookBindings hooks_;  // the core's links to these windows, cleared when they go (first)
};

// The output selection frmGOut of the group editor, modal on parent:
// returns whether it was closed with OK.
bool ShowGroupOutputDialog(QWidget* parent);

}  // namespace qv::gui
