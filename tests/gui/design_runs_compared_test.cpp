// Every fixture design, with each run method (Single, Loop, Rotation, Field
// Pulse and a parametric Loop), run as a user runs it in the program's
// windows (File > Open, then the device window's Apply) and by the headless
// driver bench/run_design uses (RunDesignFile): the result tables of every
// group and the surfaces of a parametric run are the same, bit for bit.
// The designs are saved with the run method first, as a user saves them,
// and the runs start from a program just started.
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/design_commands.h"
#include "app/design_run.h"
#include "editors/editor_state.h"
#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "model/design_file.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_windows.h"
#include "run/replay.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"
#include "main_window_fixture.h"
#include "scripted_qt_host.h"
#include "support/clean_program.h"

namespace {

enum class Method { Single, Loop, Rotation, FieldPulse, Parametric };

// The fixture opened and given the run method's settings, saved to path.
// A dynamic calculation takes fixed steps of 0.01 ns up to 0.5 ns per
// solve, so that every run has a fixed length; the M vs H, GMR vs H, M vs
// time and Mx vs distance plots of every group are wanted, so that their
// columns are computed.
bool WriteVariant(const std::string& fixture, Method m, const std::string& path) {
  qv::test::ResetRunProgram();
  if (!qv::OpenDesignAt(fixture).MainPartRead()) return false;
  qv::ProbDef.IterMethod = 1;
  qv::ProbDef.TimeStepNs = 0.01f;
  qv::ProbDef.MaxTimeNs = 0.5f;
  for (qv::GroupRec& g : qv::ProbDef.Groups) {
    for (int k : {qv::kPlotMvsH, qv::kPlotGmrVsH, qv::kPlotMvsTime, qv::kPlotMxVsDist})
      g.Plots[static_cast<std::size_t>(k)].CurveOn = 1;
  }
  qv::RunSettings& r = qv::Run;
  r.ParamScanOn = 0;
  r.SingleHSet = 20;
  r.SweepPoints = 4;
  r.LoopPointsSet = 4;
  r.LoopHMax = r.LoopHMaxSet = 50;
  r.LoopHMin = r.LoopHMinSet = -50;
  r.LoopPolarDegSet = 90;
  r.LoopAzimDegSet = 30;
  r.RotPointsSet = 4;
  r.RotHSet = 20;
  r.RotPolarStartSet = r.RotPolarEndSet = 90;
  r.RotAzimStartSet = 0;
  r.RotAzimEndSet = 90;
  r.PulseAmplitude = 40;
  r.PulseRiseTime = r.PulsePeakTime = r.PulseFallTime = 0.2f;
  r.PulsePoints = 3;
  r.PulsePolarDeg = 90;
  r.PulseAzimDeg = 180;
  switch (m) {
    case Method::Single: r.RunMethod = qv::kRunSingle; break;
    case Method::Loop: r.RunMethod = qv::kRunLoop; break;
    case Method::Rotation:
      r.RunMethod = qv::kRunRotation;
      r.SweepPoints = r.RotPointsSet;
      break;
    case Method::FieldPulse: r.RunMethod = qv::kRunFieldPulse; break;
    case Method::Parametric: {
      // Two Loops sweeping the first element's length by half.
      r.RunMethod = qv::kRunLoop;
      r.ParamScanOn = 1;
      r.ParamPlotType = 0;
      r.ParamGroup = 0;
      r.ParamElement = 0;
      r.ParamIndex = 7;
      r.ScanCount = 2;
      const float length = qv::ProbDef.Groups.empty() || qv::ProbDef.Groups[0].Elements.empty()
                               ? 100.0f
                               : qv::ProbDef.Groups[0].Elements[0].Length;
      r.ParamStart = length;
      r.ParamEnd = 1.5f * length;
      r.ParamName = "Length (element 0 )";
      r.ParamUnits = "nm";
      r.ParamAxisLabel = "L(nm)";
      r.ParamIsAngle = 0;
      break;
    }
  }
  const qv::DesignWriteResult written = qv::WriteDesignFile(qv::CaptureDesignFileData());
  if (!written.ok) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(written.bytes.data(), static_cast<std::streamsize>(written.bytes.size()));
  return static_cast<bool>(out);
}

// Every table cell of every group as bits, the point counts, and every
// surface point: what the two runs must agree on.
std::vector<uint32_t> Results() {
  std::vector<uint32_t> v;
  for (const qv::GroupRec& g : qv::ProbDef.Groups) {
    v.push_back(static_cast<uint32_t>(g.NumFieldPts));
    v.push_back(static_cast<uint32_t>(g.NumPosPts));
    v.push_back(static_cast<uint32_t>(g.NumTimePts));
    for (const qv::ResultTable* t : {&g.FieldTable, &g.PosTable, &g.TimeTable}) {
      for (int32_t r = 0; r <= t->LastRow(); ++r)
        for (int32_t c = 1; c <= t->Cols(); ++c) v.push_back(std::bit_cast<uint32_t>((*t)(c, r)));
    }
    for (const qv::PlotDesc& p : g.Plots) {
      const qv::SurfaceWindowData* w = qv::FindSurfaceWindow(p.SurfWin);
      if (!w) continue;
      for (int s = 1; s <= w->Surface.NumScans(); ++s) {
        v.push_back(0xFFFFFFFFu);
        for (const qv::SurfacePoint& pt : w->Surface.Scan(s)) {
          for (float x : {pt.x, pt.y, pt.z}) v.push_back(std::bit_cast<uint32_t>(x));
        }
      }
    }
  }
  for (const qv::GroupRec& g : qv::ProbDef.Groups) {
    for (const qv::ElemRec& e : g.Elements) {
      for (float x : {e.Mx, e.My, e.Mz, e.HApplX, e.HApplY, e.HApplZ}) v.push_back(std::bit_cast<uint32_t>(x));
    }
  }
  return v;
}

// The working field and the end state every run leaves, beside the tables.
struct RunEndState {
  std::vector<uint32_t> results;
  double fieldMag = 0, fieldAzim = 0, fieldPolar = 0;
  float simTime = 0;
  std::string status;
  int redraws = 0;
};

RunEndState Capture(const std::string& status, int redraws) {
  RunEndState s;
  s.results = Results();
  s.fieldMag = qv::Run.FieldMag;
  s.fieldAzim = qv::Run.FieldAzim;
  s.fieldPolar = qv::Run.FieldPolar;
  s.simTime = qv::SimTime;
  s.status = status;
  s.redraws = redraws;
  return s;
}

// A run that has not ended after this many device redraws is stopped, so
// a fault shows as a failed comparison and never as a hang.
constexpr int kRedrawLimit = 20000;

}  // namespace

class DesignRunsComparedTest : public QObject {
  Q_OBJECT
 private slots:
  void windowAndHeadlessDriverRunEveryDesignAlike_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("method");
    const char* names[] = {"Single", "Loop", "Rotation", "Field Pulse", "parametric"};
    const QDir dir(QString(QV_FIXTURES_DIR) + "/design");
    for (const QString& f : dir.entryList({"*.zel"}, QDir::Files, QDir::Name)) {
      for (int m = 0; m < 5; ++m) {
        const QString row = f + " " + names[m];
        QTest::newRow(row.toLatin1().constData()) << dir.filePath(f) << m;
      }
    }
  }

  void windowAndHeadlessDriverRunEveryDesignAlike() {
    QFETCH(QString, fixture);
    QFETCH(int, method);
    QTemporaryDir dir;
    const std::string path = dir.filePath("variant.zel").toStdString();
    QVERIFY(WriteVariant(fixture.toStdString(), static_cast<Method>(method), path));

    // The headless driver, as bench/run_design runs the file.
    qv::test::ResetRunProgram();
    RunEndState headless;
    {
      qv::test::ScriptedQtHost host;  // answers as the windows' host does
      qv::SetHost(&host);
      int redraws = 0;
      const qv::DesignRunResult r = qv::RunDesignFile(path, [&] {
        qv::RunUi.DrawDevice = [&] {
          if (++redraws == kRedrawLimit) qv::RunState = qv::kStopRequested;
        };
      });
      QVERIFY(r.ran);
      headless = Capture(host.Status(), redraws);
      qv::SetHost(nullptr);
    }
    const int16_t method16 = qv::Run.RunMethod;

    // The windows: File > Open, then Apply.
    qv::test::ResetRunProgram();
    RunEndState windows;
    {
      qv::test::ShownMainWindow<> p(1600, 1000);
      p.Open(path);
      QVERIFY(p.host.messages.empty());
      QCOMPARE(qv::Run.RunMethod, method16);
      qv::gui::LayerDisplay* d = p.w.deviceWindow();
      QVERIFY(d->subWindow()->isVisible());
      const int redraws = qv::test::ApplyWatchingRedraws(d, [](int n) {
        if (n == kRedrawLimit) qv::RunState = qv::kStopRequested;
      });
      windows = Capture(d->txtStatus->text().toStdString(), redraws);
      qv::ProbDef.Dirty = 0;  // nothing to ask when the window closes
    }
    QVERIFY2(headless.redraws < kRedrawLimit, "the run did not end");
    QCOMPARE(windows.status, headless.status);
    QCOMPARE(windows.redraws, headless.redraws);
    QVERIFY(!headless.results.empty());
    QVERIFY2(windows.results == headless.results, "the result tables differ");
    QCOMPARE(windows.fieldMag, headless.fieldMag);
    QCOMPARE(windows.fieldAzim, headless.fieldAzim);
    QCOMPARE(windows.fieldPolar, headless.fieldPolar);
    QCOMPARE(windows.simTime, headless.simTime);
  }

  // The reopened Field Pulse design runs along the pulse's own angles
  // (azimuth 180 degrees), as its settings dialog's OK sets them, not along
  // the file's Loop angles (30 degrees); its window shows them.
  void reopenedFieldPulseRunsAlongTheAnglesShown() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("pulse.zel").toStdString();
    QVERIFY(WriteVariant(QString(QString(QV_FIXTURES_DIR) + "/design/small_v10.zel").toStdString(),
                         Method::FieldPulse, path));
    qv::test::ResetRunProgram();
    qv::test::ShownMainWindow<> p(1600, 1000);
    p.Open(path);
    qv::gui::LayerDisplay* d = p.w.deviceWindow();
    QCOMPARE(d->lblRunMethod->text(), QString("Pulse"));
    QCOMPARE(d->DispPolAngle->text(), QString("180.0"));  // the azimuth read-out
    QCOMPARE(d->DispAzimAngle->text(), QString("90.0"));  // the polar read-out
    // The direction of the pulse field written into the elements, at every
    // redraw after the run's first (the motion reset, before any field).
    std::vector<double> azimuths;
    qv::test::ApplyWatchingRedraws(d, [&](int redraws) {
      if (redraws == 1) return;
      const qv::ElemRec& e = qv::ProbDef.Groups[0].Elements[0];
      if (e.HApplX != 0 || e.HApplY != 0) azimuths.push_back(std::atan2(e.HApplY, e.HApplX) * 180 / qv::Pi);
    });
    QVERIFY(!azimuths.empty());
    for (double a : azimuths) QVERIFY2(std::fabs(std::fabs(a) - 180) < 1e-3, "the pulse left its angles");
    qv::ProbDef.Dirty = 0;
  }
};

QTEST_MAIN(DesignRunsComparedTest)
#include "design_runs_compared_test.moc"
