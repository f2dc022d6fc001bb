// The File menu through a scripted chooser: New, Open, Save and Save As,
// Cancel (nothing happens), the unsaved-changes question, a file of the
// wrong format (message; design and DesignPath unchanged) and opening a
// design, which shows the device window with "Ready".
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <numbers>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "main_window_fixture.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "run/param_setup.h"
#include "scripted_qt_host.h"
#include "view/view_state.h"

using qv::gui::MainWindow;

namespace {

void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::ResetViewState();
}

using qv::test::AddGroup;

struct Fixture : qv::test::ShownMainWindow<> {
  QTemporaryDir dir;
  Fixture() : ShownMainWindow(1200, 800) {}
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  bool SaveEnabled() { return w.action("mnuSave")->isEnabled(); }
  bool SaveAsEnabled() { return w.action("mnuSaveAs")->isEnabled(); }
};

}  // namespace

class FileCommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { CleanProgram(); }

  void newOnCleanDesignAsksNothing() {
    Fixture f;
    qv::SetSaveMenus(true, qv::SaveAsMenuEnabled);
    qv::SetSaveMenus(qv::SaveMenuEnabled, true);
    qv::DesignPath = "/somewhere/old.zel";
    qv::View.XScale = 3;
    f.w.action("mnunew")->trigger();
    QVERIFY(f.host.messages.empty());
    QVERIFY(qv::DesignPath.empty());
    QVERIFY(!f.SaveEnabled());
    QVERIFY(!f.SaveAsEnabled());
    QCOMPARE(qv::View.XScale, 1.0);
    QCOMPARE(qv::GeometryChanged, int16_t(-1));
    QVERIFY(f.w.problemWindow()->isVisible());
  }

  void newOnDirtyDesignNoKeepsEverything() {
    Fixture f;
    AddGroup("Kept");
    qv::ProbDef.Dirty = -1;
    qv::DesignPath = "kept.zel";
    f.host.answers.push_back(qv::MsgResult::No);
    f.w.action("mnunew")->trigger();
    QCOMPARE(f.host.messages.size(), size_t(1));
    QCOMPARE(f.host.messages[0].text, std::string("Current device is not saved. Proceed anyway?"));
    QCOMPARE(f.host.messages[0].title, std::string("Attention!"));
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(1));
    QCOMPARE(qv::DesignPath, std::string("kept.zel"));
  }

  void commandsRefusedDuringRun() {
    Fixture f;
    qv::RunState = qv::kRunning;
    const int beeps = f.host.beeps();
    f.w.action("mnunew")->trigger();
    f.w.action("mnuopen")->trigger();
    QCOMPARE(f.host.beeps(), beeps + 2);
    QVERIFY(f.host.openRequests.empty());
    qv::RunState = qv::kIdle;
  }

  void cancelledChoosersDoNothing() {
    Fixture f;
    AddGroup("G");
    qv::ProbDef.Dirty = -1;
    qv::SetSaveMenus(qv::SaveMenuEnabled, true);
    f.host.saveNames.push_back(std::nullopt);
    f.w.action("mnuSaveAs")->trigger();
    QCOMPARE(f.host.saveRequests.size(), size_t(1));
    QCOMPARE(f.host.saveRequests[0].defaultExt, std::string("zel"));
    QCOMPARE(f.host.saveRequests[0].filter,
             std::string("Micromagnetics Data (*.zel)|*.zel|All Files (*.*)|*.*"));
    QVERIFY(qv::DesignPath.empty());
    QCOMPARE(qv::ProbDef.Dirty, int16_t(-1));
    // Open: Yes to the question, then Cancel in the chooser.
    f.host.answers.push_back(qv::MsgResult::Yes);
    f.host.openNames.push_back(std::nullopt);
    f.w.action("mnuopen")->trigger();
    QCOMPARE(f.host.openRequests.size(), size_t(1));
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(1));
    QVERIFY(qv::DesignPath.empty());
  }

  // Save on an untitled design asks for a name first; Save As writes the
  // file; Open reads it back and shows the device window with "Ready".
  void saveAsThenOpenRoundTrip() {
    Fixture f;
    AddGroup("Spin valve");
    qv::ProbDef.Desc = "Round trip";
    qv::ProbDef.Dirty = -1;
    qv::SetSaveMenus(true, qv::SaveAsMenuEnabled);
    const std::string path = f.Path("design.zel");
    f.host.saveNames.push_back(path);
    f.w.action("mnuSave")->trigger();  // untitled: goes on as Save As
    QCOMPARE(f.host.saveRequests.size(), size_t(1));
    QCOMPARE(qv::DesignPath, path);
    QVERIFY(QFile::exists(QString::fromStdString(path)));
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
    QVERIFY(!f.SaveEnabled());

    f.w.action("mnunew")->trigger();
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(0));
    QVERIFY(!f.w.deviceWindow()->subWindow()->isVisible());

    f.host.statuses.clear();
    f.host.openNames.push_back(path);
    f.w.action("mnuopen")->trigger();
    QCOMPARE(f.host.openRequests.back().filter,
             std::string("Micromagnetics Data (*.zel)|*.zel|All Files (*.*)|*.*"));
    QCOMPARE(qv::DesignPath, path);
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(1));
    QCOMPARE(qv::ProbDef.Groups[0].Title, std::string("Spin valve"));
    QVERIFY(f.w.deviceWindow()->subWindow()->isVisible());
    QCOMPARE(f.w.deviceWindow()->txtStatus->text(), QString("Ready"));
    QCOMPARE(f.w.deviceWindow()->subWindow()->windowTitle(), QString("Round trip"));
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
    QVERIFY(f.SaveAsEnabled());
    QCOMPARE(f.w.lstDeviceGroups->count(), 1);
    // Save on a titled design writes without a dialog.
    qv::ProbDef.Dirty = -1;
    qv::SetSaveMenus(true, qv::SaveAsMenuEnabled);  // as an editor does after a change
    f.w.action("mnuSave")->trigger();
    QCOMPARE(f.host.saveRequests.size(), size_t(1));
    QVERIFY(!f.SaveEnabled());
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
  }

  // The Device Groups list after Open holds one entry per group of the file,
  // its stored title in group order, the first time and again after New
  // emptied it, with no entry selected, also when the Open replaces a
  // design whose entry was selected.  A group stored without a title (as
  // the benchmark tools' designs once were) keeps its entry, shown blank.
  void openListsTheGroupTitles_data() {
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("titled") << QStringList{"Free layer", "Pinned layer"};
    QTest::newRow("untitled") << QStringList{"", ""};
  }
  void openListsTheGroupTitles() {
    QFETCH(QStringList, titles);
    Fixture f;
    for (const QString& t : titles) AddGroup(t.toStdString().c_str());
    const std::string path = f.Path("groups.zel");
    qv::DesignPath = path;
    QVERIFY(qv::SaveFileProc());
    auto listed = [&f] {
      QStringList l;
      for (int i = 0; i < f.w.lstDeviceGroups->count(); ++i)
        l << f.w.lstDeviceGroups->item(i)->text();
      return l;
    };
    for (int open = 1; open <= 3; ++open) {
      if (open < 3) {
        f.w.action("mnunew")->trigger();
        QCOMPARE(listed(), QStringList{});
      } else {
        f.w.lstDeviceGroups->setCurrentRow(1);  // Open straight over a selection
      }
      f.host.openNames.push_back(path);
      f.w.action("mnuopen")->trigger();
      QVERIFY(f.host.messages.empty());
      QCOMPARE(qv::ProbDef.NumGroups, int16_t(titles.size()));
      QCOMPARE(listed(), titles);
      QCOMPARE(f.w.lstDeviceGroups->currentRow(), -1);
      QVERIFY(f.w.lstDeviceGroups->selectedItems().isEmpty());
      QVERIFY(f.w.problemWindow()->isVisible());
      QVERIFY(f.w.lstDeviceGroups->isEnabled());
    }
  }

  // A results file is refused for its first line: the message, and the
  // design and DesignPath stay as they were; a following Save writes to the
  // previous path.
  void resultsFileIsRefused() {
    Fixture f;
    AddGroup("Previous");
    const std::string previous = f.Path("previous.zel");
    qv::DesignPath = previous;
    // A group report written by the results subsystem, or one made here.
    QString results = QString::fromUtf8(QV_FIXTURES_DIR) + "/results/report_si_field_static.dat";
    if (!QFile::exists(results)) {
      results = QString::fromStdString(f.Path("results.dat"));
      QFile out(results);
      QVERIFY(out.open(QIODevice::WriteOnly));
      out.write("CALCULATIONS FOR GROUP: Previous\r\n Number of elements:  1 \r\n");
    }
    f.host.openNames.push_back(results.toStdString());
    f.w.action("mnuopen")->trigger();
    QCOMPARE(f.host.messages.size(), size_t(1));
    QCOMPARE(f.host.messages[0].text, qv::WrongFormatText(results.toStdString()));
    QVERIFY(f.host.messages[0].icon == qv::MsgIcon::Exclamation);
    QCOMPARE(qv::DesignPath, previous);
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(1));
    QCOMPARE(qv::ProbDef.Groups[0].Title, std::string("Previous"));
    f.w.action("mnuSave")->setEnabled(true);
    f.w.files().mnusave_Click();
    QVERIFY(f.host.saveRequests.empty());
    QVERIFY(QFile::exists(QString::fromStdString(previous)));
  }

  // A file that cannot be read shows its message and the program goes on
  // with the previous design.
  void unreadableFileKeepsPreviousDesign() {
    Fixture f;
    AddGroup("Previous");
    const QString empty = QString::fromStdString(f.Path("empty.zel"));
    {
      QFile out(empty);
      QVERIFY(out.open(QIODevice::WriteOnly));
    }
    f.host.openNames.push_back(empty.toStdString());
    f.w.action("mnuopen")->trigger();
    QCOMPARE(f.host.messages.size(), size_t(1));
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(1));
    QVERIFY(qv::DesignPath.empty());
    QVERIFY(f.w.isVisible());
    // A folder named like a design: its reason, and the program runs on.
    QVERIFY(QDir(f.dir.path()).mkdir("folder.zel"));
    f.host.openNames.push_back(f.Path("folder.zel"));
    f.w.action("mnuopen")->trigger();
    QCOMPARE(f.host.messages.size(), size_t(2));
    // The reader's reason inside a message that names the file and says
    // the design open before is unchanged.
    QCOMPARE(f.host.messages[1].text,
             "The design file " + f.Path("folder.zel") +
                 " could not be opened:\nIs a directory\n\nThe design open before is unchanged.");
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(1));
    QVERIFY(f.w.isVisible());
  }

  // A file that ends inside its window layouts (a surface counted with one
  // scan more than it holds) opens, with its surface window, and File >
  // Open shows the reader's notice naming the line where it stopped.
  void aFileEndingInsideASectionOpensWithItsNotice() {
    QFile in(QString(QV_FIXTURES_DIR) + "/design/parametric_v10.zel");
    QVERIFY(in.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = in.readAll().split('\n');
    QCOMPARE(lines[3332], QByteArray(" 2 \r"));  // line 3333: the M vs H surface's scans
    lines[3332] = " 3 \r";
    Fixture f;
    const std::string path = f.Path("scans.zel");
    QFile out(QString::fromStdString(path));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(lines.join('\n'));
    out.close();
    f.host.openNames.push_back(path);
    f.w.action("mnuopen")->trigger();
    QCOMPARE(f.host.messages.size(), size_t(1));
    QCOMPARE(f.host.messages[0].title, std::string("Warning"));
    QCOMPARE(f.host.messages[0].text,
             "The design file " + path +
                 " ends early, at line 3403, inside the window layouts: the values from there on "
                 "keep their start values. The values read from line 3272 on (the sweep settings, "
                 "the permeabilities and parametric settings, the surfaces and the window "
                 "layouts) cannot be trusted: the file may have lost a line among them rather "
                 "than its end.\n\nThe design opened with what the file holds; a Save writes it "
                 "so.");
    QCOMPARE(qv::DesignPath, path);
    const qv::SurfaceWindowData* s = qv::FindSurfaceWindow(qv::ProbDef.Groups[0].Plots[qv::kPlotMvsH].SurfWin);
    QVERIFY(s != nullptr);
    QCOMPARE(s->Surface.NumScans(), int16_t(3));
  }

  // Opening a parametric design twice leaves one set of surface windows;
  // New closes them; CurSurfaceForm never names a closed window.
  void surfaceWindowsNeverPileUp() {
    const std::string path = std::string(QV_FIXTURES_DIR) + "/design/parametric_v10.zel";
    Fixture f;
    int held = 0;
    for (int open = 1; open <= 2; ++open) {
      f.host.openNames.push_back(path);
      f.w.action("mnuopen")->trigger();
      QVERIFY(f.host.messages.empty());
      held = 0;
      for (const auto& g : qv::ProbDef.Groups)
        for (const auto& p : g.Plots) held += qv::FindSurfaceWindow(p.SurfWin) != nullptr;
      QVERIFY(held > 0);
      QCOMPARE(qv::SurfaceWindowCount(), held);
      QCOMPARE(qv::CurSurfaceForm, qv::kNoWindow);
      qv::CurSurfaceForm = qv::ProbDef.Groups[0].Plots[qv::kPlotMvsH].SurfWin;
    }
    f.w.action("mnunew")->trigger();
    QCOMPARE(qv::SurfaceWindowCount(), 0);
    QCOMPARE(qv::CurSurfaceForm, qv::kNoWindow);
  }

  // A Loop design saved and opened again keeps its run method, Loop
  // settings and field angles through the device window's load, whether
  // the window was loaded before the Open (second Open) or not (first, after
  // New); Apply runs the Loop and the next Save writes it again.  The same
  // for a parametric Loop design: two scans of ten points each.
  void openKeepsTheStoredRunSettings_data() {
    QTest::addColumn<bool>("parametric");
    QTest::newRow("loop") << false;
    QTest::newRow("parametric loop") << true;
  }
  void openKeepsTheStoredRunSettings() {
    QFETCH(bool, parametric);
    Fixture f;
    qv::test::AcceptLoopDesign(true);
    qv::Run.LoopPolarDegSet = 90;
    qv::Run.LoopAzimDegSet = 30;
    if (parametric) {  // Ms of element 0 of group 0 from 400 to 800 kA/m
      qv::Run.ParamScanOn = 1;
      qv::Run.ParamPlotType = qv::Run.ParamGroup = qv::Run.ParamElement = qv::Run.ParamIndex = 0;
      qv::SetSysParamData();
      qv::Run.ParamStart = 400, qv::Run.ParamEnd = 800;
      qv::Run.ScanCount = 2;
    }
    const std::string path = f.Path("loop.zel");
    qv::DesignPath = path;
    QVERIFY(qv::SaveFileProc());
    f.w.action("mnunew")->trigger();
    QVERIFY(!f.w.deviceWindow()->subWindow()->isVisible());
    const double polar = std::numbers::pi * 90 / 180, azim = std::numbers::pi * 30 / 180;
    for (int open = 1; open <= 2; ++open) {
      qv::Run.RunMethod = qv::kRunSingle;
      qv::Run.LoopPointsSet = 4;
      qv::Run.LoopHMaxSet = qv::Run.LoopHMinSet = 1;
      qv::Run.FieldPolar = qv::Run.FieldAzim = 0;
      f.host.openNames.push_back(path);
      f.w.action("mnuopen")->trigger();
      QVERIFY(f.host.messages.empty());
      QVERIFY(f.w.deviceWindow()->subWindow()->isVisible());
      QCOMPARE(qv::Run.RunMethod, int16_t(qv::kRunLoop));
      QCOMPARE(qv::Run.LoopPointsSet, int16_t(10));
      QCOMPARE(qv::Run.LoopHMaxSet, 100.0);
      QCOMPARE(qv::Run.LoopHMinSet, -100.0);
      QCOMPARE(qv::Run.FieldPolar, polar);
      QCOMPARE(qv::Run.FieldAzim, azim);
      QCOMPARE(qv::Run.ParamScanOn, int16_t(parametric ? 1 : 0));
    }
    f.w.deviceWindow()->ApplyButton->click();
    QCoreApplication::processEvents();
    QCOMPARE(int(qv::RunState), 0);
    if (parametric) {
      const qv::SurfaceWindowData* s =
          qv::FindSurfaceWindow(qv::ProbDef.Groups[0].Plots[qv::kPlotMvsH].SurfWin);
      QVERIFY(s != nullptr);
      QCOMPARE(s->Surface.NumScans(), int16_t(2));
      for (int scan = 1; scan <= 2; ++scan) QCOMPARE(int(s->Surface.Scan(scan).size()), 10);
    } else {
      QCOMPARE(qv::ProbDef.Groups[0].NumFieldPts, 10);
    }
    QCOMPARE(qv::Run.RunMethod, int16_t(qv::kRunLoop));
    QVERIFY(qv::SaveFileProc());
    qv::DesignFileData saved = qv::CaptureDesignFileData();
    QVERIFY(qv::ReadDesignFileAt(path, saved).MainPartRead());
    QCOMPARE(saved.Run.RunMethod, int16_t(qv::kRunLoop));
    qv::CloseAllSurfaceWindows();
  }

  // Opening a fixture design shows the device window with "Ready" and the
  // group list; a version -3 file shows the C.G.S. magnitude caption.
  void openFixture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("cgs");
    QTest::newRow("v10") << "small_v10.zel" << false;
    QTest::newRow("v3") << "small_v3.zel" << true;
  }
  void openFixture() {
    QFETCH(QString, file);
    QFETCH(bool, cgs);
    const QString path = QString::fromUtf8(QV_FIXTURES_DIR) + "/design/" + file;
    if (!QFile::exists(path)) QSKIP("no design fixture");
    Fixture f;
    f.host.openNames.push_back(path.toStdString());
    f.w.action("mnuopen")->trigger();
    QVERIFY(f.host.messages.empty());
    QCOMPARE(qv::DesignPath, path.toStdString());
    QVERIFY(qv::ProbDef.NumGroups > 0);
    QVERIFY(f.w.deviceWindow()->subWindow()->isVisible());
    QCOMPARE(f.w.deviceWindow()->txtStatus->text(), QString("Ready"));
    QCOMPARE(int(qv::View.ViewDir), 1);
    QCOMPARE(f.w.deviceWindow()->CurrentView->text(), QString("Z-X Front View"));
    QCOMPARE(f.w.deviceWindow()->lblMagnitude->isVisibleTo(f.w.deviceWindow()), cgs);
    QCOMPARE(f.w.deviceWindow()->lblMagnitude2->isVisibleTo(f.w.deviceWindow()), !cgs);
    QCOMPARE(f.w.lstDeviceGroups->count(), int(qv::ProbDef.NumGroups));
    QCOMPARE(f.w.lstDeviceGroups->item(0)->text(), QString("Group 1"));
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
  }
};

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
