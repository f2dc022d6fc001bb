/*
 * Holds the pump state that the loops share, namely a count of pumps and the time of the last one,
 * which PumpDue measures against PumpDueUs. It also holds the halt status and the once-per-run
 * warning flag, which HaltRun, WarnOnceInRun and TakeHaltStatus read and reset.
 */
#include "engine/run_control.h"

#include <chrono>
#include <utility>

#include "model/run_settings.h"
#include "ui/host.h"

namespace qv {

bool StopRequested() { return RunState == kStopRequested || RunState == kNextScanRequested; }

namespace {
uint64_t pumpCount = 0;
// Set when the program loads, so the first PumpDue measures from then.
std::chrono::steady_clock::time_point lastPump = std::chrono::steady_clock::now();
}  // namespace

void PumpOnce() {
  ++pumpCount;
  host().DoEvents();
  lastPump = std::chrono::steady_clock::now();
}

void WaitWhilePaused() {
  // Each wake from WaitEvents also counts and resets lastPump, so a long pause does not make a
  // pump due as soon as it ends.
  while (PauseFlag == 1) {
    ++pumpCount;
    host().WaitEvents();
    lastPump = std::chrono::steady_clock::now();
  }
}

long PumpDueUs = kPumpDueUs;

bool PumpDue() {
  // With 0 the test below always holds, because elapsed time is never negative.
  if (PumpDueUs < 0) return false;
  return std::chrono::steady_clock::now() - lastPump >= std::chrono::microseconds(PumpDueUs);
}

bool PumpIfDue() { return PumpDue() ? PumpAndCheckStop() : StopRequested(); }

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
bool warnedInRun = false;
}  // namespace

void HaltRun(std::string_view status, std::string_view message) {
  // The stop is requested before the check, so a second halt still stops the run but shows no
  // second box.
  RunState = kStopRequested;
  if (!haltStatus.empty()) return;  // the run is ending already: one warning is enough
  haltStatus = status;
  host().MsgBox(message, "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
}

std::string TakeHaltStatus() {
  warnedInRun = false;
  return std::exchange(haltStatus, std::string());
}

void WarnOnceInRun(std::string_view message) {
  // std::exchange returns the old flag and sets it, so only the first call until TakeHaltStatus
  // shows a box.
  if (std::exchange(warnedInRun, true)) return;
  host().MsgBox(message, "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
}

}  // namespace qv
