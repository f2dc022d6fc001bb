// The interaction sum of one lane group (SumLaneRows), written once and
// compiled for each instruction set by moving_couplings.cpp (the build's
// own), moving_couplings_avx2.cpp and moving_couplings_avx512.cpp.  The
// sixteen lanes are one vector of the compiler's vector extension; every
// lane adds its products in the scalar order with no contraction
// (-ffp-contract=off), so every instruction set gives the same bits.
// Internal linkage: include only from those files, inside no namespace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/moving_couplings.h"

namespace qv {

// The rows of one lane group: for lanes 0 .. kLanes - 1, (hx, hy, hz) is
// summed row by row and face by face in 32-bit floats.
struct LaneRows {
  const float* coef;       // rows x 18 x kLanes coefficients, coefficient-major
  const uint32_t* slots;   // rows x kLanes source slots
  const int32_t* uniform;  // rows: the slot every lane reads, or -1
  std::size_t rows;
  const float* charge;  // 6 face charges per slot
};
void SumLaneRows(const LaneRows& rows, float* hx, float* hy, float* hz);
void SumLaneRowsAvx2(const LaneRows& rows, float* hx, float* hy, float* hz);
void SumLaneRowsAvx512(const LaneRows& rows, float* hx, float* hy, float* hz);

namespace {

using LaneVector = float __attribute__((vector_size(64)));
static_assert(sizeof(LaneVector) == MovingCouplings::kLanes * sizeof(float));

// Per row: the six face charges of each lane's source (one broadcast where
// every lane reads the same slot), then hx += q_f c_f,x, hy += q_f c_f,y,
// hz += q_f c_f,z face by face.
inline void SumLaneRowsBody(const LaneRows& r, float* hx, float* hy, float* hz) {
  constexpr int L = MovingCouplings::kLanes;
  LaneVector x{}, y{}, z{};
  for (std::size_t k = 0; k < r.rows; ++k) {
    const float* c = r.coef + k * 18 * L;
    LaneVector q[6];
    const int32_t u = r.uniform[k];
    if (u >= 0) {
      const float* qs = r.charge + 6 * static_cast<std::size_t>(u);
      for (int f = 0; f < 6; ++f) {
        for (int l = 0; l < L; ++l) q[f][l] = qs[f];
      }
    } else {
      const uint32_t* s = r.slots + k * L;
      for (int f = 0; f < 6; ++f) {
        for (int l = 0; l < L; ++l) q[f][l] = r.charge[6 * static_cast<std::size_t>(s[l]) + f];
      }
    }
    for (int f = 0; f < 6; ++f) {
      LaneVector cx, cy, cz;
      std::memcpy(&cx, c + (3 * f + 0) * L, sizeof cx);
      std::memcpy(&cy, c + (3 * f + 1) * L, sizeof cy);
      std::memcpy(&cz, c + (3 * f + 2) * L, sizeof cz);
      x = x + q[f] * cx;
      y = y + q[f] * cy;
      z = z + q[f] * cz;
    }
  }
  std::memcpy(hx, &x, sizeof x);
  std::memcpy(hy, &y, sizeof y);
  std::memcpy(hz, &z, sizeof z);
}

}  // namespace
}  // namespace qv
