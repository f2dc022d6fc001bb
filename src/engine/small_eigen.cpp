#include "engine/small_eigen.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace qv {
namespace {

// A Householder reflection I - beta v v^T that takes u (of 2 or 3
// components) to a multiple of the first axis; beta 0 when u is 0.
struct Reflection {
  double v[3] = {0, 0, 0};
  double beta = 0;
};

Reflection ReflectionOf(double x, double y, double z) {
  Reflection r;
  const double norm = std::sqrt(x * x + y * y + z * z);
  if (!(norm > 0)) return r;
  const double alpha = x >= 0 ? -norm : norm;
  r.v[0] = x - alpha;
  r.v[1] = y;
  r.v[2] = z;
  const double vv = r.v[0] * r.v[0] + y * y + z * z;
  r.beta = vv > 0 ? 2 / vv : 0;
  return r;
}

// The eigenvalues of [[a, b], [c, d]].
void TwoByTwo(double a, double b, double c, double d, std::vector<std::complex<double>>& out) {
  const double p = 0.5 * (a - d), disc = p * p + b * c;
  if (disc >= 0) {
    const double z = p + std::copysign(std::sqrt(disc), p);
    out.emplace_back(d + z, 0);
    out.emplace_back(z != 0 ? d - b * c / z : d, 0);
  } else {
    const double mean = 0.5 * (a + d), im = std::sqrt(-disc);
    out.emplace_back(mean, im);
    out.emplace_back(mean, -im);
  }
}

}  // namespace

bool Eigenvalues(std::vector<double> a, std::size_t n, std::vector<std::complex<double>>& values) {
  values.clear();
  if (n == 0) return true;
  auto at = [&a, n](std::size_t r, std::size_t c) -> double& { return a[r * n + c]; };
  // Hessenberg form: column k below its subdiagonal reflected away.
  std::vector<double> v(n);
  for (std::size_t k = 0; k + 2 < n; ++k) {
    double norm = 0;
    for (std::size_t i = k + 1; i < n; ++i) norm += at(i, k) * at(i, k);
    norm = std::sqrt(norm);
    if (!(norm > 0)) continue;
    const double alpha = at(k + 1, k) >= 0 ? -norm : norm;
    double vv = 0;
    for (std::size_t i = k + 1; i < n; ++i) {
      v[i] = at(i, k) - (i == k + 1 ? alpha : 0);
      vv += v[i] * v[i];
    }
    if (!(vv > 0)) continue;
    const double beta = 2 / vv;
    for (std::size_t j = k; j < n; ++j) {
      double dot = 0;
      for (std::size_t i = k + 1; i < n; ++i) dot += v[i] * at(i, j);
      for (std::size_t i = k + 1; i < n; ++i) at(i, j) -= beta * dot * v[i];
    }
    for (std::size_t r = 0; r < n; ++r) {
      double dot = 0;
      for (std::size_t i = k + 1; i < n; ++i) dot += at(r, i) * v[i];
      for (std::size_t i = k + 1; i < n; ++i) at(r, i) -= beta * dot * v[i];
    }
    for (std::size_t i = k + 2; i < n; ++i) at(i, k) = 0;
  }
  double norm = 0;
  for (double x : a) norm = std::max(norm, std::fabs(x));
  // Francis double-shift steps on the active window [lo, hi], which shrinks
  // from below as its last one or two eigenvalues split off.
  std::size_t hi = n - 1;
  int iterations = 0;
  for (;;) {
    std::size_t lo = hi;
    while (lo > 0) {
      double s = std::fabs(at(lo - 1, lo - 1)) + std::fabs(at(lo, lo));
      if (s == 0) s = norm;
      if (std::fabs(at(lo, lo - 1)) <= DBL_EPSILON * s) {
        at(lo, lo - 1) = 0;
        break;
      }
      --lo;
    }
    if (lo == hi) {
      values.emplace_back(at(hi, hi), 0);
      iterations = 0;
      if (hi == 0) return true;
      --hi;
      continue;
    }
    if (lo + 1 == hi) {
      TwoByTwo(at(lo, lo), at(lo, hi), at(hi, lo), at(hi, hi), values);
      iterations = 0;
      if (lo == 0) return true;
      hi = lo - 1;
      continue;
    }
    if (++iterations > 60) return false;
    // The shifts: the eigenvalues of the window's last 2 x 2 block, their
    // sum s and product t; now and then other ones, so that a step cycle
    // cannot keep the window from splitting.
    double s, t;
    if (iterations % 10 == 0) {
      const double w = std::fabs(at(hi, hi - 1)) + std::fabs(at(hi - 1, hi - 2));
      const double h = 0.75 * w + at(hi, hi);
      s = 2 * h;
      t = h * h + 0.4375 * w * w;
    } else {
      s = at(hi - 1, hi - 1) + at(hi, hi);
      t = at(hi - 1, hi - 1) * at(hi, hi) - at(hi - 1, hi) * at(hi, hi - 1);
    }
    // The first column of (H - s1)(H - s2), chased down the window.
    double x = at(lo, lo) * at(lo, lo) + at(lo, lo + 1) * at(lo + 1, lo) - s * at(lo, lo) + t;
    double y = at(lo + 1, lo) * (at(lo, lo) + at(lo + 1, lo + 1) - s);
    double z = at(lo + 1, lo) * at(lo + 2, lo + 1);
    for (std::size_t k = lo; k + 2 <= hi; ++k) {
      const Reflection r = ReflectionOf(x, y, z);
      if (r.beta != 0) {
        const std::size_t first = k > lo ? k - 1 : lo;
        for (std::size_t j = first; j <= hi; ++j) {
          const double dot = r.v[0] * at(k, j) + r.v[1] * at(k + 1, j) + r.v[2] * at(k + 2, j);
          for (std::size_t i = 0; i < 3; ++i) at(k + i, j) -= r.beta * r.v[i] * dot;
        }
        const std::size_t last = std::min(k + 3, hi);
        for (std::size_t i = lo; i <= last; ++i) {
          const double dot = at(i, k) * r.v[0] + at(i, k + 1) * r.v[1] + at(i, k + 2) * r.v[2];
          for (std::size_t j = 0; j < 3; ++j) at(i, k + j) -= r.beta * dot * r.v[j];
        }
      }
      x = at(k + 1, k);
      y = at(k + 2, k);
      if (k + 3 <= hi) z = at(k + 3, k);
    }
    const Reflection r = ReflectionOf(x, y, 0);
    if (r.beta != 0) {
      for (std::size_t j = hi - 2; j <= hi; ++j) {
        const double dot = r.v[0] * at(hi - 1, j) + r.v[1] * at(hi, j);
        at(hi - 1, j) -= r.beta * r.v[0] * dot;
        at(hi, j) -= r.beta * r.v[1] * dot;
      }
      for (std::size_t i = lo; i <= hi; ++i) {
        const double dot = at(i, hi - 1) * r.v[0] + at(i, hi) * r.v[1];
        at(i, hi - 1) -= r.beta * dot * r.v[0];
        at(i, hi) -= r.beta * dot * r.v[1];
      }
    }
  }
}

}  // namespace qv
