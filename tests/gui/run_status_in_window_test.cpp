// The device window's status line says what the program does, through the
// real main window: "Simulation Running..." all through a dynamic run (not
// "Ready" or "Updating tables..." between its steps), "Paused..." while
// paused, the scan a parametric run is in, and how a run ended: "Ready",
// or why a motion run stopped ("Run terminated: number out of range...",
// "Run terminated...") rather than "Ready" after it.
#include <QMdiArea>
#include <QtTest>
#include <string>
#include <vector>

#include "gui/platform/paint_pacer.h"
#include "gui/results/surface_form.h"
#include "gui/view/device_window.h"
#include "main_window_fixture.h"
#include "maximised_main_window.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/run_hooks.h"
#include "screen_1600.h"
#include "spin_valve_fixture.h"

namespace {

using App = qv::test::MaximisedMainWindow;

// What the status line shows and what the run had written, at every
// device redraw of a run started by Apply once it runs (Apply first draws
// the device at the start of its motion); `during` runs at redraw `at`.
// The line's text is read as the frame clock shows it (a text written
// within a frame of the last paint is held until the frame ends).
struct Watched {
  std::vector<std::string> shown, written;
};
Watched RunWatchingStatus(App& app, int at = 0, const std::function<void()>& during = {}) {
  Watched w;
  qv::test::ApplyWatchingRedraws(app.device(), [&](int n) {
    if (qv::RunState == qv::kIdle) return;
    w.shown.push_back(qv::gui::PaintPacer::LabelText(app.device()->txtStatus).toStdString());
    w.written.push_back(qv::host().Status());
    if (n == at && during) during();
  });
  return w;
}

// The texts in the order first seen, each once, joined by " | ".
QString Distinct(const std::vector<std::string>& texts) {
  QStringList out;
  for (const std::string& t : texts)
    if (!out.contains(QString::fromStdString(t))) out << QString::fromStdString(t);
  return out.join(" | ");
}

}  // namespace

class RunStatusInWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::ResetProgram(); }
  void cleanup() { qv::test::ResetProgram(); }

  // A dynamic Single of 300 time steps: every step says the simulation
  // runs; Pause shows "Paused...", Continue the run's text again; the end
  // says "Ready".
  void dynamicRunSaysItRuns() {
    App app;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file);
    qv::gui::LayerDisplay* d = app.device();
    QString paused, continued;
    const Watched w = RunWatchingStatus(app, 100, [&] {
      // Each as the line shows it, once its frame has been painted (the
      // frame clock paints at most once a frame: waited for, however busy
      // the machine).
      d->SScmdPause->click();
      if (QTest::qWaitFor([&] { return d->txtStatus->text() == "Paused..."; }, 10000))
        paused = d->txtStatus->text();
      d->SScmdPause->click();
      if (QTest::qWaitFor([&] { return d->txtStatus->text() != "Paused..."; }, 10000))
        continued = d->txtStatus->text();
    });
    QVERIFY(w.written.size() > 100);
    QCOMPARE(Distinct(w.written), QString("Simulation Running..."));
    for (const std::string& s : w.shown)
      QVERIFY2(s != "Ready" && s != "Updating tables...", s.c_str());
    QCOMPARE(w.shown.back(), std::string("Simulation Running..."));
    QCOMPARE(paused, QString("Paused..."));
    QCOMPARE(continued, QString("Simulation Running..."));
    QCOMPARE(d->txtStatus->text(), QString("Ready"));
  }

  // Four scans of the magnetization: each says which scan runs while its
  // Cancel is live; the end says "Ready".
  void scanSaysWhichScanRuns() {
    App app;
    const qv::test::SpinValveFile file;
    qv::test::OpenSpinValve(app, file, 0.05f);
    qv::test::ScanFirstElementMs(600, 1000, 4);
    std::vector<std::string> written;
    bool cancelLive = true;
    qv::test::ApplyWatchingRedraws(app.device(), [&](int) {
      if (qv::RunState == qv::kIdle) return;
      written.push_back(qv::host().Status());
      QVERIFY(qv::gui::PaintPacer::LabelText(app.device()->txtStatus) != "Ready");
      for (auto* form : app.area()->findChildren<qv::gui::SurfaceForm*>())
        cancelLive &= form->cmdCancel->isEnabled();
    });
    QVERIFY(cancelLive);
    QCOMPARE(Distinct(written),
             QString("Simulation Running... scan 1 of 4 | Simulation Running... scan 2 of 4 | "
                     "Simulation Running... scan 3 of 4 | Simulation Running... scan 4 of 4"));
    QCOMPARE(app.device()->txtStatus->text(), QString("Ready"));
  }

  // The spin valve moving in 20 steps over 50 ns at a user step of 0.3 ns:
  // once it has moved, its free layer's damping is made too large for the
  // calculation, so its motion run stops with the engine's warning, and the
  // status keeps saying why; a stop pressed during a motion run keeps
  // "Run terminated...".
  void stoppedMotionRunSaysWhy() {
    App app;
    const qv::test::SpinValveFile file(false, 20);
    qv::test::OpenSpinValve(app, file, 50);
    qv::ProbDef.TimeStepNs = 0.3f;
    const float start = qv::ProbDef.Groups[0].OriginX;
    bool spoiled = false;
    qv::test::ApplyWatchingRedraws(app.device(), [&](int) {
      if (spoiled || qv::RunState == qv::kIdle || qv::ProbDef.Groups[0].OriginX == start) return;
      qv::ProbDef.Groups[0].Elements[2].Damping = 3e38f;  // its rate overflows the floats
      spoiled = true;
    });
    QVERIFY(spoiled);  // stopped in its motion run
    QVERIFY(!app.host.messages.empty());
    QCOMPARE(QString::fromStdString(app.host.messages.back().title), QString("Warning"));
    QCOMPARE(app.device()->txtStatus->text(), QString("Run terminated: number out of range..."));
    qv::ProbDef.Groups[0].Elements[2].Damping = 0.02f;

    // The user's stop in the motion run, at the fourth redraw.
    qv::ProbDef.TimeStepNs = 0.001f;
    qv::ProbDef.MaxTimeNs = 5;
    RunWatchingStatus(app, 4, [&] { app.device()->ApplyButton->click(); });
    QCOMPARE(app.device()->txtStatus->text(), QString("Run terminated..."));
    QCOMPARE(qv::RunState, qv::kIdle);
  }
};

QV_TEST_MAIN_ON_1600_SCREEN(RunStatusInWindowTest)
#include "run_status_in_window_test.moc"
