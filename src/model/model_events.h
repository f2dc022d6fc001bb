// Calls from the model into windows: refilling the problem window's group
// list and disabling the main window's animation buttons.  Each hook does
// nothing until the GUI sets it (ui/hook.h).
#pragma once

#include <string>
#include <vector>

#include "ui/hook.h"

namespace qv {

struct ProbDefRec;

struct ModelEvents {
  // Clear the problem window's group list and add these titles in order.
  Hook<void(const std::vector<std::string>& titles)> RefillGroupList;
  // Disable the main window's animation buttons Cancel, Record, Forward
  // play, Back play and Pause.
  Hook<void()> DisableAnimationButtons;
};

// The program-wide hooks (the windows bind them; tests may set and must
// clear them).
extern ModelEvents ModelHooks;

// Refills the group list with the titles of groups 0 to NumGroups - 1.
void NotifyGroupListChanged(const ProbDefRec& design);
void NotifyAnimationButtonsDisabled();

}  // namespace qv
