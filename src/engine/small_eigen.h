// Eigenvalues of a small dense real matrix (up to a few hundred rows): the
// judgement of rest asks where the linearised motion about a rest decays,
// which for couplings that are not reciprocal no symmetric curvature says.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace qv {

// The n eigenvalues of the n x n matrix a (row major, taken by value and
// used as work space), by reduction to Hessenberg form with Householder
// reflections and Francis double-shift QR steps.  False when the QR steps
// do not converge (then `values` holds what was found so far, in no order).
bool Eigenvalues(std::vector<double> a, std::size_t n, std::vector<std::complex<double>>& values);

}  // namespace qv
