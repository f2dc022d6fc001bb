// The plot windows frmMvH, frmDRvH and frmMvAz in the main window: their
// size, binding and caption, the read-out in the status line, the close
// refused during a run, the data-plot pop-up with its Save and Print, the
// redraw after a resize, the printed layout; the results text window
// frmResults; screenshots of each window class.
#include "screenshot.h"
#include "results/plot_windows.h"

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "engine/sim_time.h"
#include "app/design_commands.h"
#include "gui/app/window_links.h"
#include "gui/app/main_window.h"
#include "gui/platform/image_canvas.h"
#include "gui/platform/printer_canvas.h"
#include "gui/results/plot_window.h"
#include "gui/results/results_window.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_draw.h"
#include "results/plot_drivers.h"
#include "results/result_tables.h"
#include "main_window_fixture.h"
#include "scripted_qt_host.h"

using qv::gui::PlotWindow;

namespace {

// Called from init() before every test, so run settings, problem data and result tables left by
// one test cannot change the next one's plots or captions.
void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::ResetResultsState();
}

// Indexes ProbDef.Groups directly, so the group must already exist; each test calls AddGroups
// before using Group or Desc.
qv::GroupRec& Group(int g) { return qv::ProbDef.Groups[static_cast<size_t>(g)]; }
// Picks the descriptor of one plot kind inside group g; its CurveOn turns the plot on, and its
// PlotWin later holds the window handle.
qv::PlotDesc& Desc(int g, int kind) { return Group(g).Plots[static_cast<size_t>(kind)]; }

// Groups of one magnetic element along +x, MScale 10.
void AddGroups(int n) {
  // Each pass builds a fresh group from NewGroup, gives it one element with Ms 10 and unit Mx, and
  // appends it, so group i is titled "Group i".
  for (int i = 0; i < n; ++i) {
    qv::GroupRec g;
    qv::NewGroup(g);
    g.Title = "Group " + std::to_string(i);
    g.Elements[0] = qv::NewElement(g);
    g.Elements[0].Ms = 10;
    g.Elements[0].Mx = 1;
    g.Elements[0].My = g.Elements[0].Mz = 0;
    g.NumElems = 1;
    g.MScale = 10;
    g.GmrScale = 1;
    g.AmrScale = 1;
    qv::AppendGroup(qv::ProbDef, g);
  }
  // The field direction is set once, after all groups exist, and is shared by every group.
  qv::Run.FieldPolar = qv::Pi / 2;
  qv::Run.FieldAzim = 0;
}

// A 20-point loop from -100 to 90 kA/m with M = 8 sin(field).
void FeedLoop() {
  // Worked values: i = 0 gives H = -100, and i = 19 gives H = 90. Ms follows 8 sin(0.03 H), so H =
  // -100 gives about -1.13. Setting FieldPending before each update yields one row per step, which
  // is why the right-click test expects CurPlotCount 20.
  for (int i = 0; i < 20; ++i) {
    qv::Run.FieldMag = -100 + 10 * i;
    Group(0).Elements[0].Ms = static_cast<float>(8 * std::sin(0.03 * qv::Run.FieldMag));
    Group(0).FieldPending = -1;
    qv::UpdateAllFieldPlots();
  }
}

// Scans every pixel for an exact colour match. An empty image returns false.
bool HasColour(const QImage& image, QColor colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == colour) return true;
  return false;
}

// A 1400 x 1000 shown main window with the device window loaded. The status is set to "Ready" so
// readoutAndItsRestore can see the text come back after a mouse-up.
struct App : qv::test::ShownMainWindow<> {
  App() : ShownMainWindow(1400, 1000) {
    w.deviceWindow()->EnsureLoaded();
    host.SetStatus("Ready");
  }
  // Finds a plot window by its handle. It returns nullptr once the window has gone, which
  // closeRefusedWithABeepDuringARun uses to see the close finish.
  QMdiSubWindow* Sub(qv::WinHandle h) {
    for (QMdiSubWindow* s : w.mdiArea()->subWindowList())
      if (auto* p = qobject_cast<PlotWindow*>(s->widget()); p && p->handle() == h) return s;
    return nullptr;
  }
  // Returns the PlotWindow inside the subwindow that Sub finds, or nullptr when Sub finds none.
  PlotWindow* Plot(qv::WinHandle h) {
    QMdiSubWindow* s = Sub(h);
    return s ? qobject_cast<PlotWindow*>(s->widget()) : nullptr;
  }
  // The read-out is taken from the device window's status line.
  QString Status() { return w.deviceWindow()->txtStatus->text(); }
};

}  // namespace

class PlotWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { CleanProgram(); }

  void opensSquareBoundAndCaptioned() {
    App app;
    AddGroups(2);
    qv::Run.LoopHMin = -100;
    qv::Run.LoopHMax = 100;
    Desc(1, qv::kPlotMvsH).CurveOn = 1;
    qv::InitAllFieldPlots();
    QMdiSubWindow* sub = app.Sub(Desc(1, qv::kPlotMvsH).PlotWin);
    QVERIFY(sub);
    QVERIFY(sub->isVisible());
    // The side is the screen width over 2.5, truncated. For example, a 1920-wide screen gives 768
    // for both width and height.
    const int side = static_cast<int>(QGuiApplication::primaryScreen()->geometry().width() / 2.5);
    QCOMPARE(sub->width(), side);
    QCOMPARE(sub->height(), side);
    // The caption names the group by its index with no space, so the plot on group 1 reads
    // "Group1".
    QCOMPARE(sub->windowTitle(), QString("Group1: M(kA/m) vs. H(kA/m)"));
    QCOMPARE(sub->widget()->objectName(), QString("frmMvH"));
    QVERIFY(!(sub->windowFlags() & Qt::WindowMinimizeButtonHint));
    const qv::PlotWindowData* data = qv::FindPlotWindow(Desc(1, qv::kPlotMvsH).PlotWin);
    QCOMPARE(data->BoundGroup, int16_t(1));
    QCOMPARE(data->BoundKind, int16_t(qv::kPlotMvsH));
  }

  void readoutAndItsRestore() {
    App app;
    AddGroups(1);
    Desc(0, qv::kPlotMvsH).CurveOn = 1;
    qv::InitAllFieldPlots();
    PlotWindow* pw = app.Plot(Desc(0, qv::kPlotMvsH).PlotWin);
    QVERIFY(pw);
    // The read-out puts the third argument first and the second after, each to one decimal: 12.34
    // and 567.89 show as "= 567.9 : 12.3".
    emit pw->mouseDown(1, 12.34, 567.89);
    QCOMPARE(app.Status(), QString("Group0: M(kA/m) vs. H(kA/m): = 567.9 : 12.3"));
    emit pw->mouseUp(1, 12.34, 567.89);
    QCOMPARE(app.Status(), QString("Ready"));
    // The real mouse reaches the same read-out.
    QTest::mousePress(pw, Qt::LeftButton, {}, pw->rect().center());
    QVERIFY(app.Status().startsWith("Group0: M(kA/m) vs. H(kA/m): = "));
    QTest::mouseRelease(pw, Qt::LeftButton, {}, pw->rect().center());
    QCOMPARE(app.Status(), QString("Ready"));
  }

  void closeRefusedWithABeepDuringARun() {
    App app;
    AddGroups(1);
    Desc(0, qv::kPlotMvsTime).CurveOn = 1;
    qv::InitAllTimePlots();
    const qv::WinHandle h = Desc(0, qv::kPlotMvsTime).PlotWin;
    QMdiSubWindow* sub = app.Sub(h);
    // RunState is set directly, with no run. While it is kRunning, close() is ignored with exactly
    // one beep. Once it is back at kIdle, the close goes through, and QTRY waits for the subwindow
    // to leave the area.
    qv::RunState = qv::kRunning;
    const int beeps = app.host.beeps();
    sub->close();
    QVERIFY(sub->isVisible());
    QVERIFY(qv::PlotWindowOpen(h));
    QCOMPARE(app.host.beeps(), beeps + 1);
    qv::RunState = qv::kIdle;
    sub->close();
    QVERIFY(!qv::PlotWindowOpen(h));
    QTRY_VERIFY(app.Sub(h) == nullptr);
  }

  void rightClickPopsUpTheMenuAndSaveWritesTheCurve() {
    App app;
    AddGroups(1);
    qv::Run.LoopHMin = -100;
    qv::Run.LoopHMax = 100;
    Desc(0, qv::kPlotMvsH).CurveOn = 1;
    qv::InitAllFieldPlots();
    FeedLoop();
    PlotWindow* pw = app.Plot(Desc(0, qv::kPlotMvsH).PlotWin);
    // A right click fills the CurPlot globals from the clicked plot: group 0, the field table and
    // the 20 rows from FeedLoop. mnuSaveAs2 and mnuPrint2 act on these globals.
    QTest::mouseClick(pw, Qt::RightButton, {}, pw->rect().center());
    QCOMPARE(qv::CurPlotGroup, int16_t(0));
    QCOMPARE(qv::CurPlotTable, int16_t(qv::kFieldTableCode));
    QCOMPARE(qv::CurPlotCount, 20);
    QCOMPARE(QString::fromStdString(qv::CurPlotTitle), QString("Group0: M(kA/m) vs. H(kA/m)"));
    QMenu* menu = app.w.menu("DataPlot");
    QTRY_VERIFY(menu->isVisible());
    menu->close();

    QTemporaryDir dir;
    const QString path = dir.filePath("curve.dat");
    // The queued name stands in for the answer to the save dialog, so the trigger writes straight
    // to the temporary file.
    app.host.saveNames.push_back(path.toStdString());
    app.w.action("mnuSaveAs2")->trigger();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Lines end in CR LF, so splitting on '\n' leaves a '\r' at the end of each line.
    QCOMPARE(lines[0], QByteArray("Output :Group0: M(kA/m) vs. H(kA/m)\r"));
    QCOMPARE(lines.size(), 22);           // title, 20 rows, the empty rest after the last CR LF
    QVERIFY(lines[1].contains("-100 "));  // x back in kA/m
  }

  void resizeRedrawsFromTheTable() {
    App app;
    AddGroups(1);
    qv::Run.LoopHMin = -100;
    qv::Run.LoopHMax = 100;
    Desc(0, qv::kPlotMvsH).CurveOn = 1;
    qv::InitAllFieldPlots();
    FeedLoop();
    qv::CompleteAllFieldPlots();
    PlotWindow* pw = app.Plot(Desc(0, qv::kPlotMvsH).PlotWin);
    // The canvas is cleared first, so the curve colour found after the resize can only come from
    // the redraw out of the stored table.
    pw->canvas().Cls();
    QVERIFY(!HasColour(pw->canvas().image(), QColor(128, 0, 0)));
    app.Sub(Desc(0, qv::kPlotMvsH).PlotWin)->resize(500, 420);
    QVERIFY(HasColour(pw->canvas().image(), QColor(128, 0, 0)));
    // The redraw also resizes the canvas image to the widget's new size.
    QCOMPARE(pw->canvas().image().size(), pw->size());
  }

  void printedCurveToPdfAndItsLayout() {
    App app;
    AddGroups(1);
    qv::Run.LoopHMin = -100;
    qv::Run.LoopHMax = 100;
    Desc(0, qv::kPlotMvsH).CurveOn = 1;
    qv::InitAllFieldPlots();
    FeedLoop();
    PlotWindow* pw = app.Plot(Desc(0, qv::kPlotMvsH).PlotWin);
    QTest::mouseClick(pw, Qt::RightButton, {}, pw->rect().center());
    app.w.menu("DataPlot")->close();

    QTemporaryDir dir;
    const QString path = dir.filePath("curve.pdf");
    // The printer is shared program-wide. Its file name is emptied again after printing so later
    // tests do not write to this path.
    QPrinter& printer = qv::gui::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    app.w.action("mnuPrint2")->trigger();
    printer.setOutputFileName(QString());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    QVERIFY(app.host.messages.empty());

    // The same page on an image: the plot in the middle with a quarter of
    // each span as margin, the title 5 % in from the top-left corner.
    qv::gui::ImageCanvas page(QSize(600, 800));
    float x0 = qv::CurPlotXMin, y0 = qv::CurPlotYMin, x1 = qv::CurPlotXMax, y1 = qv::CurPlotYMax;
    QVERIFY(qv::PrintGroupCurve(Group(0), page, 20, 2, 3, x0, y0, x1, y1, qv::kFieldTableCode,
                                qv::CurPlotTitle));
    const QImage& img = page.image();
    // axisY is the page row of data y = 0. On a 600-wide page, a quarter of the 400-pixel plot
    // span gives 100-pixel margins. The checks therefore expect ink just inside x = 100 and x =
    // 500 (at 102 and 498) and none just outside (at 96 and 504).
    const int axisY = static_cast<int>(std::lround(page.ToDeviceY(0)));
    auto dark = [&](int x, int y) { return img.pixelColor(x, y).lightness() < 128; };
    QVERIFY(dark(600 / 6 + 2, axisY));
    QVERIFY(!dark(600 / 6 - 4, axisY));
    QVERIFY(dark(600 * 5 / 6 - 2, axisY));
    QVERIFY(!dark(600 * 5 / 6 + 4, axisY));
    bool titleInk = false;
    // The title box starts at x 20 and y 26 (600/30 and 800/30 in integer division) and covers 100
    // by 30 pixels. Any dark pixel there counts as title ink.
    for (int y = 800 / 30; y < 800 / 30 + 30; ++y)
      for (int x = 600 / 30; x < 600 / 30 + 100; ++x) titleInk = titleInk || dark(x, y);
    QVERIFY(titleInk);
    // The printed page is saved only when a screenshot folder is given in the environment.
    const QString shots = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) QVERIFY(img.save(shots + "/frmMvH_printed.png"));
  }

  void printFailureSaysSo() {
    App app;
    AddGroups(1);
    Desc(0, qv::kPlotMvsH).CurveOn = 1;
    qv::InitAllFieldPlots();
    qv::CurPlotGroup = 0;
    qv::CurPlotTable = qv::kFieldTableCode;
    QPrinter& printer = qv::gui::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A folder that does not exist makes printing fail. Exactly one message must follow, beginning
    // with the failure text.
    printer.setOutputFileName("/nonexistent-folder/curve.pdf");
    app.w.action("mnuPrint2")->trigger();
    printer.setOutputFileName(QString());
    QCOMPARE(app.host.messages.size(), size_t(1));
    QVERIFY(app.host.messages[0].text.starts_with("The curve could not be printed."));
  }

  void calculationLabelInBothFormats() {
    App app;
    AddGroups(1);
    // The label counts in units of 0.01 ns, so SimTime 0.5 shows as 50.
    qv::SimTime = 0.5f;
    Group(0).TimePending = -1;
    qv::UpdateAllTimePlots();
    QCOMPARE(app.w.deviceWindow()->lblCalc->text(),
             QString("[Dynamic Calculation]: Total time (0.01 ns) =  50"));
    QVERIFY(qv::ResultsUi.SetCalcLabel);
    QCOMPARE(qv::CurveMagnetization, int16_t(1));
    QCOMPARE(qv::CurveGmrChange, int16_t(0));
  }

  void screenshotsOfEveryClass() {
    App app;
    AddGroups(1);
    qv::Run.LoopHMin = -100;
    qv::Run.LoopHMax = 100;
    Desc(0, qv::kPlotMvsH).CurveOn = 1;
    Desc(0, qv::kPlotMxVsDist).CurveOn = 1;
    Desc(0, qv::kPlotMzVsTime).CurveOn = 1;
    qv::InitAllFieldPlots();
    qv::InitAllPosPlots();
    qv::InitAllTimePlots();
    FeedLoop();
    // Ten position points at distances 4 to 40, then fifty time steps from 0.02 to 1.0, so each of
    // the three plot classes has a curve to draw.
    for (int s = 1; s <= 10; ++s) {
      Group(0).Distance = 4.0f * s;
      Group(0).Elements[0].Mx = static_cast<float>(std::cos(0.3 * s));
      Group(0).PosPending = -1;
      qv::UpdateAllPosPlots();
    }
    for (int t = 1; t <= 50; ++t) {
      qv::SimTime = 0.02f * t;
      Group(0).Elements[0].Mz = static_cast<float>(std::sin(0.2 * t));
      Group(0).TimePending = -1;
      qv::UpdateAllTimePlots();
    }
    // All three tables are completed before the resizes, and each resize must redraw a curve in
    // the checked colour before its screenshot.
    qv::CompleteAllPosPlots();
    qv::CompleteAllFieldPlots();
    qv::CompleteAllTimePlots();
    for (int k : {qv::kPlotMvsH, qv::kPlotMxVsDist, qv::kPlotMzVsTime}) {
      QMdiSubWindow* sub = app.Sub(Desc(0, k).PlotWin);
      QVERIFY(sub);
      sub->resize(420, 420);
      QVERIFY(HasColour(app.Plot(Desc(0, k).PlotWin)->canvas().image(), QColor(128, 0, 0)));
      qv::test::SaveScreenshot(*sub, sub->widget()->objectName());
    }
    // ShowResultsText opens a read-only frmResults subwindow titled with its first argument; the
    // text keeps its CR LF line breaks.
    qv::gui::Links().ShowResultsText("Element 0 of Group0",
                                     "ELEMENT: Element 0\r\nLength = 100 nm\r\nWidth = 100 nm\r\n");
    QMdiSubWindow* results = nullptr;
    for (QMdiSubWindow* s : app.w.mdiArea()->subWindowList())
      if (s->widget()->objectName() == "frmResults") results = s;
    QVERIFY(results);
    QVERIFY(results->isVisible());
    QCOMPARE(results->windowTitle(), QString("Element 0 of Group0"));
    auto* text = results->widget()->findChild<QPlainTextEdit*>("txtResults");
    QVERIFY(text->isReadOnly());
    QVERIFY(text->toPlainText().contains("Width = 100 nm"));
    qv::test::SaveScreenshot(*results, "frmResults");
    // The results window is closed through FileHooks once its checks and screenshot are done.
    qv::FileHooks.CloseResultsWindow();
  }
};

// QTEST_MAIN creates the application, runs every private slot of PlotWindowsTest in order, and
// calls init() before each one.
QTEST_MAIN(PlotWindowsTest)
#include "plot_windows_test.moc"
