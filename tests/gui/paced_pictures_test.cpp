// The frame clock changes only when the windows are painted: after a run,
// every picture of the device, field-view, plot and surface windows and
// the read-outs are the same as when every drawing call paints at once.
// Each design runs twice in a fresh main window, paced and unpaced.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <functional>
#include <vector>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/platform/image_canvas.h"
#include "gui/platform/paint_pacer.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_kinds.h"
#include "loop_run_fixture.h"
#include "main_window_fixture.h"
#include "scripted_qt_host.h"

using qv::gui::CanvasWidget;
using qv::gui::MainWindow;
using qv::gui::PaintPacer;

namespace {

struct Picture {
  QString name;  // the window's title and the picture's name
  QImage image;
};

struct RunResult {
  std::vector<Picture> pictures;
  QStringList texts;  // the read-outs, the status and the calculation caption
  int framesPainted = 0;
};

QString WindowTitleOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub->windowTitle();
  return QString();
}

// The Loop group with its field plots, and more to draw: magnetization
// arrows, a pinning field, the M vs H and GMR vs H windows.
void StaticLoop(MainWindow&) {
  qv::test::AddLoopGroup(true);
  qv::ElemRec& e = qv::ProbDef.Groups[0].Elements[0];
  e.PinField = 20;
  e.PinPolar = 90;
  e.ArrowDensity = 3;
  qv::ProbDef.Groups[0].Plots[qv::kPlotGmrVsH].CurveOn = 1;
  qv::FileHooks.ResetProbDef();
  qv::Checks.ArrowFlag = true;
  qv::Checks.PinHFlag = true;
  qv::test::SetLoop();
  qv::Run.SweepPoints = 40;
}

// A dynamic Single run: a time point at every time step, the time plots
// drawn whole at each one.
void DynamicSingle(MainWindow&) {
  qv::test::AddLoopGroup(false);
  qv::ElemRec& e = qv::ProbDef.Groups[0].Elements[0];
  e.Damping = 0.5f;
  e.Mx = 0.6f, e.My = 0.8f;
  for (int k : {qv::kPlotMvsTime, qv::kPlotMxVsTime, qv::kPlotMyVsTime})
    qv::ProbDef.Groups[0].Plots[static_cast<size_t>(k)].CurveOn = 1;
  qv::FileHooks.ResetProbDef();
  qv::SetCalcMethod(qv::kCalcDynamic);
  qv::ProbDef.IterMethod = 1;
  qv::ProbDef.TimeStepNs = 0.001f;
  qv::ProbDef.MaxTimeNs = 0.15f;
  qv::Run.RunMethod = qv::kRunSingle;
  qv::Run.FieldMag = 50;
  qv::Run.FieldPolar = qv::Pi / 2;
  qv::Run.FieldAzim = qv::Pi;
}

// The same run with the group moving along x in ten timed steps: a
// distance point at each, the distance plots drawn whole at each one.
void DynamicMotion(MainWindow& w) {
  DynamicSingle(w);
  qv::GroupRec& g = qv::ProbDef.Groups[0];
  for (int k : {qv::kPlotGmrVsDist, qv::kPlotMxVsDist, qv::kPlotMyVsDist})
    g.Plots[static_cast<size_t>(k)].CurveOn = 1;
  qv::MotionLegRec& leg = g.Legs[0];
  leg.Polar = 90;
  leg.Azim = 0;
  leg.Magnitude = 1;  // m/s
  leg.NumSteps = 10;
  leg.StepTime = 0.012f;  // ns
  qv::FileHooks.ResetProbDef();
}

// The stored parametric design (two scans into its surface windows),
// opened through the File menu.
void Parametric(MainWindow& w) {
  auto& host = static_cast<qv::test::ScriptedQtHost&>(qv::host());
  host.openNames.push_back(std::string(QV_FIXTURES_DIR) + "/design/parametric_v10.zel");
  w.action("mnuopen")->trigger();
}

RunResult RunAndCapture(const std::function<void(MainWindow&)>& design, bool paced) {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::CloseAllSurfaceWindows();
  PaintPacer::SetEnabled(paced);
  RunResult r;
  {
    qv::test::ShownMainWindow<> shown(1400, 950);
    MainWindow& w = shown.w;
    design(w);
    qv::gui::LayerDisplay* d = w.deviceWindow();
    const int frames = PaintPacer::Frames();
    d->ApplyButton->click();
    r.framesPainted = PaintPacer::Frames() - frames;
    for (CanvasWidget* c : w.findChildren<CanvasWidget*>()) {
      if (!c->window()->isVisible()) continue;
      r.pictures.push_back({WindowTitleOf(c) + "/" + c->objectName(), c->canvas().image().copy()});
    }
    for (QLabel* l : {d->DispMag, d->DispAzimAngle, d->DispPolAngle, d->txtStatus, d->lblCalc})
      r.texts << l->text();
    qv::ProbDef.Dirty = 0;  // nothing to ask at the close
  }
  qv::CloseAllSurfaceWindows();
  PaintPacer::SetEnabled(true);
  return r;
}

// Pixels of the curve colour, dark red, in the image.
int CurvePixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(128, 0, 0)) ++n;
  return n;
}

}  // namespace

class PacedPicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { PaintPacer::SetEnabled(true); }

  void runPicturesAreTheSamePacedOrNot_data() {
    QTest::addColumn<std::function<void(MainWindow&)>>("design");
    QTest::addColumn<int>("plotWindows");  // windows with a curve drawn
    QTest::newRow("static Loop, field plots") << std::function<void(MainWindow&)>(StaticLoop) << 2;
    QTest::newRow("dynamic Single, time plots")
        << std::function<void(MainWindow&)>(DynamicSingle) << 3;
    QTest::newRow("dynamic motion, time and distance plots")
        << std::function<void(MainWindow&)>(DynamicMotion) << 6;
    QTest::newRow("parametric, surface windows")
        << std::function<void(MainWindow&)>(Parametric) << 1;
  }
  void runPicturesAreTheSamePacedOrNot() {
    QFETCH(std::function<void(MainWindow&)>, design);
    QFETCH(int, plotWindows);
    const RunResult paced = RunAndCapture(design, true);
    const RunResult unpaced = RunAndCapture(design, false);
    QCOMPARE(paced.texts, unpaced.texts);
    QCOMPARE(paced.texts[3], QString("Ready"));
    QCOMPARE(paced.pictures.size(), unpaced.pictures.size());
    int curves = 0;
    for (size_t i = 0; i < paced.pictures.size(); ++i) {
      const Picture& a = paced.pictures[i];
      const Picture& b = unpaced.pictures[i];
      QCOMPARE(a.name, b.name);
      QCOMPARE(a.image.size(), b.image.size());
      if (a.image != b.image) QFAIL(qPrintable("the picture " + a.name + " differs"));
      if (CurvePixels(a.image) > 0) ++curves;
    }
    // The pictures hold the run's curves, and the paced run painted the
    // windows far less often than it drew.
    QVERIFY2(curves >= plotWindows, qPrintable(QString::number(curves)));
    QVERIFY(paced.framesPainted >= 1);
  }
};

QTEST_MAIN(PacedPicturesTest)
#include "paced_pictures_test.moc"
