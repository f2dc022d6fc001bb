// The dynamic solver: follows the magnetization of every Magnetic element
// in time by integrating the Landau-Lifshitz equation of the whole device
// (the default method: controlled steps of an embedded Runge-Kutta pair,
// the fields taken anew at every stage; the user-defined method: steps of
// the user's length, each integrated faithfully), with the Soft Magnets
// following their fields, until the device has come to a stable rest, the
// field pulse ends, the user-defined time limit passes or the user stops
// the run.
#pragma once

#include <cstdint>

#include "engine/sim_time.h"
#include "engine/solver_hooks.h"

namespace qv {

// Integrates the program-wide design in place from its present state and
// applied field; adds every accepted time step to SimTime (ns).  Settings
// read once: ProbDef.IterMethod (0 adaptive, else user-defined),
// TimeStepNs, MaxTimeNs, DynConvTol (degrees, absolute value).  In a Field
// Pulse run (Run.RunMethod 3) the applied field comes from PulseField at
// every time step.  After every accepted step it calls the hooks of
// SolverCalls: StepGroupsDyn, then (RunMethod 0, 3 or 99) RecordFrame and
// UpdateAllTimePlots, then DrawDevice.  Pumps events after every accepted
// step (waiting there while paused) and again when the device has not yet
// converged; returns Stopped when RunState is then 2 or 3.
//
// Every step of the embedded pair (and every pair step within a user step)
// ends where SolverCalls.NextMotionStep says the next motion step falls
// due; a motion step due within a user step is taken there
// (StepGroupsDyn), and a Field Pulse's field is taken anew at the start of
// each pair step.  The user-defined method counts its steps in double
// precision from the solve's start and records the step that passes its
// time limit before it returns.
//
// A user-defined time step that is not a positive number of ns lets no
// time be integrated: the solver returns TimeLimit at once, leaving the
// elements and SimTime unchanged.
//
// The device is at rest when the rest Newton's method finds on its torque
// balance holds the motion of every moving element within the tolerance
// (engine/rest_judgement.h); a stable rest ends the solve, an unstable one
// is left by a small turn of every Magnetic element.  When the steps shrink to
// nothing, or a field, rate or the simulated time is not a finite number,
// the solver ends the run (HaltRun: a "Warning" naming the element,
// RunState 2) and returns Halted, keeping the last accepted state.
SolveOutcome RunDynamicCalc();

// Counts of the dynamic solver's attempts since the program started:
// instrumentation for tests and benchmarks.
struct DynamicStepCounts {
  long acceptedSteps = 0;          // accepted time steps
  long errorRejections = 0;        // steps of the embedded pair rejected by its error estimate
  long subSteps = 0;               // user method: accepted steps of the pair within user steps
  long long fieldEvaluations = 0;  // fields of one element assembled (AssembleDynamicField)
};
extern DynamicStepCounts DynamicCounts;

}  // namespace qv
