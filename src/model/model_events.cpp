/*
 * Defines the program-wide hooks; the group-list notifier builds the titles only when its hook is
 * bound, then passes them in group order.
 */
#include "model/model_events.h"

#include "model/design.h"

namespace qv {

ModelEvents ModelHooks;

void NotifyGroupListChanged(const ProbDefRec& design) {
  if (!ModelHooks.RefillGroupList) return;
  std::vector<std::string> titles;
  for (const GroupRec& g : Groups(design)) titles.push_back(g.Title);
  ModelHooks.RefillGroupList(titles);
}

void NotifyAnimationButtonsDisabled() { ModelHooks.DisableAnimationButtons(); }

}  // namespace qv
