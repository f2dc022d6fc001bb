// Apply pressed on the design as it stands, with a cap on the accepted time
// steps of the dynamic solver, for the runs that must end by themselves.
#pragma once

#include "run/run_commands.h"

namespace qv::test {

struct CappedRun {
  RunEnd end = RunEnd::Completed;
  long steps = 0;       // accepted time steps (redraws of the solver's DrawDevice)
  bool capped = false;  // the cap stopped the run
  // It ended by itself, completed.
  bool Ended() const { return !capped && end == RunEnd::Completed; }
};

// Presses Apply; requests a stop after cap accepted time steps.  The
// solver's DrawDevice hook is wrapped for the run and put back after it.
CappedRun ApplyCapped(long cap);

}  // namespace qv::test
