// What the all-group plot drivers share: the groups they walk.  A family's
// table and its fields (FamilySlots) are in result_tables.h.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/design.h"
#include "model/program_state.h"
#include "results/result_tables.h"

namespace qv {

}  // namespace qv
