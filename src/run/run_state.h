// The run-state protocol around one run: ApplyPrePro locks the interface,
// builds the engine's tables and says whether the run may go on;
// ApplyPostPro unlocks it and closes a recording; the device window's Pause
// button holds and continues a run.
//
// RunState (model/run_settings.h): 0 idle, 1 running, 2 stop requested, 3
// next scan requested.  A second Apply during a run reaches ApplyPrePro
// nested in the running driver's event pump and only requests the stop.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// How a run driver or the motion tail ended.
enum class RunEnd {
  Completed,  // ran to its end ("Ready")
  Stopped,    // a stop was requested ("Run terminated...")
  NextScan,   // the next scan of a parametric run was requested (RunState 3)
  StopSent,   // this press only sent the stop signal to the run already active
  Declined,   // the user answered No to the question before the run: nothing ran
  Refused,    // not begun: a message said why (a scan's end past its field's limit)
};

// Results of ApplyPrePro.
enum PreProResult : int16_t {
  kPreProGoOn = 0,         // the run may go on
  kPreProStopSent = 1,     // a run was active: its stop has been requested
  kPreProStoppedEarly = 2, // stopped while the tables were built: finish with ApplyPostPro
};

// Start of every run driver.  Idle: motion reset and redrawn, plot and
// surface windows of the previous run closed, RunState 1, the interface
// locked, the tables built ("Updating tables..."); "Run terminated..." and
// 2 when a stop came meanwhile, else "Simulation Running..." (the run's
// activity from then on) and 0.  While a run is active: RunState 2, "Kill
// signal sent..." (its activity until it ends), Pause disabled, 1.
int16_t ApplyPrePro();
// End of every run driver that got 0 or 2 from ApplyPrePro: the interface
// unlocked, RunState 0, a pending pause cleared, a recording closed, and a
// design that holds a group marked changed (ProbDef.Dirty), completed or
// stopped alike.
void ApplyPostPro();
// The device window's Pause / Continue button.
void SScmdPause_Click();

// ---- The tests every run driver makes ---------------------------------

// What the run has been asked to do, read from RunState after a solve:
// Stopped for a stop request (2); NextScan for a next-scan request (3)
// when nextScanCounts (a parametric scan, whose scan loop acts on it, so
// RunState stays 3); else Completed: go on.  Changes nothing.
RunEnd RequestedEnd(bool nextScanCounts);
// Carries out a stop: RunState 0, "Run terminated..." (or the status of the
// engine's HaltRun when the engine asked for the stop) shown as the run's
// end (ShowRunEnd); returns Stopped.
RunEnd EndOnStop();
// The status line at the end of a run, the one place that writes how a run
// ended ("Ready", "Run terminated...", a halted run's reason): the run's
// activity ends (SetRunActivity, ui/host.h) and `how` shows.
void ShowRunEnd(std::string_view how);
// The activity a run shows while it is active: "Simulation Running...".
inline constexpr std::string_view kRunningStatus = "Simulation Running...";
// The activity of scan `scan` of `count` of a parametric run:
// "Simulation Running... scan 2 of 4".
std::string ScanActivity(int scan, int count);
// The stop test at a point of a sequence and at a motion step:
// RequestedEnd, with a stop carried out at once (EndOnStop).
RunEnd StopTest(bool nextScanCounts);

// The solve of one point or one motion step: the dynamic solver in a
// dynamic calculation, else the static one.
void Solve();

}  // namespace qv
