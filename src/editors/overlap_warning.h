// Logic of the overlap warning box (frmOverlapWarn): "Two Layers are
// overlapping!!!" with the numbers of the two elements, answered with
// Cancel or Proceed.  The element editor has no overlap test, so no
// command opens it yet; its answer is the value of OverlapCancelled.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// Values of OverlapCancelled the two buttons give.
inline constexpr int16_t kOverlapProceed = 0;
inline constexpr int16_t kOverlapCancel = 1;

struct OverlapWarnForm {
  std::string First;   // after "Layer: "
  std::string Second;  // after "and Layer: "
};

// The element numbers shown for the element editor's record recordToEdit:
// recordToEdit + 1 and + 2 while an element is being added, else
// recordToEdit and recordToEdit + 1, in decimal digits.
OverlapWarnForm LoadOverlapWarning(int32_t recordToEdit, bool addingElement);

}  // namespace qv
