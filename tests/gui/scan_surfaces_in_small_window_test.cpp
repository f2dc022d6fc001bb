// A parametric Loop scan in main windows of 800 x 600 and 1024 x 768: the
// scan's four surface windows (529 x 448 at their whole size) open inside
// the MDI area's visible part and clear of the device window's title, tool
// bar and field controls (Apply, Pause, Modify, the read-outs), smaller
// where the room left of the controls is, their controls scrolling inside
// them: Next Scan and Cancel come into view.  Window > Tile gives them
// their whole size again.  (They used to open over the run controls, at
// 1024 x 768 from (491, 0).)
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include "gui/app/main_window.h"
#include "gui/results/surface_form.h"
#include "gui/results/window_placing.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "maximised_main_window.h"
#include "model/run_settings.h"
#include "results/surface_window.h"
#include "results/window_place.h"
#include "run/param_setup.h"
#include "screen_1600.h"
#include "screenshot.h"
#include "support/clean_program.h"

namespace {

using App = qv::test::MaximisedMainWindow;

QRect ToQ(const qv::AreaRect& r) { return {r.left, r.top, r.width, r.height}; }

QList<QMdiSubWindow*> Surfaces(App& app) {
  QList<QMdiSubWindow*> out;
  for (QMdiSubWindow* s : app.area()->subWindowList())
    if (s->isVisible() && qobject_cast<qv::gui::SurfaceForm*>(s->widget())) out << s;
  return out;
}

}  // namespace

class ScanSurfacesInSmallWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    qv::test::ResetRunProgram();
    qv::CloseAllSurfaceWindows();
    qv::ForgetUserPlaces();  // (Tile's places of the row before)
  }
  void cleanup() {
    qv::CloseAllSurfaceWindows();
    qv::test::ResetRunProgram();
  }

  void surfacesOpenClearOfTheRunControls_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("800 x 600") << QSize(800, 600);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
  }
  void surfacesOpenClearOfTheRunControls() {
    QFETCH(QSize, size);
    App app(size);
    qv::test::AcceptLoopDesign(true, {qv::kPlotMvsAzim, qv::kPlotGmrVsH, qv::kPlotAmrVsH});
    // Ms of element 0 from 400 to 800 kA/m in two scans.
    qv::Run.ParamScanOn = 1;
    qv::Run.ParamPlotType = 0;
    qv::Run.ParamGroup = 0;
    qv::Run.ParamElement = 0;
    qv::Run.ParamIndex = 0;
    qv::SetSysParamData();
    qv::Run.ParamStart = 400;
    qv::Run.ParamEnd = 800;
    qv::Run.ScanCount = 2;
    app.Apply();
    QTRY_COMPARE(qv::RunState, int16_t{qv::kIdle});
    qv::ProbDef.Dirty = 0;
    QTRY_COMPARE(Surfaces(app).size(), 4);
    QCoreApplication::processEvents();  // the queued second look at each place

    const QRect visible = app.area()->viewport()->rect();
    const std::vector<qv::AreaRect> controls = qv::gui::DeviceControlsInArea(*app.device());
    QVERIFY(!controls.empty());
    for (QMdiSubWindow* s : Surfaces(app)) {
      const QRect g = s->geometry();
      const QString where = QString("%1 at %2,%3 %4 x %5")
                                .arg(s->windowTitle())
                                .arg(g.x())
                                .arg(g.y())
                                .arg(g.width())
                                .arg(g.height());
      qInfo("%s", qPrintable(where));
      // In view, or past the area's right edge or foot (behind the scroll
      // bars) where the room in view is used up: never on another one's
      // title (the third and fourth stood on the first, at 1024 x 768 all
      // four at one place).
      QVERIFY2(visible.contains(g) || (g.left() >= 0 && g.top() >= 0 &&
                                       (g.left() >= visible.width() - g.width() ||
                                        g.top() >= visible.height() - g.height())),
               qPrintable(where));
      for (QMdiSubWindow* other : Surfaces(app))
        if (other != s && app.area()->subWindowList(QMdiArea::StackingOrder).indexOf(other) <
                              app.area()->subWindowList(QMdiArea::StackingOrder).indexOf(s))
          QVERIFY2(!g.intersects(QRect(other->geometry().topLeft(),
                                       QSize(other->width(), qv::kCascadeStep))),
                   qPrintable(where + " over the title of " + other->windowTitle()));
      for (const qv::AreaRect& c : controls)
        QVERIFY2(!g.intersects(ToQ(c)), qPrintable(QString("%1 over %2,%3 %4 x %5 in %6 x %7")
                                                       .arg(where)
                                                       .arg(c.left)
                                                       .arg(c.top)
                                                       .arg(c.width)
                                                       .arg(c.height)
                                                       .arg(visible.width())
                                                       .arg(visible.height())));
      // Its buttons come into view inside it.
      auto* form = qobject_cast<qv::gui::SurfaceForm*>(s->widget());
      auto* scroll = form->findChild<QScrollArea*>();
      QVERIFY(scroll);
      for (QWidget* b : {static_cast<QWidget*>(form->cmdNextScan),
                         static_cast<QWidget*>(form->cmdCancel)}) {
        scroll->ensureWidgetVisible(b);
        QTRY_VERIFY2(scroll->viewport()->rect().contains(
                         QRect(b->mapTo(scroll->viewport(), QPoint(0, 0)), b->size())),
                     qPrintable(where + ": " + b->objectName()));
      }
    }
    qv::test::SaveScreenshot(
        app.w, QString("scan_surfaces_%1x%2").arg(size.width()).arg(size.height()));

    // Window > Tile: each at its whole size, none over another.
    app.w.action("mnutile")->trigger();
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow*> tiled = Surfaces(app);
    for (qsizetype i = 0; i < tiled.size(); ++i) {
      QCOMPARE(tiled[i]->size(), tiled[i]->sizeHint());
      for (qsizetype j = 0; j < i; ++j)
        QVERIFY(!tiled[i]->geometry().intersects(tiled[j]->geometry()));
    }
  }
};

QV_TEST_MAIN_ON_1600_SCREEN(ScanSurfacesInSmallWindowTest)
#include "scan_surfaces_in_small_window_test.moc"
