#include "engine/rest_judgement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>

#include "engine/design_access.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/llg_integrator.h"
#include "engine/moving_couplings.h"
#include "engine/rest_stiffness.h"
#include "engine/run_control.h"

namespace qv {

namespace rest {
namespace {
double Magnitude(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }
}  // namespace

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
  // The self field less its part along m: the whole self field exerts no torque.
  const V3 d{-e.Nx * l.m[0] * ms, -e.Ny * l.m[1] * ms, -e.Nz * l.m[2] * ms};
  const double p = Dot(l.m, d);
  l.scale = Magnitude(e.HApplX, e.HApplY, e.HApplZ) + Magnitude(e.HPinX, e.HPinY, e.HPinZ) +
            Magnitude(e.HIntX, e.HIntY, e.HIntZ) + Magnitude(e.HCurX, e.HCurY, e.HCurZ) +
            Magnitude(e.HAnisX, e.HAnisY, e.HAnisZ) + Magnitude(e.HExchX, e.HExchY, e.HExchZ) +
            Magnitude(d[0] - l.m[0] * p, d[1] - l.m[1] * p, d[2] - l.m[2] * p);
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
using rest::Cross;
using rest::Dot;
using rest::Local;
using rest::LocalOf;
using rest::M3;
using rest::Norm;
using rest::Project;
using rest::SelfStiffness;
using rest::Times;
using rest::V3;

std::vector<Local> LocalsOf(const std::vector<MovingElement>& moving) {
  std::vector<Local> locals;
  locals.reserve(moving.size());
  for (const MovingElement& m : moving)
    locals.push_back(LocalOf(*m.e, {m.e->Mx, m.e->My, m.e->Mz}));
  return locals;
}

// The couplings between the moving elements as the judgement reads them:
// the blocks of the flat arrays (MovingCouplings, built once per table
// update), for each target i the entries start[i] .. start[i + 1] - 1 of
// one run, each the derivative of i's effective field by the direction of
// a moving source.
struct Couplings {
  const MovingCouplings::Source* base = nullptr;
  std::vector<std::size_t> start;
  const MovingCouplings::Source& operator[](std::size_t k) const { return base[k]; }
  std::size_t Count() const { return start.empty() ? 0 : start.back(); }
};

void ViewOf(const MovingCouplings& mc, std::size_t n, Couplings& c) {
  c.start.assign(n + 1, 0);
  c.base = n > 0 ? mc.SourcesOf(0).data() : nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    const auto sources = mc.SourcesOf(i);
    c.start[i] = static_cast<std::size_t>(sources.data() - c.base);
    c.start[i + 1] = c.start[i] + sources.size();
  }
}

// Asked between pieces of a long computation: pumps events when they are
// due; true when a stop was requested there.
using Pump = std::function<bool()>;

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

// Solves A x = b in place (A n x n, row major) by Gaussian elimination with
// partial pivoting; false when a pivot is negligible against the largest
// entry (the stiffness is singular there).
bool Solve(std::vector<double>& A, std::vector<double>& b, std::size_t n) {
  double largest = 0;
  for (double v : A) largest = std::max(largest, std::fabs(v));
  if (!(largest > 0)) return false;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t r = k + 1; r < n; ++r) {
      if (std::fabs(A[r * n + k]) > std::fabs(A[p * n + k])) p = r;
    }
    if (!(std::fabs(A[p * n + k]) > 1e-12 * largest)) return false;
    if (p != k) {
      for (std::size_t c = 0; c < n; ++c) std::swap(A[k * n + c], A[p * n + c]);
      std::swap(b[k], b[p]);
    }
    for (std::size_t r = k + 1; r < n; ++r) {
      const double f = A[r * n + k] / A[k * n + k];
      if (f == 0) continue;
      for (std::size_t c = k; c < n; ++c) A[r * n + c] -= f * A[k * n + c];
      b[r] -= f * b[k];
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    double s = b[k];
    for (std::size_t c = k + 1; c < n; ++c) s -= A[k * n + c] * b[c];
    b[k] = s / A[k * n + k];
  }
  return true;
}

// Whether the symmetric matrix A (n x n) plus shift times the identity is
// positive definite (its Cholesky factorisation goes through).
bool PositiveDefinite(std::vector<double> A, std::size_t n, double shift) {
  for (std::size_t i = 0; i < n; ++i) A[i * n + i] += shift;
  for (std::size_t j = 0; j < n; ++j) {
    double d = A[j * n + j];
    for (std::size_t k = 0; k < j; ++k) d -= A[j * n + k] * A[j * n + k];
    if (!(d > 0)) return false;
    const double l = std::sqrt(d);
    A[j * n + j] = l;
    for (std::size_t i = j + 1; i < n; ++i) {
      double s = A[i * n + j];
      for (std::size_t k = 0; k < j; ++k) s -= A[i * n + k] * A[j * n + k];
      A[i * n + j] = s / l;
    }
  }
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

// Conjugate-gradient iterations of one solve on the sparse couplings, and
// of the search for a mode of negative curvature (the extreme modes show
// within a few iterations, as in a Lanczos process).
constexpr int kIterations = 60;
constexpr int kStabilityIterations = 12;

// The linear system of one Newton step at the locals: every element's
// stiffness against itself and the projected couplings, and the weights
// (each element's moment over the heaviest's) that make it the energy's
// curvature C = W S, nearly symmetric.
struct System {
  const Couplings* couplings = nullptr;
  std::vector<B2> self;
  std::vector<B2> coupled;  // per coupling entry
  std::vector<double> w;
  double shift = 0;  // a few roundings of the fields, weighted: curvature below counts as none
};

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
  s.shift = 0;
  for (std::size_t i = 0; i < n; ++i) {
    s.w[i] = heaviest > 0 && locals[i].weight > 0 ? locals[i].weight / heaviest : 1;
    s.shift = std::max(s.shift, 1e-6 * s.w[i] * locals[i].scale);
  }
  return true;
}

// S as a dense matrix (2n x 2n, row major).
std::vector<double> Dense(const System& s) {
  const std::size_t n = s.self.size(), dim = 2 * n;
  std::vector<double> S(dim * dim, 0);
  const Couplings& c = *s.couplings;
  for (std::size_t i = 0; i < n; ++i) {
    const B2& k = s.self[i];
    S[(2 * i) * dim + 2 * i] += k[0];
    S[(2 * i) * dim + 2 * i + 1] += k[1];
    S[(2 * i + 1) * dim + 2 * i] += k[2];
    S[(2 * i + 1) * dim + 2 * i + 1] += k[3];
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      S[(2 * i) * dim + 2 * j] -= p[0];
      S[(2 * i) * dim + 2 * j + 1] -= p[1];
      S[(2 * i + 1) * dim + 2 * j] -= p[2];
      S[(2 * i + 1) * dim + 2 * j + 1] -= p[3];
    }
  }
  return S;
}

// Whether the curvature (W S made symmetric) has no mode below the shift.
// With no field at all every direction is a rest: stable.
bool StableDense(const System& s, const std::vector<double>& S) {
  const std::size_t dim = 2 * s.self.size();
  if (s.shift == 0) return true;
  std::vector<double> C(dim * dim);
  for (std::size_t p = 0; p < dim; ++p) {
    for (std::size_t q = 0; q < dim; ++q) {
      C[p * dim + q] = 0.5 * (s.w[p / 2] * S[p * dim + q] + s.w[q / 2] * S[q * dim + p]);
    }
  }
  return PositiveDefinite(std::move(C), dim, s.shift);
}

// y := C x, C = (W S + (W S)^T) / 2 plus the shift.
void Curvature(const System& s, const std::vector<double>& x, std::vector<double>& y) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size();
  y.assign(2 * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const B2& k = s.self[i];
    const double w = s.w[i], a = x[2 * i], b = x[2 * i + 1];
    y[2 * i] += w * (k[0] * a + 0.5 * (k[1] + k[2]) * b) + s.shift * a;
    y[2 * i + 1] += w * (0.5 * (k[1] + k[2]) * a + k[3] * b) + s.shift * b;
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      const double h = 0.5 * w;
      y[2 * i] -= h * (p[0] * x[2 * j] + p[1] * x[2 * j + 1]);
      y[2 * i + 1] -= h * (p[2] * x[2 * j] + p[3] * x[2 * j + 1]);
      y[2 * j] -= h * (p[0] * a + p[2] * b);
      y[2 * j + 1] -= h * (p[1] * a + p[3] * b);
    }
  }
}

struct Iterated {
  bool solved = false;      // the residual's correction fell below the accuracy asked
  bool indefinite = false;  // a direction of negative curvature was met: not a minimum
};

// Solves C y = W r by conjugate gradients preconditioned by each element's
// own 2 x 2 curvature, until the correction the residual still asks for is
// below `accuracy` radians for every element.  An element whose own
// curvature is not positive, or a direction of negative curvature met on
// the way, makes the curvature indefinite (the system is then left).
// pump() is asked before every iteration; true (a stop) leaves the solve
// unsolved.
Iterated SolveSparse(const System& s, const std::vector<double>& r, double accuracy,
                     std::vector<double>& y, const Pump& pump, int iterations = kIterations) {
  Iterated out;
  const std::size_t n = s.self.size(), dim = 2 * n;
  std::vector<B2> inverse(n);
  for (std::size_t i = 0; i < n; ++i) {
    const B2& k = s.self[i];
    const double w = s.w[i], a = w * k[0] + s.shift, b = w * 0.5 * (k[1] + k[2]),
                 d = w * k[3] + s.shift;
    const double det = a * d - b * b;
    if (!(a > 0 && det > 0)) {
      out.indefinite = true;
      return out;
    }
    inverse[i] = {d / det, -b / det, -b / det, a / det};
  }
  auto precondition = [&](const std::vector<double>& v, std::vector<double>& z) {
    z.resize(dim);
    for (std::size_t i = 0; i < n; ++i) {
      const B2& m = inverse[i];
      z[2 * i] = m[0] * v[2 * i] + m[1] * v[2 * i + 1];
      z[2 * i + 1] = m[2] * v[2 * i] + m[3] * v[2 * i + 1];
    }
  };
  auto largestTurn = [&](const std::vector<double>& z) {
    double largest = 0;
    for (std::size_t i = 0; i < n; ++i)
      largest = std::max(largest, std::hypot(z[2 * i], z[2 * i + 1]));
    return largest;
  };
  std::vector<double> res(dim), z, p, q;
  for (std::size_t i = 0; i < n; ++i) {
    res[2 * i] = s.w[i] * r[2 * i];
    res[2 * i + 1] = s.w[i] * r[2 * i + 1];
  }
  y.assign(dim, 0);
  precondition(res, z);
  p = z;
  double rz = 0;
  for (std::size_t k = 0; k < dim; ++k) rz += res[k] * z[k];
  for (int it = 0; it < iterations; ++it) {
    if (pump()) return out;
    if (largestTurn(z) <= accuracy) {
      out.solved = true;
      return out;
    }
    Curvature(s, p, q);
    double pq = 0;
    for (std::size_t k = 0; k < dim; ++k) pq += p[k] * q[k];
    if (!(pq > 0)) {
      out.indefinite = true;
      return out;
    }
    const double alpha = rz / pq;
    for (std::size_t k = 0; k < dim; ++k) {
      y[k] += alpha * p[k];
      res[k] -= alpha * q[k];
    }
    precondition(res, z);
    double next = 0;
    for (std::size_t k = 0; k < dim; ++k) next += res[k] * z[k];
    const double beta = next / rz;
    rz = next;
    for (std::size_t k = 0; k < dim; ++k) p[k] = z[k] + beta * p[k];
  }
  out.solved = largestTurn(z) <= accuracy;
  return out;
}

// Whether every element's own curvature exceeds what its couplings can take
// from it (block Gershgorin: its softest own curvature above the sum of the
// norms of its coupling blocks, both halves of the symmetric curvature):
// then the curvature is positive definite without a search.
bool BlockDominant(const System& s) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size();
  std::vector<double> taken(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const B2& p = s.coupled[e];
      const double norm =
          0.5 * s.w[i] * std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
      taken[i] += norm;
      taken[c[e].j] += norm;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const B2& k = s.self[i];
    const double a = s.w[i] * k[0], b = s.w[i] * 0.5 * (k[1] + k[2]), d = s.w[i] * k[3];
    const double softest = 0.5 * (a + d) - std::hypot(0.5 * (a - d), b) + s.shift;
    if (!(softest > taken[i])) return false;
  }
  return true;
}

// Whether the curvature has no mode of negative stiffness, on the sparse
// couplings: a solve with a spread right-hand side meets no direction of
// negative curvature (an indefinite curvature shows one within a few
// iterations of any right-hand side with a part along its negative mode).
bool StableSparse(const System& s, const Pump& pump) {
  if (s.shift == 0) return true;
  if (BlockDominant(s)) return true;
  const std::size_t n = s.self.size();
  std::vector<double> r(2 * n), y;
  for (std::size_t k = 0; k < r.size(); ++k) {
    r[k] = std::sin(1.7 * static_cast<double>(k) + 0.3) / (s.w[k / 2] > 0 ? s.w[k / 2] : 1);
  }
  return !SolveSparse(s, r, 0, y, pump, kStabilityIterations).indefinite;
}

// Every element's motion about its rest stays within tol: its turn x to the
// rest, in the 2 x 2 stiffness K it has against itself where it stands,
// holds at most the energy its softest direction holds at tol
// (x^T K x <= lambda_min tol^2, which also keeps |x| within tol).  Where K
// has no positive softest direction only |x| <= tol is asked.
bool OrbitWithin(const std::vector<Local>& locals, const std::vector<B2>& self,
                 const std::vector<V3>& rest, double tol) {
  for (std::size_t i = 0; i < locals.size(); ++i) {
    const Local& l = locals[i];
    const V3 d{rest[i][0] - l.m[0], rest[i][1] - l.m[1], rest[i][2] - l.m[2]};
    const double x1 = Dot(l.e1, d), x2 = Dot(l.e2, d);
    const double turn = std::atan2(Norm(Cross(l.m, rest[i])), Dot(l.m, rest[i]));
    if (!(turn <= tol)) return false;
    const B2& k = self[i];
    const double a = k[0], b = 0.5 * (k[1] + k[2]), c = k[3];
    const double softest = 0.5 * (a + c) - std::hypot(0.5 * (a - c), b);
    if (!(softest > 0)) continue;
    // The energy of the turn, scaled to its angle (x1, x2 are its chord).
    const double chord = std::hypot(x1, x2);
    const double scale = chord > 0 ? turn / chord : 1;
    const double energy = (a * x1 * x1 + 2 * b * x1 * x2 + c * x2 * x2) * scale * scale;
    if (energy > softest * tol * tol) return false;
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
void FinerFloors(const std::vector<MovingElement>& moving, double tol, std::vector<Local>& locals) {
  if (!(tol > 0)) return;
  for (std::size_t i = 0; i < locals.size(); ++i) {
    Local& l = locals[i];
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
      std::vector<double> A = Dense(system);
      if (!Solve(A, x, dim)) break;
    } else {
      std::vector<double> y;
      if (!SolveSparse(system, x, 1e-3 * std::max(tol, 1e-4), y, pump).solved) break;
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
    v.stable = dense ? StableDense(system, Dense(system)) : StableSparse(system, pump);
    if (stopped) v.atRest = false;
    // Near an unstable rest the motion carries the device away by itself
    // (it may be passing a saddle on its way to a well): only one that
    // stands all but exactly on it is at rest there, to be turned off it.
    if (!v.stable && v.distance > kUnstableRest) v.atRest = false;
  }
  restore();
  return v;
}

}  // namespace qv
