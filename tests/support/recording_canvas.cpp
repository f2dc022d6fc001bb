/*
 * Implements the recording canvas. Each protected Do override turns one drawing call into a
 * Primitive, stamped with the colours, draw mode and width in force at that moment, and appends it
 * to prims, so a test can compare the whole list or filter it with OfKind. Text is measured in the
 * canvas's own scale units from a fixed cell of 8 by 16 device pixels.
 */
#include "support/recording_canvas.h"

#include <cmath>

namespace qv::test {

// Reads the drawing state through the base class's getters, so every primitive carries the state
// that was current when it was drawn.
Primitive RecordingCanvas::Stamp(Primitive::Kind k) const {
  Primitive p;
  p.kind = k;
  p.fore = ForeColor();
  p.back = BackColor();
  p.mode = GetDrawMode();
  p.width = DrawWidth();
  return p;
}

std::vector<Primitive> RecordingCanvas::OfKind(Primitive::Kind k) const {
  std::vector<Primitive> out;
  for (const auto& p : prims)
    if (p.kind == k) out.push_back(p);
  return out;
}

// Eight device pixels per character, converted to scale units: with ScaleWidth 400 on the
// 800-pixel default, "abc" measures 400 * 8 * 3 / 800 = 12. fabs keeps the width positive on a
// scale that runs right to left.
double RecordingCanvas::TextWidth(std::string_view text) const {
  return std::fabs(ScaleWidth()) * 8.0 * static_cast<double>(text.size()) / devW_;
}

// One 16-pixel line whatever the text holds.
double RecordingCanvas::TextHeight(std::string_view) const {
  return std::fabs(ScaleHeight()) * 16.0 / devH_;
}

void RecordingCanvas::DoLine(double x1, double y1, double x2, double y2) {
  Primitive p = Stamp(Primitive::Line);
  p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
  prims.push_back(p);
}

void RecordingCanvas::DoPoint(double x, double y) {
  Primitive p = Stamp(Primitive::Point);
  p.x1 = x, p.y1 = y;
  prims.push_back(p);
}

void RecordingCanvas::DoBox(double x1, double y1, double x2, double y2, bool filled) {
  Primitive p = Stamp(filled ? Primitive::FilledBox : Primitive::Box);
  p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
  prims.push_back(p);
}

void RecordingCanvas::DoArc(double cx, double cy, double radius, double start, double end) {
  Primitive p = Stamp(Primitive::Arc);
  p.x1 = cx, p.y1 = cy, p.radius = radius, p.start = start, p.end = end;
  prims.push_back(p);
}

void RecordingCanvas::DoText(double x, double y, std::string_view text) {
  Primitive p = Stamp(Primitive::Text);
  p.x1 = x, p.y1 = y, p.text = std::string(text);
  prims.push_back(p);
}

// Records the clear as a primitive; earlier primitives stay in prims, and only Forget drops them.
void RecordingCanvas::DoClear() { prims.push_back(Stamp(Primitive::Clear)); }

}  // namespace qv::test
