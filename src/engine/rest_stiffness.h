// The stiffness of one moving element against turns of its direction, as
// the judgement of rest (rest_judgement.h) and the step bound of the
// embedded pair see it: its direction with two unit vectors normal to it,
// its effective field there, and the 2 x 2 stiffness in that normal plane.
#pragma once

#include <array>
#include <cmath>

#include "model/element.h"

namespace qv::rest {

using V3 = std::array<double, 3>;
using M3 = std::array<V3, 3>;      // [row = field component][column = direction component]
using B2 = std::array<double, 4>;  // a 2 x 2 block in the normal planes, row major

inline double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
inline V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The angle between two directions, radians, from their cross and dot
// products (exact for small angles, unlike an arc cosine).
inline double Angle(const V3& a, const V3& b) { return std::atan2(Norm(Cross(a, b)), Dot(a, b)); }
inline V3 Times(const M3& j, const V3& v) { return {Dot(j[0], v), Dot(j[1], v), Dot(j[2], v)}; }

// The eigenvalues of a block made symmetric, [[a, b], [b, c]] with b the
// mean of its off-diagonal entries (softer first), and their unit
// eigenvectors; a block of one eigenvalue keeps the axes (1, 0), (0, 1).
struct SymmetricModes {
  double soft = 0, stiff = 0;
  std::array<double, 2> softAxis{1, 0}, stiffAxis{0, 1};
};
inline SymmetricModes ModesOf(const B2& k) {
  SymmetricModes s;
  const double a = k[0], b = 0.5 * (k[1] + k[2]), c = k[3];
  const double mean = 0.5 * (a + c), half = std::hypot(0.5 * (a - c), b);
  s.soft = mean - half;
  s.stiff = mean + half;
  if (!(half > 0)) return s;
  // Of the two rows of the singular [[a - soft, b], [b, c - soft]], the
  // longer gives the eigenvector the better.
  const double ux = b, uy = s.soft - a, vx = s.soft - c, vy = b;
  const bool first = std::hypot(ux, uy) >= std::hypot(vx, vy);
  const double px = first ? ux : vx, py = first ? uy : vy, len = std::hypot(px, py);
  if (len > 0) {
    s.softAxis = {px / len, py / len};
    s.stiffAxis = {-s.softAxis[1], s.softAxis[0]};
  }
  return s;
}

// One moving element: its direction m with two unit vectors e1, e2 normal
// to it, its effective field F there (Oe, DynamicField) and the sizes its
// torque and stiffness are made of.
struct Local {
  V3 m{}, e1{}, e2{}, F{};
  // Of F, the six terms the element holds, conditioned (ConditionedSum);
  // the rest of F is its self field less its part along m.
  V3 terms{};
  V3 cond{1, 1, 1};    // the condition factor of each field component
  double scale = 0;    // sum of the magnitudes of the terms that exert a torque, Oe
  double stored = 0;   // of those, the six 32-bit terms the element holds, Oe
  // Sum of the magnitudes its stiffness is made of (Oe): those terms, the
  // anisotropy field and the whole self field's factors times Ms.  Where no
  // term exerts a torque (on a hard axis in no field) the self field's
  // curvature still does: its roundings, not the torques', bound the
  // curvature the calculation resolves.
  double curvature = 0;
};

// The element at the direction given (normalised here), its field taken
// from the terms it holds.
Local LocalOf(const ElemRec& e, const V3& direction);

// The 2 x 2 block E_i^T J E_j of a 3 x 3 field derivative J.
B2 Project(const Local& li, const M3& j, const Local& lj);

// The stiffness of the element against itself (Oe per radian):
// (m . F) I - E^T J_self E, J_self the derivative of its own anisotropy
// and self field by its direction.
B2 SelfStiffness(const ElemRec& e, const Local& l);

}  // namespace qv::rest
