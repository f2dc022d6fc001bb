// A window picture that keeps its drawing until it paints (the frame
// clock on) ends with the pixels of drawing every primitive at once: a
// curve kept whole, a figure kept whole with its text, and primitives kept
// across a resize of a picture that has no image yet.
#include <QtTest>
#include <functional>
#include <memory>

#include "gui/platform/image_canvas.h"
#include "gui/platform/paint_pacer.h"

using qv::Canvas;
using qv::CurvePoints;
using qv::Rgb;
using qv::gui::ImageCanvas;
using qv::gui::PaintPacer;

namespace {

constexpr int32_t kRed = Rgb(128, 0, 0);

std::shared_ptr<CurvePoints> Zigzag(int n) {
  auto points = std::make_shared<CurvePoints>();
  for (int i = 0; i < n; ++i)
    points->emplace_back(static_cast<float>(i) * 0.37f, static_cast<float>((i * 7) % 11) - 5.0f);
  return points;
}

// The curve as points and lines one by one.
void CurveByPrimitives(Canvas& c, const CurvePoints& points, size_t n) {
  c.PSet(points[0].first, points[0].second);
  for (size_t i = 1; i < n; ++i) {
    const int32_t fore = c.ForeColor();
    c.SetForeColor(kRed);
    c.LineTo(points[i].first, points[i].second);
    c.PSet(points[i].first, points[i].second);
    c.SetForeColor(fore);
  }
}

// Axes with tick labels and the curve, as one figure.
void Figure(Canvas& c, const std::shared_ptr<const CurvePoints>& points, size_t n) {
  c.Line(0, 0, 40, 0);
  for (int i = 0; i <= 4; ++i) {
    const std::string label = std::to_string(i * 10) + ".5";
    c.MoveTo(i * 10 - c.TextWidth(label) / 2, -5.5);
    c.Print(label);
  }
  c.Curve(points, n, kRed);
}

QImage Draw(bool paced, const std::function<void(ImageCanvas&)>& draw) {
  PaintPacer::SetEnabled(paced);
  ImageCanvas c(QSize(320, 200));
  c.Cls();
  c.SetScale(-2, 7, 42, -7);
  draw(c);
  const QImage image = c.image().copy();
  PaintPacer::SetEnabled(true);
  return image;
}

}  // namespace

class KeptDrawingTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { PaintPacer::SetEnabled(true); }

  void keptCurvesAndFiguresPaintAsDrawnAtOnce() {
    const auto points = Zigzag(100);
    const QImage byPrimitives = Draw(false, [&](ImageCanvas& c) { CurveByPrimitives(c, *points, 80); });
    for (bool paced : {true, false}) {
      const QImage curve = Draw(paced, [&](ImageCanvas& c) {
        c.Curve(points, 80, kRed);
        QCOMPARE(c.CurrentX(), double((*points)[79].first));
        QCOMPARE(c.ForeColor(), Rgb(0, 0, 0));
      });
      QVERIFY(curve == byPrimitives);
    }
    // A list that grows after it was handed over: the kept curve draws the
    // points it was given.
    const QImage grown = Draw(true, [&](ImageCanvas& c) {
      auto list = Zigzag(80);
      c.Curve(list, 80, kRed);
      list->emplace_back(40.0f, 6.0f);
    });
    QVERIFY(grown == byPrimitives);

    const QImage figureAtOnce = Draw(false, [&](ImageCanvas& c) { Figure(c, points, 60); });
    const QImage figureKept = Draw(true, [&](ImageCanvas& c) {
      const std::shared_ptr<const CurvePoints> shared = points;
      QVERIFY(c.KeepFigure([shared](Canvas& k) { Figure(k, shared, 60); }));
      QCOMPARE(c.PendingOps(), size_t(2));  // the clear and the figure
    });
    QVERIFY(figureKept == figureAtOnce);
  }

  void primitivesKeptAcrossAResizeBeforeTheFirstPaint_data() {
    QTest::addColumn<QSize>("to");
    QTest::newRow("smaller") << QSize(250, 150);
    QTest::newRow("larger") << QSize(400, 260);
    QTest::newRow("wider, lower") << QSize(400, 120);
  }
  void primitivesKeptAcrossAResizeBeforeTheFirstPaint() {
    QFETCH(QSize, to);
    const auto points = Zigzag(60);
    auto drawAndResize = [&](bool paced) {
      PaintPacer::SetEnabled(paced);
      ImageCanvas c(QSize(320, 200), Rgb(255, 255, 255));
      c.SetBackColor(Rgb(200, 220, 240));  // the resize fills in the new back colour
      c.SetScale(-2, 7, 42, -7);
      Figure(c, points, 60);
      c.Box(1, 1, 30, -3);
      c.Resize(to);
      c.SetScale(-2, 7, 42, -7);
      c.Line(0, 6, 40, -6);  // drawn after the resize, unclipped
      const QImage image = c.image().copy();
      PaintPacer::SetEnabled(true);
      return image;
    };
    const QImage paced = drawAndResize(true);
    const QImage unpaced = drawAndResize(false);
    QCOMPARE(paced.size(), to);
    QVERIFY(paced == unpaced);
  }
};

QTEST_MAIN(KeptDrawingTest)
#include "kept_drawing_test.moc"
