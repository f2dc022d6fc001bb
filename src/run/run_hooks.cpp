#include "run/run_hooks.h"

namespace qv {

RunUiHooks RunUi;
RunControlState RunControls;

namespace {

void Call(const std::function<void()>& f) {
  if (f) f();
}

void Call(const std::function<void(bool)>& f, bool on) {
  if (f) f(on);
}

void Call(const std::function<void(std::string_view)>& f, std::string_view text) {
  if (f) f(text);
}

}  // namespace

void SetApplyCaption(std::string_view caption) {
  RunControls.applyCaption = caption;
  Call(RunUi.SetApplyCaption, caption);
}

void SetApplyEnabled(bool enabled) {
  RunControls.applyEnabled = enabled;
  Call(RunUi.SetApplyEnabled, enabled);
}

void SetPauseCaption(std::string_view caption) {
  RunControls.pauseCaption = caption;
  Call(RunUi.SetPauseCaption, caption);
}

void SetPauseEnabled(bool enabled) {
  RunControls.pauseEnabled = enabled;
  Call(RunUi.SetPauseEnabled, enabled);
}

void SetModifyEnabled(bool enabled) {
  RunControls.modifyEnabled = enabled;
  Call(RunUi.SetModifyEnabled, enabled);
}

void SetShowMotionEnabled(bool enabled) {
  RunControls.showMotionEnabled = enabled;
  Call(RunUi.SetShowMotionEnabled, enabled);
}

void SetFieldControlsEnabled(bool enabled) {
  RunControls.fieldControlsEnabled = enabled;
  Call(RunUi.SetFieldControlsEnabled, enabled);
}

void SetBusyCursor(bool busy) {
  RunControls.busyCursor = busy;
  Call(RunUi.SetBusyCursor, busy);
}

void LockProblemWindow(bool locked) {
  RunControls.problemWindowLocked = locked;
  Call(RunUi.LockProblemWindow, locked);
}

void SetSaveMenusEnabled(bool enabled) {
  RunControls.saveMenusEnabled = enabled;
  Call(RunUi.SetSaveMenusEnabled, enabled);
}

void SetSaveCalcResEnabled(bool enabled) {
  RunControls.saveCalcResEnabled = enabled;
  Call(RunUi.SetSaveCalcResEnabled, enabled);
}

void SetAnimButtonEnabled(AnimButton button, bool enabled) {
  switch (button) {
    case AnimButton::Cancel: RunControls.replayCancelEnabled = enabled; break;
    case AnimButton::Record: RunControls.recordEnabled = enabled; break;
    case AnimButton::ForwardPlay: RunControls.forwardPlayEnabled = enabled; break;
    case AnimButton::BackPlay: RunControls.backPlayEnabled = enabled; break;
    case AnimButton::Pause: RunControls.animPauseEnabled = enabled; break;
  }
  if (RunUi.SetAnimButtonEnabled) RunUi.SetAnimButtonEnabled(button, enabled);
}

void SetRecordCaption(std::string_view caption) {
  RunControls.recordCaption = caption;
  Call(RunUi.SetRecordCaption, caption);
}

void RunDrawDevice() { Call(RunUi.DrawDevice); }
void RunDrawAzimNew() { Call(RunUi.DrawAzimNew); }
void RunDispParam() { Call(RunUi.DispParam); }
void RunDispMethod() { Call(RunUi.DispMethod); }

void ResetRunUi() {
  RunUi = RunUiHooks{};
  RunControls = RunControlState{};
}

}  // namespace qv
