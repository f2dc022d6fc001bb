// After Window > Tile, a run that opens new plots, and a run of all
// seventeen plots, on screens of 800 x 600 and 1024 x 768 (each run of this
// test is on one of them), the main window maximised: no plot window stands
// over another one's title bar, so each plot can be seen and picked, and
// none covers the run controls; the plots the area's visible part does not
// hold so stand past its right edge or foot, behind the scroll bars.  At
// 800 x 600 three new plots after Tile (AMR vs H, M vs Time, Mx vs Dist)
// stood at one place in the strip right of the field controls, one on the
// other, over the title of a tiled plot: M vs Time and AMR vs H could not be
// seen; of the seventeen, those placed past the edge were moved back onto
// the others as they showed, most of them at one place.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QtTest>
#include <initializer_list>

#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/problem_window.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "maximised_main_window.h"
#include "model/program_state.h"
#include "results/window_place.h"
#include "screen_sizes.h"
#include "screenshot.h"
#include "support/clean_program.h"

namespace {

using App = qv::test::MaximisedMainWindow;

constexpr int kWaitMs = 30000;

QString Where(const QRect& r) {
  return QString("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString ScreenName() {
  const QSize s = QGuiApplication::primaryScreen()->size();
  return QString("%1x%2").arg(s.width()).arg(s.height());
}

QRect TitleBar(const QMdiSubWindow* s) {
  const int h = s->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, s);
  return {s->geometry().topLeft(), QSize(s->width(), h)};
}

void RunIdle(App& app) {
  app.Apply();
  QTRY_COMPARE_WITH_TIMEOUT(qv::RunState, int16_t{qv::kIdle}, kWaitMs);
}

}  // namespace

class PlotTitlesAfterTileTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
      QCOMPARE(QGuiApplication::primaryScreen()->size(), qv::test::TestScreenSize());
  }
  void init() {
    qv::test::ResetProgram();
    qv::ForgetUserPlaces();
  }
  void cleanup() {
    qv::ProbDef.Dirty = 0;
    qv::test::ResetProgram();
  }

  void plotsKeepOffEachOthersTitles_data() {
    QTest::addColumn<bool>("tile");
    QTest::newRow("new plots after Tile") << true;
    QTest::newRow("seventeen plots") << false;
  }
  void plotsKeepOffEachOthersTitles() {
    QFETCH(bool, tile);
    App app;
    if (tile) {
      qv::test::AcceptLoopDesign(true, {qv::kPlotGmrVsH});
      RunIdle(app);
      QCOMPARE(app.Plots().size(), 2);
      app.w.mnutile_Click();
      app.w.mnuDispProbWin_Click();
      QTRY_VERIFY_WITH_TIMEOUT(app.w.problemWindow()->isVisible(), kWaitMs);
      for (int k : {qv::kPlotMvsAzim, qv::kPlotAmrVsH, qv::kPlotMvsTime, qv::kPlotMxVsDist})
        qv::ProbDef.Groups[0].Plots[static_cast<size_t>(k)].CurveOn = 1;
      app.w.editors().problem->SScmdAccept->click();
    } else {
      qv::test::AcceptLoopDesign(true);
      for (int k = 0; k < qv::kNumPlots; ++k)
        qv::ProbDef.Groups[0].Plots[static_cast<size_t>(k)].CurveOn = 1;
      app.w.editors().problem->SScmdAccept->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(app.area()->viewport()->rect().contains(app.dev()->geometry()),
                             kWaitMs);
    RunIdle(app);
    const int wanted = tile ? 6 : qv::kNumPlots;
    QTRY_COMPARE_WITH_TIMEOUT(app.Plots().size(), wanted, kWaitMs);

    const QList<QMdiSubWindow*> order = app.area()->subWindowList(QMdiArea::StackingOrder);
    const QList<QMdiSubWindow*> plots = app.Plots();
    for (QMdiSubWindow* lower : plots) {
      qInfo("%s at %s", qPrintable(lower->windowTitle()), qPrintable(Where(lower->geometry())));
      QVERIFY2(lower->x() >= 0 && lower->y() >= 0, qPrintable(lower->windowTitle()));
      for (qsizetype i = order.indexOf(lower) + 1; i < order.size(); ++i) {
        QMdiSubWindow* upper = order[i];
        if (!upper->isVisible() || !plots.contains(upper)) continue;
        QVERIFY2(!upper->geometry().intersects(TitleBar(lower)),
                 qPrintable(upper->windowTitle() + " at " + Where(upper->geometry()) +
                            " over the title of " + lower->windowTitle() + " at " +
                            Where(lower->geometry())));
      }
    }
    // Clear of Apply, Pause, Modify, the run method and the read-outs.
    qv::gui::LayerDisplay* d = app.device();
    for (QWidget* c : std::initializer_list<QWidget*>{d->ApplyButton, d->SScmdPause, d->SSCmdModify,
                                                      d->lblRunMethod, d->DispPolAngle,
                                                      d->DispAzimAngle, d->DispMag}) {
      const QRect at(c->mapTo(app.area()->viewport(), QPoint(0, 0)), c->size());
      for (QMdiSubWindow* p : plots)
        QVERIFY2(!p->geometry().intersects(at),
                 qPrintable(p->windowTitle() + " over " + c->objectName()));
    }
    qv::test::SaveScreenshot(app.w, QString("plots_%1_%2").arg(tile ? "after_tile" : "seventeen",
                                                                 ScreenName()));
  }
};

QV_TEST_MAIN_ON_SMALL_SCREENS(PlotTitlesAfterTileTest)
#include "plot_titles_after_tile_test.moc"
