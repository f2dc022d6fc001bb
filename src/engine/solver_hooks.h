// What the solvers tell their callers, and the calls the dynamic solver
// makes into higher layers after every accepted time step.
//
// The hooks are std::function members that do nothing until a later layer
// (run control, results, device window) sets them.
#pragma once

#include <functional>

namespace qv {

// How a solve ended.  The run driver may ignore it and test RunState.
enum class SolveOutcome {
  Converged,  // the device settled and passed the stability check
  PassLimit,  // static solver: more unconverged passes than StatMaxIter allows
  Stopped,    // a stop (RunState 2) or next-scan (3) request was seen
  PulseOver,  // dynamic solver: the field pulse has ended
  TimeLimit,  // dynamic solver, user-defined method: MaxTimeNs passed
  Halted,     // the solver ended the run: a step it cannot make or a number out of
              // range (HaltRun, engine/run_control.h; RunState is 2)
};

struct SolverHooks {
  // Device motion up to the time t (ns, SimTime); its result is not used.
  std::function<void(float t)> StepGroupsDyn;
  // The earliest SimTime (ns) at which StepGroupsDyn moves a timed motion
  // step that is not yet due, or infinity: the dynamic solver ends a step
  // there so that each motion step gets the magnetization of its own time.
  std::function<double()> NextMotionStep;
  // The next animation frame, when recording is on.
  std::function<void()> RecordFrame;
  // Records and draws the due time point of every group.
  std::function<void()> UpdateAllTimePlots;
  // DrawDevice on the device window's picture, in ViewDir, mode 0.
  std::function<void()> DrawDevice;
  // The device window's field views, and its field read-out (which pumps
  // pending events), after a new pulse field.
  std::function<void()> DrawAzimNew;
  std::function<void()> DispParam;
};

extern SolverHooks SolverCalls;

// Clears every hook (they do nothing again).
void ResetSolverHooks();

}  // namespace qv
