/*
 * Moves the two shield settings between the program-wide flags and distances and the dialog's
 * form. LoadShields reads them, IncludeShieldClicked and LeaveShieldBox handle edits, and
 * AcceptShields writes them back, marking the design dirty on any change.
 */
#include "editors/shields_editor.h"

#include <cstdint>
#include <optional>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/value_limits.h"
#include "ui/host.h"

namespace qv {

ShieldsForm LoadShields() {
  ShieldsForm form;
  // Only -1 counts as included, and a missing stored distance shows as 0.
  if (TopShieldOn == -1) {
    form.IncludeTop = form.TopEnabled = true;
    form.TopDist = FormatGeneral(TopShieldDist.value_or(0.0));
  }
  if (BottomShieldOn == -1) {
    form.IncludeBottom = form.BottomEnabled = true;
    form.BottomDist = FormatGeneral(BottomShieldDist.value_or(0.0));
  }
  return form;
}

bool IncludeShieldClicked(ShieldsForm& form, ShieldSide side, bool checked) {
  if (side == ShieldSide::Top) {
    form.IncludeTop = form.TopEnabled = checked;
  } else {
    form.IncludeBottom = form.BottomEnabled = checked;
  }
  return checked;
}

bool LeaveShieldBox(std::string& text, ShieldSide side) {
  if (text.empty()) {
    text = "0.0";
    return true;
  }
  const std::optional<float> v = StrictReadingFloat(text);
  const Bounded bound = side == ShieldSide::Top ? Bounded::TopShieldDist : Bounded::BottomShieldDist;
  // An unreadable number and an out-of-range one both beep and keep the text, so the return value
  // does not tell them apart.
  if (!v || EntryRefused(bound, *v, CGSUnits, text)) {
    host().Beep();
    return false;
  }
  text = FormatPicture(*v, "######0.0#");
  return true;
}

void AcceptShields(const ShieldsForm& form) {
  const int16_t top = form.IncludeTop ? -1 : 0;
  const int16_t bottom = form.IncludeBottom ? -1 : 0;
  // Read leniently, taking the leading number, since LeaveShieldBox has already reformatted
  // committed boxes; an unchecked shield's distance is stored as well.
  const double topDist = LenientReading(form.TopDist);
  const double bottomDist = LenientReading(form.BottomDist);
  // The shields are saved with the design: a change must not be lost to a
  // close without the unsaved-changes question.
  if (top != TopShieldOn || bottom != BottomShieldOn || TopShieldDist != topDist ||
      BottomShieldDist != bottomDist)
    ProbDef.Dirty = -1;
  TopShieldOn = top;
  TopShieldDist = topDist;
  BottomShieldOn = bottom;
  BottomShieldDist = bottomDist;
}

bool TopShieldNoticeShown() { return TopShieldOn == -1; }
bool BottomShieldNoticeShown() { return BottomShieldOn == -1; }

}  // namespace qv
