// The vector stages of the energy search on AVX-512: 16 floats, 8 doubles
// per vector.  This file alone (with face_kernel_avx512.cpp) is compiled
// with -mavx512f and runs only where the processor has AVX-512F.
#if QV_X86_FACE_KERNELS
// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined register (_mm512_undefined_ps) and then warn about it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "engine/energy_search_simd.h"

namespace qv {
namespace {

struct Avx512SearchOps {
  static constexpr int kLanes = 16;
  using VF = __m512;
  using MF = __mmask16;

  static VF Set1(float c) { return _mm512_set1_ps(c); }
  static VF Add(VF a, VF b) { return _mm512_add_ps(a, b); }
  static VF Sub(VF a, VF b) { return _mm512_sub_ps(a, b); }
  static VF Mul(VF a, VF b) { return _mm512_mul_ps(a, b); }
  static MF Lt(VF a, VF b) { return _mm512_cmp_ps_mask(a, b, _CMP_LT_OQ); }
  static MF Le(VF a, VF b) { return _mm512_cmp_ps_mask(a, b, _CMP_LE_OQ); }
  static MF And(MF a, MF b) { return static_cast<MF>(a & b); }
  static VF Select(MF m, VF a, VF b) { return _mm512_mask_blend_ps(m, b, a); }
  static void Store(float* p, VF v) { _mm512_storeu_ps(p, v); }
  static MF FirstLanes(int n) {
    if (n >= kLanes) return static_cast<MF>(0xffff);
    if (n <= 0) return 0;
    return static_cast<MF>((1u << n) - 1u);
  }
  static VF LoadFirst(const float* p, int n) { return _mm512_maskz_loadu_ps(FirstLanes(n), p); }
  static VF MulRound(double s, const double* p) {
    const __m512d sv = _mm512_set1_pd(s);
    const __m256 lo = _mm512_cvtpd_ps(_mm512_mul_pd(sv, _mm512_loadu_pd(p)));
    const __m256 hi = _mm512_cvtpd_ps(_mm512_mul_pd(sv, _mm512_loadu_pd(p + 8)));
    return _mm512_castpd_ps(
        _mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(lo)), _mm256_castps_pd(hi), 1));
  }
};

}  // namespace

void CoarseSearchAvx512(const SearchInput& in, int h, HemisphereBest& best) {
  CoarseBody<Avx512SearchOps>(in, h, best);
}

void RefineSearchAvx512(const SearchInput& in, int span, int step, HemisphereBest& best) {
  RefineBody<Avx512SearchOps>(in, span, step, best);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
