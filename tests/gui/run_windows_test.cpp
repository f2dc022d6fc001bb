// The windows of a run on a 1600 x 1000 screen, through the main window as
// the program shows it (maximised): the plot windows of a Loop open clear
// of the device window's controls (Apply, Pause, Modify, the field views,
// the status line), with the device window maximised too; they close by
// their close box, their menu or Ctrl+F4 between runs and refuse with a
// beep during one, as the surface windows of a parametric run do; a plot
// window the user moved, resized or tiled stays there at the next Apply;
// a press on any window brings it in front; the plot read-out shows whole;
// the live curve's axis labels in C.G.S. stand apart.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QtTest>
#include <algorithm>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/results/plot_window.h"
#include "gui/results/surface_form.h"
#include "gui/results/sub_window_table.h"
#include "gui/results/window_placing.h"
#include "gui/view/device_window.h"
#include "gui/view/device_window_parts.h"
#include "loop_run_fixture.h"
#include "main_window_fixture.h"
#include "maximised_main_window.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_draw.h"
#include "results/plot_windows.h"
#include "results/window_place.h"
#include "run/param_setup.h"
#include "run/run_hooks.h"
#include "screen_1600.h"
#include "screenshot.h"
#include "scripted_qt_host.h"
#include "support/clean_program.h"

using qv::gui::LayerDisplay;
using qv::gui::MainWindow;

namespace {

using App = qv::test::MaximisedMainWindow;
using qv::test::CloseAction;
using qv::test::CloseBox;
using qv::test::CloseBy;
using qv::test::Hover;
using qv::test::Reachable;
using qv::test::TitleClick;
using qv::test::TryClose;

// A Loop of one group with four plots.
void FourPlotLoop() {
  qv::test::AcceptLoopDesign(true, {qv::kPlotGmrVsH, qv::kPlotAmrVsH, qv::kPlotMvsAzim});
}

// The run controls the user needs during a run, all reachable.
void ExpectRunControlsReachable(App& app) {
  LayerDisplay* d = app.device();
  for (QWidget* c : std::initializer_list<QWidget*>{d->ApplyButton, d->SScmdPause, d->SSCmdModify,
                                                    d->FieldScale, d->PerView, d->txtStatus})
    QVERIFY2(Reachable(app.w, c), qPrintable(c->objectName() + " is covered"));
}

// Every way of closing is offered: a close box in the title bar and Close
// (Ctrl+F4) in the system menu.
void ExpectClosable(QMdiSubWindow* sub) {
  QVERIFY2(CloseBox(sub).isValid(), qPrintable(sub->windowTitle()));
  QAction* close = CloseAction(sub);
  QVERIFY(close != nullptr);
  QVERIFY(close->isVisible());
  QCOMPARE(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
}

}  // namespace

class RunWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    qv::test::ResetProgram();
    qv::ForgetUserPlaces();  // those of the windows of the test before
  }
  void cleanup() { qv::test::ResetProgram(); }

  void theScreenIs1600By1000() {
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1000));
  }

  // Four 640 x 640 plot windows open beside the device window's controls,
  // during the run and after it, with the device window in its place and
  // maximised; the maximised device window stays maximised.
  void plotsLeaveTheRunControlsReachable() {
    App app;
    FourPlotLoop();
    for (bool maximised : {false, true}) {
      qInfo() << (maximised ? "device window maximised" : "device window in its place");
      if (maximised) app.device()->subWindow()->showMaximized();
      app.Apply([&] {
        QCOMPARE(app.Plots().size(), 4);
        ExpectRunControlsReachable(app);
        QCOMPARE(app.device()->ApplyButton->text(), QString("&Cancel"));
      });
      const QList<QMdiSubWindow*> plots = app.Plots();
      QCOMPARE(plots.size(), 4);
      ExpectRunControlsReachable(app);
      const QRect visible = app.area()->viewport()->rect();
      for (QMdiSubWindow* p : plots) {
        QVERIFY(visible.contains(p->geometry()));
        // Square, 640 pixels (a 2.5th of the screen) where the room beside
        // the controls allows, else shrunk to that room, at most to 2/5.
        QCOMPARE(p->width(), p->height());
        QVERIFY2(p->width() >= 256 && p->width() <= 640, qPrintable(QString::number(p->width())));
        QVERIFY(!p->isMaximized());
        QVERIFY(Reachable(app.w, p, QPoint(p->width() / 2, 4)));  // every title shows
      }
      QCOMPARE(app.device()->subWindow()->isMaximized(), maximised);
      qv::test::SaveScreenshot(app.w, maximised ? "run_windows_device_maximised"
                                                : "run_windows_four_plots");
    }
  }

  // The read-out of a plot (caption, then y and x) shows whole in the
  // status line, and the status line is not covered, also in the device
  // window after Window > Tile made as narrow as it goes (a text too long
  // would be cut short in its middle, the values still shown).
  void plotReadoutShowsWhole() {
    App app;
    FourPlotLoop();
    app.Apply();
    bool cut = false;  // a read-out cut in its middle
    for (bool tiled : {false, true}) {
      if (tiled) {
        // Tiled, then as narrow as it goes (the calculation caption whole).
        app.w.mnutile_Click();
        app.dev()->resize(app.dev()->minimumSizeHint().expandedTo(app.dev()->minimumSize()).width(),
                          app.dev()->height());
      }
      for (QMdiSubWindow* p : app.Plots()) {
        auto* plot = qobject_cast<qv::gui::PlotWindow*>(p->widget());
        QTest::mousePress(plot, Qt::LeftButton, {}, plot->rect().center());
        auto* status = dynamic_cast<qv::gui::StatusLabel*>(app.device()->txtStatus);
        QVERIFY(status);
        const QString text = status->text();
        QVERIFY2(text.startsWith(p->windowTitle() + ": = ") && text.contains(" : "),
                 qPrintable(text));
        const QString values = text.mid(text.lastIndexOf(": = "));
        // The label takes its width at the next status paint (at most one
        // display frame later): the text's, or the tool bar's room.  Until
        // then it shows the text cut to the width of the text before.
        QTRY_VERIFY2(status->width() == status->sizeHint().width() &&
                         status->Shown().endsWith(values) &&
                         status->geometry().right() < app.device()->Toolbar1->width() &&
                         (tiled || status->Shown() == text),
                     qPrintable(status->Shown()));
        cut |= status->Shown() != text;
        QVERIFY2(Reachable(app.w, status, QPoint(status->width() - 2, status->height() / 2)),
                 qPrintable(text + " is covered at its end"));
        QTest::mouseRelease(plot, Qt::LeftButton, {}, plot->rect().center());
        QCOMPARE(status->text(), QString("Ready"));
      }
      if (tiled) qv::test::SaveScreenshot(*app.device()->subWindow(), "run_windows_readout_tiled");
    }
    // The narrowest device window (as wide as its calculation caption
    // needs) still shows every read-out whole.
    QVERIFY(!cut);
  }

  // A press on a window's title brings it in front and moves no other
  // window; the device window comes in front of every window but the
  // results windows, which stay above it (also maximised).
  void aPressBringsAWindowInFront() {
    App app;
    FourPlotLoop();
    app.Apply();
    QMdiSubWindow* dev = app.device()->subWindow();
    QCOMPARE(app.area()->activeSubWindow(), dev);  // the Loop gave it the focus
    QVERIFY(app.Top() != dev);                    // under the plots it opened
    // A control of it pressed (Help, which does nothing): the plots stay.
    QTest::mouseClick(app.device()->SSCmdHelp, Qt::LeftButton);
    QVERIFY(app.Top() != dev);
    auto stacking = [&] { return app.area()->subWindowList(QMdiArea::StackingOrder); };
    for (QMdiSubWindow* w : {app.Plots().value(1), app.Plots().value(2), app.Plots().value(1)}) {
      QList<QMdiSubWindow*> others = stacking();
      others.removeOne(w);
      TitleClick(w);
      QCOMPARE(app.Top(), w);
      QList<QMdiSubWindow*> after = stacking();
      after.removeOne(w);
      QCOMPARE(after, others);
    }
    // The device window's title pressed: above the problem window, under
    // the plots, which keep their order.
    QList<QMdiSubWindow*> plotsBefore = stacking();
    plotsBefore.removeIf([&](QMdiSubWindow* w) { return !app.Plots().contains(w); });
    TitleClick(dev);
    QList<QMdiSubWindow*> now = stacking();
    QVERIFY(now.indexOf(dev) > now.indexOf(app.w.problemWindow()));
    now.removeIf([&](QMdiSubWindow* w) { return !app.Plots().contains(w); });
    QCOMPARE(now, plotsBefore);
    QVERIFY(stacking().indexOf(dev) < stacking().indexOf(plotsBefore.first()));

    dev->showMaximized();
    app.Apply();
    QVERIFY(app.Top() != dev);
    QTest::mouseClick(app.device()->Toolbar1, Qt::LeftButton, {},
                      QPoint(app.device()->Toolbar1->width() - 8, 8));
    QVERIFY(app.Top() != dev);
  }

  // Plot windows close between runs, by their close box, their menu or
  // Ctrl+F4; during a run each way beeps and the window stays.  A closed
  // window comes back at the next run.
  void plotWindowsCloseBetweenRunsOnly() {
    App app;
    FourPlotLoop();
    const CloseBy ways[] = {CloseBy::Box, CloseBy::CtrlF4, CloseBy::Menu};
    app.Apply([&] {
      const QList<QMdiSubWindow*> plots = app.Plots();
      for (size_t i = 0; i < std::size(ways); ++i) {
        const int beeps = app.host.beeps();
        TryClose(app, plots[static_cast<qsizetype>(i)], ways[i]);
        QCOMPARE(app.host.beeps(), beeps + 1);
        QVERIFY(plots[static_cast<qsizetype>(i)]->isVisible());
      }
      QCOMPARE(app.Plots().size(), 4);
    });
    QList<QMdiSubWindow*> plots = app.Plots();
    for (QMdiSubWindow* p : plots) ExpectClosable(p);
    for (size_t i = 0; i < std::size(ways); ++i) {
      const int beeps = app.host.beeps();
      const auto* plot = qobject_cast<qv::gui::PlotWindow*>(plots[static_cast<qsizetype>(i)]->widget());
      const qv::WinHandle h = plot->handle();
      TryClose(app, plots[static_cast<qsizetype>(i)], ways[i]);
      QCOMPARE(app.host.beeps(), beeps);
      QVERIFY(!qv::PlotWindowOpen(h));
    }
    QCOMPARE(app.Plots().size(), 1);
    app.Apply();
    QCOMPARE(app.Plots().size(), 4);
  }

  // The surface windows of a parametric run: closable between runs only.
  void surfaceWindowsCloseBetweenRunsOnly() {
    App app;
    qv::test::AcceptLoopDesign(true, {qv::kPlotGmrVsH});
    qv::test::ScanFirstElementMs(400, 800, 2);
    auto surfaces = [&] {
      QList<QMdiSubWindow*> out;
      for (QMdiSubWindow* s : app.area()->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && qobject_cast<qv::gui::SurfaceForm*>(s->widget())) out << s;
      return out;
    };
    app.Apply([&] {
      QCOMPARE(surfaces().size(), 2);
      ExpectRunControlsReachable(app);
      for (CloseBy how : {CloseBy::Box, CloseBy::CtrlF4}) {
        const int beeps = app.host.beeps();
        TryClose(app, surfaces().first(), how);
        QCOMPARE(app.host.beeps(), beeps + 1);
      }
      QCOMPARE(surfaces().size(), 2);
    });
    const QList<QMdiSubWindow*> shown = surfaces();
    QCOMPARE(shown.size(), 2);
    for (QMdiSubWindow* s : shown) ExpectClosable(s);
    const qv::WinHandle first = qobject_cast<qv::gui::SurfaceForm*>(shown[0]->widget())->handle();
    TryClose(app, shown[0], CloseBy::CtrlF4);
    QVERIFY(qv::FindSurfaceWindow(first) == nullptr);
    TryClose(app, shown[1], CloseBy::Box);
    QVERIFY(surfaces().isEmpty());
    qv::Run.ParamScanOn = 0;
  }

  // A plot window the user dragged or resized, or that Window > Tile
  // arranged, opens there again at the next Apply; the others open beside
  // them; a new design forgets the user's places.
  void userPlacesStayAcrossApply() {
    App app;
    FourPlotLoop();
    app.Apply();
    const QRect problemAt = app.w.problemWindow()->geometry();
    QList<QMdiSubWindow*> plots = app.Plots();
    QList<QRect> first;
    for (QMdiSubWindow* p : plots) first << p->geometry();

    // Plot 0 brought in front and dragged by its title bar 200 px up.
    QMdiSubWindow* dragged = plots[0];
    TitleClick(dragged);
    const QPoint grip(dragged->width() / 3, 6);
    Hover(dragged, grip);
    QTest::mousePress(dragged, Qt::LeftButton, {}, grip);
    // With the button held, QTest sends the moves to the window; their
    // positions are in the coordinates of the window as it stood at the press.
    QTest::mouseMove(dragged, grip + QPoint(0, -100));
    QTest::mouseMove(dragged, grip + QPoint(0, -100));
    QTest::mouseRelease(dragged, Qt::LeftButton, {}, grip);
    const QRect draggedTo = dragged->geometry();
    QCOMPARE(draggedTo.topLeft(), first[0].topLeft() + QPoint(0, -200));
    // Plot 1 made smaller.
    plots[1]->resize(400, 380);
    const QRect resizedTo = plots[1]->geometry();

    app.Apply();
    plots = app.Plots();
    QCOMPARE(plots.size(), 4);
    QCOMPARE(plots[0]->geometry(), draggedTo);
    QCOMPARE(plots[1]->geometry(), resizedTo);
    // The other two take free places of the first run's (the dragged
    // window's old place among them).
    // The other two open beside them, clear of the drawing (room is left).
    const qv::AreaRect drawing = qv::gui::DeviceDrawingInArea(*app.device()).at(0);
    for (QMdiSubWindow* p : {plots[2], plots[3]})
      QVERIFY(!qv::gui::ToAreaRect(p->geometry()).Meets(drawing));
    QVERIFY(plots[2]->geometry() != plots[3]->geometry());
    ExpectRunControlsReachable(app);

    app.w.mnutile_Click();
    QList<QRect> tiled;
    for (QMdiSubWindow* p : app.Plots()) tiled << p->geometry();
    app.Apply();
    plots = app.Plots();
    for (qsizetype i = 0; i < plots.size(); ++i) QCOMPARE(plots[i]->geometry(), tiled[i]);
    qv::test::SaveScreenshot(app.w, "run_windows_tiled_second_run");

    // New, then the same design again, the problem window back where it
    // stood (Tile moved it, and the device window keeps off its buttons):
    // the places the rule gives.
    qv::ProbDef.Dirty = 0;
    app.w.problemWindow()->setGeometry(problemAt);
    app.w.files().mnunew_Click();
    FourPlotLoop();
    app.Apply();
    plots = app.Plots();
    QCOMPARE(plots.size(), 4);
    for (qsizetype i = 0; i < plots.size(); ++i) QCOMPARE(plots[i]->geometry(), first[i]);
  }

  // The device window closed while maximised (by New) comes back in its
  // normal state with its title bar, and the plots of the next run open
  // beside its controls.
  void deviceWindowClosedMaximisedComesBackNormal() {
    App app;
    FourPlotLoop();
    QMdiSubWindow* dev = app.device()->subWindow();
    dev->showMaximized();
    qv::ProbDef.Dirty = 0;
    app.w.files().mnunew_Click();
    FourPlotLoop();
    QVERIFY(dev->isVisible());
    QVERIFY(!dev->isMaximized());
    QVERIFY(app.area()->viewport()->rect().contains(dev->geometry().topLeft()));
    QVERIFY(Reachable(app.w, dev, QPoint(dev->width() / 3, 6)));  // its title bar
    app.Apply();
    QCOMPARE(app.Plots().size(), 4);
    ExpectRunControlsReachable(app);
  }

  // The live curve of a scan in C.G.S. (a field of -62809.4 .. 20628.3 Oe)
  // in a surface window's picture: no two x labels run together.  Each
  // cluster of ink on the labels' rows is one label, never wider than the
  // widest label text.
  void cgsLiveCurveLabelsStandApart() {
    App app;
    const qv::WinHandle h = qv::CreateSurfaceWindow();
    qv::gui::SurfaceForm* form = nullptr;
    for (auto* f : app.area()->findChildren<qv::gui::SurfaceForm*>())
      if (f->handle() == h) form = f;
    QVERIFY(form);
    float xMin = -62809.4f, xMax = 20628.3f, yMin = -900, yMax = 900;
    qv::DrawEmptyAxes(qv::SurfaceCurveCanvas(h), xMin, yMin, xMax, yMax);
    const qv::gui::ImageCanvas& c = form->picCurve->canvas();
    const QImage img = c.image();
    const QFontMetrics fm(form->picCurve->font());
    const int widest = std::max({fm.horizontalAdvance("-62809.4"), fm.horizontalAdvance("-34997.5"),
                                 fm.horizontalAdvance("-7184.4"), fm.horizontalAdvance("20628.3")});
    // The rows of the x labels: under the x axis line, one text line high.
    const int axis = static_cast<int>(std::lround(c.ToDeviceY(0)));
    const int top = axis + 3, bottom = std::min(axis + fm.height() + 3, img.height() - 1);
    const QColor back = img.pixelColor(img.width() - 1, 0);
    std::vector<bool> ink(static_cast<size_t>(img.width()), false);
    for (int x = 0; x < img.width(); ++x)
      for (int y = top; y <= bottom; ++y)
        if (img.pixelColor(x, y) != back && std::abs(x - c.ToDeviceX(0)) > 3)
          ink[static_cast<size_t>(x)] = true;  // not the y axis line
    int clusters = 0;
    for (int x = 0; x < img.width();) {
      if (!ink[static_cast<size_t>(x)]) {
        ++x;
        continue;
      }
      int end = x, gap = 0;
      for (int k = x; k < img.width() && gap < 4; ++k) {
        if (ink[static_cast<size_t>(k)]) {
          end = k;
          gap = 0;
        } else {
          ++gap;
        }
      }
      ++clusters;
      QVERIFY2(end - x + 1 <= widest + 1,
               qPrintable(QString("labels run together over %1 px").arg(end - x + 1)));
      x = end + 1;
    }
    QVERIFY(clusters >= 2);  // the two ends at least
    qv::test::SaveScreenshot(*form->picCurve, "frmSurface_cgs_live_curve");
    qv::CloseAllSurfaceWindows();
  }
};

QV_TEST_MAIN_ON_1600_SCREEN(RunWindowsTest)
#include "run_windows_test.moc"
