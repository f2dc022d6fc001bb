// The windows the program opens or shows stand clear of what the user must
// reach, on screens of 800 x 600 and 1024 x 768 (each run of this test is on
// one of them), the main window maximised:
// - the device window shown by the problem window's Accept keeps off the
//   problem window's buttons (New to Close, Accept, the units and the
//   method) and comes into view: it covered Accept, the units and the
//   method;
// - after Window > Tile, Accept scrolls the area to the device window, and
//   the next run's new plots cover none of Apply, the run method and the
//   read-outs and none of the problem window's buttons (they lay over Run
//   Method and the read-outs, and over New to Close);
// - Window > Tile of one, two and three windows in a small main window
//   overlaps none and keeps each at its minimum size at least, the fixed
//   ones at their sizes (three stood at the area's corner, the fixed ones
//   shrunk);
// - the main window restored from maximised, and the dialog "Specify group
//   data output to plot", lie inside the screen's available area with their
//   title bars (the main window was larger than the screen, its title bar
//   above the top edge; the dialog's title bar was off the screen).
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtTest>
#include <initializer_list>

#include "gui/app/main_window.h"
#include "gui/app/mdi_arrange.h"
#include "gui/app/startup.h"
#include "gui/app/window_links.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/problem_window.h"
#include "gui/results/report_dialogs.h"
#include "gui/view/device_window.h"
#include "editors/editor_state.h"
#include "loop_run_fixture.h"
#include "maximised_main_window.h"
#include "model/design.h"
#include "model/program_state.h"
#include "screen_sizes.h"
#include "screenshot.h"
#include "support/clean_program.h"
#include "when_shown.h"

namespace {

using App = qv::test::MaximisedMainWindow;

QString Where(const QRect& r) {
  return QString("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString ScreenName() {
  const QSize s = QGuiApplication::primaryScreen()->size();
  return QString("%1x%2").arg(s.width()).arg(s.height());
}

// A control's rectangle in the MDI area's viewport.
QRect InViewport(App& app, const QWidget* c) {
  return {c->mapTo(app.area()->viewport(), QPoint(0, 0)), c->size()};
}

// The problem window's buttons, the units and the method.
QList<QWidget*> ProblemButtons(App& app) {
  qv::gui::ProbDefWindow* p = app.w.editors().problem;
  return {p->SScmdNew,    p->SScmdEdit,        p->SScmdDelete, p->SScmdClone,
          p->SScmdSave,   p->SScmdClose,       p->SScmdAccept, p->fraMagUnits,
          p->cboCalcMethod, p->SScmdEditShields};
}

// None of `windows` lies over the problem window's buttons.
void ExpectProblemButtonsClear(App& app, const QList<QMdiSubWindow*>& windows) {
  QVERIFY(app.w.problemWindow()->isVisible());
  for (QWidget* b : ProblemButtons(app))
    for (QMdiSubWindow* s : windows)
      QVERIFY2(!s->geometry().intersects(InViewport(app, b)),
               qPrintable(s->windowTitle() + " at " + Where(s->geometry()) + " over " +
                          b->objectName() + " at " + Where(InViewport(app, b)) +
                          " in the problem window at " + Where(app.w.problemWindow()->geometry())));
}

// No window above the device window lies over Apply, Pause, Modify, the run
// method or the read-outs.
void ExpectRunControlsClear(App& app) {
  qv::gui::LayerDisplay* d = app.device();
  const QList<QMdiSubWindow*> order = app.area()->subWindowList(QMdiArea::StackingOrder);
  const qsizetype base = order.indexOf(app.dev());
  QVERIFY(base >= 0);
  for (QWidget* c : std::initializer_list<QWidget*>{d->ApplyButton, d->SScmdPause, d->SSCmdModify,
                                                    d->lblRunMethod, d->DispPolAngle,
                                                    d->DispAzimAngle, d->DispMag})
    for (qsizetype i = base + 1; i < order.size(); ++i)
      if (order[i]->isVisible())
        QVERIFY2(!order[i]->geometry().intersects(InViewport(app, c)),
                 qPrintable(order[i]->windowTitle() + " at " + Where(order[i]->geometry()) +
                            " over " + c->objectName()));
}

bool InView(App& app, const QMdiSubWindow* s) {
  return app.area()->viewport()->rect().contains(s->geometry());
}

// The window's frame inside the screen's available area; where the window
// manager's frame is not known (the offscreen platform), a title bar's
// height above the window inside it too.
bool FrameOnScreen(const QWidget& w) {
  const QRect room = w.screen()->availableGeometry();
  const QRect frame = w.frameGeometry();
  const int title = w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w);
  const bool known = frame != w.geometry();
  return room.contains(frame) && (known || w.geometry().top() - title >= room.top());
}

void RunIdle(App& app) {
  app.Apply();
  QTRY_COMPARE(qv::RunState, int16_t{qv::kIdle});
}

}  // namespace

class WindowsClearOfControlsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    const QSize want = qv::test::TestScreenSize();
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
      QCOMPARE(QGuiApplication::primaryScreen()->size(), want);
  }
  void init() {
    qv::test::ResetProgram();
    qv::ForgetUserPlaces();
  }
  void cleanup() {
    qv::ProbDef.Dirty = 0;  // nothing to ask when the main window closes
    qv::test::ResetProgram();
  }

  // The device window's first showing, by Accept, with the problem window
  // at its place: clear of its buttons, and in view.
  void deviceWindowKeepsOffTheProblemButtons() {
    App app;
    qv::test::AcceptLoopDesign(true);
    QTRY_VERIFY(app.dev()->isVisible());
    ExpectProblemButtonsClear(app, {app.dev()});
    QTRY_VERIFY2(InView(app, app.dev()), qPrintable(Where(app.dev()->geometry())));
    qv::test::SaveScreenshot(app.w, "device_beside_problem_" + ScreenName());
  }

  // A run's plots after Tile, and without it: none over the run controls
  // or the problem window's buttons; after Tile, Accept brings the device
  // window into view.
  void runOpensPlotsClearOfControlsAndButtons_data() {
    QTest::addColumn<bool>("tile");
    QTest::newRow("after Tile") << true;
    QTest::newRow("plain") << false;
  }
  void runOpensPlotsClearOfControlsAndButtons() {
    QFETCH(bool, tile);
    App app;
    qv::test::AcceptLoopDesign(true, {qv::kPlotGmrVsDist});
    RunIdle(app);
    QCOMPARE(app.Plots().size(), 2);
    if (tile) {
      app.w.mnutile_Click();
      app.w.mnuDispProbWin_Click();  // F7: the problem window, scrolled to
      QTRY_VERIFY(InView(app, app.w.problemWindow()));
    }
    // More plots wanted (the group editor's Data Output), then Accept.
    for (int k : {qv::kPlotMxVsDist, qv::kPlotMvsTime, qv::kPlotMvsAzim, qv::kPlotAmrVsH})
      qv::ProbDef.Groups[0].Plots[static_cast<size_t>(k)].CurveOn = 1;
    app.w.editors().problem->SScmdAccept->click();
    QTRY_VERIFY2(InView(app, app.dev()), qPrintable(Where(app.dev()->geometry())));
    RunIdle(app);
    QCOMPARE(app.Plots().size(), 6);
    ExpectRunControlsClear(app);
    ExpectProblemButtonsClear(app, app.Plots());
    qv::test::SaveScreenshot(app.w, QString("plots_clear_%1_%2").arg(tile ? "tiled" : "plain",
                                                                      ScreenName()));
  }

  // Tile of the device window, the problem window (fixed) and the element
  // report's text window (fixed) in a main window too small for them side
  // by side.
  void tileOfFewWindowsKeepsMinimaAndFixedSizes_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
  }
  void tileOfFewWindowsKeepsMinimaAndFixedSizes() {
    QFETCH(int, count);
    App app;
    qv::test::AcceptLoopDesign(true);
    QTRY_VERIFY(app.dev()->isVisible());
    if (count < 2) app.w.problemWindow()->hide();
    if (count >= 3) qv::gui::Links().ShowResultsText("Layer", "Element 0\nLength 200 nm");
    app.w.showNormal();
    const QSize small = QSize(600, 400).expandedTo(app.w.minimumSizeHint());
    app.w.resize(small);
    QTRY_COMPARE(app.w.size(), small);
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* s : app.area()->subWindowList())
      if (s->isVisible()) shown << s;
    QCOMPARE(shown.size(), count);
    QList<QSize> before;
    for (QMdiSubWindow* s : shown) before << s->size();
    app.w.mnutile_Click();
    for (qsizetype i = 0; i < shown.size(); ++i) {
      QMdiSubWindow* s = shown[i];
      qInfo("%s at %s", qPrintable(s->windowTitle()), qPrintable(Where(s->geometry())));
      const QSize least = s->minimumSizeHint().expandedTo(s->minimumSize());
      QVERIFY2(s->width() >= least.width() && s->height() >= least.height(),
               qPrintable(s->windowTitle() + " " + Where(s->geometry())));
      if (qv::gui::IsFixedSize(s)) QCOMPARE(s->size(), before[i]);
      QVERIFY2(s->x() >= 0 && s->y() >= 0, qPrintable(s->windowTitle()));
      for (qsizetype j = 0; j < i; ++j)
        QVERIFY2(!s->geometry().intersects(shown[j]->geometry()),
                 qPrintable(s->windowTitle() + " over " + shown[j]->windowTitle()));
    }
  }

  // Restored from maximised: inside the screen with its title bar.
  void restoredMainWindowLiesOnTheScreen() {
    qv::test::ScriptedQtHost host;
    qv::gui::MainWindow w;
    w.BindHost(host);
    qv::gui::ShowMaximisedOnScreen(w);
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_VERIFY(w.isMaximized());
    w.showNormal();
    QTRY_VERIFY(!w.isMaximized());
    QTRY_VERIFY2(FrameOnScreen(w), qPrintable(Where(w.frameGeometry())));
  }

  // "Specify group data output to plot", as the group editor's Data Output
  // opens it: its frame and its buttons on the screen.
  void groupOutputDialogLiesOnTheScreen() {
    App app;
    qv::test::AcceptLoopDesign(true);
    qv::EditGroup = qv::ProbDef.Groups[0];
    bool seen = false;
    qv::test::WhenShown<qv::gui::GroupOutputDialog>([&](qv::gui::GroupOutputDialog* d) {
      seen = true;
      QTRY_VERIFY2(FrameOnScreen(*d), qPrintable(Where(d->frameGeometry())));
      const QRect room = d->screen()->availableGeometry();
      for (QPushButton* b : {d->cmdOK, d->cmdCancel})
        QVERIFY2(room.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())),
                 qPrintable(b->text()));
      qv::test::SaveScreenshot(*d, "group_output_" + ScreenName());
      d->cmdCancel->click();
    });
    qv::gui::Links().ShowGroupOutput();
    QVERIFY(seen);
  }
};

QV_TEST_MAIN_ON_SMALL_SCREENS(WindowsClearOfControlsTest)
#include "windows_clear_of_controls_test.moc"
