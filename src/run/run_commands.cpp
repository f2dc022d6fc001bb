/*
 * Runs the device window's commands: Apply starts or stops a run, Modify opens the settings
 * dialog, and Show Motion plays or stops the motion preview. ShowMotionState (0 idle, 1 preview
 * running, -1 stop asked) and RunCommands.applyAfterPreview connect Apply to the preview. An Apply
 * pressed during the preview only stops it and marks the run as due. ShowMotionClick then starts
 * that run once the preview has unwound. InstallRunControl must run before a run, so the solver's
 * calls reach the drivers and views.
 */
#include "run/run_commands.h"

#include "engine/design_access.h"
#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "model/model_events.h"
#include "model/run_settings.h"
#include "results/plot_drivers.h"
#include "run/device_motion.h"
#include "run/frame_recording.h"
#include "run/param_driver.h"
#include "run/replay.h"
#include "run/run_driver.h"
#include "run/run_hooks.h"
#include "ui/host.h"

namespace qv {

RunCommandState RunCommands;
std::function<RunEnd()> ParametricRun;
std::function<void()> ShowMotionPreview;

namespace {

void ShowMotionChanged() {
  if (RunUi.ShowMotionChanged) RunUi.ShowMotionChanged();
}

void StopPreview() {
  host().SetStatus("Terminating motion replay...");
  ShowMotionState = -1;
  ShowMotionChanged();
}

}  // namespace

RunEnd ApplyButton_Click() {
  // A preview in state 1 or -1 takes the press. Only state 1 is told to stop, and the run is left
  // for ShowMotionClick to start.
  if (ShowMotionState != 0) {
    if (ShowMotionState == 1) StopPreview();
    RunCommands.applyAfterPreview = true;
    return RunEnd::StopSent;
  }
  EndReplay();  // a replay shown ends, whatever the animation strip shows
  // The question is asked only when a new run would start. During an active run the press goes to
  // ApplyBtnProc, which only requests the stop.
  if (RunState == kIdle) {
    const std::string question = UndampedRunQuestion();
    if (!question.empty() && !host().AskYesNo(question, "Attention!")) return RunEnd::Declined;
  }
  if (Run.ParamScanOn != 0 && ParametricRun) return ParametricRun();
  return ApplyBtnProc();
}

std::string UndampedRunQuestion() {
  // No question is asked when the calculation is static, the iteration method is user-defined, or
  // the run is a Field Pulse.
  if (DynamicCalc == 0 || ProbDef.IterMethod != 0 || Run.RunMethod == kRunFieldPulse) return "";
  for (const GroupRec& g : Groups(ProbDef)) {
    for (const ElemRec& e : Elements(g)) {
      // Only the first magnetic element with no positive damping and a nonzero gyromagnetic ratio
      // is named.
      if (e.MagnetType != kMagnetic || e.Damping > 0 || e.GyroRatio == 0) continue;
      return "The " + ElementWords(e) +
             " has no damping: on the default iteration method a dynamic run follows its "
             "precession for ever and does not end. Set its damping constant in the element "
             "editor (Dynamic Properties), or choose the user-defined iteration method in "
             "Calculation Preferences, which bounds the time of each solve.\n\n"
             "Run anyway?";
    }
  }
  return "";
}

void SSCmdModify_Click() {
  if (RefuseUnlessIdle()) return;
  if (RunUi.ShowSimulations) RunUi.ShowSimulations();
}

void ShowMotionClick() {
  if (ShowMotionState == 1) {
    StopPreview();
    return;
  }
  // State -1 already has a stop pending, so another press is ignored.
  if (ShowMotionState != 0) return;
  if (RefuseUnlessIdle()) return;
  ShowMotionState = 1;
  host().SetStatus("Replaying defined motions...");
  ShowMotionChanged();
  {
    // Whatever ends the preview - its end, a stop, an error - the button
    // and its state come back.
    struct Restore {
      ~Restore() {
        ShowMotionState = 0;
        ShowMotionChanged();
      }
    } restore;
    try {
      if (ShowMotionPreview) {
        ShowMotionPreview();
      } else {
        ShowMotion();
      }
    } catch (...) {
      // The pending Apply is dropped so a failed preview never goes on into a run.
      RunCommands.applyAfterPreview = false;
      ResetMotion();
      throw;
    }
  }
  host().SetStatus("Done");
  // This runs after Restore has set the state back to 0, so ApplyButton_Click takes its normal
  // path instead of returning StopSent again.
  if (RunCommands.applyAfterPreview) {
    RunCommands.applyAfterPreview = false;
    ApplyButton_Click();
  }
}

void InstallRunControl() {
  SolverCalls.StepGroupsDyn = [](float t) { StepGroupsDyn(t); };
  SolverCalls.NextMotionStep = [] { return NextTimedStepDue(SimTime); };
  SolverCalls.RecordFrame = [] { RecordFrame(); };
  SolverCalls.UpdateAllTimePlots = [] { UpdateAllTimePlots(); };
  SolverCalls.DrawDevice = [] { RunUi.DrawDevice(); };
  SolverCalls.DrawAzimNew = [] { RunUi.DrawAzimNew(); };
  SolverCalls.DispParam = [] { RunUi.DispParam(); };
  ParametricRun = ApplyBtnProcParam;
  ModelHooks.DisableAnimationButtons = [] { AnimationButtonsOff(); };
}

void ResetRunCommands() {
  RunCommands = RunCommandState{};
  ParametricRun = nullptr;
  ShowMotionPreview = nullptr;
}

}  // namespace qv
