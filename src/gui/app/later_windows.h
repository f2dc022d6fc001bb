// The windows of other subsystems that the main window and the file
// commands open or close: the problem window, the editors, the plot,
// surface and results windows, the calculation preferences, the group
// report dialog and the replay's Cancel.  The main window binds the
// calculation preferences to their dialog (gui/run) and the replay's Cancel
// to the replay (run/replay.h); the editor and results windows bind theirs
// when the main window creates them.  An unset entry does nothing.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace qv::gui {

struct LaterWindows {
  // frmProbDef shown modeless (the editors' windows set this and the next).
  std::function<void()> ShowProblemWindow;
  // ResetProbDef: reload the problem window from the design and accept the
  // problem.
  std::function<void()> ResetProbDef;
  // frmCalcPreferences and frmSaveCalcData, modal.
  std::function<void()> ShowCalcPreferences;
  std::function<void()> ShowSaveCalcData;
  // Closing: the element editor Layer and group editor Film; every plot
  // window (UnloadAllGroupPlots); the results window frmResults.  (The
  // surface windows are closed by the core's PSUnloadSurfaces.)
  std::function<void()> CloseElementEditor, CloseGroupEditor;
  std::function<void()> UnloadAllGroupPlots, CloseResultsWindow;
  // frmMain.SScmdCancel_Click: stops a replay in progress (only while the
  // Cancel button is enabled).
  std::function<void()> ReplayCancel;
  // frmResults: caption and whole text (loaded when needed, shown in
  // front), and its left and top in the MDI area (pixels).
  std::function<void(const std::string& caption, const std::string& text)> ShowResultsText;
  std::function<void(int left, int top)> PlaceResultsWindow;
  // frmGOut, modal: the wanted plot outputs of EditGroup.
  std::function<void()> ShowGroupOutput;
};

LaterWindows& Later();

// Calls an entry of Later(); an unset entry does nothing.
inline void Invoke(const std::function<void()>& entry) {
  if (entry) entry();
}

}  // namespace qv::gui
