#include "run/run_state.h"

#include <optional>
#include <string>

#include "engine/dynamic_solver.h"
#include "engine/run_control.h"
#include "engine/static_solver.h"
#include "engine/table_update.h"
#include "model/design.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_drivers.h"
#include "results/result_tables.h"
#include "run/device_motion.h"
#include "run/frame_recording.h"
#include "run/replay.h"
#include "run/run_hooks.h"
#include "ui/host.h"

namespace qv {

namespace {

void Lock() {
  SetApplyCaption("&Cancel");
  if (RunUi.FocusToolbar) RunUi.FocusToolbar();
  SetSaveMenusEnabled(false);
  SetBusyCursor(true);
  LockProblemWindow(true);
  SetModifyEnabled(false);
  SetPauseEnabled(true);
  SetShowMotionEnabled(false);
  SetFieldControlsEnabled(false);
  for (AnimButton b : {AnimButton::Cancel, AnimButton::Pause, AnimButton::ForwardPlay, AnimButton::BackPlay}) {
    SetAnimButtonEnabled(b, false);
  }
}

}  // namespace

int16_t ApplyPrePro() {
  if (RunState != kIdle) {
    RunState = kStopRequested;
    // Until the run sees the stop, what its steps write says so.
    SetRunActivity("Kill signal sent...");
    host().SetStatus("Kill signal sent...");
    SetPauseEnabled(false);
    return kPreProStopSent;
  }
  TakeHaltStatus();  // none left from a run that ended otherwise
  SetRunActivity("");
  ResetMotionDraw();
  UnloadAllGroupPlots();
  PSUnloadSurfaces();
  RunState = kRunning;
  Lock();
  UpdateTables();
  if (StopTest(false) == RunEnd::Stopped) {
    SetBusyCursor(false);
    return kPreProStoppedEarly;
  }
  SetRunActivity(kRunningStatus);
  host().SetStatus(kRunningStatus);
  return kPreProGoOn;
}

void ApplyPostPro() {
  // A pause pressed at the very end of a run (in the last event pump, with
  // no loop left to wait in it) would leave Apply disabled: it is cleared.
  if (PauseFlag != 0) {
    PauseFlag = 0;
    SetApplyEnabled(true);
    SetPauseCaption("&Pause");
    // The status the run ended with, held while it was paused.
    const std::optional<std::string> last = ReleaseStatus();
    host().SetStatus(last ? *last : PausedStatusText);
  }
  SetRunActivity("");  // whatever ended the run
  SetApplyCaption("&Apply");
  SetBusyCursor(false);
  SetPauseEnabled(false);
  SetModifyEnabled(true);
  SetShowMotionEnabled(true);
  SetFieldControlsEnabled(true);
  RunState = kIdle;
  if (Run.ParamScanOn == 0 && ProbDef.RecordingExists != 0) {
    SaveRecordedScales();
    if (ProbDef.RecordingOn != 0) {
      FrameCount = FrameCount - 1;
      FrameLast = FrameCount;
    }
    // The strip offers the replay from its start and remembers so: an
    // edit's Accept restores the buttons from what is remembered.
    OfferRecordedReplay();
  }
  ProbDef.RecordingOn = 0;
  // A run changes what the design file keeps, whether it ran to its end or
  // was stopped: the directions and the computed tables of the elements,
  // the result tables, the recording (made, or dropped by a run without
  // one), a scan's surfaces and the settings it wrote.  So the design
  // counts as changed, and replacing it or closing the program asks first.
  if (GroupsHeld(ProbDef) > 0) ProbDef.Dirty = -1;
  SetSaveMenusEnabled(true);
  LockProblemWindow(false);
  SetRecordCaption("&Record");
  ReplayInit = 0;
  PlotsReinitPending = -1;
  // A table that filled during the run is said at its end.
  if (const std::string full = TableFullStatement(); !full.empty())
    host().SetStatus(host().Status() + " - " + full);
}

void SScmdPause_Click() {
  if (PauseFlag == 0) {
    PauseFlag = 1;
    SetApplyEnabled(false);
    PausedStatusText = host().Status();
    SetPauseCaption("&Continue");
    host().SetStatus("Paused...");
    // Until Continue, what the run writes before it reaches its pause wait
    // (a dynamic step's table update ends with "Ready") is not shown.
    HoldStatus();
  } else {
    PauseFlag = 0;
    SetApplyEnabled(true);
    SetPauseCaption("&Pause");
    ReleaseStatus();
    host().SetStatus(PausedStatusText);
  }
}

RunEnd RequestedEnd(bool nextScanCounts) {
  if (RunState == kStopRequested) return RunEnd::Stopped;
  if (nextScanCounts && RunState == kNextScanRequested) return RunEnd::NextScan;
  return RunEnd::Completed;
}

RunEnd EndOnStop() {
  RunState = kIdle;
  // A stop the engine asked for itself says why.
  const std::string halted = TakeHaltStatus();
  ShowRunEnd(halted.empty() ? "Run terminated..." : halted);
  return RunEnd::Stopped;
}

void ShowRunEnd(std::string_view how) {
  SetRunActivity("");
  host().SetStatus(how);
}

std::string ScanActivity(int scan, int count) {
  return std::string(kRunningStatus) + " scan " + std::to_string(scan) + " of " +
         std::to_string(count);
}

RunEnd StopTest(bool nextScanCounts) {
  const RunEnd end = RequestedEnd(nextScanCounts);
  return end == RunEnd::Stopped ? EndOnStop() : end;
}

void Solve() {
  if (DynamicCalc != 0) {
    RunDynamicCalc();
  } else {
    RunStaticCalc();
  }
}

}  // namespace qv
