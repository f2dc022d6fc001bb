// A right click on the device drawing, on the device window's tool bar or
// on the animation tool bar, on screens of 800 x 600 and 1024 x 768: no
// menu of tool bars pops up, and the animation tool bar (Record, Cancel, the
// replay buttons) stays shown.  The main window offered "picRecCntrls" on
// its tool bar, and on the drawing when the press scrolled the device window
// away (a right click on an element whose report opened past the area's
// edge); its click hid that tool bar, and no command brought it back.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "loop_run_fixture.h"
#include "maximised_main_window.h"
#include "model/program_state.h"
#include "screen_sizes.h"
#include "support/clean_program.h"

namespace {

using App = qv::test::MaximisedMainWindow;

constexpr int kWaitMs = 30000;

}  // namespace

class NoToolBarMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::ResetProgram(); }
  void cleanup() {
    qv::ProbDef.Dirty = 0;
    qv::test::ResetProgram();
  }

  void rightClicksOfferNoToolBarMenu() {
    App app;
    qv::test::AcceptLoopDesign(true);
    QTRY_VERIFY_WITH_TIMEOUT(app.dev()->isVisible(), kWaitMs);
    auto* bar = app.w.findChild<QToolBar*>("picRecCntrlsBar");
    QVERIFY(bar && bar->isVisible());
    qv::gui::LayerDisplay* d = app.device();
    // A corner of the drawing (no element there) and the device window's
    // tool bar, the device window scrolled away to the left as after a
    // right click on an element whose report the area scrolled to (the menu
    // came there); the animation tool bar's caption.
    app.dev()->move(-app.dev()->width() + 40, app.dev()->y());
    const struct {
      QWidget* target;
      QPoint at;
    } clicks[] = {{d->Layerpic, QPoint(4, d->Layerpic->height() - 4)},
                  {d->Toolbar1, QPoint(4, 4)},
                  {app.w.picRecCntrls, QPoint(4, 4)}};
    for (const auto& c : clicks) {
      // The press and release, then the context-menu event the window
      // system makes of a right click (the offscreen platform makes none).
      QTest::mouseClick(c.target, Qt::RightButton, {}, c.at);
      QContextMenuEvent event(QContextMenuEvent::Mouse, c.at, c.target->mapToGlobal(c.at));
      QApplication::sendEvent(c.target, &event);
      // A menu shows as the event is handled.
      QMenu* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QStringList entries;
      if (shown != nullptr) {
        for (QAction* a : shown->actions()) entries << a->text();
        shown->close();
      }
      QVERIFY2(shown == nullptr, qPrintable(c.target->objectName() + ": " + entries.join(", ")));
    }
    QVERIFY(bar->isVisible());
  }
};

QV_TEST_MAIN_ON_SMALL_SCREENS(NoToolBarMenuTest)
#include "no_tool_bar_menu_test.moc"
