// A horizontal scale of 2 set in the Scale Factors dialog (typed and
// applied as a user does) on screens of 800 x 600 and 1024 x 768, the main
// window maximised: the device is drawn twice as wide from its left edge
// (at x = 0) in the view window it had, so it runs on to the picture's
// right edge and is cut there by the picture only, nowhere before it;
// Zoom out then shows the whole device inside the picture.  (At 800 x 600
// the picture, half the device window's width, ends about 285 pixels into
// the window, where the drawing stops at a scale of 2.)
#include <QImage>
#include <QMdiSubWindow>
#include <QScreen>
#include <QtTest>

#include "editors_fixture.h"
#include "gui/platform/image_canvas.h"
#include "gui/platform/numeric_box.h"
#include "gui/view/device_window.h"
#include "gui/view/view_dialog_windows.h"
#include "loop_run_fixture.h"
#include "maximised_main_window.h"
#include "model/program_state.h"
#include "screen_sizes.h"
#include "screenshot.h"
#include "support/clean_program.h"
#include "view/view_state.h"

namespace {

using App = qv::test::MaximisedMainWindow;

constexpr int kWaitMs = 30000;

QString ScreenName() {
  const QSize s = QGuiApplication::primaryScreen()->size();
  return QString("%1x%2").arg(s.width()).arg(s.height());
}

// The columns of the picture that hold the drawing (pixels of another
// colour than the picture's first one, its background), as [first, last];
// (-1, -1) when it is blank.
std::pair<int, int> DrawnColumns(const QImage& image) {
  const QRgb back = image.pixel(0, image.height() - 1);
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != back) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

QString Columns(std::pair<int, int> c, int width) {
  return QString("columns %1 .. %2 of %3").arg(c.first).arg(c.second).arg(width);
}

}  // namespace

class ScaledDeviceDrawingTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
      QCOMPARE(QGuiApplication::primaryScreen()->size(), qv::test::TestScreenSize());
  }
  void init() { qv::test::ResetProgram(); }
  void cleanup() {
    qv::ProbDef.Dirty = 0;
    qv::test::ResetProgram();
  }

  void scaleOfTwoRunsToThePictureEdgeAndZoomOutFitsIt() {
    App app;
    qv::test::AcceptLoopDesign(true);  // one 200 x 100 x 10 nm element at x = 0
    qv::gui::LayerDisplay* device = app.device();
    QTRY_VERIFY_WITH_TIMEOUT(app.dev()->isVisible(), kWaitMs);
    qv::gui::ImageCanvas& pic = device->Layerpic->canvas();
    const int width = pic.image().width();
    const auto one = DrawnColumns(pic.image());
    QVERIFY2(one.first > 0 && one.second < width - 1, qPrintable(Columns(one, width)));
    const double left = pic.ScaleLeft(), across = pic.ScaleWidth();

    QVERIFY(qv::test::InModal<qv::gui::ScaleFactorsDialog>(
        [&] { QTest::mouseClick(device->Scale_Factor_Button, Qt::LeftButton); },
        [&](qv::gui::ScaleFactorsDialog& d) {
          d.X_Scale->setFocus();
          d.X_Scale->selectAll();
          QTest::keyClicks(d.X_Scale, "2");
          QTest::mouseClick(d.ApplyButton, Qt::LeftButton);
          QTRY_VERIFY_WITH_TIMEOUT(!d.isVisible(), kWaitMs);
        }));
    QCOMPARE(qv::View.XScale, 2.0);
    QCOMPARE(device->txtScale->text(), QString("Scale (X:Z): 2:1"));
    // The view window as it was; the drawing from the same left edge on to
    // the picture's last column.
    QCOMPARE(pic.ScaleLeft(), left);
    QCOMPARE(pic.ScaleWidth(), across);
    const auto two = DrawnColumns(pic.image());
    QVERIFY2(std::abs(two.first - one.first) <= 1 && two.second == width - 1,
             qPrintable(Columns(one, width) + " at 1, " + Columns(two, width) + " at 2"));
    qInfo("%s: the picture is %d pixels wide, %d into the device window", qPrintable(ScreenName()),
          width, device->Layerpic->mapTo(app.dev(), QPoint(width, 0)).x());
    qv::test::SaveScreenshot(*app.dev(), "scale_two_" + ScreenName());

    QTest::mouseClick(device->SScmdZoomOut, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pic.ScaleWidth() != across, kWaitMs);
    const auto fitted = DrawnColumns(pic.image());
    QVERIFY2(fitted.first > 0 && fitted.second < width - 1, qPrintable(Columns(fitted, width)));
    qv::test::SaveScreenshot(*app.dev(), "scale_two_zoomed_out_" + ScreenName());
  }
};

QV_TEST_MAIN_ON_SMALL_SCREENS(ScaledDeviceDrawingTest)
#include "scaled_device_drawing_test.moc"
