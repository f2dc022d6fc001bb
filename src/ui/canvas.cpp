/*
 * A drawing surface that keeps a scale (left and top origin with signed width and height),
 * colours, fill, draw mode, line width, font size and a current position. Each drawing call hands
 * its primitive to a Do method and then moves the current position, so LineTo, LineRel and Print
 * continue from where the last call ended. SetScale and RestoreState both end with StateChanged.
 */
#include "ui/canvas.h"

#include <algorithm>
#include <numbers>

namespace qv {

// Width and height stay signed: SetScale(0, 100, 100, 0) gives height -100, and Print then steps
// its lines by negative text heights.
void Canvas::SetScale(double x1, double y1, double x2, double y2) {
  left_ = x1;
  top_ = y1;
  width_ = x2 - x1;
  height_ = y2 - y1;
  StateChanged();
}

Canvas::State Canvas::SavedState() const {
  return {left_, top_, width_, height_, fore_, back_, fill_, fillStyle_,
          mode_, drawWidth_, fontSize_, curX_, curY_};
}

void Canvas::RestoreState(const State& s) {
  left_ = s.left;
  top_ = s.top;
  width_ = s.width;
  height_ = s.height;
  fore_ = s.fore;
  back_ = s.back;
  fill_ = s.fill;
  fillStyle_ = s.fillStyle;
  mode_ = s.mode;
  drawWidth_ = s.drawWidth;
  fontSize_ = s.fontSize;
  curX_ = s.curX;
  curY_ = s.curY;
  StateChanged();
}

void Canvas::Line(double x1, double y1, double x2, double y2) {
  DoLine(x1, y1, x2, y2);
  MoveTo(x2, y2);
}

void Canvas::LineTo(double x, double y) { Line(curX_, curY_, x, y); }

void Canvas::LineRel(double dx, double dy) { Line(curX_, curY_, curX_ + dx, curY_ + dy); }

void Canvas::PSet(double x, double y) {
  DoPoint(x, y);
  MoveTo(x, y);
}

void Canvas::Box(double x1, double y1, double x2, double y2) {
  DoBox(x1, y1, x2, y2, false);
  MoveTo(x2, y2);
}

void Canvas::FilledBox(double x1, double y1, double x2, double y2) {
  DoBox(x1, y1, x2, y2, true);
  MoveTo(x2, y2);
}

// The current position ends at the centre, not at the arc's end.
void Canvas::Arc(double cx, double cy, double radius, double start, double end) {
  DoArc(cx, cy, radius, start, end);
  MoveTo(cx, cy);
}

void Canvas::Circle(double cx, double cy, double radius) {
  Arc(cx, cy, radius, 0.0, 2.0 * std::numbers::pi);
}

void Canvas::Curve(const std::shared_ptr<const CurvePoints>& points, size_t n, int32_t colour) {
  if (points == nullptr) return;
  n = std::min(n, points->size());
  if (n == 0) return;
  DoCurve(points, n, colour);
  MoveTo((*points)[n - 1].first, (*points)[n - 1].second);
}

// Curve has already made 1 <= n <= size; the first point takes the present fore colour, and each
// later segment and point takes `colour`, with the fore colour restored after each.
void Canvas::DoCurve(const std::shared_ptr<const CurvePoints>& points, size_t n, int32_t colour) {
  const CurvePoints& p = *points;
  PSet(p[0].first, p[0].second);
  const int32_t fore = ForeColor();
  for (size_t i = 1; i < n; ++i) {
    SetForeColor(colour);
    LineTo(p[i].first, p[i].second);
    PSet(p[i].first, p[i].second);
    SetForeColor(fore);
  }
}

// Moves back to the left edge and one text height along y, in the direction of the scale's sign.
void Canvas::Print(std::string_view text) {
  DoText(curX_, curY_, text);
  const double h = TextHeight(text);
  curX_ = left_;
  curY_ += height_ < 0 ? -h : h;
}

void Canvas::PrintInline(std::string_view text) {
  DoText(curX_, curY_, text);
  const double w = TextWidth(text);
  curX_ += width_ < 0 ? -w : w;
}

void Canvas::Cls() {
  DoClear();
  MoveTo(left_, top_);
}

}  // namespace qv
