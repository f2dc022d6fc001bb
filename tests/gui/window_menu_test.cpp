// The Window menu with several child windows (Cascade and Tile keep every
// window at a usable size, the device picture is drawn again after a
// resize), Print Setup and printing without a printer, and the splash
// taking the keyboard focus.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/app/mdi_arrange.h"
#include "gui/app/window_links.h"
#include "gui/app/notice_windows.h"
#include "gui/platform/print_target.h"
#include "gui/platform/window_roles.h"
#include "gui/platform/printer_canvas.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_drivers.h"
#include "results/result_tables.h"
#include "main_window_fixture.h"
#include "scripted_qt_host.h"
#include "view/view_state.h"

using qv::gui::MainWindow;

namespace {

void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::ResetResultsState();
  qv::ResetViewState();
}

void AddGroup() {
  qv::GroupRec g = qv::test::OneElementGroup("Group A");
  g.MScale = 10;
  qv::AppendGroup(qv::ProbDef, g);
}

// The main window with the device window and four plot windows open.
struct Busy : qv::test::ShownMainWindow<> {
  Busy() : ShownMainWindow(1200, 900) {
    AddGroup();
    qv::FileHooks.ResetProbDef();  // shows and draws the device window
    for (int k : {qv::kPlotMvsH, qv::kPlotGmrVsH, qv::kPlotMvsTime, qv::kPlotMxVsDist})
      qv::ProbDef.Groups[0].Plots[static_cast<size_t>(k)].CurveOn = 1;
    qv::InitAllFieldPlots();
    qv::InitAllTimePlots();
    qv::InitAllPosPlots();
  }
  QList<QMdiSubWindow*> Visible() {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
      if (sub->isVisible()) out << sub;
    return out;
  }
};

int InkPixels(const QImage& image, QColor back) {
  int n = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      if (image.pixelColor(x, y) != back) ++n;
  return n;
}

}  // namespace

class WindowMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { CleanProgram(); }

  // Cascade and Tile: a window of fixed size (the problem-definition
  // window, the results text window) keeps its size and only moves; every
  // other window takes its share, but Cascade leaves the plot windows at
  // their sizes (at most).
  void cascadeAndTileKeepFixedWindowsAtTheirSize() {
    Busy b;
    qv::gui::Links().ShowResultsText("Layer", "report");  // a fixed-size window too
    const QSize area = b.w.mdiArea()->viewport()->size();
    QMap<QMdiSubWindow*, QSize> fixed, results;
    for (QMdiSubWindow* w : b.Visible()) {
      if (qv::gui::IsFixedSize(w)) fixed[w] = w->size();
      if (qv::gui::StackRoleOf(w) == qv::gui::StackRole::AboveBase) results[w] = w->size();
    }
    QVERIFY(fixed.contains(b.w.problemWindow()));
    QCOMPARE(fixed.size(), 2);

    b.w.mnucascade_Click();
    QList<QMdiSubWindow*> windows = b.Visible();
    QVERIFY(windows.size() >= 6);  // problem, device, results text and four plots
    for (QMdiSubWindow* w : windows) {
      if (fixed.contains(w)) {
        QCOMPARE(w->size(), fixed[w]);
        continue;
      }
      if (results.contains(w)) {
        QVERIFY2(w->width() <= results[w].width() && w->height() <= results[w].height(),
                 qPrintable(w->windowTitle()));
        continue;
      }
      QVERIFY2(w->width() >= 0.6 * area.width() - 1, qPrintable(w->windowTitle()));
      QVERIFY2(w->height() >= 0.6 * area.height() - 1, qPrintable(w->windowTitle()));
      QVERIFY(w->geometry().right() <= area.width() + 1);
    }
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QVERIFY(b.w.grab().save(dir + "/window_menu_cascade.png"));

    b.w.mnutile_Click();
    windows = b.Visible();
    const int n = static_cast<int>(windows.size());
    for (QMdiSubWindow* w : windows) {
      // In the area, or below its foot at its left edge (the results text
      // window, for which the room beside the device window has no row
      // left whole; the vertical scroll bar reaches it).
      QVERIFY2(QRect(QPoint(0, 0), area).contains(w->geometry()) ||
                   (fixed.contains(w) && w->geometry().left() == 0 &&
                    w->geometry().top() >= b.w.mdiArea()->viewport()->height() &&
                    w->geometry().right() < area.width()),
               qPrintable(w->windowTitle()));
      if (fixed.contains(w)) {
        QCOMPARE(w->size(), fixed[w]);
        continue;
      }
      // (The device window keeps a column of the whole height, at least as
      // wide as its calculation caption needs; the problem window stands
      // beside it, the four plots share the room it leaves.)
      QVERIFY2(w->width() >= w->minimumSizeHint().width() &&
                   w->height() >= w->minimumSizeHint().height(),
               qPrintable(w->windowTitle()));
    }
    // None overlaps another, the two fixed windows neither.
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        QVERIFY2(!windows[i]->geometry().intersects(windows[j]->geometry()),
                 qPrintable(windows[i]->windowTitle() + " over " + windows[j]->windowTitle()));
    if (!dir.isEmpty()) QVERIFY(b.w.grab().save(dir + "/window_menu_tile.png"));
  }

  void deviceResizeRedrawsThePicture() {
    Busy b;
    qv::gui::LayerDisplay* device = b.w.deviceWindow();
    qv::gui::ImageCanvas& pic = device->Layerpic->canvas();
    const QColor back = pic.image().pixelColor(0, 0);
    QTRY_VERIFY(InkPixels(pic.image(), back) > 0);
    pic.Cls();
    QCOMPARE(InkPixels(pic.image(), back), 0);
    b.w.mnutile_Click();
    QTRY_VERIFY(InkPixels(device->Layerpic->canvas().image(), back) > 0);
  }

  // File > Print Setup sets the page up: a page set-up dialog with OK and
  // Cancel (no button that prints), whose choice the program's printer takes.
  void printSetupIsThePageSetupDialog() {
    qv::test::ScriptedQtHost host;
    MainWindow w;
    w.BindHost(host);
    w.show();
    if (!qv::gui::PrinterInstalled())
      QCOMPARE(qv::gui::ProgramPrinter().outputFormat(), QPrinter::PdfFormat);
    QPrinter& printer = qv::gui::ProgramPrinter();
    const QPageLayout before = printer.pageLayout();
    printer.setPageOrientation(QPageLayout::Portrait);
    QString title;
    QStringList buttons;
    bool landscape = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QPageSetupDialog*>(top);
        if (!d || !d->isVisible()) continue;
        title = d->windowTitle();
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
          if (qobject_cast<QPushButton*>(b) && b->isVisible()) buttons << b->text().remove('&');
        if (auto* l = d->findChild<QRadioButton*>("landscape")) {
          l->click();
          landscape = true;
        }
        d->accept();
      }
    });
    w.action("mnuprintsetup")->trigger();
    QCOMPARE(title, QString("Print Setup"));
    QVERIFY2(buttons.contains("OK") && buttons.contains("Cancel"), qPrintable(buttons.join(",")));
    QVERIFY2(!buttons.contains("Print"), qPrintable(buttons.join(",")));
    QVERIFY(landscape);
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
    printer.setPageLayout(before);
  }

  void printWithoutAPrinterAsksForTheFile() {
    qv::test::ScriptedQtHost host;
    MainWindow w;
    w.BindHost(host);
    AddGroup();
    QPrinter& printer = qv::gui::ProgramPrinter();
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    w.deviceWindow()->EnsureLoaded();
    // Cancelled: nothing printed, nothing said.
    w.action("mnuPrint")->trigger();
    QCOMPARE(host.saveRequests.size(), size_t(1));
    QVERIFY(host.messages.empty());
    // Chosen: the drawing goes to that file, which the next print asks again.
    QTemporaryDir dir;
    const QString path = dir.filePath("device.pdf");
    host.saveNames.push_back(path.toStdString());
    w.action("mnuPrint")->trigger();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    QVERIFY(host.messages.empty());
    QVERIFY(printer.outputFileName().isEmpty());
    printer.setOutputFormat(format);
  }

  void splashTakesTheKeyboardFocus() {
    qv::gui::SplashWindow s;
    s.Start(3000);
    QTRY_VERIFY(s.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(qv::gui::SplashDone, int16_t(1));
    QVERIFY(!s.isVisible());
  }
};

QTEST_MAIN(WindowMenuTest)
#include "window_menu_test.moc"
