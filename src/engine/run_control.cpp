#include "engine/run_control.h"

#include <utility>

#include "model/run_settings.h"
#include "ui/host.h"

namespace qv {

bool StopRequested() { return RunState == kStopRequested || RunState == kNextScanRequested; }

namespace {
uint64_t pumpCount = 0;
}  // namespace

void PumpOnce() {
  ++pumpCount;
  host().DoEvents();
}

void WaitWhilePaused() {
  while (PauseFlag == 1) {
    ++pumpCount;
    host().WaitEvents();
  }
}

uint64_t EnginePumpCount() { return pumpCount; }

void PumpEvents() {
  PumpOnce();
  WaitWhilePaused();
}

bool PumpAndCheckStop() {
  PumpEvents();
  return StopRequested();
}

namespace {
std::string haltStatus;
}  // namespace

void HaltRun(std::string_view status, std::string_view message) {
  RunState = kStopRequested;
  if (!haltStatus.empty()) return;  // the run is ending already: one warning is enough
  haltStatus = status;
  host().MsgBox(message, "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
}

std::string TakeHaltStatus() { return std::exchange(haltStatus, std::string()); }

}  // namespace qv
