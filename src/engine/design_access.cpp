#include "engine/design_access.h"

#include <algorithm>

#include "model/design.h"
#include "model/program_state.h"

namespace qv {

TableBuildCounts TableCounts;

ElemRec* ElemAt(int group, int elem) {
  if (elem < 0 || elem >= GroupElemCount(group)) return nullptr;
  return &ProbDef.Groups[static_cast<std::size_t>(group)].Elements[static_cast<std::size_t>(elem)];
}

int GroupCount() {
  if (ProbDef.NumGroups <= 0) return 0;
  return static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(ProbDef.NumGroups), ProbDef.Groups.size()));
}

int GroupElemCount(int group) {
  if (group < 0 || group >= GroupCount()) return 0;
  const GroupRec& g = ProbDef.Groups[static_cast<std::size_t>(group)];
  if (g.NumElems <= 0) return 0;
  return static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(g.NumElems), g.Elements.size()));
}

int32_t ElementCount() {
  int32_t n = 0;
  for (int g = 0; g < GroupCount(); ++g) n += GroupElemCount(g);
  return n;
}

}  // namespace qv
