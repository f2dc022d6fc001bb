// A recorded Loop replayed in the program's windows: the animation strip's
// captions from left to right, a forward and a backward replay with the
// plot window drawing and erasing, the mode button, and Open cancelling a
// replay; a screenshot of the main window in the middle of a replay.  A
// replay after Cancel and a change of the outputs keeps the recorded
// tables (also through Save and Open); New, closing the program and a
// group added in the editors end a replay at once.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/design_commands.h"
#include "editors/editor_state.h"
#include "editors_fixture.h"
#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/problem_window.h"
#include "gui/results/plot_window.h"
#include "gui/results/report_dialogs.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "main_window_fixture.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_windows.h"
#include "run/replay.h"
#include "run/run_hooks.h"
#include "replay_watchdog.h"
#include "scripted_qt_host.h"

using qv::gui::MainWindow;

namespace {

// Whether the M vs H plot window of group 0 shows curve points (dark red).
bool MvsHCurveShown(MainWindow& w) {
  const qv::WinHandle h = qv::ProbDef.Groups[0].Plots[qv::kPlotMvsH].PlotWin;
  for (QMdiSubWindow* s : w.mdiArea()->subWindowList()) {
    auto* p = qobject_cast<qv::gui::PlotWindow*>(s->widget());
    if (!p || p->handle() != h) continue;
    const QImage& image = p->canvas().image();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(128, 0, 0)) return true;
  }
  return false;
}

// The main window on a scripted host, with the fixture's Loop recorded.
struct RecordedLoop : qv::test::ShownMainWindow<> {
  RecordedLoop() : ShownMainWindow(1200, 900) { qv::test::RecordLoopInWindow(w); }
};

}  // namespace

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
    qv::test::ShownMainWindow<> app(1200, 800);
    MainWindow& w = app.w;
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
    app.Open(path);
    QCOMPARE(int(qv::ProbDef.AutoManMode), 0);
    QCOMPARE(w.SScmdAutoMan->text(), QString("&Manual"));
  }

  void recordedLoopReplaysForwardAndBack() {
    RecordedLoop app;  // recorded from the first point to the end of the run
    MainWindow& w = app.w;
    qv::gui::LayerDisplay* d = w.deviceWindow();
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

  // Replay, Cancel, a change of the group's outputs, replay again: the
  // tables keep their rows and the curve is drawn; the design saved and
  // opened again has its recording.
  void replayAfterCancelAndNewOutputsKeepsTheTables() {
    RecordedLoop app;
    MainWindow& w = app.w;
    const qv::GroupRec& g = qv::ProbDef.Groups[0];
    QCOMPARE(g.NumFieldPts, 10);
    w.SScmdFowardPlay->click();
    w.SScmdBackPlay->click();
    w.SScmdCancel->click();
    QCOMPARE(int(qv::ReplayMode), 0);
    QCOMPARE(int(qv::ReplayInit), 1);

    qv::gui::EditorWindows& editors = w.editors();
    editors.problem->lstDeviceGroups->setCurrentRow(0);
    editors.problem->SScmdEdit->click();
    QVERIFY(qv::test::ClickAndAnswer(editors.group->cmdDataOutput, "frmGOut", [](QDialog* d) {
      auto* out = static_cast<qv::gui::GroupOutputDialog*>(d);
      out->checks[qv::kPlotGmrVsH]->click();
      out->cmdOK->click();
    }));
    editors.group->cmdOK->click();
    QCOMPARE(int(qv::PlotsReinitPending), -1);
    QCOMPARE(int(qv::ProbDef.RecordingExists), 1);
    QVERIFY(w.SScmdFowardPlay->isEnabled());

    w.SScmdFowardPlay->click();
    QCOMPARE(qv::ProbDef.Groups[0].NumFieldPts, 10);
    QCOMPARE(qv::ProbDef.Groups[0].FieldLast, 10);
    QCOMPARE(qv::ProbDef.Groups[0].FieldTable.LastRow(), 10);
    QVERIFY(MvsHCurveShown(w));
    QVERIFY(!w.SScmdFowardPlay->isEnabled());

    QTemporaryDir dir;
    const std::string path = dir.filePath("recorded.zel").toStdString();
    qv::DesignPath = path;
    QVERIFY(qv::SaveFileProc());
    app.host.openNames.push_back(path);
    w.files().mnuopen_Click();
    QVERIFY(app.host.messages.empty());
    QCOMPARE(qv::DesignPath, path);
    QCOMPARE(int(qv::ProbDef.RecordingExists), 1);
    QCOMPARE(qv::ProbDef.Groups[0].NumFieldPts, 10);
    QCOMPARE(qv::ProbDef.Groups[0].FieldLast, 10);
    QCOMPARE(qv::ProbDef.Groups[0].Plots[qv::kPlotGmrVsH].CurveOn, int16_t(1));
    QVERIFY(w.SScmdFowardPlay->isEnabled());
  }

  // New while a replay plays: no frame of the old recording is shown after
  // it, and the strip's play buttons are off for the new design.
  void newDuringAReplayEndsIt() {
    RecordedLoop app;
    MainWindow& w = app.w;
    int frames = 0, afterNew = 0;
    bool renewed = false;
    const auto draw = qv::RunUi.DrawDevice;
    qv::RunUi.DrawDevice = [&] {
      if (renewed) ++afterNew;
      draw();
      if (++frames == 3)
        QTimer::singleShot(0, [&] {
          w.action("mnunew")->trigger();
          renewed = true;
        });
    };
    w.SScmdFowardPlay->click();
    qv::RunUi.DrawDevice = draw;
    QVERIFY(renewed);
    QCOMPARE(afterNew, 0);
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(0));
    QCOMPARE(int(qv::ReplayMode), 0);
    QVERIFY(!w.SScmdFowardPlay->isEnabled());
    QVERIFY(!w.SScmdBackPlay->isEnabled());
    QVERIFY(!w.SScmdPause->isEnabled());
  }

  // A group added in the editors during an AutoRepeat replay ends it at
  // once: the play press returns, no recorded frame is drawn after the edit
  // and the whole strip is off.  New, Apply or the strip's Cancel after it
  // then meet no replay: New replaces the design, Apply runs and keeps its
  // result, Cancel (disabled) does nothing.
  void editDuringAutoRepeatEndsTheReplay_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("New") << "New";
    QTest::newRow("Apply") << "Apply";
    QTest::newRow("Cancel") << "Cancel";
  }
  void editDuringAutoRepeatEndsTheReplay() {
    QFETCH(QString, command);
    qv::ResetEditorState();
    RecordedLoop app;
    MainWindow& w = app.w;
    qv::gui::EditorWindows& editors = w.editors();
    w.SScmdAutoMan->click();
    QCOMPARE(qv::ProbDef.AutoManMode, int16_t(2));
    int frames = 0, framesAfter = -1;
    bool cancelAfterEdit = true, pauseAfterEdit = true, recordAfterEdit = true;
    const auto draw = qv::RunUi.DrawDevice;
    qv::RunUi.DrawDevice = [&] {
      draw();
      if (framesAfter >= 0) ++framesAfter;
      if (++frames == 3) {
        QTimer::singleShot(0, [&] {
          app.host.inputs.push_back("Group B");
          editors.problem->SScmdNew->click();
          editors.group->AddButton->click();
          editors.element->OK->click();
          editors.group->cmdOK->click();
          cancelAfterEdit = w.SScmdCancel->isEnabled();
          pauseAfterEdit = w.SScmdPause->isEnabled();
          recordAfterEdit = w.SScmdRecord->isEnabled();
          framesAfter = 0;
        });
      }
    };
    const qv::test::ReplayWatchdog dog(20000);
    w.SScmdFowardPlay->click();
    QVERIFY(!dog.fired());
    QCOMPARE(framesAfter, 0);
    QVERIFY(!cancelAfterEdit);
    QVERIFY(!pauseAfterEdit);
    QVERIFY(!recordAfterEdit);
    QCOMPARE(int(qv::ReplayMode), 0);
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(2));
    if (command == "New") {
      app.host.answers.push_back(qv::MsgResult::Yes);  // the added group is not saved
      w.action("mnunew")->trigger();
    }
    if (command == "Apply") w.deviceWindow()->ApplyButton->click();
    if (command == "Cancel") w.SScmdCancel->click();
    qv::RunUi.DrawDevice = draw;
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(command == "New" ? 0 : 2));
    if (command == "Apply") QCOMPARE(qv::ProbDef.Groups[0].NumFieldPts, 10);
    QCOMPARE(int(qv::ReplayMode), 0);
    QVERIFY(!w.SScmdCancel->isEnabled());
    QVERIFY(!w.SScmdPause->isEnabled());
    QVERIFY(!w.SScmdFowardPlay->isEnabled());
    QVERIFY(!w.SScmdBackPlay->isEnabled());
    QCOMPARE(w.deviceWindow()->txtStatus->text(), QString("Ready"));
  }

  // Closing the program while a replay is paused, or while it plays to and
  // fro: the replay ends at once and the program's event loop returns.  A
  // watchdog ends a replay that goes on and fails the test instead of
  // letting it hang.
  void closeDuringAReplayEndsTheEventLoop_data() {
    QTest::addColumn<bool>("paused");
    QTest::newRow("paused") << true;
    QTest::newRow("AutoRepeat") << false;
  }
  void closeDuringAReplayEndsTheEventLoop() {
    QFETCH(bool, paused);
    RecordedLoop app;
    MainWindow& w = app.w;
    if (!paused) w.SScmdAutoMan->click();
    QCOMPARE(qv::ProbDef.AutoManMode, int16_t(paused ? 1 : 2));
    int frames = 0, afterClose = 0;
    bool closed = false;
    const int closeAt = paused ? 3 : 15;  // AutoRepeat: on the way back
    const auto draw = qv::RunUi.DrawDevice;
    qv::RunUi.DrawDevice = [&] {
      if (closed) ++afterClose;
      draw();
      if (++frames != closeAt) return;
      if (paused) w.SScmdPause->click();
      QTimer::singleShot(paused ? 50 : 0, [&] {
        closed = true;
        w.close();
      });
    };
    bool watchdog = false;
    QTimer dog;  // goes with the test
    dog.setSingleShot(true);
    connect(&dog, &QTimer::timeout, [&] {
      watchdog = true;
      qv::ReplayPaused = 0;
      qv::ReplayCancel = 1;
      QCoreApplication::exit(1);
    });
    dog.start(10000);
    QTimer::singleShot(0, [&] { w.SScmdFowardPlay->click(); });
    const int returned = QCoreApplication::exec();
    qv::RunUi.DrawDevice = draw;
    QVERIFY(!watchdog);
    QCOMPARE(returned, 0);
    QVERIFY(closed);
    QVERIFY(w.programEnded());
    QCOMPARE(afterClose, 0);
    QCOMPARE(int(qv::ReplayPaused), 0);
    QCOMPARE(int(qv::ReplayMode), 0);
  }
};

QTEST_MAIN(ReplayInWindowTest)
#include "replay_in_window_test.moc"
