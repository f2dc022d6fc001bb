// The canvas primitives on a QPainter, shared by the image canvas (window
// pictures) and the printer canvas.  User coordinates go through the
// canvas's user scale to device pixels; the invert draw mode inverts the
// destination, so drawing the same figure twice restores the picture.
//
// Each primitive becomes a PaintOp (device pixels and the drawing state it
// needs) handed to the surface, which draws it now (the printer) or keeps
// it for the next paint of its picture (the image canvas); an OpPainter
// draws ops in order on one painter and sets its pen, brush, font and
// composition only when an op needs other ones than the op before.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/canvas.h"

namespace qv::gui {

QColor ToQColor(int32_t bgr);

// A curve kept whole: its points (user coordinates, shared with the
// drawing code), how many of them, the colour of its first point and the
// map to device pixels it was drawn with.
struct CurveOp {
  std::shared_ptr<const CurvePoints> points;
  size_t n = 0;
  int32_t firstColour = 0;
  DeviceMap map;
};

// A figure kept whole (Canvas::KeepFigure): drawn, when its op is, on a
// surface of the size and in the state it was kept with.
struct FigureOp {
  Canvas::State state;
  double deviceWidth = 1, deviceHeight = 1;
  const QPaintDevice* measure = nullptr;  // text is measured for it, as when kept
  std::function<void(Canvas&)> draw;
};

// One primitive in device pixels with the state it is drawn in.
struct PaintOp {
  enum class Kind : uint8_t { Line, Point, Box, FilledBox, Arc, Text, Clear, Curve, Figure, Resize };
  Kind kind = Kind::Line;
  bool invert = false;  // the invert draw mode (lines, points, boxes, arcs)
  int width = 1;        // pen width, pixels
  int32_t colour = 0;   // the fore colour; the back colour for Clear
  double fontSize = 0;  // Text: points
  // Resize (kept by a picture without an image): the size before, a, and
  // after, b, colour the back colour it fills with.  Line: the two ends; Point: a; Box, FilledBox: the top-left and
  // bottom-right corners; Arc: the top-left corner and the size of the
  // circle's square; Text: a is the text's top-left corner.
  QPointF a, b;
  int start = 0, span = 0;  // Arc: 1/16 degree, counter-clockwise from 3 o'clock
  std::string text;         // Text: Latin-1
  std::shared_ptr<const CurveOp> curve;  // Curve: its points; colour is the lines'
  std::shared_ptr<const FigureOp> figure;  // Figure
};

// The font of a canvas text size, points (8.25 for a size not above 0).
QFont CanvasFont(double points);

// Draws ops on one painter, in order.
class OpPainter {
 public:
  // measure: the device the text is laid out for (the painter's own).
  OpPainter(QPainter& painter, const QPaintDevice* measure);
  void Draw(const PaintOp& op);

 private:
  void UsePen(const PaintOp& op);
  // A curve as the points and lines the canvas's default would draw.
  void DrawCurve(const PaintOp& op);
  // A kept figure, drawn through a canvas whose primitives come here.
  void DrawFigure(const PaintOp& op);
  void UseMode(QPainter::CompositionMode mode);
  QPainter& p_;
  const QPaintDevice* measure_;
  bool penSet_ = false;
  int32_t penColour_ = 0;
  int penWidth_ = 0;
  bool brushSet_ = false;
  std::optional<QPainter::CompositionMode> mode_;
  double fontSize_ = -1;
  double ascent_ = 0;
};

class PainterCanvas : public Canvas {
 public:
  double TextWidth(std::string_view text) const override;
  double TextHeight(std::string_view text) const override;

 protected:
  // Takes one primitive: the surface draws it now or before anything that
  // needs its pixels, always in the order the primitives came.
  virtual void Emit(PaintOp&& op) = 0;
  // The device the text is measured for.
  virtual QPaintDevice* MeasureDevice() const = 0;

  void DoLine(double x1, double y1, double x2, double y2) override;
  void DoPoint(double x, double y) override;
  void DoBox(double x1, double y1, double x2, double y2, bool filled) override;
  void DoArc(double cx, double cy, double radius, double start, double end) override;
  void DoText(double x, double y, std::string_view text) override;
  void DoClear() override;
  void DoCurve(const std::shared_ptr<const CurvePoints>& points, size_t n, int32_t colour) override;

 private:
  PaintOp Op(PaintOp::Kind kind) const;
  const QFontMetricsF& Metrics() const;
  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;
  // The metrics of the last text size measured (text is measured for
  // every tick label of a plot).
  mutable std::optional<QFontMetricsF> metrics_;
  mutable double metricsSize_ = -1;
  // Advances (pixels) of the texts measured at that size: a plot redrawn
  // at every point of a run measures the same tick labels again.
  mutable std::map<std::string, double, std::less<>> advances_;
};

}  // namespace qv::gui
