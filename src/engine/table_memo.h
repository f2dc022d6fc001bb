// Reuse of table results by exact inputs.  The demagnetizing factors, the
// 18 interaction coefficients of a source on a target and the current
// kernel of a pair are pure functions of a few floats (sizes, sample steps,
// offsets, overlap).  The memo keeps computed results keyed by the bit
// patterns of those inputs, so identical elements in identical arrangements
// share one computation.  A hit returns exactly the bits the computation
// would produce; the memo never changes a stored value.  The interaction
// key, the pair's relative geometry, is also what the notes of
// built_entries.h compare to keep an entry across a motion step.
//
// Only the calling (event-pumping) thread reads and writes the memo; the
// parallel builds fill it after their workers have returned.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/current_field.h"
#include "engine/demag_factors.h"
#include "engine/interaction_table.h"

namespace qv {

// Exact inputs of one computation, as bit patterns.
struct DemagKey {
  std::array<uint32_t, 3> bits{};  // Lx, Ly, Lz
  bool operator==(const DemagKey&) const = default;
};
struct InteractionKey {
  // grid counts nx, ny, nz; steps dx, dy, dz; offset ox, oy, oz; source
  // sizes Lx, Ly, Lz.
  std::array<uint32_t, 12> bits{};
  bool operator==(const InteractionKey&) const = default;
};
struct KernelKey {
  // observer origin and size, source origin and size, axis, overlap.
  std::array<uint32_t, 14> bits{};
  bool operator==(const KernelKey&) const = default;
};

// Hash of a key's bit patterns (FNV-1a over the words), for the memo and
// for the parallel builds' plans.
struct MemoKeyHash {
  template <class Key>
  std::size_t operator()(const Key& k) const {
    uint64_t h = 1469598103934665603ULL;
    for (uint32_t w : k.bits) {
      h ^= w;
      h *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

DemagKey DemagKeyOf(float Lx, float Ly, float Lz);
InteractionKey InteractionKeyOf(const TargetSamples& target, float ox, float oy, float oz,
                                float Lx, float Ly, float Lz);
KernelKey KernelKeyOf(const BoxGeometry& observer, const BoxGeometry& source, int axis,
                      float overlap);

// Looks up / stores a result.  Store drops the whole memo of that kind
// first when it has grown past its bound (a long parametric sweep of sizes
// would otherwise keep every value it ever saw).
bool FindDemag(const DemagKey& key, DemagFactors& out);
void StoreDemag(const DemagKey& key, const DemagFactors& value);
bool FindInteraction(const InteractionKey& key, std::array<float, 19>& out);
void StoreInteraction(const InteractionKey& key, const std::array<float, 19>& value);
bool FindKernel(const KernelKey& key, std::array<float, 3>& out);
void StoreKernel(const KernelKey& key, const std::array<float, 3>& value);

// Before a pass stores n results of a kind: empties that memo when they
// would not fit beside what it holds, and lets it hold at least n.
void MakeRoomForDemag(std::size_t n);
void MakeRoomForInteractions(std::size_t n);
void MakeRoomForKernels(std::size_t n);

// Empties every memo.
void ClearTableMemo();

// Entries held now, per kind.
struct TableMemoSizes {
  long demag = 0, interactions = 0, kernels = 0;
};
TableMemoSizes TableMemoSize();

// The table routines call these in place of the plain computations: with
// the speed-ups on (TableSpeed.enabled) a memo hit returns the stored
// result without running the computation (and so without its per-row or
// per-pair pumps); a miss runs the plain computation, pumps included.  Only
// the parallel passes fill the memo, so a build too small for them keeps
// the plain pump sequence.
bool MemoDemagFactors(float Lx, float Ly, float Lz, const std::function<bool()>& afterRow,
                      DemagFactors& out);
bool MemoInteractionCoefs(const TargetSamples& target, float ox, float oy, float oz, float Lx,
                          float Ly, float Lz, const std::function<bool()>& afterRow,
                          std::array<float, 19>& coef);
std::array<float, 3> MemoCurrentFieldPerMa(const BoxGeometry& observer,
                                           const BoxGeometry& source, int axis, float overlap,
                                           const std::function<void()>& afterPair);

}  // namespace qv
