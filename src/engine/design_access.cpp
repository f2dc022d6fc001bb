/*
 * Defines the engine's build counters and two design-wide lookups: the element count summed over
 * groups, and a message phrase for an element.
 */
#include "engine/design_access.h"

namespace qv {

TableBuildCounts TableCounts;

int32_t ElementCount() {
  int32_t n = 0;
  for (int g = 0; g < GroupCount(); ++g) n += GroupElemCount(g);
  return n;
}

std::string ElementWords(const ElemRec& e) {
  std::string words = "element \"" + e.Name.Trimmed() + "\"";
  for (int g = 0; g < GroupCount(); ++g) {
    const GroupRec& group = ProbDef.Groups[static_cast<std::size_t>(g)];
    for (const ElemRec& other : Elements(group)) {
      // The element is matched by address, so a copy is never found.
      if (&other != &e) continue;
      if (group.Title.empty()) return words + " of group " + std::to_string(g + 1);
      return words + " of group \"" + group.Title + "\"";
    }
  }
  return words;
}

}  // namespace qv
