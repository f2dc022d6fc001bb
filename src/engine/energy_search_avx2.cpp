// The vector stages of the energy search on AVX2 (8 floats per vector).
// Compiled with -mavx2; runs only where the processor has AVX2 (and FMA,
// which the engine's choice of instruction set also asks for).
#if QV_X86_FACE_KERNELS
#include "engine/energy_search_simd.h"
#include "engine/simd_avx2_ops.h"

namespace qv {

void CoarseSearchAvx2(const SearchInput& in, int h, HemisphereBest& best) {
  CoarseBody<Avx2Ops>(in, h, best);
}

void RefineSearchAvx2(const SearchInput& in, int span, int step, HemisphereBest& best) {
  RefineBody<Avx2Ops>(in, span, step, best);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
