// The device drawing in the running program: a two-group design drawn in
// the four views with its magnetization arrows (screenshots), the printed
// page with its three-line title band, and the picture cleared for a design
// without groups.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <string>
#include <vector>

#include "engine/device_preprocess.h"
#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/platform/printer_canvas.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/palette.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "main_window_fixture.h"
#include "scripted_qt_host.h"
#include "view/device_drawing.h"
#include "view/view_state.h"

namespace {

// Outline and arrow colours of the fixture, one per element, so that each
// element can be found in the picture.
constexpr int32_t kFreeColour = qv::Rgb(0, 0, 255);
constexpr int32_t kSpacerColour = qv::Rgb(128, 128, 128);
constexpr int32_t kPinnedColour = qv::Rgb(0, 160, 0);
constexpr int32_t kPillarColour = qv::Rgb(200, 0, 200);
constexpr int32_t kSoftColour = qv::Rgb(128, 64, 0);
constexpr int32_t kArrowsA = qv::Rgb(255, 0, 0);
constexpr int32_t kArrowsB = qv::Rgb(255, 128, 0);

void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::ResetViewState();
}

qv::ElemRec Element(const qv::GroupRec& g, float l, float w, float t, float azimDeg, float polarDeg,
                    int16_t magnetType, int32_t outline, int32_t arrows, int16_t density) {
  qv::ElemRec e = qv::NewElement(g);
  e.Length = l, e.Width = w, e.Thickness = t;
  e.MagnetType = magnetType;
  e.MagAzim = azimDeg;
  e.MagPolar = polarDeg;
  e.IsNew = -1;
  qv::ApplyInitialDirection(e);
  e.OutlineColor = outline;
  e.ArrowColor = arrows;
  e.ArrowDensity = density;
  return e;
}

// Group A: a free layer along +x (three arrows a side), a nonmagnetic
// spacer and a smaller pinned layer at azimuth 135, polar 60 degrees with a
// pinning field and an anisotropy axis.  Group B, behind group A (3000 nm
// further along y, about the same x): a pillar magnetized along +z over a soft magnet at
// half its Ms, magnetized along -y.  Sizes in nm.
void BuildFixtureDesign() {
  qv::ProbDef.Desc = "Spin valve and pillar";
  qv::GroupTitleText = "Spin valve and pillar, two groups";
  {
    qv::GroupRec g;
    qv::NewGroup(g);
    g.Title = "Spin valve";
    g.OriginX = -5000;
    g.Elements.clear();
    g.Elements.push_back(Element(g, 4000, 2000, 400, 0, 90, qv::kMagnetic, kFreeColour, kArrowsA, 3));
    g.Elements.push_back(Element(g, 4000, 2000, 200, 0, 90, qv::kNonmagnetic, kSpacerColour, kArrowsA, 2));
    qv::ElemRec pinned = Element(g, 3000, 1600, 400, 135, 60, qv::kMagnetic, kPinnedColour, kArrowsA, 2);
    pinned.RelX = 500;
    pinned.RelY = 200;
    pinned.PinField = 200;
    pinned.PinAzim = 180;
    pinned.PinPolar = 90;
    pinned.AnisField = 10;
    pinned.AnisAzim = 0;
    pinned.AnisPolar = 90;
    g.Elements.push_back(pinned);
    g.NumElems = 3;
    qv::AppendGroup(qv::ProbDef, g);
  }
  {
    qv::GroupRec g;
    qv::NewGroup(g);
    g.Title = "Pillar";
    g.OriginX = 500;
    g.OriginY = 3000;
    g.OriginZ = -1000;  // back to the top of the first group
    g.Elements.clear();
    g.Elements.push_back(Element(g, 2000, 2000, 800, 0, 0, qv::kMagnetic, kPillarColour, kArrowsB, 2));
    qv::ElemRec soft = Element(g, 2000, 2000, 200, 270, 90, qv::kSoftMagnet, kSoftColour, kArrowsB, 2);
    soft.SoftMs = soft.Ms / 2;
    g.Elements.push_back(soft);
    g.NumElems = 2;
    qv::AppendGroup(qv::ProbDef, g);
  }
  qv::PlaceElements();
}

struct Blob {
  int count = 0;
  double sumX = 0;
  double centreX() const { return count ? sumX / count : 0; }
};

// The pixels of one colour (0x00BBGGRR) in the picture.
Blob Find(const QImage& image, int32_t colour) {
  const QRgb want = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  Blob b;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF)) ++b.count, b.sumX += x;
  return b;
}

// Every pixel in the canvas's back colour.
bool AllBackground(const qv::gui::ImageCanvas& canvas) {
  const QImage& image = canvas.image();
  const int32_t c = canvas.BackColor();
  const QRgb back = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (back & 0xFFFFFF)) return false;
  return true;
}

qsizetype PdfPages(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray pdf = f.readAll();
  if (!pdf.startsWith("%PDF")) return -1;
  return pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
         pdf.count("/Type /Page>");
}

// A printer that also records the text lines it is given, in user units.
class TextRecordingPrinter : public qv::gui::PrinterCanvas {
 public:
  using PrinterCanvas::PrinterCanvas;
  struct Line {
    double x, y;
    std::string text;
  };
  std::vector<Line> lines;

 protected:
  void DoText(double x, double y, std::string_view text) override {
    lines.push_back({x, y, std::string(text)});
    PrinterCanvas::DoText(x, y, text);
  }
};

// The program's main window with a two-group design accepted, as after an
// Open: the device window shown and drawn.
struct App : qv::test::ShownMainWindow<> {
  App() : ShownMainWindow(1600, 1000) {
    BuildFixtureDesign();
    qv::FileHooks.ResetProbDef();
    // A picture large enough to read in the screenshots, redrawn and fitted.
    device().subWindow()->setGeometry(0, 0, 1400, 900);
    QCoreApplication::processEvents();
    device().ZoomOutClick();
    QCoreApplication::processEvents();
  }
  qv::gui::LayerDisplay& device() { return *w.deviceWindow(); }
  qv::gui::ImageCanvas& canvas() { return device().Layerpic->canvas(); }
  const QImage& picture() { return canvas().image(); }
};

// A left click on a picture at the point (x, y) of its user scale.
void Click(qv::gui::CanvasWidget* widget, double x, double y) {
  const qv::gui::ImageCanvas& c = widget->canvas();
  const QPointF at((x - c.ScaleLeft()) / c.ScaleWidth() * c.DeviceWidth(),
                   (y - c.ScaleTop()) / c.ScaleHeight() * c.DeviceHeight());
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
}

// The folder for screenshots (made when missing); empty: none are saved.
QString ScreenshotDir() {
  const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  if (!dir.isEmpty()) QDir().mkpath(dir);
  return dir;
}

}  // namespace

class DeviceDrawingAppTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { CleanProgram(); }
  void cleanup() {
    qv::gui::ProgramPrinter().setOutputFileName(QString());
    CleanProgram();
  }

  void fourViewsWithArrows_data() {
    QTest::addColumn<int>("view");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("file");
    QTest::newRow("front") << 1 << "Z-X Front View" << "device_view_1_front.png";
    QTest::newRow("back") << 2 << "Z-X Back View" << "device_view_2_back.png";
    QTest::newRow("right") << 3 << "Z-Y Right View" << "device_view_3_right.png";
    QTest::newRow("left") << 4 << "Z-Y Left View" << "device_view_4_left.png";
  }
  // Each view drawn and fitted: every element's outline and both groups'
  // arrows in the picture, the whole device inside the view window, the
  // captions of the view and the scale; the groups swap sides between the
  // front and back views and between the right and left views.
  void fourViewsWithArrows() {
    QFETCH(int, view);
    QFETCH(QString, caption);
    QFETCH(QString, file);
    App app;
    QVERIFY(app.device().subWindow()->isVisible());
    QCOMPARE(app.device().subWindow()->windowTitle(), QString("Spin valve and pillar"));
    QVERIFY(qv::Checks.ArrowFlag);
    QVERIFY(app.w.action("ArrowFlag")->isChecked());

    app.device().ViewButtonClick(static_cast<int16_t>(view));
    app.device().ZoomOutClick();
    QCoreApplication::processEvents();
    QCOMPARE(int(qv::View.ViewDir), view);
    QCOMPARE(app.device().CurrentView->text(), caption);
    QCOMPARE(app.device().txtScale->text(), QString("Scale (X:Z): 1:1"));

    // The depth recedes upward above z = 0, so the fit widened the window.
    const qv::ViewWindow& win = qv::ViewWin;
    QVERIFY(win.WinTop < win.FullWinTop);
    const double tolX = 1e-6 * (win.WinRight - win.WinLeft), tolY = 1e-6 * (win.WinBottom - win.WinTop);
    for (int g = 0; g < qv::ProbDef.NumGroups; ++g) {
      const qv::GroupRec& grp = qv::ProbDef.Groups[static_cast<size_t>(g)];
      for (int e = 0; e < grp.NumElems; ++e) {
        const qv::ElemRec& el = grp.Elements[static_cast<size_t>(e)];
        for (int c = 0; c < 8; ++c) {
          QVERIFY2(el.CornerX[c] >= win.WinLeft - tolX && el.CornerX[c] <= win.WinRight + tolX,
                   qPrintable(QString("group %1 element %2 corner %3 x").arg(g).arg(e).arg(c)));
          QVERIFY2(el.CornerY[c] >= win.WinTop - tolY && el.CornerY[c] <= win.WinBottom + tolY,
                   qPrintable(QString("group %1 element %2 corner %3 y").arg(g).arg(e).arg(c)));
        }
      }
    }

    const QImage image = app.picture();
    for (int32_t c : {kFreeColour, kSpacerColour, kPinnedColour, kPillarColour, kSoftColour})
      QVERIFY2(Find(image, c).count > 40, qPrintable(QString("outline colour %1").arg(c, 6, 16)));
    const Blob arrowsA = Find(image, kArrowsA), arrowsB = Find(image, kArrowsB);
    QVERIFY(arrowsA.count > 20);
    QVERIFY(arrowsB.count > 10);

    // Group B lies behind group A (larger y): right of it in the front and
    // right views, left of it in the back and left views.
    const double side = Find(image, kPillarColour).centreX() - Find(image, kFreeColour).centreX();
    QCOMPARE(side > 0, view == 1 || view == 3);
    QVERIFY(std::abs(side) > 20);

    const QString dir = ScreenshotDir();
    if (!dir.isEmpty()) QVERIFY(app.device().grab().save(dir + "/" + file));
  }

  // Clicks on the field views' pictures reach the field controls: the
  // polar/size view at (3, -4) shows magnitude 5 at a polar angle of 36.87
  // degrees and the "Single" method; the azimuth view at (1, -1) shows an
  // azimuth of 315 degrees and keeps the magnitude.  Both views then show
  // the field.
  void fieldViewClicks() {
    App app;
    Click(app.device().AzimView, 3, -4);
    QCOMPARE(app.device().DispMag->text(), QString("5.0"));
    QCOMPARE(app.device().DispAzimAngle->text(), QString("36.87"));
    QCOMPARE(app.device().lblRunMethod->text(), QString("Single"));
    QCOMPARE(int(qv::Run.RunMethod), int(qv::kRunSingle));
    Click(app.device().XYView, 1, -1);
    QCOMPARE(app.device().DispPolAngle->text(), QString("315.0"));
    QCOMPARE(app.device().DispMag->text(), QString("5.0"));  // the magnitude stays
    QCoreApplication::processEvents();
    const QString dir = ScreenshotDir();
    if (!dir.isEmpty()) QVERIFY(app.device().grab().save(dir + "/device_field_clicks.png"));
  }

  // Every overlay on (pinning field, anisotropy axis, coordinate axes): the
  // light-cyan pinning arrow and the light-yellow anisotropy axis appear.
  void allOverlaysScreenshot() {
    App app;
    for (const char* name : {"PinHFlag", "UniMAFlag", "CoAxFlag"}) app.w.OverlayClick(name);
    QVERIFY(qv::Checks.PinHFlag && qv::Checks.UniMAFlag && qv::Checks.CoAxFlag);
    app.device().ViewButtonClick(qv::kViewFront);
    QCoreApplication::processEvents();
    const QImage image = app.picture();
    QVERIFY(Find(image, qv::PaletteColour(11)).count > 10);
    QVERIFY(Find(image, qv::PaletteColour(14)).count > 10);
    const QString dir = ScreenshotDir();
    if (!dir.isEmpty()) QVERIFY(app.device().grab().save(dir + "/device_all_overlays.png"));
  }

  // File > Print into a PDF: one page, no message; the title band holds
  // the group title, the view's caption and the scale caption, one under
  // the other at the window's left edge, above the drawing.
  void printToPdf() {
    App app;
    app.device().ViewButtonClick(qv::kViewBack);
    app.device().ZoomOutClick();
    QVERIFY(app.w.action("mnuPrint")->isEnabled());
    QTemporaryDir tmp;
    const QString path = tmp.filePath("device.pdf");
    QPrinter& printer = qv::gui::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    app.w.action("mnuPrint")->trigger();
    QVERIFY(app.host.messages.empty());
    QCOMPARE(PdfPages(path), qsizetype(1));

    const qv::ViewWindow before = qv::ViewWin;
    TextRecordingPrinter recording(printer);
    printer.setOutputFileName(tmp.filePath("recorded.pdf"));
    qv::DrawDevice(recording, qv::View.ViewDir, 1);
    QVERIFY(app.host.messages.empty());
    QCOMPARE(PdfPages(tmp.filePath("recorded.pdf")), qsizetype(1));
    QCOMPARE(recording.lines.size(), size_t(3));
    QCOMPARE(QString::fromStdString(recording.lines[0].text), QString("Spin valve and pillar, two groups"));
    QCOMPARE(QString::fromStdString(recording.lines[1].text), QString("Z-X Back View"));
    QCOMPARE(QString::fromStdString(recording.lines[2].text), QString("Scale (X:Z): 1:1"));
    for (const auto& l : recording.lines) {
      QCOMPARE(l.x, before.WinLeft);
      QVERIFY(l.y < before.WinTop);
    }
    QVERIFY(recording.lines[0].y < recording.lines[1].y && recording.lines[1].y < recording.lines[2].y);
    // Printing leaves the screen's view window as it was.
    QCOMPARE(qv::ViewWin.WinLeft, before.WinLeft);
    QCOMPARE(qv::ViewWin.WinTop, before.WinTop);
    QCOMPARE(qv::ViewWin.WinBottom, before.WinBottom);

    const QString dir = ScreenshotDir();
    if (!dir.isEmpty()) {
      QFile::remove(dir + "/device_print.pdf");
      QVERIFY(QFile::copy(path, dir + "/device_print.pdf"));
    }
  }

  // With every overlay on, the coordinate axes widened the window at the
  // screen drawing already: the print uses that same window and leaves it.
  void printWithAllOverlays() {
    App app;
    for (const char* name : {"PinHFlag", "UniMAFlag", "CoAxFlag"}) app.w.OverlayClick(name);
    qv::DrawDevice();
    const qv::ViewWindow shown = qv::ViewWin;
    QTemporaryDir tmp;
    QPrinter& printer = qv::gui::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath("overlays.pdf"));
    app.w.mnuprint_Click();
    QVERIFY(app.host.messages.empty());
    QCOMPARE(PdfPages(tmp.filePath("overlays.pdf")), qsizetype(1));
    QCOMPARE(qv::ViewWin.WinLeft, shown.WinLeft);
    QCOMPARE(qv::ViewWin.WinRight, shown.WinRight);
    QCOMPARE(qv::ViewWin.WinTop, shown.WinTop);
    QCOMPARE(qv::ViewWin.WinBottom, shown.WinBottom);
    const QString dir = ScreenshotDir();
    if (!dir.isEmpty()) {
      QFile::remove(dir + "/device_print_overlays.pdf");
      QVERIFY(QFile::copy(tmp.filePath("overlays.pdf"), dir + "/device_print_overlays.pdf"));
    }
  }

  // A printer that cannot start a document (a PDF in a missing folder):
  // a message says so and the picture on the screen is untouched.
  void printThatCannotStartShowsMessage() {
    App app;
    const QImage shown = app.picture();
    QTemporaryDir tmp;
    QPrinter& printer = qv::gui::ProgramPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath("missing/folder/device.pdf"));
    app.w.mnuprint_Click();
    QCOMPARE(app.host.messages.size(), size_t(1));
    QVERIFY(app.host.messages[0].text.find("could not be printed") != std::string::npos);
    QVERIFY(app.picture() == shown);
  }

  // Accepting the design draws it and fits it: the view window is then the
  // fitted one, so the next redraw (a view button, a run step, a print)
  // shows the same picture.
  void acceptLeavesFittedWindow() {
    qv::test::ShownMainWindow<> app(1600, 1000);
    BuildFixtureDesign();
    qv::FileHooks.ResetProbDef();
    QCoreApplication::processEvents();
    QVERIFY(qv::ViewWin.FitWinTop < qv::ViewWin.FullWinTop);  // the device needed the fit
    const QImage accepted = app.w.deviceWindow()->Layerpic->canvas().image();
    QCOMPARE(qv::ViewWin.WinTop, qv::ViewWin.FitWinTop);
    qv::DrawDevice();
    QVERIFY(app.w.deviceWindow()->Layerpic->canvas().image() == accepted);
  }

  // A design without groups clears the picture: accepted as the problem,
  // and drawn again directly.
  void noGroupsClearsPicture() {
    App app;
    QVERIFY(!AllBackground(app.canvas()));
    qv::NewProblem(qv::ProbDef);
    QCOMPARE(int(qv::ProbDef.NumGroups), 0);
    qv::FileHooks.ResetProbDef();
    QCoreApplication::processEvents();
    QVERIFY(AllBackground(app.canvas()));

    BuildFixtureDesign();
    qv::DrawDevice();
    QVERIFY(!AllBackground(app.canvas()));
    qv::NewProblem(qv::ProbDef);
    qv::DrawDevice();
    QVERIFY(AllBackground(app.canvas()));
    const QString dir = ScreenshotDir();
    if (!dir.isEmpty()) QVERIFY(app.device().grab().save(dir + "/device_no_groups.png"));
  }
};

QTEST_MAIN(DeviceDrawingAppTest)
#include "device_drawing_app_test.moc"
