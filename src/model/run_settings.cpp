/*
 * Defines the run, replay and view values declared in run_settings.h, the refusal checks for
 * commands during a run, the calculation-method setter, and the conversion of the working field
 * into the field views' angles. As in program_state.cpp, a StartValues snapshot taken after the
 * definitions lets ResetRunSettings put them back. After restoring, that reset also releases any
 * status text a pause held.
 */
#include "model/run_settings.h"

#include <cmath>

#include "model/program_state.h"
#include "model/start_values.h"
#include "ui/host.h"

namespace qv {

RunSettings Run;
int16_t RunState = kIdle;
int16_t PauseFlag = 0;
std::string PausedStatusText;
int16_t DynamicCalc = 0;

int32_t FrameCount = 0;
int32_t FrameFirst = 0;
int32_t FrameLast = 0;
int32_t ReplayFrame = 0;
int16_t ReplayMode = 0;
int16_t ReplayInit = 0;
int16_t ReplayForwardDir = -1;
int16_t FwdEnabled = 0;
int16_t BackEnabled = 0;

FieldViewState FieldView;
int16_t ShowMotionState = 0;
ViewSettings View;
MenuChecks Checks;

// A true result means the caller must drop its command; the beep is the user's only sign of the
// refusal.
bool RefuseUnlessIdle() {
  if (RunState == kIdle) return false;
  host().Beep();
  return true;
}

bool RefuseWhileRunning() {
  if (RunState != kRunning) return false;
  host().Beep();
  return true;
}

void SetCalcMethod(int16_t method) {
  ProbDef.CalcMethod = method;
  // Kept in step with CalcMethod: -1 only for kCalcDynamic, and 0 for every other method.
  DynamicCalc = method == kCalcDynamic ? -1 : 0;
}

void ResetWorkingRun() {
  Run.RunMethod = kRunNotChosen;
  Run.FieldMag = 0;
  Run.FieldAzim = 0;
  Run.FieldPolar = 0;
}

void FieldViewsFromWorkingField() {
  // The names are swapped: PangleDeg takes the azimuth and AzangleDeg the polar angle. For
  // example, FieldAzim = pi/2 gives PangleDeg 90, pxcoord about 0 and pycoord 1.
  FieldView.PangleDeg = 180 / std::numbers::pi * Run.FieldAzim;
  FieldView.AzangleDeg = 180 / std::numbers::pi * Run.FieldPolar;
  FieldView.pxcoord = std::cos(Run.FieldAzim);
  FieldView.pycoord = std::sin(Run.FieldAzim);
}

namespace {

// The values above as the program starts.
// clang-format off
StartValues runStart{
    Run, RunState, PauseFlag, PausedStatusText, DynamicCalc,
    FrameCount, FrameFirst, FrameLast, ReplayFrame, ReplayMode, ReplayInit, ReplayForwardDir,
    FwdEnabled, BackEnabled,
    FieldView, ShowMotionState, View, Checks};
// clang-format on

}  // namespace

void ResetRunSettings() {
  runStart.Restore();
  // Runs after the restore, which has set PauseFlag back to 0, so no stale paused text stays on
  // the status line.
  ReleaseStatus();  // no pause holds the status line
}

}  // namespace qv
