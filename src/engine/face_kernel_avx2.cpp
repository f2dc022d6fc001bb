// The vector face kernel on AVX2: 8 floats, 4 doubles per vector; the
// logarithms and arc tangents come from SLEEF's AVX2 functions.  Compiled
// with -mavx2 (as energy_search_avx2.cpp); runs only where the processor
// has AVX2 and FMA (SLEEF's AVX2 functions use FMA inside; the code here
// does not).
#if QV_X86_FACE_KERNELS
#include "engine/simd_avx2_ops.h"
#include <sleef.h>

#include "engine/face_kernel_simd.h"

namespace qv {
namespace {

// The shared AVX2 operations and SLEEF's AVX2 logarithm and arc tangent.
struct Avx2FaceOps : Avx2Ops {
  // Rounds 4 doubles to floats; marks in unsure, from bit s on, each
  // result whose rounding is in doubt (see face_kernel_simd.h) and each
  // lane set in `extra`.
  static __m128 Round(__m256d y, uint64_t* unsure, long s, unsigned extra) {
    const __m256i d =
        _mm256_sub_epi64(_mm256_and_si256(_mm256_castpd_si256(y), _mm256_set1_epi64x(kDroppedMask)),
                         _mm256_set1_epi64x(kHalfway - kDoubt));
    const __m256i near = _mm256_cmpeq_epi64(_mm256_srli_epi64(d, kDoubtShift), _mm256_setzero_si256());
    const unsigned doubt = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(near))) | extra;
    if (doubt != 0) SetBits(unsure, s, doubt);
    return _mm256_cvtpd_ps(y);
  }

  static void LogRun(float* v, long count, uint64_t* unsure) {
    for (long s = 0; s < count; s += 4) {
      const __m256d y = Sleef_logd4_u35avx2(_mm256_cvtps_pd(_mm_loadu_ps(v + s)));
      _mm_storeu_ps(v + s, Round(y, unsure, s, 0));
    }
  }
  static void AtanRun(float* v, long count, uint64_t* unsure) {
    for (long s = 0; s < count; s += 4) {
      const __m128 x = _mm_loadu_ps(v + s);
      const __m128 ax = _mm_andnot_ps(_mm_set1_ps(-0.0f), x);
      const __m128 ok = _mm_or_ps(_mm_cmp_ps(ax, _mm_set1_ps(kSmallestSureAtanArg), _CMP_GE_OQ),
                                  _mm_cmp_ps(ax, _mm_setzero_ps(), _CMP_EQ_OQ));
      const unsigned bad = ~static_cast<unsigned>(_mm_movemask_ps(ok)) & 0xfu;
      const __m256d y = Sleef_atand4_u35avx2(_mm256_cvtps_pd(x));
      _mm_storeu_ps(v + s, Round(y, unsure, s, bad));
    }
  }
};

}  // namespace

void FaceTermsBatchAvx2(long n, const FaceBatch& batch) { FaceBatchBody<Avx2FaceOps>(n, batch); }

void FillFaceRowAvx2(long n, float dx, float ox, const RowFace* faces, int count,
                     const FaceBatch& batch) {
  FillRowBody<Avx2FaceOps>(n, dx, ox, faces, count, batch);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
