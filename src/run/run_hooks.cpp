/*
 * Each setter first writes the state it is given into RunControls, then passes it to the matching
 * RunUi hook. RunControls therefore holds the last state of every control, whether or not a window
 * has bound the hook. ResetRunUi unbinds every hook and restores the start values.
 */
#include "run/run_hooks.h"

namespace qv {

RunUiHooks RunUi;
RunControlState RunControls;

namespace {

// Keeps the state the run layer sets, then shows it through the hook.
template <class Kept, class Value, class Shown>
void Keep(Kept& kept, Value value, const Shown& hook) {
  // The state is stored before the hook runs, so a hook that reads RunControls already sees the
  // new value. A string_view caption is copied into the kept std::string, so it outlives the
  // caller's buffer.
  kept = value;
  hook(value);
}

}  // namespace

void SetApplyCaption(std::string_view caption) {
  Keep(RunControls.applyCaption, caption, RunUi.SetApplyCaption);
}

void SetApplyEnabled(bool enabled) {
  Keep(RunControls.applyEnabled, enabled, RunUi.SetApplyEnabled);
}

void SetPauseCaption(std::string_view caption) {
  Keep(RunControls.pauseCaption, caption, RunUi.SetPauseCaption);
}

void SetPauseEnabled(bool enabled) {
  Keep(RunControls.pauseEnabled, enabled, RunUi.SetPauseEnabled);
}

void SetModifyEnabled(bool enabled) {
  Keep(RunControls.modifyEnabled, enabled, RunUi.SetModifyEnabled);
}

void SetShowMotionEnabled(bool enabled) {
  Keep(RunControls.showMotionEnabled, enabled, RunUi.SetShowMotionEnabled);
}

void SetFieldControlsEnabled(bool enabled) {
  Keep(RunControls.fieldControlsEnabled, enabled, RunUi.SetFieldControlsEnabled);
}

void SetBusyCursor(bool busy) { Keep(RunControls.busyCursor, busy, RunUi.SetBusyCursor); }

void LockProblemWindow(bool locked) {
  Keep(RunControls.problemWindowLocked, locked, RunUi.LockProblemWindow);
}

void SetSaveMenusEnabled(bool enabled) {
  Keep(RunControls.saveMenusEnabled, enabled, RunUi.SetSaveMenusEnabled);
}

void SetSaveCalcResEnabled(bool enabled) {
  Keep(RunControls.saveCalcResEnabled, enabled, RunUi.SetSaveCalcResEnabled);
}

// All five animation buttons share one hook with a button argument, so a switch picks the field to
// store instead of Keep.
void SetAnimButtonEnabled(AnimButton button, bool enabled) {
  switch (button) {
    case AnimButton::Cancel:
      RunControls.replayCancelEnabled = enabled;
      break;
    case AnimButton::Record:
      RunControls.recordEnabled = enabled;
      break;
    case AnimButton::ForwardPlay:
      RunControls.forwardPlayEnabled = enabled;
      break;
    case AnimButton::BackPlay:
      RunControls.backPlayEnabled = enabled;
      break;
    case AnimButton::Pause:
      RunControls.animPauseEnabled = enabled;
      break;
  }
  RunUi.SetAnimButtonEnabled(button, enabled);
}

void SetRecordCaption(std::string_view caption) {
  Keep(RunControls.recordCaption, caption, RunUi.SetRecordCaption);
}

void ResetRunUi() {
  // Assigning fresh structs unbinds every hook at once and brings back the defaults, for example
  // Apply enabled and the save menus disabled.
  RunUi = RunUiHooks{};
  RunControls = RunControlState{};
}

}  // namespace qv
