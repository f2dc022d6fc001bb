#include "gui/app/mdi_arrange.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <vector>

#include "app/window_arrange.h"

namespace qv::gui {

namespace {

// The child windows that Cascade and Tile arrange: visible, not minimised.
QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* area) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : area->subWindowList())
    if (w->isVisible() && !w->isMinimized()) windows << w;
  return windows;
}

std::vector<ArrangedWindow> Described(const QList<QMdiSubWindow*>& windows) {
  std::vector<ArrangedWindow> out;
  for (QMdiSubWindow* w : windows) {
    const QRect g = w->geometry();
    const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
    out.push_back({{g.left(), g.top(), g.width(), g.height()}, IsFixedSize(w), least.width(),
                   least.height()});
  }
  return out;
}

void PlaceAll(const QList<QMdiSubWindow*>& windows, const std::vector<AreaRect>& places,
              bool raise) {
  for (qsizetype i = 0; i < windows.size(); ++i) {
    QMdiSubWindow* w = windows[i];
    const AreaRect& r = places[static_cast<size_t>(i)];
    w->showNormal();
    w->setGeometry(r.left, r.top, r.width, r.height);
    if (raise) w->raise();
  }
}

}  // namespace

bool IsFixedSize(const QMdiSubWindow* sub) {
  if (sub->minimumSize() == sub->maximumSize()) return true;
  const QWidget* inner = sub->widget();
  return inner != nullptr && inner->minimumSize() == inner->maximumSize();
}

void CascadeSubWindows(QMdiArea* area) {
  const QList<QMdiSubWindow*> windows = ArrangedWindows(area);
  if (windows.isEmpty()) return;
  const QSize a = area->viewport()->size();
  const int step = std::max(20, area->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
  PlaceAll(windows, CascadeWindows(Described(windows), a.width(), a.height(), step), true);
}

void TileSubWindows(QMdiArea* area) {
  const QList<QMdiSubWindow*> windows = ArrangedWindows(area);
  if (windows.isEmpty()) return;
  const QSize a = area->viewport()->size();
  PlaceAll(windows, TileWindows(Described(windows), a.width(), a.height()), false);
}

RaiseOnPress::RaiseOnPress(QMdiArea* area) : QObject(area), area_(area) {
  qApp->installEventFilter(this);
}

RaiseOnPress::~RaiseOnPress() { qApp->removeEventFilter(this); }

bool RaiseOnPress::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress || !area_ || !watched->isWidgetType())
    return false;
  for (QWidget* w = static_cast<QWidget*>(watched); w != nullptr; w = w->parentWidget()) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
      if (sub->mdiArea() == area_) sub->raise();
      break;
    }
    if (w->isWindow()) break;  // a dialog or pop-up of its own
  }
  return false;
}

}  // namespace qv::gui
