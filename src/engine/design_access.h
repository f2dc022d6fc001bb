// Checked access to the elements of the design for the engine, and the
// engine's build counters.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "model/design.h"
#include "model/program_state.h"

namespace qv {

// Number of groups of the design, and of elements of group g (0 when g is
// no group); both bounded by what the arrays actually hold.  Inline: the
// solver passes look elements up for every list entry.
inline int GroupCount() {
  if (ProbDef.NumGroups <= 0) return 0;
  return static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(ProbDef.NumGroups), ProbDef.Groups.size()));
}

inline int GroupElemCount(int group) {
  if (group < 0 || group >= GroupCount()) return 0;
  const GroupRec& g = ProbDef.Groups[static_cast<std::size_t>(group)];
  if (g.NumElems <= 0) return 0;
  return static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(g.NumElems), g.Elements.size()));
}

// The element at (group, element) of ProbDef, or nullptr when those indices
// name no element of the design (a partner or list source read from a file
// may do so).  Never keep the pointer across an event pump.
inline ElemRec* ElemAt(int group, int elem) {
  if (elem < 0 || elem >= GroupElemCount(group)) return nullptr;
  return &ProbDef.Groups[static_cast<std::size_t>(group)].Elements[static_cast<std::size_t>(elem)];
}

// Number of elements of the design (all groups), in running order.
int32_t ElementCount();

// Exact comparison of a size with its recorded value, where a non-finite
// size read back as NaN counts as unchanged (so an element with such an
// edge does not look resized at every update).
inline bool SameSize(float now, float prev) {
  return now == prev || (std::isnan(now) && std::isnan(prev));
}

// Counts of the table builds the engine performed since the last reset:
// instrumentation for tests and benchmarks.
struct TableBuildCounts {
  long demagFactors = 0;       // completed demagnetizing-factor computations
  long fieldTables = 0;        // field-projection tables built
  long interactionEntries = 0; // interaction entries built (not reused)
  long overlapBuilds = 0;      // CalcOverlapLists runs
  long currentTables = 0;      // current-field kernels of solved elements filled
  long long faceEvaluations = 0;  // closed-form face evaluations (samples x 6)
};
extern TableBuildCounts TableCounts;

}  // namespace qv
