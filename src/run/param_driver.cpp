#include "run/param_driver.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/device_preprocess.h"
#include "engine/sim_time.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "results/plot_drivers.h"
#include "results/scan_surfaces.h"
#include "run/device_motion.h"
#include "run/frame_recording.h"
#include "run/param_setup.h"
#include "run/run_driver.h"
#include "run/run_hooks.h"
#include "ui/host.h"

namespace qv {

namespace {

// The field sequence of one scan by RunMethod.
RunEnd RunScanPoints(int32_t half, float f) {
  switch (Run.RunMethod) {
    case kRunSingle:
    case kRunNotChosen: {
      WriteAppliedField(f, false);
      Solve();
      // The scan loop acts on a stop (the sweeps test inside their point
      // loops).
      const RunEnd end = RequestedEnd(true);
      if (end != RunEnd::Completed) return end;
      RunUi.DrawDevice();
      RunUi.DrawAzimNew();
      RunUi.DispParam();
      return RunEnd::Completed;
    }
    case kRunLoop:
      return RunLoopPoints(half, f, true);
    case kRunFieldPulse:
      return RunPulsePoints(f, true);
    default:
      return RunEnd::Completed;  // Rotation: the scan is its tail only
  }
}

// Disables the record button and both surface buttons, then unlocks.
void Close() {
  SetAnimButtonEnabled(AnimButton::Record, false);
  PSDisableNextScan();
  PSDisableCancel();
  ApplyPostPro();
}

}  // namespace

void PSSetSysParam(int16_t scan) {
  const float v = ScanParamValue(scan);
  Run.ParamValue = v;
  ElemRec* el = ScanElement();
  if (el == nullptr || !SetElementParam(*el, Run.ParamIndex, v)) return;
  // The elements stack by their thicknesses and relative origins, and the
  // GMR factors, exchange overlaps, current shares and volume fractions
  // follow from the properties: all of them are derived afresh for this
  // scan's value; the tables follow at the next table update.
  PlaceElements();
  RecalcGroupData();
  GeometryChanged = -1;
}

void PSSetFieldParam(int16_t scan) {
  const float v = ScanParamValue(scan);
  Run.ParamValue = v;
  WriteFieldParam(v);
}

namespace {

// Why the scan cannot begin: its start or end lies past the limit of the
// field it writes them into (the run method or the unit system changed
// since they were entered, or a file held them).  The step and the values
// between taken ends are taken.
std::optional<std::string> ScanEndsRefused() {
  const RunSettings& r = Run;
  for (const auto& [end, v] : {std::pair{Bounded::ParamStart, r.ParamStart},
                               std::pair{Bounded::ParamEnd, r.ParamEnd}}) {
    if (std::optional<std::string> refusal =
            ScanEndRefusal(end, v, r.ParamPlotType, r.ParamIndex, r.RunMethod, DynamicCalc != 0, CGSUnits))
      return refusal;
  }
  return std::nullopt;
}

}  // namespace

RunEnd ApplyBtnProcParam() {
  if (RunState == kIdle) {
    if (const std::optional<std::string> refusal = ScanEndsRefused()) {
      host().MsgBox(*refusal + ".", "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
      return RunEnd::Refused;
    }
  }
  GeometryChanged = -1;
  const bool starting = RunState == kIdle;
  try {
    const int16_t pre = ApplyPrePro();
    if (pre == kPreProStopSent) return RunEnd::StopSent;
    if (pre == kPreProStoppedEarly) {
      Close();
      return RunEnd::Stopped;
    }
    ReplayMode = 0;
    ProbDef.RecordingExists = 0;
    const float f = RunFieldFactor();
    const int32_t half = StartLoopSweep(Run.LoopPointsSet);
    PSEnableNextScan();
    PSEnableCancel();
    ProbDefCopy = ProbDef;
    const int16_t count = Run.ScanCount;
    if (count == 1) {
      Run.ParamStep = Run.ParamEnd - Run.ParamStart;
    } else {
      Run.ParamStep = (Run.ParamEnd - Run.ParamStart) / static_cast<float>(count - 1);
    }
    for (int scan = 1; scan <= count; ++scan) {
      if (scan == count) PSDisableNextScan();
      // The status line says which scan runs.
      SetRunActivity(ScanActivity(scan, count));
      host().SetStatus(RunActivity());
      // Every scan times its dynamic steps and motion from 0 ns.
      ResetRunClock();
      if (Run.ParamPlotType == 0) {
        PSSetSysParam(scan);
      } else {
        PSSetFieldParam(scan);
      }
      RunEnd end = RunScanPoints(half, f);
      if (end == RunEnd::Completed) {
        RunUi.DrawDevice();
        end = RunMotionSim();
      }
      // A request made in the redraws after the scan's last test (or in a
      // tail that moved nothing) ends this scan, not the next.
      if (end == RunEnd::Completed) end = RequestedEnd(true);
      if (end == RunEnd::Stopped) {
        // The interrupted scan is kept on the surfaces; the design stays as
        // it left it.
        PSAddScan(scan);
        // A sweep's own stop test has carried out the stop already, with
        // the status of a run the engine ended: that status stays.
        if (RunState != kIdle) EndOnStop();
        Close();
        return RunEnd::Stopped;
      }
      if (end == RunEnd::NextScan) RunState = kRunning;
      PSAddScan(scan);
      ProbDef = ProbDefCopy;
    }
    SetSaveCalcResEnabled(true);
    ShowRunEnd("Ready");
    Close();
    return RunEnd::Completed;
  } catch (...) {
    if (starting) Close();
    throw;
  }
}

}  // namespace qv
