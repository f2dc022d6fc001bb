// The run commands of the device window (Apply, Modify, Show Motion) and the
// binding of the run control into the engine's solver calls.
#pragma once

#include <functional>
#include <string>

#include "run/run_state.h"

namespace qv {

// The state the run commands keep between two presses.
struct RunCommandState {
  // Apply was pressed while the Show Motion preview ran: ShowMotionClick
  // starts the run once the preview has unwound.  Cleared when it does, by
  // an error in the preview and by ResetRunCommands.
  bool applyAfterPreview = false;
};
extern RunCommandState RunCommands;

// ApplyButton_Click.  While the Show Motion preview runs, the press first
// ends the preview and sets RunCommands.applyAfterPreview; the run starts
// as soon as the preview has unwound (StopSent is returned meanwhile).  A
// replay being shown ends first (EndReplay), whatever the animation strip
// shows.  A run while one is active only requests its stop (StopSent).
// With a parametric scan chosen the parametric driver runs (ParametricRun;
// until it is set, the field-sequence driver).
//
// A dynamic run on the default method has no time limit: an element
// without damping precesses for ever and the run never ends.  Before such
// a run starts (idle, calculation method Dynamic, default iteration
// method, a run method other than Field Pulse, whose pulse ends each
// solve) with a Magnetic element whose damping is not positive and whose
// gyromagnetic ratio is not 0, a Yes/No question names the first such
// element and its group and says where damping is set; No (the default)
// runs nothing (Declined).
RunEnd ApplyButton_Click();
// The question's text for the first such element, "" when none asks it.
std::string UndampedRunQuestion();
// SSCmdModify_Click: the simulation settings dialog, modal (refused with a
// beep during a run).
void SSCmdModify_Click();

// The parametric driver (ApplyBtnProcParam, bound by InstallRunControl).
extern std::function<RunEnd()> ParametricRun;

// SSCmdReset_Click: idle, it runs the preview ("Replaying defined
// motions...", "Done" and state 0 when it returns, whatever ends it); a
// press while the preview runs asks it to stop ("Terminating motion
// replay...", state -1); state -1 does nothing.  Refused with a beep while
// a run is active.
void ShowMotionClick();
// The preview the button runs; unset, ShowMotion (run/device_motion.h).
extern std::function<void()> ShowMotionPreview;

// Binds the engine's solver calls to the run control: StepGroupsDyn and
// RecordFrame, the time-table recorder and the drawing hooks of RunUi;
// binds ParametricRun to the parametric driver and the model's switching
// off of the animation strip to AnimationButtonsOff.
void InstallRunControl();

// Program-start state of the run commands (no Apply pending).
void ResetRunCommands();

}  // namespace qv
