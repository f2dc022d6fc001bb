// The numeric box's leave modes on the widget: the text after leaving and
// whether the box keeps the focus.
#include "gui/platform/numeric_box.h"

#include <QtTest>

#include "scripted_qt_host.h"

using qv::BoxKeys;
using qv::gui::LeaveMode;
using qv::gui::NumericBox;

class NumericBoxTest : public QObject {
  Q_OBJECT
 private slots:
  void leaveModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("keeps");
    const int t = int(LeaveMode::Template), r = int(LeaveMode::Reformat),
              z = int(LeaveMode::NumberOrZero);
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
    QTest::newRow("reformat empty") << r << ""
                                    << "" << true;
    QTest::newRow("reformat exponent") << r << "1e3"
                                       << "1000.0" << false;
    QTest::newRow("not a number") << z << "x"
                                  << "0" << true;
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
    QCOMPARE(box.ApplyLeaveRule(), !keeps);
    QCOMPARE(box.text(), shown);
  }
  void pictureModeStillReformats() {
    qv::test::ScriptedQtHost host;
    NumericBox box(BoxKeys::Unsigned);
    box.SetLeavePicture("######0.0#");
    QCOMPARE(box.leaveMode(), LeaveMode::Picture);
    box.setText("");
    QVERIFY(box.ApplyLeaveRule());
    QCOMPARE(box.text(), QString("0.0"));
  }
};

QTEST_MAIN(NumericBoxTest)
#include "numeric_box_test.moc"
