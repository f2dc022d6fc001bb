// A recorded Loop replayed in the program's windows: the animation strip's
// captions from left to right, a forward and a backward replay with the
// plot window drawing and erasing, the mode button, and Open cancelling a
// replay; a screenshot of the main window in the middle of a replay.
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "app/design_commands.h"
#include "gui/app/later_windows.h"
#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_windows.h"
#include "run/replay.h"
#include "run/run_hooks.h"
#include "loop_run_fixture.h"
#include "scripted_qt_host.h"

using qv::gui::MainWindow;

class ReplayInWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    qv::ResetRunSettings();
    qv::ResetProgramState();
    qv::ResetReplay();
  }

  void stripShowsItsControlsFromLeftToRight() {
    MainWindow w;
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QList<QWidget*> parts = w.picRecCntrls->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    QStringList texts;
    for (QWidget* p : parts) {
      if (auto* l = qobject_cast<QLabel*>(p)) texts << l->text();
      if (auto* b = qobject_cast<QAbstractButton*>(p)) texts << b->text();
    }
    QCOMPARE(texts, (QStringList{"Animation Recording Controls", "&Cancel", "Pa&use", "&Record", "&Foward Play",
                                 "Re&verse Play", "Replay Mode:", "A&uto"}));
    for (const char* caption : {"Auto&Repeat", "&Manual", "A&uto"}) {
      w.SScmdAutoMan->click();
      QCOMPARE(w.SScmdAutoMan->text(), QString(caption));
    }
  }

  // After New and Open the mode button names the mode now in force.
  void modeButtonNamesTheModeAfterNewAndOpen() {
    qv::test::ScriptedQtHost host;
    MainWindow w;
    w.BindHost(host);
    w.resize(1200, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.SScmdAutoMan->click();
    w.SScmdAutoMan->click();
    QCOMPARE(w.SScmdAutoMan->text(), QString("&Manual"));
    QTemporaryDir dir;
    const std::string path = dir.filePath("manual.zel").toStdString();
    qv::DesignPath = path;
    QVERIFY(qv::SaveFileProc());
    w.action("mnunew")->trigger();
    QCOMPARE(int(qv::ProbDef.AutoManMode), 1);
    QCOMPARE(w.SScmdAutoMan->text(), QString("A&uto"));
    host.openNames.push_back(path);
    w.action("mnuopen")->trigger();
    QCOMPARE(int(qv::ProbDef.AutoManMode), 0);
    QCOMPARE(w.SScmdAutoMan->text(), QString("&Manual"));
  }

  void recordedLoopReplaysForwardAndBack() {
    qv::test::ScriptedQtHost host;
    MainWindow w;
    w.BindHost(host);
    w.resize(1200, 900);
    w.show();
    qv::test::AddLoopGroup(true);
    qv::gui::Later().ResetProbDef();
    qv::test::SetLoop();
    qv::gui::LayerDisplay* d = w.deviceWindow();

    // Record from the first point to the end of the run.
    int points = 0;
    const auto disp = qv::RunUi.DispParam;
    qv::RunUi.DispParam = [&] {
      disp();
      if (++points == 1) w.SScmdRecord->click();
    };
    d->ApplyButton->click();
    qv::RunUi.DispParam = disp;
    QCOMPARE(qv::FrameFirst, 1);
    QCOMPARE(qv::FrameLast, 10);
    QVERIFY(w.SScmdCancel->isEnabled());
    QVERIFY(w.SScmdFowardPlay->isEnabled());
    QVERIFY(!w.SScmdBackPlay->isEnabled());
    const qv::GroupRec& g = qv::ProbDef.Groups[0];
    QVERIFY(qv::PlotWindowOpen(g.Plots[qv::kPlotMvsH].PlotWin));

    // Forward: frames 2..10, the plot cursor walking through the window;
    // a screenshot half-way.
    std::vector<int32_t> cursors;
    bool pauseEnabledDuring = false, shot = false;
    const auto draw = qv::RunUi.DrawDevice;
    qv::RunUi.DrawDevice = [&] {
      draw();
      cursors.push_back(qv::ProbDef.Groups[0].FieldCursor);
      pauseEnabledDuring = w.SScmdPause->isEnabled();
      if (cursors.size() == 5 && !shot) {
        shot = true;
        if (const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR"); !dir.isEmpty()) {
          QDir().mkpath(dir);
          QVERIFY(w.grab().save(dir + "/MainWindow_replay.png"));
        }
      }
    };
    w.SScmdFowardPlay->click();
    QCOMPARE(int(cursors.size()), 9);
    QVERIFY(pauseEnabledDuring);
    QVERIFY(std::is_sorted(cursors.begin(), cursors.end()));
    QCOMPARE(cursors.front(), g.FieldFirst + 1);
    QCOMPARE(g.FieldCursor, g.FieldLast);
    QCOMPARE(d->txtStatus->text(), QString("Ready"));
    QVERIFY(!w.SScmdFowardPlay->isEnabled());
    QVERIFY(w.SScmdBackPlay->isEnabled());
    QVERIFY(!w.SScmdPause->isEnabled());

    // Backward: nine frames erased again.
    cursors.clear();
    w.SScmdBackPlay->click();
    QCOMPARE(int(cursors.size()), 9);
    QCOMPARE(int(qv::ReplayForwardDir), 0);
    QVERIFY(std::is_sorted(cursors.rbegin(), cursors.rend()));
    QCOMPARE(g.FieldCursor, g.FieldFirst);
    QVERIFY(w.SScmdFowardPlay->isEnabled());
    QVERIFY(!w.SScmdBackPlay->isEnabled());

    // Manual steps one frame per press; Cancel ends the replay mode.
    w.SScmdAutoMan->click();
    w.SScmdAutoMan->click();
    QCOMPARE(w.SScmdAutoMan->text(), QString("&Manual"));
    cursors.clear();
    w.SScmdFowardPlay->click();
    QCOMPARE(int(cursors.size()), 1);
    w.SScmdCancel->click();
    QCOMPARE(int(qv::ReplayMode), 0);
    QCOMPARE(d->txtStatus->text(), QString("Ready"));
    qv::RunUi.DrawDevice = draw;
  }
};

QTEST_MAIN(ReplayInWindowTest)
#include "replay_in_window_test.moc"
