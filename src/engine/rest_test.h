// Whether the moving elements of a device are at rest, and whether that
// rest is stable: the judgement that ends a dynamic solve.
//
// A turn over one step says little about rest: a short step turns an
// element little however far it is from rest, and the angle between M and
// its field reads 90 degrees near a rest in no field (the field is then
// only the small restoring self field, normal to M) and very little near
// switching (where the restoring stiffness is small against the field).
// The judgement linearises the torque balance of the whole device about the
// present directions instead: with r the field normal to M (the torque, Oe)
// and S the stiffness (Oe per radian: the field along M, the self field,
// the anisotropy, and the interaction and exchange couplings to the other
// moving elements), one Newton step x = S^-1 r is the turn that brings
// every element to the rest nearest to it.  The device is at rest when no
// element is farther than the tolerance from that rest; the rest is stable
// when the stiffness, weighted by each element's moment (Ms x volume) so
// that it is the energy's curvature, has no mode of negative stiffness.
#pragma once

#include <vector>

#include "engine/llg_integrator.h"

namespace qv {

// The distance (radians) within which a device stands on an unstable rest:
// farther, its own motion leaves the rest.
inline constexpr double kUnstableRest = 1e-5;

struct RestVerdict {
  bool atRest = false;   // every moving element within the tolerance of its rest (within
                         // kUnstableRest of an unstable one)
  bool stable = true;    // (at rest) no mode of negative stiffness: a minimum of the energy
  double distance = 0;   // largest estimated angle from rest, radians (infinity: none found)
};

// The field normal to M below which the calculation resolves no torque, as a
// fraction of the sum of the magnitudes of the field terms acting on the
// element: a few hundred roundings of its 32-bit terms.
inline constexpr double kTorqueResolution = 1e-5;

// Judges the moving elements as they stand: their directions and the fields
// they hold (assembled for those directions).  tol in radians; 0 asks for
// the finest rest the calculation resolves (every torque below
// kTorqueResolution).  Elements that do not move (Fixed Magnets, Soft
// Magnets, Magnetic elements without damping and precession) act as fixed
// sources.
//
// The coupling blocks come from the flat arrays given (those of the
// integrator) where they were built for these elements and tables, else
// from arrays built for the call; likewise below.
RestVerdict JudgeRest(const std::vector<MovingElement>& moving, double tol,
                      const MovingCouplings* couplings = nullptr);

// The longest step (ns, at most h) over which the embedded pair damps the
// linearised motion of every moving element about its present direction
// at least half as fast as the motion decays: near rest, where the error
// of a step is small, a longer step would feed energy into a precessing
// element (the pair's stability function exceeds 1 on the imaginary axis
// beyond about one radian a step).  Each element's own stiffness gives its
// two rates exactly; its couplings to the other moving elements widen them.
double DissipativeStep(const std::vector<MovingElement>& moving, double h,
                       const MovingCouplings* couplings = nullptr);

// The longest step (ns) that a step with the field frozen at its start
// (StepLLG) integrates faithfully: the field's own change with the
// directions (self field, anisotropy, couplings) is then taken at the start
// only, which damps a mode of rate mu at most as an explicit Euler step
// does: the step must stay below half of 1 / |mu|, and for a precessing
// element (damping a' below precession g') below a' / (2 g' |mu|), or the
// frozen field feeds the precession more energy than the damping takes out.
double FrozenFieldStep(const std::vector<MovingElement>& moving,
                       const MovingCouplings* couplings = nullptr);

// The same judgement with each element coupled only to itself (the
// interaction and exchange with the other elements taken as fixed): a
// cheaper estimate of the distance from rest, radians.
double UncoupledRestDistance(const std::vector<MovingElement>& moving);

}  // namespace qv
