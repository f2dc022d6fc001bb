/*
 * Finds the eigenvalues and eigenvectors of small dense row-major matrices. Eigenvalues reduces a
 * real matrix to Hessenberg form with Householder reflections, then runs Francis double-shift QR
 * steps, splitting off one real eigenvalue or one 2 x 2 block at a time. Eigenvector refines a
 * single eigenvector by inverse iteration on complex LU factors of H - theta I. SymmetricEigen
 * diagonalises a symmetric matrix by cyclic Jacobi rotations and returns ascending eigenvalues
 * with their vectors as columns.
 */
#include "engine/small_eigen.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <vector>

namespace qv {
namespace {

// A Householder reflection I - beta v v^T that takes u (of 2 or 3
// components) to a multiple of the first axis; beta 0 when u is 0.
struct Reflection {
  double v[3] = {0, 0, 0};
  double beta = 0;
};

// alpha takes the sign opposite to x, so x - alpha adds magnitudes instead of cancelling. For u =
// (3, 4, 0): norm 5, alpha -5, v = (8, 4, 0), vv 80, beta 1/40, and the reflection maps u to (-5,
// 0, 0).
Reflection ReflectionOf(double x, double y, double z) {
  Reflection r;
  const double norm = std::sqrt(x * x + y * y + z * z);
  // Written as !(norm > 0), so a NaN norm also leaves beta 0, which callers take as no reflection.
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
  // The eigenvalues are d + p ± sqrt(disc). z takes the root of larger magnitude, and the other
  // comes from the product z (p ∓ sqrt(disc)) = -bc, which avoids cancellation. For [[2,1],[1,2]]:
  // p 0, disc 1, z 1, giving 3 and 2 - 1/1 = 1.
  const double p = 0.5 * (a - d), disc = p * p + b * c;
  if (disc >= 0) {
    const double z = p + std::copysign(std::sqrt(disc), p);
    out.emplace_back(d + z, 0);
    out.emplace_back(z != 0 ? d - b * c / z : d, 0);
  } else {
    // A negative disc gives a complex pair about the mean of the diagonal.
    const double mean = 0.5 * (a + d), im = std::sqrt(-disc);
    out.emplace_back(mean, im);
    out.emplace_back(mean, -im);
  }
}

using C = std::complex<double>;
using Vec = std::vector<double>;

// The LU factors (partial pivoting, complex) of A - theta I for a small
// dense real A (n x n, row major); a zero pivot is replaced by a tiny one
// (inverse iteration wants the near-singular solve).
struct ShiftedFactors {
  std::size_t n = 0;
  std::vector<C> lu;
  std::vector<std::size_t> pivot;

  ShiftedFactors(const Vec& A, std::size_t size, C theta) : n(size), lu(size * size), pivot(size) {
    double largest = 0;
    for (std::size_t p = 0; p < n; ++p) {
      for (std::size_t q = 0; q < n; ++q) {
        lu[p * n + q] = A[p * n + q] - (p == q ? theta : C(0));
        largest = std::max(largest, std::abs(lu[p * n + q]));
      }
    }
    // tiny is scaled to the largest entry, or to 1 when all entries are 0. A pivot below it is
    // raised to it, so a shift equal to an eigenvalue still gives a finite solve.
    const double tiny = 1e-14 * (largest > 0 ? largest : 1);
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t p = k;
      for (std::size_t r = k + 1; r < n; ++r) {
        if (std::abs(lu[r * n + k]) > std::abs(lu[p * n + k])) p = r;
      }
      pivot[k] = p;
      if (p != k) {
        for (std::size_t c = 0; c < n; ++c) std::swap(lu[k * n + c], lu[p * n + c]);
      }
      if (std::abs(lu[k * n + k]) < tiny) lu[k * n + k] = tiny;
      for (std::size_t r = k + 1; r < n; ++r) {
        const C f = lu[r * n + k] / lu[k * n + k];
        lu[r * n + k] = f;
        // A zero multiplier leaves the row unchanged.
        if (f == C(0)) continue;
        for (std::size_t c = k + 1; c < n; ++c) lu[r * n + c] -= f * lu[k * n + c];
      }
    }
  }

  // b := (A - theta I)^-1 b.
  void Solve(std::vector<C>& b) const {
    for (std::size_t k = 0; k < n; ++k) {
      // Replays the factorisation's row swaps in the same order, k ascending.
      if (pivot[k] != k) std::swap(b[k], b[pivot[k]]);
    }
    for (std::size_t k = 0; k < n; ++k) {
      // Forward substitution with the unit lower factor, then back substitution with the upper
      // factor.
      for (std::size_t r = k + 1; r < n; ++r) b[r] -= lu[r * n + k] * b[k];
    }
    for (std::size_t k = n; k-- > 0;) {
      C v = b[k];
      for (std::size_t c = k + 1; c < n; ++c) v -= lu[k * n + c] * b[c];
      b[k] = v / lu[k * n + k];
    }
  }
};

}  // namespace

// a is taken by value, so the caller's matrix is untouched. Eigenvalues are appended from the
// bottom of the matrix upward. Returns false when a window fails to split within 60 steps; values
// then holds only those found so far.
bool Eigenvalues(std::vector<double> a, std::size_t n, std::vector<std::complex<double>>& values) {
  values.clear();
  if (n == 0) return true;
  auto at = [&a, n](std::size_t r, std::size_t c) -> double& { return a[r * n + c]; };
  // Hessenberg form: column k below its subdiagonal reflected away.
  std::vector<double> v(n);
  // Each reflection acts on rows k+1 to n-1. Applying it from both sides is a similarity, which
  // keeps the eigenvalues. The entries it clears are then set to exactly 0 instead of keeping
  // rounding residue.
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
  // The largest entry's magnitude, used as the scale of the split test when both diagonal entries
  // beside a subdiagonal are 0.
  for (double x : a) norm = std::max(norm, std::fabs(x));
  // Francis double-shift steps on the active window [lo, hi], which shrinks
  // from below as its last one or two eigenvalues split off.
  std::size_t hi = n - 1;
  int iterations = 0;
  for (;;) {
    std::size_t lo = hi;
    // Scans up from hi for a subdiagonal that is negligible against its two diagonal neighbours.
    // Zeroing it splits off the window [lo, hi].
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
      // The step count restarts for each new window.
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
    // Counts steps on the present window only.
    if (++iterations > 60) return false;
    // The shifts: the eigenvalues of the window's last 2 x 2 block, their
    // sum s and product t; now and then other ones, so that a step cycle
    // cannot keep the window from splitting.
    double s, t;
    // On every 10th step the shifts come from the sizes of the last two subdiagonal entries
    // instead.
    if (iterations % 10 == 0) {
      const double w = std::fabs(at(hi, hi - 1)) + std::fabs(at(hi - 1, hi - 2));
      const double h = 0.75 * w + at(hi, hi);
      s = 2 * h;
      t = h * h + 0.4375 * w * w;
    } else {
      // s is the trace and t the determinant of the trailing block. Both stay real when the
      // block's eigenvalues are a complex pair.
      s = at(hi - 1, hi - 1) + at(hi, hi);
      t = at(hi - 1, hi - 1) * at(hi, hi) - at(hi - 1, hi) * at(hi, hi - 1);
    }
    // The first column of (H - s1)(H - s2), chased down the window.
    double x = at(lo, lo) * at(lo, lo) + at(lo, lo + 1) * at(lo + 1, lo) - s * at(lo, lo) + t;
    // Because H is Hessenberg, the first column of H^2 - sH + tI has only these three nonzero
    // entries.
    double y = at(lo + 1, lo) * (at(lo, lo) + at(lo + 1, lo + 1) - s);
    double z = at(lo + 1, lo) * at(lo + 2, lo + 1);
    // Each reflection acts only within the window: columns from first to hi, rows from lo to last.
    // That is enough for eigenvalues, since no Schur vectors are kept. The bulge reaches at most
    // row k+3.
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
      // The next reflection is built from the bulge below the subdiagonal of column k. When k+3 >
      // hi the loop ends, so z is not needed.
      x = at(k + 1, k);
      y = at(k + 2, k);
      if (k + 3 <= hi) z = at(k + 3, k);
    }
    // The final two-component reflection clears the last bulge entry, restoring Hessenberg form.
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

// With theta near an eigenvalue of the k x k matrix H, each solve amplifies that eigenvalue's
// component. Three solves are made, normalising after each. The start has unequal entries so that
// it is not orthogonal to the wanted vector. A zero or non-finite norm ends the loop with y
// unnormalised.
std::vector<C> Eigenvector(const Vec& H, std::size_t k, C theta) {
  const ShiftedFactors f(H, k, theta);
  std::vector<C> y(k);
  for (std::size_t p = 0; p < k; ++p) y[p] = C(1.0 + 0.1 * std::sin(1.3 * double(p) + 0.7), 0);
  for (int it = 0; it < 3; ++it) {
    f.Solve(y);
    double n = 0;
    for (const C& v : y) n += std::norm(v);
    n = std::sqrt(n);
    if (!(n > 0) || !std::isfinite(n)) break;
    for (C& v : y) v /= n;
  }
  return y;
}


// V starts as the identity and accumulates every rotation, so its columns become the eigenvectors.
// Sweeps stop after 60, or once the off-diagonal square sum is at most 1e-30 of the diagonal one.
// That test also stops on NaN and on an all-zero A.
void SymmetricEigen(Vec A, std::size_t k, Vec& values, Vec& V) {
  V.assign(k * k, 0);
  for (std::size_t p = 0; p < k; ++p) V[p * k + p] = 1;
  for (int sweep = 0; sweep < 60; ++sweep) {
    double off = 0, diag = 0;
    for (std::size_t p = 0; p < k; ++p) {
      diag += A[p * k + p] * A[p * k + p];
      for (std::size_t q = p + 1; q < k; ++q) off += A[p * k + q] * A[p * k + q];
    }
    if (!(off > 1e-30 * diag)) break;
    for (std::size_t p = 0; p < k; ++p) {
      for (std::size_t q = p + 1; q < k; ++q) {
        const double apq = A[p * k + q];
        if (apq == 0) continue;
        // t is the smaller root of t^2 + 2 theta t - 1 = 0, the tangent of the rotation that
        // zeroes apq. For [[2,1],[1,2]]: theta 0, t 1, c = sn = 1/sqrt 2, and the diagonal becomes
        // 1 and 3.
        const double theta = 0.5 * (A[q * k + q] - A[p * k + p]) / apq;
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), sn = t * c;
        for (std::size_t r = 0; r < k; ++r) {
          const double arp = A[r * k + p], arq = A[r * k + q];
          A[r * k + p] = c * arp - sn * arq;
          A[r * k + q] = sn * arp + c * arq;
        }
        for (std::size_t r = 0; r < k; ++r) {
          const double apr = A[p * k + r], aqr = A[q * k + r];
          A[p * k + r] = c * apr - sn * aqr;
          A[q * k + r] = sn * apr + c * aqr;
        }
        for (std::size_t r = 0; r < k; ++r) {
          const double vrp = V[r * k + p], vrq = V[r * k + q];
          V[r * k + p] = c * vrp - sn * vrq;
          V[r * k + q] = sn * vrp + c * vrq;
        }
      }
    }
  }
  // Sorts the diagonal ascending and moves each column of V with its eigenvalue, so values[c]
  // belongs to column c.
  std::vector<std::size_t> order(k);
  for (std::size_t p = 0; p < k; ++p) order[p] = p;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return A[a * k + a] < A[b * k + b]; });
  values.resize(k);
  Vec sorted(k * k);
  for (std::size_t c = 0; c < k; ++c) {
    values[c] = A[order[c] * k + order[c]];
    for (std::size_t r = 0; r < k; ++r) sorted[r * k + c] = V[r * k + order[c]];
  }
  V = std::move(sorted);
}


}  // namespace qv
