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
  static VD LogD(VD x) { return Sleef_logd8_u35avx512f(x); }
  static VD AtanD(VD x) { return Sleef_atand8_u35avx512f(x); }
};

}  // namespace

void FaceTermsBatchAvx512(long n, const FaceBatch& batch) { FaceBatchBody<Avx512FaceOps>(n, batch); }

void FillFaceRowAvx512(long n, float dx, float ox, const RowFace* faces, int count,
                       const FaceBatch& batch) {
  FillRowBody<Avx512FaceOps>(n, dx, ox, faces, count, batch);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
