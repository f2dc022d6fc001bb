// The report dialog frmSaveCalcData and the output selection frmGOut.
#include "gui/results/report_dialogs.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/app/main_window.h"
#include "main_window_fixture.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_kinds.h"
#include "results/result_tables.h"
#include "scripted_qt_host.h"

using qv::gui::GroupOutputDialog;
using qv::gui::SaveCalcDataDialog;

namespace {

// Clears run settings, program state and results state, so each test starts with no groups and
// empty plot tables.
void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::ResetResultsState();
}

using qv::test::AddGroup;

}  // namespace

class ReportDialogsTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs before every test slot, so groups added by one test never raise the combo counts seen by
  // the next.
  void init() { CleanProgram(); }

  void saveCalcDataWritesTheChosenGroupAndKind() {
    qv::test::ScriptedQtHost host;
    AddGroup("First");
    AddGroup("Second");
    // Groups[1] is "Second", the group chosen below; only it gets time points, so the written file
    // shows which group was saved.
    qv::GroupRec& g = qv::ProbDef.Groups[1];
    g.TimeTable.Recreate(qv::kTimeTableCols, 2);
    // Row 1 holds the time and row 2 holds M; the file check below expects the point with M 7 to
    // be written as "7" followed by "2.5".
    g.TimeTable(1, 1) = 250;
    g.TimeTable(2, 1) = 7;
    g.TimeTable(1, 2) = 500;
    g.TimeTable(2, 2) = 8;
    g.NumTimePts = 2;
    // Preselects the data type that the combo shows on opening, checked below as "Time".
    qv::ReportDataType = 2;
    SaveCalcDataDialog d;
    QCOMPARE(d.windowTitle(), QString("Specify Device to save"));
    QCOMPARE(d.cboGroup->count(), 2);
    QCOMPARE(d.cboGroup->currentIndex(), 0);
    QCOMPARE(d.cboDataType->currentText(), QString("Time"));  // the type chosen last
    QCOMPARE(d.cmdFinnish->text(), QString("&Finnish"));
    QVERIFY(d.cmdFinnish->isEnabled());
    d.cboGroup->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // dialog's handler, which sets CurPlotGroup.
    emit d.cboGroup->activated(1);
    QCOMPARE(qv::CurPlotGroup, int16_t(1));

    QTemporaryDir dir;
    const QString path = dir.filePath("report.dat");
    // The scripted host answers the dialog's next save request with this path and records the
    // request in saveRequests.
    host.saveNames.push_back(path.toStdString());
    d.cmdFinnish->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("CALCULATIONS FOR GROUP: Second\r\n"));
    QVERIFY(bytes.contains("TIME SEQUENCE OUTPUT:"));
    // The pattern allows any run of spaces between the M column and the time column.
    QVERIFY(QString::fromLatin1(bytes).contains(
        QRegularExpression("\r\n 7 +2\\.5 \r\n")));  // M, time in ns
    QCOMPARE(host.saveRequests.size(), size_t(1));
    QCOMPARE(host.saveRequests[0].title, std::string("Save Calculated Data"));
  }

  // With no groups the combo is empty and Finnish is disabled; Cancel rejects the dialog without
  // asking for a file name.
  void finishIsDisabledWithoutGroups() {
    qv::test::ScriptedQtHost host;
    SaveCalcDataDialog d;
    QCOMPARE(d.cboGroup->count(), 0);
    QVERIFY(!d.cmdFinnish->isEnabled());
    d.cmdCancel->click();
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(host.saveRequests.empty());
  }

  void mainWindowCommandOpensTheDialog() {
    qv::test::ScriptedQtHost host;
    qv::gui::MainWindow w;
    AddGroup("Only");
    // Zero-delay timers only fire once an event loop runs inside the command, and there they find
    // the dialog among the top-level widgets; the first timer cancels it so that the command
    // returns.
    QTimer::singleShot(0, [] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<SaveCalcDataDialog*>(top)) d->cmdCancel->click();
    });
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
      for (QWidget* top : QApplication::topLevelWidgets())
        seen = seen || top->objectName() == "frmSaveCalcData";
    });
    w.SpSvCalcRes_Click();
    QVERIFY(seen);
  }

  void outputSelectionCancelRestoresEveryFlagAndOkMarksTheReinit() {
    qv::NewGroup(qv::EditGroup);
    // Switches on every third plot (0, 3, 6, …), so both checked and unchecked boxes are shown.
    for (int k = 0; k < qv::kNumPlots; ++k)
      qv::EditGroup.Plots[static_cast<size_t>(k)].CurveOn = k % 3 == 0 ? 1 : 0;
    // Copy taken before any click, so the test can prove that Cancel undoes all of them.
    const auto before = qv::EditGroup.Plots;
    {
      GroupOutputDialog d;
      QCOMPARE(d.windowTitle(), QString("Specify group data output to plot"));
      QStringList frames;
      for (QGroupBox* b : d.findChildren<QGroupBox*>()) frames << b->title();
      QCOMPARE(frames, QStringList({" Field ", " Time ", " Motion "}));
      for (int k = 0; k < qv::kNumPlots; ++k) {
        // KindInfo(k).checkBox is the object name of the check box for plot kind k.
        QCheckBox* c = d.findChild<QCheckBox*>(qv::KindInfo(k).checkBox);
        QVERIFY(c);
        QCOMPARE(c->isChecked(), k % 3 == 0);
      }
      QCOMPARE(d.checks[14]->text(), QString("x-Component average Applied Field vs. Distance"));
      // Each click sets the flag at once.
      d.checks[1]->click();
      d.checks[0]->click();
      d.checks[16]->click();
      QCOMPARE(qv::EditGroup.Plots[1].CurveOn, int16_t(1));
      QCOMPARE(qv::EditGroup.Plots[0].CurveOn, int16_t(0));
      d.cmdCancel->click();
    }
    QVERIFY(qv::EditGroup.Plots == before);
    QCOMPARE(qv::PlotsReinitPending, int16_t(0));
    {
      GroupOutputDialog d;
      d.checks[5]->click();
      d.cmdOK->click();
      QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(qv::EditGroup.Plots[5].CurveOn, int16_t(1));
    // OK keeps plot 5 switched on and sets the reinit flag to -1.
    QCOMPARE(qv::PlotsReinitPending, int16_t(-1));
    // The close box keeps the clicks without marking the reinit.
    qv::PlotsReinitPending = 0;
    {
      GroupOutputDialog d;
      d.checks[5]->click();
      d.show();
      d.close();
    }
    // Plot 5 was on after OK, so this click turned it off, and closing keeps the new value.
    QCOMPARE(qv::EditGroup.Plots[5].CurveOn, int16_t(0));
    QCOMPARE(qv::PlotsReinitPending, int16_t(0));
  }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ReportDialogsTest)
#include "report_dialogs_test.moc"
