// The engine's eigenvalue and linear solves, on Eigen 3.4 and Spectra 1.0
// (the Debian packages libeigen3-dev and libspectra-dev): the dense
// eigenvalues of a small motion matrix, the extreme eigenvalues of a large
// operator known only by its product, and a preconditioned iterative
// linear solve.  Every solve says whether it converged; none is iterated
// without a cap.  The interface holds standard types only, so that no
// other file sees the libraries.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <functional>
#include <vector>

namespace qv::rest {

using Complex = std::complex<double>;

// The eigenpairs a solve found: values[k] with its unit eigenvector
// vectors[k] (empty when they were not asked for).
struct EigenPairs {
  std::vector<Complex> values;
  std::vector<std::vector<Complex>> vectors;
};

// Every eigenvalue of the n x n real matrix a (row major), with their
// eigenvectors when `withVectors`.  The matrix is first balanced (a
// diagonal similarity by powers of two, exact, which evens its rows and
// columns: the motion of elements whose stiffness spans many decades),
// then reduced to real Schur form by Eigen's EigenSolver.  False when the
// QR iteration did not converge: nothing is then known of the spectrum.
bool DenseEigen(const std::vector<double>& a, std::size_t n, bool withVectors, EigenPairs& out);

// Every eigenpair of the motion -D S of n elements: S the stiffness (2n x
// 2n, row major, Oe per radian), d each element's 2 x 2 block of D (row
// major).  Its rates span as many decades as the stiffness, more than one
// QR solve resolves (it resolves each rate to its roundings of the largest
// ones): the rates above the geometric middle of the spectrum come from
// the motion (DenseEigen), those below from its inverse -S^-1 D^-1 (S
// inverted as T (T S T)^-1 T, T each element's scale, which holds no
// grading), each side where it resolves them; where S is singular (no
// stiffness along some direction at all) from the motion alone, and from
// the motion alone too where every rate it gives lies left of the real
// part `asked` by far more than its roundings (1e-9 of |A|; -infinity: both
// sides always).  False when a solve failed.
bool MotionEigen(const std::vector<double>& s, const std::vector<std::array<double, 4>>& d,
                 bool withVectors, double asked, EigenPairs& out);

// y := Op x for vectors of the operator's dimension; false asks the solve
// to end unsolved (a stop requested at a pump inside the product).
using Product = std::function<bool(const double* x, double* y)>;

// A cap on a large solve: its iterations (restarts of an eigenvalue
// solve, iterations of a linear one) and its relative tolerance.
struct Cap {
  int iterations = 200;
  double tolerance = 1e-8;
};

// The `count` eigenvalues of largest magnitude of the real operator of
// dimension `dim` given by its product, with their eigenvectors, by
// Spectra's restarted Arnoldi iteration (GenEigsSolver) on a Krylov space
// of `krylov` vectors.  False when it did not converge within the cap or
// the product asked it to end.  Needs count + 2 <= krylov <= dim.
bool LargestEigen(const Product& op, std::size_t dim, std::size_t count, std::size_t krylov,
                  const Cap& cap, EigenPairs& out);

// The `count` smallest (most negative) eigenvalues of the symmetric
// operator of dimension `dim` given by its product, with their
// eigenvectors, by Spectra's restarted Lanczos iteration (SymEigsSolver).
// False when it did not converge within the cap or the product asked it to
// end.  Needs count < krylov <= dim.
bool SmallestSymmetricEigen(const Product& op, std::size_t dim, std::size_t count,
                            std::size_t krylov, const Cap& cap, EigenPairs& out);

// Solves A x = b for the operator A given by its product, preconditioned
// from the left by the operator M^-1 given by its product, by Eigen's
// restarted GMRES (Krylov space of `restart` vectors) from x as given,
// until |M^-1 (b - A x)| <= cap.tolerance |M^-1 b| or cap.iterations.
// False when it did not reach the tolerance or a product asked it to end.
bool SolveIterative(const Product& a, const Product& preconditioner, const std::vector<double>& b,
                    int restart, const Cap& cap, std::vector<double>& x);

}  // namespace qv::rest
