#include "gui/app/mdi_arrange.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMoveEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/window_arrange.h"
#include "gui/platform/window_roles.h"
#include "gui/results/plot_window.h"
#include "gui/results/surface_form.h"
#include "gui/view/device_window.h"
#include "results/plot_windows.h"

namespace qv::gui {

namespace {

// The child windows that Cascade and Tile arrange: visible, not minimised.
QList<QMdiSubWindow*> ArrangedWindows(QMdiArea* area) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : area->subWindowList())
    if (w->isVisible() && !w->isMinimized()) windows << w;
  return windows;
}

std::vector<ArrangedWindow> Described(const QList<QMdiSubWindow*>& windows, QSize room) {
  std::vector<ArrangedWindow> out;
  for (QMdiSubWindow* w : windows) {
    const QRect g = w->geometry();
    QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
    if (qobject_cast<const PlotWindow*>(w->widget())) {
      // A plot's picture at least as large as it reads, with the frame and
      // title around it.
      const QSize frame = w->size() - w->widget()->size();
      least = least.expandedTo(QSize(kReadablePlotWidth, kReadablePlotHeight) + frame);
    }
    ArrangedWindow a{{g.left(), g.top(), g.width(), g.height()}, IsFixedSize(w), least.width(),
                     least.height(), StackRoleOf(w) == StackRole::Base,
                     StackRoleOf(w) == StackRole::AboveBase};
    if (qobject_cast<const SurfaceForm*>(w->widget())) {
      // A surface window keeps its size as a fixed one does: its whole size
      // (it may have opened smaller, its controls scrolling), at most the
      // area's.
      const QSize whole = w->sizeHint().boundedTo(room);
      a.fixedSize = true;
      a.now.width = whole.width(), a.now.height = whole.height();
    }
    if (const auto* d = qobject_cast<const LayerDisplay*>(w->widget()); d && a.base) {
      // Where its drawing begins, and the band of its field controls.
      a.drawingTop = d->Layerpic->mapTo(w, QPoint(0, 0)).y();
      a.controlsRight = w->width() - d->ViewFrame->mapTo(w, QPoint(0, 0)).x();
    }
    out.push_back(a);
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
  if (raise && !windows.isEmpty()) KeepAboveBase(windows.front()->mdiArea());
}

}  // namespace

bool IsFixedSize(const QMdiSubWindow* sub) {
  if (sub->minimumSize() == sub->maximumSize()) return true;
  const QWidget* inner = sub->widget();
  return inner != nullptr && inner->minimumSize() == inner->maximumSize();
}

void CascadeSubWindows(QMdiArea* area) {
  QList<QMdiSubWindow*> windows = ArrangedWindows(area);
  if (windows.isEmpty()) return;
  // Bottom to top: the editors, the device window in front of them (its
  // title and tool bar in sight), the results windows above it.
  auto rank = [](const QMdiSubWindow* w) {
    const StackRole r = StackRoleOf(w);
    return r == StackRole::Other ? 0 : r == StackRole::Base ? 1 : 2;
  };
  auto below = [&](const QMdiSubWindow* a, const QMdiSubWindow* b) { return rank(a) < rank(b); };
  std::stable_sort(windows.begin(), windows.end(), below);
  const QSize a = area->viewport()->size();
  const int step = std::max(20, area->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
  PlaceAll(windows, CascadeWindows(Described(windows, a), a.width(), a.height(), step), true);
}

void TileSubWindows(QMdiArea* area) {
  const QList<QMdiSubWindow*> windows = ArrangedWindows(area);
  if (windows.isEmpty()) return;
  // From the area's top-left corner, not from where it is scrolled to.
  area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
  // The visible part without scroll bars; the bars that windows beyond an
  // edge bring are allowed for (the device window's status line stays in
  // view).
  const QSize full = area->maximumViewportSize();
  const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
  const std::vector<AreaRect> places =
      TileScrolledArea(Described(windows, full), full.width(), full.height(), bar);
  PlaceAll(windows, places, false);
}

WindowStacking::WindowStacking(QMdiArea* area) : area_(area) {
  qApp->installEventFilter(this);
  connect(area, &QMdiArea::subWindowActivated, this, &WindowStacking::Activated);
}

WindowStacking::~WindowStacking() { qApp->removeEventFilter(this); }

bool WindowStacking::eventFilter(QObject* watched, QEvent* event) {
  if (!area_) return false;
  switch (event->type()) {
    case QEvent::FocusAboutToChange:
      // The activation that may follow raises the window losing it: the
      // stacking before is noted to be put back.
      if (!noted_) {
        before_.clear();
        for (QMdiSubWindow* w : area_->subWindowList(QMdiArea::StackingOrder)) before_ << w;
        noted_ = true;
        // Noted for this focus change (and the activation in it) only.
        QTimer::singleShot(0, this, [this] { noted_ = false; });
      }
      break;
    case QEvent::MouseButtonPress:
      if (!watched->isWidgetType()) break;
      for (QWidget* w = static_cast<QWidget*>(watched); w != nullptr; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
          // Its title bar or frame (or its background, where no control
          // took the press); anywhere on a maximised one, which shows no
          // title bar.  A press on a control (Pause during a run) leaves
          // the windows in front of it where they are.
          if (sub->mdiArea() == area_ && (w == watched || sub->isMaximized())) BringToFront(sub);
          break;
        }
        if (w->isWindow()) break;  // a dialog or pop-up of its own
      }
      break;
    default:
      break;
  }
  return false;
}

void WindowStacking::Activated(QMdiSubWindow* active) {
  if (!area_) return;
  if (noted_) {
    // Bottom to top: the noted stacking with the newly active window on
    // top, the windows that stay on top above all.
    QList<QMdiSubWindow*> wanted;
    for (const QPointer<QMdiSubWindow>& w : before_)
      if (w && w != active && w->mdiArea() == area_) wanted << w;
    if (active) wanted << active;
    std::stable_partition(wanted.begin(), wanted.end(), [](const QMdiSubWindow* w) {
      return !(w->windowFlags() & Qt::WindowStaysOnTopHint);
    });
    QList<QMdiSubWindow*> now = area_->subWindowList(QMdiArea::StackingOrder);
    now.removeIf([&](QMdiSubWindow* w) { return !wanted.contains(w); });
    if (now != wanted)
      for (QMdiSubWindow* w : wanted) w->raise();
  }
  // The area raises the newly active window: an activated device window
  // stays under the results windows.
  KeepAboveBase(area_);
}

ScrollRangeOfShownWindows::ScrollRangeOfShownWindows(QMdiArea* area) : area_(area) {
  qApp->installEventFilter(this);
}

ScrollRangeOfShownWindows::~ScrollRangeOfShownWindows() { qApp->removeEventFilter(this); }

bool ScrollRangeOfShownWindows::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() != QEvent::Hide && event->type() != QEvent::Show) || !area_) return false;
  auto* sub = qobject_cast<QMdiSubWindow*>(watched);
  if (!sub || sub->mdiArea() != area_) return false;
  // The area, the filter of its child windows, sizes its scroll bars at a
  // move of one of them, from the windows shown (a hidden one is left
  // out): a move to where it stands changes nothing else.  Now, for what
  // scrolls to this window as it shows, or to another as this one closes;
  // and once more after that scroll (the area keeps the bars through a
  // scroll, though the windows may then fit without them).
  auto sizeBars = [](QMdiSubWindow* w) {
    QMoveEvent moved(w->pos(), w->pos());
    QCoreApplication::sendEvent(w, &moved);
  };
  sizeBars(sub);
  QTimer::singleShot(0, sub, [sub, sizeBars] { sizeBars(sub); });
  return false;
}

CloseKey::CloseKey(QMdiArea* area) : area_(area) {
  const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
  if (!QKeySequence::keyBindings(QKeySequence::Close).contains(ctrlF4))
    qApp->installEventFilter(this);  // else the windows' own Close takes it
}

CloseKey::~CloseKey() { qApp->removeEventFilter(this); }

bool CloseKey::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !area_ || !watched->isWidgetType()) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F4 || key->modifiers() != Qt::ControlModifier) return false;
  if (static_cast<QWidget*>(watched)->window() != area_->window()) return false;
  if (QMdiSubWindow* active = area_->activeSubWindow()) active->close();
  return true;
}

}  // namespace qv::gui
