// Logic of the "Shields Editor" dialog (frmShieldsEditor): whether the
// device has a magnetic shield above and below it, and at what distance
// (nm).  No calculation reads the shields; the design file keeps them and
// the problem window announces them.
#pragma once

#include <string>

#include "editors/field_rules.h"

namespace qv {

enum class ShieldSide { Top, Bottom };

struct ShieldsForm {
  bool IncludeTop = false;      // cbIncludeTop
  bool TopEnabled = false;      // tbTopShieldDist enabled
  std::string TopDist = "0.0";  // tbTopShieldDist
  bool IncludeBottom = false;
  bool BottomEnabled = false;
  std::string BottomDist = "0.0";
};

// The dialog as it opens: an included shield checked, its box enabled and
// showing the stored distance in general text form; a shield not included
// unchecked with its box disabled at "0.0".
ShieldsForm LoadShields();
// Key filter of the distance boxes: digits, backspace and "." pass; every
// other key (the minus sign too: distances are not negative) is dropped
// with a beep, and pasted or dropped text passes it whole or not at all
// (KeyPasses, TextPasses).
inline constexpr BoxKeys kShieldDistanceKeys = BoxKeys::Unsigned;
// The include box clicked: its box enabled when it is now checked.  Returns
// true when the dialog should move the focus into the distance box.
bool IncludeShieldClicked(ShieldsForm& form, ShieldSide side, bool checked);
// Leaving a distance box: a number is shown again as "######0.0#", an empty
// box becomes "0.0".  A text that is not a number beeps, stays as typed and
// false is returned: the dialog puts the focus back into the box; so does
// a distance past its limit, after its message.
bool LeaveShieldBox(std::string& text, ShieldSide side = ShieldSide::Top);
// OK (after the focused box was committed): the flags from the check boxes
// (-1 included, 0 not) and both distances from the leading number of their
// boxes, whether the shield is included or not.  The design is marked
// changed when a flag or a distance changed.
void AcceptShields(const ShieldsForm& form);
// The problem window's notices "Top Shield Selected" and "Bottom Shield
// Selected" are shown exactly while the shield is included.
bool TopShieldNoticeShown();
bool BottomShieldNoticeShown();

}  // namespace qv
