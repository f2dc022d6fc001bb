// Device motion: every group moves along its motion legs during a run, one
// step per sweep point, the rest of its steps in the motion tail after a
// sweep (solving at each), and in time with a dynamic solve; the reset of
// every group to its start and the Show Motion preview, which plays the
// legs on the device drawing without solving.
//
// A leg's direction is u = (sin P cos A, sin P sin A, cos P) with P = Polar
// and A = Azim (degrees).  A static step moves Magnitude·u nm; a dynamic step
// of StepTime dt ns moves Magnitude·dt·u nm (Magnitude in m/s: 1 m/s for 1 ns
// is 1 nm).  A group whose CurLeg is past LastLeg has finished its motion.
#pragma once

#include <cstdint>
#include <functional>

#include "run/run_state.h"

namespace qv {

// One step of every group: dynamic legs when DynamicCalc is non-zero, else
// static ones.  advanceTime 1 (the motion tail) also advances SimTime by
// the longest step time of the groups that moved and stamps every current
// leg with it.  When any group moved: RecalcGroupData and UpdateTables;
// returns 1, else 0.
int16_t MoveAllGroups(int16_t advanceTime);
// One static step of group g; 1 if it moved (or took a step of a leg, with
// its distance point), 0 when its legs are finished or when it only passed
// a leg of 0 steps that displaces nothing.
int16_t MoveGroupStatic(int32_t g);
// One dynamic step of group g; raises dtMax (ns) to the step's time; 1 if
// it moved.
int16_t MoveGroupDynamic(int32_t g, float& dtMax);
// After an accepted dynamic time step (t = SimTime, ns): every group takes
// the leg steps due by t (static legs: one step each), one step at a time,
// and every step records its distance point at once (in a frame of its
// own when recording), a point still due from a step before the solve
// first.  Then RecalcGroupData (per step) and UpdateTables.  1 if any moved.
int16_t StepGroupsDyn(float t);
// One step of group g's current timed leg when it is due at t (more than
// one StepTime since the leg's StartTime, which moves on by that step);
// the last step of a leg starts the next leg at the time it was due.  1 if
// it moved.
int16_t MoveGroupToTime(int32_t g, float t);
// The earliest SimTime (ns, a 32-bit value) after t at which some group's
// next timed step falls due (more than one StepTime after its leg's
// StartTime), or infinity when none will (a static calculation, no timed
// leg left).
double NextTimedStepDue(float t);
// Moves group g along its current leg for dt ns.
void MoveGroupBy(int32_t g, double dt);
// StartTime of every group's current leg := t (finished groups skipped).
void StampLegTime(float t);

// The motion tail: step, solve, record and plot until no group moves (a
// static group passing a leg of 0 steps that moves nothing goes on to its
// next leg without a solve), then the completion redraws; enables "&Save
// Calculation results..." when a step ran.  A stop seen after a solve ends it at once ("Run terminated...",
// RunState 0: Stopped); a next-scan request ends it at once too, leaving
// RunState 3 to the parametric driver (NextScan).
RunEnd RunMotionSim();

// Every group back at its start origin, first leg, steps of leg 0, no step
// displacement; then every element placed afresh and GeometryChanged set
// (the engine's position tables are stale).  Distance, the legs' StartTime
// and CommonCurrent stay.
void ResetMotion();
// ResetMotion, then the device redrawn.
void ResetMotionDraw();

// The Show Motion preview: from the start, one step of every group after
// another with a redraw and an event pump each, until the motion is done or
// ShowMotionState is -1; then back at the start.  Nothing is solved,
// recorded or counted.
void ShowMotion();
int16_t PreviewMoveStep();
int16_t PreviewMoveStepDyn();

}  // namespace qv
