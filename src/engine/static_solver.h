// The static (Stoner-Wohlfarth) solver: every Magnetic and Soft Magnet
// element in turn moves to the minimum of its single-domain energy in the
// effective field of the others, pass after pass, until no direction moves
// by more than the static tolerance; then a small tilt of every Magnetic
// element checks that the state is stable.
#pragma once

#include <cstdint>

#include "engine/solver_hooks.h"

namespace qv {

struct ElemRec;

// Finds the equilibrium of the whole device at the applied field written
// into the elements (HApplX..HApplZ, Oe), in place.  Shows "Simulation
// Running...", then the texts of the table update driver.  Pumps events
// once per counted pass (and waits there while paused); returns Stopped
// when RunState is then 2 or 3.  Tolerance |StatConvTol| (degrees) and
// pass limit |StatMaxIter| of ProbDef.  An element whose field is not a
// finite number (an overflow of the floats) ends the run there (HaltRun,
// engine/run_control.h) and the solver returns Halted, that element and
// the ones after it keeping their directions.
SolveOutcome RunStaticCalc();

// Energy minimum of element e in the field of magnitude H (Oe) along the
// frame directions (HDir1, HDir2, HDir3) of e, searched in the hemisphere h
// (+1: polar angles 0..90 degrees of the easy-axis frame, otherwise
// 90..180): a coarse search on the SelfEnergy / FieldProj tables, then a
// 2-degree and a 1-degree search on the analytic energy.  Returns the frame
// components c1 (along the easy axis), c2, c3 and leaves in h the
// hemisphere of the result.  A result on the wrong side of the equator
// repeats the search in the other hemisphere; coming back to the first
// hemisphere (h is then the first hemisphere again), the lower-energy
// result of the two is returned (ties: the first).  The searches run on
// the kernel SolverSpeed.kernel chooses (energy_search.h); both kernels
// give the same result.
void FindEnergyMin(float H, float& c3, float& c2, float& c1, const ElemRec& e, int16_t& h);

}  // namespace qv
