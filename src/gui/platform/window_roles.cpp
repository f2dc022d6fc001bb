#include "gui/platform/window_roles.h"

#include <QEvent>
#include <QVariant>

namespace qv::gui {

namespace {

constexpr const char* kRoleProperty = "qvStackRole";
constexpr const char* kWatchedProperty = "qvStackWatched";

// Puts the results windows back above a base window whenever it changes
// its place in the stacking.  A real click reaches the area through the
// focus and the window's activation: the area raises the window it
// activates, announces the activation (the stacking's own handler fixes
// the order there), and then raises it once more as it notes the window's
// new state; only this watch sees that last raise.
class BaseWatch : public QObject {
 public:
  explicit BaseWatch(QMdiSubWindow* sub) : QObject(sub) { sub->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ZOrderChange && !busy_) {
      auto* sub = qobject_cast<QMdiSubWindow*>(watched);
      if (sub && StackRoleOf(sub) == StackRole::Base) {
        busy_ = true;
        KeepAboveBase(sub->mdiArea());
        busy_ = false;
      }
    }
    return false;
  }

 private:
  bool busy_ = false;
};

std::function<std::vector<QRect>()>& ControlsSource() {
  static std::function<std::vector<QRect>()> controls;
  return controls;
}

}  // namespace

void SetStackRole(QMdiSubWindow* sub, StackRole role) {
  if (!sub) return;
  sub->setProperty(kRoleProperty, static_cast<int>(role));
  if (role == StackRole::Base && !sub->property(kWatchedProperty).toBool()) {
    sub->setProperty(kWatchedProperty, true);
    new BaseWatch(sub);
  }
}

StackRole StackRoleOf(const QMdiSubWindow* sub) {
  if (!sub) return StackRole::Other;
  const QVariant v = sub->property(kRoleProperty);
  return v.isValid() ? static_cast<StackRole>(v.toInt()) : StackRole::Other;
}

void SetBaseControls(std::function<std::vector<QRect>()> controls) {
  ControlsSource() = std::move(controls);
}

std::vector<QRect> BaseControls() {
  return ControlsSource() ? ControlsSource()() : std::vector<QRect>{};
}

namespace {

// The topmost visible base window in the stacking (bottom first), or -1.
qsizetype TopBase(const QList<QMdiSubWindow*>& order) {
  qsizetype base = -1;
  for (qsizetype i = 0; i < order.size(); ++i)
    if (StackRoleOf(order[i]) == StackRole::Base && order[i]->isVisible()) base = i;
  return base;
}

bool OverBaseControls(const QMdiSubWindow* w, const std::vector<QRect>& controls) {
  for (const QRect& c : controls)
    if (w->geometry().intersects(c)) return true;
  return false;
}

}  // namespace

void UncoverBaseControls(QMdiArea* area) {
  if (!area) return;
  const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
  const qsizetype base = TopBase(order);
  if (base < 0) return;
  const std::vector<QRect> controls = BaseControls();
  for (qsizetype i = base + 1; i < order.size(); ++i)
    if (StackRoleOf(order[i]) == StackRole::AboveBase && order[i]->isVisible() &&
        OverBaseControls(order[i], controls))
      order[i]->stackUnder(order[base]);
}

void KeepAboveBase(QMdiArea* area) {
  if (!area) return;
  const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);  // bottom first
  const qsizetype base = TopBase(order);
  if (base < 0) return;
  const std::vector<QRect> controls = BaseControls();
  auto overControls = [&](const QMdiSubWindow* w) { return OverBaseControls(w, controls); };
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
