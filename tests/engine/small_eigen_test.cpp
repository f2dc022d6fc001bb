#include "engine/small_eigen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <string>
#include <vector>

namespace qv {
namespace {

using C = std::complex<double>;

// Every expected eigenvalue matched by a distinct one found, within tol.
void ExpectSame(const std::vector<C>& expected, const std::vector<C>& found, double tol,
                const std::string& what) {
  ASSERT_EQ(found.size(), expected.size()) << what;
  std::vector<bool> used(found.size(), false);
  for (const C& e : expected) {
    std::size_t best = found.size();
    for (std::size_t k = 0; k < found.size(); ++k) {
      if (!used[k] && (best == found.size() || std::abs(found[k] - e) < std::abs(found[best] - e)))
        best = k;
    }
    ASSERT_LT(best, found.size()) << what;
    EXPECT_LE(std::abs(found[best] - e), tol) << what << ": " << e << " found as " << found[best];
    used[best] = true;
  }
}

// A block-diagonal matrix of 1 x 1 blocks (real eigenvalues) and 2 x 2
// blocks [[s, w], [-w, s]] (s +- i w) turned by a random orthogonal
// similarity, so that every entry is filled: sizes up to those of the
// judgement of rest (128 = 2 x 64 elements) and past them.
TEST(SmallEigenTest, FindsTheSpectrumOfAnOrthogonallyTurnedBlockMatrix) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  for (std::size_t n : {1u, 2u, 3u, 5u, 8u, 17u, 64u, 128u, 131u}) {
    std::vector<double> B(n * n, 0);
    std::vector<C> expected;
    for (std::size_t k = 0; k < n;) {
      if (k + 1 < n && u(rng) > 0) {
        const double s = 100 * u(rng), w = 100 * u(rng);
        B[k * n + k] = B[(k + 1) * n + k + 1] = s;
        B[k * n + k + 1] = w;
        B[(k + 1) * n + k] = -w;
        expected.emplace_back(s, w);
        expected.emplace_back(s, -w);
        k += 2;
      } else {
        B[k * n + k] = 100 * u(rng);
        expected.emplace_back(B[k * n + k], 0);
        k += 1;
      }
    }
    // A := Q B Q^T, Q a product of three reflections.
    for (int r = 0; r < 3; ++r) {
      std::vector<double> v(n);
      double vv = 0;
      for (double& x : v) {
        x = u(rng);
        vv += x * x;
      }
      for (std::size_t j = 0; j < n; ++j) {  // from the left
        double d = 0;
        for (std::size_t i = 0; i < n; ++i) d += v[i] * B[i * n + j];
        for (std::size_t i = 0; i < n; ++i) B[i * n + j] -= 2 * d / vv * v[i];
      }
      for (std::size_t i = 0; i < n; ++i) {  // from the right
        double d = 0;
        for (std::size_t j = 0; j < n; ++j) d += B[i * n + j] * v[j];
        for (std::size_t j = 0; j < n; ++j) B[i * n + j] -= 2 * d / vv * v[j];
      }
    }
    std::vector<C> found;
    ASSERT_TRUE(Eigenvalues(B, n, found)) << n;
    ExpectSame(expected, found, 1e-8, "n = " + std::to_string(n));
  }
}

// Matrices whose spectrum is plain: triangular (its diagonal), zero, a
// multiple of the identity, a pure rotation (a purely imaginary pair), the
// companion matrix of (x - 1)(x - 2)(x - 3)(x - 4), a nilpotent shift.
TEST(SmallEigenTest, PlainSpectra) {
  struct Case {
    const char* name;
    std::size_t n;
    std::vector<double> a;
    std::vector<C> expected;
    double tol;
  };
  const Case cases[] = {
      {"triangular", 3, {2, 5, -7, 0, -3, 1, 0, 0, 0.5}, {2, -3, 0.5}, 1e-12},
      {"zero", 3, std::vector<double>(9, 0), {0, 0, 0}, 0},
      {"identity times 4", 2, {4, 0, 0, 4}, {4, 4}, 0},
      {"rotation", 2, {0, -1, 1, 0}, {C(0, 1), C(0, -1)}, 1e-15},
      {"companion", 4, {10, -35, 50, -24, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {1, 2, 3, 4}, 1e-9},
      {"nilpotent", 3, {0, 1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0}, 0},
      {"empty", 0, {}, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<C> found;
    ASSERT_TRUE(Eigenvalues(c.a, c.n, found)) << c.name;
    ExpectSame(c.expected, found, c.tol, c.name);
  }
}

}  // namespace
}  // namespace qv
