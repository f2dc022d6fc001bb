// A Loop run in the program's windows: the device redraws per point, Pause
// holds the run without using the processor, a second Apply stops it, a
// normal end shows "Ready"; screenshots of the device window during a run.
#include <QDir>
#include <QTimer>
#include <QtTest>
#include <ctime>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/run_hooks.h"
#include "loop_run_fixture.h"
#include "scripted_qt_host.h"

using qv::gui::MainWindow;

class RunInWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    qv::ResetRunSettings();
    qv::ResetProgramState();
  }

  void loopRunsPausesStopsAndEnds() {
    qv::test::ScriptedQtHost host;
    MainWindow w;
    w.BindHost(host);
    w.resize(1200, 900);
    w.show();
    qv::test::AddLoopGroup(false);
    qv::FileHooks.ResetProbDef();
    qv::gui::LayerDisplay* d = w.deviceWindow();
    qv::test::SetLoop();

    // Device redraws, counted on top of the window's own.
    int redraws = 0;
    const auto draw = qv::RunUi.DrawDevice;
    qv::RunUi.DrawDevice = [&] {
      ++redraws;
      draw();
    };
    int points = 0;
    const auto disp = qv::RunUi.DispParam;
    double pausedWallMs = 0, pausedCpuMs = 0;
    QString captionDuring;
    QElapsedTimer t;
    std::clock_t c0 = 0;
    qv::RunUi.DispParam = [&] {
      disp();
      ++points;
      if (points == 3) {
        captionDuring = d->ApplyButton->text();
        if (const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR"); !dir.isEmpty()) {
          QDir().mkpath(dir);
          d->grab().save(dir + "/LayerDisplay.png");
        }
        // Pause, and continue 300 ms later from a timer.
        d->SScmdPause->click();
        QCOMPARE(d->SScmdPause->text(), QString("&Continue"));
        QVERIFY(!d->ApplyButton->isEnabled());
        c0 = std::clock();
        t.start();
        QTimer::singleShot(300, d->SScmdPause, [&] {
          pausedWallMs = static_cast<double>(t.elapsed());
          pausedCpuMs = 1000.0 * static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
          d->SScmdPause->click();
        });
      }
      if (points == 6) d->ApplyButton->click();  // the second Apply: stop
    };
    d->ApplyButton->click();
    QCOMPARE(captionDuring, QString("&Cancel"));
    QCOMPARE(points, 6);
    QVERIFY(redraws >= 6);
    QVERIFY(pausedWallMs >= 250);
    QVERIFY2(pausedCpuMs < 0.5 * pausedWallMs, "the pause keeps the processor busy");
    QCOMPARE(d->txtStatus->text(), QString("Run terminated..."));
    QCOMPARE(d->ApplyButton->text(), QString("&Apply"));
    QVERIFY(d->SSCmdModify->isEnabled());
    QCOMPARE(int(qv::RunState), 0);

    // Run again to its end.
    qv::RunUi.DispParam = disp;
    redraws = 0;
    d->ApplyButton->click();
    QCOMPARE(d->txtStatus->text(), QString("Ready"));
    QVERIFY(redraws >= 10);
    QVERIFY(w.findChild<QAction*>("SpSvCalcRes")->isEnabled());
    QVERIFY(!w.SScmdRecord->isEnabled());
  }
};

QTEST_MAIN(RunInWindowTest)
#include "run_in_window_test.moc"
