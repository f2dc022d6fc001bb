#include "run/run_driver.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/design_access.h"
#include "engine/dynamic_solver.h"
#include "engine/pulse_field.h"
#include "engine/sim_time.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_drivers.h"
#include "run/device_motion.h"
#include "run/frame_recording.h"
#include "run/run_hooks.h"
#include "ui/host.h"

namespace qv {

namespace {

// The rest of a sequence point after the stop test.
void RecordAndDraw(void (*first)(), void (*second)(), void (*third)()) {
  RecordFrame();
  first();
  second();
  third();
  RunUi.DrawDevice();
}

// One point of a Loop or Rotation at the field just set: show it, write it
// into every element (f the display-unit factor), solve, advance the motion
// one step, then, unless a stop (or a next scan) was requested, record the
// frame and the distance point, then the other two tables in the given
// order, and redraw the device.
RunEnd SweepPoint(float f, bool testNextScan, void (*second)(), void (*third)()) {
  RunUi.DrawAzimNew();
  RunUi.DispParam();
  WriteAppliedField(f, true);
  Solve();
  MoveAllGroups(0);
  if (const RunEnd end = StopTest(testNextScan); end != RunEnd::Completed) return end;
  RecordAndDraw(UpdateAllPosPlots, second, third);
  return RunEnd::Completed;
}

// The start of every run: simulated time and the legs' timing back at 0, no
// replay, the recording state, pi.
void StartRun() {
  ResetRunClock();
  ReplayMode = 0;
  ProbDef.RecordingExists = ProbDef.RecordingOn != 0 ? 1 : 0;
}

// The end of a run after its motion tail: "Ready" when the tail ran to its
// end; a tail stopped (by the user, or by the engine on a step it could not
// make) has shown why, and that stays.
RunEnd EndAfterTail(RunEnd tail) {
  if (tail == RunEnd::Completed) ShowRunEnd("Ready");
  return tail;
}

// A Single point: solved once, then the motion tail.
RunEnd RunSingle(float f) {
  StartFrameRecording();
  InitAllPosPlots();
  InitAllFieldPlots();
  InitAllTimePlots();
  WriteAppliedField(f, false);
  Solve();
  if (StopTest(false) == RunEnd::Stopped) {
    SetBusyCursor(false);
    return RunEnd::Stopped;
  }
  RunUi.DrawDevice();
  RunUi.DrawAzimNew();
  RunUi.DispParam();
  // A solved static point has a report to save, whether or not the motion
  // tail then takes a step (default legs take none).
  if (DynamicCalc == 0) SetSaveCalcResEnabled(true);
  return EndAfterTail(RunMotionSim());
}

// After the points of a sweep: field views, device, motion tail, "Ready".
RunEnd FinishSweep() {
  RunUi.DrawAzimNew();
  RunUi.DispParam();
  RunUi.DrawDevice();
  const RunEnd tail = RunMotionSim();
  SetSaveCalcResEnabled(true);
  return EndAfterTail(tail);
}

RunEnd RunLoop(float f) {
  const int32_t half = StartLoopSweep(Run.SweepPoints);
  if (RunUi.FocusDeviceWindow) RunUi.FocusDeviceWindow();
  const RunEnd points = RunLoopPoints(half, f, false);
  if (points != RunEnd::Completed) return points;
  CompleteAllFieldPlots();
  CompleteAllTimePlots();
  return FinishSweep();
}

RunEnd RunRotation(float f) {
  SetSaveCalcResEnabled(true);
  const double n = std::nearbyint(Run.SweepPoints);
  const int32_t h = std::isfinite(n) ? static_cast<int32_t>(std::clamp(n, -2147483648.0, 2147483647.0)) : 0;
  Run.SweepSteps = Run.SweepPoints;
  StartFrameRecording();
  InitAllPosPlots();
  InitAllTimePlots();
  InitAllFieldPlots();
  const RunEnd points = RunRotationPoints(h, f, false);
  if (points != RunEnd::Completed) return points;
  CompleteAllTimePlots();
  CompleteAllFieldPlots();
  return FinishSweep();
}

RunEnd RunPulse(float f) {
  StartFrameRecording();
  InitAllPosPlots();
  InitAllTimePlots();
  InitAllFieldPlots();
  const RunEnd points = RunPulsePoints(f, false);
  if (points != RunEnd::Completed) return points;
  CompleteAllFieldPlots();
  CompleteAllTimePlots();
  return FinishSweep();
}

}  // namespace

float RunFieldFactor() { return CGSUnits == 0 ? static_cast<float>(4 * Pi) : 1.0f; }

void WriteAppliedField(float f, bool pending) {
  const double h = static_cast<double>(f) * Run.FieldMag;
  const double th = Run.FieldPolar, ph = Run.FieldAzim;
  const auto x = static_cast<float>(h * std::sin(th) * std::cos(ph));
  const auto y = static_cast<float>(h * std::sin(th) * std::sin(ph));
  const auto z = static_cast<float>(h * std::cos(th));
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    for (ElemRec& el : Elements(gr)) {
      el.HApplX = x;
      el.HApplY = y;
      el.HApplZ = z;
    }
    if (pending) gr.FieldPending = -1;
  }
}

int32_t LoopHalf(double n) { return RoundClampInt16(n / 2); }

int32_t StartLoopSweep(double points) {
  SetSaveCalcResEnabled(false);
  const int32_t half = LoopHalf(points);
  Run.SweepSteps = 2.0 * half;
  StartFrameRecording();
  InitAllFieldPlots();
  InitAllTimePlots();
  InitAllPosPlots();
  return half;
}

void ResetRunClock() {
  SimTime = 0;
  for (int32_t g = 0; g < GroupCount(); ++g) {
    for (MotionLegRec& leg : ProbDef.Groups[static_cast<std::size_t>(g)].Legs) leg.StartTime = 0;
  }
}

RunEnd RunLoopPoints(int32_t half, float f, bool testNextScan) {
  float dH = 0;
  if (half > 0) dH = static_cast<float>((Run.LoopHMax - Run.LoopHMin) / half);
  float H = static_cast<float>(Run.LoopHMax);
  float dir = -1;
  for (int32_t b = 1; b <= 2 * half; ++b) {
    if (b > half) dir = 1;
    H = H + dir * dH;
    Run.FieldMag = H;
    if (const RunEnd end = SweepPoint(f, testNextScan, UpdateAllFieldPlots, UpdateAllTimePlots);
        end != RunEnd::Completed)
      return end;
  }
  return RunEnd::Completed;
}

RunEnd RunRotationPoints(int32_t points, float f, bool testNextScan) {
  const double P0 = Run.RotPolarStart * Pi / 180, P1 = Run.RotPolarEnd * Pi / 180;
  const double A0 = Run.RotAzimStart * Pi / 180, A1 = Run.RotAzimEnd * Pi / 180;
  double dP = 0, dA = 0;
  if (points > 0) {
    dP = (P1 - P0) / points;
    dA = (A1 - A0) / points;
  }
  const auto p0 = static_cast<float>(P0), a0 = static_cast<float>(A0);
  for (int32_t a = 1; a <= points; ++a) {
    Run.FieldPolar = p0 + a * dP;
    Run.FieldAzim = a0 + a * dA;
    if (const RunEnd end = SweepPoint(f, testNextScan, UpdateAllTimePlots, UpdateAllFieldPlots);
        end != RunEnd::Completed)
      return end;
  }
  return RunEnd::Completed;
}

RunEnd RunPulsePoints(float f, bool testNextScan) {
  // The time step is not kept in the design file: a run of a design opened
  // since the settings were last accepted takes it as their OK would.
  if (!std::isfinite(Run.PulseTimeStep) || !(Run.PulseTimeStep > 0)) {
    const float duration = Run.PulseRiseTime + Run.PulsePeakTime + Run.PulseFallTime;
    Run.PulseTimeStep = duration / static_cast<float>(std::max<int16_t>(Run.PulsePoints, 1));
  }
  for (;;) {
    if (PulseField(Run.FieldMag, SimTime) == 1) break;
    const float before = SimTime;
    WriteAppliedField(f, true);
    RunDynamicCalc();
    MoveAllGroups(0);
    if (const RunEnd end = StopTest(testNextScan); end != RunEnd::Completed) return end;
    RecordAndDraw(UpdateAllPosPlots, UpdateAllFieldPlots, UpdateAllTimePlots);
    // A time the floats cannot hold ends the run (with a warning).
    if (!AdvanceSimTime(SimTime + Run.PulseTimeStep)) return StopTest(testNextScan);
    // A step too small to move the time on would repeat the same point for
    // ever.
    if (!(SimTime != before)) break;
  }
  return RunEnd::Completed;
}

RunEnd ApplyBtnProc() {
  const bool starting = RunState == kIdle;
  try {
    const int16_t pre = ApplyPrePro();
    if (pre == kPreProStopSent) return RunEnd::StopSent;
    RunEnd end = RunEnd::Stopped;
    if (pre == kPreProGoOn) {
      StartRun();
      const float f = RunFieldFactor();
      switch (Run.RunMethod) {
        case kRunSingle:
        case kRunNotChosen: end = RunSingle(f); break;
        case kRunLoop: end = RunLoop(f); break;
        case kRunRotation: end = RunRotation(f); break;
        case kRunFieldPulse: end = RunPulse(f); break;
        default:
          ShowRunEnd("Ready");
          end = RunEnd::Completed;
          break;
      }
    }
    SetAnimButtonEnabled(AnimButton::Record, false);
    ApplyPostPro();
    return end;
  } catch (...) {
    // Whatever failed, the interface is unlocked and the run state idle
    // again before the error goes on.
    if (starting) {
      SetAnimButtonEnabled(AnimButton::Record, false);
      ApplyPostPro();
    }
    throw;
  }
}

}  // namespace qv
