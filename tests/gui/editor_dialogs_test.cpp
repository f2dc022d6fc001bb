// The editors' modal dialogs opened on their own, offscreen: the motion-leg
// dialogs on EditGroup, the dynamic properties on the element editor's
// working values, the group origin and the shields.  Each is edited, then
// closed with OK and with Cancel; a screenshot of each is saved under the
// window's class name.  The overlap warning box, which no command opens
// yet, is answered both ways.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editors/shields_editor.h"
#include "gui/editors/dyn_prop_window.h"
#include "gui/editors/motion_leg_window.h"
#include "gui/editors/overlap_warn_window.h"
#include "gui/editors/rel_origin_window.h"
#include "gui/editors/shields_window.h"
#include "gui/platform/buttons_3d.h"
#include "gui/platform/qt_host.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "screenshot.h"
#include "view/view_state.h"

using namespace qv;
using namespace qv::gui;

namespace {

// The Qt host with beeps counted and message boxes recorded; questions
// are answered from a queue, else with their default button.
class DialogHost final : public QtHost {
 public:
  int beeps = 0;
  std::vector<std::string> messages;
  std::deque<MsgResult> answers;
  void Beep() override { ++beeps; }
  // Records each message's text, then answers from the queue in first-in order, so a test queues
  // answers in the order its questions will come. The title and icon are taken but ignored; when
  // the queue is empty, the host's default for the given buttons and default button answers.
  MsgResult MsgBox(std::string_view text, std::string_view, MsgIcon, MsgButtons buttons,
                   int defaultButton) override {
    messages.emplace_back(text);
    if (answers.empty()) return DefaultAnswer(buttons, defaultButton);
    const MsgResult r = answers.front();
    answers.pop_front();
    return r;
  }
};

// Puts the global state back to a fresh program: run settings, program state and view state are
// reset, then EditGroup is rebuilt with exactly one new element. Dirty is cleared last, after the
// group is built, so every test can check it from 0.
void CleanProgram() {
  ResetRunSettings();
  ResetProgramState();
  ResetViewState();
  NewGroup(EditGroup);
  EditGroup.Elements[0] = NewElement(EditGroup);
  EditGroup.NumElems = 1;
  ProbDef.Dirty = 0;
}

// The dialog is made the active window so that the key clicks and focus changes below reach it. A
// failing QVERIFY here returns only from this helper, not from the test.
void Show(QDialog& d) {
  d.show();
  QApplication::setActiveWindow(&d);
  QVERIFY(QTest::qWaitForWindowActive(&d));
}

// Replaces a box's text as the user would: focus in, select all, type.
void Type(QLineEdit* box, const QString& text) {
  box->setFocus(Qt::MouseFocusReason);
  box->selectAll();
  // keyClicks with an empty string would type nothing and leave the selection in place, so
  // Backspace is used to delete the selected text instead.
  if (text.isEmpty()) {
    QTest::keyClick(box, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(box, text);
  }
}

// Clicks a check box on its indicator.
void ClickBox(QCheckBox* box) {
  // Clicks 8 pixels in from the left edge, halfway down the box.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Moves the focus on, as the Tab key does.
void Tab(QWidget* from) { QTest::keyClick(from, Qt::Key_Tab); }

// Runs action on the modal dialog once the entry function has opened it.
void WhenModal(std::function<void(QDialog*)> action) {
  // A zero-delay timer fires only once the event loop runs again, which happens inside the modal
  // loop the entry function starts. So WhenModal must be called before the Show...Dialog call it
  // serves. A failing QVERIFY here returns only from the lambda.
  QTimer::singleShot(0, [action] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QVERIFY(d != nullptr);
    QApplication::setActiveWindow(d);
    QVERIFY(QTest::qWaitForWindowActive(d));
    action(d);
  });
}

}  // namespace

class EditorDialogsTest : public QObject {
  Q_OBJECT
  DialogHost host_;
  Host* previous_ = nullptr;

 private slots:
  // SetHost returns the host it replaces; that host is kept in previous_ and put back after the
  // last test.
  void initTestCase() { previous_ = SetHost(&host_); }
  void cleanupTestCase() { SetHost(previous_); }
  // Runs before each test, so the beep count, the recorded messages and any queued answers never
  // carry over from one test to the next.
  void init() {
    CleanProgram();
    host_.beeps = 0;
    host_.messages.clear();
    host_.answers.clear();
  }

  void staticMotionEditAddAndOk() {
    MotionLegWindow w(false, EditGroup);
    Show(w);
    QCOMPARE(w.windowTitle(), QString("Device Motion description..."));
    QCOMPARE(w.txtAzim->text(), QString("0"));
    QVERIFY(w.txtInterval == nullptr && w.SSchkCI == nullptr);
    Type(w.txtNumDispSteps, "5");
    // Leaving the box by Tab is what commits the value: NumSteps of the first leg becomes 5 before
    // OK is pressed.
    Tab(w.txtNumDispSteps);
    QCOMPARE(EditGroup.Legs[0].NumSteps, int16_t(5));
    Type(w.txtMagnitude, "2.5");
    QTest::mouseClick(w.cmdAddNewSeq, Qt::LeftButton);  // leaving by the click commits 2.5
    QCOMPARE(EditGroup.Legs[0].Magnitude, 2.5f);
    // Adding a sequence appends a leg and selects it, so the combo goes from 1 entry to 2 with
    // index 1 selected, and the boxes show the new leg's values (magnitude 0).
    QCOMPARE(w.cboSeqNo->count(), 2);
    QCOMPARE(w.cboSeqNo->currentIndex(), 1);
    QCOMPARE(w.txtMagnitude->text(), QString("0"));
    // Typed and confirmed with Enter, without leaving the box: OK commits it.
    Type(w.txtAzim, "30");
    qv::test::SaveScreenshot(w);
    // Return triggers the dialog's default button, so the azimuth still in its box is stored by OK
    // itself. Modified and Dirty are expected to be -1, and StepsLeft to be 5, the first leg's
    // step count.
    QTest::keyClick(w.txtAzim, Qt::Key_Return);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(EditGroup.Legs.size(), size_t(2));
    QCOMPARE(EditGroup.Legs[1].Azim, 30.0f);
    QCOMPARE(EditGroup.StepsLeft, 5);
    QCOMPARE(EditGroup.LastLeg, 1);
    QCOMPARE(EditGroup.Modified, int16_t(-1));
    QCOMPARE(ProbDef.Dirty, int16_t(-1));
  }

  void aBadBoxBeepsKeepsTheFocusAndHoldsOk() {
    MotionLegWindow w(false, EditGroup);
    Show(w);
    Type(w.txtPolar, "abc");
    // Pressing OK checks the box first: the text "abc" is refused with one beep, the old text "0"
    // is restored, the focus returns to the box, and the dialog stays open.
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QCOMPARE(host_.beeps, 1);
    QVERIFY(w.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtPolar));
    QCOMPARE(w.txtPolar->text(), QString("0"));  // the value before, again
    QCOMPARE(EditGroup.Legs[0].Polar, 0.0f);
    // The focus taken by Cancel (pressed, the mouse let go beside it) does
    // not check the box; OK then still stores what was typed.
    Type(w.txtPolar, "45");
    QTest::mousePress(w.cmdCancel, Qt::LeftButton);
    // The release lands outside the button, so no click is emitted and the dialog does not reject;
    // only the focus has moved to Cancel.
    QTest::mouseRelease(w.cmdCancel, Qt::LeftButton, {}, QPoint(-20, -20));
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cmdCancel));
    QCOMPARE(EditGroup.Legs[0].Polar, 0.0f);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(EditGroup.Legs[0].Polar, 45.0f);
  }

  void dynamicMotionRampDeleteAndCancel() {
    SetCalcMethod(kCalcDynamic);
    MotionLegRec leg;
    InitMotionLeg(leg);
    // Both legs get 3 steps with the ramp on from 1 to 2, so the dialog opens with the CI box
    // checked and the range enabled.
    leg.NumSteps = 3, leg.RampOn = 1, leg.RampStart = 1, leg.RampEnd = 2;
    EditGroup.Legs = {leg, leg};
    const std::vector<MotionLegRec> before = EditGroup.Legs;

    MotionLegWindow w(true, EditGroup);
    Show(w);
    QCOMPARE(w.objectName(), QString("frmDynamicMotion"));
    QCOMPARE(w.windowTitle(), QString("Dynamic: Device motion description..."));
    QVERIFY(w.SSchkCI->isChecked());
    QVERIFY(w.fraCIRange->isEnabled() && w.txtCIEndVal->isEnabled());
    QCOMPARE(w.txtInterval->text(), QString("10"));
    QTest::mouseClick(w.cmdAddNewSeq, Qt::LeftButton);
    // The leg added by cmdAddNewSeq starts with its ramp off, which unchecks the CI box and
    // disables the range. Checking the box again sets RampOn on Legs[2].
    QVERIFY(!w.SSchkCI->isChecked());
    QVERIFY(!w.fraCIRange->isEnabled() && !w.txtCIStartVal->isEnabled());
    ClickBox(w.SSchkCI);
    QVERIFY(w.txtCIStartVal->isEnabled());
    QCOMPARE(EditGroup.Legs[2].RampOn, int16_t(1));
    Type(w.txtInterval, "2.5");
    Tab(w.txtInterval);
    QCOMPARE(EditGroup.Legs[2].StepTime, 2.5);
    qv::test::SaveScreenshot(w);

    w.cboSeqNo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
    // window's handler for picking a leg.
    emit w.cboSeqNo->activated(0);
    host_.answers = {MsgResult::Yes};
    // Delete asks for confirmation; the queued Yes answers it, and the legs go from 3 to 2.
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    QCOMPARE(host_.messages.back(), std::string("Proceed with deletion?"));
    QCOMPARE(EditGroup.Legs.size(), size_t(2));
    QCOMPARE(w.cboSeqNo->count(), 2);
    // Cancel discards everything done on the working legs: the added leg, the ramp, the interval
    // and the deletion. The legs equal the copy taken before, and Modified and Dirty stay 0.
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(EditGroup.Legs == before);
    QCOMPARE(EditGroup.Modified, int16_t(0));
    QCOMPARE(ProbDef.Dirty, int16_t(0));
  }

  void motionSpecsPicksTheDialogByMethodAndRefusesDuringARun() {
    SetCalcMethod(kCalcDynamic);
    QString opened;
    WhenModal([&](QDialog* d) {
      opened = d->objectName();
      static_cast<MotionLegWindow*>(d)->cmdOK_Click();
    });
    // The dialog is chosen by calculation method: with the dynamic method it is frmDynamicMotion,
    // and with the static method frmStaticMotion. The function returns true on OK and false on
    // reject.
    QVERIFY(ShowMotionSpecsDialog(nullptr));
    QCOMPARE(opened, QString("frmDynamicMotion"));

    SetCalcMethod(kCalcStatic);
    WhenModal([&](QDialog* d) {
      opened = d->objectName();
      d->reject();
    });
    QVERIFY(!ShowMotionSpecsDialog(nullptr));
    QCOMPARE(opened, QString("frmStaticMotion"));

    RunState = kRunning;
    // While a run is going, no dialog is opened; the refusal is a single beep and a false result.
    // RunState is set back to idle before the test ends.
    QVERIFY(!ShowMotionSpecsDialog(nullptr));
    QCOMPARE(host_.beeps, 1);
    RunState = kIdle;
  }

  void dynPropShowsSiAndRefusesABadDamping() {
    CGSUnits = 0;
    DynPropWindow w(DynamicProps{1.0f, 1});
    Show(w);
    QCOMPARE(w.windowTitle(), QString("Dynamic Properties..."));
    QVERIFY(w.lblDampConst2->isVisible() && !w.lblDampConst->isVisible());
    // With CGSUnits 0, the SI label is shown and the damping is converted for display. 1.0 appears
    // as 12.566371, and 12.56637 typed back comes out as 0.9999999 through the conversion's
    // rounding.
    QCOMPARE(w.txtDampConst->text(), QString("12.566371"));
    QCOMPARE(w.cboGyroRatio->currentText(), QString("1"));
    qv::test::SaveScreenshot(w);
    Type(w.txtDampConst, "x1");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QCOMPARE(host_.beeps, 1);
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtDampConst));
    // The refused text leaves the held damping at 1.0.
    QCOMPARE(w.values().Damping, 1.0f);
    Type(w.txtDampConst, "12.56637");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.values().Damping, 0.9999999f);
  }

  void dynPropEntryOkAndCancel() {
    CGSUnits = 1;
    // The default props show damping "0" and combo index 2, and CGSUnits 1 shows the other label.
    // The text is set without key events and OK is called directly as a slot.
    DynamicProps v;  // a new element: 0 and ratio 2
    WhenModal([](QDialog* d) {
      auto* w = static_cast<DynPropWindow*>(d);
      QVERIFY(w->lblDampConst->isVisible());
      QCOMPARE(w->txtDampConst->text(), QString("0"));
      QCOMPARE(w->cboGyroRatio->currentIndex(), 2);
      // Beyond the limit: refused, the dialog stays open with the damping
      // held before; the limit itself is taken.
      w->txtDampConst->setText("1500");
      w->cboGyroRatio->setCurrentIndex(0);
      w->cmdOK_Click();
      QVERIFY(w->isVisible());
      // 1500 is refused and the text goes back to "0"; 1000 is accepted, so the limit is
      // inclusive. Combo index 0 gives a GyroRatio of 0.0.
      QCOMPARE(w->txtDampConst->text(), QString("0"));
      w->txtDampConst->setText("1000");
      w->cmdOK_Click();
    });
    QVERIFY(ShowDynPropDialog(nullptr, v));
    QCOMPARE(v.Damping, 1000.0f);
    QCOMPARE(v.GyroRatio, 0.0f);

    WhenModal([](QDialog* d) {
      auto* w = static_cast<DynPropWindow*>(d);
      w->txtDampConst->setText("5");
      w->cboGyroRatio->setCurrentIndex(1);
      w->close();  // by the frame: as Cancel
    });
    // Closing by the frame counts as Cancel: the function returns false and v keeps 1000 and 0.
    QVERIFY(!ShowDynPropDialog(nullptr, v));
    QCOMPARE(v.Damping, 1000.0f);
    QCOMPARE(v.GyroRatio, 0.0f);
  }

  void relOriginIncorrectInputThenOk() {
    // OriginX and StartX are set alike, and txtX shows 5.
    EditGroup.OriginX = EditGroup.StartX = 5;
    RelOriginWindow w(EditGroup);
    Show(w);
    QCOMPARE(w.windowTitle(), QString("Relative origin"));
    QCOMPARE(w.txtX->text(), QString("5"));
    QCOMPARE(w.txtY->text(), QString("0"));
    qv::test::SaveScreenshot(w);
    Type(w.txtY, "");
    // An empty Y box is reported with a message box, not a beep. The dialog stays open with the
    // focus on Y.
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QCOMPARE(host_.messages, std::vector<std::string>{"Incorrect input!"});
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtY));
    Type(w.txtY, "-12.5");
    // Return acts as OK and stores -12.5 into both OriginY and StartY. It also sets Dirty and
    // GeometryChanged to -1.
    QTest::keyClick(w.txtY, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(EditGroup.OriginY, -12.5f);
    QCOMPARE(EditGroup.StartY, -12.5f);
    QCOMPARE(ProbDef.Dirty, int16_t(-1));
    QCOMPARE(GeometryChanged, int16_t(-1));
  }

  void relOriginCancelStoresNothing() {
    const GroupRec before = EditGroup;
    WhenModal([](QDialog* d) {
      auto* w = static_cast<RelOriginWindow*>(d);
      w->txtX->setText("40");
      QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    });
    QVERIFY(!ShowRelOriginDialog(nullptr));
    // After Cancel the whole group compares equal to the copy taken before, and nothing is marked
    // dirty.
    QVERIFY(EditGroup == before);
    QCOMPARE(ProbDef.Dirty, int16_t(0));
  }

  void shieldsReformatFilterAndOk() {
    // A value of -1 means the top shield is on, so its box is checked and its distance enabled.
    // The bottom shield is off, and its box shows "0.0".
    TopShieldOn = -1;
    TopShieldDist = 25;
    ShieldsWindow w;
    Show(w);
    QCOMPARE(w.windowTitle(), QString("Shields Editor"));
    QVERIFY(w.cbIncludeTop->isChecked() && w.tbTopShieldDist->isEnabled());
    QCOMPARE(w.tbTopShieldDist->text(), QString("25"));
    QVERIFY(!w.cbIncludeBottom->isChecked() && !w.tbBottomShieldDist->isEnabled());
    QCOMPARE(w.tbBottomShieldDist->text(), QString("0.0"));

    // The minus sign is dropped with one beep and the rest is typed. Leaving the box reformats the
    // text: 3.14159 becomes 3.14, 5 becomes 5.0, and 12.5 stays 12.5.
    Type(w.tbTopShieldDist, "-3.14159");  // the minus sign is refused with a beep
    QCOMPARE(host_.beeps, 1);
    QCOMPARE(w.tbTopShieldDist->text(), QString("3.14159"));
    Tab(w.tbTopShieldDist);
    QCOMPARE(w.tbTopShieldDist->text(), QString("3.14"));
    // A pasted or dropped negative distance is refused as the typed minus is.
    QApplication::clipboard()->setText("-25");
    w.tbTopShieldDist->setFocus(Qt::MouseFocusReason);
    w.tbTopShieldDist->selectAll();
    QTest::keyClick(w.tbTopShieldDist, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.tbTopShieldDist->text(), QString("3.14"));
    QCOMPARE(host_.beeps, 2);
    QMimeData dragged;
    dragged.setText("-25");
    // The enter event is sent before the drop, as in a real drag. The drop of "-25" is refused
    // with a third beep and the text is unchanged.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.tbTopShieldDist, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.tbTopShieldDist, &drop);
    QCOMPARE(w.tbTopShieldDist->text(), QString("3.14"));
    QCOMPARE(host_.beeps, 3);
    Tab(w.tbTopShieldDist);

    ClickBox(w.cbIncludeBottom);
    QVERIFY(w.tbBottomShieldDist->isEnabled());
    // Checking the bottom box enables its distance and moves the focus there.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.tbBottomShieldDist));
    Type(w.tbBottomShieldDist, "12.5");
    Tab(w.tbBottomShieldDist);
    QCOMPARE(w.tbBottomShieldDist->text(), QString("12.5"));
    qv::test::SaveScreenshot(w);
    ClickBox(w.cbIncludeBottom);  // unchecked: distance still stored
    QVERIFY(!w.tbBottomShieldDist->isEnabled());
    Type(w.tbTopShieldDist, "5");
    QTest::keyClick(w.tbTopShieldDist, Qt::Key_Return);  // OK by Enter reformats first
    QCOMPARE(w.tbTopShieldDist->text(), QString("5.0"));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // Unchecking the bottom box stores BottomShieldOn as 0 but keeps the distance 12.5. The notice
    // is flagged as shown for the top shield, which is on, and not for the bottom.
    QCOMPARE(TopShieldOn, int16_t(-1));
    QCOMPARE(TopShieldDist, std::optional<double>(5.0));
    QCOMPARE(BottomShieldOn, int16_t(0));
    QCOMPARE(BottomShieldDist, std::optional<double>(12.5));
    QVERIFY(TopShieldNoticeShown() && !BottomShieldNoticeShown());
  }

  void shieldsBadTextKeepsTheFocusAndCancelChangesNothing() {
    WhenModal([](QDialog* d) {
      auto* w = static_cast<ShieldsWindow*>(d);
      ClickBox(w->cbIncludeTop);
      Type(w->tbTopShieldDist, "1.2.3");
      QTest::mouseClick(w->btnOK, Qt::LeftButton);  // refused: beep, still open
      QVERIFY(w->isVisible());
      // The refused text "1.2.3" is left in the box, with one beep. The box is then emptied, and
      // Cancel is still taken with the empty text.
      QCOMPARE(w->tbTopShieldDist->text(), QString("1.2.3"));
      Type(w->tbTopShieldDist, "");
      QTest::mouseClick(w->btnCancel, Qt::LeftButton);
    });
    QVERIFY(!ShowShieldsEditorDialog(nullptr));
    QCOMPARE(host_.beeps, 1);
    // After Cancel, the top shield stays off with no distance and the program is not dirty.
    QCOMPARE(TopShieldOn, int16_t(0));
    QVERIFY(!TopShieldDist.has_value());
    QCOMPARE(ProbDef.Dirty, int16_t(0));
  }

  void overlapWarningAnswers() {
    OverlapWarnWindow w(2, true);
    Show(w);
    QCOMPARE(w.windowTitle(), QString("WARNING - OVERLAP!!!!"));
    // Index 2 is shown as 3 and 4 in the two labels.
    QCOMPARE(w.lblFirst->text(), QString("3"));
    QCOMPARE(w.lblSecond->text(), QString("4"));
    qv::test::SaveScreenshot(w);
    QTest::mouseClick(w.CancelButton, Qt::LeftButton);
    // Cancel answers 1 and Proceed answers 0. Closing by the frame gives no answer (nullopt).
    QCOMPARE(w.answer(), std::optional<int16_t>(1));

    WhenModal([](QDialog* d) {
      QTest::mouseClick(static_cast<OverlapWarnWindow*>(d)->ProceedButton, Qt::LeftButton);
    });
    QCOMPARE(ShowOverlapWarning(nullptr, 2, false), std::optional<int16_t>(0));
    WhenModal([](QDialog* d) { d->close(); });
    QVERIFY(!ShowOverlapWarning(nullptr, 2, false).has_value());
  }
};

QTEST_MAIN(EditorDialogsTest)
#include "editor_dialogs_test.moc"
