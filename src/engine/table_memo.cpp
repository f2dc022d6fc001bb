/*
 * Keeps three memos, of demagnetizing factors, interaction coefficients and current-field kernels,
 * as hash maps keyed by the bit patterns of their input floats, all guarded by one mutex. The Memo
 * wrappers read them only when TableSpeed.enabled is set, and a miss runs the plain computation
 * without storing it, so results enter only through the Store calls. Each map has a bound past
 * which it is emptied whole. The demag and interaction maps are also emptied whenever
 * TableSpeed.kernel differs from the kernel they were filled with.
 */
#include "engine/table_memo.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <unordered_map>

#include "engine/parallel_tables.h"

namespace qv {
namespace {

// Bit patterns, not values, form the key, so 0.0 and -0.0 give different keys, and a NaN input can
// still match itself.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Bounds: far above one device (a 64-element device has 4032 pairs).
// A pass that needs more than this at once raises its bound for as long as
// it is the largest (MakeRoom), so that no result of the pass is dropped
// before the pass reads it.
constexpr std::size_t kMaxDemag = 1 << 14;
constexpr std::size_t kMaxInteractions = 1 << 17;  // about 13 MB
constexpr std::size_t kMaxKernels = 1 << 17;
// Live bounds. Room sets each to max(base, n), so a raised bound falls back to its base at the
// next smaller pass.
std::size_t demagBound = kMaxDemag, interactionBound = kMaxInteractions, kernelBound = kMaxKernels;

// One lock covers all three maps and memoKernel.
std::mutex memoMutex;
std::unordered_map<DemagKey, DemagFactors, MemoKeyHash> demagMemo;
std::unordered_map<InteractionKey, std::array<float, 19>, MemoKeyHash> interactionMemo;
std::unordered_map<KernelKey, std::array<float, 3>, MemoKeyHash> kernelMemo;

// The face kernel the factors and coefficients in the memo were computed
// with.  The kernels agree bit for bit wherever the platform's double
// logarithm and arc tangent are correctly rounded to float; a change of
// kernel still empties those memos, so that a build never mixes results of
// the two.
FaceKernel memoKernel = FaceKernel::Vector;
// Only the demag and interaction maps depend on the face kernel. kernelMemo is kept, since its
// computation takes no FaceKernel.
void FollowKernel() {
  std::lock_guard<std::mutex> lock(memoMutex);
  if (memoKernel == TableSpeed.kernel) return;
  memoKernel = TableSpeed.kernel;
  demagMemo.clear();
  interactionMemo.clear();
}

// Copies the value out under the lock, so no reference outlives a later clear or rehash.
template <class Map, class Key, class Value>
bool Find(const Map& map, const Key& key, Value& out) {
  std::lock_guard<std::mutex> lock(memoMutex);
  auto it = map.find(key);
  if (it == map.end()) return false;
  out = it->second;
  return true;
}

// Example: the demag map holds 10000 under base 16384 and n = 8000, so the bound stays 16384 and
// 18000 > 16384 empties the map. With n = 20000 the bound rises to 20000, and 30000 > 20000
// empties it too.
template <class Map>
void Room(Map& map, std::size_t base, std::size_t& bound, std::size_t n) {
  std::lock_guard<std::mutex> lock(memoMutex);
  bound = std::max(base, n);
  if (map.size() + n > bound) map.clear();
}

// Only a new key going into a full map empties it. Rewriting a key already held does not grow the
// map, so the other entries stay.
template <class Map, class Key, class Value>
void Store(Map& map, std::size_t bound, const Key& key, const Value& value) {
  std::lock_guard<std::mutex> lock(memoMutex);
  if (map.size() >= bound && map.find(key) == map.end()) map.clear();
  map[key] = value;
}

}  // namespace

DemagKey DemagKeyOf(float Lx, float Ly, float Lz) { return {{Bits(Lx), Bits(Ly), Bits(Lz)}}; }

InteractionKey InteractionKeyOf(const TargetSamples& target, float ox, float oy, float oz,
                                float Lx, float Ly, float Lz) {
  InteractionKey k;
  // Grid counts enter as 16-bit unsigned words widened to 32 bits, and steps, offset and sizes
  // enter as float bits.
  k.bits = {static_cast<uint32_t>(static_cast<uint16_t>(target.grid.nx)),
            static_cast<uint32_t>(static_cast<uint16_t>(target.grid.ny)),
            static_cast<uint32_t>(static_cast<uint16_t>(target.grid.nz)),
            Bits(target.dx),
            Bits(target.dy),
            Bits(target.dz),
            Bits(ox),
            Bits(oy),
            Bits(oz),
            Bits(Lx),
            Bits(Ly),
            Bits(Lz)};
  return k;
}

// Words 0-2 hold the observer origin, 3-5 its size, 6-8 the source origin, 9-11 its size, then
// axis and overlap.
KernelKey KernelKeyOf(const BoxGeometry& observer, const BoxGeometry& source, int axis,
                      float overlap) {
  KernelKey k;
  for (std::size_t a = 0; a < 3; ++a) {
    k.bits[a] = Bits(observer.origin[a]);
    k.bits[3 + a] = Bits(observer.size[a]);
    k.bits[6 + a] = Bits(source.origin[a]);
    k.bits[9 + a] = Bits(source.size[a]);
  }
  k.bits[12] = static_cast<uint32_t>(axis);
  k.bits[13] = Bits(overlap);
  return k;
}

// Every demag and interaction access follows the kernel first, so a kernel switch empties those
// maps before any read or write.
bool FindDemag(const DemagKey& key, DemagFactors& out) {
  FollowKernel();
  return Find(demagMemo, key, out);
}
void StoreDemag(const DemagKey& key, const DemagFactors& value) {
  FollowKernel();
  Store(demagMemo, demagBound, key, value);
}
bool FindInteraction(const InteractionKey& key, std::array<float, 19>& out) {
  FollowKernel();
  return Find(interactionMemo, key, out);
}
void StoreInteraction(const InteractionKey& key, const std::array<float, 19>& value) {
  FollowKernel();
  Store(interactionMemo, interactionBound, key, value);
}
// The kernel memo skips FollowKernel and survives a face-kernel switch.
bool FindKernel(const KernelKey& key, std::array<float, 3>& out) {
  return Find(kernelMemo, key, out);
}
void StoreKernel(const KernelKey& key, const std::array<float, 3>& value) {
  Store(kernelMemo, kernelBound, key, value);
}

void MakeRoomForDemag(std::size_t n) {
  FollowKernel();
  Room(demagMemo, kMaxDemag, demagBound, n);
}
void MakeRoomForInteractions(std::size_t n) {
  FollowKernel();
  Room(interactionMemo, kMaxInteractions, interactionBound, n);
}
void MakeRoomForKernels(std::size_t n) { Room(kernelMemo, kMaxKernels, kernelBound, n); }

// Bounds and memoKernel are left as they are.
void ClearTableMemo() {
  std::lock_guard<std::mutex> lock(memoMutex);
  demagMemo.clear();
  interactionMemo.clear();
  kernelMemo.clear();
}

TableMemoSizes TableMemoSize() {
  std::lock_guard<std::mutex> lock(memoMutex);
  return {static_cast<long>(demagMemo.size()), static_cast<long>(interactionMemo.size()),
          static_cast<long>(kernelMemo.size())};
}

// With the speed-ups off the memo is neither read nor written. A hit counts in SpeedCounts and
// returns true without calling afterRow. A miss computes and stores nothing.
bool MemoDemagFactors(float Lx, float Ly, float Lz, const std::function<bool()>& afterRow,
                      DemagFactors& out) {
  if (!TableSpeed.enabled) return ComputeDemagFactors(Lx, Ly, Lz, afterRow, out, TableSpeed.kernel);
  const DemagKey key = DemagKeyOf(Lx, Ly, Lz);
  if (FindDemag(key, out)) {
    ++SpeedCounts.demagReused;
    return true;
  }
  return ComputeDemagFactors(Lx, Ly, Lz, afterRow, out, TableSpeed.kernel);
}

// Same pattern as MemoDemagFactors, with the interaction key and counter.
bool MemoInteractionCoefs(const TargetSamples& target, float ox, float oy, float oz, float Lx,
                          float Ly, float Lz, const std::function<bool()>& afterRow,
                          std::array<float, 19>& coef) {
  if (!TableSpeed.enabled) {
    return ComputeInteractionCoefs(target, ox, oy, oz, Lx, Ly, Lz, afterRow, coef,
                                   TableSpeed.kernel);
  }
  const InteractionKey key = InteractionKeyOf(target, ox, oy, oz, Lx, Ly, Lz);
  if (FindInteraction(key, coef)) {
    ++SpeedCounts.interactionsReused;
    return true;
  }
  return ComputeInteractionCoefs(target, ox, oy, oz, Lx, Ly, Lz, afterRow, coef,
                                 TableSpeed.kernel);
}

// A hit skips every afterPair callback.
std::array<float, 3> MemoCurrentFieldPerMa(const BoxGeometry& observer,
                                           const BoxGeometry& source, int axis, float overlap,
                                           const std::function<void()>& afterPair) {
  if (!TableSpeed.enabled) return CurrentFieldPerMa(observer, source, axis, overlap, afterPair);
  const KernelKey key = KernelKeyOf(observer, source, axis, overlap);
  std::array<float, 3> h{};
  if (FindKernel(key, h)) {
    ++SpeedCounts.kernelsReused;
    return h;
  }
  return CurrentFieldPerMa(observer, source, axis, overlap, afterPair);
}

}  // namespace qv
