// Gives a test a clean program: every program-wide value back at its
// start-up value and a new untitled design, as after the main window's
// load.
#pragma once

namespace qv::test {

// Resets the run settings, run state, recording counters and view
// settings, the design subsystem's program-wide state and the model's
// window hooks, then runs the main window's load steps (NewProblem on
// ProbDef, ShowArrows 1, GeometryChanged -1, colour counter 1).
void ResetProgram();

}  // namespace qv::test
