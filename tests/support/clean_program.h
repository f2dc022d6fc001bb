// Gives a test a clean program: every program-wide value back at its
// start-up value and a new untitled design, as after the main window's
// load.
#pragma once

#include <functional>

namespace qv::test {

// Resets the run settings, run state, recording counters and view
// settings, the design subsystem's program-wide state and the model's
// window hooks, then runs the main window's load steps (NewProblem on
// ProbDef, ShowArrows 1, GeometryChanged -1, colour counter 1), and last
// the reset steps registered below.
void ResetProgram();

// Adds a step that ResetProgram runs after its own, for program-wide state
// of a higher layer (e.g. the engine's).  Register once, for instance from
// a static initializer in a test support file:
//   static const bool registered = (qv::test::AddProgramReset([] { ... }), true);
void AddProgramReset(std::function<void()> step);

// A program as just started for a test that runs designs: ResetProgram, and
// also the plot and surface window records closed, the editors', replay's,
// run control's and solver's program-wide state reset, the simulated time 0
// and no design path.
void ResetRunProgram();

}  // namespace qv::test
