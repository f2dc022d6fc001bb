// Checked access to the elements of the design for the engine, and the
// engine's build counters.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/design.h"
#include "model/program_state.h"

namespace qv {

// The held groups and elements of ProbDef (model/design.h): the number of
// groups, of elements of group g (0 when g is no group), and the element at
// (group, element), nullptr when those indices name none (a partner or list
// source read from a file may do so).  Inline: the solver passes look
// elements up for every list entry.  Never keep the pointer across an event
// pump.
inline int GroupCount() { return GroupsHeld(ProbDef); }

inline int GroupElemCount(int group) {
  const GroupRec* g = GroupAt(ProbDef, group);
  return g ? ElemsHeld(*g) : 0;
}

inline ElemRec* ElemAt(int group, int elem) { return ElemAt(ProbDef, group, elem); }

// Number of elements of the design (all groups), in running order.
int32_t ElementCount();

// Running index (0-based over the whole design, groups in order) of the
// element at (group, elem).
inline int32_t RunningIndexOf(int group, int elem) {
  int32_t ri = elem;
  for (int g = 0; g < group; ++g) ri += GroupElemCount(g);
  return ri;
}

// The words that name element e of the design in a message: element
// "name" of group "title" (of group n, counted from 1, when the group has
// no title).  Its own name alone when e is not in the design.
std::string ElementWords(const ElemRec& e);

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
  long currentTables = 0;      // current-field tables of solved elements filled
  long currentKernels = 0;     // current kernels of entries computed (not kept)
  long long faceEvaluations = 0;  // closed-form face evaluations (samples x 6)
};
extern TableBuildCounts TableCounts;

}  // namespace qv
