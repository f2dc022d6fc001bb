// The device window: its resize layout, the view buttons, the close rules
// during and after a run, the reload after an idle close, the Show Motion
// button's states and the magnitude caption of the unit system.
#include <QGroupBox>
#include <QMdiArea>
#include <QtTest>

#include "gui/view/device_window.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "device_window_fixture.h"
#include "scripted_qt_host.h"
#include "view/device_window_layout.h"
#include "view/view_state.h"

using qv::gui::LayerDisplay;

namespace {

void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::ResetViewState();
  qv::ShowMotionState = 0;
  qv::ShowMotionPreview = nullptr;
}

// A device window in an MDI area with the host's status label bound to it.
using Fixture = qv::test::DeviceWindowFixture<>;

}  // namespace

class DeviceWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { CleanProgram(); }

  // The resize arithmetic itself, in twips.
  void layoutArithmetic() {
    qv::DeviceWindowMetrics m;
    m.W = 12000;
    m.H = 9000;
    m.toolbarHeight = 456;
    m.frameWidth = 2730;
    m.currentViewHeight = 200;
    m.scaleWidth = 1500;
    m.scaleHeight = 210;
    m.calcHeight = 180;
    const qv::DeviceWindowLayout l = qv::LayoutDeviceWindow(m);
    QCOMPARE(l.layerpic.left, 0.0);
    QCOMPARE(l.layerpic.top, 1800.0);
    QCOMPARE(l.layerpic.width, 6000.0);
    QCOMPARE(l.layerpic.height, 6750.0);
    QCOMPARE(l.viewFrame.left, 0.99 * 12000 - 2730);
    QCOMPARE(l.viewFrame.top, 456.0);
    QCOMPARE(l.currentViewLeft, 100.0);
    QCOMPARE(l.currentViewTop, 9000 - 4 * 9000 / 5.0 - 200);
    QCOMPARE(l.scaleLeft, 6000.0 - 1500);
    QCOMPARE(l.scaleTop, 9000 - 4 * 9000 / 5.0 - 210);
    QCOMPARE(l.calcLeft, 0.0);
    QCOMPARE(l.calcTop, 9000 - (4 * 9000 / 5.0 + 1.5 * 180) - 180);
  }

  // After a resize the view window is the picture's own extent, centred on
  // x = 0, and the full window the same.
  void resizeSetsFullViewWindow() {
    Fixture f;
    f.device->ShowWindow();
    f.device->subWindow()->resize(1000, 700);
    QCoreApplication::processEvents();
    qv::ViewWin.WinLeft = -5;  // a zoom in force
    f.device->resize(900, 600);
    QCoreApplication::processEvents();
    const double w = f.device->Layerpic->width() * 15.0, h = f.device->Layerpic->height() * 15.0;
    QCOMPARE(f.device->Layerpic->x(), 0);
    QCOMPARE(f.device->Layerpic->y(), static_cast<int>(std::nearbyint(0.2 * 600)));
    QCOMPARE(f.device->Layerpic->width(), 450);
    QCOMPARE(qv::ViewWin.WinLeft, -w / 2);
    QCOMPARE(qv::ViewWin.WinRight, w / 2);
    QCOMPARE(qv::ViewWin.WinTop, 0.0);
    QCOMPARE(qv::ViewWin.WinBottom, h);
    QCOMPARE(qv::ViewWin.FullWinLeft, -w / 2);
    QCOMPARE(qv::ViewWin.FullWinBottom, h);
    QCOMPARE(f.device->ViewFrame->y(), f.device->Toolbar1->height());
    QVERIFY(f.device->ViewFrame->geometry().right() < 900);
    QCOMPARE(f.device->txtScale->text(), QString("Scale (X:Z): 1:1"));
  }

  void viewButtons_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("caption");
    QTest::newRow("front") << 1 << "Z-X Front View";
    QTest::newRow("back") << 2 << "Z-X Back View";
    QTest::newRow("right") << 3 << "Z-Y Right View";
    QTest::newRow("left") << 4 << "Z-Y Left View";
  }
  void viewButtons() {
    QFETCH(int, code);
    QFETCH(QString, caption);
    Fixture f;
    f.device->ShowWindow();
    f.device->ViewButtonClick(1);
    const double left = qv::ViewWin.WinLeft = -1234;  // a zoom in force stays
    QTest::mouseClick(f.device->viewButtons[static_cast<size_t>(code - 1)], Qt::LeftButton);
    QCOMPARE(int(qv::View.ViewDir), code);
    QCOMPARE(f.device->CurrentView->text(), caption);
    for (int i = 0; i < 4; ++i) QCOMPARE(f.device->viewButtons[static_cast<size_t>(i)]->border(), i + 1 == code);
    QCOMPARE(qv::ViewWin.WinLeft, left);
    // The current view's button again: same view, same borders.
    QTest::mouseClick(f.device->viewButtons[static_cast<size_t>(code - 1)], Qt::LeftButton);
    QCOMPARE(int(qv::View.ViewDir), code);
    for (int i = 0; i < 4; ++i) QCOMPARE(f.device->viewButtons[static_cast<size_t>(i)]->border(), i + 1 == code);
  }

  void loadInitialises() {
    Fixture f;
    qv::Run.RunMethod = qv::kRunLoop;
    qv::Run.FieldMag = 5;
    qv::RunState = 0;
    f.device->ShowWindow();
    // The run method and the working field are the design's: the load
    // shows them and changes neither.
    QCOMPARE(int(qv::Run.RunMethod), int(qv::kRunLoop));
    QCOMPARE(qv::Run.FieldMag, 5.0);
    QCOMPARE(f.device->DispMag->text(), QString("5.0"));
    QCOMPARE(f.device->FieldScale->text(), QString("8"));
    QCOMPARE(f.device->txtStatus->text(), QString("Ready"));
    QCOMPARE(f.host.statuses, (std::vector<std::string>{"Calculating...", "Ready"}));
    QCOMPARE(int(qv::View.DeviceWindowShown), 1);
    QVERIFY(f.device->lblMagnitude2->isVisibleTo(f.device));
    QVERIFY(!f.device->lblMagnitude->isVisibleTo(f.device));
  }

  void cgsUnitsShowOersted() {
    Fixture f;
    qv::CGSUnits = 1;
    f.device->ShowWindow();
    QVERIFY(!f.device->lblMagnitude2->isVisibleTo(f.device));
    QVERIFY(f.device->lblMagnitude->isVisibleTo(f.device));
    QCOMPARE(f.device->lblMagnitude->text(), QString("Magnitude (Oe):"));
  }

  void closeDuringRunBeepsAndStaysOpen() {
    Fixture f;
    f.device->ShowWindow();
    qv::RunState = qv::kRunning;
    const int beeps = f.host.beeps();
    QVERIFY(!f.device->subWindow()->close() || f.device->subWindow()->isVisible());
    QCOMPARE(f.host.beeps(), beeps + 1);
    QVERIFY(f.device->subWindow()->isVisible());
    QVERIFY(f.device->loaded());
    QCOMPARE(int(qv::View.DeviceWindowShown), 1);
    qv::RunState = qv::kIdle;
  }

  // An idle close hides the window and marks it unloaded; the next use
  // loads it again: field scale "8", idle, and the design's run method and
  // working field as they were, shown in the read-outs.
  void idleCloseThenNextUseReloads() {
    Fixture f;
    f.device->ShowWindow();
    f.device->subWindow()->close();
    QVERIFY(!f.device->subWindow()->isVisible());
    QVERIFY(!f.device->loaded());
    QCOMPARE(int(qv::View.DeviceWindowShown), 0);
    qv::Run.RunMethod = qv::kRunRotation;
    qv::Run.FieldMag = 3;
    qv::Run.FieldPolar = 1;
    f.device->FieldScale->setText("20");
    qv::PauseFlag = 1;
    // The next use: a status write.
    qv::host().SetStatus("Updating tables...");
    QVERIFY(f.device->loaded());
    QCOMPARE(f.device->FieldScale->text(), QString("8"));
    QCOMPARE(int(qv::Run.RunMethod), int(qv::kRunRotation));
    QCOMPARE(qv::Run.FieldMag, 3.0);
    QCOMPARE(qv::Run.FieldPolar, 1.0);
    QCOMPARE(f.device->DispMag->text(), QString("3.0"));
    QCOMPARE(f.device->DispAzimAngle->text(), QString("57.3"));  // the polar angle, degrees
    QCOMPARE(int(qv::PauseFlag), 0);
    QCOMPARE(f.device->txtStatus->text(), QString("Updating tables..."));
    // A drawing shows it again.
    QVERIFY(qv::LayerpicCanvas());
    qv::DeviceWin.ShowDeviceWindow();
    QVERIFY(f.device->subWindow()->isVisible());
  }

  // Two quick presses: the second asks the preview to stop; a third press
  // during the last step does nothing; the preview ends with "Done".
  void showMotionStates() {
    Fixture f;
    f.device->ShowWindow();
    std::vector<int> seen;
    qv::ShowMotionPreview = [&] {
      seen.push_back(qv::ShowMotionState);
      f.device->SSCmdReset->click();  // second press, nested in the preview
      seen.push_back(qv::ShowMotionState);
      QCOMPARE(f.device->txtStatus->text(), QString("Terminating motion replay..."));
      f.device->SSCmdReset->click();  // third press: nothing
      seen.push_back(qv::ShowMotionState);
    };
    f.host.statuses.clear();
    f.device->SSCmdReset->click();
    QCOMPARE(seen, (std::vector<int>{1, -1, -1}));
    QCOMPARE(int(qv::ShowMotionState), 0);
    QCOMPARE(f.host.statuses, (std::vector<std::string>{"Replaying defined motions...",
                                                        "Terminating motion replay...", "Done"}));
    QCOMPARE(f.device->txtStatus->text(), QString("Done"));
  }

  // Pause is enabled only during a run: before the first run it is
  // disabled, and pressing it (by mouse or its key) changes nothing.
  void pauseBeforeARun() {
    Fixture f;
    f.device->ShowWindow();
    QVERIFY(!f.device->SScmdPause->isEnabled());
    QTest::mouseClick(f.device->SScmdPause, Qt::LeftButton);
    QTest::keyClick(f.device, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(int(qv::PauseFlag), 0);
    QCOMPARE(f.device->SScmdPause->text(), QString("&Pause"));
    QVERIFY(f.device->ApplyButton->isEnabled());
    QVERIFY(f.device->txtStatus->text() != QString("Paused..."));
  }

  void toolTipCaptions() {
    QCOMPARE(QString::fromStdString(qv::ToolTipCaption(1)), QString("ZX Front View"));
    QCOMPARE(QString::fromStdString(qv::ToolTipCaption(5)), QString("Scale Factors"));
    QCOMPARE(QString::fromStdString(qv::ToolTipCaption(6)), QString("Show Motion"));
    qv::ShowMotionState = 1;
    QCOMPARE(QString::fromStdString(qv::ToolTipCaption(6)), QString("Halt Motion Display"));
    QCOMPARE(QString::fromStdString(qv::ToolTipCaption(7)), QString());
  }

  void controlsAndTips() {
    Fixture f;
    QCOMPARE(f.device->viewButtons[0]->toolTip(), QString("Front view (Z-X)"));
    QCOMPARE(f.device->viewButtons[3]->toolTip(), QString("Left view (Z-Y)"));
    QCOMPARE(f.device->Scale_Factor_Button->toolTip(), QString("Scale"));
    QCOMPARE(f.device->SSCmdReset->toolTip(), QString("Show Motion"));
    QCOMPARE(f.device->SScmdZoom->toolTip(), QString("Zoom"));
    QCOMPARE(f.device->SScmdZoomOut->toolTip(), QString("Zoom out"));
    QCOMPARE(f.device->ViewFrame->title(), QString(" External Field Controls "));
    QCOMPARE(f.device->ApplyButton->text(), QString("&Apply"));
    QCOMPARE(f.device->SScmdPause->text(), QString("&Pause"));
    QCOMPARE(f.device->SSCmdModify->text(), QString("&Modify"));
    QCOMPARE(f.device->SSCmdHelp->text(), QString("&Help"));
    QCOMPARE(f.device->lblCalc->text(), QString("[Static]"));
    QCOMPARE(f.device->Label6->text(), QString("STATUS: "));
    // Moving over a view button arms the (inert) timer; the tool bar hides the tip.
    f.device->ShowWindow();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.device->viewButtons[1], &move);
    QCOMPARE(int(f.device->tipKind), 2);
    QVERIFY(f.device->Timer1->isActive());
    QMouseEvent overBar(QEvent::MouseMove, QPointF(900, 5), QPointF(900, 5), Qt::NoButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(f.device->Toolbar1, &overBar);
    QVERIFY(!f.device->Timer1->isActive());
    QVERIFY(!f.device->txtToolTip->isVisible());
  }
};

QTEST_MAIN(DeviceWindowTest)
#include "device_window_test.moc"
