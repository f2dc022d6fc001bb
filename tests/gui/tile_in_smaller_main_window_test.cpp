// Window > Tile in a main window smaller than the screen: a Loop run by
// Apply opens five plots in the maximised main window, the main window is
// made 800 x 600, 900 x 675 or 1024 x 768, the problem window is shown and
// Window > Tile arranges the seven windows.  No window lies over another
// (the device window's field controls, the problem window's buttons, a
// plot's title), and every window is in the area's visible part or beyond
// its right or bottom edge, where the area's scroll bars reach it.  Every
// plot's picture keeps at least the size at which it reads (200 x 150), and
// chosen from the Window menu, each plot comes whole into view with its
// title and picture in reach.
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QtTest>
#include <initializer_list>

#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/problem_window.h"
#include "gui/results/window_placing.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "maximised_main_window.h"
#include "model/design.h"
#include "model/run_settings.h"
#include "results/plot_windows.h"
#include "screen_1600.h"
#include "screenshot.h"
#include "support/clean_program.h"

namespace {

using App = qv::test::MaximisedMainWindow;
using qv::test::Reachable;

QRect ToQ(const qv::AreaRect& r) { return {r.left, r.top, r.width, r.height}; }

QList<QMdiSubWindow*> Shown(App& app) {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* s : app.area()->subWindowList())
    if (s->isVisible()) out << s;
  return out;
}

// The device window is settled in the smaller area: inside its visible
// part, or as small as it can be and at its left and top edges.
bool DeviceSettled(App& app) {
  const QRect visible = app.area()->viewport()->rect();
  const QRect g = app.dev()->geometry();
  if (visible.contains(g)) return true;
  const QSize least = app.dev()->minimumSizeHint().expandedTo(app.dev()->minimumSize());
  return g.width() <= std::max(visible.width(), least.width()) &&
         g.height() <= std::max(visible.height(), least.height()) && g.left() >= 0 && g.top() >= 0;
}

// A window the visible part does not hold lies beyond its right or bottom
// edge, and the area's scroll bars reach its far edges.
bool InViewOrScrolledTo(App& app, const QMdiSubWindow* s) {
  const QRect visible = app.area()->viewport()->rect();
  const QRect g = s->geometry();
  if (g.left() < 0 || g.top() < 0) return false;
  if (visible.contains(g)) return true;
  const QScrollBar* h = app.area()->horizontalScrollBar();
  const QScrollBar* v = app.area()->verticalScrollBar();
  const bool across = g.right() < visible.width() ||
                      (h->isVisible() && h->maximum() >= g.right() + 1 - visible.width());
  const bool down = g.bottom() < visible.height() ||
                    (v->isVisible() && v->maximum() >= g.bottom() + 1 - visible.height());
  return across && down;
}

// Chooses the window from the Window menu's list, as a user does.
void ChooseFromWindowMenu(App& app, const QMdiSubWindow* s) {
  QMenu* menu = app.w.menu("mnuWindow");
  QVERIFY(menu);
  emit menu->aboutToShow();
  for (QAction* a : menu->actions())
    if (a->text().endsWith(" " + s->windowTitle())) {
      a->trigger();
      return;
    }
  QFAIL(qPrintable("not listed: " + s->windowTitle()));
}

}  // namespace

class TileInSmallerMainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::ResetProgram(); }
  void cleanup() { qv::test::ResetProgram(); }

  void tileLeavesEveryWindowClear_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("900 x 675") << QSize(900, 675);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
  }
  void tileLeavesEveryWindowClear() {
    QFETCH(QSize, size);
    App app;
    qv::test::AcceptLoopDesign(
        true, {qv::kPlotMvsAzim, qv::kPlotMvsPolar, qv::kPlotGmrVsH, qv::kPlotAmrVsH});
    app.Apply();
    QTRY_COMPARE(qv::RunState, int16_t{qv::kIdle});
    QCOMPARE(app.Plots().size(), 5);
    qv::ProbDef.Dirty = 0;  // nothing to ask when the program closes

    app.w.showNormal();
    app.w.resize(size);
    QTRY_COMPARE(app.w.size(), size);
    QTRY_VERIFY_WITH_TIMEOUT(DeviceSettled(app), 10000);
    QCoreApplication::processEvents();
    app.w.action("mnuDispProbWin")->trigger();
    QMdiSubWindow* problemSub = app.w.problemWindow();
    QTRY_VERIFY(problemSub->isVisible());
    app.w.action("mnutile")->trigger();
    QCoreApplication::processEvents();

    const QList<QMdiSubWindow*> shown = Shown(app);
    QCOMPARE(shown.size(), 7);
    for (qsizetype i = 0; i < shown.size(); ++i) {
      const QString name = shown[i]->windowTitle();
      const QRect g = shown[i]->geometry();
      QTRY_VERIFY2(InViewOrScrolledTo(app, shown[i]),
                   qPrintable(QString("%1 at %2,%3 %4 x %5 in %6 x %7")
                                  .arg(name)
                                  .arg(g.x())
                                  .arg(g.y())
                                  .arg(g.width())
                                  .arg(g.height())
                                  .arg(app.area()->viewport()->width())
                                  .arg(app.area()->viewport()->height())));
      for (qsizetype j = 0; j < i; ++j) {
        const QRect over = g.intersected(shown[j]->geometry());
        QVERIFY2(over.isEmpty(), qPrintable(QString("%1 %2 x %3 over %4")
                                                .arg(name)
                                                .arg(over.width())
                                                .arg(over.height())
                                                .arg(shown[j]->windowTitle())));
      }
    }
    // Nothing over the device window's controls, nor over the problem
    // window's buttons and the plots' titles where they are in view.
    for (QMdiSubWindow* s : shown) {
      if (s == app.dev()) continue;
      for (const qv::AreaRect& c : qv::gui::DeviceControlsInArea(*app.device()))
        QVERIFY2(!s->geometry().intersects(ToQ(c)), qPrintable(s->windowTitle()));
    }
    const QRect visible = app.area()->viewport()->rect();
    const auto inView = [&](QWidget* c) {
      return visible.contains(QRect(c->mapTo(app.area()->viewport(), QPoint(0, 0)), c->size()));
    };
    qv::gui::ProbDefWindow* problem = app.w.editors().problem;
    for (QWidget* c : std::initializer_list<QWidget*>{problem->SScmdNew, problem->SScmdEdit,
                                                      problem->SScmdDelete, problem->SScmdAccept})
      if (inView(c)) QVERIFY2(Reachable(app.w, c), qPrintable(c->objectName() + " covered"));
    for (QMdiSubWindow* p : app.Plots()) {
      const QPoint title(p->width() / 2, 4);
      if (visible.contains(p->mapToParent(title)))
        QVERIFY2(Reachable(app.w, p, title), qPrintable(p->windowTitle()));
    }
    qv::test::SaveScreenshot(
        app.w, QString("tile_seven_%1x%2").arg(size.width()).arg(size.height()));
    // Each plot readable, and in view whole when scrolled to.
    for (QMdiSubWindow* p : app.Plots()) {
      const QSize picture = p->widget()->size();
      qInfo("%s: %d x %d", qPrintable(p->windowTitle()), picture.width(), picture.height());
      QVERIFY2(picture.width() >= qv::kReadablePlotWidth &&
                   picture.height() >= qv::kReadablePlotHeight,
               qPrintable(QString("%1 %2 x %3")
                              .arg(p->windowTitle())
                              .arg(picture.width())
                              .arg(picture.height())));
      ChooseFromWindowMenu(app, p);
      QTRY_VERIFY2(app.area()->viewport()->rect().contains(p->geometry()),
                   qPrintable(p->windowTitle()));
      QVERIFY2(Reachable(app.w, p, QPoint(p->width() / 2, 4)), qPrintable(p->windowTitle()));
      QVERIFY2(Reachable(app.w, p->widget()), qPrintable(p->windowTitle()));
    }
  }
};

QV_TEST_MAIN_ON_1600_SCREEN(TileInSmallerMainWindowTest)
#include "tile_in_smaller_main_window_test.moc"
