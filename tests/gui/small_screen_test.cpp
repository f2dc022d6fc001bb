// The program's dialogs and editors on an 800 x 600 screen, the main window
// maximised: the file dialog of Open, Save As and print-to-file, and every
// other dialog of the program, lie on the screen with their buttons; the
// group editor and the element editor lie in the MDI area's visible part
// with their buttons in reach, the element editor's frames scrolling inside
// it (they do not fit).  On a larger screen the element editor shows its
// frames whole, without scroll bars (boxes_and_dialogs_test).
//
// HOME and XDG_CONFIG_HOME point into a folder of the test's own (the file
// dialog keeps its state under them).
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "gui/app/main_window.h"
#include "gui/app/notice_windows.h"
#include "gui/editors/dyn_prop_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/motion_leg_window.h"
#include "gui/editors/overlap_warn_window.h"
#include "gui/editors/pick_dialog.h"
#include "gui/editors/problem_window.h"
#include "gui/editors/rel_origin_window.h"
#include "gui/editors/shields_window.h"
#include "gui/editors/unused_dialogs.h"
#include "gui/platform/file_dialog.h"
#include "gui/platform/printer_canvas.h"
#include "gui/platform/qt_host.h"
#include "gui/results/report_dialogs.h"
#include "gui/run/calc_preferences_window.h"
#include "gui/run/simulations_dialog.h"
#include "gui/view/field_data_window.h"
#include "gui/view/view_dialog_windows.h"
#include "app/design_commands.h"
#include "main_window_fixture.h"
#include "maximised_main_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "screen_1600.h"
#include "screenshot.h"
#include "scripted_qt_host.h"
#include "support/clean_program.h"
#include "when_shown.h"

using qv::gui::FileDialog;
using qv::test::WhenShown;

namespace {

QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

QString Where(const QRect& r) {
  return QString("%1,%2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The window's frame, and each of its visible buttons, on the screen.
void ExpectOnScreen(QWidget* w, const QString& name) {
  QVERIFY2(Screen().contains(w->frameGeometry()),
           qPrintable(name + " at " + Where(w->frameGeometry())));
  int buttons = 0;
  for (QAbstractButton* b : w->findChildren<QPushButton*>()) {
    if (!b->isVisibleTo(w)) continue;
    ++buttons;
    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
    QVERIFY2(Screen().contains(r), qPrintable(name + ": " + b->text() + " at " + Where(r)));
  }
  QVERIFY2(buttons > 0 || w->findChildren<QPushButton*>().isEmpty(), qPrintable(name));
}

// The main window maximised on the program's own host (its dialogs the
// real ones).
struct Program : qv::test::ShownMainWindow<qv::gui::QtHost> {
  Program() : ShownMainWindow(800, 600) {
    w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
  }
};

}  // namespace

class SmallScreenTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(800, 600)); }
  void init() { qv::test::ResetProgram(); }
  void cleanup() {
    qv::ProbDef.Dirty = 0;
    qv::test::ResetProgram();
  }

  // File > Open, File > Save As and File > Print to a PDF file: the dialog
  // (900 x 520 on a large screen) is as wide as the screen, and its Open or
  // Save button and its Cancel button lie on the screen.
  void fileDialogsLieOnTheScreen_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::newRow("Open") << "mnuopen"
                          << "Open";
    QTest::newRow("Save As") << "mnuSaveAs"
                             << "Save As";
    QTest::newRow("print to file") << "mnuPrint"
                                   << "Print to PDF File";
  }
  void fileDialogsLieOnTheScreen() {
    QFETCH(QString, command);
    QFETCH(QString, title);
    Program p;
    qv::test::AddGroup();
    qv::SetSaveMenus(true, true);
    QPrinter& printer = qv::gui::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    p.w.action("mnuPrint")->setEnabled(true);  // (the device window enables it)
    bool seen = false;
    WhenShown<FileDialog>([&](FileDialog* c) {
      seen = true;
      QCOMPARE(c->windowTitle(), title);
      ExpectOnScreen(c, title);
      auto* box = c->findChild<QDialogButtonBox*>("buttonBox");
      QVERIFY(box);
      QCOMPARE(box->buttons().size(), 2);  // Open or Save, and Cancel
      qInfo("%s: %s", qPrintable(title), qPrintable(Where(c->frameGeometry())));
      box->button(QDialogButtonBox::Cancel)->click();
    });
    p.w.action(command.toLatin1().constData())->trigger();
    QVERIFY(seen);
  }

  // Every other dialog of the program, shown on the 800 x 600 screen, lies
  // on it with its buttons.
  void everyDialogLiesOnTheScreen() {
    Program p;
    qv::test::AddGroup();
    qv::EditGroup = qv::ProbDef.Groups[0];
    QWidget* parent = &p.w;
    const std::vector<std::pair<QString, std::function<std::unique_ptr<QWidget>()>>> dialogs = {
        {"overlap warning",
         [&] { return std::make_unique<qv::gui::OverlapWarnWindow>(0, true, parent); }},
        {"shields", [&] { return std::make_unique<qv::gui::ShieldsWindow>(parent); }},
        {"delete data", [&] { return std::make_unique<qv::gui::DeleteDataDialog>(parent); }},
        {"save changes", [&] { return std::make_unique<qv::gui::SaveChangesDialog>(parent); }},
        {"static motion",
         [&] { return std::make_unique<qv::gui::MotionLegWindow>(false, qv::EditGroup, parent); }},
        {"dynamic motion",
         [&] { return std::make_unique<qv::gui::MotionLegWindow>(true, qv::EditGroup, parent); }},
        {"group origin",
         [&] { return std::make_unique<qv::gui::RelOriginWindow>(qv::EditGroup, parent); }},
        {"dynamic properties",
         [&] { return std::make_unique<qv::gui::DynPropWindow>(qv::DynamicProps{}, parent); }},
        {"splash", [&] { return std::make_unique<qv::gui::SplashWindow>(parent); }},
        {"about", [&] { return std::make_unique<qv::gui::AboutBox>(parent); }},
        {"warning notice", [&] { return std::make_unique<qv::gui::WarningNotice>(parent); }},
        {"group report", [&] { return std::make_unique<qv::gui::SaveCalcDataDialog>(parent); }},
        {"plot outputs", [&] { return std::make_unique<qv::gui::GroupOutputDialog>(parent); }},
        {"scale factors", [&] { return std::make_unique<qv::gui::ScaleFactorsDialog>(parent); }},
        {"presentation",
         [&] {
           return std::make_unique<qv::gui::PresentWindow>(qv::PresentationValues{}, parent);
         }},
        {"field data", [&] { return std::make_unique<qv::gui::FieldDataWindow>(parent); }},
        {"calculation preferences",
         [&] { return std::make_unique<qv::gui::CalcPreferencesWindow>(parent); }},
        {"simulations", [&] { return std::make_unique<qv::gui::SimulationsDialog>(parent); }},
        {"coupling partner",
         [&] {
           return std::make_unique<qv::gui::PickPartnerDialog>(
               'x', std::vector<std::string>{"Free layer", "Pinned layer"}, parent);
         }},
        {"print setup",
         [&] {
           return std::make_unique<QPageSetupDialog>(&qv::gui::ProgramPrinter(), parent);
         }},
    };
    for (const auto& [name, make] : dialogs) {
      std::unique_ptr<QWidget> d = make();
      d->show();
      QVERIFY(QTest::qWaitForWindowExposed(d.get()));
      ExpectOnScreen(d.get(), name);
      d->hide();
    }
  }

  // The group editor and the element editor in the maximised main window:
  // each lies in the area's visible part, its buttons in view and in reach;
  // the element editor (953 x 669 on a large screen) is as large as the
  // visible part, and its frames scroll inside it, the last one reached by
  // its scroll bar.
  void editorsLieInTheAreaWithTheirButtons() {
    qv::test::ShownMainWindow<> app(800, 600);
    app.w.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&app.w));
    qv::gui::EditorWindows& editors = app.w.editors();
    app.w.action("mnuDispProbWin")->trigger();
    app.host.inputs.push_back("Group A");
    QTest::mouseClick(editors.problem->SScmdNew, Qt::LeftButton);
    QTRY_VERIFY(editors.group->subWindow()->isVisible());
    QTest::mouseClick(editors.group->AddButton, Qt::LeftButton);
    QTRY_VERIFY(editors.element->subWindow()->isVisible());
    const QRect visible = app.w.mdiArea()->viewport()->rect();
    const auto inView = [&](QWidget* c) {
      return visible.contains(
          QRect(c->mapTo(app.w.mdiArea()->viewport(), QPoint(0, 0)), c->size()));
    };
    qv::gui::ElementEditorWindow* element = editors.element;
    QMdiSubWindow* sub = element->subWindow();
    QTRY_VERIFY2(visible.contains(sub->geometry()), qPrintable(Where(sub->geometry())));
    qInfo("element editor %s in %d x %d", qPrintable(Where(sub->geometry())), visible.width(),
          visible.height());
    for (QWidget* b : std::initializer_list<QWidget*>{element->cmdPresentation,
                                                      element->PreviousButton, element->NextButton,
                                                      element->OK, element->Cancel, element->Help}) {
      QVERIFY2(inView(b), qPrintable(b->objectName()));
      QVERIFY2(qv::test::Reachable(app.w, b), qPrintable(b->objectName()));
    }
    // The frames scroll: the last one comes into view at the scroll bar's
    // end.
    auto* scroll = element->findChild<QScrollArea*>();
    QVERIFY(scroll);
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
    QWidget* last = element->ExchangeCoupling;
    QTRY_VERIFY(scroll->viewport()->rect().contains(
        QRect(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size())));
    QVERIFY(inView(element->OK));
    qv::test::SaveScreenshot(app.w, "element_editor_800x600");
    // OK stores the element and closes the editor.
    QTest::mouseClick(element->OK, Qt::LeftButton);
    QTRY_VERIFY(!sub->isVisible());
    QCOMPARE(qv::EditGroup.NumElems, int16_t{1});

    qv::gui::GroupEditorWindow* group = editors.group;
    QVERIFY2(visible.contains(group->subWindow()->geometry()),
             qPrintable(Where(group->subWindow()->geometry())));
    for (QWidget* b : std::initializer_list<QWidget*>{group->AddButton, group->cmdOK,
                                                      group->CancelButton})
      QVERIFY2(inView(b) && qv::test::Reachable(app.w, b), qPrintable(b->objectName()));
    QTest::mouseClick(group->CancelButton, Qt::LeftButton);
  }
};

int main(int argc, char** argv) {
  static QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(".config").toUtf8());
  QTemporaryDir screenDir;
  qv::test::UseOffscreenScreen(screenDir, 800, 600);
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  QApplication::setApplicationName("Quorvane");
  SmallScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "small_screen_test.moc"
