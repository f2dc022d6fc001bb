#include "engine/rest_system.h"

#include <algorithm>
#include <cmath>

namespace qv::rest {
namespace {

// GMRES: the Krylov dimension of one cycle and the cycles of one solve.
constexpr int kGmresDimension = 40;
constexpr int kGmresCycles = 4;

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

// The inverse of a 2 x 2 block; false when it is singular.
bool Inverse(const B2& k, B2& inverse) {
  const double det = k[0] * k[3] - k[1] * k[2];
  const double size = std::fabs(k[0] * k[3]) + std::fabs(k[1] * k[2]);
  if (!(std::fabs(det) > 1e-12 * size)) return false;
  inverse = {k[3] / det, -k[1] / det, -k[2] / det, k[0] / det};
  return true;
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

// y := (S + e D^-1) x, the regularised stiffness of RestDisplacement.
void Regularised(const System& s, const std::vector<double>& x, std::vector<double>& y) {
  Stiffness(s, x, y);
  for (std::size_t i = 0; i < s.self.size(); ++i) {
    const B2& k = s.self[i];
    const B2 r = RegularisedSelf(s, i);
    const double a = x[2 * i], b = x[2 * i + 1];
    y[2 * i] += (r[0] - k[0]) * a + (r[1] - k[1]) * b;
    y[2 * i + 1] += (r[2] - k[2]) * a + (r[3] - k[3]) * b;
  }
}

}  // namespace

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

double MotionNoise(const System& s, std::size_t i) {
  return s.noise[i] * std::hypot(s.alpha[i], s.gamma[i]);
}

// e D^-1 = e (a' I - g' Omega) / (a'^2 + g'^2) with e = noise |D|, Omega
// v = (-v2, v1): noise (a' I - g' Omega) / |D|, then the projector.
B2 RegularisedSelf(const System& s, std::size_t i) {
  const double a = s.alpha[i], g = s.gamma[i], d = std::hypot(a, g);
  const double u = d > 0 ? s.noise[i] * a / d : s.noise[i];
  const double w = d > 0 ? s.noise[i] * g / d : 0;
  const B2 r{u, w, -w, u};
  const B2& p = s.neutral[i];
  constexpr double kJoint = 1e-3;
  const B2 q{p[0] + kJoint, p[1], p[2], p[3] + kJoint};
  const B2& k = s.self[i];
  return {k[0] + q[0] * r[0] + q[1] * r[2], k[1] + q[0] * r[1] + q[1] * r[3],
          k[2] + q[2] * r[0] + q[3] * r[2], k[3] + q[2] * r[1] + q[3] * r[3]};
}

// GMRES, restarted, preconditioned from the right by each element's own
// regularised block.
bool RestDisplacement(const System& s, const std::vector<double>& r, double accuracy,
                      std::vector<double>& y, const Pump& pump) {
  const std::size_t n = s.self.size(), dim = 2 * n;
  std::vector<B2> inverse(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (!Inverse(RegularisedSelf(s, i), inverse[i])) return false;
  }
  // The largest norm of a block's inverse (Frobenius, a bound of its 2-norm):
  // a residual of 2-norm e turns no element by more than e times it, so the
  // iteration may end inside a cycle once its residual is that small.
  double inverseBound = 0;
  for (const B2& k : inverse)
    inverseBound = std::max(inverseBound, std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2] + k[3] * k[3]));
  y.assign(dim, 0);
  std::vector<double> res, z, t;
  const std::size_t m = static_cast<std::size_t>(kGmresDimension);
  std::vector<std::vector<double>> V(m + 1);
  std::vector<double> H((m + 1) * m), cs(m), sn(m), g(m + 1);
  for (int cycle = 0; cycle < kGmresCycles; ++cycle) {
    Regularised(s, y, t);
    res.resize(dim);
    for (std::size_t k = 0; k < dim; ++k) res[k] = r[k] - t[k];
    BlockSolve(inverse, res, z);
    if (LargestTurn(z) <= accuracy) return true;
    const double beta = Norm2(res);
    if (!(beta > 0) || !std::isfinite(beta)) return false;
    V[0] = res;
    for (double& x : V[0]) x /= beta;
    std::fill(g.begin(), g.end(), 0.0);
    g[0] = beta;
    std::size_t used = 0;
    for (std::size_t j = 0; j < m; ++j) {
      if (pump()) return false;
      BlockSolve(inverse, V[j], z);
      Regularised(s, z, t);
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
      if (!(next > 1e-14 * beta) || std::fabs(g[j + 1]) <= 1e-12 * beta ||
          std::fabs(g[j + 1]) * inverseBound <= accuracy)
        break;
      V[j + 1] = t;
      for (double& x : V[j + 1]) x /= next;
    }
    // The combination of the basis that leaves the least residual.
    std::vector<double> u(used);
    for (std::size_t i = used; i-- > 0;) {
      double v = g[i];
      for (std::size_t k = i + 1; k < used; ++k) v -= H[i * m + k] * u[k];
      if (!(H[i * m + i] != 0)) return false;
      u[i] = v / H[i * m + i];
    }
    std::vector<double> step(dim, 0);
    for (std::size_t i = 0; i < used; ++i)
      for (std::size_t k = 0; k < dim; ++k) step[k] += u[i] * V[i][k];
    BlockSolve(inverse, step, z);
    for (std::size_t k = 0; k < dim; ++k) y[k] += z[k];
  }
  Regularised(s, y, t);
  for (std::size_t k = 0; k < dim; ++k) res[k] = r[k] - t[k];
  BlockSolve(inverse, res, z);
  return LargestTurn(z) <= accuracy;
}

}  // namespace qv::rest
