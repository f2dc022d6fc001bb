// The splash: it waits for its 3000 ms timer, or ends at once on a key
// press or a click on its frame; the start constants.
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include "gui/app/notice_windows.h"
#include "gui/app/startup.h"
#include "model/program_state.h"
#include "model/run_settings.h"

using namespace qv::gui;

class SplashTest : public QObject {
  Q_OBJECT
 private slots:
  void texts() {
    SplashWindow s;
    QStringList texts;
    for (QLabel* l : s.findChildren<QLabel*>()) texts << l->text();
    for (const char* t : {"Brenmoor Laboratory", "Quorvane", "Beta Version 2.0j", "A micromagnetic simulator program",
                          "For Windows 95 and Windows NT 3.5 and higher", "Ansel Drey, August 1998"})
      QVERIFY2(texts.contains(t), t);
    QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
  }

  // With no key the splash is done only when its timer fires.
  void timerEndsTheSplash() {
    SplashWindow s;
    QCOMPARE(SplashDone, int16_t(0));
    QElapsedTimer shown;
    shown.start();
    s.Start(3000);
    QCOMPARE(SplashDone, int16_t(0));
    QVERIFY(s.isVisible());
    const QTimer* timer = s.findChild<QTimer*>();
    QVERIFY(timer && timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(SplashDone, int16_t(1), 30000);
    // Not before the timer (a coarse timer may fire up to 5 % early).
    QVERIFY2(shown.elapsed() >= 2850, qPrintable(QString::number(shown.elapsed())));
  }

  void keyEndsItAtOnce() {
    SplashWindow s;
    s.Start(3000);
    QTest::keyClick(&s, Qt::Key_Space);
    QCOMPARE(SplashDone, int16_t(1));
    QVERIFY(!s.isVisible());
  }

  void frameClickEndsItAtOnce() {
    SplashWindow s;
    s.Start(3000);
    QTest::mouseClick(s.Frame1, Qt::LeftButton);
    QCOMPARE(SplashDone, int16_t(1));
    QVERIFY(!s.isVisible());
  }

  // RunSplash waits in its own event loop and returns after the timer; a
  // key sent while it waits ends it early.
  void runSplashReturnsOnKey() {
    QTimer::singleShot(50, [] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<SplashWindow*>(w); s && s->isVisible()) QTest::keyClick(s, Qt::Key_A);
    });
    QElapsedTimer t;
    t.start();
    RunSplash(3000);
    QCOMPARE(SplashDone, int16_t(1));
    QVERIFY(t.elapsed() < 2500);
  }

  void startConstants() {
    qv::Run.PulsePoints = 1;
    qv::Run.RunMethod = qv::kRunLoop;
    qv::PrevCGSUnits = 1;
    SetStartConstants();
    QCOMPARE(qv::Pi, 4.0 * std::atan(1.0));
    QCOMPARE(qv::OePerKAm, static_cast<float>(4.0 * qv::Pi));
    QCOMPARE(qv::KAmPerOe, static_cast<float>(1.0 / (4.0 * qv::Pi)));
    QCOMPARE(qv::HToOe, qv::OePerKAm);
    QCOMPARE(qv::Run.PulsePoints, int16_t(10));
    QCOMPARE(qv::Run.ScanCount, int16_t(10));
    QCOMPARE(qv::Run.LoopPointsSet, int16_t(10));
    QCOMPARE(qv::Run.RotPointsSet, 10.0);
    QCOMPARE(qv::Run.RunMethod, int16_t(qv::kRunSingle));
    QCOMPARE(qv::PrevCGSUnits, int16_t(0));
  }
};

QTEST_MAIN(SplashTest)
#include "splash_test.moc"
