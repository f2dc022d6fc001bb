// The vector stages of the energy search on AVX2: 8 floats, 4 doubles per
// vector.  This file alone (with face_kernel_avx2.cpp) is compiled with
// -mavx2 and runs only where the processor has AVX2 (and FMA, which the
// face kernel's choice of instruction set also asks for).
#if QV_X86_FACE_KERNELS
#include <immintrin.h>

#include "engine/energy_search_simd.h"

namespace qv {
namespace {

struct Avx2SearchOps {
  static constexpr int kLanes = 8;
  using VF = __m256;
  using MF = __m256;  // all bits set in a selected lane

  static VF Set1(float c) { return _mm256_set1_ps(c); }
  static VF Add(VF a, VF b) { return _mm256_add_ps(a, b); }
  static VF Sub(VF a, VF b) { return _mm256_sub_ps(a, b); }
  static VF Mul(VF a, VF b) { return _mm256_mul_ps(a, b); }
  static MF Lt(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static MF Le(VF a, VF b) { return _mm256_cmp_ps(a, b, _CMP_LE_OQ); }
  static MF And(MF a, MF b) { return _mm256_and_ps(a, b); }
  static VF Select(MF m, VF a, VF b) { return _mm256_blendv_ps(b, a, m); }
  static void Store(float* p, VF v) { _mm256_storeu_ps(p, v); }
  static MF FirstLanes(int n) {
    return _mm256_cmp_ps(_mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7),
                         _mm256_set1_ps(static_cast<float>(n)), _CMP_LT_OQ);
  }
  static VF LoadFirst(const float* p, int n) {
    if (n >= kLanes) return _mm256_loadu_ps(p);
    return _mm256_maskload_ps(p, _mm256_castps_si256(FirstLanes(n)));
  }
  static VF MulRound(double s, const double* p) {
    const __m256d sv = _mm256_set1_pd(s);
    const __m128 lo = _mm256_cvtpd_ps(_mm256_mul_pd(sv, _mm256_loadu_pd(p)));
    const __m128 hi = _mm256_cvtpd_ps(_mm256_mul_pd(sv, _mm256_loadu_pd(p + 4)));
    return _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
  }
};

}  // namespace

void CoarseSearchAvx2(const SearchInput& in, int h, HemisphereBest& best) {
  CoarseBody<Avx2SearchOps>(in, h, best);
}

void RefineSearchAvx2(const SearchInput& in, int span, int step, HemisphereBest& best) {
  RefineBody<Avx2SearchOps>(in, span, step, best);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
