// The group editor and the element editor open clear of what the user must
// reach, on screens of 800 x 600 and 1024 x 768 (each run of this test is on
// one of them), the main window maximised: none of the device window's tool
// bar (view buttons, status line), Apply, Pause, Modify, the run method and
// the read-outs, and none of the problem window's buttons (New to Close,
// Accept, the units, the method, Edit Shields) lies under them; each is in
// view with its title, and a click on its OK lands on it.  Where the area
// holds an editor nowhere clear of these it stands past the area's edge and
// the area is scrolled to it; closed, the window that opened it comes back
// into view.  They opened at the top centre of the area, over the problem
// window's buttons and, with the device window beside them, over Apply, the
// run method and the read-outs.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <initializer_list>

#include "editors/editor_state.h"
#include "editors_fixture.h"
#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/problem_window.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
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

// A control's rectangle in the MDI area's viewport.
QRect InViewport(App& app, const QWidget* c) {
  return {c->mapTo(app.area()->viewport(), QPoint(0, 0)), c->size()};
}

// What an editor must not cover: the device window's tool bar and run
// controls (while it is shown) and the problem window's buttons.
QList<QWidget*> KeptControls(App& app) {
  QList<QWidget*> out;
  if (app.dev() && app.dev()->isVisible()) {
    qv::gui::LayerDisplay* d = app.device();
    out << d->Toolbar1 << d->txtStatus << d->ApplyButton << d->SScmdPause << d->SSCmdModify
        << d->lblRunMethod << d->DispPolAngle << d->DispAzimAngle << d->DispMag;
  }
  qv::gui::ProbDefWindow* p = app.w.editors().problem;
  if (p->subWindow()->isVisible())
    out << p->SScmdNew << p->SScmdEdit << p->SScmdDelete << p->SScmdClone << p->SScmdSave
        << p->SScmdClose << p->SScmdAccept << p->fraMagUnits << p->cboCalcMethod
        << p->SScmdEditShields;
  return out;
}

bool InView(App& app, const QMdiSubWindow* s) {
  return app.area()->viewport()->rect().contains(s->geometry());
}

// The editor stands clear of the kept controls, wholly in view, in front:
// a click on `ok` lands on it.
void ExpectEditorClear(App& app, QMdiSubWindow* editor, QWidget* ok) {
  QTRY_VERIFY_WITH_TIMEOUT(editor->isVisible(), kWaitMs);
  QTRY_VERIFY2_WITH_TIMEOUT(InView(app, editor),
                            qPrintable(Where(editor->geometry()) + " in a view of " +
                                       Where(app.area()->viewport()->rect())),
                            kWaitMs);
  for (QWidget* c : KeptControls(app))
    QVERIFY2(!editor->geometry().intersects(InViewport(app, c)),
             qPrintable(editor->windowTitle() + " at " + Where(editor->geometry()) + " over " +
                        c->objectName() + " at " + Where(InViewport(app, c))));
  QVERIFY2(qv::test::Reachable(app.w, ok), qPrintable(editor->windowTitle()));
}

}  // namespace

class EditorsClearOfControlsTest : public QObject {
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

  // A new group in an empty design (the problem window alone in the area),
  // and an edited group with the device window shown beside the problem
  // window; then an element added to it.  Each editor closed, the window
  // that opened it is in view again.
  void editorsOpenClearOfTheControls_data() {
    QTest::addColumn<bool>("deviceShown");
    QTest::newRow("new group, no device window") << false;
    QTest::newRow("group edited, the device window shown") << true;
  }
  void editorsOpenClearOfTheControls() {
    QFETCH(bool, deviceShown);
    App app;
    qv::gui::ProbDefWindow& prob = *app.w.editors().problem;
    qv::gui::GroupEditorWindow& film = *app.w.editors().group;
    qv::gui::ElementEditorWindow& layer = *app.w.editors().element;
    QTRY_VERIFY_WITH_TIMEOUT(prob.subWindow()->isVisible(), kWaitMs);
    if (deviceShown) {
      qv::test::AcceptLoopDesign(true);
      QTRY_VERIFY_WITH_TIMEOUT(app.dev()->isVisible() && InView(app, app.dev()), kWaitMs);
      prob.lstDeviceGroups->setCurrentRow(0);
      QTest::mouseClick(prob.SScmdEdit, Qt::LeftButton);
    } else {
      app.host.inputs = {"Group A"};
      QTest::mouseClick(prob.SScmdNew, Qt::LeftButton);
    }
    ExpectEditorClear(app, film.subWindow(), film.CancelButton);
    qInfo("%s: the group editor at %s", qPrintable(ScreenName()),
          qPrintable(Where(film.subWindow()->geometry())));
    qv::test::SaveScreenshot(app.w, QString("group_editor_clear_%1_%2")
                                        .arg(deviceShown ? "device" : "new", ScreenName()));

    QTest::mouseClick(film.AddButton, Qt::LeftButton);
    ExpectEditorClear(app, layer.subWindow(), layer.OK);
    qInfo("%s: the element editor at %s in a view of %s", qPrintable(ScreenName()),
          qPrintable(Where(layer.subWindow()->geometry())),
          qPrintable(Where(app.area()->viewport()->rect())));
    qv::test::SaveScreenshot(app.w, QString("element_editor_clear_%1_%2")
                                        .arg(deviceShown ? "device" : "new", ScreenName()));

    QTest::mouseClick(layer.Cancel, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!layer.subWindow()->isVisible(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(InView(app, film.subWindow()), kWaitMs);
    QVERIFY(qv::test::Reachable(app.w, film.CancelButton));
    QTest::mouseClick(film.CancelButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!film.subWindow()->isVisible(), kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(InView(app, prob.subWindow()), kWaitMs);
    QVERIFY(qv::test::Reachable(app.w, prob.SScmdNew));
  }
};

QV_TEST_MAIN_ON_SMALL_SCREENS(EditorsClearOfControlsTest)
#include "editors_clear_of_controls_test.moc"
