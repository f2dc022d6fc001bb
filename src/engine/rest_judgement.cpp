#include "engine/rest_judgement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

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
  l.cond = {ConditionFactor(e.CondX), ConditionFactor(e.CondY), ConditionFactor(e.CondZ)};
  const double ms = ActingMs(e);
  l.scale = TorqueScale(e, l.m);
  l.curvature = l.scale + std::fabs(e.AnisField) +
                std::fabs(ms) * (std::fabs(e.Nx) + std::fabs(e.Ny) + std::fabs(e.Nz));
  l.floor = kTorqueResolution * l.scale;
  l.weight = std::fabs(ms) * static_cast<double>(e.Length) * e.Width * e.Thickness;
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

std::vector<Local> LocalsOf(const std::vector<MovingElement>& moving) {
  std::vector<Local> locals;
  locals.reserve(moving.size());
  for (const MovingElement& m : moving)
    locals.push_back(LocalOf(*m.e, {m.e->Mx, m.e->My, m.e->Mz}));
  return locals;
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

// The couplings projected into the normal planes at the locals' frames:
// P_ij = E_i^T B_ij E_j, one per entry.  pump() is asked before every
// element's entries (the array grows element by element, so that the pumps
// split its first touch too); true (a stop) leaves the rest unprojected.
bool Projected(const Couplings& c, const std::vector<Local>& locals, std::vector<B2>& p,
               const Pump& pump) {
  p.reserve(c.Count());
  for (std::size_t i = 0; i + 1 < c.start.size(); ++i) {
    if (pump()) return false;
    if (p.size() < c.start[i + 1]) p.resize(c.start[i + 1]);
    for (std::size_t k = c.start[i]; k < c.start[i + 1]; ++k) {
      p[k] = Project(locals[i], c[k].block, locals[c[k].j]);
    }
  }
  p.resize(c.Count());
  return true;
}

// The torque of each element in its normal plane (Oe), 0 where it is below
// the element's resolution.  True when every torque is below it.
bool Torques(const std::vector<Local>& locals, std::vector<double>& r) {
  r.assign(2 * locals.size(), 0);
  bool none = true;
  for (std::size_t i = 0; i < locals.size(); ++i) {
    const Local& l = locals[i];
    const double t1 = Dot(l.e1, l.F), t2 = Dot(l.e2, l.F);
    if (std::hypot(t1, t2) <= l.floor) continue;
    r[2 * i] = t1;
    r[2 * i + 1] = t2;
    none = false;
  }
  return none;
}

}  // namespace

namespace {

// Newton steps toward the rest: at most this many, each ending when every
// element's correction is below kConverged radians.
constexpr int kNewtonSteps = 8;
constexpr double kConverged = 1e-7;

// The curvature (and the rate of the linearised motion) below which the
// calculation resolves none, as a fraction of what the stiffness is made
// of (Local::curvature): a few tens of roundings of its 32-bit terms.
constexpr double kCurvatureNoise = 1e-6;

// False when pump() asked for a stop on the way (the system is then not whole).
bool SystemAt(const std::vector<MovingElement>& moving, const std::vector<Local>& locals,
              const Couplings& c, System& s, const Pump& pump) {
  s.couplings = &c;
  const std::size_t n = moving.size();
  s.self.resize(n);
  for (std::size_t i = 0; i < n; ++i) s.self[i] = SelfStiffness(*moving[i].e, locals[i]);
  if (!Projected(c, locals, s.coupled, pump)) return false;
  double heaviest = 0;
  for (const Local& l : locals) heaviest = std::max(heaviest, l.weight);
  s.w.assign(n, 1);
  s.alpha.resize(n);
  s.gamma.resize(n);
  s.shift = 0;
  s.motionNoise = 0;
  for (std::size_t i = 0; i < n; ++i) {
    s.w[i] = heaviest > 0 && locals[i].weight > 0 ? locals[i].weight / heaviest : 1;
    s.alpha[i] = 1e-9 * moving[i].alpha;
    s.gamma[i] = 1e-9 * moving[i].gamma;
    s.shift = std::max(s.shift, kCurvatureNoise * s.w[i] * locals[i].curvature);
    s.motionNoise = std::max(s.motionNoise, kCurvatureNoise * (s.alpha[i] + s.gamma[i]) *
                                                locals[i].curvature);
  }
  s.reciprocal = rest::Asymmetry(s) <= rest::kReciprocal;
  return true;
}

// Every element's motion about its rest stays within tol: its turn x to the
// rest, in the 2 x 2 stiffness K it has against itself where it stands,
// holds at most the energy its softest direction holds at tol
// (x^T K x <= lambda_min tol^2, which also keeps |x| within tol).  Where K
// has no positive softest direction only |x| <= tol is asked.  A tolerance
// of 0 is, for each element, the turn its torque floor resolves (its floor
// over its softest stiffness): the finest rest the calculation resolves.
bool OrbitWithin(const std::vector<Local>& locals, const std::vector<B2>& self,
                 const std::vector<V3>& rest, double tol) {
  for (std::size_t i = 0; i < locals.size(); ++i) {
    const Local& l = locals[i];
    const V3 d{rest[i][0] - l.m[0], rest[i][1] - l.m[1], rest[i][2] - l.m[2]};
    const double x1 = Dot(l.e1, d), x2 = Dot(l.e2, d);
    const double turn = std::atan2(Norm(Cross(l.m, rest[i])), Dot(l.m, rest[i]));
    const B2& k = self[i];
    const double a = k[0], b = 0.5 * (k[1] + k[2]), c = k[3];
    const double softest = 0.5 * (a + c) - std::hypot(0.5 * (a - c), b);
    const double within = tol > 0 ? tol : (softest > 0 ? l.floor / softest : 0);
    if (!(turn <= within)) return false;
    if (!(softest > 0)) continue;
    // The energy of the turn, scaled to its angle (x1, x2 are its chord).
    const double chord = std::hypot(x1, x2);
    const double scale = chord > 0 ? turn / chord : 1;
    const double energy = (a * x1 * x1 + 2 * b * x1 * x2 + c * x2 * x2) * scale * scale;
    if (energy > softest * within * within) return false;
  }
  return true;
}

// The largest turn each element would make to its rest with the other
// elements held: a cheap first test of a large device.
double UncoupledDistance(const std::vector<MovingElement>& moving,
                         const std::vector<Local>& locals) {
  std::vector<double> r;
  if (Torques(locals, r)) return 0;
  double largest = 0;
  for (std::size_t i = 0; i < locals.size(); ++i) {
    if (r[2 * i] == 0 && r[2 * i + 1] == 0) continue;
    const B2 k = SelfStiffness(*moving[i].e, locals[i]);
    const double det = k[0] * k[3] - k[1] * k[2];
    if (!(std::fabs(det) > 0)) return HUGE_VAL;
    const double x1 = (k[3] * r[2 * i] - k[1] * r[2 * i + 1]) / det;
    const double x2 = (-k[2] * r[2 * i] + k[0] * r[2 * i + 1]) / det;
    largest = std::max(largest, std::hypot(x1, x2));
  }
  return largest;
}

// Below a tolerance finer than the resolution's angle the torques count
// down to a tenth of the tolerance times the element's softest stiffness,
// but not below the roundings of its 32-bit terms (kTorqueNoise of their
// sum): a tolerance is honoured as an angle down to what the fields resolve.
// A tolerance of 0 counts them down to those roundings.
void FinerFloors(const std::vector<MovingElement>& moving, double tol, std::vector<Local>& locals) {
  for (std::size_t i = 0; i < locals.size(); ++i) {
    Local& l = locals[i];
    if (!(tol > 0)) {
      l.floor = kTorqueNoise * l.scale;
      continue;
    }
    const B2 k = SelfStiffness(*moving[i].e, l);
    const double a = k[0], b = 0.5 * (k[1] + k[2]), c = k[3];
    const double softest = std::fabs(0.5 * (a + c) - std::hypot(0.5 * (a - c), b));
    l.floor = std::max(kTorqueNoise * l.scale, std::min(l.floor, 0.1 * tol * softest));
  }
}

}  // namespace

// The rest nearest the present directions found by Newton's method on the
// torque balance, the fields assembled anew at every iterate (the
// directions and fields are put back afterwards); the distance is the
// largest angle between an element's direction and its rest.  A first step
// already far beyond the tolerance ends the search: the device is not at
// rest.
RestVerdict JudgeRest(const std::vector<MovingElement>& moving, double tol,
                      MovingCouplings* given) {
  RestVerdict v;
  const std::size_t n = moving.size(), dim = 2 * n;
  if (n == 0) {
    v.atRest = true;
    return v;
  }
  const bool dense = n <= kDenseRest;
  std::vector<Local> locals = LocalsOf(moving);
  FinerFloors(moving, tol, locals);
  // A large device whose elements are each far from their rest with the
  // others held is not at rest: the coupled solve is left out.
  if (!dense && !(UncoupledDistance(moving, locals) <= 4 * tol + 1e-3)) {
    v.distance = HUGE_VAL;
    return v;
  }
  // The moving elements' fields and directions as they hold them, and put
  // back into them.
  struct Held {
    std::vector<FieldTerms> fields;
    std::vector<V3> directions;
  };
  auto take = [&](Held& h) {
    h.fields.clear();
    h.directions.clear();
    for (const MovingElement& m : moving) {
      h.fields.push_back(FieldTerms::Of(*m.e));
      h.directions.push_back({m.e->Mx, m.e->My, m.e->Mz});
    }
  };
  auto put = [&](const Held& h) {
    for (std::size_t i = 0; i < n; ++i) {
      ElemRec& e = *moving[i].e;
      h.fields[i].Into(e);
      e.Mx = static_cast<float>(h.directions[i][0]);
      e.My = static_cast<float>(h.directions[i][1]);
      e.Mz = static_cast<float>(h.directions[i][2]);
    }
  };
  Held kept, iterate;
  take(kept);
  auto restore = [&] { put(kept); };
  // A large device's judgement runs long (900 elements: tens of ms): events
  // are pumped as they fall due, with the elements put back as they stand
  // for the pump (a redraw shows them, not an iterate).  A stop ends the
  // judgement: not at rest, the solver's next pump ends the solve.
  bool stopped = false;
  const Pump pump = [&] {
    if (stopped || !PumpDue()) return stopped;
    take(iterate);
    restore();
    stopped = PumpAndCheckStop();
    put(iterate);
    return stopped;
  };
  // The arrays of the last judgement, reused.
  thread_local MovingCouplings built;
  thread_local Couplings couplings;
  thread_local System system;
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
  const std::vector<Local> first = locals;
  std::vector<B2> firstSelf(n);
  for (std::size_t i = 0; i < n; ++i) firstSelf[i] = SelfStiffness(*moving[i].e, first[i]);
  std::vector<V3> now;
  for (const Local& l : locals) now.push_back(l.m);
  bool found = false;
  bool systemDue = true;  // the system at the present iterate is still to be built
  for (int step = 0; step < kNewtonSteps; ++step) {
    std::vector<double> x;
    if (Torques(locals, x)) {
      found = true;
      break;
    }
    if (!SystemAt(moving, locals, couplings, system, pump)) break;
    systemDue = false;
    if (dense) {
      std::vector<double> A = rest::Dense(system);
      if (!rest::Solve(A, x, dim)) break;
    } else {
      std::vector<double> y;
      if (!rest::SolveSparse(system, x, 1e-3 * std::max(tol, 1e-4), y, pump).solved) break;
      x = std::move(y);
    }
    double largest = 0;
    for (std::size_t i = 0; i < n; ++i)
      largest = std::max(largest, std::hypot(x[2 * i], x[2 * i + 1]));
    if (step == 0 && !(largest <= 3 * tol + 0.02)) {
      v.distance = largest;
      restore();
      return v;
    }
    // The iterate moved by x in the normal planes, the fields taken there.
    for (std::size_t i = 0; i < n; ++i) {
      const Local& l = locals[i];
      V3 m{};
      for (std::size_t c = 0; c < 3; ++c)
        m[c] = l.m[c] + x[2 * i] * l.e1[c] + x[2 * i + 1] * l.e2[c];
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
    if (!dense && pump()) break;
    flat->Assemble();
    for (std::size_t i = 0; i < n; ++i)
      locals[i] = LocalOf(*moving[i].e, now[i]);  // the double iterate
    FinerFloors(moving, tol, locals);
    systemDue = true;
  }
  if (!found) {
    v.distance = HUGE_VAL;
    restore();
    return v;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const V3& from = first[i].m;
    v.distance = std::max(v.distance, std::atan2(Norm(Cross(from, now[i])), Dot(from, now[i])));
  }
  v.atRest = OrbitWithin(first, firstSelf, now, tol);
  if (v.atRest) {
    if (systemDue && !SystemAt(moving, locals, couplings, system, pump)) v.atRest = false;
  }
  if (v.atRest) {
    v.stability = dense ? rest::StabilityDense(system, rest::Dense(system))
                        : rest::StabilitySparse(system, pump);
    if (stopped) v.atRest = false;
    // Near an unstable rest the motion carries the device away by itself
    // (it may be passing a saddle on its way to a well): only one that
    // stands all but exactly on it is at rest there, to be turned off it.
    if (v.stability == Stability::Unstable && v.distance > kUnstableRest) v.atRest = false;
  }
  restore();
  return v;
}

}  // namespace qv
