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
// moving elements), Newton steps find the rest the motion comes to
// (rest_system.h).  The device is at rest when its motion about that rest
// stays within the tolerance: every element's energy above it, in its own
// stiffness, is at most what its softest direction holds at the tolerance
// (so the orbit the element precesses on, which damping only shrinks,
// never leaves the tolerance, and a state with the energy to leave the
// rest's well is not at rest).
//
// A direction whose own stiffness is below the roundings of what makes it
// (those of the six 32-bit terms the element holds, and of its self field:
// demagnetizing factors a symmetric shape makes equal but that differ by a
// few roundings, and the double arithmetic) is neutral: a square film's
// plane or a cube in no field.  Neutral changes how the distance is
// counted, never whether a resolved torque moves the element: along a
// neutral direction only the self field's part of the torque, where it is
// no more than its roundings, is no torque; what the held terms exert
// there (a field of 0.01 Oe on a cube) counts wherever it is above their
// roundings.  The motion may stand anywhere along a neutral direction, and
// the distance counted along it is the drift the precession gives the
// motion while the other directions settle: the rest counted is where the
// linearised motion from the present directions comes to, which carries a
// film tilted out of its plane along the plane by about g'/a' times the
// tilt.
//
// The rest is stable when no mode of the linearised motion dx/dt = -D S x
// (D each element's damping and precession) grows faster than the
// calculation resolves for the elements the mode moves (rest_modes.cpp):
// one test for every size and every coupling, reciprocal or not.  And
// while the damping takes energy no rest with a direction of negative
// curvature is kept, however slowly the motion leaves it: the energy of
// a damped element alone, or of up to 160 damped elements coupled
// reciprocally, that falls along some direction by more than its
// roundings makes the rest unstable (a maximum at damping 1e-9 GHz/Oe is
// no rest).  Elements coupled otherwise are left to the modes' test.
#pragma once

#include <vector>

#include "engine/llg_integrator.h"

namespace qv {

// Whether the device keeps a rest it stands at.
enum class Stability {
  Stable,    // no mode of the linearised motion grows
  Unstable,  // the device leaves it by itself
  Unknown,   // the solve did not converge within its cap: the rest is not taken
};

struct RestVerdict {
  // Every moving element's motion within the tolerance of its rest; at an
  // unstable rest only where no element's torque is resolved (elsewhere
  // the motion itself carries the device off it).
  bool atRest = false;
  Stability stability = Stability::Stable;  // (at rest)
  double distance = 0;  // largest estimated angle from rest, radians (infinity: none found)
};

// The torque (field normal to M) below which the calculation resolves
// none, as a fraction of the sum of the magnitudes of the field terms that
// can exert one on the element (the six terms and the self field less its
// part along M, which is computed in double): a few tens of roundings of
// its 32-bit terms.
inline constexpr double kTorqueResolution = 1e-6;
// A tolerance finer than that angle counts torques down to a tenth of the
// tolerance times the element's softest stiffness, and at least down to
// kTorqueNoise of the sum of its 32-bit terms alone (the six it holds; the
// self field, computed in double, adds no rounding of that size): a few
// roundings of them.
inline constexpr double kTorqueNoise = 2e-7;
// The angle (radians) the 32-bit directions resolve: a few roundings of a
// unit vector's components.  No rest is asked for nearer than that.
inline constexpr double kDirectionNoise = 2e-7;

// Judges the moving elements as they stand: their directions and the fields
// they hold (assembled for those directions).  tol in radians, honoured as
// far as the fields resolve each element's rest; 0 asks for the finest
// rest the calculation resolves (every torque below kTorqueNoise of its
// 32-bit terms, every element within what that torque moves it plus
// kDirectionNoise).  Elements that do not move (Fixed Magnets, Soft
// Magnets, Magnetic elements without damping and precession) act as fixed
// sources.
//
// The coupling blocks, and the fields of the Newton iterates, come from the
// flat arrays given (those of the integrator) where they were built for
// these elements and tables, else from arrays built for the call; what the
// arrays read once per time step is read again (Refresh) first.  Likewise
// below, for the blocks.
RestVerdict JudgeRest(const std::vector<MovingElement>& moving, double tol,
                      MovingCouplings* couplings = nullptr);

// The longest step (ns, at most h) over which the embedded pair follows
// the linearised motion of every moving element about its present
// direction: it damps a decaying mode at least half as fast as the motion
// (near rest, where the error of a step is small, a longer step would feed
// energy into a precessing element: the pair's stability function exceeds
// 1 on the imaginary axis beyond about one radian a step) and no faster
// than the motion by more than LlgIntegrator::kDampingShare of the mode's
// own damping plus LlgIntegrator::kUndampedAllowance per radian of its
// turn (a nearly undamped orbit is not shrunk by the step instead of by
// its damping); a growing mode it changes by no more than that either way.
// Each element's own stiffness gives its two rates exactly; its couplings
// to the other moving elements widen them.
double DissipativeStep(const std::vector<MovingElement>& moving, double h,
                       const MovingCouplings* couplings = nullptr);

}  // namespace qv
