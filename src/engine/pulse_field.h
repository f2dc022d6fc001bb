// The applied-field magnitude of a "Field Pulse" run: a trapezoid that
// rises linearly from 0 to the amplitude, stays flat and falls back to 0,
// evaluated on whole pulse time steps so that rise and fall are staircases.
#pragma once

#include <cstdint>

namespace qv {

// Field of the pulse at time t (ns) from the Field Pulse settings in Run
// (amplitude PulseAmplitude in display units, durations PulseRiseTime,
// PulsePeakTime, PulseFallTime and step PulseTimeStep in ns).  Writes the
// magnitude (display units, a 32-bit value) into H and returns 0; when the
// pulse is over (t beyond rise + peak + fall, or a negative setting) sets H
// to 0 and returns 1.  Where no slope can be formed - a pulse step that
// rounds to 0, or t inside a rise or fall shorter than one whole step - H
// is left unchanged and the result is 0.  Callers pass FieldMag and SimTime.
int16_t PulseField(double& H, const float& t);

// The first time after `now` (ns, double precision) at which PulseField,
// taken at the 32-bit time a step starting there stores (SimTime rounded
// from it), gives another result than at `now`: the next step of the
// staircase, the end of the rise or the peak, or the end of the pulse.
// HUGE_VAL when the pulse is over at `now` or its result no longer changes.
// A step that ends there starts the next one under the new field.
double NextPulseChange(double now);

}  // namespace qv
