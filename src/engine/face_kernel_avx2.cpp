// The vector face kernel on AVX2: 8 floats, 4 doubles per vector; the
// logarithms and arc tangents come from SLEEF's AVX2 functions.  This file
// alone is compiled with -mavx2 and runs only where the processor has AVX2
// and FMA (SLEEF's AVX2 functions use FMA inside; the code here does not).
#if QV_X86_FACE_KERNELS
#include <immintrin.h>
#include <sleef.h>

#include "engine/face_kernel_simd.h"

namespace qv {
namespace {

struct Avx2Ops {
  static constexpr int kLanes = 8;
  using VF = __m256;
  using MF = __m256;  // all bits set in a selected lane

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
  static VF Select(MF m, VF a, VF b) { return _mm256_blendv_ps(b, a, m); }
  static MF Or(MF a, MF b) { return _mm256_or_ps(a, b); }
  static MF IsZero(VF a) { return _mm256_cmp_ps(a, Zero(), _CMP_EQ_OQ); }
  static MF NotZero(VF a) { return _mm256_cmp_ps(a, Zero(), _CMP_NEQ_UQ); }
  static MF PositiveFinite(VF a) {
    return _mm256_and_ps(_mm256_cmp_ps(a, Zero(), _CMP_GT_OQ),
                         _mm256_cmp_ps(a, _mm256_set1_ps(__builtin_inff()), _CMP_LT_OQ));
  }
  static unsigned Bits(MF m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }

  // Rounds 4 doubles to floats; marks in unsure, from bit s on, every
  // result within 2^-40 of its own size of a point halfway between two
  // floats: there y - m and y + m round to different floats, m = |y| 2^-40.
  static __m128 RoundSure(__m256d y, uint64_t* unsure, long s) {
    const __m256d m = _mm256_mul_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), y),
                                    _mm256_set1_pd(0x1p-40));
    const __m128 up = _mm256_cvtpd_ps(_mm256_add_pd(y, m));
    const __m128 down = _mm256_cvtpd_ps(_mm256_sub_pd(y, m));
    const int same = _mm_movemask_ps(_mm_cmp_ps(up, down, _CMP_EQ_OQ));
    const unsigned doubt = ~static_cast<unsigned>(same) & 0xfu;
    if (doubt != 0) SetBits(unsure, s, doubt);
    return _mm256_cvtpd_ps(y);
  }

  static void LogRun(float* v, long count, uint64_t* unsure) {
    for (long s = 0; s < count; s += 4) {
      const __m256d y = Sleef_logd4_u35avx2(_mm256_cvtps_pd(_mm_loadu_ps(v + s)));
      _mm_storeu_ps(v + s, RoundSure(y, unsure, s));
    }
  }
  static void AtanRun(float* v, long count, uint64_t* unsure) {
    for (long s = 0; s < count; s += 4) {
      const __m256d y = Sleef_atand4_u35avx2(_mm256_cvtps_pd(_mm_loadu_ps(v + s)));
      _mm_storeu_ps(v + s, RoundSure(y, unsure, s));
    }
  }
};

}  // namespace

void FaceTermsBatchAvx2(long n, const FaceBatch& batch) { FaceBatchBody<Avx2Ops>(n, batch); }

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
