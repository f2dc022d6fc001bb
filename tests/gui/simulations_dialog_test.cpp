// frmSimulations: the method list, the per-method layout, the focus-out
// checks with their reset texts, Cancel restoring the settings and OK's
// transfer; a screenshot of the Loop layout.
#include <QDir>
#include <QtTest>

#include "gui/run/simulations_dialog.h"
#include "model/design.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/run_hooks.h"
#include "scripted_qt_host.h"

using qv::gui::SimulationsDialog;

namespace {

void Clean() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::ResetRunUi();
}

// One group of one element, 120 nm long, named "Free layer".
void OneElementDesign() {
  qv::GroupRec g;
  qv::NewGroup(g);
  g.Title = "Sensor";
  g.Elements.clear();
  qv::ElemRec e = qv::NewElement(g);
  e.Length = 120;
  e.Name = "Free layer";
  g.Elements.push_back(e);
  g.NumElems = 1;
  qv::AppendGroup(qv::ProbDef, g);
}

// Types text into a box and leaves it, as the focus moving on does.
void Enter(qv::gui::NumericBox* box, const char* text) {
  box->setText(text);
  emit box->left();
}

}  // namespace

class SimulationsDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { Clean(); }

  void methodListFollowsTheCalculationMethod() {
    {
      SimulationsDialog d;
      QCOMPARE(d.cboRunMethod->count(), 3);
    }
    qv::SetCalcMethod(qv::kCalcDynamic);
    SimulationsDialog d;
    QCOMPARE(d.cboRunMethod->count(), 4);
    QCOMPARE(d.cboRunMethod->itemText(3), QString("Field Pulse"));
  }

  void layoutPerMethod() {
    qv::Run.RunMethod = qv::kRunNotChosen;
    SimulationsDialog d;
    d.show();
    QCOMPARE(d.cboRunMethod->currentIndex(), 0);
    QVERIFY(!d.txtNoDataPoints->isEnabled());
    QVERIFY(d.lblField->isVisible());
    QVERIFY(!d.lblMaxField->isVisible());
    QVERIFY(!d.fraPolarRange->isVisible());
    d.cboRunMethod->setCurrentIndex(2);
    QCOMPARE(int(qv::Run.RunMethod), 2);
    QVERIFY(d.fraPolarRange->isVisible());
    QVERIFY(!d.txtFieldPolar->isVisible());
    QVERIFY(!d.chkParamData->isEnabled());
    QCOMPARE(d.txtMaxField->text(), QString());  // no Rotation field entered yet
  }

  void focusOutChecksWithResetTexts() {
    qv::test::ScriptedQtHost host;
    qv::Run.RunMethod = qv::kRunLoop;
    SimulationsDialog d;
    d.show();
    Enter(d.txtMaxField, "abc");
    QCOMPARE(d.txtMaxField->text(), QString("0"));
    Enter(d.txtNoDataPoints, "2.5");
    QCOMPARE(int(qv::Run.LoopPointsSet), 2);
    Enter(d.txtNoDataPoints, "3.5");
    QCOMPARE(int(qv::Run.LoopPointsSet), 4);
    Enter(d.txtMaxField, "0.1");
    QCOMPARE(qv::Run.LoopHMaxSet, double(0.1f));
  }

  void cancelRestoresAndOkTransfers() {
    qv::SetCalcMethod(qv::kCalcDynamic);
    qv::Run.RunMethod = qv::kRunLoop;
    qv::Run.SingleHSet = 4;
    {
      SimulationsDialog d;
      d.show();
      d.cboRunMethod->setCurrentIndex(0);
      Enter(d.txtMaxField, "9");
      QCOMPARE(qv::Run.SingleHSet, 9.0);
      d.cmdCancel->click();
    }
    QCOMPARE(int(qv::Run.RunMethod), int(qv::kRunLoop));
    QCOMPARE(qv::Run.SingleHSet, 4.0);
    SimulationsDialog d;
    d.show();
    d.cboRunMethod->setCurrentIndex(3);
    Enter(d.txtRiseTime, "1");
    Enter(d.txtMinField, "2");
    Enter(d.txtFallTime, "1");
    Enter(d.txtNoDataPoints, "8");
    d.cmdOK->click();
    QCOMPARE(qv::Run.PulseTimeStep, 0.5f);
  }

  void parametricFrame() {
    OneElementDesign();
    qv::Run.RunMethod = qv::kRunLoop;
    {
      SimulationsDialog d;
      d.show();
      QVERIFY(!d.fraPSSpecs->isEnabled());
      d.chkParamData->setChecked(true);
      QVERIFY(d.fraPSSpecs->isEnabled());
      QCOMPARE(d.lstPSParam->count(), 17);
      QCOMPARE(d.cboPSGroup->currentText(), QString("Sensor"));
      QCOMPARE(d.cboPSElem->currentText().trimmed(), QString("Free layer"));
      d.lstPSParam->setCurrentRow(7);
      QCOMPARE(QString::fromStdString(qv::Run.ParamName), QString("Length (element 0 )"));
      QCOMPARE(d.txtPSStartVal->text(), QString("120"));
      Enter(d.txtPSEndVal, "240");
      Enter(d.txtPSNumSweeps, "5");
      // External fields grey the Loop field boxes, not the points box.
      d.optPSPlotType[1]->click();
      QVERIFY(!d.txtMaxField->isEnabled());
      QVERIFY(d.txtNoDataPoints->isEnabled());
      QVERIFY(!d.cboPSGroup->isEnabled());
      QCOMPARE(d.lstPSParam->count(), 4);
      d.optPSPlotType[0]->click();
      QVERIFY(d.txtMaxField->isEnabled());
      d.lstPSParam->setCurrentRow(7);
      Enter(d.txtPSEndVal, "240");
      d.cmdOK->click();
    }
    QCOMPARE(qv::Run.ParamEnd, 240.0f);
    QCOMPARE(int(qv::Run.ScanCount), 5);
    // Reopened: the stored choice and its values; dynamic lists 18 entries.
    qv::SetCalcMethod(qv::kCalcDynamic);
    SimulationsDialog d;
    d.show();
    QVERIFY(d.chkParamData->isChecked());
    QCOMPARE(d.lstPSParam->count(), 18);
    QCOMPARE(d.lstPSParam->currentRow(), 7);
    QCOMPARE(d.txtPSStartVal->text(), QString("120"));
    QCOMPARE(d.txtPSEndVal->text(), QString("240"));
    QCOMPARE(d.txtPSNumSweeps->text(), QString("5"));
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
      QDir().mkpath(dir);
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      QVERIFY(d.grab().save(dir + "/frmSimulations_parametric.png"));
    }
    d.cmdCancel->click();
  }

  void screenshot() {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("QV_SCREENSHOT_DIR not set");
    QDir().mkpath(dir);
    qv::Run.RunMethod = qv::kRunLoop;
    qv::Run.LoopHMaxSet = 100;
    qv::Run.LoopHMinSet = -100;
    SimulationsDialog d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.grab().save(dir + "/frmSimulations.png"));
  }
};

QTEST_MAIN(SimulationsDialogTest)
#include "simulations_dialog_test.moc"
