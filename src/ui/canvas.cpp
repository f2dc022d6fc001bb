#include "ui/canvas.h"

#include <numbers>

namespace qv {

void Canvas::SetScale(double x1, double y1, double x2, double y2) {
  left_ = x1;
  top_ = y1;
  width_ = x2 - x1;
  height_ = y2 - y1;
  StateChanged();
}

double Canvas::ToDeviceX(double x) const {
  return width_ == 0 ? 0 : (x - left_) / width_ * DeviceWidth();
}

double Canvas::ToDeviceY(double y) const {
  return height_ == 0 ? 0 : (y - top_) / height_ * DeviceHeight();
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

void Canvas::Arc(double cx, double cy, double radius, double start, double end) {
  DoArc(cx, cy, radius, start, end);
  MoveTo(cx, cy);
}

void Canvas::Circle(double cx, double cy, double radius) {
  Arc(cx, cy, radius, 0.0, 2.0 * std::numbers::pi);
}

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
