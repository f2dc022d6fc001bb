// The results windows of a run stay in view, and the device window's run
// controls stay reachable, through the real main window on a 1600 x 1000
// screen, maximised and as a 900 x 600 window:
// - five plots of a dynamic Single (the fifth over the drawing) stay in
//   front of the device window when a click brings the device window in
//   front the way a real click does, through the focus and the window's
//   activation: a click on the drawing, Apply pressed as Cancel during the
//   run, Modify (its dialog closed and the main window active again) and
//   the problem window's Accept;
// - the surface windows of a four-scan run stay in front after C.G.S. and
//   Accept;
// - a main window made 900 x 600 fits the device window into its area and
//   offers scroll bars for what lies beyond;
// - Window > Tile keeps the calculation caption whole, Window > Cascade
//   keeps the plots at their sizes and off the run controls, and the
//   element report opens clear of the tiled device window's controls.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <memory>

#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/problem_window.h"
#include "gui/platform/window_roles.h"
#include "gui/results/surface_form.h"
#include "gui/results/window_placing.h"
#include "gui/view/device_window.h"
#include "maximised_main_window.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/window_place.h"
#include "screen_1600.h"
#include "screenshot.h"
#include "spin_valve_fixture.h"

using qv::gui::LayerDisplay;

namespace {

using App = qv::test::MaximisedMainWindow;
using qv::test::Reachable;

QRect ToQ(const qv::AreaRect& r) { return {r.left, r.top, r.width, r.height}; }

// The results windows shown (plots, surfaces, the report), in creation order.
QList<QMdiSubWindow*> ResultsShown(App& app) {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* s : app.area()->subWindowList(QMdiArea::CreationOrder))
    if (s->isVisible() && qv::gui::StackRoleOf(s) == qv::gui::StackRole::AboveBase) out << s;
  return out;
}

bool OverControls(App& app, const QMdiSubWindow* w) {
  for (const qv::AreaRect& c : qv::gui::DeviceControlsInArea(*app.device()))
    if (w->geometry().intersects(ToQ(c))) return true;
  return false;
}

// The run controls the user needs, each wholly in sight and uncovered.
void ExpectControlsReachable(App& app, const QString& after) {
  LayerDisplay* d = app.device();
  for (QWidget* c :
       std::initializer_list<QWidget*>{d->ApplyButton, d->SSCmdModify, d->DispMag, d->txtStatus}) {
    const QRect r = c->rect().adjusted(1, 1, -2, -2);
    for (QPoint p : {r.topLeft(), r.bottomRight(), r.center()})
      QVERIFY2(Reachable(app.w, c, p), qPrintable(after + ": " + c->objectName() + " covered"));
  }
  // (Help covers the foot of Pause.)
  QVERIFY2(Reachable(app.w, d->SScmdPause), qPrintable(after + ": SScmdPause covered"));
}

// Every results window stands above the device window: where it lies in
// the area's visible part, the device window covers none of its title and
// none of its corners; one over the device window's controls (a smaller
// area) stands under it, the controls first.
void ExpectResultsInFront(App& app, const QString& after, int count) {
  const QList<QMdiSubWindow*> shown = ResultsShown(app);
  QCOMPARE(shown.size(), count);
  const QList<QMdiSubWindow*> order = app.area()->subWindowList(QMdiArea::StackingOrder);
  const qsizetype device = order.indexOf(app.dev());
  const QRect visible = app.area()->viewport()->rect();
  for (QMdiSubWindow* p : shown) {
    if (OverControls(app, p)) continue;
    QVERIFY2(order.indexOf(p) > device, qPrintable(after + ": " + p->windowTitle() + " behind"));
    const QRect r = p->rect().adjusted(2, 2, -3, -3);
    for (QPoint at :
         {QPoint(p->width() / 2, 4), r.topLeft(), r.bottomLeft(), r.topRight(), r.bottomRight()}) {
      if (!visible.contains(p->mapToParent(at))) continue;
      QWidget* hit = app.w.childAt(p->mapTo(&app.w, at));
      QVERIFY2(hit && hit != app.dev() && !app.dev()->isAncestorOf(hit),
               qPrintable(after + ": the device window over " + p->windowTitle()));
    }
  }
  ExpectControlsReachable(app, after);
}

// A plot the user moved over the drawing (the fifth plot of a run stands
// there when the room beside it is taken).
void PlotOverTheDrawing(App& app) {
  const QRect drawing = ToQ(qv::gui::DeviceDrawingInArea(*app.device()).at(0));
  QMdiSubWindow* plot = app.Plots().value(1);
  QVERIFY(plot);
  plot->move(drawing.center() - QPoint(plot->width() / 2, plot->height() / 2));
  QVERIFY(plot->geometry().intersects(drawing));
  QVERIFY(!OverControls(app, plot));
}

// A point of the drawing no other window covers.
QPoint ReachablePointOf(App& app, QWidget* w) {
  for (int y = w->height() - 8; y > 8; y -= 16)
    for (int x = 8; x < w->width() - 8; x += 16)
      if (Reachable(app.w, w, {x, y})) return {x, y};
  return {-1, -1};
}

// The last plot made is the active window, as after the run's set-up.
void ActivatePlot(App& app) {
  QMdiSubWindow* plot = app.Plots().value(app.Plots().size() - 1);
  QVERIFY(plot);
  app.area()->setActiveSubWindow(plot);
  QCOMPARE(app.area()->activeSubWindow(), plot);
}

// What the window manager does when a dialog of the main window closes:
// it activates the main window again (the focus goes back to the widget
// that had it, the device window's button).
void MainWindowActiveAgain(App& app) {
  app.w.activateWindow();
  QTRY_VERIFY(app.w.isActiveWindow());
  QCoreApplication::processEvents();
}

struct Size {
  const char* name;
  QSize normal;  // empty: maximised
};

}  // namespace

class WindowsInViewTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    qv::test::ResetProgram();
    qv::ForgetUserPlaces();
  }
  void cleanup() { qv::test::ResetProgram(); }

  void plotsStayInFrontOfTheDevice_data() {
    QTest::addColumn<QSize>("normal");
    QTest::newRow("maximised on 1600 x 1000") << QSize();
    QTest::newRow("900 x 600") << QSize(900, 600);
  }
  // Five plots (the fifth over the drawing); each raise of the device
  // window that arrives as a real click's does leaves them in front and
  // the run controls in reach.
  void plotsStayInFrontOfTheDevice() {
    QFETCH(QSize, normal);
    auto made = normal.isEmpty() ? std::make_unique<App>() : std::make_unique<App>(normal);
    App& app = *made;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file);
    QCoreApplication::processEvents();
    LayerDisplay* d = app.device();

    // Apply pressed as Cancel during the run, a plot active.
    app.Apply([&] {
      ActivatePlot(app);
      QTest::mouseClick(d->ApplyButton, Qt::LeftButton);
      QCOMPARE(qv::RunState, qv::kStopRequested);
      ExpectResultsInFront(app, "Apply as Cancel", 5);
    });
    ExpectResultsInFront(app, "the stopped run", 5);
    app.Apply();  // the whole run
    ExpectResultsInFront(app, "the run", 5);
    QCOMPARE(app.Plots().size(), 5);
    PlotOverTheDrawing(app);

    // A click on the drawing.
    ActivatePlot(app);
    const QPoint at = ReachablePointOf(app, d->Layerpic);
    QVERIFY(at.x() >= 0);
    QTest::mouseClick(d->Layerpic, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    QCOMPARE(app.area()->activeSubWindow(), app.dev());
    ExpectResultsInFront(app, "a click on the drawing", 5);

    // Modify: its dialog, closed, then the main window active again.
    ActivatePlot(app);
    bool shown = false;
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        shown = true;
        dialog->reject();
      }
    });
    QTest::mouseClick(d->SSCmdModify, Qt::LeftButton);
    QVERIFY(shown);
    MainWindowActiveAgain(app);
    ExpectResultsInFront(app, "Modify", 5);

    // The problem window's Accept.
    ActivatePlot(app);
    qv::gui::ProbDefWindow* problem = app.w.editors().problem;
    app.area()->setActiveSubWindow(app.w.problemWindow());
    QTest::mouseClick(problem->SScmdAccept, Qt::LeftButton);
    QCoreApplication::processEvents();
    ExpectResultsInFront(app, "Accept", 5);
    qv::test::SaveScreenshot(
        app.w, normal.isEmpty() ? "five_plots_after_accept" : "five_plots_after_accept_900x600");
  }

  // A four-scan run of the spin valve's magnetization: C.G.S., then the
  // problem window's Accept, leaves the surface windows in front.
  void surfacesStayInFrontAfterUnitsAndAccept() {
    App app;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file, 0.05f);
    qv::test::ScanFirstElementMs(600, 1000, 4);
    app.Apply();
    QCOMPARE(qv::RunState, qv::kIdle);
    const int surfaces = static_cast<int>(ResultsShown(app).size());
    QVERIFY(surfaces >= 4);
    qv::gui::ProbDefWindow* problem = app.w.editors().problem;
    app.area()->setActiveSubWindow(app.w.problemWindow());
    QRadioButton* cgs = problem->optMagUnits[1];
    QTest::mouseClick(cgs, Qt::LeftButton, {}, QPoint(6, cgs->height() / 2));  // its indicator
    QCOMPARE(qv::CGSUnits, int16_t{1});
    QTest::mouseClick(problem->SScmdAccept, Qt::LeftButton);
    QCoreApplication::processEvents();
    ExpectResultsInFront(app, "C.G.S. and Accept", surfaces);
    qv::test::SaveScreenshot(app.w, "surfaces_after_cgs_accept");
  }

  // The stored scan design opened: its surface window (placed before the
  // problem's Accept places the device window) stands clear of the device
  // window's controls, its cut controls in reach, and its units label shows
  // the stored "Pinning field, Hp" whole (on two lines beside the value box).
  void surfaceFromAFileStaysInReach() {
    App app;
    app.host.openNames.push_back(std::string(QV_FIXTURES_DIR) + "/design/parametric_v10.zel");
    app.w.action("mnuopen")->trigger();
    QVERIFY(app.host.messages.empty());
    const QList<qv::gui::SurfaceForm*> forms = app.area()->findChildren<qv::gui::SurfaceForm*>();
    QCOMPARE(forms.size(), 1);
    qv::gui::SurfaceForm* f = forms.first();
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    QVERIFY(sub);
    QTRY_VERIFY_WITH_TIMEOUT(!OverControls(app, sub), 10000);
    for (QWidget* c : std::initializer_list<QWidget*>{f->chkCplane, f->txtCutValue, f->Slider1,
                                                      f->txtParamValue, f->cmdCancel}) {
      const QRect r = c->rect().adjusted(1, 1, -2, -2);
      for (QPoint p : {r.topLeft(), r.bottomRight()})
        QVERIFY2(Reachable(app.w, c, p), qPrintable(c->objectName() + " covered"));
    }
    ExpectControlsReachable(app, "a surface opened");
    QLabel* units = f->lblParamUnits;
    QCOMPARE(units->text(), QString("Pinning field, Hp"));
    const QRect needed = units->fontMetrics().boundingRect(QRect(0, 0, units->width(), 1000),
                                                           Qt::TextWordWrap, units->text());
    QVERIFY2(needed.width() <= units->width() && needed.height() <= units->height(),
             qPrintable(QString("%1 x %2 in %3 x %4")
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(units->width())
                            .arg(units->height())));
    QVERIFY(units->parentWidget()->contentsRect().contains(units->geometry()));
    for (QWidget* beside :
         std::initializer_list<QWidget*>{f->picCurve, f->txtParamValue, f->lblParamName})
      QVERIFY2(!units->geometry().intersects(beside->geometry()), qPrintable(beside->objectName()));
    qv::test::SaveScreenshot(app.w, "surface_opened_from_file");
  }

  // Maximised, run, then the main window made 900 x 600: the device window
  // is fitted into the smaller area, its controls in sight; the plots that
  // lie beyond are reached by the area's scroll bars.
  void smallerMainWindowKeepsTheControls() {
    App app;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file);
    app.Apply();
    const QSize before = app.dev()->size();
    app.w.showNormal();
    app.w.resize(900, 600);
    QTRY_VERIFY(app.w.width() == 900);
    // The fit runs on zero-timers after the resize: wait until it has moved
    // the device window into the smaller area.
    const auto fitted = [&] {
      return app.area()->viewport()->rect().contains(app.dev()->geometry());
    };
    QTRY_VERIFY_WITH_TIMEOUT(fitted(), 10000);
    const QRect visible = app.area()->viewport()->rect();
    QVERIFY(app.dev()->width() < before.width());
    ExpectControlsReachable(app, "900 x 600");
    bool beyond = false;
    for (QMdiSubWindow* p : ResultsShown(app)) beyond |= !visible.contains(p->geometry());
    QVERIFY(beyond);
    QVERIFY(app.area()->horizontalScrollBar()->isVisible() ||
            app.area()->verticalScrollBar()->isVisible());
    qv::test::SaveScreenshot(app.w, "main_window_900x600");
  }

  // Window > Tile with seven windows (the device window, the problem window
  // and five plots) on a 1600 x 1000 screen and in a 1024 x 768 main
  // window: no window overlaps another, the problem window's controls and
  // the device window's run controls are in reach, and every plot's title
  // in view (in the smaller window the plots that the area does not hold at
  // the size at which they read lie below its foot, for its scroll bar).
  void tileOfSevenLeavesEveryWindowInReach_data() {
    QTest::addColumn<QSize>("normal");
    QTest::newRow("maximised on 1600 x 1000") << QSize();
    QTest::newRow("1024 x 768") << QSize(1024, 768);
  }
  void tileOfSevenLeavesEveryWindowInReach() {
    QFETCH(QSize, normal);
    auto made = normal.isEmpty() ? std::make_unique<App>() : std::make_unique<App>(normal);
    App& app = *made;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file);
    app.Apply();
    QCOMPARE(app.Plots().size(), 5);
    QMdiSubWindow* problemSub = app.w.problemWindow();
    QVERIFY(problemSub->isVisible());
    app.w.mnutile_Click();
    QCoreApplication::processEvents();
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* s : app.area()->subWindowList())
      if (s->isVisible()) shown << s;
    QCOMPARE(shown.size(), 7);
    const QRect visible = app.area()->viewport()->rect();
    for (qsizetype i = 0; i < shown.size(); ++i) {
      const bool plot = app.Plots().contains(shown[i]);
      QVERIFY2(visible.contains(shown[i]->geometry()) ||
                   (plot && !normal.isEmpty() && shown[i]->geometry().top() >= visible.height()),
               qPrintable(shown[i]->windowTitle()));
      for (qsizetype j = 0; j < i; ++j)
        QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                 qPrintable(shown[i]->windowTitle() + " over " + shown[j]->windowTitle()));
    }
    qv::gui::ProbDefWindow* problem = app.w.editors().problem;
    for (QWidget* c : std::initializer_list<QWidget*>{
             problem->SScmdNew, problem->SScmdEdit, problem->SScmdDelete, problem->SScmdClone,
             problem->SScmdSave, problem->SScmdClose, problem->SScmdAccept, problem->optMagUnits[0],
             problem->optMagUnits[1], problem->cboCalcMethod, problem->SScmdEditShields})
      QVERIFY2(Reachable(app.w, c), qPrintable(c->objectName() + " covered"));
    QVERIFY(Reachable(app.w, problemSub, QPoint(problemSub->width() / 2, 4)));
    for (QMdiSubWindow* p : app.Plots()) {
      if (visible.contains(p->geometry()))
        QVERIFY2(Reachable(app.w, p, QPoint(p->width() / 2, 4)), qPrintable(p->windowTitle()));
    }
    ExpectControlsReachable(app, "Tile");
    qv::test::SaveScreenshot(app.w,
                             normal.isEmpty() ? "tile_seven_1600x1000" : "tile_seven_1024x768");
  }

  // Tile: the calculation caption stays whole beside the field controls,
  // and the element report opens clear of them.  Cascade: the plots keep
  // their sizes and stay off the run controls, the device window's title
  // and tool bar in sight.
  void tileAndCascadeLeaveTheControls() {
    App app;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file);
    app.Apply();
    LayerDisplay* d = app.device();
    app.w.mnutile_Click();
    QCoreApplication::processEvents();
    QVERIFY2(d->lblCalc->text().startsWith("[Dynamic Calculation]: Total time (0.01 ns) ="),
             qPrintable(d->lblCalc->text()));
    QVERIFY(d->lblCalc->width() >= d->lblCalc->sizeHint().width());
    QVERIFY2(d->lblCalc->geometry().right() < d->ViewFrame->x(),
             qPrintable(QString("caption to %1, frame from %2")
                            .arg(d->lblCalc->geometry().right())
                            .arg(d->ViewFrame->x())));
    // A right click on the first element's front face shows its report.
    const qv::ElemRec& el = qv::ProbDef.Groups[0].Elements[0];
    const qv::gui::ImageCanvas& c = d->Layerpic->canvas();
    const QPoint face(
        static_cast<int>(std::lround(c.ToDeviceX((el.CornerX[0] + el.CornerX[1]) / 2))),
        static_cast<int>(std::lround(c.ToDeviceY((el.CornerY[0] + el.CornerY[6]) / 2))));
    QTest::mouseClick(d->Layerpic, Qt::RightButton, {}, face);
    QCoreApplication::processEvents();
    QMdiSubWindow* report = nullptr;
    for (QMdiSubWindow* s : ResultsShown(app))
      if (s->windowTitle().startsWith("Group 0: ")) report = s;
    QVERIFY(report);
    QVERIFY2(!OverControls(app, report),
             qPrintable(QString("report at %1,%2").arg(report->x()).arg(report->y())));
    QVERIFY(app.area()->viewport()->rect().contains(report->geometry()));
    ExpectResultsInFront(app, "the report after Tile", 6);
    qv::test::SaveScreenshot(app.w, "report_after_tile");
    report->close();

    std::vector<QSize> sizes;
    for (QMdiSubWindow* p : app.Plots()) sizes.push_back(p->size());
    app.w.mnucascade_Click();
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow*> plots = app.Plots();
    for (qsizetype i = 0; i < plots.size(); ++i) {
      QVERIFY2(!OverControls(app, plots[i]), qPrintable(plots[i]->windowTitle()));
      QVERIFY(plots[i]->width() <= sizes[static_cast<size_t>(i)].width());
      QVERIFY(app.area()->viewport()->rect().contains(plots[i]->geometry()));
    }
    ExpectResultsInFront(app, "Cascade", 5);
    const QPoint title(app.dev()->width() / 2, 4);
    QVERIFY(Reachable(app.w, app.dev(), title));
    qv::test::SaveScreenshot(app.w, "cascade_five_plots");
  }
};

QV_TEST_MAIN_ON_1600_SCREEN(WindowsInViewTest)
#include "windows_in_view_test.moc"
