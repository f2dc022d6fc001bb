// Memory the table-update driver keeps between its calls (engine only).
#pragma once

#include <cstdint>

namespace qv {

// True when the element with this running index (0-based over the whole
// design) had its sizes changed since the last completed table update.
// Survives a stopped update, so that the next one still rebuilds the
// interaction entries of that element.
bool SizeChangePending(int32_t runningIndex);

// Marks / clears the pending size changes (driver only).
void MarkSizeChange(int32_t runningIndex, int32_t elementCount);
void ClearSizeChanges();

}  // namespace qv
