#include "model/model_events.h"

#include <algorithm>

#include "model/design.h"

namespace qv {

ModelEvents ModelHooks;

void NotifyGroupListChanged(const ProbDefRec& design) {
  if (!ModelHooks.RefillGroupList) return;
  std::vector<std::string> titles;
  const std::size_t n =
      std::min<std::size_t>(design.NumGroups > 0 ? design.NumGroups : 0, design.Groups.size());
  titles.reserve(n);
  for (std::size_t i = 0; i < n; ++i) titles.push_back(design.Groups[i].Title);
  ModelHooks.RefillGroupList(titles);
}

void NotifyAnimationButtonsDisabled() {
  if (ModelHooks.DisableAnimationButtons) ModelHooks.DisableAnimationButtons();
}

}  // namespace qv
