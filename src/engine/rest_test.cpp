#include "engine/rest_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>

#include "engine/design_access.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/llg_integrator.h"
#include "engine/moving_couplings.h"

namespace qv {
namespace {

using V3 = std::array<double, 3>;
using M3 = std::array<V3, 3>;  // [row = field component][column = direction component]

double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Times(const M3& j, const V3& v) {
  return {Dot(j[0], v), Dot(j[1], v), Dot(j[2], v)};
}

// One moving element as the judgement sees it: its direction m with two
// unit vectors e1, e2 normal to it, its effective field F (Oe), the
// torque resolution (Oe) and its moment's weight.
struct Local {
  V3 m{}, e1{}, e2{}, F{};
  V3 cond{1, 1, 1};    // the condition factor of each field component
  double floor = 0;    // Oe
  double weight = 0;   // |Ms| x volume
  double scale = 0;    // sum of the magnitudes of the field terms, Oe
};

Local LocalOf(const ElemRec& e) {
  Local l;
  l.m = {e.Mx, e.My, e.Mz};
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
  l.F = {e.HEffX, e.HEffY, e.HEffZ};
  l.cond = {ConditionFactor(e.CondX), ConditionFactor(e.CondY), ConditionFactor(e.CondZ)};
  const double ms = ActingMs(e);
  l.scale = FieldScale(e);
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
std::array<double, 4> Project(const Local& li, const M3& j, const Local& lj) {
  const V3 a = Times(j, lj.e1), b = Times(j, lj.e2);
  return {Dot(li.e1, a), Dot(li.e1, b), Dot(li.e2, a), Dot(li.e2, b)};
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

// The stiffness of element i against itself: (m . F) I - E^T J_self E.
std::array<double, 4> SelfStiffness(const ElemRec& e, const Local& l) {
  const std::array<double, 4> p = Project(l, SelfJacobian(e, l), l);
  const double mf = Dot(l.m, l.F);
  return {mf - p[0], -p[1], -p[2], mf - p[3]};
}

std::vector<Local> LocalsOf(const std::vector<MovingElement>& moving) {
  std::vector<Local> locals;
  locals.reserve(moving.size());
  for (const MovingElement& m : moving) locals.push_back(LocalOf(*m.e));
  return locals;
}

// Magnitude of the embedded pair's fifth-order stability function at z.
double Amplification(std::complex<double> z) {
  const std::complex<double> r =
      1.0 + z * (1.0 + z * (1.0 / 2 + z * (1.0 / 6 + z * (1.0 / 24 + z * (1.0 / 120 + z / 600.0)))));
  return std::abs(r);
}

// Whether a step s (ns) damps the mode of rate lambda (1/ns, Re <= 0) at
// least half as fast as the mode decays.
bool Damps(std::complex<double> lambda, double s) {
  const std::complex<double> z = s * lambda;
  return Amplification(z) <= std::exp(0.5 * z.real());
}

}  // namespace

namespace {

// The two rates (1/ns) of an element's linearised motion
// d(x)/dt = -(g J + a) K x in its normal plane, J the quarter turn about m,
// for the 2 x 2 stiffness K (row major, Oe per radian) and the rates a, g
// per ns and Oe.
std::array<std::complex<double>, 2> LinearRates(double a, double g, const std::array<double, 4>& k) {
  const double m00 = -(a * k[0] - g * k[2]), m01 = -(a * k[1] - g * k[3]);
  const double m10 = -(g * k[0] + a * k[2]), m11 = -(g * k[1] + a * k[3]);
  const double half = 0.5 * (m00 + m11);
  const std::complex<double> root =
      std::sqrt(std::complex<double>(half * half - (m00 * m11 - m01 * m10)));
  return {half + root, half - root};
}

// The largest rate (1/ns) the couplings of element i to the other moving
// elements can add to its own: its rate coefficient times the sum of the
// coupling blocks' sizes.
double CouplingRate(const std::vector<MovingElement>& moving, const std::vector<Local>& locals,
                    const MovingCouplings& couplings, std::size_t i) {
  double sum = 0;
  for (const MovingCouplings::Source& s : couplings.SourcesOf(i)) {
    const std::array<double, 4> p = Project(locals[i], s.block, locals[s.j]);
    sum += std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
  }
  return 1e-9 * std::hypot(moving[i].alpha, moving[i].gamma) * sum;
}

// The flat couplings of the moving elements: the given ones where they were
// built for these elements and tables, else built into local.
const MovingCouplings& CouplingsFor(const std::vector<MovingElement>& moving,
                                    const MovingCouplings* given, MovingCouplings& local) {
  if (given && given->Matches(moving)) return *given;
  local.Build(moving);
  return local;
}

}  // namespace

double DissipativeStep(const std::vector<MovingElement>& moving, double h,
                       const MovingCouplings* given) {
  const std::vector<Local> locals = LocalsOf(moving);
  MovingCouplings local;
  const MovingCouplings& couplings = CouplingsFor(moving, given, local);
  double step = h;
  for (std::size_t i = 0; i < moving.size(); ++i) {
    const double a = 1e-9 * moving[i].alpha, g = 1e-9 * moving[i].gamma;  // per ns
    const double coupling = CouplingRate(moving, locals, couplings, i);
    for (const std::complex<double> lambda :
         LinearRates(a, g, SelfStiffness(*moving[i].e, locals[i]))) {
      // The couplings widen each rate by at most the rates they add.
      if (lambda.real() > 0 || !(std::abs(lambda) + coupling > 0)) continue;
      const std::complex<double> widened =
          lambda * ((std::abs(lambda) + coupling) / std::abs(lambda));
      if (!std::isfinite(widened.real()) || !std::isfinite(widened.imag())) continue;
      if (Damps(widened, step)) continue;
      double lo = 0, hi = step;
      for (int it = 0; it < 40; ++it) {
        const double mid = 0.5 * (lo + hi);
        (Damps(widened, mid) ? lo : hi) = mid;
      }
      step = lo;
    }
  }
  return step;
}

double FrozenFieldStep(const std::vector<MovingElement>& moving, const MovingCouplings* given) {
  const std::vector<Local> locals = LocalsOf(moving);
  MovingCouplings local;
  const MovingCouplings& couplings = CouplingsFor(moving, given, local);
  double step = HUGE_VAL;
  for (std::size_t i = 0; i < moving.size(); ++i) {
    const double a = 1e-9 * moving[i].alpha, g = 1e-9 * moving[i].gamma;  // per ns
    // The stiffness of the field's change with the element's own direction.
    const std::array<double, 4> p =
        Project(locals[i], SelfJacobian(*moving[i].e, locals[i]), locals[i]);
    const std::array<std::complex<double>, 2> r = LinearRates(a, g, {-p[0], -p[1], -p[2], -p[3]});
    const double rate =
        std::max(std::abs(r[0]), std::abs(r[1])) + CouplingRate(moving, locals, couplings, i);
    if (!(rate > 0)) continue;
    const double share = g > a ? a / g : 1.0;
    step = std::min(step, 0.5 * share / rate);
  }
  return step;
}

double UncoupledRestDistance(const std::vector<MovingElement>& moving) {
  const std::vector<Local> locals = LocalsOf(moving);
  std::vector<double> r;
  if (Torques(locals, r)) return 0;
  double largest = 0;
  for (std::size_t i = 0; i < locals.size(); ++i) {
    if (r[2 * i] == 0 && r[2 * i + 1] == 0) continue;
    std::vector<double> s(4);
    const std::array<double, 4> k = SelfStiffness(*moving[i].e, locals[i]);
    std::copy(k.begin(), k.end(), s.begin());
    std::vector<double> x{r[2 * i], r[2 * i + 1]};
    if (!Solve(s, x, 2)) return HUGE_VAL;
    largest = std::max(largest, std::hypot(x[0], x[1]));
  }
  return largest;
}

namespace {

// The stiffness S (2n x 2n, Oe per radian) of the moving elements in their
// normal planes, at the directions and fields they hold.
std::vector<double> Stiffness(const std::vector<MovingElement>& moving,
                              const std::vector<Local>& locals, const MovingCouplings& couplings) {
  const std::size_t n = moving.size(), dim = 2 * n;
  std::vector<double> S(dim * dim, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const ElemRec& e = *moving[i].e;
    const Local& li = locals[i];
    const std::array<double, 4> self = SelfStiffness(e, li);
    S[(2 * i) * dim + 2 * i] += self[0];
    S[(2 * i) * dim + 2 * i + 1] += self[1];
    S[(2 * i + 1) * dim + 2 * i] += self[2];
    S[(2 * i + 1) * dim + 2 * i + 1] += self[3];
    for (const MovingCouplings::Source& src : couplings.SourcesOf(i)) {
      const std::size_t j = src.j;
      const std::array<double, 4> p = Project(li, src.block, locals[j]);
      S[(2 * i) * dim + 2 * j] -= p[0];
      S[(2 * i) * dim + 2 * j + 1] -= p[1];
      S[(2 * i + 1) * dim + 2 * j] -= p[2];
      S[(2 * i + 1) * dim + 2 * j + 1] -= p[3];
    }
  }
  return S;
}

// Whether the stiffness, weighted by the moments and made symmetric (the
// energy's curvature), has no mode below a few roundings of the fields.
// With no field at all every direction is a rest: stable.
bool StableStiffness(const std::vector<double>& S, const std::vector<Local>& locals) {
  const std::size_t n = locals.size(), dim = 2 * n;
  double heaviest = 0, shift = 0;
  for (const Local& l : locals) heaviest = std::max(heaviest, l.weight);
  std::vector<double> w(dim, 1);
  for (std::size_t i = 0; i < n; ++i) {
    const double wi = heaviest > 0 && locals[i].weight > 0 ? locals[i].weight / heaviest : 1;
    w[2 * i] = w[2 * i + 1] = wi;
    shift = std::max(shift, 1e-6 * wi * locals[i].scale);
  }
  if (shift == 0) return true;
  std::vector<double> C(dim * dim);
  for (std::size_t p = 0; p < dim; ++p) {
    for (std::size_t q = 0; q < dim; ++q) {
      C[p * dim + q] = 0.5 * (w[p] * S[p * dim + q] + w[q] * S[q * dim + p]);
    }
  }
  return PositiveDefinite(std::move(C), dim, shift);
}

// Newton steps toward the rest: at most this many, each ending when every
// element's correction is below kConverged radians.
constexpr int kNewtonSteps = 8;
constexpr double kConverged = 1e-7;

}  // namespace

// The rest nearest the present directions found by Newton's method on the
// torque balance, the fields assembled anew at every iterate (the
// directions and fields are put back afterwards); the distance is the
// largest angle between an element's direction and its rest.  A first step
// already far beyond the tolerance ends the search: the device is not at
// rest.
RestVerdict JudgeRest(const std::vector<MovingElement>& moving, double tol,
                      const MovingCouplings* given) {
  RestVerdict v;
  const std::size_t n = moving.size(), dim = 2 * n;
  if (n == 0) {
    v.atRest = true;
    return v;
  }
  MovingCouplings local;
  const MovingCouplings& couplings = CouplingsFor(moving, given, local);
  std::vector<FieldTerms> kept;
  std::vector<V3> start;
  for (const MovingElement& m : moving) {
    kept.push_back(FieldTerms::Of(*m.e));
    start.push_back({m.e->Mx, m.e->My, m.e->Mz});
  }
  auto restore = [&] {
    for (std::size_t i = 0; i < n; ++i) {
      ElemRec& e = *moving[i].e;
      kept[i].Into(e);
      e.Mx = static_cast<float>(start[i][0]);
      e.My = static_cast<float>(start[i][1]);
      e.Mz = static_cast<float>(start[i][2]);
    }
  };
  std::vector<Local> locals = LocalsOf(moving);
  std::vector<V3> now;
  for (const Local& l : locals) now.push_back(l.m);
  const std::vector<V3> from = now;
  std::vector<double> S = Stiffness(moving, locals, couplings);
  bool found = false;
  for (int step = 0; step < kNewtonSteps; ++step) {
    std::vector<double> x;
    if (Torques(locals, x)) {
      found = true;
      break;
    }
    std::vector<double> A = S;
    if (!Solve(A, x, dim)) break;
    double largest = 0;
    for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, std::hypot(x[2 * i], x[2 * i + 1]));
    if (step == 0 && !(largest <= 3 * tol + 0.02)) {
      v.distance = largest;
      restore();
      return v;
    }
    // The iterate moved by x in the normal planes, the fields taken there.
    for (std::size_t i = 0; i < n; ++i) {
      const Local& l = locals[i];
      V3 m{};
      for (std::size_t c = 0; c < 3; ++c) m[c] = l.m[c] + x[2 * i] * l.e1[c] + x[2 * i + 1] * l.e2[c];
      const double len = Norm(m);
      now[i] = {m[0] / len, m[1] / len, m[2] / len};
      ElemRec& e = *moving[i].e;
      e.Mx = static_cast<float>(now[i][0]);
      e.My = static_cast<float>(now[i][1]);
      e.Mz = static_cast<float>(now[i][2]);
    }
    for (const MovingElement& m : moving) AssembleDynamicField(*m.e);
    locals = LocalsOf(moving);
    for (std::size_t i = 0; i < n; ++i) locals[i].m = now[i];  // the double iterate
    S = Stiffness(moving, locals, couplings);
    if (largest < kConverged) {
      found = true;
      break;
    }
  }
  if (!found) {
    v.distance = HUGE_VAL;
    restore();
    return v;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const V3 c = Cross(from[i], now[i]);
    v.distance = std::max(v.distance, std::atan2(Norm(c), Dot(from[i], now[i])));
  }
  v.atRest = v.distance <= tol;
  if (v.atRest) {
    v.stable = StableStiffness(S, locals);
    // Near an unstable rest the motion carries the device away by itself
    // (it may be passing a saddle on its way to a well): only one that
    // stands all but exactly on it is at rest there, to be turned off it.
    if (!v.stable && v.distance > kUnstableRest) v.atRest = false;
  }
  restore();
  return v;
}

}  // namespace qv
