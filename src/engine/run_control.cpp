#include "engine/run_control.h"

#include "model/run_settings.h"
#include "ui/host.h"

namespace qv {

bool StopRequested() { return RunState == kStopRequested || RunState == kNextScanRequested; }

void PumpEvents() {
  host().DoEvents();
  while (PauseFlag == 1) host().WaitEvents();
}

bool PumpAndCheckStop() {
  PumpEvents();
  return StopRequested();
}

}  // namespace qv
