// The main window: its menu table, the overlay toggles and their check
// state, the close logic and the commands refused during a run; and the
// device window drawn with one group (saved as screenshots when asked).
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "main_window_fixture.h"
#include "screenshot.h"
#include "scripted_qt_host.h"
#include "support/fake_host.h"
#include "app/design_commands.h"
#include "gui/app/window_links.h"
#include "gui/app/main_window.h"
#include "gui/app/notice_windows.h"
#include "gui/platform/printer_canvas.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "view/field_controls.h"
#include "view/field_views.h"
#include "view/view_state.h"

using qv::gui::MainWindow;

namespace {

// Run by init before every test, so the design, display switches and run settings one test leaves
// behind never reach the next.
void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
}

// The pixels of one colour (0x00BBGGRR) in the picture.
int PixelsOf(const QImage& image, int32_t colour) {
  // The colour keeps red in its low byte: 0x0000FF00 gives qRgb(0, 255, 0), pure green.
  const QRgb want = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
  return n;
}

}  // namespace

// Each slot makes its own MainWindow after a FakeHost, so the host records that window's messages,
// queued answers and beeps.
class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { CleanProgram(); }

  // One row per action, keyed by object name: its caption with the & mnemonic, its shortcut text
  // and its enabled, checked and visible state as a fresh window sets them. ArrowFlag starts
  // checked because ShowArrows starts at 1.
  void menuTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("visible");
    auto row = [](const char* n, const char* c, const char* k, bool e, bool ch, bool v) {
      QTest::newRow(n) << QString(n) << QString(c) << QString(k) << e << ch << v;
    };
    row("mnunew", "&New Problem", "", true, false, true);
    row("mnuopen", "&Open", "", true, false, true);
    row("mnuSave", "&Save", "", false, false, true);
    row("mnuSaveAs", "S&ave As", "", false, false, true);
    row("mnuprintsetup", "Print Se&tup", "", true, false, true);
    row("mnuPrint", "&Print", "", false, false, true);
    row("mnuexit", "E&xit", "Ctrl+X", true, false, true);
    row("mnuDispProbWin", "Display Problem &Window", "F7", true, false, true);
    row("ArrowFlag", "Show &Magnetization Vectors", "", false, true, true);
    row("CurrentFlag", "Show &Electrical Circuits", "", false, false, true);
    row("PinHFlag", "Show &Pinning Fields", "", false, false, true);
    row("UniMAFlag", "Show &Uniaxial Magnetic Anisotropy Axes", "", false, false, true);
    row("CoAxFlag", "Show C&oordinate Axes", "", false, false, false);
    row("MatTypeFlag", "Show Mate&rial Types", "", false, false, false);
    row("HdWidgets", "&Hide All", "", false, false, false);
    row("AllWidgets", "Show &All", "", false, false, false);
    row("SpSvCalcRes", "&Save Calculation results...", "", false, false, true);
    row("mnuCalcPreferences", "&Calculation Preferences...", "", true, false, true);
    row("mnucascade", "&Cascade", "", true, false, true);
    row("mnutile", "&Tile", "", true, false, true);
    row("mnucontents", "&Contents", "", false, false, true);
    row("mnuabout", "&About Simulator", "", true, false, true);
    row("mnuSaveAs2", "S&ave As", "", true, false, true);
    row("mnuPrint2", "&Print", "", true, false, true);
    row("munPSSurSave", "&Save", "", true, false, true);
    row("mnuPSSurfPrint", "&Print", "", true, false, true);
    row("mnuPSCurveSave", "&Save", "", true, false, true);
    row("mnuPSCurvePrint", "&Print", "", true, false, true);
  }
  void menuTable() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    QFETCH(bool, visible);
    qv::test::FakeHost fake;
    MainWindow w;
    // QVERIFY2 stops the row before a missing action is dereferenced; an action without a shortcut
    // compares as the empty string.
    QAction* a = w.action(name);
    QVERIFY2(a, qPrintable(name));
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->shortcut().toString(), shortcut);
    QCOMPARE(a->isEnabled(), enabled);
    QCOMPARE(a->isChecked(), checked);
    QCOMPARE(a->isVisible(), visible);
  }

  void menuBarAndPopups() {
    qv::test::FakeHost fake;
    MainWindow w;
    QStringList titles;
    for (QAction* a : w.menuBar()->actions()) titles << a->text();
    QCOMPARE(titles, QStringList({"&File", "&Display", "&Special", "&Window", "&Help"}));
    // The pop-ups exist but are never in the menu bar.
    for (const char* popup : {"DataPlot", "PSSurface", "PSCurve"}) {
      QMenu* m = w.menu(popup);
      QVERIFY(m);
      QVERIFY(!w.menuBar()->actions().contains(m->menuAction()));
    }
    // Building the window loads a new untitled design by itself, which the checks below rely on.
    QCOMPARE(w.windowTitle(), QString("Quorvane Beta Version 2.0j"));
    // The load made a new untitled design and showed the problem window.
    QCOMPARE(qv::ProbDef.NumGroups, int16_t(0));
    QVERIFY(qv::DesignPath.empty());
    QCOMPARE(qv::ShowArrows, int16_t(1));
    QCOMPARE(qv::GeometryChanged, int16_t(-1));
    // isVisibleTo because w is never shown in this test: it asks whether the problem window would
    // be seen once the main window is.
    QVERIFY(w.problemWindow()->isVisibleTo(&w));
  }

  void deviceWindowLoadEnablesPrintAndOverlays() {
    qv::test::FakeHost fake;
    MainWindow w;
    // Loading the device window enables Print and four overlay toggles; CoAxFlag stays disabled,
    // as it is also hidden in the menu table.
    w.deviceWindow()->EnsureLoaded();
    for (const char* n : {"mnuPrint", "ArrowFlag", "CurrentFlag", "PinHFlag", "UniMAFlag"})
      QVERIFY2(w.action(n)->isEnabled(), n);
    QVERIFY(!w.action("CoAxFlag")->isEnabled());
  }

  // The toggles flip their check marks and the stored switches even with an
  // empty design; the check marks stay in step with Checks.
  void overlayTogglesKeepChecksInStep() {
    qv::test::FakeHost fake;
    MainWindow w;
    w.deviceWindow()->EnsureLoaded();
    // Starting checked, one trigger of ArrowFlag clears both Checks.ArrowFlag and ShowArrows;
    // PinHFlag starts unchecked, so one trigger sets both.
    w.action("ArrowFlag")->trigger();
    QVERIFY(!qv::Checks.ArrowFlag);
    QCOMPARE(qv::ShowArrows, int16_t(0));
    QVERIFY(!w.action("ArrowFlag")->isChecked());
    w.action("PinHFlag")->trigger();
    QVERIFY(qv::Checks.PinHFlag);
    QCOMPARE(qv::ShowPinning, int16_t(1));
    QVERIFY(w.action("PinHFlag")->isChecked());
    // CoAxFlag is disabled and hidden, so it is driven through OverlayClick by name rather than
    // through its action.
    w.OverlayClick("CoAxFlag");
    QVERIFY(qv::Checks.CoAxFlag);
    QCOMPARE(qv::ShowAxes, int16_t(1));
    // SyncShowMenus sets the marks from the stored switches.
    qv::ShowCircuits = 1;
    qv::ShowPinning = 0;
    w.SyncShowMenus();
    QVERIFY(w.action("CurrentFlag")->isChecked());
    QVERIFY(!w.action("PinHFlag")->isChecked());
    QVERIFY(qv::Checks.CurrentFlag && !qv::Checks.PinHFlag);
  }

  void closeCleanDesignEndsWithoutQuestion() {
    qv::test::FakeHost fake;
    MainWindow w;
    w.show();
    // A design that is not dirty closes at once: close() accepts and no question is asked.
    QVERIFY(w.close());
    QVERIFY(w.programEnded());
    QVERIFY(fake.messages.empty());
  }

  void closeDirtyDesignAsksAndNoKeepsRunning() {
    qv::test::FakeHost fake;
    MainWindow w;
    w.show();
    // Dirty -1 marks the design unsaved. The queued answers are used in order: No refuses the
    // close and the window stays; the later Yes lets Exit end the program.
    qv::ProbDef.Dirty = -1;
    fake.answers.push_back(qv::MsgResult::No);
    QVERIFY(!w.close());
    QVERIFY(!w.programEnded());
    QCOMPARE(fake.messages.size(), size_t(1));
    QCOMPARE(fake.messages[0].text, std::string("Current device is not saved. Proceed anyway?"));
    QCOMPARE(fake.messages[0].title, std::string("Attention!"));
    QVERIFY(fake.messages[0].icon == qv::MsgIcon::Question);
    QVERIFY(fake.messages[0].buttons == qv::MsgButtons::YesNo);
    QCOMPARE(fake.messages[0].defaultButton, 2);
    QVERIFY(w.isVisible());
    fake.answers.push_back(qv::MsgResult::Yes);
    w.mnuexit_Click();
    QVERIFY(w.programEnded());
  }

  void runRefusesCloseExitAndPreferences() {
    qv::test::FakeHost fake;
    MainWindow w;
    w.show();
    qv::ProbDef.Dirty = -1;
    // While running, close, Exit and Preferences each give one beep (3 in all) and ask nothing,
    // even with a dirty design; the state is put back to idle before returning.
    qv::RunState = qv::kRunning;
    QVERIFY(!w.close());
    w.mnuexit_Click();
    w.mnuCalcPreferences_Click();
    QCOMPARE(fake.beeps, 3);
    QVERIFY(fake.messages.empty());
    QVERIFY(!w.programEnded());
    qv::RunState = qv::kIdle;
  }

  // With no groups, Preferences warns with an Ok box instead of beeping.
  void preferencesOnEmptyDesignWarns() {
    qv::test::FakeHost fake;
    MainWindow w;
    w.mnuCalcPreferences_Click();
    QCOMPARE(fake.messages.size(), size_t(1));
    QCOMPARE(fake.messages[0].text, std::string("Feature cannot be invoked for empty system"));
    QCOMPARE(fake.messages[0].title, std::string("Warning"));
    QVERIFY(fake.messages[0].buttons == qv::MsgButtons::Ok);
    QCOMPARE(fake.beeps, 0);
  }

  // (A main window wide enough for the problem window and the device window
  // at its least width, which holds the calculation caption whole.)
  void tileSideBySide() {
    qv::test::FakeHost fake;
    MainWindow w;
    // 1100 x 700 leaves room for the problem window beside the device window at its least width.
    w.resize(1100, 700);
    w.show();
    w.deviceWindow()->ShowWindow();
    const QSize fixed = w.problemWindow()->size();
    w.mnutile_Click();
    // The problem-definition window keeps its fixed size; the device window
    // takes the height of the area beside it.
    const QRect a = w.problemWindow()->geometry(), b = w.deviceWindow()->subWindow()->geometry();
    QCOMPARE(a.top(), 0);
    QCOMPARE(b.top(), 0);
    QCOMPARE(a.size(), fixed);
    QCOMPARE(b.height(), w.mdiArea()->viewport()->height());
    // The two windows share no columns: one lies wholly left of the other.
    QVERIFY(a.right() < b.left() || b.right() < a.left());
  }

  // Print draws the device on the program's printer, here a PDF file.
  void printWritesThePrinterDocument() {
    qv::test::FakeHost fake;
    MainWindow w;
    qv::test::AddGroup();  // so that "the design has groups"
    QTemporaryDir dir;
    const QString path = dir.filePath("print.pdf");
    // The printer is the program's single shared one; its output name is cleared at the end so
    // later prints do not aim into the deleted temporary folder.
    QPrinter& printer = qv::gui::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // Print is disabled until the device window is loaded (see the menu table), so the trigger
    // would do nothing without this.
    w.deviceWindow()->EnsureLoaded();
    w.action("mnuPrint")->trigger();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A written PDF begins with the bytes "%PDF".
    QVERIFY(f.readAll().startsWith("%PDF"));
    printer.setOutputFileName(QString());
  }

  void aboutAndNotice() {
    qv::test::FakeHost fake;
    MainWindow w;
    w.setGeometry(100, 50, 1000, 500);
    qv::gui::AboutBox about(&w);
    QCOMPARE(about.windowTitle(), QString("About"));
    // The about box sits 200 right and 100 down from the main window's corner: (100 + 200, 50 +
    // 100) = (300, 150).
    QCOMPARE(about.pos(), QPoint(100 + 200, 50 + 100));
    QStringList texts;
    for (QLabel* l : about.findChildren<QLabel*>()) texts << l->text();
    QVERIFY(texts.contains("Quorvane Beta Version 2.0j"));
    QVERIFY(texts.contains("Address  bug reports, questions and comments to:"));
    qv::gui::WarningNotice notice(&w);
    QCOMPARE(notice.windowTitle(), QString("WARNING!!!"));
    QVERIFY(notice.findChildren<QLabel*>().front()->text() == "Option is still under construction!");
    QVERIFY(notice.findChildren<QPushButton*>().front()->text() == "&OK");
  }

  // The links a window bound go with it; a procedure bound later by another stays.
  void entriesLeaveWithTheWindow() {
    qv::test::FakeHost fake;
    int calls = 0;
    {
      MainWindow w;
      // Building the window binds ShowSaveCalcData, and destroying it at the closing brace clears
      // that link and FileHooks.ResetProbDef.
      QVERIFY(bool(qv::gui::Links().ShowSaveCalcData));
      // Set after the window's own binding, this procedure is expected to survive the window's
      // destruction.
      qv::gui::Links().ShowCalcPreferences = [&calls] { ++calls; };
    }
    QVERIFY(!qv::gui::Links().ShowSaveCalcData);
    QVERIFY(!qv::FileHooks.ResetProbDef);
    QVERIFY(bool(qv::gui::Links().ShowCalcPreferences));
    qv::gui::Links().ShowCalcPreferences();
    QCOMPARE(calls, 1);
    // Cleared so that windows made later start without the test's counting procedure.
    qv::gui::Links().ShowCalcPreferences = nullptr;
  }

  // The Window menu lists the open child windows after its two commands.
  void windowMenuListsChildren() {
    qv::test::FakeHost fake;
    MainWindow w;
    w.show();
    // With the device window shown, the list holds the problem window and the device window,
    // numbered &1 and &2.
    w.deviceWindow()->ShowWindow();
    QMenu* m = w.menu("mnuWindow");
    QVERIFY(m);
    // Emitting aboutToShow rebuilds the list without popping the menu up on screen.
    emit m->aboutToShow();
    QStringList items;
    for (QAction* a : m->actions())
      if (!a->isSeparator()) items << a->text();
    QCOMPARE(items.size(), 4);
    QCOMPARE(items[0], QString("&Cascade"));
    QCOMPARE(items[1], QString("&Tile"));
    QVERIFY(items[2].startsWith("&1 "));
    QVERIFY(items[3].startsWith("&2 "));
    // Shown again, the list is rebuilt, not appended.
    emit m->aboutToShow();
    int count = 0;
    for (QAction* a : m->actions()) count += a->isSeparator() ? 0 : 1;
    QCOMPARE(count, 4);
  }

  void screenshots() {
    // Unlike the other slots, this one uses a shown 1280 x 860 window with a scripted host, so the
    // drawing and the screenshots have real pixels.
    qv::test::ShownMainWindow<> shown(1280, 860);
    MainWindow& w = shown.w;
    qv::test::AddGroup();  // so that "the design has groups"
    qv::ProbDef.Desc = "Screenshot design";
    // Accepts the design as after New or Open, so the device window has the new group to draw.
    qv::FileHooks.ResetProbDef();
    w.deviceWindow()->subWindow()->resize(1000, 640);
    // The read-outs show these values: 5 shows as "5.0"; 0.5 rad x 180 / pi = 28.648 shows as
    // "28.65"; 1.0 rad x 180 / pi = 57.296 shows as "57.3".
    qv::Run.FieldMag = 5;
    qv::Run.FieldPolar = 1.0;
    qv::Run.FieldAzim = 0.5;
    // The azimuth drawing and the parameter display are refreshed here because the run settings
    // were written directly, not through the controls.
    qv::DrawAzimNew();
    qv::DispParam();
    w.deviceWindow()->ZoomOutClick();
    // Lets the pending paints happen before the drawing is grabbed.
    QCoreApplication::processEvents();
    // The device drawing shows the element's outline and its arrows.
    auto* drawing = w.deviceWindow()->findChild<QWidget*>("Layerpic");
    QVERIFY(drawing);
    const QImage picture = drawing->grab().toImage();
    const qv::ElemRec& e = qv::ProbDef.Groups[0].Elements[0];
    // The counts are only lower bounds: enough pixels in the element's own outline and arrow
    // colours to show that each was drawn at all.
    QVERIFY2(PixelsOf(picture, e.OutlineColor) > 1000, "the outline is drawn");
    QVERIFY2(PixelsOf(picture, e.ArrowColor) > 100, "the arrows are drawn");
    // The read-outs show the field set: 5 kA/m, and 0.5 and 1 rad in degrees
    // (the box named DispPolAngle stands by the caption "Azimuth Angle").
    const std::pair<const char*, const char*> kReadouts[] = {
        {"DispMag", "5.0"}, {"DispPolAngle", "28.65"}, {"DispAzimAngle", "57.3"}};
    for (const auto& [name, text] : kReadouts) {
      auto* readout = w.deviceWindow()->findChild<QLabel*>(name);
      QVERIFY2(readout, name);
      QCOMPARE(readout->text(), QString(text));
    }
    qv::test::SaveScreenshot(w, "main_window");
    qv::test::SaveScreenshot(*w.deviceWindow(), "device_window");
  }
};

// QTEST_MAIN makes the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
