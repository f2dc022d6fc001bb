#include "engine/eigen_solvers.h"

#include <Eigen/Core>
#include <Eigen/Eigenvalues>
#include <Spectra/GenEigsSolver.h>
#include <Spectra/SymEigsSolver.h>
#include <unsupported/Eigen/IterativeSolvers>

#include <Eigen/LU>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qv::rest {
namespace {
class ProductMatrix;
}  // namespace
}  // namespace qv::rest

template <>
struct Eigen::internal::traits<qv::rest::ProductMatrix>
    : public Eigen::internal::traits<Eigen::SparseMatrix<double>> {};

namespace qv::rest {
namespace {

// An operator known by its product, as Eigen's iterative solvers and
// Spectra's solvers take one.  A product that asks to end sets `ended`
// and gives 0, which the caller then reads as no result.
class ProductMatrix : public Eigen::EigenBase<ProductMatrix> {
 public:
  using Scalar = double;
  using RealScalar = double;
  using StorageIndex = int;
  enum { ColsAtCompileTime = Eigen::Dynamic, MaxColsAtCompileTime = Eigen::Dynamic, IsRowMajor = false };

  ProductMatrix(const Product& op, std::size_t dim) : op_(&op), dim_(static_cast<Eigen::Index>(dim)) {}
  Eigen::Index rows() const { return dim_; }
  Eigen::Index cols() const { return dim_; }

  template <typename Rhs>
  Eigen::Product<ProductMatrix, Rhs, Eigen::AliasFreeProduct> operator*(
      const Eigen::MatrixBase<Rhs>& x) const {
    return Eigen::Product<ProductMatrix, Rhs, Eigen::AliasFreeProduct>(*this, x.derived());
  }

  // Spectra's interface.
  void perform_op(const double* x, double* y) const { Apply(x, y); }

  void Apply(const double* x, double* y) const {
    if (ended || !(*op_)(x, y)) {
      ended = true;
      std::fill(y, y + dim_, 0.0);
    }
  }

  mutable bool ended = false;

 private:
  const Product* op_;
  Eigen::Index dim_;
};

// The left preconditioner of the GMRES solve, known by its product.
class ProductPreconditioner {
 public:
  using StorageIndex = int;
  enum { ColsAtCompileTime = Eigen::Dynamic, MaxColsAtCompileTime = Eigen::Dynamic };

  template <typename M>
  ProductPreconditioner& analyzePattern(const M&) { return *this; }
  template <typename M>
  ProductPreconditioner& factorize(const M&) { return *this; }
  template <typename M>
  ProductPreconditioner& compute(const M&) { return *this; }
  Eigen::ComputationInfo info() const { return Eigen::Success; }

  template <typename Rhs>
  Eigen::VectorXd solve(const Eigen::MatrixBase<Rhs>& b) const {
    const Eigen::VectorXd in = b;
    Eigen::VectorXd out(in.size());
    op->Apply(in.data(), out.data());
    return out;
  }

  const ProductMatrix* op = nullptr;
};

}  // namespace
}  // namespace qv::rest

namespace Eigen::internal {

template <typename Rhs>
struct generic_product_impl<qv::rest::ProductMatrix, Rhs, SparseShape, DenseShape, GemvProduct>
    : generic_product_impl_base<qv::rest::ProductMatrix, Rhs,
                                generic_product_impl<qv::rest::ProductMatrix, Rhs>> {
  using Scalar = typename Product<qv::rest::ProductMatrix, Rhs>::Scalar;
  template <typename Dest>
  static void scaleAndAddTo(Dest& dst, const qv::rest::ProductMatrix& lhs, const Rhs& rhs,
                            const Scalar& alpha) {
    const Eigen::VectorXd x = rhs;
    Eigen::VectorXd y(x.size());
    lhs.Apply(x.data(), y.data());
    dst += alpha * y;
  }
};

}  // namespace Eigen::internal

namespace qv::rest {
namespace {

// Balances a (n x n, column major) in place by a diagonal similarity
// D^-1 a D of powers of two, so that each row and its column have about
// the same norm (the scheme of Parlett and Reinsch, as LAPACK's balancing
// without its permutations); d receives the diagonal.  Exact: the
// eigenvalues are those of a, the eigenvectors of a are D times those of
// the balanced matrix.
void Balance(Eigen::MatrixXd& a, Eigen::VectorXd& d) {
  const Eigen::Index n = a.rows();
  d = Eigen::VectorXd::Ones(n);
  constexpr double kRadix = 2, kRadix2 = 4;
  for (int sweep = 0, done = 0; !done && sweep < 100; ++sweep) {
    done = 1;
    for (Eigen::Index i = 0; i < n; ++i) {
      double c = a.col(i).cwiseAbs().sum() - std::fabs(a(i, i));
      double r = a.row(i).cwiseAbs().sum() - std::fabs(a(i, i));
      if (!(c > 0) || !(r > 0) || !std::isfinite(c + r)) continue;
      const double s = c + r;
      double f = 1, g = r / kRadix;
      while (c < g && f < 1e150) f *= kRadix, c *= kRadix2;
      g = r * kRadix;
      while (c >= g && f > 1e-150) f /= kRadix, c /= kRadix2;
      if ((c + r) / f < 0.95 * s) {
        done = 0;
        d(i) *= f;
        a.row(i) /= f;
        a.col(i) *= f;
      }
    }
  }
}

std::vector<Complex> UnitVector(const Eigen::VectorXcd& v) {
  const double len = v.norm();
  std::vector<Complex> out(static_cast<std::size_t>(v.size()));
  for (Eigen::Index k = 0; k < v.size(); ++k)
    out[static_cast<std::size_t>(k)] = len > 0 ? v(k) / len : v(k);
  return out;
}

}  // namespace

namespace {

// Every eigenpair of m (taken by value and balanced), as DenseEigen.
bool DenseEigenOf(Eigen::MatrixXd m, bool withVectors, EigenPairs& out) {
  out = {};
  if (!m.allFinite()) return false;
  Eigen::VectorXd d;
  Balance(m, d);
  const Eigen::EigenSolver<Eigen::MatrixXd> solver(m, withVectors);
  if (solver.info() != Eigen::Success) return false;
  const Eigen::VectorXcd values = solver.eigenvalues();
  for (Eigen::Index k = 0; k < values.size(); ++k) out.values.push_back(values(k));
  if (withVectors) {
    const Eigen::MatrixXcd vectors = solver.eigenvectors();
    for (Eigen::Index k = 0; k < values.size(); ++k)
      out.vectors.push_back(UnitVector(d.cast<Complex>().cwiseProduct(vectors.col(k))));
  }
  return true;
}

Eigen::MatrixXd Dense(const std::vector<double>& a, std::size_t n) {
  const auto size = static_cast<Eigen::Index>(n);
  Eigen::MatrixXd m(size, size);
  for (Eigen::Index p = 0; p < size; ++p)
    for (Eigen::Index q = 0; q < size; ++q)
      m(p, q) = a[static_cast<std::size_t>(p) * n + static_cast<std::size_t>(q)];
  return m;
}

// The largest column sum of |m|.
double OneNorm(const Eigen::MatrixXd& m) { return m.cwiseAbs().colwise().sum().maxCoeff(); }

}  // namespace

bool DenseEigen(const std::vector<double>& a, std::size_t n, bool withVectors, EigenPairs& out) {
  out = {};
  if (n == 0) return true;
  return DenseEigenOf(Dense(a, n), withVectors, out);
}

bool MotionEigen(const std::vector<double>& s, const std::vector<std::array<double, 4>>& d,
                 bool withVectors, double asked, EigenPairs& out) {
  out = {};
  const std::size_t n = d.size(), dim = 2 * n;
  if (n == 0) return true;
  const Eigen::MatrixXd S = Dense(s, dim);
  if (!S.allFinite()) return false;
  const auto size = static_cast<Eigen::Index>(dim);
  Eigen::MatrixXd A(size, size), Dinv = Eigen::MatrixXd::Zero(size, size);
  Eigen::VectorXd t(size);
  for (std::size_t i = 0; i < n; ++i) {
    const auto r = static_cast<Eigen::Index>(2 * i);
    const std::array<double, 4>& b = d[i];
    A.row(r) = -(b[0] * S.row(r) + b[1] * S.row(r + 1));
    A.row(r + 1) = -(b[2] * S.row(r) + b[3] * S.row(r + 1));
    const double det = b[0] * b[3] - b[1] * b[2];
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
    Dinv(r, r) = b[3] / det;
    Dinv(r, r + 1) = -b[1] / det;
    Dinv(r + 1, r) = -b[2] / det;
    Dinv(r + 1, r + 1) = b[0] / det;
    // Each element's own stiffness sets its scale.
    const double own = S.block(r, r, 2, 2).norm();
    t(r) = t(r + 1) = own > 0 ? 1 / std::sqrt(own) : 1;
  }
  // The stiff side: the motion itself.
  EigenPairs stiff;
  if (!DenseEigenOf(A, withVectors, stiff)) return false;
  // Every rate clearly left of the real part asked about (by far more than
  // its roundings of |A| can move it): the finer side changes no answer.
  const double margin = 1e-9 * OneNorm(A);
  if (std::all_of(stiff.values.begin(), stiff.values.end(),
                  [&](const Complex& v) { return v.real() + margin < asked; })) {
    out = std::move(stiff);
    return true;
  }
  // The soft side: its inverse -S^-1 D^-1, S^-1 = T (T S T)^-1 T with T
  // each element's scale, so that the factorised matrix holds no grading.
  const Eigen::FullPivLU<Eigen::MatrixXd> lu(t.asDiagonal() * S * t.asDiagonal());
  if (!lu.isInvertible()) {  // rates at 0 (no stiffness at all): the motion's own are exact there
    out = std::move(stiff);
    return true;
  }
  const Eigen::MatrixXd inverse = -(t.asDiagonal() * lu.inverse() * t.asDiagonal()) * Dinv;
  EigenPairs soft;
  if (!DenseEigenOf(inverse, withVectors, soft)) return false;
  for (Complex& v : soft.values) {
    if (!(std::abs(v) > 0)) return false;
    v = 1.0 / v;
  }
  // Each side resolves an eigenvalue to about its roundings of its own
  // norm over the eigenvalue's distance from 0 (the motion) or from
  // infinity (its inverse): below rho = (|A| / |A^-1|)^1/2 the inverse is
  // the finer.  The k rates of the motion below rho are the inverse's k
  // smallest.
  const double rho = std::sqrt(OneNorm(A) / OneNorm(inverse));
  std::vector<std::size_t> order(soft.values.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    return std::abs(soft.values[x]) < std::abs(soft.values[y]);
  });
  std::size_t k = 0;
  for (std::size_t p = 0; p < stiff.values.size(); ++p) {
    if (std::abs(stiff.values[p]) >= rho) {
      out.values.push_back(stiff.values[p]);
      if (withVectors) out.vectors.push_back(stiff.vectors[p]);
    } else {
      ++k;
    }
  }
  for (std::size_t p = 0; p < k; ++p) {
    out.values.push_back(soft.values[order[p]]);
    if (withVectors) out.vectors.push_back(soft.vectors[order[p]]);
  }
  return true;
}

bool LargestEigen(const Product& op, std::size_t dim, std::size_t count, std::size_t krylov,
                  const Cap& cap, EigenPairs& out) {
  out = {};
  if (!(count + 2 <= krylov && krylov <= dim)) return false;
  ProductMatrix m(op, dim);
  try {
    Spectra::GenEigsSolver<ProductMatrix> solver(m, static_cast<Eigen::Index>(count),
                                                 static_cast<Eigen::Index>(krylov));
    solver.init();
    solver.compute(Spectra::SortRule::LargestMagn, cap.iterations, cap.tolerance);
    if (m.ended || solver.info() != Spectra::CompInfo::Successful) return false;
    const Eigen::VectorXcd values = solver.eigenvalues();
    const Eigen::MatrixXcd vectors = solver.eigenvectors();
    for (Eigen::Index k = 0; k < values.size(); ++k) {
      out.values.push_back(values(k));
      out.vectors.push_back(UnitVector(vectors.col(k)));
    }
  } catch (const std::exception&) {  // a breakdown Spectra reports by throwing
    return false;
  }
  return !out.values.empty();
}

bool SmallestSymmetricEigen(const Product& op, std::size_t dim, std::size_t count,
                            std::size_t krylov, const Cap& cap, EigenPairs& out) {
  out = {};
  if (!(count < krylov && krylov <= dim)) return false;
  ProductMatrix m(op, dim);
  try {
    Spectra::SymEigsSolver<ProductMatrix> solver(m, static_cast<Eigen::Index>(count),
                                                 static_cast<Eigen::Index>(krylov));
    solver.init();
    solver.compute(Spectra::SortRule::SmallestAlge, cap.iterations, cap.tolerance,
                   Spectra::SortRule::SmallestAlge);
    if (m.ended || solver.info() != Spectra::CompInfo::Successful) return false;
    const Eigen::VectorXd values = solver.eigenvalues();
    const Eigen::MatrixXd vectors = solver.eigenvectors();
    for (Eigen::Index k = 0; k < values.size(); ++k) {
      out.values.emplace_back(values(k), 0);
      out.vectors.push_back(UnitVector(vectors.col(k).cast<Complex>()));
    }
  } catch (const std::exception&) {
    return false;
  }
  return !out.values.empty();
}

bool SolveIterative(const Product& a, const Product& preconditioner, const std::vector<double>& b,
                    int restart, const Cap& cap, std::vector<double>& x) {
  const std::size_t dim = b.size();
  x.resize(dim, 0);
  const ProductMatrix m(a, dim), p(preconditioner, dim);
  Eigen::GMRES<ProductMatrix, ProductPreconditioner> solver;
  solver.preconditioner().op = &p;
  solver.set_restart(restart);
  solver.setMaxIterations(cap.iterations);
  solver.setTolerance(cap.tolerance);
  solver.compute(m);
  const Eigen::Map<const Eigen::VectorXd> rhs(b.data(), static_cast<Eigen::Index>(dim));
  const Eigen::Map<const Eigen::VectorXd> guess(x.data(), static_cast<Eigen::Index>(dim));
  const Eigen::VectorXd solved = solver.solveWithGuess(rhs, guess);
  if (m.ended || p.ended || solver.info() != Eigen::Success || !solved.allFinite()) return false;
  for (std::size_t k = 0; k < dim; ++k) x[k] = solved(static_cast<Eigen::Index>(k));
  return true;
}

}  // namespace qv::rest
