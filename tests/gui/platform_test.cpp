// The Qt platform layer: the image canvas's user scales and invert mode,
// the printer canvas's PDF output, the host's status label (repainted only
// when the text changes), the file filter, and the numeric box's key
// classes, the filter of pasted and dropped text, and the leave rule.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QtTest>

#include "gui/platform/buttons_3d.h"
#include "gui/platform/image_canvas.h"
#include "gui/platform/numeric_box.h"
#include "gui/platform/printer_canvas.h"
#include "gui/platform/paint_pacer.h"
#include "gui/platform/qt_host.h"

using namespace qv;
using namespace qv::gui;

namespace {

// Counts the repaints a label gets.
class CountingLabel : public QLabel {
 public:
  // Counts calls to paintEvent; the status test zeroes it once the window is exposed, so only
  // repaints that follow SetStatus are counted.
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* e) override {
    ++paints;
    QLabel::paintEvent(e);
  }
};

// Masks off the alpha byte, so the callers' comparisons with qRgb(...) & 0xFFFFFF compare colour
// only.
QRgb Pixel(const ImageCanvas& c, int x, int y) { return c.image().pixel(x, y) & 0xFFFFFF; }

}  // namespace

class PlatformTest : public QObject {
  Q_OBJECT
 private slots:
  // y down: (0, 0) top-left, (100, 50) bottom-right of a 200 x 100 image.
  // y up: (-10, 10) top-left, (10, -10) bottom-right.
  void pixelsLandWhereTheScaleSays_data() {
    QTest::addColumn<double>("x1");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    QTest::addColumn<double>("ux");
    QTest::addColumn<double>("uy");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");
    // 100 units over 200 px and 50 units over 100 px is 2 px per unit on each axis, so (25, 10)
    // lands on pixel (50, 20).
    QTest::newRow("y-down") << 0.0 << 0.0 << 100.0 << 50.0 << 25.0 << 10.0 << 50 << 20;
    QTest::newRow("y-down origin") << 0.0 << 0.0 << 100.0 << 50.0 << 0.0 << 0.0 << 0 << 0;
    // x spans 20 units over 200 px (10 px per unit): 5 is 15 units right of -10, pixel 150; y
    // spans 20 units over 100 px (5 px per unit) downward from 10: 5 is 5 units down, pixel 25.
    QTest::newRow("y-up") << -10.0 << 10.0 << 10.0 << -10.0 << 5.0 << 5.0 << 150 << 25;
    // x = -9 is 1 unit right of -10, so pixel 10; y = -9 is 19 units below 10, times 5 px per
    // unit, so pixel 95.
    QTest::newRow("y-up lower left") << -10.0 << 10.0 << 10.0 << -10.0 << -9.0 << -9.0 << 10 << 95;
  }
  void pixelsLandWhereTheScaleSays() {
    QFETCH(double, x1);
    QFETCH(double, y1);
    QFETCH(double, x2);
    QFETCH(double, y2);
    QFETCH(double, ux);
    QFETCH(double, uy);
    QFETCH(int, px);
    QFETCH(int, py);
    ImageCanvas c(QSize(200, 100));
    c.SetScale(x1, y1, x2, y2);
    c.SetForeColor(Rgb(255, 0, 0));
    c.PSet(ux, uy);
    QCOMPARE(Pixel(c, px, py), qRgb(255, 0, 0) & 0xFFFFFF);
    // PSet also moves the current point, which is reported in user units rather than pixels.
    QCOMPARE(c.CurrentX(), ux);
    QCOMPARE(c.CurrentY(), uy);
    // Nothing else was touched.
    int red = 0;
    // Counting red pixels over the whole image proves PSet set exactly one.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) red += Pixel(c, x, y) == (qRgb(255, 0, 0) & 0xFFFFFF);
    QCOMPARE(red, 1);
  }

  void linesBoxesAndColours() {
    ImageCanvas c(QSize(100, 100), Rgb(0, 192, 192));
    c.SetScale(0, 0, 100, 100);
    // Cls fills with the back colour passed to the constructor, (0, 192, 192).
    c.Cls();
    QCOMPARE(Pixel(c, 50, 50), qRgb(0, 192, 192) & 0xFFFFFF);
    c.SetForeColor(Rgb(0, 0, 255));
    c.FilledBox(10, 10, 20, 20);
    QCOMPARE(Pixel(c, 15, 15), qRgb(0, 0, 255) & 0xFFFFFF);
    QCOMPARE(Pixel(c, 25, 25), qRgb(0, 192, 192) & 0xFFFFFF);
    c.SetForeColor(Rgb(0, 0, 0));
    c.Line(30, 50, 70, 50);
    QCOMPARE(Pixel(c, 50, 50), 0u);
    // LineRel starts at the current point that Line left at (70, 50); with 1 px per unit it ends
    // at (70, 70), so (70, 60) turns black.
    c.LineRel(0, 20);
    QCOMPARE(Pixel(c, 70, 60), 0u);
    QVERIFY(c.TextWidth("Quorvane") > 0);
    QVERIFY(c.TextHeight("Q") > 0);
  }

  // Inverting twice restores the picture, whatever was under it.
  void invertTwiceRestores() {
    ImageCanvas c(QSize(120, 80), Rgb(0, 192, 192));
    // 120 units over 120 px and 80 units over 80 px: one pixel per unit, so pixel (20, 20) is user
    // (-40, 20), a corner of the box drawn below.
    c.SetScale(-60, 0, 60, 80);
    c.Cls();
    c.SetForeColor(Rgb(255, 255, 128));
    c.Line(-50, 10, 50, 70);
    c.Circle(0, 40, 20);
    const QImage before = c.image().copy();
    c.SetDrawMode(DrawMode::Invert);
    c.Box(-40, 20, 30, 60);
    c.Line(-60, 0, 60, 80);
    QVERIFY(c.image() != before);
    // In Invert mode a drawn pixel becomes the complement of what was under it.
    QCOMPARE(Pixel(c, 20, 20), ~before.pixel(20, 20) & 0xFFFFFF);
    // Drawing the same box and line a second time inverts each pixel they cover again, which
    // brings back the image copied before.
    c.Box(-40, 20, 30, 60);
    c.Line(-60, 0, 60, 80);
    QVERIFY(c.image() == before);
  }

  // The picture widget keeps what was drawn across resizes and reports the
  // mouse in user coordinates.
  void canvasWidgetPersistsAndMapsMouse() {
    CanvasWidget w(nullptr, Rgb(255, 255, 255));
    w.resize(100, 100);
    ImageCanvas& c = w.canvas();
    QCOMPARE(c.image().size(), QSize(100, 100));
    // 10 units over 100 px is 10 px per unit, y up, so the point (1, 9) lands on pixel (10, 10).
    c.SetScale(0, 10, 10, 0);  // y up
    c.SetForeColor(Rgb(0, 0, 0));
    c.PSet(1, 9);
    w.resize(150, 150);
    // Pixel (10, 10) is still black after the resize, so the drawing survived it.
    QCOMPARE(w.canvas().image().pixel(10, 10) & 0xFFFFFF, 0u);
    double gotX = -1, gotY = -1;
    connect(&w, &CanvasWidget::mouseDown, this, [&](int, double x, double y) {
      gotX = x;
      gotY = y;
    });
    w.show();
    QTest::mouseClick(&w, Qt::LeftButton, Qt::NoModifier, QPoint(75, 75));
    // After the resize the 10 units span 150 px (15 px per unit): pixel 75 is x = 5, and y = 10 -
    // 75 / 15 = 5.
    QCOMPARE(gotX, 5.0);
    QCOMPARE(gotY, 5.0);
  }

  void printerCanvasWritesOnePagePdf() {
    QTemporaryDir dir;
    const QString path = dir.filePath("device.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    {
      // The canvas lives in its own block, so it is destroyed before the file is opened and read.
      PrinterCanvas c(printer);
      QVERIFY(c.BeginDoc());
      QVERIFY(c.DeviceWidth() > 1000);
      c.SetScale(0, 0, 1000, 1000);
      c.MoveTo(100, 50);
      c.Print("Quorvane device");
      c.Line(100, 100, 900, 900);
      c.Arc(500, 500, 100, 0, 3.14159);
      c.EndDoc();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // A page object is written as "/Type /Page" followed by a newline or a space; counting both
    // forms leaves out "/Type /Pages" and should give one page.
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), qsizetype(1));
  }

  // The label is written and repainted only when its text changes, at most
  // once a display frame.
  void statusRepaintedOnlyWhenChanged() {
    QtHost host;
    CountingLabel label;
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    label.paints = 0;
    host.SetStatusLabelProvider([&label]() -> QLabel* { return &label; });
    // One frame clock paces every window: the frames of earlier pictures
    // are over first (no frame painted within the last one).
    QTRY_VERIFY_WITH_TIMEOUT(qv::gui::PaintPacer::FrameDue(), 10000);
    // Timing starts just before the first SetStatus, so the check after "Ready" knows whether that
    // change came within kStatusFrameMs of the first paint.
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    host.SetStatus("Updating tables...");
    QCOMPARE(label.text(), QString("Updating tables..."));
    QCOMPARE(host.statusRepaints(), 1);
    const int paints = label.paints;
    QVERIFY(paints >= 1);  // painted at once, without an event loop
    // Fifty identical texts cause no write and no repaint: both counts stay where they were.
    for (int i = 0; i < 50; ++i) host.SetStatus("Updating tables...");
    QCOMPARE(host.statusRepaints(), 1);
    QCOMPARE(label.paints, paints);
    // A change within a display frame of the last paint is in the label at
    // once and painted when the frame ends; a later one is painted at once.
    host.SetStatus("Ready");
    QCOMPARE(label.text(), QString("Ready"));
    QCOMPARE(QString::fromStdString(host.Status()), QString("Ready"));
    // A deferred repaint can be proven only while the frame is still open; on a slow machine the
    // frame may already be over and the count already 2.
    if (sinceFirst.elapsed() < qv::gui::QtHost::kStatusFrameMs) QCOMPARE(host.statusRepaints(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(host.statusRepaints(), 2, 1000);
    // Sleeping past a frame makes the next change a repaint at once, so the count reaches 3
    // without waiting.
    QTest::qSleep(qv::gui::QtHost::kStatusFrameMs + 5);
    host.SetStatus("Run terminated...");
    QCOMPARE(host.statusRepaints(), 3);
    // The label is destroyed before the host, so the provider is cleared first and the host is
    // left with no lambda pointing at it.
    host.SetStatusLabelProvider(nullptr);
  }

  void hostPumpsAndWaits() {
    QtHost host;
    // Constructing a QtHost makes qv::host() return it.
    QCOMPARE(&qv::host(), static_cast<Host*>(&host));
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // DoEvents pumps the pending events once, which runs the zero-delay timer.
    host.DoEvents();
    QVERIFY(ran);
    // A wait returns once an event arrived.
    bool woke = false;
    QTimer::singleShot(30, [&] { woke = true; });
    while (!woke) host.WaitEvents();
    QVERIFY(woke);
    // A paced wait serves the events that come during it (a click, a
    // timer) and then returns; a wait of 0 only pumps once.
    int served = 0;
    QTimer::singleShot(1, [&] { ++served; });
    QTimer::singleShot(5, [&] { ++served; });
    // Both timers, at 1 and 5 ms, fall within the 40 ms wait and are served before it returns.
    host.WaitEventsFor(40);
    QCOMPARE(served, 2);
    bool pumped = false;
    QTimer::singleShot(0, [&] { pumped = true; });
    host.WaitEventsFor(0);
    QVERIFY(pumped);
  }

  // The message box: title, icon, buttons and the default button that Enter
  // presses; the input box gives "" on Cancel.
  void messageAndInputBoxes() {
    QtHost host;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // MsgBox blocks in its own modal loop, so the box is inspected and answered from a timer
    // queued before the call.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      QTest::keyClick(box, Qt::Key_Return);
    });
    // The default button is the one Enter presses; here that gives No.
    QVERIFY(host.MsgBox("Current device is not saved. Proceed anyway?", "Attention!", MsgIcon::Question,
                        MsgButtons::YesNo, 2) == MsgResult::No);
    QCOMPARE(title, QString("Attention!"));
    QCOMPARE(text, QString("Current device is not saved. Proceed anyway?"));
    QCOMPARE(icon, QMessageBox::Question);
    QTimer::singleShot(0, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      QTest::keyClick(box, Qt::Key_Return);
    });
    // With no buttons given, the box has a single OK, which Return presses.
    QVERIFY(host.MsgBox("Wrong input file format!", "", MsgIcon::Exclamation) == MsgResult::Ok);
    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog);
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // Escape cancels the input box, which then gives an empty string rather than the default
    // "(Noname1)".
    QCOMPARE(host.InputBox("Group name", "New group", "(Noname1)"), std::string());
  }

  void fileFilter() {
    // Pipe-separated description and pattern pairs become Qt's descriptions joined by ";;"; a
    // pattern already shown in its description is not added again.
    QCOMPARE(QtFilter("Micromagnetics Data (*.zel)|*.zel|All Files (*.*)|*.*"),
             QString("Micromagnetics Data (*.zel);;All Files (*.*)"));
    // A description without its pattern gets "(*.dat)" appended.
    QCOMPARE(QtFilter("Data|*.dat"), QString("Data (*.dat)"));
    // A single entry with no pipe passes unchanged.
    QCOMPARE(QtFilter("Text (*.txt)"), QString("Text (*.txt)"));
  }

  void keyClasses_data() {
    QTest::addColumn<int>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    // Unsigned takes digits and the point only: "-3" loses the minus with one beep, and "1e5x"
    // loses e and x with two.
    QTest::newRow("unsigned digits") << int(BoxKeys::Unsigned) << "12.5" << "12.5" << 0;
    QTest::newRow("unsigned minus") << int(BoxKeys::Unsigned) << "-3" << "3" << 1;
    QTest::newRow("unsigned letters") << int(BoxKeys::Unsigned) << "1e5x" << "15" << 2;
    QTest::newRow("signed minus") << int(BoxKeys::Signed) << "-3.5" << "-3.5" << 0;
    // Signed takes the minus but not the comma.
    QTest::newRow("signed comma") << int(BoxKeys::Signed) << "3,5" << "35" << 1;
    QTest::newRow("any key") << int(BoxKeys::Any) << "ab-1,2" << "ab-1,2" << 0;
  }
  void keyClasses() {
    QFETCH(int, keys);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    QtHost host;
    NumericBox box(static_cast<BoxKeys>(keys));
    box.show();
    QTest::keyClicks(&box, typed);
    QCOMPARE(box.text(), shown);
    QCOMPARE(host.beeps(), beeps);
    // Backspace is always taken.
    QTest::keyClick(&box, Qt::Key_Backspace);
    // Backspace removes the last character and adds no beep.
    QCOMPARE(box.text(), shown.left(shown.size() - 1));
    QCOMPARE(host.beeps(), beeps);
  }

  // Whatever enters a filtered box otherwise than by a typed key passes the
  // same filter whole, or is refused with a beep: Ctrl+V, Shift+Insert, the
  // context menu's Paste, a drop.
  void pasteDropAndMenuPassTheKeyFilter_data() {
    QTest::addColumn<int>("keys");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // The leading space and trailing newline are dropped, so " 2.5\n" shows as "2.5".
    QTest::newRow("unsigned number") << int(BoxKeys::Unsigned) << " 2.5\n" << "2.5";
    // Text with a refused character is refused whole: the box keeps its "7".
    QTest::newRow("unsigned minus") << int(BoxKeys::Unsigned) << "-5" << "7";
    QTest::newRow("unsigned letters") << int(BoxKeys::Unsigned) << "1e3" << "7";
    QTest::newRow("signed minus") << int(BoxKeys::Signed) << "-5" << "-5";
    QTest::newRow("any key") << int(BoxKeys::Any) << "ab-1" << "ab-1";
  }
  void pasteDropAndMenuPassTheKeyFilter() {
    QFETCH(int, keys);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QtHost host;
    NumericBox box(static_cast<BoxKeys>(keys));
    box.show();
    QApplication::setActiveWindow(&box);
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // The rows whose expected text is "7" are the refused ones; each way of entering the text then
    // beeps once.
    const int refused = shown == "7" ? 1 : 0;
    QApplication::clipboard()->setText(pasted);
    // "7", selected, is replaced whole by an accepted paste.
    auto fresh = [&box] {
      box.setText("7");
      box.selectAll();
    };
    fresh();
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box.text(), shown);
    fresh();
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(box.text(), shown);
    fresh();
    // The context menu runs inside sendEvent, so the Paste entry is found and triggered from a
    // timer queued beforehand.
    QTimer::singleShot(0, [] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      QAction* paste = nullptr;
      for (QAction* a : menu->actions())
        if (a->text().startsWith("&Paste")) paste = a;
      QVERIFY(paste);
      paste->trigger();
      menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&box, &menuEvent);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(box.text(), shown);
    // The drop goes into an empty box, so a refused drop leaves it empty and an accepted one shows
    // the filtered text.
    box.setText("");
    QMimeData dragged;
    dragged.setText(pasted);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &drop);
    QCOMPARE(box.text(), refused ? QString() : shown);
    // Four ways of entering the text (Ctrl+V, Shift+Insert, the menu's Paste, the drop), each
    // beeping once when refused.
    QCOMPARE(host.beeps(), 4 * refused);
  }

  void leaveRule_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("reformat") << "######0.0#" << "12.345" << "12.35";
    // The picture's decimal places give an integer a decimal.
    QTest::newRow("integer gets a decimal") << "######0.0#" << "7" << "7.0";
    QTest::newRow("empty") << "######0.0#" << "" << "0.0";
    // With no picture the typed text is kept as it is.
    QTest::newRow("keep as typed") << "" << "1.50" << "1.50";
  }
  void leaveRule() {
    QFETCH(QString, picture);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    NumericBox box(BoxKeys::Unsigned);
    box.SetLeavePicture(picture.toStdString());
    int lefts = 0;
    connect(&box, &NumericBox::left, this, [&] { ++lefts; });
    box.setText(typed);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&box, &out);
    QCOMPARE(box.text(), shown);
    // The left signal fires once for the single focus loss.
    QCOMPARE(lefts, 1);
  }

  void buttons3D() {
    PushButton3D b("&Apply");
    CheckBox3D c("Hx");
    int clicks = 0;
    connect(&b, &QPushButton::clicked, this, [&] { ++clicks; });
    b.click();
    c.click();
    // Only the push button's clicked signal is counted; clicking the check box checks it.
    QCOMPARE(clicks, 1);
    QVERIFY(c.isChecked());
    QCOMPARE(b.text(), QString("&Apply"));
  }
};

QTEST_MAIN(PlatformTest)
#include "platform_test.moc"
