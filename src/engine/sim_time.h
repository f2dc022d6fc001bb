// The simulated time of the dynamic calculation.
#pragma once

#include <cmath>

namespace qv {

// Simulated time, ns (32-bit).  The run control sets it to 0 at the start
// of every run and moves it on between the points of a Field Pulse run;
// the dynamic solver adds every accepted time step; the time table stores
// it in units of 0.01 ns.  Defined with the dynamic solver.
extern float SimTime;

// Ends the run (HaltRun): the simulated time is out of the range of the
// calculation.
void HaltOnSimTime();

// SimTime := t when t is a finite number of ns and true; otherwise SimTime
// keeps its value, the run is ended (HaltOnSimTime) and false.
inline bool AdvanceSimTime(float t) {
  if (!std::isfinite(t)) {
    HaltOnSimTime();
    return false;
  }
  SimTime = t;
  return true;
}

}  // namespace qv
