// The interaction sum of the flat coupling arrays compiled with -mavx512f; runs
// only where the processor has that instruction set.
#if QV_X86_FACE_KERNELS
#include "engine/moving_couplings_lanes.h"

namespace qv {

void SumLaneRowsAvx512(const LaneRows& rows, float* hx, float* hy, float* hz) {
  SumLaneRowsBody(rows, hx, hy, hz);
}

}  // namespace qv

#endif  // QV_X86_FACE_KERNELS
