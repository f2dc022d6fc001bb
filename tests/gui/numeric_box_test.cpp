// The numeric box's leave modes on the widget: the text after leaving and
// whether the box keeps the focus.
#include "gui/platform/numeric_box.h"

#include <QDialog>
#include <QtTest>

#include "gui/platform/box_leaving.h"
#include "scripted_qt_host.h"

using qv::BoxKeys;
using qv::gui::LeaveMode;
using qv::gui::NumericBox;

// Each case builds its own ScriptedQtHost and a fresh box, so no text, mode or signal connection
// carries over from one data row to the next.
class NumericBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void leaveModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("keeps");
    // The modes go into the "mode" column as ints; t, r and z shorten the three used most, and
    // leaveModes casts them back with LeaveMode(mode).
    const int t = int(LeaveMode::Template), r = int(LeaveMode::Reformat),
              z = int(LeaveMode::NumberOrZero);
    // Template rows: an empty box becomes "0.0", 12.345 rounds to "12.35" and -7 gets a decimal; a
    // lone minus or two points is no number, so the text stays and the box keeps the focus.
    QTest::newRow("empty") << t << ""
                           << "0.0" << false;
    QTest::newRow("rounded") << t << "12.345"
                             << "12.35" << false;
    QTest::newRow("negative") << t << "-7"
                              << "-7.0" << false;
    QTest::newRow("lone minus") << t << "-"
                                << "-" << true;
    QTest::newRow("two points") << t << "1.2.3"
                                << "1.2.3" << true;
    // Reformat, unlike Template, leaves an empty box empty and keeps the focus; "1e3" is read as
    // 1000 and written "1000.0".
    QTest::newRow("reformat empty") << r << ""
                                    << "" << true;
    QTest::newRow("reformat exponent") << r << "1e3"
                                       << "1000.0" << false;
    // NumberOrZero keeps a number's text exactly as typed ("2.50" stays "2.50") and holds the
    // focus on anything that is not a number.
    QTest::newRow("not a number") << z << "x"
                                  << "x" << true;
    QTest::newRow("number kept") << z << "2.50"
                                 << "2.50" << false;
    QTest::newRow("keep") << int(LeaveMode::KeepText) << "abc"
                          << "abc" << false;
  }
  void leaveModes() {
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, keeps);
    qv::test::ScriptedQtHost host;
    NumericBox box(BoxKeys::Any);
    box.SetLeaveMode(LeaveMode(mode));
    box.setText(typed);
    // ApplyLeaveRule returns true when the box may be left, so it is compared with !keeps; the
    // text is checked after the call, since the rule may rewrite it.
    QCOMPARE(box.ApplyLeaveRule(), !keeps);
    QCOMPARE(box.text(), shown);
  }
  void pictureModeStillReformats() {
    qv::test::ScriptedQtHost host;
    NumericBox box(BoxKeys::Unsigned);
    // Setting a picture switches the mode to Picture; an empty Unsigned box then still leaves as
    // "0.0".
    box.SetLeavePicture("######0.0#");
    QCOMPARE(box.leaveMode(), LeaveMode::Picture);
    box.setText("");
    QVERIFY(box.ApplyLeaveRule());
    QCOMPARE(box.text(), QString("0.0"));
  }
  // Only the focus moving to another control of the shown window leaves
  // the box (its rule applied, `left`); every loss of the focus is reported.
  void leavingByTheFocusReason_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("tab") << int(Qt::TabFocusReason) << true << true;
    QTest::newRow("click") << int(Qt::MouseFocusReason) << true << true;
    QTest::newRow("another window") << int(Qt::ActiveWindowFocusReason) << true << false;
    QTest::newRow("pop-up") << int(Qt::PopupFocusReason) << true << false;
    QTest::newRow("window closed") << int(Qt::TabFocusReason) << false << false;
  }
  void leavingByTheFocusReason() {
    QFETCH(int, reason);
    QFETCH(bool, shown);
    QFETCH(bool, leaves);
    qv::test::ScriptedQtHost host;
    QDialog dialog;
    auto* box = new NumericBox(BoxKeys::Unsigned, &dialog);
    box->SetLeavePicture("######0.0#");
    dialog.show();
    // The "window closed" row shows the dialog and then hides it, so it differs from "tab" only in
    // the window being hidden.
    if (!shown) dialog.hide();
    int lefts = 0, losses = 0;
    connect(box, &NumericBox::left, this, [&] { ++lefts; });
    connect(box, &NumericBox::focusLost, this, [&] { ++losses; });
    box->setText("7");
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    // LeavesBox is asked about the same event before it is sent, so the predicate and the box's
    // own focus-out handling are checked against one reason.
    QCOMPARE(qv::gui::LeavesBox(out, *box), leaves);
    QCoreApplication::sendEvent(box, &out);
    QCOMPARE(lefts, int(leaves));
    // "7" becomes "7.0" only when the picture rule ran, so the text shows whether the focus loss
    // counted as leaving.
    QCOMPARE(box->text(), QString(leaves ? "7.0" : "7"));
    QCOMPARE(losses, 1);
  }
};

QTEST_MAIN(NumericBoxTest)
#include "numeric_box_test.moc"
