// The energy searches of the static solver in one hemisphere of an
// element's easy-axis frame: a coarse search on the SelfEnergy / FieldProj
// tables (10-degree nodes), then a 2-degree and a 1-degree search on the
// analytic energy around the best point so far.
//
// Two kernels store the same result.  Scalar visits the candidate
// directions one at a time.  Vector evaluates 8 or 16 candidates at once
// (one row of azimuths at a time) on the widest instruction set the
// processor has (the face kernel's choice, DetectedVectorIsa) and falls
// back to the scalar kernel when it has neither AVX2 nor AVX-512.  The
// sines and cosines of the whole-degree angles come from one table in
// both, and every vector lane performs the float and double operations of
// the scalar energy in the same order and without fused multiply-adds, so
// each candidate's energy has the same bits; the best candidate is then
// chosen with the scalar rules (coarse: lowest energy, ties to the later
// node; analytic: strictly lower energy, ties to the earlier point), so no
// candidate needs a second, scalar evaluation.
#pragma once

#include <cstdint>

#include "engine/face_kernel.h"

namespace qv {

struct ElemRec;

// Which kernel the static solver's energy searches use.
enum class SearchKernel : int { Scalar = 0, Vector = 1 };

struct SolverSpeedSettings {
  SearchKernel kernel = SearchKernel::Vector;  // Vector is several times faster
};
extern SolverSpeedSettings SolverSpeed;

// The instruction set a kernel setting runs on: None for Scalar.
VectorIsa IsaOf(SearchKernel kernel);

// Best direction of one hemisphere's search: polar angle P and azimuth A
// in the easy-axis frame (whole degrees; they may leave 0..180 and 0..360)
// and its energy.
struct HemisphereBest {
  int P = 10, A = 10;
  float Emin = 0;
};

// The three search stages of element e in hemisphere h (1: polar indices
// 0..9 of the tables, else 9..18) with the energy k x shape energy - r x
// field projection.  isa above DetectedVectorIsa() runs on the detected
// one; None is the scalar kernel.
HemisphereBest SearchHemisphere(VectorIsa isa, const ElemRec& e, float k, float r, int16_t h);

// Frame components of the direction (theta, phi), whole degrees:
// c1 = cos theta, c2 = sin theta sin phi, c3 = sin theta cos phi, the
// sine and cosine of the radians pi x angle / 180 (32-bit pi) evaluated in
// double precision, the products rounded to float once.
struct FrameDir {
  float c1, c2, c3;
};
FrameDir DirOf(int theta, int phi);

// Radians of an angle in degrees with the 32-bit pi: pi x degrees / 180.
float SinglePiRadians(float degrees);

// What the vector stages read: the element's tables and energy constants
// and the whole-degree sine and cosine table (index: degrees - trigMin).
// Plain data only, so that the files built for AVX2 and AVX-512 share no
// inline code with the rest of the program.
struct SearchInput {
  const float* selfEnergy = nullptr;  // 703 values, node (i, j) at i + 19 j
  const float* fieldProj = nullptr;   // 703 values
  const double* sinDeg = nullptr;
  const double* cosDeg = nullptr;
  int trigMin = 0;  // degrees of sinDeg[0] / cosDeg[0]
  float k = 0, r = 0;
  float kHalf = 0;               // k x 0.5
  float N1 = 0, N2 = 0, N3 = 0;  // NAxis1..3
  float D1 = 0, D2 = 0, D3 = 0;  // HDir1..3
};

}  // namespace qv
