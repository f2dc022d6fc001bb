// A window closed after it stood past the MDI area's edge takes its part of
// the area's scroll range with it, on screens of 800 x 600 and 1024 x 768
// (each run of this test is on one of them), the main window maximised: the
// area scrolls no further than the windows still shown reach, so no empty
// band is left in view and the windows still open are scrolled back into
// it.  The spin valve design opened, its group edited and an element added:
// the element editor stands past the area's foot and the area is scrolled
// to it; cancelled, the view kept the range it had brought (at 1024 x 768
// 561 pixels, scrolled 291 down: the device window's tool bar and the
// problem window's buttons above the view, 250 pixels of empty area below
// the group editor).  The group editor opened again where it stood when
// closed, past the foot, brings its range back and is scrolled to.  Also a
// plain child window placed past the area's foot and scrolled to, then
// closed and shown again where it stood.
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include "editors_fixture.h"
#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/problem_window.h"
#include "gui/platform/window_fit.h"
#include "maximised_main_window.h"
#include "model/program_state.h"
#include "results/window_place.h"
#include "screen_sizes.h"
#include "screenshot.h"

namespace {

using App = qv::test::MaximisedMainWindow;

// Long enough for a machine with every core busy.
constexpr int kWaitMs = 30000;

QString Where(const QRect& r) {
  return QString("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString ScreenName() {
  const QSize s = QGuiApplication::primaryScreen()->size();
  return QString("%1x%2").arg(s.width()).arg(s.height());
}

// The rectangle the area's shown child windows take, in its viewport.
QRect Shown(App& app) {
  QRect r;
  for (QMdiSubWindow* s : app.area()->subWindowList())
    if (s->isVisible()) r = r.united(s->geometry());
  return r;
}

// Where the area's scroll range reaches past what its shown windows take,
// empty when it reaches no further: scrolled to its first value the
// windows' top-left edge (or the area's own, when they begin inside it) is
// at the view's, scrolled to its last their far edge (or the view's, when
// they end inside it).
QString RangePastWindows(App& app) {
  const QRect shown = Shown(app);
  const QSize view = app.area()->viewport()->size();
  const QScrollBar* h = app.area()->horizontalScrollBar();
  const QScrollBar* v = app.area()->verticalScrollBar();
  // The windows' place with the area scrolled to its first values.
  const int left = shown.left() + h->value(), top = shown.top() + v->value();
  const int hMin = std::min(0, left), hMax = std::max(0, left + shown.width() - view.width());
  const int vMin = std::min(0, top), vMax = std::max(0, top + shown.height() - view.height());
  if (h->minimum() == hMin && h->maximum() == hMax && v->minimum() == vMin && v->maximum() == vMax)
    return {};
  return QString(
             "across %1..%2 for %3..%4, down %5..%6 for %7..%8: the windows at %9 in a view "
             "of %10 x %11")
      .arg(h->minimum())
      .arg(h->maximum())
      .arg(hMin)
      .arg(hMax)
      .arg(v->minimum())
      .arg(v->maximum())
      .arg(vMin)
      .arg(vMax)
      .arg(Where(shown))
      .arg(view.width())
      .arg(view.height());
}

bool InView(App& app, const QMdiSubWindow* s) {
  return app.area()->viewport()->rect().contains(s->geometry());
}

// The area's range is its shown windows': the view holds no empty band
// beyond them.
void ExpectNoRangePastWindows(App& app, const char* when) {
  QTRY_VERIFY2_WITH_TIMEOUT(RangePastWindows(app).isEmpty(),
                            qPrintable(ScreenName() + ", " + when + ": " + RangePastWindows(app)),
                            kWaitMs);
}

}  // namespace

class ClosedWindowsLeaveNoRangeTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    const QSize want = qv::test::TestScreenSize();
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
      QCOMPARE(QGuiApplication::primaryScreen()->size(), want);
  }
  void init() {
    qv::test::CleanEditorProgram();
    qv::ForgetUserPlaces();
  }
  void cleanup() {
    qv::ProbDef.Dirty = 0;  // nothing to ask when the main window closes
    qv::test::CleanEditorProgram();
  }

  // The element editor cancelled, then the group editor cancelled.
  void editorsClosedTakeTheirRange() {
    App app;
    qv::gui::ProbDefWindow& prob = *app.w.editors().problem;
    qv::gui::GroupEditorWindow& film = *app.w.editors().group;
    qv::gui::ElementEditorWindow& layer = *app.w.editors().element;
    QTRY_VERIFY_WITH_TIMEOUT(prob.subWindow()->isVisible(), kWaitMs);
    app.host.openNames.push_back(
        QString(qgetenv("QV_FIXTURES_DIR") + "/design/spin_valve_editors.zel").toStdString());
    app.w.action("mnuopen")->trigger();
    QVERIFY(app.host.messages.empty());
    QTRY_VERIFY_WITH_TIMEOUT(app.dev()->isVisible() && InView(app, app.dev()), kWaitMs);

    prob.lstDeviceGroups->setCurrentRow(0);
    QTest::mouseClick(prob.SScmdEdit, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(film.subWindow()->isVisible() && InView(app, film.subWindow()),
                             kWaitMs);
    QTest::mouseClick(film.AddButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(layer.subWindow()->isVisible() && InView(app, layer.subWindow()),
                             kWaitMs);
    // The element editor stood past the area's foot (or edge): the area
    // was scrolled to it.
    const QScrollBar* v = app.area()->verticalScrollBar();
    const QScrollBar* h = app.area()->horizontalScrollBar();
    const bool scrolled = v->value() > v->minimum() || h->value() > h->minimum();
    qInfo("%s: the element editor at %s, scrolled %d across, %d down", qPrintable(ScreenName()),
          qPrintable(Where(layer.subWindow()->geometry())), h->value() - h->minimum(),
          v->value() - v->minimum());
    QVERIFY2(scrolled, qPrintable(ScreenName() + ": the element editor needed no scroll; the "
                                                 "test shows nothing here"));

    QTest::mouseClick(layer.Cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!layer.subWindow()->isVisible(), kWaitMs);
    ExpectNoRangePastWindows(app, "the element editor cancelled");
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(InView(app, film.subWindow()), kWaitMs);
    QVERIFY(qv::test::Reachable(app.w, film.CancelButton));
    qv::test::SaveScreenshot(app.w, "element_editor_cancelled_" + ScreenName());

    QTest::mouseClick(film.CancelButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!film.subWindow()->isVisible(), kWaitMs);
    ExpectNoRangePastWindows(app, "the group editor cancelled");
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(InView(app, prob.subWindow()), kWaitMs);
    QVERIFY(qv::test::Reachable(app.w, prob.SScmdEdit));

    // Opened again (twice: the second time where it stood when closed,
    // past the area's foot, the area scrolled back since): the area reaches
    // it and is scrolled to it.
    for (int again = 1; again <= 2; ++again) {
      const QRect closedAt = film.subWindow()->geometry();
      QTest::mouseClick(prob.SScmdEdit, Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(film.subWindow()->isVisible(), kWaitMs);
      QTRY_VERIFY2_WITH_TIMEOUT(InView(app, film.subWindow()),
                                qPrintable(QString("%1: the group editor opened again (%2) at %3 "
                                                   "(closed at %4), the area's range down %5..%6")
                                               .arg(ScreenName())
                                               .arg(again)
                                               .arg(Where(film.subWindow()->geometry()))
                                               .arg(Where(closedAt))
                                               .arg(app.area()->verticalScrollBar()->minimum())
                                               .arg(app.area()->verticalScrollBar()->maximum())),
                                kWaitMs);
      ExpectNoRangePastWindows(app, "the group editor opened again");
      if (QTest::currentTestFailed()) return;
      QVERIFY(qv::test::Reachable(app.w, film.cmdOK));
      QTest::mouseClick(film.CancelButton, Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(!film.subWindow()->isVisible(), kWaitMs);
      QTRY_VERIFY_WITH_TIMEOUT(InView(app, prob.subWindow()), kWaitMs);
    }
  }

  // A child window of the area placed below its foot, scrolled to, closed
  // (hidden and kept), then shown again.
  void aWindowClosedPastTheFootTakesItsRange() {
    App app;
    QTRY_VERIFY_WITH_TIMEOUT(app.w.problemWindow()->isVisible(), kWaitMs);
    auto* label = new QLabel("past the foot");
    label->setMinimumSize(300, 200);
    QMdiSubWindow* sub = app.area()->addSubWindow(label);
    // Kept when closed, as the editors, the plots and the reports are (a
    // window deleted leaves the area, which then sizes its scroll bars).
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    const QSize view = app.area()->viewport()->size();
    sub->setGeometry(0, view.height() + 100, 320, 240);
    sub->show();
    qv::gui::ScrollIntoView(*sub);
    QTRY_VERIFY_WITH_TIMEOUT(InView(app, sub), kWaitMs);
    QVERIFY(app.area()->verticalScrollBar()->value() > app.area()->verticalScrollBar()->minimum());
    sub->close();
    QTRY_VERIFY_WITH_TIMEOUT(!sub->isVisible(), kWaitMs);
    ExpectNoRangePastWindows(app, "the window closed");
    if (QTest::currentTestFailed()) return;
    QTRY_VERIFY_WITH_TIMEOUT(InView(app, app.w.problemWindow()), kWaitMs);

    // Shown again where it stood when closed (the area scrolled back since,
    // it with the others), as the program shows a window: the area reaches
    // it, and is scrolled to it.
    QCOMPARE(sub->geometry().top(), view.height() + 100);
    sub->show();
    qv::gui::ScrollIntoView(*sub);
    QTRY_VERIFY2_WITH_TIMEOUT(InView(app, sub),
                              qPrintable(QString("%1: shown again at %2, the area's range down "
                                                 "%3..%4")
                                             .arg(ScreenName())
                                             .arg(Where(sub->geometry()))
                                             .arg(app.area()->verticalScrollBar()->minimum())
                                             .arg(app.area()->verticalScrollBar()->maximum())),
                              kWaitMs);
    ExpectNoRangePastWindows(app, "the window shown again");
  }
};

QV_TEST_MAIN_ON_SMALL_SCREENS(ClosedWindowsLeaveNoRangeTest)
#include "closed_windows_leave_no_range_test.moc"
