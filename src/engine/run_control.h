// Run control of the engine's long loops: every table build and solver
// pumps window events once per unit of work, waits (without spinning)
// while the user has paused the calculation, and returns at once when a
// stop or the next parametric scan has been requested.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// The longest the engine lets the window wait for its events inside a long
// computation between the loops' own pumps (a build of a large device's
// coupling arrays, the judgement of its rest, the checks of kept table
// entries), us.  PumpDueUs is the one in force: negative, never due (the
// headless test host sets that, so that the pumps it counts are the loops'
// own); 0, due at every call.
inline constexpr long kPumpDueUs = 20000;
extern long PumpDueUs;

// Whether PumpDueUs has passed since the engine last pumped.
bool PumpDue();

// PumpAndCheckStop() when a pump is due, else StopRequested(): for loops
// whose every pass is short but which run long as a whole.
bool PumpIfDue();

// Ends the run from inside the engine when a solver meets a step it cannot
// make or a number its 32-bit floats cannot hold: shows message in a
// "Warning" box, keeps status as the text the run shows when it ends and
// requests the stop (RunState 2), so every run driver ends the run as
// after Stop, with the design in the last state the solver accepted.  While
// the status of an earlier call is not yet taken it only requests the stop.
void HaltRun(std::string_view status, std::string_view message);
// The status of the last HaltRun not yet taken ("" when there is none);
// taking it clears it, and lets WarnOnceInRun warn again: the run driver
// takes it at the start of every run.
std::string TakeHaltStatus();

// Shows message in a "Warning" box when the engine has shown none through
// it since the status was last taken (once in a run), and lets the run go
// on.
void WarnOnceInRun(std::string_view message);

// The status texts of a halted run.
inline constexpr std::string_view kHaltStepStatus = "Run terminated: time step too small...";
inline constexpr std::string_view kHaltRangeStatus = "Run terminated: number out of range...";
inline constexpr std::string_view kHaltSettleStatus = "Run terminated: Soft Magnet does not settle...";

}  // namespace qv
