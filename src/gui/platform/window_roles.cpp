#include "gui/platform/window_roles.h"

#include <QVariant>

namespace qv::gui {

namespace {

constexpr const char* kRoleProperty = "qvStackRole";

std::function<std::vector<QRect>()>& BaseControls() {
  static std::function<std::vector<QRect>()> controls;
  return controls;
}

}  // namespace

void SetStackRole(QMdiSubWindow* sub, StackRole role) {
  if (sub) sub->setProperty(kRoleProperty, static_cast<int>(role));
}

StackRole StackRoleOf(const QMdiSubWindow* sub) {
  if (!sub) return StackRole::Other;
  const QVariant v = sub->property(kRoleProperty);
  return v.isValid() ? static_cast<StackRole>(v.toInt()) : StackRole::Other;
}

void SetBaseControls(std::function<std::vector<QRect>()> controls) {
  BaseControls() = std::move(controls);
}

void KeepAboveBase(QMdiArea* area) {
  if (!area) return;
  const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);  // bottom first
  qsizetype base = -1;
  for (qsizetype i = 0; i < order.size(); ++i)
    if (StackRoleOf(order[i]) == StackRole::Base && order[i]->isVisible()) base = i;
  if (base < 0) return;
  const std::vector<QRect> controls = BaseControls() ? BaseControls()() : std::vector<QRect>{};
  auto overControls = [&](const QMdiSubWindow* w) {
    for (const QRect& c : controls)
      if (w->geometry().intersects(c)) return true;
    return false;
  };
  QList<QMdiSubWindow*> under;
  for (qsizetype i = 0; i < base; ++i)
    if (StackRoleOf(order[i]) == StackRole::AboveBase && !overControls(order[i])) under << order[i];
  if (under.isEmpty()) return;
  // Each goes under the window that stood just above the base (or to the
  // top when none did), so they keep their order.
  QMdiSubWindow* anchor = base + 1 < order.size() ? order[base + 1] : nullptr;
  for (QMdiSubWindow* w : under) {
    if (anchor)
      w->stackUnder(anchor);
    else
      w->raise();
  }
}

void BringToFront(QMdiSubWindow* sub) {
  if (!sub) return;
  sub->raise();
  KeepAboveBase(sub->mdiArea());
}

}  // namespace qv::gui
