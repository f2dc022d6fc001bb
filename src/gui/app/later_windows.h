// The windows of other subsystems that the main window and the file
// commands open or close: the problem window, the editors, the plot,
// surface and results windows, the calculation preferences, the group
// report dialog and the replay's Cancel.  Each entry starts as a minimal
// stand-in; the subsystem that builds the window assigns its own procedure.
#pragma once

#include <functional>

class QWidget;

namespace qv::gui {

struct LaterWindows {
  // frmProbDef shown modeless.
  std::function<void()> ShowProblemWindow;
  // ResetProbDef: reload the problem window from the design and accept the
  // problem (stand-in: clears Dirty and ScalesRestored, sets the overlay
  // check marks, shows and draws the device window when there are groups).
  std::function<void()> ResetProbDef;
  // frmCalcPreferences and frmSaveCalcData, modal.
  std::function<void()> ShowCalcPreferences;
  std::function<void()> ShowSaveCalcData;
  // Closing: the element editor Layer and group editor Film; every plot
  // window (UnloadAllGroupPlots); the results window frmResults.  (The
  // surface windows are closed by the core's PSUnloadSurfaces.)
  std::function<void()> CloseElementEditor, CloseGroupEditor;
  std::function<void()> UnloadAllGroupPlots, CloseResultsWindow;
  // frmMain.SScmdCancel_Click: stops a replay in progress.
  std::function<void()> ReplayCancel;
  // SavePlotWinLayout: capture the open plot windows' positions.
  std::function<void()> SavePlotWinLayout;
};

LaterWindows& Later();

}  // namespace qv::gui
