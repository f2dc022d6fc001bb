// The closed-form field of one uniformly charged rectangular face, and the
// sample-grid rule that places the points at which the demagnetizing
// factors and the interaction coefficients average that field.
//
// The field law is that of Gaussian units without the 4 pi factor: a
// surface charge density sigma (emu/cm^3) on a face gives at a point A the
// integral of sigma (A - B) / |A - B|^3 over the face points B, in Oe.
#pragma once

#include <cstdint>
#include <vector>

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

// Which face kernel the table builds use.  Scalar evaluates one sample at
// a time with FaceTermsAt.  Vector evaluates several samples at once (float
// roots and products 8 or 16 wide, the double logarithms and arc tangents
// 4 or 8 wide) on the widest instruction set the processor has, or falls
// back to the scalar kernel when it has neither AVX2 nor AVX-512.  Both
// store the same bits: every sample with a zero product in a logarithm
// (the degenerate-log limit or a term of 0) and every sample with a vector
// logarithm or arc tangent whose double result lies too close to a
// rounding boundary of the float it is rounded to is evaluated by
// FaceTermsAt instead; the other rules (a ratio that is not a positive
// finite number, w = 0) give exactly the scalar zeros.
enum class FaceKernel : int { Scalar = 0, Vector = 1 };

// Instruction sets of the vector kernel, in increasing width.
enum class VectorIsa : int { None = 0, Avx2 = 1, Avx512 = 2 };

// The widest instruction set the vector kernel can use on this processor
// (AVX2 needs AVX2 and FMA, AVX-512 needs AVX-512F, each with the
// operating system's support for the wider registers).
VectorIsa DetectedVectorIsa();

// The instruction set a kernel setting runs on: None for Scalar.
VectorIsa IsaOf(FaceKernel kernel);

// Face terms of n samples at once, structure of arrays: sample s has the
// coordinates p1[s], p2[s], q1[s], q2[s], w[s] of FaceTermsAt and gets its
// terms in Lp[s], Lq[s], W[s].  Every result has the bits FaceTermsAt
// gives.  isa above DetectedVectorIsa() runs on the detected one; None
// loops over FaceTermsAt.  Every array, the four scratch arrays included,
// must have room for n rounded up to kFaceBatchPad samples: the vector
// kernels fill the inputs past n with padding and evaluate it too.
inline constexpr long kFaceBatchPad = 16;
struct FaceBatch {
  float* p1 = nullptr;
  float* p2 = nullptr;
  float* q1 = nullptr;
  float* q2 = nullptr;
  float* w = nullptr;
  float* Lp = nullptr;
  float* Lq = nullptr;
  float* W = nullptr;
  float* scratch[4] = {};
};
void FaceTermsBatch(VectorIsa isa, long n, const FaceBatch& batch);

// One input coordinate of the faces of a row of samples along x: a
// constant c, or x, -x, x - c or c - x, where x = (k + 0.5) dx + ox is
// the coordinate of the row's sample k (each formed as written, in float).
struct RowInput {
  enum Kind : int8_t { kConst, kX, kNegX, kXMinusC, kCMinusX };
  Kind kind = kConst;
  float c = 0;
};
struct RowFace {
  RowInput p1, p2, q1, q2, w;
};

// Fills the batch inputs of `count` faces of a row of n samples: face f's
// sample k at f n + k.  The arrays must have room for count n +
// kFaceBatchPad samples (the vector kernels write whole vectors).
void FillFaceRow(VectorIsa isa, long n, float dx, float ox, const RowFace* faces, int count,
                 const FaceBatch& batch);

// The arrays of one batch of up to n samples, with room for the padding
// of FaceTermsBatch and FillFaceRow.
struct FaceBatchBuffers {
  explicit FaceBatchBuffers(long n);
  void Set(long s, float p1, float p2, float q1, float q2, float w) {
    const auto i = static_cast<std::size_t>(s);
    P1[i] = p1, P2[i] = p2, Q1[i] = q1, Q2[i] = q2, Wn[i] = w;
  }
  FaceBatch View();
  std::vector<float> P1, P2, Q1, Q2, Wn;  // inputs
  std::vector<float> Lp, Lq, W;           // terms
  std::vector<float> scratch[4];
};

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

// The smallest of the edges Lx, Ly, Lz (nm): Lx, replaced by Ly when Ly
// is smaller, then by Lz when Lz is smaller.  The sample grid and the
// current kernel's cell grid count their cells from it.
inline float SmallestEdge(float Lx, float Ly, float Lz) {
  float m = Lx;
  if (Ly < m) m = Ly;
  if (Lz < m) m = Lz;
  return m;
}

// True when every edge is positive and finite.  An element with any other
// edge is inert: it has no tables, zero factors, overlaps and shares.
bool EdgesUsable(float Lx, float Ly, float Lz);

}  // namespace qv
