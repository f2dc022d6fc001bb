/*
 * Computes the two element numbers the overlap warning shows.
 */
#include "editors/overlap_warning.h"

namespace qv {

OverlapWarnForm LoadOverlapWarning(int32_t recordToEdit, bool addingElement) {
  // 64-bit arithmetic: recordToEdit 4 while adding shows "5" and "6".
  const int64_t first = static_cast<int64_t>(recordToEdit) + (addingElement ? 1 : 0);
  return {std::to_string(first), std::to_string(first + 1)};
}

}  // namespace qv
