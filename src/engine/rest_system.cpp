#include "engine/rest_system.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "engine/small_eigen.h"

namespace qv::rest {
namespace {

// Conjugate-gradient iterations of one solve on the sparse couplings, and
// of the search for a mode of negative curvature (the extreme modes show
// within a few iterations, as in a Lanczos process).
constexpr int kIterations = 60;
constexpr int kStabilityIterations = 12;

// GMRES: the Krylov dimension of one cycle and the cycles of one solve.
constexpr int kGmresDimension = 40;
constexpr int kGmresCycles = 4;

// A spread vector of 2n components, the same on every call.
std::vector<double> Spread(std::size_t dim) {
  std::vector<double> r(dim);
  for (std::size_t k = 0; k < dim; ++k) r[k] = std::sin(1.7 * static_cast<double>(k) + 0.3);
  return r;
}

double Norm2(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x * x;
  return std::sqrt(s);
}

// The largest turn among the elements of z (radians).
double LargestTurn(const std::vector<double>& z) {
  double largest = 0;
  for (std::size_t i = 0; i + 1 < z.size(); i += 2)
    largest = std::max(largest, std::hypot(z[i], z[i + 1]));
  return largest;
}

// y := S x.
void Stiffness(const System& s, const std::vector<double>& x, std::vector<double>& y) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size();
  y.assign(2 * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const B2& k = s.self[i];
    double a = k[0] * x[2 * i] + k[1] * x[2 * i + 1];
    double b = k[2] * x[2 * i] + k[3] * x[2 * i + 1];
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      a -= p[0] * x[2 * j] + p[1] * x[2 * j + 1];
      b -= p[2] * x[2 * j] + p[3] * x[2 * j + 1];
    }
    y[2 * i] = a;
    y[2 * i + 1] = b;
  }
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

// z := M^-1 v for each element's 2 x 2 block of M.
void BlockSolve(const std::vector<B2>& inverse, const std::vector<double>& v,
                std::vector<double>& z) {
  z.resize(v.size());
  for (std::size_t i = 0; i < inverse.size(); ++i) {
    const B2& m = inverse[i];
    z[2 * i] = m[0] * v[2 * i] + m[1] * v[2 * i + 1];
    z[2 * i + 1] = m[2] * v[2 * i] + m[3] * v[2 * i + 1];
  }
}

// The inverse of a 2 x 2 block; false when it is singular.
bool Inverse(const B2& k, B2& inverse) {
  const double det = k[0] * k[3] - k[1] * k[2];
  const double size = std::fabs(k[0] * k[3]) + std::fabs(k[1] * k[2]);
  if (!(std::fabs(det) > 1e-12 * size)) return false;
  inverse = {k[3] / det, -k[1] / det, -k[2] / det, k[0] / det};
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

// Solves C y = W r by conjugate gradients preconditioned by each element's
// own 2 x 2 curvature (see SolveSparse).  An element whose own curvature is
// not positive, or a direction of negative curvature met on the way, makes
// the curvature indefinite (the system is then left).
Iterated ConjugateGradients(const System& s, const std::vector<double>& r, double accuracy,
                            std::vector<double>& y, const Pump& pump, int iterations) {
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
  std::vector<double> res(dim), z, p, q;
  for (std::size_t i = 0; i < n; ++i) {
    res[2 * i] = s.w[i] * r[2 * i];
    res[2 * i + 1] = s.w[i] * r[2 * i + 1];
  }
  y.assign(dim, 0);
  BlockSolve(inverse, res, z);
  p = z;
  double rz = 0;
  for (std::size_t k = 0; k < dim; ++k) rz += res[k] * z[k];
  for (int it = 0; it < iterations; ++it) {
    if (pump()) return out;
    if (LargestTurn(z) <= accuracy) {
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
    BlockSolve(inverse, res, z);
    double next = 0;
    for (std::size_t k = 0; k < dim; ++k) next += res[k] * z[k];
    const double beta = next / rz;
    rz = next;
    for (std::size_t k = 0; k < dim; ++k) p[k] = z[k] + beta * p[k];
  }
  out.solved = LargestTurn(z) <= accuracy;
  return out;
}

// Solves S y = r by GMRES, restarted, preconditioned from the right by each
// element's own block: until the correction the true residual asks for is
// below `accuracy` radians for every element.
Iterated Gmres(const System& s, const std::vector<double>& r, double accuracy,
               std::vector<double>& y, const Pump& pump) {
  Iterated out;
  const std::size_t n = s.self.size(), dim = 2 * n;
  std::vector<B2> inverse(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!Inverse(s.self[i], inverse[i])) return out;
  }
  y.assign(dim, 0);
  std::vector<double> res, z, t;
  const std::size_t m = static_cast<std::size_t>(kGmresDimension);
  std::vector<std::vector<double>> V(m + 1);
  std::vector<double> H((m + 1) * m), cs(m), sn(m), g(m + 1);
  for (int cycle = 0; cycle < kGmresCycles; ++cycle) {
    Stiffness(s, y, t);
    res.resize(dim);
    for (std::size_t k = 0; k < dim; ++k) res[k] = r[k] - t[k];
    BlockSolve(inverse, res, z);
    if (LargestTurn(z) <= accuracy) {
      out.solved = true;
      return out;
    }
    const double beta = Norm2(res);
    if (!(beta > 0) || !std::isfinite(beta)) return out;
    V[0] = res;
    for (double& x : V[0]) x /= beta;
    std::fill(g.begin(), g.end(), 0.0);
    g[0] = beta;
    std::size_t used = 0;
    for (std::size_t j = 0; j < m; ++j) {
      if (pump()) return out;
      BlockSolve(inverse, V[j], z);
      Stiffness(s, z, t);
      for (std::size_t i = 0; i <= j; ++i) {  // modified Gram-Schmidt
        double h = 0;
        for (std::size_t k = 0; k < dim; ++k) h += t[k] * V[i][k];
        H[i * m + j] = h;
        for (std::size_t k = 0; k < dim; ++k) t[k] -= h * V[i][k];
      }
      const double next = Norm2(t);
      for (std::size_t i = 0; i < j; ++i) {  // the earlier rotations
        const double a = H[i * m + j], b = H[(i + 1) * m + j];
        H[i * m + j] = cs[i] * a + sn[i] * b;
        H[(i + 1) * m + j] = -sn[i] * a + cs[i] * b;
      }
      const double a = H[j * m + j], len = std::hypot(a, next);
      cs[j] = len > 0 ? a / len : 1;
      sn[j] = len > 0 ? next / len : 0;
      H[j * m + j] = len;
      g[j + 1] = -sn[j] * g[j];
      g[j] = cs[j] * g[j];
      used = j + 1;
      if (!(next > 1e-14 * beta) || std::fabs(g[j + 1]) <= 1e-12 * beta) break;
      V[j + 1] = t;
      for (double& x : V[j + 1]) x /= next;
    }
    // The combination of the basis that leaves the least residual.
    std::vector<double> u(used);
    for (std::size_t i = used; i-- > 0;) {
      double v = g[i];
      for (std::size_t k = i + 1; k < used; ++k) v -= H[i * m + k] * u[k];
      if (!(H[i * m + i] != 0)) return out;
      u[i] = v / H[i * m + i];
    }
    std::vector<double> step(dim, 0);
    for (std::size_t i = 0; i < used; ++i)
      for (std::size_t k = 0; k < dim; ++k) step[k] += u[i] * V[i][k];
    BlockSolve(inverse, step, z);
    for (std::size_t k = 0; k < dim; ++k) y[k] += z[k];
  }
  Stiffness(s, y, t);
  for (std::size_t k = 0; k < dim; ++k) res[k] = r[k] - t[k];
  BlockSolve(inverse, res, z);
  out.solved = LargestTurn(z) <= accuracy;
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

// The rows of D_i B for a 2 x 2 block B of element i: (a' I + g' Omega) B,
// Omega v = (-v2, v1).
void MotionRows(const System& s, std::size_t i, double b0, double b1, double& r0, double& r1) {
  const double a = s.alpha[i], g = s.gamma[i];
  r0 = a * b0 - g * b1;
  r1 = g * b0 + a * b1;
}

// Whether no eigenvalue of D S has a real part below -motionNoise: no mode
// of the linearised motion -D S x grows.  Unknown (the eigenvalues not
// found) counts as the curvature says.
bool MotionDecaysDense(const System& s, const std::vector<double>& S, bool& known) {
  const std::size_t dim = 2 * s.self.size();
  std::vector<double> A(dim * dim);
  for (std::size_t i = 0; i < s.self.size(); ++i) {
    for (std::size_t q = 0; q < dim; ++q) {
      MotionRows(s, i, S[(2 * i) * dim + q], S[(2 * i + 1) * dim + q], A[(2 * i) * dim + q],
                 A[(2 * i + 1) * dim + q]);
    }
  }
  std::vector<std::complex<double>> values;
  known = Eigenvalues(std::move(A), dim, values);
  if (!known) return false;
  for (const std::complex<double>& v : values) {
    if (!(v.real() >= -s.motionNoise)) return false;
  }
  return true;
}

}  // namespace

double Asymmetry(const System& s) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size();
  const std::vector<double> x = Spread(2 * n);
  std::vector<double> a(2 * n, 0), b(2 * n, 0);  // W Sc x and (W Sc)^T x
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      const double w = s.w[i];
      a[2 * i] += w * (p[0] * x[2 * j] + p[1] * x[2 * j + 1]);
      a[2 * i + 1] += w * (p[2] * x[2 * j] + p[3] * x[2 * j + 1]);
      b[2 * j] += w * (p[0] * x[2 * i] + p[2] * x[2 * i + 1]);
      b[2 * j + 1] += w * (p[1] * x[2 * i] + p[3] * x[2 * i + 1]);
    }
  }
  double diff = 0, size = 0;
  for (std::size_t k = 0; k < 2 * n; ++k) {
    diff += (a[k] - b[k]) * (a[k] - b[k]);
    size += a[k] * a[k] + b[k] * b[k];
  }
  return size > 0 ? std::sqrt(diff / size) : 0;
}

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

// Reciprocal couplings: the curvature (W S made symmetric) has no mode
// below the shift; with no stiffness at all (no field, no moment) every
// direction is a rest: stable.  Otherwise the motion decides.
Stability StabilityDense(const System& s, const std::vector<double>& S) {
  const std::size_t dim = 2 * s.self.size();
  if (!s.reciprocal) {
    bool known = false;
    const bool decays = MotionDecaysDense(s, S, known);
    if (known) return decays ? Stability::Stable : Stability::Unstable;
    return Stability::Untested;
  }
  if (s.shift == 0) return Stability::Stable;
  std::vector<double> C(dim * dim);
  for (std::size_t p = 0; p < dim; ++p) {
    for (std::size_t q = 0; q < dim; ++q) {
      C[p * dim + q] = 0.5 * (s.w[p / 2] * S[p * dim + q] + s.w[q / 2] * S[q * dim + p]);
    }
  }
  return PositiveDefinite(std::move(C), dim, s.shift) ? Stability::Stable : Stability::Unstable;
}

Iterated SolveSparse(const System& s, const std::vector<double>& r, double accuracy,
                     std::vector<double>& y, const Pump& pump) {
  if (!s.reciprocal) return Gmres(s, r, accuracy, y, pump);
  return ConjugateGradients(s, r, accuracy, y, pump, kIterations);
}

// Reciprocal: a solve with a spread right-hand side meets no direction of
// negative curvature (an indefinite curvature shows one within a few
// iterations of any right-hand side with a part along its negative mode).
Stability StabilitySparse(const System& s, const Pump& pump) {
  if (!s.reciprocal) return Stability::Untested;
  if (s.shift == 0 || BlockDominant(s)) return Stability::Stable;
  const std::size_t n = s.self.size();
  std::vector<double> r = Spread(2 * n), y;
  for (std::size_t k = 0; k < r.size(); ++k) r[k] /= s.w[k / 2] > 0 ? s.w[k / 2] : 1;
  return ConjugateGradients(s, r, 0, y, pump, kStabilityIterations).indefinite
             ? Stability::Unstable
             : Stability::Stable;
}

}  // namespace qv::rest
