#include "run/param_driver.h"

#include <cmath>
#include <cstddef>

#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/pulse_field.h"
#include "engine/sim_time.h"
#include "engine/static_solver.h"
#include "model/angles.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_drivers.h"
#include "results/scan_surfaces.h"
#include "run/device_motion.h"
#include "run/frame_recording.h"
#include "run/run_driver.h"
#include "run/run_hooks.h"
#include "ui/host.h"

namespace qv {

namespace {

// The target element of an element-property sweep, or null when ParamGroup
// or ParamElement (stale after an edit, or read from a file) names none.
ElemRec* TargetElement() { return ElemAt(ProbDef, Run.ParamGroup, Run.ParamElement); }

float DegToRad(float deg) { return static_cast<float>(deg * static_cast<float>(Pi) / 180.0f); }

// The magnetization direction rebuilt from polar P and azimuth A (radians).
void SetDirection(ElemRec& el, float P, float A) {
  el.Mx = static_cast<float>(std::sin(P) * std::cos(A));
  el.My = static_cast<float>(std::sin(P) * std::sin(A));
  el.Mz = static_cast<float>(std::cos(P));
}

void Solve() {
  if (DynamicCalc != 0) {
    RunDynamicCalc();
  } else {
    RunStaticCalc();
  }
}

// The run-state test after a Single solve (the sweeps test inside their
// point loops), and once more at the end of every scan.  The scan loop
// acts on a stop.
RunEnd StopTest() {
  if (RunState == kStopRequested) return RunEnd::Stopped;
  if (RunState == kNextScanRequested) return RunEnd::NextScan;
  return RunEnd::Completed;
}

// A damping constant typed in the display unit (GHz/(kA/m) in S.I.) as
// held, GHz/Oe: divided by 4 pi in S.I., as the dynamic-properties dialog
// reads it.
float DampingFromDisplay(float v) { return CGSUnits != 0 ? v : v * SiDisplayFactor(); }

// The field sequence of one scan by RunMethod.
RunEnd RunScanPoints(int32_t half, float f) {
  switch (Run.RunMethod) {
    case kRunSingle:
    case kRunNotChosen: {
      WriteAppliedField(f, false);
      Solve();
      const RunEnd end = StopTest();
      if (end != RunEnd::Completed) return end;
      RunDrawDevice();
      RunDrawAzimNew();
      RunDispParam();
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
  ElemRec* el = TargetElement();
  if (el == nullptr) return;
  switch (Run.ParamIndex) {
    case 0:
      el->Ms = v;
      break;
    case 1:
    case 2: {
      float magnitude = 0;
      MagToAngles(el->Mx, el->My, el->Mz, el->MagAzim, el->MagPolar, magnitude);
      if (Run.ParamIndex == 1) {
        SetDirection(*el, DegToRad(el->MagPolar), DegToRad(v));
      } else {
        SetDirection(*el, DegToRad(v), DegToRad(el->MagAzim));
      }
      break;
    }
    case 3:
      el->Resistivity = v;
      break;
    case 4:
      el->RelX = v;
      break;
    case 5:
      el->RelY = v;
      break;
    case 6:
      el->RelZ = v;
      break;
    case 7:
      el->Length = v;
      break;
    case 8:
      el->Width = v;
      break;
    case 9:
      el->Thickness = v;
      break;
    case 10:
      el->AnisField = DisplayToOe(v, CGSUnits);
      break;
    case 11:
      el->AnisAzim = v;
      break;
    case 12:
      el->AnisPolar = v;
      break;
    case 13:
      el->PinField = DisplayToOe(v, CGSUnits);
      break;
    case 14:
      el->PinAzim = v;
      break;
    case 15:
      el->PinPolar = v;
      break;
    case 16:
      el->Permeability = v;
      break;
    case 17:
      el->Damping = DampingFromDisplay(v);
      break;
    default:
      return;
  }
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
  const double rad = Pi * v / 180;
  switch (Run.RunMethod) {
    case kRunSingle:
      if (Run.ParamIndex == 0) Run.FieldMag = v;
      if (Run.ParamIndex == 1) Run.FieldAzim = rad;
      if (Run.ParamIndex == 2) Run.FieldPolar = rad;
      break;
    case kRunLoop:
      if (Run.ParamIndex == 0) Run.LoopHMax = v;
      if (Run.ParamIndex == 1) Run.LoopHMin = v;
      if (Run.ParamIndex == 2) Run.FieldAzim = rad;
      if (Run.ParamIndex == 3) Run.FieldPolar = rad;
      break;
    case kRunFieldPulse:
      if (Run.ParamIndex == 0) Run.PulseAmplitude = v;
      if (Run.ParamIndex == 1) Run.PulsePeakTime = v;
      if (Run.ParamIndex == 2) Run.PulseRiseTime = v;
      if (Run.ParamIndex == 3) Run.PulseFallTime = v;
      if (Run.ParamIndex == 4) Run.FieldAzim = rad;
      if (Run.ParamIndex == 5) Run.FieldPolar = rad;
      break;
    default:
      break;
  }
}

RunEnd ApplyBtnProcParam() {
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
    SetSaveCalcResEnabled(false);
    const int32_t half = LoopHalf(Run.LoopPointsSet);
    Run.SweepSteps = 2.0 * half;
    StartFrameRecording();
    InitAllFieldPlots();
    InitAllTimePlots();
    InitAllPosPlots();
    PSEnableNextScan();
    PSEnableCancel();
    ProbDefCopy = ProbDef;
    const int16_t count = Run.ScanCount;
    if (count == 1) {
      Run.ParamStep = Run.ParamEnd - Run.ParamStart;
    } else {
      Run.ParamStep = (Run.ParamEnd - Run.ParamStart) / static_cast<float>(count - 1);
    }
    for (int16_t scan = 1; scan <= count; ++scan) {
      if (scan == count) PSDisableNextScan();
      // Every scan times its dynamic steps and motion from 0 ns.
      ResetRunClock();
      if (Run.ParamPlotType == 0) {
        PSSetSysParam(scan);
      } else {
        PSSetFieldParam(scan);
      }
      RunEnd end = RunScanPoints(half, f);
      if (end == RunEnd::Completed) {
        RunDrawDevice();
        end = RunMotionSim();
      }
      // A request made in the redraws after the scan's last test (or in a
      // tail that moved nothing) ends this scan, not the next.
      if (end == RunEnd::Completed) end = StopTest();
      if (end == RunEnd::Stopped) {
        // The interrupted scan is kept on the surfaces; the design stays as
        // it left it.
        PSAddScan(scan);
        RunState = kIdle;
        host().SetStatus("Run terminated...");
        Close();
        return RunEnd::Stopped;
      }
      if (end == RunEnd::NextScan) RunState = kRunning;
      PSAddScan(scan);
      ProbDef = ProbDefCopy;
    }
    SetSaveCalcResEnabled(true);
    host().SetStatus("Ready");
    Close();
    return RunEnd::Completed;
  } catch (...) {
    if (starting) Close();
    throw;
  }
}

}  // namespace qv
