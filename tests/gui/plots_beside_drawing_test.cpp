// The plot windows of a run on a 1600 x 1000 screen, through the main
// window as the program shows it (maximised): they open beside the device
// window's drawing and controls, never over them while there is room; a
// click on the device window (its drawing, its title bar, a refused close
// during a run, the window maximised) leaves them in front; Ctrl+F4 on one
// activates another plot; Window > Tile with seven windows keeps the device
// window's controls and read-outs whole.  And texts that read right: the
// field scale from its start after a unit switch, the report dialog's whole
// title.
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QtTest>

#include "gui/app/main_window.h"
#include "gui/app/window_links.h"
#include "gui/editors/problem_window.h"
#include "gui/platform/numeric_box.h"
#include "gui/platform/title_fit.h"
#include "gui/results/plot_window.h"
#include "gui/results/report_dialogs.h"
#include "gui/results/window_placing.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "model/program_state.h"
#include "results/plot_draw.h"
#include "maximised_main_window.h"
#include "results/plot_windows.h"
#include "results/window_place.h"
#include "run/run_hooks.h"
#include "screen_1600.h"
#include "screenshot.h"
#include "scripted_qt_host.h"
#include "support/clean_program.h"

using qv::gui::LayerDisplay;
using qv::gui::MainWindow;

namespace {

using App = qv::test::MaximisedMainWindow;
using qv::test::CloseBox;
using qv::test::Reachable;
using qv::test::TitleClick;

// A Loop of one group with four plots.
void FourPlotLoop(std::initializer_list<int> more = {}) {
  std::vector<int> kinds{qv::kPlotGmrVsH, qv::kPlotAmrVsH, qv::kPlotMvsAzim};
  kinds.insert(kinds.end(), more.begin(), more.end());
  qv::test::AddLoopGroup(true);
  for (int k : kinds) qv::ProbDef.Groups.back().Plots[static_cast<size_t>(k)].CurveOn = 1;
  qv::FileHooks.ResetProbDef();
  qv::test::SetLoop();
}

QRect ToQ(const qv::AreaRect& r) { return {r.left, r.top, r.width, r.height}; }

// Every corner of the widget (a pixel in) is on screen and uncovered.
bool WhollyReachable(MainWindow& main, QWidget* target) {
  const QRect r = target->rect().adjusted(1, 1, -2, -2);
  for (QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
    if (!Reachable(main, target, p)) return false;
  return true;
}

// Every plot stands above the device window and shows its title.
void ExpectPlotsInFront(App& app, const char* after) {
  const QList<QMdiSubWindow*> order = app.area()->subWindowList(QMdiArea::StackingOrder);
  const qsizetype device = order.indexOf(app.dev());
  for (QMdiSubWindow* p : app.Plots()) {
    QVERIFY2(order.indexOf(p) > device, qPrintable(QString(after) + ": " + p->windowTitle()));
    QVERIFY2(Reachable(app.w, p, QPoint(p->width() / 2, 4)),
             qPrintable(QString(after) + ": the title of " + p->windowTitle()));
  }
}

}  // namespace

class PlotsBesideDrawingTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    qv::test::ResetProgram();
    qv::ForgetUserPlaces();
  }
  void cleanup() { qv::test::ResetProgram(); }

  // Four plots open beside the drawing, where the arrows are redrawn at
  // every step, and beside the controls, clear of each other, during the
  // run and after it; the device window in its place and maximised.
  void plotsOpenBesideTheDrawing() {
    App app;
    FourPlotLoop();
    for (bool maximised : {false, true}) {
      if (maximised) app.dev()->showMaximized();
      auto check = [&] {
        const QList<QMdiSubWindow*> plots = app.Plots();
        QCOMPARE(plots.size(), 4);
        const std::vector<qv::AreaRect> drawing = qv::gui::DeviceDrawingInArea(*app.device());
        const std::vector<qv::AreaRect> controls = qv::gui::DeviceControlsInArea(*app.device());
        QCOMPARE(drawing.size(), size_t(1));
        for (qsizetype i = 0; i < plots.size(); ++i) {
          const QRect g = plots[i]->geometry();
          QVERIFY2(!g.intersects(ToQ(drawing[0])), qPrintable(plots[i]->windowTitle()));
          for (const qv::AreaRect& c : controls) QVERIFY(!g.intersects(ToQ(c)));
          // (Maximised, the device window leaves room beside its drawing
          // for one plot of this size: the others go among the plots.)
          for (qsizetype j = 0; j < i && !maximised; ++j)
            QVERIFY2(!g.intersects(plots[j]->geometry()),
                     qPrintable(QString("%1,%2 %3x%4 meets %5,%6 %7x%8")
                                    .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                                    .arg(plots[j]->x()).arg(plots[j]->y())
                                    .arg(plots[j]->width()).arg(plots[j]->height())));
          QVERIFY(app.area()->viewport()->rect().contains(g));
        }
        QVERIFY(WhollyReachable(app.w, app.device()->Layerpic));
      };
      app.Apply(check);
      check();
      qv::test::SaveScreenshot(app.w, maximised ? "plots_beside_drawing_maximised"
                                                : "plots_beside_drawing");
    }
  }

  // A click on the device window activates it and leaves every plot in
  // front: on its drawing, on its title bar, on its close box during a
  // run (refused with a beep), and anywhere on it maximised.
  void aClickOnTheDeviceKeepsThePlotsInFront() {
    App app;
    FourPlotLoop();
    app.Apply([&] {
      const int beeps = app.host.beeps();
      TitleClick(app.dev(), CloseBox(app.dev()).center());
      QCOMPARE(app.host.beeps(), beeps + 1);
      QVERIFY(app.dev()->isVisible());
      ExpectPlotsInFront(app, "a refused close");
    });
    ExpectPlotsInFront(app, "the run");
    TitleClick(app.dev(), QPoint(app.dev()->width() / 3, 6));
    QCOMPARE(app.area()->activeSubWindow(), app.dev());
    ExpectPlotsInFront(app, "a click on the title bar");
    QTest::mouseClick(app.device()->Layerpic, Qt::LeftButton, {},
                      app.device()->Layerpic->rect().center());
    ExpectPlotsInFront(app, "a click on the drawing");
    // A plot brought in front by a click, then the device clicked again.
    TitleClick(app.Plots().value(2), QPoint(40, 6));
    QCOMPARE(app.area()->activeSubWindow(), app.Plots().value(2));
    TitleClick(app.dev(), QPoint(app.dev()->width() / 3, 6));
    ExpectPlotsInFront(app, "the device after a plot");
    qv::test::SaveScreenshot(app.w, "plots_after_device_click");
    // Maximised after its plots opened, the device window's controls lie
    // under some of them: a click on it brings it over those (the run
    // controls come first), the others stay in front.
    app.dev()->showMaximized();
    QTest::mouseClick(app.device()->Toolbar1, Qt::LeftButton, {},
                      QPoint(app.device()->Toolbar1->width() - 8, 8));
    LayerDisplay* d = app.device();
    for (QWidget* c : std::initializer_list<QWidget*>{d->ApplyButton, d->SSCmdModify, d->DispMag})
      QVERIFY2(Reachable(app.w, c, c->rect().center()), qPrintable(c->objectName()));
    const std::vector<qv::AreaRect> controls = qv::gui::DeviceControlsInArea(*d);
    const QList<QMdiSubWindow*> order = app.area()->subWindowList(QMdiArea::StackingOrder);
    int inFront = 0;
    for (QMdiSubWindow* p : app.Plots()) {
      bool over = false;
      for (const qv::AreaRect& c : controls) over |= p->geometry().intersects(ToQ(c));
      if (over) continue;
      QVERIFY(order.indexOf(p) > order.indexOf(app.dev()));
      ++inFront;
    }
    QVERIFY(inFront >= 2);
    qv::test::SaveScreenshot(app.w, "plots_after_maximised_device_click");
  }

  // Ctrl+F4 on the active plot closes it and activates the plot used
  // before it; the other plots stay in front of the device window.
  void closingAPlotActivatesAnotherPlot() {
    App app;
    FourPlotLoop();
    app.Apply();
    QList<QMdiSubWindow*> plots = app.Plots();
    app.area()->setActiveSubWindow(plots[1]);
    app.area()->setActiveSubWindow(plots[3]);
    QTest::keyClick(plots[3]->widget(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(app.Plots().size(), 3);
    QCOMPARE(app.area()->activeSubWindow(), plots[1]);
    ExpectPlotsInFront(app, "Ctrl+F4");
    // And again, down to the last plot.
    QTest::keyClick(plots[1]->widget(), Qt::Key_F4, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QVERIFY(qobject_cast<qv::gui::PlotWindow*>(app.area()->activeSubWindow()->widget()));
    ExpectPlotsInFront(app, "a second Ctrl+F4");
    qv::test::SaveScreenshot(app.w, "plots_after_ctrl_f4");
  }

  // Window > Tile with seven windows: the device window keeps the whole
  // height; its tool bar, field controls and read-outs show whole.
  void tileKeepsTheDeviceReadoutsWhole() {
    App app;
    FourPlotLoop({qv::kPlotMvsPolar});
    app.Apply();
    qv::gui::Links().ShowResultsText("Layer", "report");
    int shown = 0;
    for (QMdiSubWindow* s : app.area()->subWindowList()) shown += s->isVisible() ? 1 : 0;
    QVERIFY2(shown >= 7, qPrintable(QString::number(shown)));
    app.w.mnutile_Click();
    QCoreApplication::processEvents();
    LayerDisplay* d = app.device();
    qv::test::SaveScreenshot(app.w, "tile_seven_windows");
    QCOMPARE(app.dev()->height(), app.area()->viewport()->height());
    for (QWidget* c : std::initializer_list<QWidget*>{d->DispPolAngle, d->DispAzimAngle, d->DispMag,
                                                      d->ApplyButton, d->SSCmdModify,
                                                      d->FieldScale, d->PerView})
      QVERIFY2(WhollyReachable(app.w, c), qPrintable(c->objectName() + " is cut off or covered"));
    QVERIFY(Reachable(app.w, d->SScmdPause, d->SScmdPause->rect().center()));  // Help covers its foot
  }

  // After a unit switch the field scale box shows its value from the
  // start ("12.566371", not its tail "2.566371").
  void fieldScaleShowsFromItsStart() {
    App app;
    FourPlotLoop();
    qv::gui::NumericBox* box = app.device()->FieldScale;
    box->setText("1");
    auto* problem = qobject_cast<qv::gui::ProbDefWindow*>(app.w.problemWindow()->widget());
    QVERIFY(problem);
    app.w.problemWindow()->show();
    problem->optMagUnits[1]->click();  // C.G.S.: the scale times 4 pi
    QCOMPARE(box->text().left(5), QString("12.56"));
    QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) > box->contentsRect().width() - 4);
    QCOMPARE(box->cursorPosition(), 0);
    qv::test::SaveScreenshot(*box, "field_scale_after_unit_switch");
  }

  // A time plot opened by a static Loop (no time passes): its x tick
  // labels read as four distinct values, not "-0.1 0 0 0.1".
  void aTimePlotOfAStaticLoopHasDistinctTicks() {
    App app;
    FourPlotLoop({qv::kPlotMvsTime});
    app.Apply();
    const qv::PlotDesc& d = qv::ProbDef.Groups[0].Plots[qv::kPlotMvsTime];
    QVERIFY(qv::PlotWindowOpen(d.PlotWin));
    const std::vector<std::string> ticks = qv::TickLabelTexts(d.XMin, d.XMax, 3);
    QCOMPARE(ticks.size(), size_t(4));
    for (size_t i = 1; i < ticks.size(); ++i) QVERIFY2(ticks[i] != ticks[i - 1], ticks[i].c_str());
    for (QMdiSubWindow* p : app.Plots())
      if (p->windowTitle().contains("vs. Time") || p->windowTitle().contains("Time"))
        qv::test::SaveScreenshot(*p, "time_plot_static_loop");
  }

  // The maximised device window's title shows the description without
  // its padding; the report dialog shows its whole title.
  void titlesReadWhole() {
    App app;
    FourPlotLoop();
    qv::ProbDef.Desc = "Spin valve";
    qv::FileHooks.ResetProbDef();
    app.dev()->showMaximized();
    QCOMPARE(app.dev()->windowTitle(), QString("Spin valve"));
    QVERIFY(!app.w.windowTitle().contains("valve ") && !app.w.windowTitle().contains("  "));
    qv::gui::SaveCalcDataDialog dialog(&app.w);
    dialog.show();
    QVERIFY(dialog.width() >= qv::gui::TitleBarWidth("Specify Device to save"));
  }
};

QV_TEST_MAIN_ON_1600_SCREEN(PlotsBesideDrawingTest)
#include "plots_beside_drawing_test.moc"
