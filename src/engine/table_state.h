// Memory the table-update driver keeps between its calls (engine only),
// and the size rule every table decision reads.
#pragma once

#include <cstdint>

#include "engine/design_access.h"
#include "model/element.h"

namespace qv {

// True when the element with this running index (0-based over the whole
// design) had its sizes changed since the last completed table update.
// Survives a stopped update, so that the next one still rebuilds the
// interaction entries of that element.
bool SizeChangePending(int32_t runningIndex);

// Marks / clears the pending size changes (driver only).
void MarkSizeChange(int32_t runningIndex, int32_t elementCount);
void ClearSizeChanges();

// The element's sizes differ from its Prev sizes (those of its last
// demagnetizing computation or completed update), compared exactly
// (SameSize).
inline bool SizesChanged(const ElemRec& e) {
  return !SameSize(e.Length, e.PrevLength) || !SameSize(e.Width, e.PrevWidth) ||
         !SameSize(e.Thickness, e.PrevThickness);
}

// The element at this running index changed size since the last completed
// update: SizesChanged now, or a change that a stopped update left pending
// (the first pass brings the Prev sizes of solved elements up to date
// before the interaction lists are tested).
inline bool ResizedSinceUpdate(const ElemRec& e, int32_t runningIndex) {
  return SizesChanged(e) || SizeChangePending(runningIndex);
}

}  // namespace qv
