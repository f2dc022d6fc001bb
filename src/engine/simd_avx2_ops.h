// The float-vector operations of the engine's AVX2 kernels (the face
// kernel and the energy search): 8 floats per vector, lane masks with all
// bits set in a selected lane.  Internal linkage, no library code: include
// only from the files compiled with -mavx2 (face_kernel_avx2.cpp,
// energy_search_avx2.cpp), inside no namespace.
#pragma once

#include <immintrin.h>

namespace qv {
namespace {

struct Avx2Ops {
  static constexpr int kLanes = 8;
  using VF = __m256;
  using MF = __m256;

  static VF Load(const float* p) { return _mm256_loadu_ps(p); }
  static void Store(float* p, VF v) { _mm256_storeu_ps(p, v); }
  static VF Add(VF a, VF b) { return _mm256_add_ps(a, b); }
  static VF Sub(VF a, VF b) { return _mm256_sub_ps(a, b); }
  static VF Mul(VF a, VF b) { return _mm256_mul_ps(a, b); }
  static VF Div(VF a, VF b) { return _mm256_div_ps(a, b); }
  static VF Sqrt(VF a) { return _mm256_sqrt_ps(a); }
  static VF Abs(VF a) { return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), a); }
  static VF Zero() { return _mm256_setzero_ps(); }
  static VF One() { return _mm256_set1_ps(1.0f); }
  static VF Set1(float c) { return _mm256_set1_ps(c); }
  static VF Iota() { return _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7); }
  static VF Neg(VF a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
  static VF Select(MF m, VF a, VF b) { return _mm256_blendv_ps(b, a, m); }
  static MF Or(MF a, MF b) { return _mm256_or_ps(a, b); }
  static MF And(MF a, MF b) { return _mm256_and_ps(a, b); }
  static MF IsZero(VF a) { return _mm256_cmp_ps(a, Zero(), _CMP_EQ_OQ); }
  static MF NotZero(VF a) { return _mm256_cmp_ps(a, Zero(), _CMP_NEQ_UQ); }
  static MF PositiveFinite(VF a) {
    return _mm256_and_ps(_mm256_cmp_ps(a, Zero(), _CMP_GT_OQ),
                         _mm256_cmp_ps(a, _mm256_set1_ps(__builtin_inff()), _CMP_LT_OQ));
  }
  // Ordered comparisons: false where either side is NaN.
  static MF Lt(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static MF Le(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
  static unsigned Bits(MF m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }
  // The lanes below n.
  static MF FirstLanes(int n) {
    return _mm256_cmp_ps(Iota(), _mm256_set1_ps(static_cast<float>(n)), _CMP_LT_OQ);
  }
  // p[0 .. n - 1] in the first lanes, zeros in the others; reads nothing
  // beyond p[n - 1].
  static VF LoadFirst(const float* p, int n) {
    if (n >= kLanes) return _mm256_loadu_ps(p);
    return _mm256_maskload_ps(p, _mm256_castps_si256(FirstLanes(n)));
  }
  // The doubles s x p[lane], each rounded to float.
  static VF MulRound(double s, const double* p) {
    const __m256d sv = _mm256_set1_pd(s);
    const __m128 lo = _mm256_cvtpd_ps(_mm256_mul_pd(sv, _mm256_loadu_pd(p)));
    const __m128 hi = _mm256_cvtpd_ps(_mm256_mul_pd(sv, _mm256_loadu_pd(p + 4)));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
  }

  // Half vectors of floats, the double vectors they widen to (kDLanes
  // lanes) and those doubles' bits as 64-bit integers: the face kernel's
  // double logarithms and arc tangents.
  static constexpr int kDLanes = 4;
  using VH = __m128;
  using VD = __m256d;
  using VI = __m256i;
  static VH LoadHalf(const float* p) { return _mm_loadu_ps(p); }
  static void StoreHalf(float* p, VH v) { _mm_storeu_ps(p, v); }
  static VD Widen(VH v) { return _mm256_cvtps_pd(v); }
  static VH Narrow(VD v) { return _mm256_cvtpd_ps(v); }
  static VH AbsHalf(VH a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
  static unsigned HalfGe(VH a, float c) {  // ordered a >= c, one bit per lane
    return static_cast<unsigned>(_mm_movemask_ps(_mm_cmp_ps(a, _mm_set1_ps(c), _CMP_GE_OQ)));
  }
  static unsigned HalfIsZero(VH a) {
    return static_cast<unsigned>(_mm_movemask_ps(_mm_cmp_ps(a, _mm_setzero_ps(), _CMP_EQ_OQ)));
  }
  static VI Bits64(VD a) { return _mm256_castpd_si256(a); }
  static VI And64(VI a, long long c) { return _mm256_and_si256(a, _mm256_set1_epi64x(c)); }
  static VI Sub64(VI a, long long c) { return _mm256_sub_epi64(a, _mm256_set1_epi64x(c)); }
  template <int n>
  static VI Shr64(VI a) {
    return _mm256_srli_epi64(a, n);
  }
  static unsigned Zero64(VI a) {  // the lanes that are 0, one bit per lane
    return static_cast<unsigned>(
        _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(a, _mm256_setzero_si256()))));
  }
};

}  // namespace
}  // namespace qv
