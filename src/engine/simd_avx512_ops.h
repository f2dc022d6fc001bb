// The float-vector operations of the engine's AVX-512 kernels (the face
// kernel and the energy search): 16 floats per vector, 16-bit lane masks.
// Internal linkage, no library code: include only from the files compiled
// with -mavx512f (face_kernel_avx512.cpp, energy_search_avx512.cpp), first
// and inside no namespace.
#pragma once

// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined register (_mm512_undefined_ps) and then warn about it, in
// whatever file uses them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace qv {
namespace {

struct Avx512Ops {
  static constexpr int kLanes = 16;
  using VF = __m512;
  using MF = __mmask16;

  static VF Load(const float* p) { return _mm512_loadu_ps(p); }
  static void Store(float* p, VF v) { _mm512_storeu_ps(p, v); }
  static VF Add(VF a, VF b) { return _mm512_add_ps(a, b); }
  static VF Sub(VF a, VF b) { return _mm512_sub_ps(a, b); }
  static VF Mul(VF a, VF b) { return _mm512_mul_ps(a, b); }
  static VF Div(VF a, VF b) { return _mm512_div_ps(a, b); }
  static VF Sqrt(VF a) { return _mm512_sqrt_ps(a); }
  static VF Abs(VF a) { return _mm512_abs_ps(a); }
  static VF Zero() { return _mm512_setzero_ps(); }
  static VF One() { return _mm512_set1_ps(1.0f); }
  static VF Set1(float c) { return _mm512_set1_ps(c); }
  static VF Iota() { return _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }
  static VF Neg(VF a) {  // flips the sign bit, as float negation does
    return _mm512_castsi512_ps(
        _mm512_xor_si512(_mm512_castps_si512(a), _mm512_set1_epi32(static_cast<int>(0x80000000u))));
  }
  static VF Select(MF m, VF a, VF b) { return _mm512_mask_blend_ps(m, b, a); }
  static MF Or(MF a, MF b) { return static_cast<MF>(a | b); }
  static MF And(MF a, MF b) { return static_cast<MF>(a & b); }
  static MF IsZero(VF a) { return _mm512_cmp_ps_mask(a, Zero(), _CMP_EQ_OQ); }
  static MF NotZero(VF a) { return _mm512_cmp_ps_mask(a, Zero(), _CMP_NEQ_UQ); }
  static MF PositiveFinite(VF a) {
    return static_cast<MF>(_mm512_cmp_ps_mask(a, Zero(), _CMP_GT_OQ) &
                           _mm512_cmp_ps_mask(a, _mm512_set1_ps(__builtin_inff()), _CMP_LT_OQ));
  }
  // Ordered comparisons: false where either side is NaN.
  static MF Lt(VF a, VF b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
  static MF Le(VF a, VF b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
  static unsigned Bits(MF m) { return static_cast<unsigned>(m); }
  // The lanes below n.
  static MF FirstLanes(int n) {
    if (n >= kLanes) return static_cast<MF>(0xffff);
    if (n <= 0) return 0;
    return static_cast<MF>((1u << n) - 1u);
  }
  // p[0 .. n - 1] in the first lanes, zeros in the others; reads nothing
  // beyond p[n - 1].
  static VF LoadFirst(const float* p, int n) { return _mm512_maskz_loadu_ps(FirstLanes(n), p); }
  // The doubles s x p[lane], each rounded to float.
  static VF MulRound(double s, const double* p) {
    const __m512d sv = _mm512_set1_pd(s);
    const __m256 lo = _mm512_cvtpd_ps(_mm512_mul_pd(sv, _mm512_loadu_pd(p)));
    const __m256 hi = _mm512_cvtpd_ps(_mm512_mul_pd(sv, _mm512_loadu_pd(p + 8)));
    return _mm512_castpd_ps(
        _mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(lo)), _mm256_castps_pd(hi), 1));
  }

  // Half vectors of floats, the double vectors they widen to (kDLanes
  // lanes) and those doubles' bits as 64-bit integers: the face kernel's
  // double logarithms and arc tangents.
  static constexpr int kDLanes = 8;
  using VH = __m256;
  using VD = __m512d;
  using VI = __m512i;
  static VH LoadHalf(const float* p) { return _mm256_loadu_ps(p); }
  static void StoreHalf(float* p, VH v) { _mm256_storeu_ps(p, v); }
  static VD Widen(VH v) { return _mm512_cvtps_pd(v); }
  static VH Narrow(VD v) { return _mm512_cvtpd_ps(v); }
  static VH AbsHalf(VH a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
  static unsigned HalfGe(VH a, float c) {  // ordered a >= c, one bit per lane
    return static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_cmp_ps(a, _mm256_set1_ps(c), _CMP_GE_OQ)));
  }
  static unsigned HalfIsZero(VH a) {
    return static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_cmp_ps(a, _mm256_setzero_ps(), _CMP_EQ_OQ)));
  }
  static VI Bits64(VD a) { return _mm512_castpd_si512(a); }
  static VI And64(VI a, long long c) { return _mm512_and_si512(a, _mm512_set1_epi64(c)); }
  static VI Sub64(VI a, long long c) { return _mm512_sub_epi64(a, _mm512_set1_epi64(c)); }
  template <int n>
  static VI Shr64(VI a) {
    return _mm512_srli_epi64(a, n);
  }
  static unsigned Zero64(VI a) {  // the lanes that are 0, one bit per lane
    return static_cast<unsigned>(_mm512_cmpeq_epi64_mask(a, _mm512_setzero_si512()));
  }
};

}  // namespace
}  // namespace qv
