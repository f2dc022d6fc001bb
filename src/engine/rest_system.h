// The linear algebra of the judgement of rest (rest_judgement.h): the
// linearised torque balance of the moving elements at an iterate, the
// Newton step toward the rest the motion reaches, and the modes of the
// linearised motion about a rest.
//
// S is the stiffness (Oe per radian) in the elements' normal planes: each
// element's own 2 x 2 block and, for every coupling, minus the projected
// derivative of the element's field by its moving source's direction.  With
// r the torque (the field normal to M, Oe) the linearised Landau-Lifshitz
// motion is dx/dt = D (r - S x), D_i = a'_i I + g'_i Omega per element
// (Omega the quarter turn in its normal plane, a' and g' per ns and Oe).
// Its modes are those of -D S; a rest is kept where none of them grows.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/eigen_solvers.h"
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

// The linear system at one iterate.
struct System {
  const Couplings* couplings = nullptr;
  std::vector<B2> self;     // per element
  std::vector<B2> coupled;  // per coupling entry, projected
  std::vector<double> alpha, gamma;  // a', g' per element, 1/(ns Oe)
  std::vector<double> weight;        // each element's moment, |Ms| x volume
  // Per element, the stiffness below which the calculation resolves none
  // (Oe per radian): a few tens of roundings of what its stiffness is made
  // of, the whole self field included.  A direction softer than that is
  // neutral.
  std::vector<double> noise;
  // Per element, the projector (in its normal plane) onto its neutral
  // directions: those whose own stiffness is below its noise.
  std::vector<B2> neutral;
};

// y := S x.
void Stiffness(const System& s, const std::vector<double>& x, std::vector<double>& y);

// The displacement x (radians, in the normal planes) from the present
// iterate to the rest the linearised motion comes to, from the torques r:
// S x = r where the stiffness resolves the rest, and along neutral
// directions the drift the precession gives the motion while the stiff
// directions settle (the limit of (S + e D^-1) x = r as e falls to the
// noise).  Solved by Eigen's restarted GMRES, preconditioned by each
// element's own regularised block, until the correction the residual still
// asks for is below `accuracy` radians for every element (at most
// 160 products).  pump() is asked before every product; true
// (a stop) leaves it unsolved.  False when unsolved.  Starts from y where
// it holds one value per unknown (a solve to a coarser accuracy carried on),
// else from 0.
bool RestDisplacement(const System& s, const std::vector<double>& r, double accuracy,
                      std::vector<double>& x, const Pump& pump);

// Whether the linearised motion about the rest at s keeps it: no mode of
// -D S grows faster than the calculation resolves for the elements the mode
// moves (rest_modes.cpp); Unknown when a solve did not converge within its
// cap or a stop was requested on the way.
Stability MotionStability(const System& s, const Pump& pump);

// The rate of the linearised motion below which none counts for element i
// (1/ns): its noise stiffness times the magnitude of its D.
double MotionNoise(const System& s, std::size_t i);

// The regularised own block of element i (Oe per radian): S_ii + P e_i
// D_i^-1, e_i its noise stiffness times |D_i|, P the projector onto its
// neutral directions plus a thousandth of the identity (which keeps a
// direction neutral only with the others, as the joint turn of two
// exchange-coupled elements with no other stiffness, from a singular solve
// and moves no other rest by more than a thousandth of what the noise
// resolves).
B2 RegularisedSelf(const System& s, std::size_t i);

// y := (S + e D^-1) x, the regularised stiffness (RegularisedSelf in place
// of each element's own block).
void RegularisedStiffness(const System& s, const std::vector<double>& x, std::vector<double>& y);

// The regularised stiffness as a dense 2n x 2n matrix (row major).
void DenseRegularisedStiffness(const System& s, std::vector<double>& S);

// That product as the iterative solves take it, asking pump() first (true:
// a stop, the solve ends).  Holds references to s and pump.
Product RegularisedProduct(const System& s, const Pump& pump);

// The inverses of every element's regularised own block; false when one is
// singular.
bool RegularisedInverses(const System& s, std::vector<B2>& inverse);

// y := m x, m one 2 x 2 block per element.
void BlockTimes(const std::vector<B2>& m, const double* x, double* y);

}  // namespace qv::rest
