// Picking on the device picture in the running window: a click marks the
// element with four black handles, Zoom and a drag zoom to the band (shown
// over the picture, never drawn into it), a right click hands the element
// report to the results window beside the picture, and a double click opens
// the group editor on the element's group.
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QScreen>
#include <QMdiSubWindow>
#include <QtTest>
#include <string>
#include <vector>

#include "gui/view/device_window.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "device_window_fixture.h"
#include "scripted_qt_host.h"
#include "view/device_drawing.h"
#include "view/element_report.h"
#include "view/picking.h"
#include "view/view_state.h"

using qv::gui::LayerDisplay;

namespace {

constexpr int32_t kOutline = qv::Rgb(0, 0, 255);

void CleanProgram() {
  qv::ResetRunSettings();
  qv::ResetProgramState();
  qv::ResetViewState();
  qv::ResetPickState();
  qv::ViewToResults = qv::ViewResultsHooks{};
  qv::ViewToEditors = qv::ViewEditorHooks{};
}

// One group with one element, 3000 x 1000 x 1000 nm, its near face from
// x = -1500 to 1500 and from y = 500 to 1500 in the front view.
void OneElementDesign() {
  qv::GroupRec g;
  qv::ElemRec e;
  e.Name = "Free layer";
  e.AbsX = -1500, e.AbsY = 0, e.AbsZ = 500;
  e.Length = 3000, e.Width = 1000, e.Thickness = 1000;
  e.MagnetType = qv::kMagnetic;
  e.Ms = 800;
  e.Mx = 1;
  e.ArrowDensity = 2;
  e.OutlineColor = kOutline;
  e.ArrowColor = qv::Rgb(255, 0, 0);
  g.Elements = {e};
  g.NumElems = 1;
  qv::ProbDef.Groups = {g};
  qv::ProbDef.NumGroups = 1;
}

struct Fixture : qv::test::DeviceWindowFixture<> {
  Fixture() {
    OneElementDesign();
    qv::View.ViewDir = qv::kViewFront;
    device->ShowWindow();
    QCoreApplication::processEvents();
    device->ApplyLayout();
    qv::DrawDevice();
    QCoreApplication::processEvents();
  }
  // The picture's pixel of a user coordinate.
  QPoint At(double x, double y) const {
    qv::gui::ImageCanvas& c = device->Layerpic->canvas();
    return QPoint(static_cast<int>(std::lround(c.ToDeviceX(x))),
                  static_cast<int>(std::lround(c.ToDeviceY(y))));
  }
  QImage Image() const { return device->Layerpic->canvas().image(); }
};

QString ScreenshotDir() {
  const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
  if (!dir.isEmpty()) QDir().mkpath(dir);
  return dir;
}

bool IsBlack(const QImage& image, QPoint p) { return image.pixel(p) == qRgb(0, 0, 0); }

}  // namespace

class DevicePickingTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { CleanProgram(); }
  void cleanup() { CleanProgram(); }

  void clickMarksFourBlackHandles() {
    Fixture f;
    for (const QPoint p : {f.At(-1500, 500), f.At(1500, 1500)}) QVERIFY(!IsBlack(f.Image(), p));
    QTest::mouseClick(f.device->Layerpic, Qt::LeftButton, {}, f.At(0, 1000));
    const QImage image = f.Image();
    // Corners 0, 1, 5 and 6 of the near face.
    for (const QPoint p : {f.At(-1500, 500), f.At(1500, 500), f.At(1500, 1500), f.At(-1500, 1500)})
      QVERIFY2(IsBlack(image, p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    QVERIFY(!IsBlack(image, f.At(0, 1000)));
    const QString dir = ScreenshotDir();
    if (!dir.isEmpty()) QVERIFY(f.device->grab().save(dir + "/LayerDisplay_picked.png"));

    // A click beside the element redraws without handles.
    QTest::mouseClick(f.device->Layerpic, Qt::LeftButton, {}, f.At(3000, 2500));
    QVERIFY(!IsBlack(f.Image(), f.At(-1500, 500)));
  }

  void zoomAndDragZoomsToTheBand() {
    Fixture f;
    QTest::mouseClick(f.device->SScmdZoom, Qt::LeftButton);
    QCOMPARE(qv::Pick.ZoomState, static_cast<int16_t>(qv::kZoomArmed));
    QCOMPARE(f.device->Layerpic->cursor().shape(), Qt::CrossCursor);
    const QPoint a = f.At(-2000, 200), b = f.At(2000, 1800);
    const QImage before = f.Image();
    QTest::mousePress(f.device->Layerpic, Qt::LeftButton, {}, b);
    QTest::mouseMove(f.device->Layerpic, a);
    QCoreApplication::processEvents();
    // The band shows over the picture and is not in its image.
    const QImage shown = f.device->Layerpic->grab().toImage();
    const QPoint edge((a.x() + b.x()) / 2, a.y());
    QVERIFY(shown.pixel(edge) != before.pixel(edge));
    QCOMPARE(f.Image(), before);
    QTest::mouseRelease(f.device->Layerpic, Qt::LeftButton, {}, a);
    QCOMPARE(qv::Pick.ZoomState, static_cast<int16_t>(qv::kZoomIdle));
    QCOMPARE(qv::ViewWin.WinLeft, static_cast<double>(qv::Pick.BandEndX));
    QVERIFY(std::fabs(qv::ViewWin.WinLeft - -2000) < 20);
    QVERIFY(std::fabs(qv::ViewWin.WinRight - 2000) < 20);
    QVERIFY(std::fabs(qv::ViewWin.WinTop - 200) < 20);
    QVERIFY(std::fabs(qv::ViewWin.WinBottom - 1800) < 20);
    QCOMPARE(f.device->Layerpic->canvas().ScaleLeft(), qv::ViewWin.WinLeft);
    QCOMPARE(f.device->Layerpic->cursor().shape(), Qt::ArrowCursor);
    // Zoomed in on the element: its outline runs through the band's corner
    // region, and the band has left nothing behind.
    QVERIFY(f.At(-1500, 500).x() > 0);
    QVERIFY(f.Image().pixel(f.At(-1500, 1000)) == qRgb(0, 0, 255));
    QVERIFY(!IsBlack(f.Image(), f.At(-1500, 500)));
    const QString dir = ScreenshotDir();
    if (!dir.isEmpty()) QVERIFY(f.device->grab().save(dir + "/LayerDisplay_zoomed.png"));
  }

  void rightClickOpensTheReportBesideThePicture() {
    Fixture f;
    struct Shown {
      std::string caption, text;
      int left, top;
    };
    std::vector<Shown> shown;
    qv::ViewToResults.ShowReportText = [&](const std::string& c, const std::string& t, int l,
                                           int tp) {
      shown.push_back({c, t, l, tp});
    };
    QTest::mouseClick(f.device->Layerpic, Qt::RightButton, {}, f.At(0, 1000));
    QCOMPARE(static_cast<int>(shown.size()), 1);
    QCOMPARE(QString::fromStdString(shown[0].caption), "Group 0: Free layer" + QString(40, ' '));
    // Beside the picture: its right edge in the main window's area.
    QMdiSubWindow* sub = f.device->subWindow();
    QCOMPARE(shown[0].left,
             f.device->Layerpic->mapTo(sub, QPoint(f.device->Layerpic->width(), 0)).x() + sub->x());
    QCOMPARE(shown[0].top,
             static_cast<int>(QApplication::primaryScreen()->geometry().height() * 1.5 / 7));
    QVERIFY(QString::fromStdString(shown[0].text).startsWith("DESCRIPTION: Free layer"));
  }

  void doubleClickOpensTheGroupEditor() {
    Fixture f;
    std::vector<int> groups, elements;
    qv::ViewToEditors.EditGroup = [&](int16_t g) {
      groups.push_back(g);
      return 1;
    };
    qv::ViewToEditors.SelectElement = [&](int16_t e) { elements.push_back(e); };
    // The platform's order: down, up, double click, up.
    const QPoint p = f.At(0, 1000);
    QTest::mouseClick(f.device->Layerpic, Qt::LeftButton, {}, p);
    QTest::mouseDClick(f.device->Layerpic, Qt::LeftButton, {}, p);
    QCOMPARE(qv::Pick.LayerDblClick, static_cast<int16_t>(-1));
    QTest::mouseRelease(f.device->Layerpic, Qt::LeftButton, {}, p);
    QCOMPARE(groups, std::vector<int>{0});
    QCOMPARE(elements, std::vector<int>{0});
    QCOMPARE(qv::Pick.LayerDblClick, static_cast<int16_t>(0));
  }
};

QTEST_MAIN(DevicePickingTest)
#include "device_picking_test.moc"
