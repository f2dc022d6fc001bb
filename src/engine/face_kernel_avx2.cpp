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
  static VF Set1(float c) { return _mm256_set1_ps(c); }
  static VF Iota() { return _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7); }
  static VF Neg(VF a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
  static VF Select(MF m, VF a, VF b) { return _mm256_blendv_ps(b, a, m); }
  static MF Or(MF a, MF b) { return _mm256_or_ps(a, b); }
  static MF IsZero(VF a) { return _mm256_cmp_ps(a, Zero(), _CMP_EQ_OQ); }
  static MF NotZero(VF a) { return _mm256_cmp_ps(a, Zero(), _CMP_NEQ_UQ); }
  static MF PositiveFinite(VF a) {
    return _mm256_and_ps(_mm256_cmp_ps(a, Zero(), _CMP_GT_OQ),
                         _mm256_cmp_ps(a, _mm256_set1_ps(__builtin_inff()), _CMP_LT_OQ));
  }
  static unsigned Bits(MF m) { return static_cast<unsigned>(_mm256_movemask_ps(m)); }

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

void FaceTermsBatchAvx2(long n, const FaceBatch& batch) { FaceBatchBody<Avx2Ops>(n, batch); }

void FillFaceRowAvx2(long n, float dx, float ox, const RowFace* faces, int count,
                     const FaceBatch& batch) {
  FillRowBody<Avx2Ops>(n, dx, ox, faces, count, batch);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
