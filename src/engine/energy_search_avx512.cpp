// The vector stages of the energy search on AVX-512 (16 floats per
// vector).  Compiled with -mavx512f; runs only where the processor has
// AVX-512F.
#if QV_X86_FACE_KERNELS
#include "engine/energy_search_simd.h"
#include "engine/simd_avx512_ops.h"

namespace qv {

void CoarseSearchAvx512(const SearchInput& in, int h, HemisphereBest& best) {
  CoarseBody<Avx512Ops>(in, h, best);
}

void RefineSearchAvx512(const SearchInput& in, int span, int step, HemisphereBest& best) {
  RefineBody<Avx512Ops>(in, span, step, best);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
