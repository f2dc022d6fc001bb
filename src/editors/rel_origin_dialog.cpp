/*
 * Fills the relative-origin form from a group's origin and, on OK, reads the three boxes in x, y,
 * z order and stops at the first bad one. Only when all three pass does it write origin and start
 * together, raising the dirty and geometry flags just when something changed.
 */
#include "editors/rel_origin_dialog.h"

#include <array>
#include <optional>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/value_limits.h"
#include "ui/host.h"

namespace qv {

RelOriginForm LoadRelOrigin(const GroupRec& group) {
  return {NumberText(group.OriginX), NumberText(group.OriginY), NumberText(group.OriginZ)};
}

int AcceptRelOrigin(const RelOriginForm& form, GroupRec& group) {
  const std::array<const std::string*, 3> texts{&form.X, &form.Y, &form.Z};
  constexpr std::array<Bounded, 3> bounds{Bounded::GroupStartX, Bounded::GroupStartY,
                                          Bounded::GroupStartZ};
  std::array<float, 3> v{};
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<size_t>(i);
    const std::optional<float> read = StrictReadingFloat(*texts[k]);
    if (!read) {
      host().MsgBox(kIncorrectInputText, "", MsgIcon::Exclamation, MsgButtons::Ok);
      // The returned index lets the dialog focus the failing box; the group is untouched because
      // every write comes after the loop.
      return i;
    }
    if (EntryRefused(bounds[k], *read, CGSUnits, *texts[k])) return i;
    v[k] = *read;
  }
  // Both flags are computed before the assignments below overwrite both sets. With x start 3, x
  // origin 5 and typed x 5, fromStart is true and fromOrigin false, so both flags are raised.
  const bool fromStart = v[0] != group.StartX || v[1] != group.StartY || v[2] != group.StartZ;
  const bool fromOrigin = v[0] != group.OriginX || v[1] != group.OriginY || v[2] != group.OriginZ;
  if (fromStart) ProbDef.Dirty = -1;
  if (fromStart || fromOrigin) GeometryChanged = -1;
  group.OriginX = group.StartX = v[0];
  group.OriginY = group.StartY = v[1];
  group.OriginZ = group.StartZ = v[2];
  return -1;
}

}  // namespace qv
