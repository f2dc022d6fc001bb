// The sub-windows the program keeps for its whole run come back whole,
// however the user closed them, through the real main window on a
// 1600 x 1000 screen:
// - the problem-definition window closed by its title bar's close box,
//   Ctrl+F4, its system menu's Close or its own Close button, then shown
//   by F7 or Display > Display Problem Window (also after File > New): its
//   controls are in sight and New works;
// - the group editor and the element editor closed by their close box,
//   Ctrl+F4 or their system menu's Close, then opened again;
// - the device window closed by its close box, Ctrl+F4 or its system
//   menu's Close, then shown again by the problem window's Accept;
// - during a run the problem window's close box is refused with a beep.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/design_commands.h"
#include "editors/element_session.h"
#include "editors/group_session.h"
#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/problem_window.h"
#include "gui/view/device_window.h"
#include "main_window_fixture.h"
#include "maximised_main_window.h"
#include "model/program_state.h"
#include "run/run_state.h"
#include "screen_1600.h"
#include "screenshot.h"
#include "support/clean_program.h"

Q_DECLARE_METATYPE(qv::test::CloseBy)

namespace {

using App = qv::test::MaximisedMainWindow;
using qv::test::CloseBy;
using qv::test::Reachable;

// The way the problem window is closed: one of the sub-window's, or its
// own Close button.
enum class ProblemClose { Box, CtrlF4, Menu, Button };
// The way it is shown again.
enum class ProblemShow { F7, Menu, NewThenF7 };

// The sub-window shown with its window inside it, and each control wholly
// in sight: a click at its corners and centre reaches it.
void ExpectWhole(App& app, QMdiSubWindow* sub, const QList<QWidget*>& controls, const char* what) {
  QVERIFY2(sub->isVisible(), what);
  QVERIFY2(sub->widget()->isVisible(), what);
  for (QWidget* c : controls) {
    QVERIFY2(c->isVisible(), qPrintable(QString(what) + ": " + c->objectName() + " hidden"));
    const QRect r = c->rect().adjusted(1, 1, -2, -2);
    for (QPoint p : {r.topLeft(), r.bottomRight(), r.center()})
      QVERIFY2(Reachable(app.w, c, p),
               qPrintable(QString(what) + ": " + c->objectName() + " covered"));
  }
}

// F7 as the user presses it: the main window active, the key to the
// widget that has the focus.
void PressF7(App& app) {
  app.w.activateWindow();
  QTRY_VERIFY(app.w.isActiveWindow());
  QWidget* focus = QApplication::focusWidget();
  QTest::keyClick(focus ? focus : &app.w, Qt::Key_F7);
  QCoreApplication::processEvents();
}

void CloseSub(App& app, QMdiSubWindow* sub, CloseBy how) {
  qv::test::TryClose(app, sub, how);
  QTRY_VERIFY(!sub->isVisible());
}

}  // namespace

Q_DECLARE_METATYPE(ProblemClose)
Q_DECLARE_METATYPE(ProblemShow)

class KeptWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { qv::test::ResetRunProgram(); }
  void cleanup() {
    // An editor session a test left open ends with its window.
    qv::GroupEdit = {};
    qv::ElemEdit = {};
    qv::test::ResetRunProgram();
  }

  void problemWindowComesBackWhole_data() {
    QTest::addColumn<ProblemClose>("close");
    QTest::addColumn<ProblemShow>("show");
    QTest::newRow("close box, F7") << ProblemClose::Box << ProblemShow::F7;
    QTest::newRow("close box, Display menu") << ProblemClose::Box << ProblemShow::Menu;
    QTest::newRow("close box, File > New, F7") << ProblemClose::Box << ProblemShow::NewThenF7;
    QTest::newRow("Ctrl+F4, F7") << ProblemClose::CtrlF4 << ProblemShow::F7;
    QTest::newRow("system menu, F7") << ProblemClose::Menu << ProblemShow::F7;
    QTest::newRow("Close button, F7") << ProblemClose::Button << ProblemShow::F7;
  }
  void problemWindowComesBackWhole() {
    QFETCH(ProblemClose, close);
    QFETCH(ProblemShow, show);
    App app;
    qv::gui::ProbDefWindow* problem = app.w.editors().problem;
    QMdiSubWindow* sub = app.w.problemWindow();
    QTRY_VERIFY(sub->isVisible());
    switch (close) {
      case ProblemClose::Box:
        CloseSub(app, sub, CloseBy::Box);
        break;
      case ProblemClose::CtrlF4:
        CloseSub(app, sub, CloseBy::CtrlF4);
        break;
      case ProblemClose::Menu:
        CloseSub(app, sub, CloseBy::Menu);
        break;
      case ProblemClose::Button:
        QTest::mouseClick(problem->SScmdClose, Qt::LeftButton);
        QTRY_VERIFY(!sub->isVisible());
        break;
    }
    if (show == ProblemShow::NewThenF7) {
      app.w.action("mnunew")->trigger();
      QCoreApplication::processEvents();
    }
    if (show == ProblemShow::Menu) {
      app.w.action("mnuDispProbWin")->trigger();
    } else {
      PressF7(app);
    }
    QTRY_VERIFY(sub->isVisible());
    ExpectWhole(app, sub,
                QList<QWidget*>{problem->txtDesc, problem->lstDeviceGroups, problem->SScmdNew,
                                problem->SScmdEdit, problem->SScmdDelete, problem->SScmdClone,
                                problem->SScmdClose, problem->SScmdAccept, problem->optMagUnits[1],
                                problem->cboCalcMethod, problem->SScmdEditShields},
                "the problem window");
    // Its commands work: New asks for the name and opens the group editor.
    app.host.inputs.push_back("Group B");
    QTest::mouseClick(problem->SScmdNew, Qt::LeftButton);
    QVERIFY(qv::GroupEdit.open);
    QTRY_VERIFY(app.w.editors().group->subWindow()->isVisible());
    qv::test::SaveScreenshot(app.w, "problem_window_shown_again");
  }

  // The group editor and the element editor, each closed by its close box,
  // Ctrl+F4 and its system menu, then opened again.
  void editorsComeBackWhole_data() {
    QTest::addColumn<qv::test::CloseBy>("how");
    QTest::newRow("close box") << CloseBy::Box;
    QTest::newRow("Ctrl+F4") << CloseBy::CtrlF4;
    QTest::newRow("system menu") << CloseBy::Menu;
  }
  void editorsComeBackWhole() {
    QFETCH(qv::test::CloseBy, how);
    App app;
    qv::gui::EditorWindows& editors = app.w.editors();
    qv::gui::GroupEditorWindow* group = editors.group;
    qv::gui::ElementEditorWindow* element = editors.element;
    auto openGroup = [&] {
      app.host.inputs.push_back("Group A");
      QTest::mouseClick(editors.problem->SScmdNew, Qt::LeftButton);
      QVERIFY(qv::GroupEdit.open);
      QTRY_VERIFY(group->subWindow()->isVisible());
    };
    openGroup();
    CloseSub(app, group->subWindow(), how);
    QVERIFY(!qv::GroupEdit.open);
    openGroup();
    ExpectWhole(
        app, group->subWindow(),
        QList<QWidget*>{group->tbTitle, group->LayerBox, group->AddButton, group->CancelButton},
        "the group editor");

    auto openElement = [&] {
      QTest::mouseClick(group->AddButton, Qt::LeftButton);
      QVERIFY(qv::ElemEdit.open);
      QTRY_VERIFY(element->subWindow()->isVisible());
    };
    openElement();
    CloseSub(app, element->subWindow(), how);
    QVERIFY(!qv::ElemEdit.open);
    openElement();
    ExpectWhole(app, element->subWindow(),
                QList<QWidget*>{element->LayerName, element->OK, element->Cancel},
                "the element editor");
  }

  // The device window closed when idle, then shown again by Accept.
  void deviceWindowComesBackWhole_data() { editorsComeBackWhole_data(); }
  void deviceWindowComesBackWhole() {
    QFETCH(qv::test::CloseBy, how);
    App app;
    qv::test::AddGroup();
    qv::FileHooks.ResetProbDef();
    QMdiSubWindow* dev = app.dev();
    QTRY_VERIFY(dev->isVisible());
    CloseSub(app, dev, how);
    QTest::mouseClick(app.w.editors().problem->SScmdAccept, Qt::LeftButton);
    QTRY_VERIFY(dev->isVisible());
    qv::gui::LayerDisplay* d = app.device();
    ExpectWhole(app, dev,
                QList<QWidget*>{d->Layerpic, d->ApplyButton, d->SSCmdModify, d->txtStatus},
                "the device window");
  }

  // During a run the close box of the problem window is refused with a
  // beep: the window stays.
  void problemWindowStaysDuringARun() {
    App app;
    QMdiSubWindow* sub = app.w.problemWindow();
    QTRY_VERIFY(sub->isVisible());
    qv::RunState = qv::kRunning;
    const int beeps = app.host.beeps();
    qv::test::TryClose(app, sub, CloseBy::Box);
    qv::RunState = qv::kIdle;
    QVERIFY(sub->isVisible());
    QVERIFY(sub->widget()->isVisible());
    QCOMPARE(app.host.beeps(), beeps + 1);
  }
};

QV_TEST_MAIN_ON_1600_SCREEN(KeptWindowsTest)
#include "kept_windows_test.moc"
