// A parametric Loop run in the program's windows: the device window's Apply
// sweeps element 0's Ms over three scans, the M vs H surface window gets
// one scan of points per Ms value, and a design saved and opened again
// brings the same surface back.  A screenshot of the surface window.
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/platform/image_canvas.h"
#include "gui/results/surface_form.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "main_window_fixture.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "run/param_setup.h"
#include "scripted_qt_host.h"
#include "view/device_drawing.h"

using qv::gui::MainWindow;
using qv::gui::SurfaceForm;

namespace {

// The device's extent in the picture, in pixels, over every element's
// corners as last drawn.
QRectF DeviceBox(qv::gui::LayerDisplay* d) {
  const qv::gui::ImageCanvas& c = d->Layerpic->canvas();
  QRectF box;
  for (const qv::GroupRec& g : qv::ProbDef.Groups)
    for (int e = 0; e < g.NumElems; ++e)
      for (size_t k = 0; k < 8; ++k) {
        const qv::ElemRec& el = g.Elements[static_cast<size_t>(e)];
        const QPointF p(c.ToDeviceX(el.CornerX[k]), c.ToDeviceY(el.CornerY[k]));
        box = box.isNull() ? QRectF(p, QSizeF(0.01, 0.01))
                           : box.united(QRectF(p, QSizeF(0.01, 0.01)));
      }
  return box;
}

SurfaceForm* FormOf(MainWindow& main, qv::WinHandle h) {
  for (SurfaceForm* f : main.mdiArea()->findChildren<SurfaceForm*>())
    if (f->handle() == h) return f;
  return nullptr;
}

}  // namespace

class ParametricInWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    qv::ResetRunSettings();
    qv::ResetProgramState();
    qv::CloseAllSurfaceWindows();
  }
  void cleanup() { qv::CloseAllSurfaceWindows(); }

  void msSweepFillsTheSurfaceAndSurvivesSaveAndOpen() {
    qv::test::ShownMainWindow<> app(1200, 900);
    qv::test::AcceptLoopDesign(true);
    const float msBefore = qv::ProbDef.Groups[0].Elements[0].Ms;

    // Ms (property 0) of element 0 of group 0 from 400 to 800 kA/m.
    qv::Run.ParamScanOn = 1;
    qv::Run.ParamPlotType = 0;
    qv::Run.ParamGroup = 0;
    qv::Run.ParamElement = 0;
    qv::Run.ParamIndex = 0;
    qv::SetSysParamData();  // its name, units and axis label, as the dialog sets them
    qv::Run.ParamStart = 400;
    qv::Run.ParamEnd = 800;
    qv::Run.ScanCount = 3;
    qv::gui::LayerDisplay* d = app.w.deviceWindow();
    d->ApplyButton->click();
    QCoreApplication::processEvents();
    QCOMPARE(d->txtStatus->text(), QString("Ready"));
    QCOMPARE(int(qv::RunState), 0);
    QCOMPARE(qv::Run.ParamStep, 200.0f);
    QCOMPARE(qv::ProbDef.Groups[0].Elements[0].Ms, msBefore);  // the design is back

    const qv::WinHandle h = qv::ProbDef.Groups[0].Plots[qv::kPlotMvsH].SurfWin;
    const qv::SurfaceWindowData* s = qv::FindSurfaceWindow(h);
    QVERIFY(s != nullptr);
    QCOMPARE(s->Surface.NumScans(), int16_t(3));
    for (int scan = 1; scan <= 3; ++scan) {
      const std::vector<qv::SurfacePoint>& pts = s->Surface.Scan(scan);
      QVERIFY2(!pts.empty(), qPrintable(QString("scan %1 has no points").arg(scan)));
      // y is the scan's Ms value.
      for (const qv::SurfacePoint& p : pts) QCOMPARE(p.y, 400.0f + 200.0f * (scan - 1));
    }
    SurfaceForm* f = FormOf(app.w, h);
    QVERIFY(f != nullptr);
    QVERIFY(f->isVisible());
    QCOMPARE(f->lblTotScans->text(), QString("3"));
    QVERIFY(!f->lblParamName->text().isEmpty());
    if (const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR"); !dir.isEmpty()) {
      QDir().mkpath(dir);
      QVERIFY(f->parentWidget()->grab().save(dir + "/frmSurface_parametric_run.png"));
    }

    // Saved with the design and opened again: the same surface.
    const qv::SurfaceData saved = s->Surface;
    QTemporaryDir tmp;
    qv::DesignPath = (tmp.path() + "/parametric.zel").toStdString();
    QVERIFY(qv::SaveFileProc());
    QVERIFY(app.host.messages.empty());
    app.host.openNames.push_back(qv::DesignPath);
    app.w.files().mnuopen_Click();
    QCoreApplication::processEvents();
    QVERIFY(app.host.messages.empty());
    QVERIFY(qv::FindSurfaceWindow(h) == nullptr);  // the old window is gone
    const qv::WinHandle reopened = qv::ProbDef.Groups[0].Plots[qv::kPlotMvsH].SurfWin;
    const qv::SurfaceWindowData* r = qv::FindSurfaceWindow(reopened);
    QVERIFY(r != nullptr);
    QCOMPARE(r->Surface.NumScans(), int16_t(3));
    for (int scan = 1; scan <= 3; ++scan) QVERIFY(r->Surface.Scan(scan) == saved.Scan(scan));
    QVERIFY(r->Surface == saved);
    QVERIFY(FormOf(app.w, reopened) != nullptr);
  }

  // The stored scan design, whose motion carries the device out of the
  // picture in every scan: after "Ready" the picture shows the design as the
  // run put it back, every element inside the picture, as a fresh drawing
  // of the design draws it (it used to show the origin axes only).
  void deviceDrawnAfterTheScans() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    app.Open(std::string(QV_FIXTURES_DIR) + "/design/parametric_v10.zel");
    QCoreApplication::processEvents();
    QVERIFY(app.host.messages.empty());
    QVERIFY(qv::Run.ParamScanOn != 0);
    qv::gui::LayerDisplay* d = app.w.deviceWindow();
    const QRectF picture(QPointF(0, 0), QSizeF(d->Layerpic->size()));
    bool outside = false;
    qv::test::ApplyWatchingRedraws(d, [&](int) { outside |= !picture.contains(DeviceBox(d)); });
    QCOMPARE(d->txtStatus->text(), QString("Ready"));
    QVERIFY(outside);  // the motion left the picture
    QVERIFY2(picture.contains(DeviceBox(d)), "the device lies outside the picture");
    const QImage shown = d->Layerpic->canvas().image().copy();
    qv::DrawDevice();
    QVERIFY(d->Layerpic->canvas().image() == shown);
    if (const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR"); !dir.isEmpty()) {
      QDir().mkpath(dir);
      QVERIFY(app.w.grab().save(dir + "/device_after_scans.png"));
    }
  }
};

QTEST_MAIN(ParametricInWindowTest)
#include "parametric_in_window_test.moc"
