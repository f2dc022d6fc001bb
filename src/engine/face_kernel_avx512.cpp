// The vector face kernel on AVX-512: 16 floats, 8 doubles per vector; the
// logarithms and arc tangents come from SLEEF's AVX-512F functions.
// Compiled with -mavx512f (as energy_search_avx512.cpp); runs only where
// the processor has AVX-512F.
#if QV_X86_FACE_KERNELS
#include "engine/simd_avx512_ops.h"
#include <sleef.h>

#include "engine/face_kernel_simd.h"

namespace qv {
namespace {

// The shared AVX-512 operations and SLEEF's AVX-512F logarithm and arc
// tangent.
struct Avx512FaceOps : Avx512Ops {
  // Rounds 8 doubles to floats; marks in unsure, from bit s on, each
  // result whose rounding is in doubt (see face_kernel_simd.h) and each
  // lane set in `extra`.
  static __m256 Round(__m512d y, uint64_t* unsure, long s, unsigned extra) {
    const __m512i d =
        _mm512_sub_epi64(_mm512_and_si512(_mm512_castpd_si512(y), _mm512_set1_epi64(kDroppedMask)),
                         _mm512_set1_epi64(kHalfway - kDoubt));
    const unsigned near =
        _mm512_cmpeq_epi64_mask(_mm512_srli_epi64(d, kDoubtShift), _mm512_setzero_si512());
    const unsigned doubt = near | extra;
    if (doubt != 0) SetBits(unsure, s, doubt);
    return _mm512_cvtpd_ps(y);
  }

  static void LogRun(float* v, long count, uint64_t* unsure) {
    for (long s = 0; s < count; s += 8) {
      const __m512d y = Sleef_logd8_u35avx512f(_mm512_cvtps_pd(_mm256_loadu_ps(v + s)));
      _mm256_storeu_ps(v + s, Round(y, unsure, s, 0));
    }
  }
  static void AtanRun(float* v, long count, uint64_t* unsure) {
    for (long s = 0; s < count; s += 8) {
      const __m256 x = _mm256_loadu_ps(v + s);
      const __m256 ax = _mm256_andnot_ps(_mm256_set1_ps(-0.0f), x);
      const __m256 ok =
          _mm256_or_ps(_mm256_cmp_ps(ax, _mm256_set1_ps(kSmallestSureAtanArg), _CMP_GE_OQ),
                       _mm256_cmp_ps(ax, _mm256_setzero_ps(), _CMP_EQ_OQ));
      const unsigned bad = ~static_cast<unsigned>(_mm256_movemask_ps(ok)) & 0xffu;
      const __m512d y = Sleef_atand8_u35avx512f(_mm512_cvtps_pd(x));
      _mm256_storeu_ps(v + s, Round(y, unsure, s, bad));
    }
  }
};

}  // namespace

void FaceTermsBatchAvx512(long n, const FaceBatch& batch) { FaceBatchBody<Avx512FaceOps>(n, batch); }

void FillFaceRowAvx512(long n, float dx, float ox, const RowFace* faces, int count,
                       const FaceBatch& batch) {
  FillRowBody<Avx512FaceOps>(n, dx, ox, faces, count, batch);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
