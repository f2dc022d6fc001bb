// Whether the linearised motion about a rest keeps it (MotionStability,
// rest_system.h): whether a mode of dx/dt = -D S x grows.
//
// A mode grows when the real part of its rate exceeds the rate the
// calculation resolves for the elements it moves (each element's
// MotionNoise, weighted by its share of the mode): a light element's
// growing mode is not hidden by a heavy one's roundings, and a direction
// with no stiffness (a square film or a cube in no field) is neutral.
//
// Up to kWholeMotion moving elements the rates are the eigenvalues of the
// whole motion matrix.  Above, the slow motion decides: the softest modes of
// the curvature W^1/2 S W^-1/2 made symmetric (W each element's moment),
// found by a preconditioned block iteration matrix-free through the
// coupling blocks.  Where the couplings are reciprocal that matrix is
// symmetric already, the energy governs the motion, and the rest is kept
// exactly where none of its modes is negative beyond the noise (the motion's
// growing modes are as many as the curvature's negative ones); where they
// are not, the rates are those of the motion on the softest modes and
// their images under D (the precession that turns each soft turn into its
// stiff partner), the modes near the rest's edge of stability.
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "engine/rest_system.h"
#include "engine/small_eigen.h"

namespace qv::rest {
namespace {

using C = std::complex<double>;
using Vec = std::vector<double>;

// Moving elements up to which the whole motion matrix is solved (0.1 s).
constexpr std::size_t kWholeMotion = 160;
// The softest curvature modes a large device's test finds, and the
// iterations it may take (each about one evaluation of the interaction
// fields per mode).
constexpr std::size_t kSoftModes = 8;
// The softest of them that must be found before the iteration ends: the
// softest mode and its partner (a symmetric device's modes come in
// pairs of one curvature).
constexpr std::size_t kDecidingModes = 2;
constexpr int kBlockIterations = 60;
// The largest relative asymmetry of the balanced curvature that still counts
// as reciprocal: the magnetostatic couplings, averaged over sample points,
// are reciprocal to about 1e-5.
constexpr double kReciprocal = 1e-3;

double Dot(const Vec& a, const Vec& b) {
  double s = 0;
  for (std::size_t k = 0; k < a.size(); ++k) s += a[k] * b[k];
  return s;
}

// y := -D S x.
void Motion(const System& s, const Vec& x, Vec& y) {
  Vec t;
  Stiffness(s, x, t);
  y.resize(t.size());
  for (std::size_t i = 0; i < s.self.size(); ++i) {
    const double a = s.alpha[i], g = s.gamma[i], v0 = t[2 * i], v1 = t[2 * i + 1];
    y[2 * i] = -(a * v0 - g * v1);
    y[2 * i + 1] = -(g * v0 + a * v1);
  }
}

// y := D x.
void Precession(const System& s, const Vec& x, Vec& y) {
  y.resize(x.size());
  for (std::size_t i = 0; i < s.self.size(); ++i) {
    const double a = s.alpha[i], g = s.gamma[i], v0 = x[2 * i], v1 = x[2 * i + 1];
    y[2 * i] = a * v0 - g * v1;
    y[2 * i + 1] = g * v0 + a * v1;
  }
}

// The rate the calculation resolves for a mode: each element's motion
// noise weighted by its share of the mode's vector (in the unknowns'
// coordinates, two per element).
double ModeNoise(const System& s, const std::vector<C>& v) {
  double noise = 0, share = 0;
  for (std::size_t i = 0; i < s.self.size(); ++i) {
    const double w = std::norm(v[2 * i]) + std::norm(v[2 * i + 1]);
    noise += w * MotionNoise(s, i);
    share += w;
  }
  return share > 0 ? noise / share : 0;
}

// Whether one of the rates of the motion H (k x k) on the orthonormal basis
// U (k columns of the unknowns; none: the unit vectors) grows beyond the
// noise of its mode.  Only rates to the right of the least noise can; their
// vectors are found by inverse iteration.
bool AnyGrows(const System& s, const Vec& H, std::size_t k, const std::vector<Vec>& U) {
  std::vector<C> rates;
  Eigenvalues(H, k, rates);
  double least = HUGE_VAL;
  for (std::size_t i = 0; i < s.self.size(); ++i) least = std::min(least, MotionNoise(s, i));
  for (const C& rate : rates) {
    if (!(rate.real() > least) || rate.imag() < 0) continue;
    const std::vector<C> y = Eigenvector(H, k, rate);
    std::vector<C> v(2 * s.self.size(), C(0));
    if (U.empty()) {
      v = y;
    } else {
      for (std::size_t p = 0; p < k; ++p)
        for (std::size_t q = 0; q < v.size(); ++q) v[q] += y[p] * U[p][q];
    }
    if (rate.real() > ModeNoise(s, v)) return true;
  }
  return false;
}

// The whole motion matrix, column by column.  False on a stop.
bool WholeMotion(const System& s, const Pump& pump, Vec& A) {
  const std::size_t dim = 2 * s.self.size();
  A.assign(dim * dim, 0);
  Vec e(dim, 0), y;
  for (std::size_t q = 0; q < dim; ++q) {
    if (pump()) return false;
    e[q] = 1;
    Motion(s, e, y);
    e[q] = 0;
    for (std::size_t p = 0; p < dim; ++p) A[p * dim + q] = y[p];
  }
  return true;
}

// --- The large device: the softest modes of the balanced curvature. ---

// ys := B xs for every vector of xs at once, B = W^1/2 S W^-1/2 made
// symmetric: one pass over the coupling blocks serves the whole block of
// vectors (on a large device the blocks, not the vectors, are what a pass
// reads from memory; each vector's sums are taken in the order of a pass
// of its own).  pump() is asked before every element's row; false on a stop.
bool Balanced(const System& s, const std::vector<double>& root, const std::vector<Vec>& xs,
              std::vector<Vec>& ys, const Pump& pump) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size(), m = xs.size();
  // Packed: component q of vector v at q m + v.
  Vec x(2 * n * m), y(2 * n * m, 0);
  for (std::size_t v = 0; v < m; ++v)
    for (std::size_t q = 0; q < 2 * n; ++q) x[q * m + v] = xs[v][q];
  for (std::size_t i = 0; i < n; ++i) {
    if (pump()) return false;
    const B2& k = s.self[i];
    const double off = 0.5 * (k[1] + k[2]);
    const double* xi = &x[2 * i * m];
    double* yi = &y[2 * i * m];
    for (std::size_t v = 0; v < m; ++v) {
      yi[v] += k[0] * xi[v] + off * xi[m + v];
      yi[m + v] += off * xi[v] + k[3] * xi[m + v];
    }
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      const double h = 0.5 * root[i] / root[j];
      const double* xj = &x[2 * j * m];
      double* yj = &y[2 * j * m];
      for (std::size_t v = 0; v < m; ++v) {
        yi[v] -= h * (p[0] * xj[v] + p[1] * xj[m + v]);
        yi[m + v] -= h * (p[2] * xj[v] + p[3] * xj[m + v]);
        yj[v] -= h * (p[0] * xi[v] + p[2] * xi[m + v]);
        yj[m + v] -= h * (p[1] * xi[v] + p[3] * xi[m + v]);
      }
    }
  }
  ys.assign(m, Vec(2 * n));
  for (std::size_t v = 0; v < m; ++v)
    for (std::size_t q = 0; q < 2 * n; ++q) ys[v][q] = y[q * m + v];
  return true;
}

// The relative asymmetry of M = W^1/2 S W^-1/2's couplings, for a spread x.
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

// Orthonormalises v against the basis (twice) and appends it; false when
// nothing of it is left.
bool AppendOrthonormal(std::vector<Vec>& basis, Vec v) {
  const double before = std::sqrt(Dot(v, v));
  if (!(before > 0) || !std::isfinite(before)) return false;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Vec& b : basis) {
      const double h = Dot(v, b);
      for (std::size_t q = 0; q < v.size(); ++q) v[q] -= h * b[q];
    }
  }
  const double after = std::sqrt(Dot(v, v));
  if (!(after > 1e-10 * before)) return false;
  for (double& x : v) x /= after;
  basis.push_back(std::move(v));
  return true;
}

// An orthonormal basis with the image of each of its vectors under B: the
// images follow the vectors through the orthonormalisation (B is linear),
// so that a vector whose image is known needs no product with B again.
struct ImagedBasis {
  std::vector<Vec> v, image;

  bool Append(Vec x, Vec bx) {
    const double before = std::sqrt(Dot(x, x));
    if (!(before > 0) || !std::isfinite(before)) return false;
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t b = 0; b < v.size(); ++b) {
        const double h = Dot(x, v[b]);
        for (std::size_t q = 0; q < x.size(); ++q) {
          x[q] -= h * v[b][q];
          bx[q] -= h * image[b][q];
        }
      }
    }
    const double after = std::sqrt(Dot(x, x));
    if (!(after > 1e-10 * before)) return false;
    for (std::size_t q = 0; q < x.size(); ++q) {
      x[q] /= after;
      bx[q] /= after;
    }
    v.push_back(std::move(x));
    image.push_back(std::move(bx));
    return true;
  }
};

// The kSoftModes softest modes of the balanced curvature B by a block
// iteration (locally optimal block preconditioned conjugate gradients),
// preconditioned by each element's own block made positive.  Their
// curvatures ascending in `values`, their vectors in `modes`.  False on a
// stop.
bool SoftModes(const System& s, const std::vector<double>& root, const Pump& pump, Vec& values,
               std::vector<Vec>& modes) {
  const std::size_t n = s.self.size(), dim = 2 * n;
  const std::size_t k = std::min(kSoftModes, dim);
  // Each element's own block, its eigenvalues made positive (at least its
  // noise), inverted.
  std::vector<B2> inverse(n);
  std::vector<std::array<double, 2>> softAxis(n);
  for (std::size_t i = 0; i < n; ++i) {
    const SymmetricModes own = ModesOf(s.self[i]);
    const double l1 = std::max(std::fabs(own.soft), s.noise[i] + 1e-300);
    const double l2 = std::max(std::fabs(own.stiff), s.noise[i] + 1e-300);
    const double c = own.softAxis[0], sn = own.softAxis[1];  // the first eigenvector
    softAxis[i] = own.softAxis;
    inverse[i] = {c * c / l1 + sn * sn / l2, c * sn / l1 - c * sn / l2,
                  c * sn / l1 - c * sn / l2, sn * sn / l1 + c * c / l2};
  }
  auto precondition = [&](const Vec& r) {
    Vec z(dim);
    for (std::size_t i = 0; i < n; ++i) {
      const B2& m = inverse[i];
      z[2 * i] = m[0] * r[2 * i] + m[1] * r[2 * i + 1];
      z[2 * i + 1] = m[2] * r[2 * i] + m[3] * r[2 * i + 1];
    }
    return z;
  };
  // Start: every element's softest own direction, evenly, alternately and
  // spread over the elements, then spread vectors.
  std::vector<Vec> X;
  for (std::size_t pattern = 0; X.size() < k && pattern < 4 * k; ++pattern) {
    Vec v(dim);
    for (std::size_t i = 0; i < n; ++i) {
      const double x = static_cast<double>(i);
      const double w = pattern == 0 ? 1 : pattern == 1 ? (i % 2 == 0 ? 1 : -1)
                                                       : std::sin((0.7 + 0.61 * double(pattern)) * x + 0.3);
      const std::array<double, 2>& u = softAxis[i];
      const bool soft = pattern % 4 != 3;
      v[2 * i] = w * (soft ? u[0] : -u[1]);
      v[2 * i + 1] = w * (soft ? u[1] : u[0]);
    }
    AppendOrthonormal(X, std::move(v));
  }
  std::vector<Vec> BX;
  if (!Balanced(s, root, X, BX, pump)) return false;
  ImagedBasis P;  // the last step's directions beyond X
  values.assign(X.size(), 0);
  for (int it = 0; it < kBlockIterations; ++it) {
    // Rayleigh-Ritz on span{X, W, P}: only the preconditioned residuals W
    // are multiplied by B, X and P bring their images.
    ImagedBasis basis;
    for (std::size_t c = 0; c < X.size(); ++c) basis.Append(X[c], BX[c]);
    const std::size_t kept = basis.v.size();
    bool converged = it > 0;
    std::vector<Vec> W;
    for (std::size_t c = 0; c < X.size(); ++c) {
      Vec r = BX[c];
      const double lambda = it > 0 ? values[c] : Dot(X[c], BX[c]);
      for (std::size_t q = 0; q < dim; ++q) r[q] -= lambda * X[c][q];
      const double size = std::sqrt(Dot(r, r));
      // A mode is found when its residual is within the noise of its
      // curvature, or a hundredth of its distance from zero.  The softest
      // ones decide (the block's others speed their convergence).
      double noise = 0;
      for (std::size_t i = 0; i < n; ++i)
        noise += (X[c][2 * i] * X[c][2 * i] + X[c][2 * i + 1] * X[c][2 * i + 1]) * s.noise[i];
      if (c < kDecidingModes && size > std::max(0.1 * noise, 0.01 * std::fabs(lambda)))
        converged = false;
      W.push_back(precondition(r));
    }
    if (converged) break;
    std::vector<Vec> BW;
    if (!Balanced(s, root, W, BW, pump)) return false;
    for (std::size_t c = 0; c < W.size(); ++c) basis.Append(std::move(W[c]), std::move(BW[c]));
    for (std::size_t c = 0; c < P.v.size(); ++c) basis.Append(P.v[c], P.image[c]);
    const std::size_t m = basis.v.size();
    const std::vector<Vec>& V = basis.v;
    const std::vector<Vec>& BV = basis.image;
    Vec G(m * m);
    for (std::size_t p = 0; p < m; ++p)
      for (std::size_t q = 0; q < m; ++q) G[p * m + q] = 0.5 * (Dot(V[p], BV[q]) + Dot(V[q], BV[p]));
    Vec lam, Y;
    SymmetricEigen(G, m, lam, Y);
    std::vector<Vec> nextX, nextBX;
    ImagedBasis nextP;
    for (std::size_t c = 0; c < k && c < m; ++c) {
      Vec x(dim, 0), bx(dim, 0), p(dim, 0), bp(dim, 0);
      for (std::size_t q = 0; q < m; ++q) {
        const double y = Y[q * m + c];
        for (std::size_t r = 0; r < dim; ++r) {
          x[r] += y * V[q][r];
          bx[r] += y * BV[q][r];
        }
        if (q < kept) continue;
        for (std::size_t r = 0; r < dim; ++r) {  // the part beyond the old X
          p[r] += y * V[q][r];
          bp[r] += y * BV[q][r];
        }
      }
      values[c] = lam[c];
      nextX.push_back(std::move(x));
      nextBX.push_back(std::move(bx));
      nextP.Append(std::move(p), std::move(bp));
    }
    values.resize(nextX.size());
    X = std::move(nextX);
    BX = std::move(nextBX);
    P = std::move(nextP);
  }
  modes = std::move(X);
  return true;
}

Stability LargeDevice(const System& s, const Pump& pump) {
  const std::size_t n = s.self.size();
  std::vector<double> root(n);
  double heaviest = 0;
  for (double w : s.weight) heaviest = std::max(heaviest, w);
  for (std::size_t i = 0; i < n; ++i)
    root[i] = heaviest > 0 && s.weight[i] > 0 ? std::sqrt(s.weight[i] / heaviest) : 1;
  Vec values;
  std::vector<Vec> modes;
  if (!SoftModes(s, root, pump, values, modes)) return Stability::Stable;  // stopped
  if (Asymmetry(s, root) <= kReciprocal) {
    // Reciprocal: the motion grows exactly along the negative modes.
    for (std::size_t c = 0; c < modes.size(); ++c) {
      double noise = 0;
      for (std::size_t i = 0; i < n; ++i)
        noise += (modes[c][2 * i] * modes[c][2 * i] + modes[c][2 * i + 1] * modes[c][2 * i + 1]) *
                 s.noise[i];
      if (values[c] < -noise) return Stability::Unstable;
    }
    return Stability::Stable;
  }
  // Not reciprocal: the motion on the soft modes and their images under D.
  std::vector<Vec> U;
  for (const Vec& m : modes) AppendOrthonormal(U, m);
  const std::size_t soft = U.size();
  for (std::size_t c = 0; c < soft; ++c) {
    Vec d;
    Precession(s, U[c], d);
    AppendOrthonormal(U, std::move(d));
  }
  const std::size_t k = U.size();
  Vec H(k * k), y;
  for (std::size_t q = 0; q < k; ++q) {
    if (pump()) return Stability::Stable;
    Motion(s, U[q], y);
    for (std::size_t p = 0; p < k; ++p) H[p * k + q] = Dot(U[p], y);
  }
  return AnyGrows(s, H, k, U) ? Stability::Unstable : Stability::Stable;
}

}  // namespace

Stability MotionStability(const System& s, const Pump& pump) {
  const std::size_t n = s.self.size();
  if (n == 0) return Stability::Stable;
  if (n > kWholeMotion) return LargeDevice(s, pump);
  Vec A;
  if (!WholeMotion(s, pump, A)) return Stability::Stable;  // stopped: the judgement is left
  return AnyGrows(s, A, 2 * n, {}) ? Stability::Unstable : Stability::Stable;
}

}  // namespace qv::rest
