// What the all-group plot drivers share: the groups they walk.  A family's
// table and its fields (FamilySlots) are in result_tables.h.
#pragma once

#include "model/design.h"
#include "model/program_state.h"

namespace qv {

// Runs perGroup on every group the design holds, in order, with CurGroup
// set to the group's number (the per-kind steps read it).  The group is
// looked up by index each time and the count taken once at the start.
template <class PerGroup>
void ForEachGroup(PerGroup perGroup) {
  const int n = GroupsHeld(ProbDef);
  for (CurGroup = 0; CurGroup < n; ++CurGroup)
    perGroup(ProbDef.Groups[static_cast<size_t>(CurGroup)]);
}

}  // namespace qv
