// Each run method set up in the settings dialog (Modify), run by Apply,
// saved by Save As, opened by File > Open and applied again in the
// program's windows: the second run's tables hold the same field sequence
// as the first's (fields, angles and points), and the device window's
// read-outs after the opening are those the dialog's OK showed.
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <string>

#include "app/design_commands.h"
#include "editors/editor_state.h"
#include "editors_fixture.h"
#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "gui/app/main_window.h"
#include "gui/run/simulations_dialog.h"
#include "gui/view/device_window.h"
#include "main_window_fixture.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_windows.h"
#include "run/replay.h"
#include "run/run_commands.h"
#include "run/run_hooks.h"
#include "scripted_qt_host.h"
#include "support/clean_program.h"
#include "support/reopened_runs.h"

using qv::gui::SimulationsDialog;

namespace {

qv::gui::NumericBox* BoxOf(SimulationsDialog& d, qv::SimBox box) {
  using enum qv::SimBox;
  switch (box) {
    case MaxField: return d.txtMaxField;
    case MinField: return d.txtMinField;
    case NoDataPoints: return d.txtNoDataPoints;
    case FieldPolar: return d.txtFieldPolar;
    case FieldAzim: return d.txtFieldAzim;
    case RiseTime: return d.txtRiseTime;
    case FallTime: return d.txtFallTime;
    case StartPolar: return d.txtStartPolar;
    case EndPolar: return d.txtEndPolar;
    case StartAzim: return d.txtStartAzim;
    case EndAzim: return d.txtEndAzim;
    case NumSweeps: return d.txtPSNumSweeps;
    case None: break;
  }
  return nullptr;
}

// Types text into a box and leaves it by Tab, as a user does.
void Enter(QLineEdit* box, const std::string& text) {
  qv::test::Type(box, QString::fromStdString(text));
  QTest::keyClick(box, Qt::Key_Tab);
}

// The read-outs of the device window: run method, magnitude, polar angle,
// azimuth.
QStringList Readouts(qv::gui::LayerDisplay* d) {
  return {d->lblRunMethod->text(), d->DispMag->text(), d->DispAzimAngle->text(),
          d->DispPolAngle->text()};
}

}  // namespace

class ReopenedRunsInWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void aReopenedDesignRunsAsItRanBeforeTheSave_data() {
    QTest::addColumn<int>("index");
    const auto& cases = qv::test::ReopenCases();
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) QTest::newRow(cases[i].name) << i;
  }

  void aReopenedDesignRunsAsItRanBeforeTheSave() {
    QFETCH(int, index);
    const qv::test::ReopenCase& c = qv::test::ReopenCases()[static_cast<std::size_t>(index)];
    qv::test::ResetRunProgram();
    qv::test::ShownMainWindow<> p(1600, 1000);
    qv::test::PutCubeDesign(c.dynamic);
    qv::FileHooks.SelectUnitOption(qv::CGSUnits);
    qv::FileHooks.ResetProbDef();  // the problem accepted, the device window shown
    qv::gui::LayerDisplay* d = p.w.deviceWindow();
    QVERIFY(d->subWindow()->isVisible());

    // Modify: the run method chosen, its boxes typed and left, OK.
    const qv::RunSettings before = qv::Run;
    bool filled = false;
    QTimer::singleShot(0, [&] {
      auto* s = qobject_cast<SimulationsDialog*>(QApplication::activeModalWidget());
      QVERIFY(s);
      QApplication::setActiveWindow(s);  // so that the focus moves in it
      QVERIFY(QTest::qWaitForWindowActive(s));
      s->cboRunMethod->setCurrentIndex(c.method);
      for (const auto& [box, text] : c.boxes) Enter(BoxOf(*s, box), text);
      if (c.lengthScan) {
        s->chkParamData->setChecked(true);
        s->optPSPlotType[0]->click();
        s->lstPSParam->setCurrentRow(qv::test::kLengthRow);
        Enter(s->txtPSStartVal, qv::test::kScanStart);
        Enter(s->txtPSEndVal, qv::test::kScanEnd);
        Enter(s->txtPSNumSweeps, qv::test::kScanSweeps);
      }
      filled = true;
      s->cmdOK->click();
    });
    d->SSCmdModify->click();
    QVERIFY(filled);
    QCOMPARE(qv::Run.RunMethod, c.method);
    QCOMPARE(qv::Run.ParamScanOn, int16_t(c.lengthScan ? 1 : 0));
    const QStringList afterOk = Readouts(d);
    {
      // The dialog set what its logic sets for the same entries.
      const qv::RunSettings shown = qv::Run;
      qv::Run = before;
      qv::test::EnterSettings(c);
      const std::string settings = qv::test::SettingsDifference(shown, qv::Run);
      qv::Run = shown;
      QVERIFY2(settings.empty(), settings.c_str());
    }

    d->ApplyButton->click();
    QCoreApplication::processEvents();
    QCOMPARE(d->txtStatus->text(), QString("Ready"));
    const qv::test::FieldSequence first = qv::test::CaptureFieldSequence();

    // Save As, then File > Open of the saved file, then Apply.
    QTemporaryDir dir;
    const std::string path = dir.filePath("reopened.zel").toStdString();
    p.host.saveNames.push_back(path);
    p.w.files().mnusaveas_Click();
    QCOMPARE(qv::ProbDef.Dirty, int16_t(0));
    p.Open(path);
    QVERIFY2(p.host.messages.empty(), p.host.messages.empty() ? "" : p.host.messages[0].text.c_str());
    QVERIFY(d->subWindow()->isVisible());
    QCOMPARE(qv::Run.RunMethod, c.method);
    // A Loop's OK shows no read-out; the opened design's window shows the
    // working field, the Loop's angles.
    if (c.method != qv::kRunLoop) QCOMPARE(Readouts(d), afterOk);
    d->ApplyButton->click();
    QCoreApplication::processEvents();
    QCOMPARE(d->txtStatus->text(), QString("Ready"));
    const std::string difference = qv::test::Difference(first, qv::test::CaptureFieldSequence());
    QVERIFY2(difference.empty(), difference.c_str());
    if (c.method == qv::kRunSingle) QVERIFY(qv::ProbDef.Groups[0].Elements[0].My > 0.99f);
    qv::ProbDef.Dirty = 0;  // nothing to ask when the window closes
  }
};

QTEST_MAIN(ReopenedRunsInWindowTest)
#include "reopened_runs_in_window_test.moc"
