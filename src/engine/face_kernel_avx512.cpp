// The vector face kernel on AVX-512: 16 floats, 8 doubles per vector; the
// logarithms and arc tangents come from SLEEF's AVX-512F functions.  This
// file alone is compiled with -mavx512f and runs only where the processor
// has AVX-512F.
#if QV_X86_FACE_KERNELS
// GCC 12's AVX-512 intrinsics start some results from a deliberately
// undefined register (_mm512_undefined_ps) and then warn about it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#include <sleef.h>

#include "engine/face_kernel_simd.h"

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
  static VF Iota() {
    return _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  }
  static VF Neg(VF a) {  // flips the sign bit, as float negation does
    return _mm512_castsi512_ps(
        _mm512_xor_si512(_mm512_castps_si512(a), _mm512_set1_epi32(static_cast<int>(0x80000000u))));
  }
  static VF Select(MF m, VF a, VF b) { return _mm512_mask_blend_ps(m, b, a); }
  static MF Or(MF a, MF b) { return static_cast<MF>(a | b); }
  static MF IsZero(VF a) { return _mm512_cmp_ps_mask(a, Zero(), _CMP_EQ_OQ); }
  static MF NotZero(VF a) { return _mm512_cmp_ps_mask(a, Zero(), _CMP_NEQ_UQ); }
  static MF PositiveFinite(VF a) {
    return static_cast<MF>(_mm512_cmp_ps_mask(a, Zero(), _CMP_GT_OQ) &
                           _mm512_cmp_ps_mask(a, _mm512_set1_ps(__builtin_inff()), _CMP_LT_OQ));
  }
  static unsigned Bits(MF m) { return static_cast<unsigned>(m); }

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

void FaceTermsBatchAvx512(long n, const FaceBatch& batch) { FaceBatchBody<Avx512Ops>(n, batch); }

void FillFaceRowAvx512(long n, float dx, float ox, const RowFace* faces, int count,
                       const FaceBatch& batch) {
  FillRowBody<Avx512Ops>(n, dx, ox, faces, count, batch);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
