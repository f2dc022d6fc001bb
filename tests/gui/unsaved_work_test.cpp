// What a user ran, recorded or left unchanged is kept, through the program's
// windows: a recorded run of a saved design makes File > Exit, New and Open
// ask before the run is lost; an element opened and closed with OK, and its
// group's OK, change nothing (the recording and its replay buttons stay, the
// design stays saved); an element made thicker during an AutoRepeat replay
// ends the replay, which then draws no old frame.
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/design_commands.h"
#include "editors_fixture.h"
#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/problem_window.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "main_window_fixture.h"
#include "replay_watchdog.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/replay.h"
#include "run/run_hooks.h"

using qv::gui::MainWindow;

namespace {

constexpr const char* kQuestion = "Current device is not saved. Proceed anyway?";

// The number of times the unsaved-changes question was asked.
int QuestionsAsked(const qv::test::ScriptedQtHost& host) {
  int n = 0;
  for (const qv::test::ShownMessage& m : host.messages) n += m.text == kQuestion && m.title == "Attention!";
  return n;
}

// The main window on a scripted host with the fixture's Loop recorded, the
// first element's anisotropy field 100 Oe (shown rounded in kA/m), saved
// and opened again: a design with a recording, as saved.
struct SavedRecording : qv::test::ShownMainWindow<> {
  QTemporaryDir dir;
  std::string path;
  SavedRecording() : ShownMainWindow(1200, 900) {
    qv::test::RecordLoopInWindow(w);
    qv::ProbDef.Groups[0].Elements[0].AnisField = 100;
    path = dir.filePath("recorded.zel").toStdString();
    qv::DesignPath = path;
    qv::SaveFileProc();
    Open(path);
  }
  // Problem window Edit on group 0, then Edit on its element 0.
  void EditTheElement() {
    qv::gui::EditorWindows& e = w.editors();
    e.problem->lstDeviceGroups->setCurrentRow(0);
    e.problem->SScmdEdit->click();
    e.group->LayerBox->setCurrentRow(0);
    e.group->EditButton->click();
  }
};

// Presses Forward Play: the number of device redraws, one per frame shown.
int FramesPlayedForward(MainWindow& w) {
  int frames = 0;
  const auto draw = qv::RunUi.DrawDevice;
  qv::RunUi.DrawDevice = [&] {
    draw();
    ++frames;
  };
  w.SScmdFowardPlay->click();
  qv::RunUi.DrawDevice = draw;
  return frames;
}

}  // namespace

class UnsavedWorkTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    qv::test::CleanEditorProgram();
    qv::ResetReplay();
  }
  void cleanup() { qv::test::CleanEditorProgram(); }

  // Saved, then a Loop run with Record pressed: Exit, New and Open each ask
  // the question, and No keeps the run's results, its magnetization and its
  // recording; after Save, Exit asks nothing.
  void recordedRunAsksBeforeExitNewAndOpen() {
    qv::test::ShownMainWindow<> app(1200, 900);
    MainWindow& w = app.w;
    QTemporaryDir dir;
    qv::test::AcceptLoopDesign(true);
    qv::DesignPath = dir.filePath("saved.zel").toStdString();
    QVERIFY(qv::SaveFileProc());
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
    int points = 0;
    const auto disp = qv::RunUi.DispParam;
    qv::RunUi.DispParam = [&] {
      disp();
      if (++points == 1) w.SScmdRecord->click();
    };
    w.deviceWindow()->ApplyButton->click();
    qv::RunUi.DispParam = disp;
    QCOMPARE(qv::ProbDef.RecordingExists, int16_t(1));
    QCOMPARE(qv::FrameLast, 10);
    QCOMPARE(qv::ProbDef.Dirty, int16_t(-1));
    QVERIFY(w.action("mnuSave")->isEnabled());
    const float mx = qv::ProbDef.Groups[0].Elements[0].Mx;
    const int16_t rows = qv::ProbDef.Groups[0].NumFieldPts;

    for (const char* command : {"mnuexit", "mnunew", "mnuopen"}) {
      const int asked = QuestionsAsked(app.host);
      app.host.answers.push_back(qv::MsgResult::No);
      w.action(command)->trigger();
      QCOMPARE(QuestionsAsked(app.host), asked + 1);
      QVERIFY(!w.programEnded());
      QVERIFY(app.host.openRequests.empty());  // Open stopped before its chooser
      QCOMPARE(qv::ProbDef.NumGroups, int16_t(1));
      QCOMPARE(qv::ProbDef.RecordingExists, int16_t(1));
      QCOMPARE(qv::ProbDef.Groups[0].Elements[0].Mx, mx);
      QCOMPARE(qv::ProbDef.Groups[0].NumFieldPts, rows);
      QVERIFY(w.SScmdFowardPlay->isEnabled());
    }
    const int asked = QuestionsAsked(app.host);
    w.action("mnuSave")->trigger();
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
    w.action("mnuexit")->trigger();
    QCOMPARE(QuestionsAsked(app.host), asked);
    QVERIFY(w.programEnded());
  }

  // A design with a recording opened; the group and its element opened in
  // the editors and closed with OK, nothing typed: the replay buttons stay,
  // the recording replays its frames, the element keeps its values and the
  // design stays saved (Exit asks nothing).
  void unchangedEditKeepsTheRecording() {
    SavedRecording app;
    MainWindow& w = app.w;
    QCOMPARE(qv::ProbDef.RecordingExists, int16_t(1));
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
    const qv::GroupRec before = qv::ProbDef.Groups[0];
    app.EditTheElement();
    qv::gui::EditorWindows& e = w.editors();
    QVERIFY(e.element->isVisible());
    QCOMPARE(e.element->box(qv::ElemBox::UMagnitude)->text(), QString("7.958"));
    e.element->OK->click();
    e.group->cmdOK->click();
    QVERIFY(!e.group->isVisible());
    QCOMPARE(qv::ProbDef.RecordingExists, int16_t(1));
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
    QCOMPARE(qv::ProbDef.Groups[0].Elements[0].AnisField, 100.0f);
    QVERIFY(qv::ProbDef.Groups[0] == before);
    QVERIFY(w.SScmdCancel->isEnabled());
    QVERIFY(w.SScmdFowardPlay->isEnabled());
    QCOMPARE(FramesPlayedForward(w), 9);
    w.action("mnuexit")->trigger();
    QCOMPARE(QuestionsAsked(app.host), 0);
    QVERIFY(w.programEnded());
  }

  // Right after a recorded run, with no save and open between: the group
  // and its element opened and closed with OK, nothing typed.  Forward
  // Play stays enabled, Reverse Play disabled, and the recording plays its
  // frames (the group's OK restored the strip from states the run's end had
  // not recorded, and both play buttons went grey).
  void freshRecordingKeepsTheStripThroughAnUnchangedEdit() {
    qv::test::ShownMainWindow<> app(1200, 900);
    MainWindow& w = app.w;
    qv::test::RecordLoopInWindow(w);
    QCOMPARE(qv::FrameLast, 10);
    QVERIFY(w.SScmdFowardPlay->isEnabled());
    qv::gui::EditorWindows& e = w.editors();
    e.problem->lstDeviceGroups->setCurrentRow(0);
    e.problem->SScmdEdit->click();
    e.group->LayerBox->setCurrentRow(0);
    e.group->EditButton->click();
    e.element->OK->click();
    e.group->cmdOK->click();
    QVERIFY(!e.group->isVisible());
    QCOMPARE(qv::ProbDef.RecordingExists, int16_t(1));
    QVERIFY(w.SScmdFowardPlay->isEnabled());
    QVERIFY(!w.SScmdBackPlay->isEnabled());
    QVERIFY(w.SScmdCancel->isEnabled());
    QCOMPARE(FramesPlayedForward(w), 9);
    QVERIFY(w.SScmdBackPlay->isEnabled());
  }

  // Record pressed and stopped again before the first frame: the recording
  // holds no frame, so the strip offers no play, and a play press changes
  // nothing (the plots were set up again for it, and went empty).
  void anEmptyRecordingOffersNoPlay() {
    qv::test::ShownMainWindow<> app(1200, 900);
    MainWindow& w = app.w;
    qv::test::AcceptLoopDesign(true);
    int points = 0;
    const auto disp = qv::RunUi.DispParam;
    qv::RunUi.DispParam = [&] {
      disp();
      if (++points == 1) {
        w.SScmdRecord->click();
        w.SScmdRecord->click();
      }
    };
    w.deviceWindow()->ApplyButton->click();
    qv::RunUi.DispParam = disp;
    QCOMPARE(qv::ProbDef.RecordingExists, int16_t(1));
    QCOMPARE(qv::FrameLast, qv::FrameFirst - 1);
    QVERIFY(!w.SScmdFowardPlay->isEnabled());
    QVERIFY(!w.SScmdBackPlay->isEnabled());
    QCOMPARE(qv::FwdEnabled, int16_t(0));
    const int16_t pending = qv::PlotsReinitPending;
    qv::frmMain::SScmdFowardPlay_Click();  // as a stale enabled button would
    QCOMPARE(qv::PlotsReinitPending, pending);  // the plots were not set up again
    QCOMPARE(int(qv::ReplayMode), 0);
    QCOMPARE(w.deviceWindow()->txtStatus->text(), QString("Ready"));
  }

  // During an AutoRepeat replay the user opens the element in the editors
  // and closes it with OK.  Made thicker, the device is no longer the
  // recorded one: the replay ends at once (no frame drawn after the edit),
  // the whole strip is off and the model keeps the new thickness.  Nothing
  // changed: the replay plays on until Cancel.
  void editDuringAutoRepeat_data() {
    QTest::addColumn<QString>("thickness");
    QTest::newRow("made thicker") << "20";
    QTest::newRow("nothing changed") << "";
  }
  void editDuringAutoRepeat() {
    QFETCH(QString, thickness);
    const bool thicker = !thickness.isEmpty();
    SavedRecording app;
    MainWindow& w = app.w;
    qv::gui::EditorWindows& e = w.editors();
    w.SScmdAutoMan->click();
    QCOMPARE(qv::ProbDef.AutoManMode, int16_t(2));
    int frames = 0, framesAfter = -1;
    bool edited = false;
    const auto draw = qv::RunUi.DrawDevice;
    qv::RunUi.DrawDevice = [&] {
      draw();
      if (framesAfter >= 0) ++framesAfter;
      if (++frames == 3) {
        QTimer::singleShot(0, [&] {
          app.EditTheElement();
          if (thicker) qv::test::Type(e.element->box(qv::ElemBox::Thickness), thickness);
          e.element->OK->click();
          e.group->cmdOK->click();
          edited = true;
          framesAfter = 0;
        });
      }
      if (!thicker && framesAfter == 12) QTimer::singleShot(0, [&] { w.SScmdCancel->click(); });
    };
    const qv::test::ReplayWatchdog dog(20000);
    w.SScmdFowardPlay->click();
    qv::RunUi.DrawDevice = draw;
    QVERIFY(!dog.fired());
    QVERIFY(edited);
    QCOMPARE(int(qv::ReplayMode), 0);
    QCOMPARE(w.deviceWindow()->txtStatus->text(), QString("Ready"));
    if (thicker) {
      QCOMPARE(framesAfter, 0);
      QCOMPARE(qv::ProbDef.Groups[0].Elements[0].Thickness, 20.0f);
      QCOMPARE(qv::ProbDef.RecordingExists, int16_t(0));
      QCOMPARE(qv::ProbDef.Dirty, int16_t(-1));
      for (QAbstractButton* b : {static_cast<QAbstractButton*>(w.SScmdCancel), static_cast<QAbstractButton*>(w.SScmdPause),
                                 static_cast<QAbstractButton*>(w.SScmdRecord),
                                 static_cast<QAbstractButton*>(w.SScmdFowardPlay),
                                 static_cast<QAbstractButton*>(w.SScmdBackPlay)})
        QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
    } else {
      QVERIFY(framesAfter >= 12);
      QCOMPARE(qv::ProbDef.RecordingExists, int16_t(1));
      QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
      QVERIFY(w.SScmdFowardPlay->isEnabled() || w.SScmdBackPlay->isEnabled());
    }
  }
};

QTEST_MAIN(UnsavedWorkTest)
#include "unsaved_work_test.moc"
