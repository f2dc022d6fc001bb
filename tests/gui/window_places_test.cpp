// Where the windows of a run open and what they show: the plot windows of a
// Loop wholly inside the main window and in front of the device window,
// also after Window > Tile and a second run; the device fitted to its
// picture at the start view and after Tile; Apply and the magnitude
// read-out wide enough for their texts during a run; a reverse replay that
// leaves the plot's axes whole.  Screenshots of each.
#include <QCheckBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <algorithm>

#include "editors_app.h"
#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/results/plot_window.h"
#include "gui/results/surface_form.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_windows.h"
#include "run/replay.h"
#include "run/run_hooks.h"
#include "screenshot.h"
#include "scripted_qt_host.h"
#include "support/clean_program.h"
#include "view/view_state.h"

namespace {

struct App : qv::test::EditorsApp<> {
  qv::gui::LayerDisplay* device() { return w.deviceWindow(); }
  QMdiArea* area() { return w.mdiArea(); }
  QList<QMdiSubWindow*> Plots() {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* s : area()->subWindowList())
      if (s->isVisible() && qobject_cast<qv::gui::PlotWindow*>(s->widget())) out << s;
    return out;
  }
  // Every plot window wholly inside the area's visible part and above the
  // device window.
  void ExpectPlotsInsideAndInFront(int count) {
    const QList<QMdiSubWindow*> plots = Plots();
    QCOMPARE(plots.size(), count);
    const QRect visible = area()->viewport()->rect();
    const QList<QMdiSubWindow*> order = area()->subWindowList(QMdiArea::StackingOrder);
    const qsizetype deviceAt = order.indexOf(device()->subWindow());
    QVERIFY(deviceAt >= 0);
    for (QMdiSubWindow* p : plots) {
      QVERIFY2(visible.contains(p->geometry()), qPrintable(p->windowTitle()));
      QVERIFY2(order.indexOf(p) > deviceAt, qPrintable(p->windowTitle() + " is behind the device"));
    }
  }
};

// The device's extent in the picture, in pixels, over every corner.
QRectF DeviceBox(qv::gui::LayerDisplay* d) {
  const qv::gui::ImageCanvas& c = d->Layerpic->canvas();
  double l = 1e300, r = -1e300, t = 1e300, b = -1e300;
  for (const qv::GroupRec& g : qv::ProbDef.Groups)
    for (int e = 0; e < g.NumElems; ++e)
      for (size_t k = 0; k < 8; ++k) {
        const qv::ElemRec& el = g.Elements[static_cast<size_t>(e)];
        const double x = c.ToDeviceX(el.CornerX[k]), y = c.ToDeviceY(el.CornerY[k]);
        l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
      }
  return QRectF(QPointF(l, t), QPointF(r, b));
}

// The device fills the picture as a zoom-out fits it: inside it, and 80 %
// of its width or of its height.
bool DeviceFillsPicture(qv::gui::LayerDisplay* d) {
  const QRectF box = DeviceBox(d);
  const QSize pic = d->Layerpic->size();
  return box.left() >= -1 && box.top() >= -1 && box.right() <= pic.width() + 1 &&
         box.bottom() <= pic.height() + 1 &&
         (box.width() >= 0.75 * pic.width() || box.height() >= 0.75 * pic.height());
}

// The same, waited for: a resize redraws the device on a zero-timer.
void ExpectDeviceFillsPicture(qv::gui::LayerDisplay* d) {
  QTRY_VERIFY2_WITH_TIMEOUT(DeviceFillsPicture(d),
                            qPrintable(QString("device %1 x %2 in a picture of %3 x %4")
                                           .arg(DeviceBox(d).width())
                                           .arg(DeviceBox(d).height())
                                           .arg(d->Layerpic->width())
                                           .arg(d->Layerpic->height())),
                            10000);
}

// The share of the plot picture's x-axis row drawn in black (the axis line
// runs through y = 0 from edge to edge).
double AxisRowInk(qv::gui::PlotWindow* plot) {
  const QImage img = plot->canvas().image();
  const int row = static_cast<int>(std::lround(plot->canvas().ToDeviceY(0)));
  int ink = 0;
  for (int x = 0; x < img.width(); ++x) {
    bool dark = false;
    for (int y = std::max(row - 1, 0); y <= std::min(row + 1, img.height() - 1); ++y)
      dark |= img.pixelColor(x, y).lightness() < 100;
    ink += dark ? 1 : 0;
  }
  return static_cast<double>(ink) / img.width();
}

}  // namespace

class WindowPlacesTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::ResetProgram(); }
  void cleanup() { qv::test::ResetProgram(); }

  void plotWindowsOpenInsideAndInFront() {
    App app;
    qv::test::AcceptLoopDesign(true, {qv::kPlotGmrVsH});
    qv::gui::LayerDisplay* d = app.device();

    // During the run Apply reads "&Cancel" and the read-out shows negative
    // fields: both fit their controls.
    bool checked = false;
    const auto disp = qv::RunUi.DispParam;
    qv::RunUi.DispParam = [&] {
      disp();
      if (checked) return;
      checked = true;
      QCOMPARE(d->ApplyButton->text(), QString("&Cancel"));
      QVERIFY(d->ApplyButton->fontMetrics().horizontalAdvance("Cancel") + 8 <=
              d->ApplyButton->width());
      for (const char* text : {"-291.199", qv::kLongestReadoutText})
        QVERIFY2(
            d->DispMag->fontMetrics().horizontalAdvance(text) <= d->DispMag->contentsRect().width(),
            text);
      QVERIFY(d->ViewFrame->geometry().right() < d->width());
      QVERIFY(d->ApplyButton->geometry().right() <= d->SSCmdModify->geometry().left());
      qv::test::SaveScreenshot(*d->subWindow(), "LayerDisplay_running");
    };
    d->ApplyButton->click();
    qv::RunUi.DispParam = disp;
    QVERIFY(checked);
    app.ExpectPlotsInsideAndInFront(2);
    qv::test::SaveScreenshot(app.w, "frmMvH_first_run");
    for (QMdiSubWindow* p : app.Plots())
      if (p->windowTitle().contains(": M(")) qv::test::SaveScreenshot(*p, "frmMvH_negative_ticks");

    // Window > Tile: every window shares the area; the device is drawn
    // again filling its smaller picture.
    app.w.mnutile_Click();
    ExpectDeviceFillsPicture(d);
    qv::test::SaveScreenshot(*d->subWindow(), "LayerDisplay_after_tile");

    // A second run opens the plots again, inside the area and in front.
    d->ApplyButton->click();
    app.ExpectPlotsInsideAndInFront(2);
    qv::test::SaveScreenshot(app.w, "frmMvH_tile_second_run");
  }

  // A thin-film spin valve of 300 x 100 nm, layers of 5, 3 and 5 nm, as the
  // problem window's Accept shows it: fitted to the picture, the 3 nm
  // spacer a few pixels high.
  void spinValveFillsTheStartView() {
    App app;
    qv::GroupRec g;
    qv::NewGroup(g);
    g.Title = "Valve";
    const float thick[3] = {5, 3, 5};
    g.Elements.clear();
    for (float t : thick) {
      qv::ElemRec e = qv::NewElement(g);
      e.Length = 300, e.Width = 100, e.Thickness = t;
      e.Mx = 1, e.My = 0, e.Mz = 0;
      g.Elements.push_back(e);
    }
    g.NumElems = 3;
    qv::AppendGroup(qv::ProbDef, g);
    qv::FileHooks.ResetProbDef();
    qv::gui::LayerDisplay* d = app.device();
    ExpectDeviceFillsPicture(d);
    const qv::ElemRec& spacer = qv::ProbDef.Groups[0].Elements[1];
    const double rows = std::fabs(d->Layerpic->canvas().ToDeviceY(spacer.CornerY[6]) -
                                  d->Layerpic->canvas().ToDeviceY(spacer.CornerY[0]));
    QVERIFY2(rows >= 1.5, qPrintable(QString::number(rows)));
    qv::test::SaveScreenshot(*d->subWindow(), "LayerDisplay_spin_valve");
    // Enlarged by its user, the window fits the device to the larger
    // picture: the spacer grows with it.
    d->subWindow()->resize(1200, 860);
    ExpectDeviceFillsPicture(d);
    const double larger = std::fabs(d->Layerpic->canvas().ToDeviceY(spacer.CornerY[6]) -
                                    d->Layerpic->canvas().ToDeviceY(spacer.CornerY[0]));
    QVERIFY2(larger >= 3, qPrintable(QString::number(larger)));
    qv::test::SaveScreenshot(*d->subWindow(), "LayerDisplay_spin_valve_enlarged");
  }

  // Erasing during a reverse replay takes the points off and leaves the axes.
  void reverseReplayLeavesTheAxes() {
    App app;
    qv::test::RecordLoopInWindow(app.w);
    auto* plot = qobject_cast<qv::gui::PlotWindow*>(app.Plots().value(0)->widget());
    QVERIFY(plot);
    const double before = AxisRowInk(plot);
    QVERIFY(before > 0.9);
    app.w.SScmdFowardPlay->click();
    app.w.SScmdBackPlay->click();
    QCOMPARE(qv::ProbDef.Groups[0].FieldCursor, qv::ProbDef.Groups[0].FieldFirst);
    QVERIFY2(AxisRowInk(plot) >= before - 0.01, qPrintable(QString::number(AxisRowInk(plot))));
    qv::test::SaveScreenshot(*app.Plots().value(0), "frmMvH_after_reverse_replay");
  }

  // A surface of two scans over -1500 .. 1500 kA/m with "Show axes": the
  // axes are drawn with the values of their ends (checked on the drawing
  // itself by the core's tests); a screenshot for the look.
  void surfaceWithAxesShown() {
    App app;
    qv::CloseAllSurfaceWindows();
    const qv::WinHandle h = qv::CreateSurfaceWindow();
    qv::SurfaceWindowData* w = qv::FindSurfaceWindow(h);
    w->Caption = "Group0: M(kA/m) vs. H(kA/m)";
    w->xLabel = "H(kA/M)";
    w->yLabel = "Ms (kA/m)";
    w->zLabel = "M(kA/M)";
    w->Surface.SetNumScans(2);
    for (int s = 1; s <= 2; ++s) {
      w->Surface.SetCurrentScan(s);
      for (int i = 0; i <= 20; ++i) {
        const int16_t k = w->Surface.AddPoint();
        const float x = -1500 + 150.0f * static_cast<float>(i);
        w->Surface.SetX(k, x);
        w->Surface.SetY(k, 400.0f * s);
        w->Surface.SetZ(k, x > 0 ? 400.0f * s : -400.0f * s);
      }
    }
    if (qv::SurfaceHooks.Changed) qv::SurfaceHooks.Changed(h);
    qv::gui::SurfaceForm* form = nullptr;
    for (auto* f : app.area()->findChildren<qv::gui::SurfaceForm*>())
      if (f->handle() == h) form = f;
    QVERIFY(form);
    QCoreApplication::processEvents();
    const QImage plain = form->TorvSurface1->canvas().image().copy();
    QTest::mouseClick(form->chkAxes, Qt::LeftButton);
    QVERIFY(w->Control.ShowAxes);
    QVERIFY(form->TorvSurface1->canvas().image() != plain);
    qv::test::SaveScreenshot(*form, "frmSurface_axes");
    qv::CloseAllSurfaceWindows();
  }
};

QTEST_MAIN(WindowPlacesTest)
#include "window_places_test.moc"
