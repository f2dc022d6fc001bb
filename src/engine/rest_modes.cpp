// Whether the linearised motion about a rest keeps it (MotionStability,
// rest_system.h): whether a mode of dx/dt = -D S x grows.
//
// A mode grows when the real part of its rate exceeds the rate the
// calculation resolves for the elements it moves (each element's
// MotionNoise, weighted by its share of the mode): a light element's
// growing mode is not hidden by a heavy one's roundings, and a direction
// with no stiffness (a square film or a cube in no field) is neutral.
//
// Up to kLargeDevice moving elements the rates are every eigenvalue of the
// whole motion matrix (MotionEigen: Eigen, balanced, from the motion and
// from its inverse, each where it resolves them).  Above, matrix-free through the
// coupling blocks, with events pumped as they fall due (Spectra):
// - where the couplings are reciprocal (the curvature balanced by the
//   moments, W^1/2 S W^-1/2, symmetric within kReciprocal) the energy
//   governs the motion: whatever the damping, a mode grows exactly where
//   the curvature has a direction of negative energy beyond the noise,
//   x^T (S + N) x < 0 (N each element's noise stiffness).  That is the
//   inertia of S + N, which a congruence keeps: the smallest eigenvalues
//   of P^-1/2 (S + N) P^-1/2 (P each element's own stiffness made
//   positive and widened by its couplings, so that the spectrum lies
//   within about [-1, 1] however many decades the stiffness spans) by
//   Lanczos iteration;
// - where they are not, the modes of the motion nearest rest (the softest,
//   where the edge of stability lies) by Arnoldi iteration on the inverse
//   of the regularised motion, -(S + e D^-1)^-1 D^-1, each product one
//   iterative solve (the Newton solve's own).
// A solve that does not converge within its cap decides nothing: the
// rest is not taken (Stability::Unknown) and the integration goes on.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "engine/eigen_solvers.h"
#include "engine/llg_integrator.h"
#include "engine/rest_system.h"

namespace qv::rest {
namespace {

using Vec = std::vector<double>;

// The largest relative asymmetry of the balanced curvature that still counts
// as reciprocal: the magnetostatic couplings, averaged over sample points,
// are reciprocal to about 1e-5.
constexpr double kReciprocal = 1e-3;
// The modes a large device's test finds, its Krylov space and its caps.
constexpr std::size_t kSoftModes = 6;
constexpr std::size_t kKrylov = 24;
constexpr Cap kEigenCap{300, 1e-7};
// The Arnoldi iteration on the inverse motion: a wider Krylov space, its
// eigenvalues to 1e-5 of themselves (their real parts are compared with a
// noise of 1e-6 of each element's stiffness), and its inner solves.
constexpr std::size_t kArnoldiKrylov = 40;
constexpr Cap kArnoldiCap{300, 1e-5};
constexpr Cap kInnerCap{400, 1e-9};
constexpr int kInnerRestart = 40;
// Below this the smallest eigenvalue of the congruent curvature (about
// [-1, 1]) is a rounding, not a negative direction.
constexpr double kNegative = 1e-6;

// The rate the calculation resolves for a mode: each element's motion
// noise weighted by its share of the mode's vector (in the unknowns'
// coordinates, two per element).
double ModeNoise(const System& s, const std::vector<Complex>& v) {
  double noise = 0, share = 0;
  for (std::size_t i = 0; i < s.self.size(); ++i) {
    const double w = std::norm(v[2 * i]) + std::norm(v[2 * i + 1]);
    noise += w * MotionNoise(s, i);
    share += w;
  }
  return share > 0 ? noise / share : 0;
}

double LeastNoise(const System& s) {
  double least = HUGE_VAL;
  for (std::size_t i = 0; i < s.self.size(); ++i) least = std::min(least, MotionNoise(s, i));
  return least;
}

// Whether one of the rates found grows beyond the noise of its mode.
bool AnyGrows(const System& s, const EigenPairs& rates) {
  const double least = LeastNoise(s);
  for (std::size_t k = 0; k < rates.values.size(); ++k) {
    if (!(rates.values[k].real() > least)) continue;
    if (rates.values[k].real() > ModeNoise(s, rates.vectors[k])) return true;
  }
  return false;
}

// --- Up to kLargeDevice moving elements: every rate of the motion. ---

// The regularised stiffness (the rates it moves lie a thousandth of each
// element's noise off those of S, its neutral ones at the noise: below
// what counts) keeps the motion invertible for the solve of its soft side.
Stability WholeMotion(const System& s, const Pump& pump) {
  const std::size_t n = s.self.size();
  if (pump()) return Stability::Unknown;
  Vec S;
  DenseRegularisedStiffness(s, S);
  std::vector<std::array<double, 4>> D(n);
  for (std::size_t i = 0; i < n; ++i) D[i] = {s.alpha[i], -s.gamma[i], s.gamma[i], s.alpha[i]};
  // Only rates to the right of the least noise can count: their modes'
  // shares decide (the vectors cost as much again, so only then).
  const double least = LeastNoise(s);
  EigenPairs rates;
  if (!MotionEigen(S, D, false, least, rates)) return Stability::Unknown;
  const bool candidate = std::any_of(rates.values.begin(), rates.values.end(),
                                     [&](const Complex& r) { return r.real() > least; });
  if (!candidate) return Stability::Stable;
  if (!MotionEigen(S, D, true, -HUGE_VAL, rates)) return Stability::Unknown;
  return AnyGrows(s, rates) ? Stability::Unstable : Stability::Stable;
}

// --- Above: matrix-free. ---

// The balanced couplings: M = R S R^-1, R each element's root of its
// moment over the heaviest's.
std::vector<double> Roots(const System& s) {
  const std::size_t n = s.self.size();
  std::vector<double> root(n);
  double heaviest = 0;
  for (double w : s.weight) heaviest = std::max(heaviest, w);
  for (std::size_t i = 0; i < n; ++i)
    root[i] = heaviest > 0 && s.weight[i] > 0 ? std::sqrt(s.weight[i] / heaviest) : 1;
  return root;
}

// The relative asymmetry of M's couplings, for a spread x.
double Asymmetry(const System& s, const std::vector<double>& root) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size();
  Vec x(2 * n), a(2 * n, 0), b(2 * n, 0);  // M x and M^T x, couplings only
  for (std::size_t k = 0; k < x.size(); ++k) x[k] = std::sin(1.7 * static_cast<double>(k) + 0.3);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      const double h = root[i] / root[j];
      a[2 * i] += h * (p[0] * x[2 * j] + p[1] * x[2 * j + 1]);
      a[2 * i + 1] += h * (p[2] * x[2 * j] + p[3] * x[2 * j + 1]);
      b[2 * j] += h * (p[0] * x[2 * i] + p[2] * x[2 * i + 1]);
      b[2 * j + 1] += h * (p[1] * x[2 * i] + p[3] * x[2 * i + 1]);
    }
  }
  double diff = 0, size = 0;
  for (std::size_t k = 0; k < x.size(); ++k) {
    diff += (a[k] - b[k]) * (a[k] - b[k]);
    size += a[k] * a[k] + b[k] * b[k];
  }
  return size > 0 ? std::sqrt(diff / size) : 0;
}

// y := Q (B + N) Q x, B = M made symmetric, N the noise, Q = P^-1/2 per
// element (q its blocks).
void CongruentCurvature(const System& s, const std::vector<double>& root,
                        const std::vector<B2>& q, const double* x, double* y) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size();
  Vec u(2 * n), v(2 * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const B2& m = q[i];
    u[2 * i] = m[0] * x[2 * i] + m[1] * x[2 * i + 1];
    u[2 * i + 1] = m[2] * x[2 * i] + m[3] * x[2 * i + 1];
  }
  for (std::size_t i = 0; i < n; ++i) {
    const B2& k = s.self[i];
    const double off = 0.5 * (k[1] + k[2]), noise = s.noise[i];
    v[2 * i] += (k[0] + noise) * u[2 * i] + off * u[2 * i + 1];
    v[2 * i + 1] += off * u[2 * i] + (k[3] + noise) * u[2 * i + 1];
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      const double h = 0.5 * root[i] / root[j];
      v[2 * i] -= h * (p[0] * u[2 * j] + p[1] * u[2 * j + 1]);
      v[2 * i + 1] -= h * (p[2] * u[2 * j] + p[3] * u[2 * j + 1]);
      v[2 * j] -= h * (p[0] * u[2 * i] + p[2] * u[2 * i + 1]);
      v[2 * j + 1] -= h * (p[1] * u[2 * i] + p[3] * u[2 * i + 1]);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const B2& m = q[i];
    y[2 * i] = m[0] * v[2 * i] + m[1] * v[2 * i + 1];
    y[2 * i + 1] = m[2] * v[2 * i] + m[3] * v[2 * i + 1];
  }
}

// Q = P^-1/2 per element: P its own block made symmetric, each eigenvalue
// made positive and at least the sum of the norms of its balanced
// couplings (both ways) plus its noise, so that by Gershgorin every
// eigenvalue of Q (B + N) Q lies within about [-2, 2].
std::vector<B2> CongruenceOf(const System& s, const std::vector<double>& root) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size();
  std::vector<double> radius(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      const double norm = 0.5 * root[i] / root[j] *
                          std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
      radius[i] += norm;
      radius[j] += norm;
    }
  }
  std::vector<B2> q(n);
  for (std::size_t i = 0; i < n; ++i) {
    const SymmetricModes own = ModesOf(s.self[i]);
    const double floor = radius[i] + 2 * s.noise[i] + 1e-300;
    const double l1 = 1 / std::sqrt(std::max(std::fabs(own.soft), floor));
    const double l2 = 1 / std::sqrt(std::max(std::fabs(own.stiff), floor));
    const double a = own.softAxis[0], b = own.softAxis[1];  // stiff axis (-b, a)
    q[i] = {a * a * l1 + b * b * l2, a * b * (l1 - l2), a * b * (l1 - l2), b * b * l1 + a * a * l2};
  }
  return q;
}

Stability ReciprocalDevice(const System& s, const std::vector<double>& root, const Pump& pump) {
  const std::size_t dim = 2 * s.self.size();
  const std::vector<B2> q = CongruenceOf(s, root);
  const Product op = [&](const double* x, double* y) {
    if (pump()) return false;
    CongruentCurvature(s, root, q, x, y);
    return true;
  };
  EigenPairs soft;
  if (!SmallestSymmetricEigen(op, dim, std::min<std::size_t>(2, dim - 1),
                              std::min(kKrylov, dim), kEigenCap, soft))
    return Stability::Unknown;
  return soft.values.front().real() < -kNegative ? Stability::Unstable : Stability::Stable;
}

Stability NonReciprocalDevice(const System& s, const Pump& pump) {
  const std::size_t n = s.self.size(), dim = 2 * n;
  std::vector<B2> inverse, dInverse(n);
  if (!RegularisedInverses(s, inverse)) return Stability::Unknown;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = s.alpha[i], g = s.gamma[i], d2 = a * a + g * g;
    if (!(d2 > 0)) return Stability::Unknown;
    dInverse[i] = {a / d2, g / d2, -g / d2, a / d2};  // (a I - g Omega) / |D|^2
  }
  const Product regularised = RegularisedProduct(s, pump);
  const Product blocks = [&inverse](const double* x, double* y) {
    BlockTimes(inverse, x, y);
    return true;
  };
  // x -> -(S + e D^-1)^-1 D^-1 x; its largest eigenvalues are the inverses
  // of the motion's rates nearest 0.
  const Product inverseMotion = [&](const double* x, double* y) {
    Vec t(dim), z;
    BlockTimes(dInverse, x, t.data());
    if (!SolveIterative(regularised, blocks, t, kInnerRestart, kInnerCap, z)) return false;
    for (std::size_t k = 0; k < dim; ++k) y[k] = -z[k];
    return true;
  };
  EigenPairs inverted;
  const std::size_t count = std::min(kSoftModes, dim - 2);
  if (!LargestEigen(inverseMotion, dim, count, std::min(kArnoldiKrylov, dim), kArnoldiCap, inverted))
    return Stability::Unknown;
  for (Complex& v : inverted.values) v = std::abs(v) > 0 ? 1.0 / v : Complex(-HUGE_VAL, 0);
  return AnyGrows(s, inverted) ? Stability::Unstable : Stability::Stable;
}

}  // namespace


Stability MotionStability(const System& s, const Pump& pump) {
  const std::size_t n = s.self.size();
  if (n == 0) return Stability::Stable;
  if (n <= kLargeDevice) return WholeMotion(s, pump);
  const std::vector<double> root = Roots(s);
  return Asymmetry(s, root) <= kReciprocal ? ReciprocalDevice(s, root, pump)
                                           : NonReciprocalDevice(s, pump);
}

}  // namespace qv::rest
