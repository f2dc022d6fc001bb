// Eigenvalues and eigenvectors of small dense real matrices (up to a few
// hundred rows): the judgement of rest asks where the linearised motion
// about a rest decays, which for couplings that are not reciprocal no
// symmetric curvature says, and for the modes of its Rayleigh-Ritz steps.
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

// The eigenvector of the small matrix h (k x k, row major) for its
// eigenvalue theta, of unit length, by inverse iteration.
std::vector<std::complex<double>> Eigenvector(const std::vector<double>& h, std::size_t k,
                                              std::complex<double> theta);

// The eigenvalues (ascending) and eigenvectors (columns of v, row major
// k x k) of a small symmetric matrix a (k x k, taken by value), by cyclic
// Jacobi rotations.
void SymmetricEigen(std::vector<double> a, std::size_t k, std::vector<double>& values,
                    std::vector<double>& v);

}  // namespace qv
