// A Loop run in the program's windows: the device redraws per point, Pause
// holds the run without using the processor, a second Apply stops it, a
// normal end shows "Ready"; one click on Apply right after typing a field
// scale runs with that scale; screenshots of the device window during a run.
#include <QDir>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <functional>
#include <utility>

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

namespace {

// A host whose event pump first delivers a mouse release the window system
// holds (the release of a click whose press is being handled).
struct ClickQueueHost : qv::gui::QtHost {
  std::function<void()> queuedRelease;
  void DoEvents() override {
    if (queuedRelease) std::exchange(queuedRelease, nullptr)();
    QtHost::DoEvents();
  }
};

}  // namespace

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

  // Typing a field scale, then one quick click on Apply: the press and its
  // release reach the program together, as they do from a real mouse.
  // Leaving the box applies the scale (below 1 becomes 1) and the click
  // runs with it.  A box whose leave rule refuses the text beeps, keeps
  // the focus, and nothing runs.
  void oneClickOnApplyAfterTypingAFieldScale_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refusing");
    QTest::addColumn<double>("scale");  // at the run's first point; 0: no run
    QTest::addColumn<QString>("shown");
    QTest::newRow("20") << "20" << false << 20.0 << "20";
    QTest::newRow("below 1") << "0.5" << false << 1.0 << "1";
    QTest::newRow("empty") << "" << false << 1.0 << "1";
    QTest::newRow("refused") << "." << true << 0.0 << ".";
  }
  void oneClickOnApplyAfterTypingAFieldScale() {
    QFETCH(QString, typed);
    QFETCH(bool, refusing);
    QFETCH(double, scale);
    QFETCH(QString, shown);
    ClickQueueHost host;
    MainWindow w;
    w.BindHost(host);
    w.resize(1200, 900);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    qv::test::AddLoopGroup(false);
    qv::FileHooks.ResetProbDef();
    qv::gui::LayerDisplay* d = w.deviceWindow();
    qv::test::SetLoop();
    // The field scale box never refuses a text; this row gives it the
    // element editor's strict rule to show what a refusal does.
    if (refusing) d->FieldScale->SetLeaveMode(qv::gui::LeaveMode::Reformat);

    double scaleAtFirstPoint = 0;
    int points = 0;
    const auto disp = qv::RunUi.DispParam;
    qv::RunUi.DispParam = [&] {
      disp();
      if (++points == 1) scaleAtFirstPoint = qv::FieldView.FieldScale;
    };
    d->FieldScale->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(d->FieldScale->hasFocus());
    d->FieldScale->selectAll();
    QTest::keyClick(d->FieldScale, Qt::Key_Backspace);
    QTest::keyClicks(d->FieldScale, typed);
    const int beeps = host.beeps();

    // A quick click: the release waits in the window system's queue while
    // the press is handled, and any event pump hands it on at once.
    host.queuedRelease = [d] { QTest::mouseRelease(d->ApplyButton, Qt::LeftButton); };
    QTest::mousePress(d->ApplyButton, Qt::LeftButton);
    if (host.queuedRelease) std::exchange(host.queuedRelease, nullptr)();
    if (refusing) {
      QTRY_VERIFY(d->FieldScale->hasFocus());
      QTest::qWait(100);
      QCOMPARE(points, 0);
      QVERIFY(host.beeps() > beeps);
    } else {
      QTRY_COMPARE(d->txtStatus->text(), QString("Ready"));
      QTRY_VERIFY(points >= 10);
      QCOMPARE(scaleAtFirstPoint, scale);
    }
    QCOMPARE(d->FieldScale->text(), shown);
    qv::RunUi.DispParam = disp;
    QCOMPARE(int(qv::RunState), 0);
  }
};

QTEST_MAIN(RunInWindowTest)
#include "run_in_window_test.moc"
