/*
 * Runs ApplyButton_Click with the solver's DrawDevice hook wrapped to count redraws and request a
 * stop once their count passes cap.
 */
#include "support/capped_run.h"

#include "engine/solver_hooks.h"
#include "model/run_settings.h"

namespace qv::test {

CappedRun ApplyCapped(long cap) {
  CappedRun r;
  const auto draw = SolverCalls.DrawDevice;
  SolverCalls.DrawDevice = [&r, cap, draw] {
    if (++r.steps > cap && !r.capped) {
      r.capped = true;
      RunState = kStopRequested;
    }
    if (draw) draw();
  };
  r.end = ApplyButton_Click();
  SolverCalls.DrawDevice = draw;
  return r;
}

}  // namespace qv::test
