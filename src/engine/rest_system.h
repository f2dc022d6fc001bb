// The linear algebra of the judgement of rest (rest_judgement.h): the
// Newton system of the moving elements' torque balance at an iterate, its
// solves, and whether the rest it finds is one the motion keeps.
//
// S is the stiffness (Oe per radian) in the elements' normal planes: each
// element's own 2 x 2 block and, for every coupling, minus the projected
// derivative of the element's field by its moving source's direction.  The
// linearised Landau-Lifshitz motion about a rest is dx/dt = -D S x with
// D_i = a'_i I + g'_i Omega per element (Omega the quarter turn in its
// normal plane).  Where the couplings are reciprocal (W S symmetric, W the
// elements' moments) W S is the energy's curvature, and the rest is stable
// when that curvature has no negative mode; where they are not (the same
// exchange field both ways between elements of different moment, or a
// coupling one way only) no energy governs the motion, and the rest is
// stable when no mode of -D S grows.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/moving_couplings.h"
#include "engine/rest_judgement.h"
#include "engine/rest_stiffness.h"

namespace qv::rest {

// The couplings between the moving elements as the judgement reads them:
// the blocks of the flat arrays (MovingCouplings, built once per table
// update), for each target i the entries start[i] .. start[i + 1] - 1 of
// one run, each the derivative of i's effective field by the direction of
// a moving source.
struct Couplings {
  const MovingCouplings::Source* base = nullptr;
  std::vector<std::size_t> start;
  const MovingCouplings::Source& operator[](std::size_t k) const { return base[k]; }
  std::size_t Count() const { return start.empty() ? 0 : start.back(); }
};

// Asked between pieces of a long computation: pumps events when they are
// due; true when a stop was requested there.
using Pump = std::function<bool()>;

// The linear system of one Newton step at an iterate.
struct System {
  const Couplings* couplings = nullptr;
  std::vector<B2> self;     // per element
  std::vector<B2> coupled;  // per coupling entry, projected
  std::vector<double> w;    // each element's moment over the heaviest's
  std::vector<double> alpha, gamma;  // a', g' per element, 1/(ns Oe)
  double shift = 0;        // weighted curvature below which none counts (a few roundings)
  double motionNoise = 0;  // rate of the linearised motion below which none counts, 1/ns
  bool reciprocal = true;  // W S symmetric within kReciprocal
};

// The largest relative asymmetry of W S's couplings that still counts as
// reciprocal: the magnetostatic couplings, averaged over sample points, are
// reciprocal to about 1e-5.
inline constexpr double kReciprocal = 1e-3;

// The relative asymmetry of W S: |W S x - (W S)^T x| over their sizes, for
// a spread x.
double Asymmetry(const System& s);

// S as a dense matrix (2n x 2n, row major).
std::vector<double> Dense(const System& s);

// Solves A x = b in place (A n x n, row major) by Gaussian elimination with
// partial pivoting; false when a pivot is negligible against the largest
// entry (the stiffness is singular there).
bool Solve(std::vector<double>& A, std::vector<double>& b, std::size_t n);

// Whether the rest at S (dense, Dense(s)) is stable: the curvature's
// modes where the couplings are reciprocal, else the eigenvalues of D S
// (Untested only where those are not found).
Stability StabilityDense(const System& s, const std::vector<double>& S);

struct Iterated {
  bool solved = false;      // the residual's correction fell below the accuracy asked
  bool indefinite = false;  // a direction of negative curvature was met: not a minimum
};

// Solves S y = r on the sparse couplings until the correction the residual
// still asks for is below `accuracy` radians for every element: by
// conjugate gradients on the curvature where the couplings are reciprocal
// (meeting negative curvature leaves it, indefinite), else by restarted
// GMRES.  Both are preconditioned by each element's own block.  pump() is
// asked before every iteration; true (a stop) leaves the solve unsolved.
Iterated SolveSparse(const System& s, const std::vector<double>& r, double accuracy,
                     std::vector<double>& y, const Pump& pump);

// Whether the rest is stable, on the sparse couplings: reciprocal, the
// curvature has no negative mode (block dominance, else a
// conjugate-gradient solve that meets none); otherwise Untested (no
// bounded search finds the growing modes of a large motion that no energy
// governs: the solver turns the device off the rest to see).
Stability StabilitySparse(const System& s, const Pump& pump);

}  // namespace qv::rest
