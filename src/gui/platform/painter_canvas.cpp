/*
 * Turns a canvas's drawing calls into painting on a QPainter. PainterCanvas maps each primitive
 * from scale units to device pixels, stamps it with the current colour, width and draw mode as a
 * PaintOp, and hands it to Emit. OpPainter replays PaintOps on a QPainter and caches the pen,
 * brush, composition mode and font, so a run of ops in the same state does not reset the painter.
 * A curve is kept as a shared point list with the mapping it was recorded under and is expanded
 * into points and lines only when drawn. A figure op replays its stored drawing function on a
 * FigureCanvas that emits straight back into the same OpPainter.
 */
#include "gui/platform/painter_canvas.h"

#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace qv::gui {

// No alpha is passed, so the colour is always opaque.
QColor ToQColor(int32_t bgr) { return QColor(RedOf(bgr), GreenOf(bgr), BlueOf(bgr)); }

QFont CanvasFont(double points) {
  QFont f("Sans Serif");
  // A size of zero or less falls back to 8.25 points.
  f.setPointSizeF(points > 0 ? points : 8.25);
  return f;
}

// ---- OpPainter -------------------------------------------------------------

OpPainter::OpPainter(QPainter& painter, const QPaintDevice* measure)
    : p_(painter), measure_(measure) {
  // Hard-edged pixels let an inverted shape drawn twice give back the picture it was drawn on.
  p_.setRenderHint(QPainter::Antialiasing, false);
}

void OpPainter::UsePen(const PaintOp& op) {
  // The pen is rebuilt only when colour or width differ from the last pen set, or after a
  // FilledBox cleared penSet_.
  if (!penSet_ || penColour_ != op.colour || penWidth_ != op.width) {
    QPen pen(ToQColor(op.colour));
    pen.setWidth(op.width);
    pen.setCapStyle(Qt::FlatCap);
    p_.setPen(pen);
    penSet_ = true;
    penColour_ = op.colour;
    penWidth_ = op.width;
  }
  // Outlines (Box, Arc) must not be filled; FilledBox clears brushSet_ so the next outline op
  // clears the brush again.
  if (!brushSet_) {
    p_.setBrush(Qt::NoBrush);
    brushSet_ = true;
  }
  // Inversion ignores the colour: white pixels turn black and back.
  UseMode(op.invert ? QPainter::RasterOp_NotDestination : QPainter::CompositionMode_SourceOver);
}

// The cached mode_ skips a call that would change nothing.
void OpPainter::UseMode(QPainter::CompositionMode mode) {
  if (mode_ == mode) return;
  p_.setCompositionMode(mode);
  mode_ = mode;
}

void OpPainter::Draw(const PaintOp& op) {
  using Kind = PaintOp::Kind;
  switch (op.kind) {
    case Kind::Line:
      UsePen(op);
      if (op.a == op.b) p_.drawPoint(op.a);
      else p_.drawLine(op.a, op.b);
      break;
    case Kind::Point:
      UsePen(op);
      p_.drawPoint(op.a);
      break;
    case Kind::Box:
      UsePen(op);
      p_.drawRect(QRectF(op.a, op.b));
      break;
    case Kind::FilledBox:
      UseMode(op.invert ? QPainter::RasterOp_NotDestination : QPainter::CompositionMode_SourceOver);
      p_.setPen(Qt::NoPen);
      p_.setBrush(ToQColor(op.colour));
      // The painter's pen and brush no longer match the cache, so both flags are cleared and the
      // next UsePen sets them again.
      penSet_ = brushSet_ = false;
      p_.drawRect(QRectF(op.a, op.b));
      break;
    case Kind::Arc:
      UsePen(op);
      p_.drawArc(QRectF(op.a, op.b), op.start, op.span);
      break;
    case Kind::Text:
      UsePen(op);
      // Text is always drawn in the fore colour, never inverted.
      UseMode(QPainter::CompositionMode_SourceOver);
      if (op.fontSize != fontSize_) {
        const QFont font = CanvasFont(op.fontSize);
        p_.setFont(font);
        ascent_ = QFontMetricsF(font, measure_).ascent();
        fontSize_ = op.fontSize;
      }
      // op.a is the text's top-left corner while drawText takes the baseline: with an ascent of 11
      // at y 20 the baseline is 31.
      p_.drawText(QPointF(op.a.x(), op.a.y() + ascent_),
                  QString::fromLatin1(op.text.data(), static_cast<qsizetype>(op.text.size())));
      break;
    case Kind::Clear:
      UseMode(QPainter::CompositionMode_Source);
      // Source mode replaces the pixels rather than blending over them.
      p_.fillRect(QRectF(op.a, op.b), ToQColor(op.colour));
      break;
    case Kind::Curve:
      DrawCurve(op);
      break;
    case Kind::Figure:
      DrawFigure(op);
      break;
    case Kind::Resize:
      break;  // the picture's own (ImageCanvas::Flush)
  }
}

void OpPainter::DrawCurve(const PaintOp& op) {
  if (op.curve == nullptr || op.curve->points == nullptr) return;
  const CurveOp& c = *op.curve;
  const CurvePoints& points = *c.points;
  // The count is clipped to the list's length, so a count larger than the kept points never reads
  // past the end.
  const size_t n = std::min(c.n, points.size());
  if (n == 0) return;
  // Points are mapped with the map kept when the curve was recorded, not with the canvas's scale
  // at draw time.
  auto at = [&](size_t i) { return QPointF(c.map.X(points[i].first), c.map.Y(points[i].second)); };
  PaintOp step;
  step.kind = PaintOp::Kind::Point;
  step.invert = op.invert;
  step.width = op.width;
  step.colour = c.firstColour;
  QPointF last = at(0);
  step.a = last;
  Draw(step);
  step.colour = op.colour;
  for (size_t i = 1; i < n; ++i) {
    const QPointF next = at(i);
    step.kind = PaintOp::Kind::Line;
    step.a = last;
    step.b = next;
    Draw(step);
    step.kind = PaintOp::Kind::Point;
    step.a = next;
    Draw(step);
    last = next;
  }
}

namespace {

// The surface a kept figure is drawn on: the size and state it was kept
// with, its primitives straight to the painter of the picture.
class FigureCanvas final : public PainterCanvas {
 public:
  // The figure's own measure device is used when it has one; the size and the drawing state are
  // those kept with the figure, restored before draw runs.
  FigureCanvas(OpPainter& painter, const QPaintDevice* measure, const FigureOp& figure)
      : painter_(painter), measure_(figure.measure != nullptr ? figure.measure : measure), width_(figure.deviceWidth),
        height_(figure.deviceHeight) {
    RestoreState(figure.state);
  }
  double DeviceWidth() const override { return width_; }
  double DeviceHeight() const override { return height_; }

 protected:
  void Emit(PaintOp&& op) override { painter_.Draw(op); }
  QPaintDevice* MeasureDevice() const override { return const_cast<QPaintDevice*>(measure_); }

 private:
  OpPainter& painter_;
  const QPaintDevice* measure_;
  double width_, height_;
};

}  // namespace

void OpPainter::DrawFigure(const PaintOp& op) {
  if (op.figure == nullptr || !op.figure->draw) return;
  FigureCanvas canvas(*this, measure_, *op.figure);
  // Ops the figure drew before the CanvasError stay in the picture.
  try {
    op.figure->draw(canvas);
  } catch (const CanvasError&) {
    // A picture's drawing does not fail; a figure that does ends there.
  }
}

// ---- PainterCanvas ---------------------------------------------------------

double PainterCanvas::PixelsPerUnitX() const {
  // A zero scale gives 0 rather than a division by zero; fabs keeps a flipped axis positive: 400
  // pixels over a ScaleWidth of -100 gives 4.
  return ScaleWidth() == 0 ? 0 : DeviceWidth() / std::fabs(ScaleWidth());
}

double PainterCanvas::PixelsPerUnitY() const {
  return ScaleHeight() == 0 ? 0 : DeviceHeight() / std::fabs(ScaleHeight());
}

PaintOp PainterCanvas::Op(PaintOp::Kind kind) const {
  PaintOp op;
  op.kind = kind;
  // Each op carries the canvas state at the moment of the call, so later state changes do not
  // alter ops already emitted.
  op.invert = GetDrawMode() == DrawMode::Invert;
  op.width = DrawWidth();
  op.colour = ForeColor();
  return op;
}

void PainterCanvas::DoLine(double x1, double y1, double x2, double y2) {
  PaintOp op = Op(PaintOp::Kind::Line);
  const DeviceMap m = Map();
  op.a = QPointF(m.X(x1), m.Y(y1));
  op.b = QPointF(m.X(x2), m.Y(y2));
  Emit(std::move(op));
}

void PainterCanvas::DoPoint(double x, double y) {
  PaintOp op = Op(PaintOp::Kind::Point);
  const DeviceMap m = Map();
  op.a = QPointF(m.X(x), m.Y(y));
  Emit(std::move(op));
}

void PainterCanvas::DoBox(double x1, double y1, double x2, double y2, bool filled) {
  PaintOp op = Op(filled ? PaintOp::Kind::FilledBox : PaintOp::Kind::Box);
  const DeviceMap m = Map();
  // Corners are sorted, so a box given right to left or on a flipped Y axis still has l <= r and t
  // <= b.
  const double l = std::min(m.X(x1), m.X(x2)), r = std::max(m.X(x1), m.X(x2));
  const double t = std::min(m.Y(y1), m.Y(y2)), b = std::max(m.Y(y1), m.Y(y2));
  op.a = QPointF(l, t);
  // A filled box covers its last row and column too.
  op.b = filled ? QPointF(r + 1, b + 1) : QPointF(r, b);
  Emit(std::move(op));
}

void PainterCanvas::DoArc(double cx, double cy, double radius, double start, double end) {
  PaintOp op = Op(PaintOp::Kind::Arc);
  // The radius is in units of the x axis; the arc stays round on the device.
  const double r = std::fabs(radius) * PixelsPerUnitX();
  const QPointF c(ToDeviceX(cx), ToDeviceY(cy));
  double span = end - start;
  const double full = 2.0 * std::numbers::pi;
  // The span is wrapped into one turn: start 5, end 1 gives -4 + 2π, about 2.28 radians; anything
  // beyond a full circle is capped.
  if (span < 0) span += full;
  if (span > full) span = full;
  // Qt counts 1/16 degree, counter-clockwise on the screen from 3 o'clock.
  op.start = static_cast<int>(std::nearbyint(start * 180.0 / std::numbers::pi * 16.0));
  op.span = static_cast<int>(std::nearbyint(span * 180.0 / std::numbers::pi * 16.0));
  op.a = QPointF(c.x() - r, c.y() - r);
  op.b = QPointF(2 * r, 2 * r);
  Emit(std::move(op));
}

void PainterCanvas::DoText(double x, double y, std::string_view text) {
  PaintOp op = Op(PaintOp::Kind::Text);
  op.fontSize = FontSize();
  op.a = QPointF(ToDeviceX(x), ToDeviceY(y));
  op.text.assign(text);
  Emit(std::move(op));
}

void PainterCanvas::DoClear() {
  PaintOp op = Op(PaintOp::Kind::Clear);
  op.colour = BackColor();
  op.a = QPointF(0, 0);
  op.b = QPointF(DeviceWidth(), DeviceHeight());
  Emit(std::move(op));
}

void PainterCanvas::DoCurve(const std::shared_ptr<const CurvePoints>& points, size_t n,
                            int32_t colour) {
  PaintOp op = Op(PaintOp::Kind::Curve);
  op.colour = colour;
  auto curve = std::make_shared<CurveOp>();
  curve->points = points;
  curve->n = n;
  curve->firstColour = ForeColor();
  curve->map = Map();
  op.curve = std::move(curve);
  Emit(std::move(op));
}

const QFontMetricsF& PainterCanvas::Metrics() const {
  if (!metrics_ || metricsSize_ != FontSize()) {
    // Metrics are rebuilt when the font size changes, and the width cache is emptied with them
    // because each advance depends on the font.
    metrics_.emplace(CanvasFont(FontSize()), MeasureDevice());
    metricsSize_ = FontSize();
    advances_.clear();
  }
  return *metrics_;
}

double PainterCanvas::TextWidth(std::string_view text) const {
  const QFontMetricsF& metrics = Metrics();
  auto it = advances_.find(text);
  if (it == advances_.end()) {
    // Bounded: a picture's texts are its labels and read-outs.
    if (advances_.size() >= 1024) advances_.clear();
    const double advance = metrics.horizontalAdvance(
        QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    it = advances_.emplace(std::string(text), advance).first;
  }
  const double px = it->second;
  const double ppu = PixelsPerUnitX();
  // Pixels are turned back into scale units: 40 pixels at 4 pixels a unit is 10 units; a zero
  // scale gives 0.
  return ppu == 0 ? 0 : px / ppu;
}

double PainterCanvas::TextHeight(std::string_view) const {
  const double ppu = PixelsPerUnitY();
  // The line height follows the same conversion on the Y axis.
  return ppu == 0 ? 0 : Metrics().height() / ppu;
}

}  // namespace qv::gui
