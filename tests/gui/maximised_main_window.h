// The main window shown maximised (or at a given size), as the
// window-placement tests use it:
// the device window, the MDI area, the visible plot windows and the
// stacking order; Apply with a step run at the run's first point; and the
// pointer actions on sub-windows' title bars (a hover, a title click, the
// close box) and the test whether a click on a widget reaches it.
#pragma once

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QtTest>
#include <functional>

#include "gui/app/main_window.h"
#include "gui/results/plot_window.h"
#include "gui/view/device_window.h"
#include "run/run_hooks.h"
#include "scripted_qt_host.h"

namespace qv::test {

struct MaximisedMainWindow {
  ScriptedQtHost host;  // made before the window, outlives it
  gui::MainWindow w;
  MaximisedMainWindow() {
    w.BindHost(host);
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
  }
  // Shown in its normal state at `size` instead (a smaller main window).
  explicit MaximisedMainWindow(QSize size) {
    w.BindHost(host);
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
  }
  gui::LayerDisplay* device() { return w.deviceWindow(); }
  QMdiSubWindow* dev() { return device()->subWindow(); }
  QMdiArea* area() { return w.mdiArea(); }
  // The visible plot windows, in the order they were made.
  QList<QMdiSubWindow*> Plots() {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* s : area()->subWindowList(QMdiArea::CreationOrder))
      if (s->isVisible() && qobject_cast<gui::PlotWindow*>(s->widget())) out << s;
    return out;
  }
  QMdiSubWindow* Top() { return area()->subWindowList(QMdiArea::StackingOrder).last(); }
  // Apply, with `during` run at the run's first point.
  void Apply(const std::function<void()>& during = {}) {
    bool ran = false;
    const auto disp = RunUi.DispParam;
    RunUi.DispParam = [&] {
      disp();
      if (ran || !during) return;
      ran = true;
      during();
    };
    device()->ApplyButton->click();
    RunUi.DispParam = disp;
    QCoreApplication::processEvents();
    QVERIFY(!during || ran);
  }
};

// Whether a click at the point `at` of `target` lands on it: no other
// window covers that point.
inline bool Reachable(gui::MainWindow& main, QWidget* target, QPoint at) {
  QWidget* hit = main.childAt(target->mapTo(&main, at));
  return hit == target || target->isAncestorOf(hit);
}
inline bool Reachable(gui::MainWindow& main, QWidget* target) {
  return Reachable(main, target, target->rect().center());
}

// The close box of a sub-window's title bar, in its own coordinates.
inline QRect CloseBox(QMdiSubWindow* sub) {
  QStyleOptionTitleBar opt;
  opt.initFrom(sub);
  opt.titleBarFlags = sub->windowFlags();
  opt.titleBarState = sub->windowState();
  opt.subControls = QStyle::SC_All;
  const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
  opt.rect = QRect(0, 0, sub->width(), title);
  return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton,
                                      sub);
}

// The pointer moved over `at` of w without a button held (a title bar
// tells its parts by this movement), sent to w itself as QTest's clicks are.
inline void Hover(QWidget* w, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

// A click at `at` of a sub-window's title bar (by default left of its middle).
inline void TitleClick(QMdiSubWindow* sub, QPoint at) {
  Hover(sub, at);
  QTest::mouseClick(sub, Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
}
inline void TitleClick(QMdiSubWindow* sub) { TitleClick(sub, QPoint(sub->width() / 3, 6)); }

// The system menu's Close of a sub-window.
inline QAction* CloseAction(QMdiSubWindow* sub) {
  for (QAction* a : sub->systemMenu()->actions())
    if (a->text() == "&Close") return a;
  return nullptr;
}

// The three ways a user closes a child window.
enum class CloseBy { Box, CtrlF4, Menu };
template <class App>
void TryClose(App& app, QMdiSubWindow* sub, CloseBy how) {
  switch (how) {
    case CloseBy::Box:
      // A click on its title first brings it in front (another window may
      // cover its box); then the pointer goes over the box, as under a
      // real mouse (the title bar tells its buttons by the pointer's
      // movement), and clicks.
      TitleClick(sub);
      Hover(sub, sub->rect().center());  // off the title, then onto its box
      Hover(sub, CloseBox(sub).center());
      QTest::mouseClick(sub, Qt::LeftButton, {}, CloseBox(sub).center());
      break;
    case CloseBy::CtrlF4:
      app.area()->setActiveSubWindow(sub);
      QTest::keyClick(sub->widget(), Qt::Key_F4, Qt::ControlModifier);
      break;
    case CloseBy::Menu:
      CloseAction(sub)->trigger();
      break;
  }
  QCoreApplication::processEvents();
}

}  // namespace qv::test
