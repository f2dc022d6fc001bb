// frmSimulations: the method list, the per-method layout, the focus-out
// checks with their reset texts, Cancel restoring the settings and OK's
// transfer; no caption drawn over another in any method and unit system
// (opened by the device window's Modify); a screenshot of the Loop layout.
#include "gui/run/simulations_dialog.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/design_commands.h"
#include "editors_fixture.h"
#include "engine/solver_hooks.h"
#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "main_window_fixture.h"
#include "model/design.h"
#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "run/run_commands.h"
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

// Shows the dialog as the active window, so that the focus moves in it.
void Show(SimulationsDialog& d) {
  d.show();
  QApplication::setActiveWindow(&d);
  QVERIFY(QTest::qWaitForWindowActive(&d));
}

// Types text into a box and leaves it by Tab, as a user does.
void Enter(qv::gui::NumericBox* box, const char* text) {
  qv::test::Type(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
}

// A second element, 300 nm long, named "Pinned layer", in group 0.
void SecondElement() {
  qv::GroupRec& g = qv::ProbDef.Groups[0];
  qv::ElemRec e = g.Elements[0];
  e.Length = 300;
  e.Name = "Pinned layer";
  g.Elements.push_back(e);
  g.NumElems = 2;
}

// Shows the dialog as the active window, so that typing and Tab reach it.
void ShowActive(SimulationsDialog& d) {
  d.show();
  QApplication::setActiveWindow(&d);
  QVERIFY(QTest::qWaitForWindowActive(&d));
}

// Clicks entry row of the parameter list with the mouse.
void ClickParam(SimulationsDialog& d, int row) {
  QListWidgetItem* item = d.lstPSParam->item(row);
  d.lstPSParam->scrollToItem(item);
  QTest::mouseClick(d.lstPSParam->viewport(), Qt::LeftButton, {},
                    d.lstPSParam->visualItemRect(item).center());
}

// Types text into a box as a user does and leaves it with Tab.
void TypeAndTab(qv::gui::NumericBox* box, const char* text) {
  qv::test::Type(box, text);
  QTest::keyClick(box, Qt::Key_Tab);
}

// A scan of element 0's length in a Loop with both stored values 0, so that
// opening puts the current length (120 nm) into the start and end boxes.
void StoredLengthScan() {
  OneElementDesign();
  qv::Run.RunMethod = qv::kRunLoop;
  qv::Run.ParamScanOn = 1;
  qv::Run.ParamIndex = 7;
  qv::Run.ParamStart = qv::Run.ParamEnd = 0;
  qv::Run.SweepPoints = qv::Run.LoopPointsSet;  // OK's transfer changes nothing stored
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
    Show(d);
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
    // No Rotation field entered yet: the 0 a run takes, in "Field (kA/m):".
    QCOMPARE(d.txtMaxField->text(), QString("0"));
    QVERIFY(d.lblField->isVisible());
    // Both range frames show their whole captions.
    for (QGroupBox* f : {d.fraPolarRange, d.fraAzimRange})
      QVERIFY2(f->width() >= f->minimumSizeHint().width(), qPrintable(f->title()));
    QVERIFY(d.fraAzimRange->geometry().right() < d.fraFieldData->width());
  }

  void focusOutChecksWithResetTexts() {
    qv::test::ScriptedQtHost host;
    qv::Run.RunMethod = qv::kRunLoop;
    SimulationsDialog d;
    Show(d);
    Enter(d.txtMaxField, "abc");
    QCOMPARE(d.txtMaxField->text(), QString("0"));
    // A fraction is no count: the points before are shown again.
    Enter(d.txtNoDataPoints, "2.5");
    QCOMPARE(int(qv::Run.LoopPointsSet), 10);
    QCOMPARE(d.txtNoDataPoints->text(), QString("10"));
    Enter(d.txtNoDataPoints, "4");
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
      Show(d);
      d.cboRunMethod->setCurrentIndex(0);
      Enter(d.txtMaxField, "9");
      QCOMPARE(qv::Run.SingleHSet, 9.0);
      d.cmdCancel->click();
    }
    QCOMPARE(int(qv::Run.RunMethod), int(qv::kRunLoop));
    QCOMPARE(qv::Run.SingleHSet, 4.0);
    SimulationsDialog d;
    Show(d);
    d.cboRunMethod->setCurrentIndex(3);
    Enter(d.txtRiseTime, "1");
    Enter(d.txtMinField, "2");
    Enter(d.txtFallTime, "1");
    Enter(d.txtNoDataPoints, "8");
    d.cmdOK->click();
    QCOMPARE(qv::Run.PulseTimeStep, 0.5f);
  }

  // Enter presses OK, the default button: the focused box is committed
  // first, so the run takes the value the dialog shows; a refused text
  // keeps the dialog open with the focus on the box.
  void enterCommitsTheFocusedBox() {
    qv::test::ScriptedQtHost host;
    qv::Run.RunMethod = qv::kRunSingle;
    qv::Run.SingleHSet = 4;
    qv::ProbDef.Dirty = 0;
    {
      SimulationsDialog d;
      Show(d);
      qv::test::Type(d.txtMaxField, "abc");
      QTest::keyClick(d.txtMaxField, Qt::Key_Return);
      QCoreApplication::processEvents();
      QVERIFY(d.isVisible());
      QCOMPARE(host.beeps(), 1);
      QCOMPARE(d.txtMaxField->text(), QString("4"));  // the value held before
      QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.txtMaxField));
      QCOMPARE(qv::Run.FieldMag, 0.0);
      qv::test::Type(d.txtMaxField, "7");
      QTest::keyClick(d.txtMaxField, Qt::Key_Return);
      QCOMPARE(d.result(), int(QDialog::Accepted));
      QVERIFY(!d.isVisible());
      QCoreApplication::processEvents();
    }
    QCOMPARE(qv::Run.SingleHSet, 7.0);
    QCOMPARE(qv::Run.FieldMag, 7.0);
    QCOMPARE(qv::ProbDef.Dirty, int16_t(-1));
    // The focus moved on by mouse, then OK clicked: the same value.
    SimulationsDialog d;
    Show(d);
    qv::test::Type(d.txtFieldPolar, "30");
    QTest::mouseClick(d.txtFieldAzim, Qt::LeftButton);
    QCOMPARE(qv::Run.SinglePolarDegSet, 30.0);
    qv::test::Type(d.txtFieldAzim, "45");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(qv::Run.SingleAzimDegSet, 45.0);
    QCOMPARE(qv::FieldView.PangleDeg, 45.0);
  }

  // Esc and the close box close without OK: the settings found at opening
  // come back and the box the focus was in stores nothing afterwards.
  void escAndTheCloseBoxStoreNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Esc") << false;
    QTest::newRow("close box") << true;
  }
  void escAndTheCloseBoxStoreNothing() {
    QFETCH(bool, closeBox);
    qv::test::ScriptedQtHost host;
    qv::Run.RunMethod = qv::kRunLoop;
    qv::Run.LoopHMaxSet = 4;
    qv::Run.LoopPointsSet = 10;
    {
      SimulationsDialog d;
      Show(d);
      Enter(d.txtNoDataPoints, "20");
      QCOMPARE(int(qv::Run.LoopPointsSet), 20);
      qv::test::Type(d.txtMaxField, "9");
      if (closeBox) {
        QVERIFY(d.close());
      } else {
        QTest::keyClick(d.txtMaxField, Qt::Key_Escape);
      }
      QVERIFY(!d.isVisible());
      QCOMPARE(d.result(), int(QDialog::Rejected));
      QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QCOMPARE(qv::Run.LoopHMaxSet, 4.0);
    QCOMPARE(int(qv::Run.LoopPointsSet), 10);
    QCOMPARE(host.beeps(), 0);
  }

  // A run method stored outside the list opens as Single, and OK runs it.
  void storedMethodOutsideTheListOpensAsSingle() {
    qv::Run.RunMethod = 5;
    qv::Run.SingleHSet = 6;
    SimulationsDialog d;
    Show(d);
    QCOMPARE(d.cboRunMethod->currentText(), QString("Single"));
    QCOMPARE(int(qv::Run.RunMethod), int(qv::kRunSingle));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(qv::Run.FieldMag, 6.0);
  }

  void parametricFrame() {
    OneElementDesign();
    qv::Run.RunMethod = qv::kRunLoop;
    {
      SimulationsDialog d;
      Show(d);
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
    Show(d);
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

  // Length chosen for element 0, then element 1 chosen: a click on Length,
  // the entry already chosen, takes element 1's name and length.
  void reclickingTheChosenParameterChoosesItAgain() {
    OneElementDesign();
    SecondElement();
    qv::Run.RunMethod = qv::kRunLoop;
    qv::Run.ParamScanOn = 1;
    SimulationsDialog d;
    ShowActive(d);
    ClickParam(d, 7);
    QCOMPARE(QString::fromStdString(qv::Run.ParamName), QString("Length (element 0 )"));
    QCOMPARE(d.txtPSStartVal->text(), QString("120"));
    d.cboPSElem->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(d.cboPSElem, Qt::Key_Down);
    QCOMPARE(int(qv::Run.ParamElement), 1);
    QCOMPARE(QString::fromStdString(qv::Run.ParamName), QString("Length (element 0 )"));
    ClickParam(d, 7);
    QCOMPARE(QString::fromStdString(qv::Run.ParamName), QString("Length (element 1 )"));
    QCOMPARE(d.txtPSStartVal->text(), QString("300"));
    QCOMPARE(d.txtPSEndVal->text(), QString("300"));
    QCOMPARE(qv::Run.ParamStart, 300.0f);
    d.cmdOK->click();
    QCOMPARE(qv::Run.ParamEnd, 300.0f);
  }

  // In S.I. a pinning-field sweep typed in kA/m: the element holds the
  // equivalent oersted at each scan, and the surface's y axis holds the
  // kA/m values under the label "Hp(kA/m)".
  void siPinningSweepIsTypedAndRunInKiloAmperesPerMetre() {
    qv::test::ScriptedQtHost host;
    qv::CloseAllSurfaceWindows();
    OneElementDesign();
    qv::GroupRec& g = qv::ProbDef.Groups[0];
    g.Elements[0].MagnetType = qv::kMagnetic;
    g.Elements[0].Width = 60, g.Elements[0].Thickness = 10;
    g.Elements[0].Mx = 1;
    g.Plots[qv::kPlotMvsH].CurveOn = 1;
    qv::Run.RunMethod = qv::kRunLoop;
    qv::Run.LoopPointsSet = 2;
    {
      SimulationsDialog d;
      ShowActive(d);
      d.chkParamData->click();
      ClickParam(d, 13);
      QCOMPARE(d.lstPSParam->item(13)->text(), QString("Pinning field, Hp (kA/m)"));
      TypeAndTab(d.txtPSStartVal, "10");
      TypeAndTab(d.txtPSEndVal, "30");
      TypeAndTab(d.txtPSNumSweeps, "3");
      d.cmdOK->click();
    }
    QCOMPARE(qv::Run.ParamStart, 10.0f);
    QCOMPARE(qv::Run.ParamEnd, 30.0f);
    QCOMPARE(int(qv::Run.ScanCount), 3);
    qv::InstallRunControl();
    std::vector<float> held;  // Oe, at the first point of each scan
    qv::RunUi.DrawAzimNew = [&] {
      const float hp = qv::ProbDef.Groups[0].Elements[0].PinField;
      if (held.empty() || held.back() != hp) held.push_back(hp);
    };
    QCOMPARE(qv::ApplyButton_Click(), qv::RunEnd::Completed);
    const float s = 4 * qv::SinglePi();
    QCOMPARE(held, (std::vector<float>{10 * s, 20 * s, 30 * s}));
    const qv::SurfaceWindowData* w = qv::FindSurfaceWindow(qv::ProbDef.Groups[0].Plots[qv::kPlotMvsH].SurfWin);
    QVERIFY(w != nullptr);
    QCOMPARE(QString::fromStdString(w->yLabel), QString("Hp(kA/m)"));
    for (int scan = 1; scan <= 3; ++scan) {
      QVERIFY(!w->Surface.Scan(scan).empty());
      for (const qv::SurfacePoint& p : w->Surface.Scan(scan)) QCOMPARE(p.y, 10.0f * scan);
    }
    qv::ResetRunCommands();
    qv::ResetSolverHooks();
    qv::CloseAllSurfaceWindows();
  }

  // Cancel right after opening leaves the settings as the opened dialog
  // showed them.
  void cancelRightAfterOpeningChangesNothing() {
    StoredLengthScan();
    SimulationsDialog d;
    ShowActive(d);
    QCOMPARE(d.txtPSStartVal->text(), QString("120"));
    const qv::RunSettings opened = qv::Run;
    d.cmdCancel->click();
    QCOMPARE(qv::Run.ParamStart, 120.0f);
    QCOMPARE(qv::Run.ParamEnd, 120.0f);
    QCOMPARE(qv::Run.ParamStart, opened.ParamStart);
    QCOMPARE(int(qv::Run.ParamIndex), int(opened.ParamIndex));
    QCOMPARE(qv::Run.ParamName, opened.ParamName);
    QCOMPARE(int(qv::Run.RunMethod), int(opened.RunMethod));
    QCOMPARE(int(qv::Run.ParamScanOn), 1);
  }

  // OK right after opening leaves Dirty as it was, clean or changed.
  void okAfterOpeningWithoutTypingKeepsDirty() {
    StoredLengthScan();
    for (const int16_t dirty : {int16_t(0), int16_t(-1)}) {
      qv::Run.ParamStart = qv::Run.ParamEnd = 0;
      qv::ProbDef.Dirty = dirty;
      SimulationsDialog d;
      ShowActive(d);
      d.cmdOK->click();
      QCOMPARE(qv::Run.ParamStart, 120.0f);
      QCOMPARE(int(qv::ProbDef.Dirty), int(dirty));
    }
  }

  // Opened by the device window's Modify in the main window, for every run
  // method, in S.I. and C.G.S.: no two shown controls overlap (a caption drawn over another, or
  // over a box), and each lies wholly inside its frame.
  void noControlOverlapsAnotherInAnyLayout_data() {
    QTest::addColumn<int>("units");
    QTest::newRow("S.I.") << 0;
    QTest::newRow("C.G.S.") << 1;
  }
  void noControlOverlapsAnotherInAnyLayout() {
    QFETCH(int, units);
    qv::test::ShownMainWindow<> app(1600, 1000);
    OneElementDesign();
    qv::CGSUnits = static_cast<int16_t>(units);
    qv::SetCalcMethod(qv::kCalcDynamic);  // Field Pulse listed
    qv::FileHooks.ResetProbDef();
    QStringList overlaps;
    int methods = 0;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<SimulationsDialog*>(QApplication::activeModalWidget());
      QVERIFY(d);
      methods = d->cboRunMethod->count();
      for (int m = 0; m < methods; ++m) {
        d->cboRunMethod->setCurrentIndex(m);
        const QString method = d->cboRunMethod->currentText();
        // The controls a user sees, each as one rectangle of the dialog.
        std::vector<std::pair<QWidget*, QRect>> shown;
        for (QWidget* c : d->findChildren<QWidget*>()) {
          const bool control = qobject_cast<QLabel*>(c) || qobject_cast<QLineEdit*>(c) ||
                               qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                               qobject_cast<QListWidget*>(c);
          QWidget* parent = c->parentWidget();
          if (!control || !c->isVisibleTo(d) || (parent != d && !qobject_cast<QGroupBox*>(parent)))
            continue;
          if (!parent->rect().contains(c->geometry()))
            overlaps << method + ": " + c->objectName() + " sticks out of " + parent->objectName();
          shown.emplace_back(c, QRect(c->mapTo(d, QPoint(0, 0)), c->size()));
        }
        for (size_t i = 0; i < shown.size(); ++i)
          for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i].second.intersects(shown[j].second))
              overlaps << method + ": " + shown[i].first->objectName() + " / " +
                              shown[j].first->objectName();
      }
      d->cmdCancel->click();
    });
    app.w.deviceWindow()->SSCmdModify->click();
    QCOMPARE(methods, 4);
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join("\n")));
  }

  // Opened by Modify in the main window: Max Field 80, typed over with
  // 1e999 and left by Tab, is refused with the limit's message; the box
  // shows 80 again and 80 stays, also after the box is left once more
  // (it used to show "0", which the next leave stored).  OK then stores
  // 80 and closes (it used to wait for the box refused before).
  void aNumberPastTheSingleRangeKeepsTheValueBefore() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    OneElementDesign();
    qv::FileHooks.ResetProbDef();
    qv::Run.RunMethod = qv::kRunLoop;
    bool done = false, closedByOk = false;
    double afterEighty = 0, afterHuge = 0, afterLeave = 0;
    QString shown;
    size_t said = 0, saidAfter = 0;
    std::string message;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<SimulationsDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      QApplication::setActiveWindow(d);
      Enter(d->txtMaxField, "80");
      afterEighty = qv::Run.LoopHMaxSet;
      said = app.host.messages.size();
      Enter(d->txtMaxField, "1e999");
      saidAfter = app.host.messages.size();
      if (saidAfter > 0) message = app.host.messages.back().text;
      shown = d->txtMaxField->text();
      afterHuge = qv::Run.LoopHMaxSet;
      QTest::keyClick(d->txtMaxField, Qt::Key_Tab);
      afterLeave = qv::Run.LoopHMaxSet;
      // OK right after the refusal, before the focus is back in the box.
      d->cmdOK->click();
      closedByOk = !d->isVisible();
      done = true;
      if (!closedByOk) d->cmdCancel->click();
    });
    app.w.deviceWindow()->SSCmdModify->click();
    QVERIFY(done);
    QVERIFY(closedByOk);
    QCOMPARE(qv::Run.LoopHMaxSet, 80.0);
    QCOMPARE(qv::Run.LoopHMax, 80.0);
    QCOMPARE(afterEighty, 80.0);
    QCOMPARE(saidAfter, said + 1);
    QVERIFY2(message.find("must lie between") != std::string::npos, message.c_str());
    QCOMPARE(shown, QString("80"));
    QCOMPARE(afterHuge, 80.0);
    QCOMPARE(afterLeave, 80.0);
  }

  // A design with a Length scan (1000 to 1500 nm, 4 scans) opened, then
  // one whose file holds no scan: Modify and "Generate parametric data"
  // show a freshly started program's scan (the first parameter, 10
  // sweeps), not the design opened before's.
  void aDesignOpenedAfterAScanDesignHasNoneOfItsScan() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    QTemporaryDir dir;
    OneElementDesign();
    qv::Run.RunMethod = qv::kRunLoop;
    const std::string plain = dir.filePath("plain.zel").toStdString();
    qv::DesignPath = plain;
    QVERIFY(qv::SaveFileProc());
    qv::Run.ParamScanOn = 1, qv::Run.ParamPlotType = 0, qv::Run.ParamIndex = 7;
    qv::Run.ParamStart = 1000, qv::Run.ParamEnd = 1500, qv::Run.ScanCount = 4;
    qv::Run.ParamName = "Length (element 1 )", qv::Run.ParamUnits = "(nm)";
    const std::string scan = dir.filePath("scan.zel").toStdString();
    qv::DesignPath = scan;
    QVERIFY(qv::SaveFileProc());
    app.Open(scan);
    QCOMPARE(qv::Run.ScanCount, int16_t(4));
    app.Open(plain);
    QCOMPARE(qv::Run.ParamScanOn, int16_t(0));
    QString start, sweeps;
    int row = -1;
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<SimulationsDialog*>(QApplication::activeModalWidget());
      if (!d) return;
      shown = true;
      d->chkParamData->click();
      row = d->lstPSParam->currentRow();
      start = d->txtPSStartVal->text();
      sweeps = d->txtPSNumSweeps->text();
      d->cmdCancel->click();
    });
    app.w.deviceWindow()->SSCmdModify->click();
    QVERIFY(shown);
    QCOMPARE(sweeps, QString("10"));
    QVERIFY2(row != 7, qPrintable(QString::number(row)));
    QVERIFY2(row != 7, qPrintable(QString::number(row)));  // not the length
    QCOMPARE(start, QString("800"));  // the first parameter's, the element's magnetization, not 1000 nm
  }

  void screenshot() {
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("QV_SCREENSHOT_DIR not set");
    QDir().mkpath(dir);
    qv::Run.RunMethod = qv::kRunLoop;
    qv::Run.LoopHMaxSet = 100;
    qv::Run.LoopHMinSet = -100;
    SimulationsDialog d;
    Show(d);
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.grab().save(dir + "/frmSimulations.png"));
  }
};

QTEST_MAIN(SimulationsDialogTest)
#include "simulations_dialog_test.moc"
