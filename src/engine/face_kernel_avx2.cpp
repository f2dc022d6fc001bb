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
  static VD LogD(VD x) { return Sleef_logd4_u35avx2(x); }
  static VD AtanD(VD x) { return Sleef_atand4_u35avx2(x); }
};

}  // namespace

void FaceTermsBatchAvx2(long n, const FaceBatch& batch) { FaceBatchBody<Avx2FaceOps>(n, batch); }

void FillFaceRowAvx2(long n, float dx, float ox, const RowFace* faces, int count,
                     const FaceBatch& batch) {
  FillRowBody<Avx2FaceOps>(n, dx, ox, faces, count, batch);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
