// A Loop run in the program's windows: the device redraws per point, Pause
// holds the run without using the processor, a second Apply stops it, a
// normal end shows "Ready"; one click on Apply right after typing a field
// scale runs with that scale; screenshots of the device window during a run.
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/platform/paint_pacer.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "engine/sim_time.h"
#include "run/run_hooks.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/problem_window.h"
#include "loop_run_fixture.h"
#include "main_window_fixture.h"
#include "scripted_qt_host.h"

namespace {

// A host whose event pump first delivers a mouse release the window system
// holds (the release of a click whose press is being handled).
struct ClickQueueHost : qv::gui::QtHost {
  std::function<void()> queuedRelease;
  std::vector<std::string> said;  // the message boxes, answered at once
  qv::MsgResult MsgBox(std::string_view text, std::string_view, qv::MsgIcon, qv::MsgButtons,
                       int) override {
    said.emplace_back(text);
    return qv::MsgResult::Ok;
  }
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
    qv::test::ShownMainWindow<> p(1200, 900);
    qv::test::AcceptLoopDesign(false);
    qv::gui::LayerDisplay* d = p.w.deviceWindow();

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
    QVERIFY(p.w.findChild<QAction*>("SpSvCalcRes")->isEnabled());
    QVERIFY(!p.w.SScmdRecord->isEnabled());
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
    // A scale below 1 (an empty box too) is refused with a message: the
    // scale held before (8) stays, the box shows it, and the run goes on.
    QTest::newRow("20") << "20" << false << 20.0 << "20";
    QTest::newRow("below 1") << "0.5" << false << 8.0 << "8";
    QTest::newRow("empty") << "" << false << 8.0 << "8";
    QTest::newRow("refused") << "." << true << 0.0 << ".";
  }
  void oneClickOnApplyAfterTypingAFieldScale() {
    QFETCH(QString, typed);
    QFETCH(bool, refusing);
    QFETCH(double, scale);
    QFETCH(QString, shown);
    qv::test::ShownMainWindow<ClickQueueHost> p(1200, 900);
    QApplication::setActiveWindow(&p.w);
    QVERIFY(QTest::qWaitForWindowActive(&p.w));
    qv::test::AcceptLoopDesign(false);
    qv::gui::LayerDisplay* d = p.w.deviceWindow();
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
    const int beeps = p.host.beeps();

    // A quick click: the release waits in the window system's queue while
    // the press is handled, and any event pump hands it on at once.
    p.host.queuedRelease = [d] { QTest::mouseRelease(d->ApplyButton, Qt::LeftButton); };
    QTest::mousePress(d->ApplyButton, Qt::LeftButton);
    if (p.host.queuedRelease) std::exchange(p.host.queuedRelease, nullptr)();
    if (refusing) {
      QTRY_VERIFY(d->FieldScale->hasFocus());
      // The click has been handled whole (its release too): what it left
      // queued runs now, and no run began.
      QCoreApplication::processEvents();
      QCOMPARE(points, 0);
      QCOMPARE(int(qv::RunState), 0);
      QVERIFY(p.host.beeps() > beeps);
    } else {
      QTRY_COMPARE(d->txtStatus->text(), QString("Ready"));
      QTRY_VERIFY(points >= 10);
      QCOMPARE(scaleAtFirstPoint, scale);
      QCOMPARE(p.host.said.size(), std::size_t(scale == 8.0 ? 1 : 0));
      if (scale == 8.0)
        QCOMPARE(p.host.said[0], "Field scale must lie between 1 and 7.957E+07 kA/m, " +
                                     (typed.isEmpty() ? std::string("not an empty box.")
                                                      : "not \"" + typed.toStdString() + "\"."));
    }
    QCOMPARE(d->FieldScale->text(), shown);
    qv::RunUi.DispParam = disp;
    QCOMPARE(int(qv::RunState), 0);
  }

  // A dynamic run paused in the redraw after a time step: its next step
  // updates the tables ("Ready") before the pause wait, yet the status line
  // shows "Paused..." until Continue, which shows the text from before.
  void pausedDynamicRunSaysPaused() {
    qv::test::ShownMainWindow<> p(1600, 1000);
    DynamicGroup();
    qv::FileHooks.ResetProbDef();
    qv::gui::LayerDisplay* d = p.w.deviceWindow();
    qv::Run.RunMethod = qv::kRunSingle;
    qv::Run.FieldMag = 80;  // against the magnetization: the solve takes every step
    qv::Run.FieldAzim = qv::Pi;
    qv::Run.FieldPolar = qv::Pi / 2;
    QString before, during, afterContinue;
    std::vector<std::string> shownWhilePaused;
    qv::test::ApplyWatchingRedraws(d, [&](int redraws) {
      if (redraws != 20) return;
      // The text as it will be shown (the label's own may wait for the
      // frame's end).
      before = qv::gui::PaintPacer::LabelText(d->txtStatus);
      d->SScmdPause->click();
      p.host.statuses.clear();
      QTimer::singleShot(300, d->SScmdPause, [&] {
        during = d->txtStatus->text();
        shownWhilePaused = p.host.statuses;
        d->SScmdPause->click();
        afterContinue = d->txtStatus->text();
      });
    });
    QCOMPARE(during, QString("Paused..."));
    QVERIFY(shownWhilePaused.empty());  // nothing else reached the label
    QCOMPARE(afterContinue, before);
    QCOMPARE(d->txtStatus->text(), QString("Ready"));
  }

  // A Loop design opened, its device window closed between runs and shown
  // again by Accept: the run method, the Loop and its field angles stay, the
  // window shows them, the run is a Loop and Save writes Loop.
  void loopDesignKeepsItsRunSettingsAcrossTheDeviceWindow() {
    qv::test::ShownMainWindow<> p(1600, 1000);
    qv::test::AcceptLoopDesign(false);
    qv::Run.LoopPolarDegSet = 90;
    qv::Run.LoopAzimDegSet = 45;
    QTemporaryDir dir;
    const std::string path = dir.filePath("loop.zel").toStdString();
    qv::DesignPath = path;
    QVERIFY(qv::SaveFileProc());
    qv::ResetRunSettings();
    p.Open(path);
    qv::gui::LayerDisplay* d = p.w.deviceWindow();
    const auto shows = [&](const char* when) {
      QVERIFY2(d->subWindow()->isVisible(), when);
      QCOMPARE(int(qv::Run.RunMethod), int(qv::kRunLoop));
      QCOMPARE(d->lblRunMethod->text(), QString("Loop"));
      QCOMPARE(d->DispPolAngle->text(), QString("45.0"));  // the azimuth read-out
      QCOMPARE(d->DispAzimAngle->text(), QString("90.0"));  // the polar one
    };
    shows("after the Open");
    for (int round = 0; round < 2; ++round) {
      d->subWindow()->close();
      QVERIFY(!d->subWindow()->isVisible());
      p.w.editors().problem->SScmdAccept->click();
      shows("after Accept");
      d->ApplyButton->click();
      QCOMPARE(qv::ProbDef.Groups[0].NumFieldPts, 10);  // the Loop's ten points
      QCOMPARE(d->txtStatus->text(), QString("Ready"));
    }
    d->subWindow()->close();
    p.w.files().mnusave_Click();
    qv::ResetRunSettings();
    qv::ProbDef.Dirty = 0;
    p.Open(path);
    shows("after Save and Open");
    QCOMPARE(qv::Run.LoopHMax, 100.0);
  }

  // A dynamic run whose group moves along two legs of 8 timed steps: every
  // step leaves its distance point, whichever solve it falls in.
  void dynamicMotionStepsEachLeaveADistancePoint() {
    qv::test::ShownMainWindow<> p(1600, 1000);
    DynamicGroup();
    qv::GroupRec& g = qv::ProbDef.Groups[0];
    g.Legs.resize(2);
    for (int l = 0; l < 2; ++l) {
      qv::MotionLegRec& leg = g.Legs[static_cast<std::size_t>(l)];
      leg.NumSteps = 8;
      leg.StepTime = 1;
      leg.Magnitude = 5;  // m/s: 5 nm per step
      leg.Polar = l == 0 ? 90 : 0;
    }
    g.Plots[qv::kPlotMxVsDist].CurveOn = 1;
    qv::FileHooks.ResetProbDef();
    qv::test::SetLoop();
    qv::Run.SweepPoints = 4;
    p.w.deviceWindow()->ApplyButton->click();
    const qv::GroupRec& done = qv::ProbDef.Groups[0];
    QCOMPARE(done.NumPosPts, 16);
    for (int r = 1; r <= 16; ++r) QCOMPARE(done.PosTable(1, r), 5.0f * static_cast<float>(r));
  }

  // Apply of a default-method dynamic run whose element has no damping asks
  // first; No runs nothing and leaves the window as it was.
  void undampedDefaultMethodRunAsksFirst() {
    qv::test::ShownMainWindow<> p(1600, 1000);
    DynamicGroup();
    qv::ProbDef.IterMethod = 0;
    qv::ProbDef.Groups[0].Elements[0].Damping = 0;
    qv::FileHooks.ResetProbDef();
    qv::Run.RunMethod = qv::kRunSingle;
    qv::gui::LayerDisplay* d = p.w.deviceWindow();
    const QString status = d->txtStatus->text();
    p.host.messages.clear();
    p.host.answers = {qv::MsgResult::No};
    int redraws = qv::test::ApplyWatchingRedraws(d, [](int) {});
    QCOMPARE(int(p.host.messages.size()), 1);
    const auto& m = p.host.messages[0];
    QCOMPARE(int(m.buttons), int(qv::MsgButtons::YesNo));
    QCOMPARE(QString::fromStdString(m.title), QString("Attention!"));
    QVERIFY2(m.text.find("has no damping") != std::string::npos, m.text.c_str());
    QVERIFY2(m.text.find("(Dynamic Properties)") != std::string::npos, m.text.c_str());
    QCOMPARE(redraws, 0);
    QCOMPARE(qv::SimTime, 0.0f);
    QCOMPARE(d->txtStatus->text(), status);
    QVERIFY(d->ApplyButton->isEnabled());
    QCOMPARE(int(qv::RunState), int(qv::kIdle));
  }

  // A user step the retries must shorten to nothing ends the run with the
  // status and a Warning naming the element, in the window.
  void numberOutOfRangeEndsTheRunWithItsStatus() {
    qv::test::ShownMainWindow<> p(1600, 1000);
    DynamicGroup();
    qv::FileHooks.ResetProbDef();
    qv::ProbDef.Groups[0].Elements[0].Damping = 3e38f;  // its rate overflows the floats
    qv::Run.RunMethod = qv::kRunSingle;
    qv::Run.FieldMag = 80;
    qv::Run.FieldAzim = qv::Pi;
    qv::Run.FieldPolar = qv::Pi / 2;
    qv::gui::LayerDisplay* d = p.w.deviceWindow();
    p.host.messages.clear();
    d->ApplyButton->click();
    QCOMPARE(d->txtStatus->text(), QString("Run terminated: number out of range..."));
    QCOMPARE(int(p.host.messages.size()), 1);
    const auto& m = p.host.messages[0];
    QCOMPARE(QString::fromStdString(m.title), QString("Warning"));
    QVERIFY2(m.text.find("is out of the range of the calculation") != std::string::npos,
             m.text.c_str());
    QCOMPARE(d->ApplyButton->text(), QString("&Apply"));
    QCOMPARE(int(qv::RunState), int(qv::kIdle));
  }

 private:
  // The fixture's group under a dynamic calculation of fixed 0.002-ns
  // steps up to 6 ns per solve, its element damped and of 800 kA/m.
  static void DynamicGroup() {
    qv::test::AddLoopGroup(false);
    qv::SetCalcMethod(qv::kCalcDynamic);
    qv::ProbDef.IterMethod = 1;
    qv::ProbDef.TimeStepNs = 0.002f;
    qv::ProbDef.MaxTimeNs = 6;
    qv::ElemRec& e = qv::ProbDef.Groups[0].Elements[0];
    e.Damping = 0.05f;
    e.Ms = 800;
  }
};

QTEST_MAIN(RunInWindowTest)
#include "run_in_window_test.moc"
