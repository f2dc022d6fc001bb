#include "engine/design_access.h"

namespace qv {

TableBuildCounts TableCounts;

int32_t ElementCount() {
  int32_t n = 0;
  for (int g = 0; g < GroupCount(); ++g) n += GroupElemCount(g);
  return n;
}

}  // namespace qv
