// Run control of the engine's long loops: every table build and solver
// pumps window events once per unit of work, waits (without spinning)
// while the user has paused the calculation, and returns at once when a
// stop or the next parametric scan has been requested.
#pragma once

#include <cstdint>

namespace qv {

// Outcome of a long engine computation: it either ran to its end or was
// ended early by a stop / next-scan request (RunState 2 or 3).  Callers may
// ignore it and test RunState themselves.
enum class Outcome { Done, Stopped };

// True while RunState is 2 (stop requested) or 3 (next scan requested).
bool StopRequested();

// Pumps pending window events once, then waits for events for as long as
// PauseFlag is 1.  Does not look at RunState.
void PumpEvents();

// The two halves of PumpEvents: one pump, and the wait while paused.
void PumpOnce();
void WaitWhilePaused();

// Number of pumps and waits the engine has made so far: while it stays
// the same, no event handler has run from inside the engine.
uint64_t EnginePumpCount();

// PumpEvents(), then StopRequested(): true tells the caller to return now.
bool PumpAndCheckStop();

}  // namespace qv
