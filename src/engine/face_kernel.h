// The closed-form field of one uniformly charged rectangular face, and the
// sample-grid rule that places the points at which the demagnetizing
// factors and the interaction coefficients average that field.
//
// The field law is that of Gaussian units without the 4 pi factor: a
// surface charge density sigma (emu/cm^3) on a face gives at a point A the
// integral of sigma (A - B) / |A - B|^3 over the face points B, in Oe.
#pragma once

#include <cstdint>

namespace qv {

// The three field components of a face carrying unit surface charge, at one
// sample: Lq along increasing p, Lp along increasing q, W along increasing
// w (the face's own coordinates, see FaceTermsAt).
struct FaceTerms {
  float Lp = 0;
  float Lq = 0;
  float W = 0;
};

// Face terms at a sample whose coordinates relative to the face are p1, p2
// (measured from the face's two edges across p), q1, q2 (likewise across
// q) and w (distance from the face plane, signed).  Every factor, product,
// root and term is a 32-bit float; logarithms and arc tangents are
// evaluated in double precision and rounded.  When a factor p + r of a
// logarithm is exactly zero (a sample on the extension of a face edge),
// the finite limit of the ratio is used instead of dropping the term.
FaceTerms FaceTermsAt(float p1, float p2, float q1, float q2, float w);

// Sample counts of an element along x, y and z.
struct SampleGrid {
  int16_t nx = 0, ny = 0, nz = 0;
  int32_t Count() const { return int32_t{nx} * ny * nz; }
};

// Sample-grid rule for edges Lx, Ly, Lz (nm, all positive and finite): the
// smallest edge gets 3 samples and every other edge 3 x (its length /
// smallest edge), rounded half to even; when any edge would need more than
// 100, counts are capped at 100 and the edges with 3 samples get one.
SampleGrid SampleGridRule(float Lx, float Ly, float Lz);

// True when every edge is positive and finite.  An element with any other
// edge is inert: it has no tables, zero factors, overlaps and shares.
bool EdgesUsable(float Lx, float Ly, float Lz);

}  // namespace qv
