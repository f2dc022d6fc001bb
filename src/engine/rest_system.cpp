#include "engine/rest_system.h"

#include <algorithm>
#include <cmath>

#include "engine/eigen_solvers.h"

namespace qv::rest {
namespace {

// The Newton solve's GMRES: its Krylov space and its iterations.
constexpr int kGmresDimension = 40;
constexpr int kGmresIterations = 160;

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

// y := (S + e D^-1) x, the regularised stiffness of RestDisplacement.
void RegularisedStiffness(const System& s, const std::vector<double>& x, std::vector<double>& y) {
  Stiffness(s, x, y);
  for (std::size_t i = 0; i < s.self.size(); ++i) {
    const B2& k = s.self[i];
    const B2 r = RegularisedSelf(s, i);
    const double a = x[2 * i], b = x[2 * i + 1];
    y[2 * i] += (r[0] - k[0]) * a + (r[1] - k[1]) * b;
    y[2 * i + 1] += (r[2] - k[2]) * a + (r[3] - k[3]) * b;
  }
}


void DenseRegularisedStiffness(const System& s, std::vector<double>& S) {
  const Couplings& c = *s.couplings;
  const std::size_t n = s.self.size(), dim = 2 * n;
  S.assign(dim * dim, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const B2 k = RegularisedSelf(s, i);
    double* row = &S[2 * i * dim];
    row[2 * i] += k[0], row[2 * i + 1] += k[1];
    row[dim + 2 * i] += k[2], row[dim + 2 * i + 1] += k[3];
    for (std::size_t e = c.start[i]; e < c.start[i + 1]; ++e) {
      const std::size_t j = c[e].j;
      const B2& p = s.coupled[e];
      row[2 * j] -= p[0], row[2 * j + 1] -= p[1];
      row[dim + 2 * j] -= p[2], row[dim + 2 * j + 1] -= p[3];
    }
  }
}

bool RegularisedInverses(const System& s, std::vector<B2>& inverse) {
  inverse.resize(s.self.size());
  for (std::size_t i = 0; i < s.self.size(); ++i) {
    const B2 k = RegularisedSelf(s, i);
    const double det = k[0] * k[3] - k[1] * k[2];
    const double size = std::fabs(k[0] * k[3]) + std::fabs(k[1] * k[2]);
    if (!(std::fabs(det) > 1e-12 * size)) return false;
    inverse[i] = {k[3] / det, -k[1] / det, -k[2] / det, k[0] / det};
  }
  return true;
}

void BlockTimes(const std::vector<B2>& m, const double* x, double* y) {
  for (std::size_t i = 0; i < m.size(); ++i) {
    const B2& b = m[i];
    const double x0 = x[2 * i], x1 = x[2 * i + 1];
    y[2 * i] = b[0] * x0 + b[1] * x1;
    y[2 * i + 1] = b[2] * x0 + b[3] * x1;
  }
}

Product RegularisedProduct(const System& s, const Pump& pump) {
  return [&s, &pump](const double* x, double* y) {
    if (pump()) return false;
    const std::vector<double> in(x, x + 2 * s.self.size());
    std::vector<double> out;
    RegularisedStiffness(s, in, out);
    std::copy(out.begin(), out.end(), y);
    return true;
  };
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

// Eigen's GMRES, restarted, preconditioned from the left by each
// element's own regularised block: it ends once |K^-1 (r - A y)| is at
// most `accuracy`, which bounds every element's correction still asked for.
bool RestDisplacement(const System& s, const std::vector<double>& r, double accuracy,
                      std::vector<double>& y, const Pump& pump) {
  const std::size_t dim = 2 * s.self.size();
  std::vector<B2> inverse;
  if (!RegularisedInverses(s, inverse)) return false;
  if (y.size() != dim) y.assign(dim, 0);
  // The correction the residual of y still asks for, element by element.
  std::vector<double> t, res(dim), z(dim);
  auto remaining = [&] {
    RegularisedStiffness(s, y, t);
    for (std::size_t k = 0; k < dim; ++k) res[k] = r[k] - t[k];
    BlockTimes(inverse, res.data(), z.data());
    return LargestTurn(z);
  };
  if (remaining() <= accuracy) return true;
  const double size = Norm2(z);
  if (!std::isfinite(size)) return false;
  const Product blocks = [&inverse](const double* x, double* out) {
    BlockTimes(inverse, x, out);
    return true;
  };
  const Cap cap{kGmresIterations, accuracy / size};
  if (!SolveIterative(RegularisedProduct(s, pump), blocks, r, kGmresDimension, cap, y)) return false;
  return remaining() <= accuracy;
}

}  // namespace qv::rest
