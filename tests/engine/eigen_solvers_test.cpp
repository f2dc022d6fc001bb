// The engine's eigenvalue and linear solves (engine/eigen_solvers.h)
// against references of their own: seeded motion matrices -D S of
// elements whose stiffness spans 12 decades, solved dense (balanced)
// against Eigen's complex solver in long double on the matrix as it is;
// the matrix-free Arnoldi, Lanczos and GMRES solves against dense
// solves; and every solve's caps and its end on request.
#include "engine/eigen_solvers.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/LU>
#include <Eigen/Eigenvalues>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace qv::rest {
namespace {

using LongMatrix = Eigen::Matrix<std::complex<long double>, Eigen::Dynamic, Eigen::Dynamic>;

// Uniform in [lo, hi) from the seeded generator's raw output (the same on
// every machine).
double Uniform(std::mt19937& rng, double lo, double hi) {
  return lo + (hi - lo) * static_cast<double>(rng()) / 4294967296.0;
}

// A motion matrix -D S of n elements (row major, 2n x 2n): each element's
// own stiffness with eigenvalues 10^-6 to 10^6 Oe per radian (one of them
// negative in about one element of 20: a growing mode), its damping and
// precession (D = a I + g Omega) over three decades, and couplings to a
// few others of up to a tenth of the geometric mean of their stiffness,
// not reciprocal.  oneWay: each element is coupled only to elements later
// in a hidden seeded order (a chain coupled one way), so that the
// eigenvalues are exactly those of the elements' own 2 x 2 motions, given
// in `own` (long double, in closed form).
struct Motion {
  std::vector<double> S, A;  // 2n x 2n, row major
  std::vector<std::array<double, 4>> D;
};
Motion MotionMatrix(unsigned seed, std::size_t n, bool oneWay = false,
                    std::vector<std::complex<long double>>* own = nullptr) {
  std::mt19937 rng(seed);
  std::vector<std::size_t> rank(n);
  for (std::size_t i = 0; i < n; ++i) rank[i] = i;
  for (std::size_t i = n; i > 1; --i) std::swap(rank[i - 1], rank[rng() % i]);
  std::vector<double> scale(n);
  std::vector<std::array<double, 4>> S(n * n, {0, 0, 0, 0});
  for (std::size_t i = 0; i < n; ++i) {
    const double k1 = std::pow(10.0, Uniform(rng, -6, 6)), k2 = k1 * std::pow(10.0, Uniform(rng, 0, 2));
    const double sign = rng() % 20 == 0 ? -1 : 1;
    const double t = Uniform(rng, 0, 3.14159), c = std::cos(t), s = std::sin(t);
    S[i * n + i] = {sign * k1 * c * c + k2 * s * s, (sign * k1 - k2) * c * s,
                    (sign * k1 - k2) * c * s, sign * k1 * s * s + k2 * c * c};
    scale[i] = std::sqrt(k1 * k2);
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) {
      const std::size_t j = rng() % n;
      if (j == i || (oneWay && rank[j] < rank[i])) continue;
      const double w = 0.1 * std::sqrt(scale[i] * scale[j]);
      S[i * n + j] = {w * Uniform(rng, -1, 1), w * Uniform(rng, -1, 1), w * Uniform(rng, -1, 1),
                      w * Uniform(rng, -1, 1)};
    }
  }
  const std::size_t dim = 2 * n;
  Motion out;
  out.S.assign(dim * dim, 0);
  out.A.assign(dim * dim, 0);
  std::vector<double>& A = out.A;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = std::pow(10.0, Uniform(rng, -3, 0)), g = Uniform(rng, 0, 1);
    out.D.push_back({a, -g, g, a});
    for (std::size_t j = 0; j < n; ++j) {
      const std::array<double, 4>& k = S[i * n + j];
      out.S[(2 * i) * dim + 2 * j] = k[0];
      out.S[(2 * i) * dim + 2 * j + 1] = k[1];
      out.S[(2 * i + 1) * dim + 2 * j] = k[2];
      out.S[(2 * i + 1) * dim + 2 * j + 1] = k[3];
      // -(a I + g Omega) k, Omega = [[0, -1], [1, 0]].
      A[(2 * i) * dim + 2 * j] = -(a * k[0] - g * k[2]);
      A[(2 * i) * dim + 2 * j + 1] = -(a * k[1] - g * k[3]);
      A[(2 * i + 1) * dim + 2 * j] = -(g * k[0] + a * k[2]);
      A[(2 * i + 1) * dim + 2 * j + 1] = -(g * k[1] + a * k[3]);
    }
    if (!own) continue;
    // The eigenvalues of its own block [[p, q], [r, t]], in long double.
    const long double p = A[(2 * i) * dim + 2 * i], q = A[(2 * i) * dim + 2 * i + 1];
    const long double r = A[(2 * i + 1) * dim + 2 * i], t = A[(2 * i + 1) * dim + 2 * i + 1];
    const long double mean = (p + t) / 2, disc = (p - t) * (p - t) / 4 + q * r;
    if (disc >= 0) {
      const long double root = std::sqrt(disc);
      // The smaller root by the product of the two, free of cancellation.
      const long double big = mean + (mean >= 0 ? root : -root);
      own->emplace_back(big, 0);
      own->emplace_back(big != 0 ? (p * t - q * r) / big : mean - root, 0);
    } else {
      own->emplace_back(mean, std::sqrt(-disc));
      own->emplace_back(mean, -std::sqrt(-disc));
    }
  }
  return out;
}

std::vector<std::complex<long double>> Reference(const std::vector<double>& a, std::size_t dim) {
  LongMatrix m(dim, dim);
  for (std::size_t p = 0; p < dim; ++p)
    for (std::size_t q = 0; q < dim; ++q) m(p, q) = a[p * dim + q];
  const Eigen::ComplexEigenSolver<LongMatrix> solver(m, false);
  EXPECT_EQ(solver.info(), Eigen::Success);
  std::vector<std::complex<long double>> out;
  for (Eigen::Index k = 0; k < solver.eigenvalues().size(); ++k) out.push_back(solver.eigenvalues()(k));
  return out;
}

// Matches each eigenvalue of the reference with one of `found` (each
// used once): the largest distance relative to the reference's magnitude,
// and the rightmost real parts of both.
struct Matched {
  double relative = 0, rightFound = -HUGE_VAL, rightReference = -HUGE_VAL;
};
Matched Match(const std::vector<std::complex<long double>>& reference,
              const std::vector<std::complex<double>>& found) {
  Matched m;
  std::vector<bool> used(found.size(), false);
  for (const auto& r : reference) {
    const std::complex<double> ref(static_cast<double>(r.real()), static_cast<double>(r.imag()));
    std::size_t best = found.size();
    for (std::size_t k = 0; k < found.size(); ++k) {
      if (!used[k] && (best == found.size() || std::abs(found[k] - ref) < std::abs(found[best] - ref)))
        best = k;
    }
    if (best == found.size()) return {HUGE_VAL};
    used[best] = true;
    m.relative = std::max(m.relative, std::abs(found[best] - ref) / std::abs(ref));
    m.rightReference = std::max(m.rightReference, ref.real());
    m.rightFound = std::max(m.rightFound, found[best].real());
  }
  return m;
}

// The mode's share on each element (|v_2i|^2 + |v_2i+1|^2, what the
// stability test weighs) of the eigenvectors of the two rightmost rates,
// against those of two steps of inverse iteration in long double from
// them: the largest difference.
double ShareError(const std::vector<double>& A, std::size_t dim, const EigenPairs& found) {
  using C = std::complex<long double>;
  std::vector<std::size_t> order(found.values.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return found.values[x].real() > found.values[y].real();
  });
  double worst = 0;
  for (std::size_t r = 0; r < 2 && r < order.size(); ++r) {
    const std::size_t k = order[r];
    LongMatrix m(dim, dim);
    for (std::size_t p = 0; p < dim; ++p)
      for (std::size_t q = 0; q < dim; ++q) m(p, q) = A[p * dim + q];
    // A shift a little off the rate, so that the solve is not singular.
    const C lambda = C(found.values[k]) * C(1 + 1e-9L, 1e-9L);
    for (std::size_t p = 0; p < dim; ++p) m(p, p) -= lambda;
    const Eigen::PartialPivLU<LongMatrix> lu(m);
    Eigen::Matrix<C, Eigen::Dynamic, 1> v(dim);
    for (std::size_t p = 0; p < dim; ++p) v(p) = C(found.vectors[k][p]);
    for (int step = 0; step < 2; ++step) {
      v = lu.solve(v);
      v /= v.norm();
    }
    for (std::size_t i = 0; 2 * i < dim; ++i) {
      const long double ref = std::norm(v(2 * i)) + std::norm(v(2 * i + 1));
      const double got = std::norm(found.vectors[k][2 * i]) + std::norm(found.vectors[k][2 * i + 1]);
      worst = std::max(worst, std::fabs(got - static_cast<double>(ref)));
    }
  }
  return worst;
}

// Chains coupled one way, shuffled: every eigenvalue, down to those 12
// decades below the largest, to a millionth of itself (the exact ones are
// the elements' own), each growing mode found, and the rightmost modes'
// shares on the elements as inverse iteration in long double gives them.
TEST(EigenSolversTest, DenseMotionOverTwelveDecadesFindsEveryRateOfAOneWayChain) {
  int growing = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::size_t n = 2 + seed % 23, dim = 2 * n;
    std::vector<std::complex<long double>> exact;
    const Motion motion = MotionMatrix(seed, n, true, &exact);
    const std::vector<double>& A = motion.A;
    EigenPairs found;
    ASSERT_TRUE(MotionEigen(motion.S, motion.D, true, -HUGE_VAL, found)) << "seed " << seed;
    ASSERT_EQ(found.values.size(), dim);
    const Matched m = Match(exact, found.values);
    EXPECT_LE(m.relative, 1e-6) << "seed " << seed;
    EXPECT_EQ(m.rightFound > 0, m.rightReference > 0) << "seed " << seed;
    // Asked only whether a rate lies right of 0, the same answer.
    EigenPairs asked;
    ASSERT_TRUE(MotionEigen(motion.S, motion.D, false, 0, asked)) << "seed " << seed;
    EXPECT_EQ(std::any_of(asked.values.begin(), asked.values.end(),
                          [](const std::complex<double>& v) { return v.real() > 0; }),
              m.rightReference > 0)
        << "seed " << seed;
    EXPECT_LE(ShareError(A, dim, found), 1e-6) << "seed " << seed;
    growing += m.rightReference > 0 ? 1 : 0;
  }
  EXPECT_GT(growing, 10);  // the table holds growing modes
  EXPECT_LT(growing, 290);
}

// Couplings every way: Eigen's complex solver in long double on the matrix
// as it stands (unbalanced) is the reference; the rates agree where it
// resolves them (to 1e-4 of themselves, its roundings of the largest
// entries reaching the smallest rates), the rightmost real part has one
// sign, and the rightmost modes' shares on the elements are those of
// inverse iteration in long double.
TEST(EigenSolversTest, DenseMotionOverTwelveDecadesMatchesTheLongDoubleSolve) {
  int growing = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    const std::size_t n = 2 + seed % 23, dim = 2 * n;
    const Motion motion = MotionMatrix(seed, n);
    const std::vector<double>& A = motion.A;
    EigenPairs found;
    ASSERT_TRUE(MotionEigen(motion.S, motion.D, true, -HUGE_VAL, found)) << "seed " << seed;
    const Matched m = Match(Reference(A, dim), found.values);
    EXPECT_LE(m.relative, 1e-4) << "seed " << seed;
    EXPECT_EQ(m.rightFound > 0, m.rightReference > 0) << "seed " << seed;
    EXPECT_LE(ShareError(A, dim, found), 1e-6) << "seed " << seed;
    growing += m.rightReference > 0 ? 1 : 0;
  }
  EXPECT_GT(growing, 10);
  EXPECT_LT(growing, 290);
}

TEST(EigenSolversTest, DenseRefusesWhatItCannotSolve) {
  EigenPairs out;
  std::vector<double> a{1, 2, NAN, 4};
  EXPECT_FALSE(DenseEigen(a, 2, false, out));
  EXPECT_TRUE(DenseEigen({}, 0, false, out));
  EXPECT_TRUE(out.values.empty());
}

// A product that counts its calls.
struct Counted {
  const std::vector<double>* a;
  std::size_t dim;
  long calls = 0;
  long endAt = -1;  // the call that asks to end (-1: none)
  Product Op() {
    return [this](const double* x, double* y) {
      if (calls++ == endAt) return false;
      for (std::size_t p = 0; p < dim; ++p) {
        double s = 0;
        for (std::size_t q = 0; q < dim; ++q) s += (*a)[p * dim + q] * x[q];
        y[p] = s;
      }
      return true;
    };
  }
};

// The largest eigenvalues by magnitude of a motion matrix's inverse (its
// rates nearest 0), matrix-free, are dense ones.
TEST(EigenSolversTest, ArnoldiFindsTheLargestOfAMatrixFreeOperator) {
  const std::size_t n = 40, dim = 2 * n;
  const std::vector<double> A = MotionMatrix(7, n).A;
  Eigen::MatrixXd m(dim, dim);
  for (std::size_t p = 0; p < dim; ++p)
    for (std::size_t q = 0; q < dim; ++q) m(p, q) = A[p * dim + q];
  const Eigen::MatrixXd inv = m.inverse();
  std::vector<double> ai(dim * dim);
  for (std::size_t p = 0; p < dim; ++p)
    for (std::size_t q = 0; q < dim; ++q) ai[p * dim + q] = inv(p, q);
  Counted op{&ai, dim};
  EigenPairs found, all;
  ASSERT_TRUE(LargestEigen(op.Op(), dim, 6, 24, Cap{300, 1e-10}, found));
  ASSERT_TRUE(DenseEigen(ai, dim, false, all));
  std::vector<double> mags;
  for (const auto& v : all.values) mags.push_back(std::abs(v));
  std::sort(mags.rbegin(), mags.rend());
  ASSERT_EQ(found.values.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(std::abs(found.values[k]), mags[k], 1e-8 * mags[0]) << k;
    // Its vector is one of the operator.
    double residual = 0;
    for (std::size_t p = 0; p < dim; ++p) {
      std::complex<double> s = -found.values[k] * found.vectors[k][p];
      for (std::size_t q = 0; q < dim; ++q) s += ai[p * dim + q] * found.vectors[k][q];
      residual = std::max(residual, std::abs(s));
    }
    EXPECT_LE(residual, 1e-7 * mags[0]);
  }
  // Capped: one restart does not find them; a product that asks to end
  // ends the solve unsolved.
  Counted capped{&ai, dim};
  EXPECT_FALSE(LargestEigen(capped.Op(), dim, 6, 8, Cap{1, 1e-14}, found));
  Counted ended{&ai, dim, 0, 5};
  EXPECT_FALSE(LargestEigen(ended.Op(), dim, 6, 24, Cap{300, 1e-10}, found));
  EXPECT_FALSE(LargestEigen(op.Op(), dim, 6, 7, Cap{}, found));  // Krylov space too small
}

TEST(EigenSolversTest, LanczosFindsTheSmallestOfASymmetricOperator) {
  const std::size_t dim = 120;
  std::mt19937 rng(11);
  std::vector<double> s(dim * dim, 0);
  for (std::size_t p = 0; p < dim; ++p) {
    s[p * dim + p] = Uniform(rng, -0.2, 2);
    for (std::size_t q = 0; q < p; ++q) {
      const double v = rng() % 10 == 0 ? Uniform(rng, -0.1, 0.1) : 0;
      s[p * dim + q] = s[q * dim + p] = v;
    }
  }
  Eigen::MatrixXd m(dim, dim);
  for (std::size_t p = 0; p < dim; ++p)
    for (std::size_t q = 0; q < dim; ++q) m(p, q) = s[p * dim + q];
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> dense(m);
  Counted op{&s, dim};
  EigenPairs found;
  ASSERT_TRUE(SmallestSymmetricEigen(op.Op(), dim, 2, 24, Cap{300, 1e-10}, found));
  ASSERT_EQ(found.values.size(), 2u);
  EXPECT_NEAR(found.values[0].real(), dense.eigenvalues()(0), 1e-8);
  EXPECT_NEAR(found.values[1].real(), dense.eigenvalues()(1), 1e-8);
  Counted ended{&s, dim, 0, 3};
  EXPECT_FALSE(SmallestSymmetricEigen(ended.Op(), dim, 2, 24, Cap{300, 1e-10}, found));
  EXPECT_FALSE(SmallestSymmetricEigen(op.Op(), dim, 2, 24, Cap{1, 1e-14}, found));
}

// GMRES, preconditioned by the inverse of each 2 x 2 diagonal block, on a
// system whose blocks span 12 decades: the solution of a dense solve, to
// the tolerance asked; capped or ended it reports no solution.
TEST(EigenSolversTest, GmresSolvesAPreconditionedSystem) {
  const std::size_t n = 60, dim = 2 * n;
  const std::vector<double> A = MotionMatrix(21, n).A;
  std::vector<double> blocks(dim * dim, 0);
  Eigen::MatrixXd m(dim, dim);
  for (std::size_t p = 0; p < dim; ++p)
    for (std::size_t q = 0; q < dim; ++q) m(p, q) = A[p * dim + q];
  for (std::size_t i = 0; i < n; ++i) {
    const Eigen::Matrix2d inv = m.block<2, 2>(2 * i, 2 * i).inverse();
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) blocks[(2 * i + r) * dim + 2 * i + c] = inv(r, c);
  }
  std::vector<double> b(dim);
  for (std::size_t k = 0; k < dim; ++k) b[k] = std::sin(0.3 * static_cast<double>(k) + 1);
  const Eigen::VectorXd exact = m.fullPivLu().solve(Eigen::Map<const Eigen::VectorXd>(b.data(), dim));
  Counted a{&A, dim}, p{&blocks, dim};
  std::vector<double> x;
  ASSERT_TRUE(SolveIterative(a.Op(), p.Op(), b, 40, Cap{400, 1e-12}, x));
  double err = 0;
  for (std::size_t k = 0; k < dim; ++k) err = std::max(err, std::fabs(x[k] - exact(k)));
  EXPECT_LE(err, 1e-6 * exact.cwiseAbs().maxCoeff());
  Counted capped{&A, dim};
  x.clear();
  EXPECT_FALSE(SolveIterative(capped.Op(), p.Op(), b, 40, Cap{2, 1e-12}, x));
  Counted ended{&A, dim, 0, 3};
  x.clear();
  EXPECT_FALSE(SolveIterative(ended.Op(), p.Op(), b, 40, Cap{400, 1e-12}, x));
}

}  // namespace
}  // namespace qv::rest
