#include "view/arrow.h"

#include <cmath>

#include "ui/canvas.h"

namespace qv {

void DrawArrow(Canvas& pict, double startX, double startY, double endX, double endY,
               double tipAngle) {
  const double pi = 4.0 * std::atan(1.0);
  const double t = tipAngle * pi / 180.0;
  const double dx = endX - startX;
  const double dy = endY - startY;
  if (dx == 0 && dy == 0) {
    // Three zero-length lines would leave a dot on some surfaces.
    pict.MoveTo(endX, endY);
    return;
  }
  // Direction of the shaft, -90 to +90 degrees; the head is turned round
  // below for shafts pointing left (or straight down in user units).
  const double theta = dx != 0 ? std::atan(dy / dx) : 90.0 * pi / 180.0;
  const double a1 = pi + theta - t;
  const double a2 = pi + theta + t;
  const double len = std::sqrt(dx * dx + dy * dy);
  const double h = 0.3 * len;
  double p1 = h * std::cos(a1), q1 = h * std::sin(a1);
  double p2 = h * std::cos(a2), q2 = h * std::sin(a2);
  if (dx < 0 || (dx == 0 && dy < 0)) {
    p1 = -p1, q1 = -q1, p2 = -p2, q2 = -q2;
  }
  pict.Line(endX, endY, endX + p1, endY + q1);
  pict.Line(endX, endY, endX + p2, endY + q2);
  pict.Line(startX, startY, endX, endY);
}

}  // namespace qv
