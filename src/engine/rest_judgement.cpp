#include "engine/rest_judgement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include <Eigen/Cholesky>
#include <Eigen/Core>

#include "engine/design_access.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/llg_integrator.h"
#include "engine/moving_couplings.h"
#include "engine/rest_stiffness.h"
#include "engine/rest_system.h"
#include "engine/run_control.h"

namespace qv {

namespace rest {

Local LocalOf(const ElemRec& e, const V3& direction) {
  Local l;
  l.m = direction;
  const double n = Norm(l.m);
  if (n > 0) l.m = {l.m[0] / n, l.m[1] / n, l.m[2] / n};
  // The axis least along m, crossed with it.
  const V3 a = std::fabs(l.m[0]) <= std::fabs(l.m[1]) && std::fabs(l.m[0]) <= std::fabs(l.m[2])
                   ? V3{1, 0, 0}
                   : (std::fabs(l.m[1]) <= std::fabs(l.m[2]) ? V3{0, 1, 0} : V3{0, 0, 1});
  l.e1 = Cross(l.m, a);
  const double n1 = Norm(l.e1);
  l.e1 = {l.e1[0] / n1, l.e1[1] / n1, l.e1[2] / n1};
  l.e2 = Cross(l.m, l.e1);
  l.F = DynamicField(e, l.m);
  const FieldVector terms = ConditionedSum(e);
  l.terms = {terms.x, terms.y, terms.z};
  l.cond = {ConditionFactor(e.CondX), ConditionFactor(e.CondY), ConditionFactor(e.CondZ)};
  const double ms = ActingMs(e);
  l.scale = TorqueScale(e, l.m);
  l.stored = StoredTermsScale(e);
  l.curvature = l.scale + std::fabs(e.AnisField) +
                std::fabs(ms) * (std::fabs(e.Nx) + std::fabs(e.Ny) + std::fabs(e.Nz));
  return l;
}

// The derivative of the element's own effective field by its own direction
// (Oe per unit of m): the anisotropy field Hk (u.m) u and the self field
// d - m (m.d) with d = -N m Ms, each component times its condition factor.
M3 SelfJacobian(const ElemRec& e, const Local& l) {
  const double rad = 4.0 * std::atan(1.0) / 180;
  const double p = e.AnisPolar * rad, az = e.AnisAzim * rad;
  const V3 u{std::sin(p) * std::cos(az), std::sin(p) * std::sin(az), std::cos(p)};
  const double ms = ActingMs(e);
  const V3 D{-e.Nx * ms, -e.Ny * ms, -e.Nz * ms};
  const V3& m = l.m;
  const V3 d{D[0] * m[0], D[1] * m[1], D[2] * m[2]};
  const double md = Dot(m, d);
  M3 j{};
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      double v = e.AnisField * u[r] * u[c] - m[r] * 2 * d[c];
      if (r == c) v += D[r] - md;
      j[r][c] = l.cond[r] * v;
    }
  }
  return j;
}

// The 2 x 2 block E_i^T J E_j.
B2 Project(const Local& li, const M3& j, const Local& lj) {
  const V3 a = Times(j, lj.e1), b = Times(j, lj.e2);
  return {Dot(li.e1, a), Dot(li.e1, b), Dot(li.e2, a), Dot(li.e2, b)};
}

// The stiffness of element i against itself: (m . F) I - E^T J_self E.
B2 SelfStiffness(const ElemRec& e, const Local& l) {
  const B2 p = Project(l, SelfJacobian(e, l), l);
  const double mf = Dot(l.m, l.F);
  return {mf - p[0], -p[1], -p[2], mf - p[3]};
}

}  // namespace rest

namespace {

using rest::B2;
using rest::Couplings;
using rest::Cross;
using rest::Dot;
using rest::Local;
using rest::LocalOf;
using rest::Norm;
using rest::Project;
using rest::Pump;
using rest::SelfStiffness;
using rest::System;
using rest::V3;

// Newton steps toward the rest: at most this many, each ending when every
// element's correction is below kConverged radians.
constexpr int kNewtonSteps = 8;
constexpr double kConverged = 1e-7;
// The accuracy of a Newton step's solve, as a fraction of the tolerance (at
// least of 1e-4 rad): the rest found may lie that much off the exact one.
constexpr double kSolved = 1e-3;

// The stiffness (Oe per radian) below which the calculation resolves none,
// as a fraction of what the element's stiffness is made of
// (Local::curvature): a few tens of roundings of its 32-bit terms.  The
// motion's stability is judged against it (rest_system.h).
constexpr double kCurvatureNoise = 1e-6;

// The self field's share of what the calculation cannot resolve.  Its
// demagnetizing factors are 32-bit roundings: two that a symmetric shape
// makes equal (a square film's in-plane ones, a cube's three) may differ
// by up to a few tens of roundings (kCurvatureNoise of their sum), and that
// difference, times |Ms|, is a stiffness and a torque the shape has not.
// Factors that differ by more differ in truth.  The double arithmetic of
// the self field adds roundings of kDoubleNoise of |Ms| (Nx + Ny + Nz).
constexpr double kDoubleNoise = 1e-12;

double SelfFieldNoise(const ElemRec& e) {
  const double n[3] = {std::fabs(e.Nx), std::fabs(e.Ny), std::fabs(e.Nz)};
  const double sum = n[0] + n[1] + n[2];
  double unequal = 0;  // the largest difference of two factors equal within their roundings
  for (int i = 0; i < 3; ++i) {
    for (int j = i + 1; j < 3; ++j) {
      const double d = std::fabs(n[i] - n[j]);
      if (d <= kCurvatureNoise * sum) unequal = std::max(unequal, d);
    }
  }
  const double ms = std::fabs(static_cast<double>(ActingMs(e)));
  return ms * (2 * unequal + kDoubleNoise * sum);
}

// What the judgement asks of one element at an iterate: the modes of its
// own stiffness made symmetric (soft, stiff, Oe/rad, their axes in e1, e2),
// which of them are neutral, and the torques it counts.
struct Element : rest::SymmetricModes {
  Local l;
  B2 self{};
  double noise = 0;   // stiffness below which none is resolved, Oe/rad
  double fine = 0;    // torque below which none is resolved, Oe
  double floor = 0;   // torque below which none counts at the tolerance, Oe
  double softest = 0;  // the softest resolved own stiffness (0: none), Oe/rad
  // The stiffness (Oe/rad) and torque (Oe) the self field shows where its
  // shape gives it none (SelfFieldNoise).
  double selfNoise = 0;
  // The own stiffness (Oe/rad) below which a direction's is not resolved:
  // the roundings of the six held terms and of the self field.
  double stiffNoise = 0;
  bool neutralSoft = false, neutralStiff = false;
  bool NeutralSoft() const { return neutralSoft; }
  bool NeutralStiff() const { return neutralStiff; }
  // The angle (radians) within which the fields resolve its rest.
  double Resolved() const { return kDirectionNoise + (softest > 0 ? fine / softest : 0); }
  // The angle (radians) by which a rest found where its torque is below
  // the floor may lie off the exact one.
  double Found() const { return softest > 0 ? floor / softest : 0; }
};

// Along a neutral direction the self field's torque, where it is no more
// than what the roundings of its factors make, is none; what the six held
// terms exert there is a torque wherever it is above their roundings (a
// field of 0.01 Oe turns a cube).  Then a torque below the floor is none.
// t1, t2 the torque, s1, s2 the six terms' part of it.  True when no
// torque remains.
bool CountedTorque(const Element& x, double& t1, double& t2, double s1, double s2) {
  auto drop = [&](bool neutral, const std::array<double, 2>& axis) {
    if (!neutral) return;
    const double c = axis[0] * t1 + axis[1] * t2;
    const double held = axis[0] * s1 + axis[1] * s2;
    double kept = std::fabs(c - held) <= x.selfNoise ? held : c;
    if (std::fabs(kept) <= x.fine) kept = 0;
    t1 -= (c - kept) * axis[0];
    t2 -= (c - kept) * axis[1];
  };
  drop(x.NeutralSoft(), x.softAxis);
  drop(x.NeutralStiff(), x.stiffAxis);
  if (std::hypot(t1, t2) > x.floor) return false;
  t1 = t2 = 0;
  return true;
}

// The element at the direction its local holds, its floors for the
// tolerance (radians): a tolerance finer than the resolution's angle counts
// torques down to a tenth of the tolerance times the element's softest
// resolved stiffness, but not below the roundings of its 32-bit terms
// (kTorqueNoise of their sum), and a tolerance of 0 down to those.
//
// A direction of its own stiffness is neutral where that stiffness is
// below the roundings of what makes it: of its six held terms (kTorqueNoise
// of their sum and |Hk|) and of its self field (SelfFieldNoise).  A weak
// field's stiffness is resolved however small against the whole self
// field: only the unequal roundings of factors a symmetric shape makes
// equal are no stiffness of the shape.
Element ElementAt(const ElemRec& e, const Local& l, double tol) {
  Element x;
  x.l = l;
  x.self = SelfStiffness(e, l);
  static_cast<rest::SymmetricModes&>(x) = rest::ModesOf(x.self);
  x.noise = kCurvatureNoise * l.curvature;
  x.fine = kTorqueNoise * l.stored;
  x.selfNoise = SelfFieldNoise(e);
  x.stiffNoise = kTorqueNoise * (l.stored + std::fabs(e.AnisField)) + x.selfNoise;
  x.neutralSoft = std::fabs(x.soft) <= x.stiffNoise;
  x.neutralStiff = std::fabs(x.stiff) <= x.stiffNoise;
  x.softest = !x.NeutralSoft() ? x.soft : (!x.NeutralStiff() ? x.stiff : 0);
  const double coarse = kTorqueResolution * l.scale;
  x.floor = tol > 0 ? std::max(x.fine, std::min(coarse, 0.1 * tol * std::fabs(x.softest)))
                    : x.fine;
  return x;
}

std::vector<Element> ElementsAt(const std::vector<MovingElement>& moving,
                                const std::vector<V3>& directions, double tol) {
  std::vector<Element> out;
  out.reserve(moving.size());
  for (std::size_t i = 0; i < moving.size(); ++i)
    out.push_back(ElementAt(*moving[i].e, LocalOf(*moving[i].e, directions[i]), tol));
  return out;
}

// The torque of each element in its normal plane (Oe), as counted.  True
// when none remains.
bool Torques(const std::vector<Element>& elements, std::vector<double>& r) {
  r.assign(2 * elements.size(), 0);
  bool none = true;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Local& l = elements[i].l;
    double t1 = Dot(l.e1, l.F), t2 = Dot(l.e2, l.F);
    if (CountedTorque(elements[i], t1, t2, Dot(l.e1, l.terms), Dot(l.e2, l.terms))) continue;
    r[2 * i] = t1;
    r[2 * i + 1] = t2;
    none = false;
  }
  return none;
}

// Whether no element's torque is resolved at all: every torque below the
// roundings of its 32-bit terms (along neutral directions, below their
// noise).
bool NoneResolved(std::vector<Element> elements) {
  for (Element& x : elements) x.floor = x.fine;
  std::vector<double> r;
  return Torques(elements, r);
}

void ViewOf(const MovingCouplings& mc, std::size_t n, Couplings& c) {
  c.start.assign(n + 1, 0);
  c.base = n > 0 ? mc.SourcesOf(0).data() : nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    const auto sources = mc.SourcesOf(i);
    c.start[i] = static_cast<std::size_t>(sources.data() - c.base);
    c.start[i + 1] = c.start[i] + sources.size();
  }
}

// The couplings projected into the normal planes at the elements' frames:
// P_ij = E_i^T B_ij E_j, one per entry.  pump() is asked before every
// element's entries (the array grows element by element, so that the pumps
// split its first touch too); true (a stop) leaves the rest unprojected.
bool Projected(const Couplings& c, const std::vector<Element>& elements, std::vector<B2>& p,
               const Pump& pump) {
  p.reserve(c.Count());
  for (std::size_t i = 0; i + 1 < c.start.size(); ++i) {
    if (pump()) return false;
    if (p.size() < c.start[i + 1]) p.resize(c.start[i + 1]);
    for (std::size_t k = c.start[i]; k < c.start[i + 1]; ++k) {
      p[k] = Project(elements[i].l, c[k].block, elements[c[k].j].l);
    }
  }
  p.resize(c.Count());
  return true;
}

// The own parts of the system: each element's stiffness, rates and noise.
void OwnParts(const std::vector<MovingElement>& moving, const std::vector<Element>& elements,
              System& s) {
  const std::size_t n = moving.size();
  s.self.resize(n);
  s.alpha.resize(n);
  s.gamma.resize(n);
  s.noise.resize(n);
  s.neutral.resize(n);
  s.weight.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Element& x = elements[i];
    s.self[i] = x.self;
    s.alpha[i] = 1e-9 * moving[i].alpha;
    s.gamma[i] = 1e-9 * moving[i].gamma;
    s.noise[i] = x.noise;
    const ElemRec& e = *moving[i].e;
    s.weight[i] = std::fabs(static_cast<double>(ActingMs(e))) * e.Length * e.Width * e.Thickness;
    B2 p{0, 0, 0, 0};
    auto add = [&p](const std::array<double, 2>& u) {
      p = {p[0] + u[0] * u[0], p[1] + u[0] * u[1], p[2] + u[1] * u[0], p[3] + u[1] * u[1]};
    };
    if (x.NeutralSoft()) add(x.softAxis);
    if (x.NeutralStiff()) add(x.stiffAxis);
    s.neutral[i] = p;
  }
}

// False when pump() asked for a stop on the way (the system is then not whole).
bool SystemAt(const std::vector<MovingElement>& moving, const std::vector<Element>& elements,
              const Couplings& c, System& s, const Pump& pump) {
  s.couplings = &c;
  OwnParts(moving, elements, s);
  return Projected(c, elements, s.coupled, pump);
}

// Every element's motion about its rest stays within its tolerance: its
// turn x to the rest, in the 2 x 2 stiffness K it has against itself where
// it stands, holds at most the energy its softest resolved direction holds
// at the tolerance (x^T K x <= lambda tol^2, which also keeps |x| within
// tol; a neutral direction holds none).  Where that direction is not
// positive only |x| <= tol is asked.  The tolerance is less the angle by
// which the rest found may lie off the exact one, and at least the angle
// within which the fields resolve the element's rest.
bool OrbitWithin(const std::vector<Element>& elements, const std::vector<V3>& rest, double tol) {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const Element& x = elements[i];
    const Local& l = x.l;
    const V3 d{rest[i][0] - l.m[0], rest[i][1] - l.m[1], rest[i][2] - l.m[2]};
    const double x1 = Dot(l.e1, d), x2 = Dot(l.e2, d);
    const double turn = rest::Angle(l.m, rest[i]);
    // The rest found may lie off the exact one by what its floor lets pass
    // and by its solve's accuracy: that much of the tolerance is spent there.
    const double within = std::max((1 - kSolved) * tol - x.Found(), x.Resolved());
    if (!(turn <= within)) return false;
    if (!(x.softest > 0)) continue;
    // The energy of the turn, scaled to its angle (x1, x2 are its chord),
    // in the eigen-directions, a neutral one holding none.
    const double chord = std::hypot(x1, x2);
    const double scale = chord > 0 ? turn / chord : 1;
    const double s1 = (x.softAxis[0] * x1 + x.softAxis[1] * x2) * scale;
    const double s2 = (x.stiffAxis[0] * x1 + x.stiffAxis[1] * x2) * scale;
    const double energy =
        (x.NeutralSoft() ? 0 : x.soft * s1 * s1) + (x.NeutralStiff() ? 0 : x.stiff * s2 * s2);
    if (energy > x.softest * within * within) return false;
  }
  return true;
}

// The rest the linearised motion about the rest found (the system s, at
// `rest`) comes to from the start: where a direction of the rest is neutral
// the device may stand anywhere along it, and it stands where the
// precession of the settling directions carries it (a square film tilted
// out of its plane turns in it by about g'/a' times the tilt while the tilt
// damps).  The motion x from the start solves (S + e D^-1) x = S d, d the
// turn from the start to the rest (in the rest's normal planes), the
// neutral part of each element's own stiffness left out of S (it is below
// what the fields resolve) and e (the system's regularisation) small
// against the rest: x = d where nothing is neutral.  `rests` is given the
// rests found and returns those of the motion.  False on a stop, or when
// the system cannot be solved.
bool MotionRests(const std::vector<Element>& rest, const std::vector<Element>& start, double tol,
                 System& s, std::vector<V3>& rests, const Pump& pump) {
  const std::size_t n = rest.size();
  const std::vector<B2> self = s.self;
  for (std::size_t i = 0; i < n; ++i) {
    const Element& x = rest[i];
    B2& k = s.self[i];
    auto leave = [&k](bool neutral, double value, const std::array<double, 2>& a) {
      if (!neutral) return;
      k = {k[0] - value * a[0] * a[0], k[1] - value * a[0] * a[1], k[2] - value * a[1] * a[0],
           k[3] - value * a[1] * a[1]};
    };
    leave(x.NeutralSoft(), x.soft, x.softAxis);
    leave(x.NeutralStiff(), x.stiff, x.stiffAxis);
  }
  std::vector<double> d(2 * n), r, y;
  bool moved = false;
  for (std::size_t i = 0; i < n; ++i) {
    const Local& l = rest[i].l;
    d[2 * i] = -Dot(l.e1, start[i].l.m);
    d[2 * i + 1] = -Dot(l.e2, start[i].l.m);
    moved = moved || d[2 * i] != 0 || d[2 * i + 1] != 0;
  }
  if (!moved) {
    s.self = self;
    return true;
  }
  rest::Stiffness(s, d, r);
  const bool solved = rest::RestDisplacement(s, r, kSolved * std::max(tol, 1e-4), y, pump);
  s.self = self;
  if (!solved) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const Local& l = rest[i].l;
    V3 m{};
    for (std::size_t c = 0; c < 3; ++c)
      m[c] = start[i].l.m[c] + y[2 * i] * l.e1[c] + y[2 * i + 1] * l.e2[c];
    const double len = Norm(m);
    rests[i] = {m[0] / len, m[1] / len, m[2] / len};
  }
  return true;
}

// The largest turn each element would make to its rest with the other
// elements held (its own regularised block): a cheap first test of a large
// device.
double UncoupledDistance(const std::vector<MovingElement>& moving,
                         const std::vector<Element>& elements) {
  std::vector<double> r;
  if (Torques(elements, r)) return 0;
  System own;
  OwnParts(moving, elements, own);
  double largest = 0;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (r[2 * i] == 0 && r[2 * i + 1] == 0) continue;
    const B2 k = rest::RegularisedSelf(own, i);
    const double det = k[0] * k[3] - k[1] * k[2];
    if (!(std::fabs(det) > 0)) return HUGE_VAL;
    const double x1 = (k[3] * r[2 * i] - k[1] * r[2 * i + 1]) / det;
    const double x2 = (-k[2] * r[2 * i] + k[0] * r[2 * i + 1]) / det;
    largest = std::max(largest, std::hypot(x1, x2));
  }
  return largest;
}

// Up to this many moving elements the curvature of a reciprocal device is
// tested whole (a dense factorisation of 2n x 2n, a few ms at 160); above,
// the stability test finds its softest modes itself (rest_modes.cpp).
constexpr std::size_t kDenseCurvature = 160;
// The largest relative asymmetry of the moment-weighted stiffness that
// still counts as reciprocal (the magnetostatic couplings, averaged over
// sample points, are reciprocal to about 1e-5; the same exchange field
// both ways between unequal moments is not).
constexpr double kReciprocal = 1e-3;

// The relative asymmetry of the moment-weighted stiffness W S, as one
// spread vector x sees it: |W S x - (W S)^T x| / (|W S x| + |(W S)^T x|).
double WeightedAsymmetry(const System& s) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size();
  std::vector<double> x(2 * n), a(2 * n, 0), b(2 * n, 0);
  for (std::size_t k = 0; k < x.size(); ++k) x[k] = std::sin(1.7 * static_cast<double>(k) + 0.3);
  for (std::size_t i = 0; i < n; ++i) {
    const double w = s.weight[i];
    const B2& k = s.self[i];
    a[2 * i] += w * (k[0] * x[2 * i] + k[1] * x[2 * i + 1]);
    a[2 * i + 1] += w * (k[2] * x[2 * i] + k[3] * x[2 * i + 1]);
    b[2 * i] += w * (k[0] * x[2 * i] + k[2] * x[2 * i + 1]);
    b[2 * i + 1] += w * (k[1] * x[2 * i] + k[3] * x[2 * i + 1]);
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      a[2 * i] -= w * (p[0] * x[2 * j] + p[1] * x[2 * j + 1]);
      a[2 * i + 1] -= w * (p[2] * x[2 * j] + p[3] * x[2 * j + 1]);
      b[2 * j] -= w * (p[0] * x[2 * i] + p[2] * x[2 * i + 1]);
      b[2 * j + 1] -= w * (p[1] * x[2 * i] + p[3] * x[2 * i + 1]);
    }
  }
  double diff = 0, size = 0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    diff += (a[k] - b[k]) * (a[k] - b[k]);
    size += a[k] * a[k] + b[k] * b[k];
  }
  return size > 0 ? std::sqrt(diff / size) : 0;
}

// Whether the rest has a direction of negative curvature beyond what the
// fields resolve while the elements it turns are damped: the damping takes
// energy from every orbit about such a rest, so the motion leaves it
// however slowly it grows (at 1e-9 GHz/Oe far more slowly than any noise
// of the motion's rates, by which the stability test judges).  An element
// no other moving element acts on, whose own stiffness has such a
// direction, is one.  In a reciprocal device (the stiffness weighted by
// the moments symmetric: an energy governs the motion) a direction of the
// whole curvature W^1/2 S W^-1/2 whose curvature lies below minus each
// element's resolution, weighted by its share, is one too (the
// factorisation of that curvature plus the resolutions fails), and so is
// any element's own.  Where the couplings are not reciprocal no energy
// governs them, and a coupled element's own negative stiffness may be held
// by them: the stability test decides there.
bool DampingLeaves(const std::vector<MovingElement>& moving, const std::vector<Element>& at,
                   const System& s) {
  const std::size_t n = at.size();
  const Couplings& c = *s.couplings;
  bool allDamped = true, anyCoupled = false, ownNegative = false;
  for (std::size_t i = 0; i < n; ++i) {
    const bool damped = moving[i].alpha > 0;
    const bool coupled = c.start[i] < c.start[i + 1];
    const bool negative = damped && at[i].soft < -at[i].stiffNoise;
    if (negative && !coupled) return true;
    ownNegative = ownNegative || negative;
    allDamped = allDamped && damped;
    anyCoupled = anyCoupled || coupled;
  }
  if (!anyCoupled || !(WeightedAsymmetry(s) <= kReciprocal)) return false;
  if (ownNegative) return true;
  if (n > kDenseCurvature || !allDamped) return false;
  const std::size_t dim = 2 * n;
  Eigen::MatrixXd b(dim, dim);  // W^1/2 S W^-1/2 column by column, then made symmetric
  std::vector<double> unit(dim, 0), column;
  for (std::size_t q = 0; q < dim; ++q) {
    unit[q] = 1;
    rest::Stiffness(s, unit, column);
    unit[q] = 0;
    for (std::size_t p = 0; p < dim; ++p) {
      const double wp = s.weight[p / 2], wq = s.weight[q / 2];
      b(static_cast<Eigen::Index>(p), static_cast<Eigen::Index>(q)) =
          wp > 0 && wq > 0 ? std::sqrt(wp / wq) * column[p] : 0;
    }
  }
  Eigen::MatrixXd shifted = 0.5 * (b + b.transpose());
  for (std::size_t p = 0; p < dim; ++p)
    shifted(static_cast<Eigen::Index>(p), static_cast<Eigen::Index>(p)) += at[p / 2].stiffNoise;
  return Eigen::LLT<Eigen::MatrixXd>(shifted).info() != Eigen::Success;
}

// The stability last found, with the rest it was found at: the same rest
// judged again (a device passing slowly by a saddle, or standing at its
// rest over several steps) is not tested again.  The same rest: each
// element within what two Newton solves of it may differ by (their
// accuracy, kSolved of the tolerance), its field within what that turn
// changes (its curvature times it) and a rounding, so that a new applied
// field or table is a new rest.
struct KnownRest {
  std::vector<const ElemRec*> elements;
  std::vector<V3> directions, fields;
  Stability stability = Stability::Stable;

  bool Holds(const std::vector<MovingElement>& moving, const std::vector<Element>& at,
             double tol) const {
    if (moving.size() != elements.size()) return false;
    const double same = 4 * kSolved * std::max(tol, 1e-4);
    for (std::size_t i = 0; i < moving.size(); ++i) {
      if (moving[i].e != elements[i]) return false;
      const Local& l = at[i].l;
      for (std::size_t c = 0; c < 3; ++c) {
        if (!(std::fabs(l.m[c] - directions[i][c]) <= same)) return false;
        if (!(std::fabs(l.F[c] - fields[i][c]) <= same * l.curvature + 1e-9 * (l.scale + 1e-300)))
          return false;
      }
    }
    return true;
  }
  void Keep(const std::vector<MovingElement>& moving, const std::vector<Element>& at,
            Stability s) {
    elements.clear();
    directions.clear();
    fields.clear();
    for (std::size_t i = 0; i < moving.size(); ++i) {
      elements.push_back(moving[i].e);
      directions.push_back(at[i].l.m);
      fields.push_back(at[i].l.F);
    }
    stability = s;
  }
};

}  // namespace

// The rest the motion comes to, found by Newton steps on the torque balance
// (RestDisplacement), the fields assembled anew at every iterate (the
// directions and fields are put back afterwards); the distance is the
// largest angle between an element's direction and its rest.  A first step
// already far beyond the tolerance ends the search: the device is not at
// rest.
RestVerdict JudgeRest(const std::vector<MovingElement>& moving, double tol,
                      MovingCouplings* given) {
  RestVerdict v;
  const std::size_t n = moving.size();
  if (n == 0) {
    v.atRest = true;
    return v;
  }
  std::vector<V3> now;
  for (const MovingElement& m : moving) now.push_back({m.e->Mx, m.e->My, m.e->Mz});
  std::vector<Element> elements = ElementsAt(moving, now, tol);
  // A large device whose elements are each far from their rest with the
  // others held is not at rest: the coupled solve is left out.
  if (n > kLargeDevice && !(UncoupledDistance(moving, elements) <= 4 * tol + 1e-3)) {
    v.distance = HUGE_VAL;
    return v;
  }
  StandingElements kept, iterate;
  kept.Take(moving);
  // A large device's judgement runs long (900 elements: tens of ms): events
  // are pumped as they fall due, with the elements put back as they stand
  // for the pump (a redraw shows them, not an iterate).  A stop ends the
  // judgement: not at rest, the solver's next pump ends the solve.
  bool stopped = false;
  const Pump pump = [&] {
    if (stopped || !PumpDue()) return stopped;
    iterate.Take(moving);
    kept.Put(moving);
    stopped = PumpAndCheckStop();
    iterate.Put(moving);
    return stopped;
  };
  // The arrays of the last judgement, reused.
  thread_local MovingCouplings built;
  thread_local Couplings couplings;
  thread_local System system;
  thread_local KnownRest known;
  MovingCouplings* flat = given;
  if (!flat || !flat->Matches(moving)) {
    if (!built.Matches(moving)) built.Build(moving);
    flat = &built;
  }
  // Only the moving directions change below: the iterates' fields are
  // assembled from the flat arrays (the element-by-element fields, bit for
  // bit, at a fifth of their cost on a large device).
  flat->Refresh();
  ViewOf(*flat, n, couplings);
  const std::vector<Element> first = elements;
  bool found = false;
  bool systemDue = true;  // the system at the present iterate is still to be built
  for (int step = 0; step < kNewtonSteps; ++step) {
    std::vector<double> x;
    if (Torques(elements, x)) {
      found = true;
      break;
    }
    if (!SystemAt(moving, elements, couplings, system, pump)) break;
    systemDue = false;
    std::vector<double> y;
    auto largestTurn = [&] {
      double largest = 0;
      for (std::size_t i = 0; i < n; ++i)
        largest = std::max(largest, std::hypot(y[2 * i], y[2 * i + 1]));
      return largest;
    };
    // The first step first only as far as it tells a device far from rest
    // (most judgements on the way to a rest end there; a large device's
    // were sorted out by its uncoupled test, and a second solve near rest
    // costs it more than the first saves).
    const double far = 3 * tol + 0.02;
    if (step == 0 && n <= kLargeDevice) {
      if (!rest::RestDisplacement(system, x, 0.1 * far, y, pump)) break;
      if (const double coarse = largestTurn(); coarse > 1.1 * far) {
        v.distance = coarse;
        kept.Put(moving);
        return v;
      }
    }
    // Solved to a tenth of the step at which the iterate counts as the rest,
    // so that the rest found is that exactly, not the solve's accuracy off it.
    if (!rest::RestDisplacement(system, x, kSolved * std::max(tol, 1e-4), y, pump)) break;
    const double largest = largestTurn();
    if (step == 0 && !(largest <= far)) {
      v.distance = largest;
      kept.Put(moving);
      return v;
    }
    // The iterate moved by y in the normal planes, the fields taken there.
    for (std::size_t i = 0; i < n; ++i) {
      const Local& l = elements[i].l;
      V3 m{};
      for (std::size_t c = 0; c < 3; ++c)
        m[c] = l.m[c] + y[2 * i] * l.e1[c] + y[2 * i + 1] * l.e2[c];
      const double len = Norm(m);
      now[i] = {m[0] / len, m[1] / len, m[2] / len};
      ElemRec& e = *moving[i].e;
      e.Mx = static_cast<float>(now[i][0]);
      e.My = static_cast<float>(now[i][1]);
      e.Mz = static_cast<float>(now[i][2]);
    }
    // A correction this small moves no field noticeably: the iterate is the rest.
    if (largest < kConverged) {
      found = true;
      break;
    }
    if (n > kLargeDevice && pump()) break;
    flat->Assemble();
    elements = ElementsAt(moving, now, tol);  // the double iterate
    systemDue = true;
  }
  if (!found) {
    v.distance = HUGE_VAL;
    kept.Put(moving);
    return v;
  }
  // Along the rest's neutral directions the motion ends where the
  // precession carries it while the other directions settle.
  bool anyNeutral = false;
  for (const Element& x : elements) anyNeutral = anyNeutral || x.NeutralSoft() || x.NeutralStiff();
  if (anyNeutral) {
    if (systemDue && !SystemAt(moving, elements, couplings, system, pump)) {
      kept.Put(moving);
      v.distance = HUGE_VAL;
      return v;
    }
    systemDue = false;
    // A system that cannot be solved leaves the rests found.
    if (!MotionRests(elements, first, tol, system, now, pump) && stopped) {
      kept.Put(moving);
      v.distance = HUGE_VAL;
      return v;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const V3& from = first[i].l.m;
    v.distance = std::max(v.distance, rest::Angle(from, now[i]));
  }
  v.atRest = OrbitWithin(first, now, tol);
  if (v.atRest) {
    if (known.Holds(moving, elements, tol)) {
      v.stability = known.stability;
    } else if (systemDue && !SystemAt(moving, elements, couplings, system, pump)) {
      v.atRest = false;
    } else {
      v.stability = rest::MotionStability(system, pump);
      if (v.stability == Stability::Stable && !stopped && DampingLeaves(moving, elements, system))
        v.stability = Stability::Unstable;
      if (!stopped && v.stability != Stability::Unknown) known.Keep(moving, elements, v.stability);
    }
    // A stability that could not be found is none: the integration goes on.
    if (stopped || v.stability == Stability::Unknown) v.atRest = false;
    // Near an unstable rest the motion carries the device away by itself
    // (it may be passing a saddle on its way to a well, or start a little
    // off it): only one whose torques the calculation does not resolve is
    // at rest there, to be turned off it.
    if (v.stability == Stability::Unstable && !NoneResolved(first)) v.atRest = false;
  }
  kept.Put(moving);
  return v;
}

}  // namespace qv
