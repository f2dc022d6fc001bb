/*
 * Draws an element's overlays in picture coordinates. A design-axes vector is first split into the
 * view's horizontal, depth and vertical parts by View.ViewDir. It is then laid along the element's
 * projected prism edges from CornerX and CornerY, so arrow size follows the element's drawn size.
 * The element overlays look up their element in ProbDef and return quietly when it is missing. The
 * coordinate axes instead read the shared ViewWin, and WidenWindowForCoordAxes runs before drawing
 * so that their quarter-size lines fit.
 */
#include "view/element_overlays.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/program_state.h"
#include "model/palette.h"
#include "model/run_settings.h"
#include "ui/canvas.h"
#include "view/arrow.h"
#include "view/view_state.h"

namespace qv {

namespace {

constexpr double kOverlayTip = 15;  // head angle of the overlay arrows, degrees

// A design-axes vector split into the view's horizontal (a), depth (b) and
// vertical (c) components.
struct ViewComponents {
  double a, b, c;
};
ViewComponents InView(double vx, double vy, double vz) {
  switch (View.ViewDir) {
    // The back view turns the design axes half a turn about z, and the right and left views turn
    // them a quarter turn each way; z stays vertical in every view.
    case kViewBack: return {-vx, -vy, vz};
    case kViewRight: return {vy, -vx, vz};
    case kViewLeft: return {-vy, vx, vz};
    default: return {vx, vy, vz};
  }
}

// Picture vector of view components (a, b, c) laid along the element's
// projected edges with the edge scale s.
struct Vec {
  double x, y;
};
Vec AlongEdges(const ElemRec& el, const ViewComponents& v, double s) {
  const auto& px = el.CornerX;
  const auto& py = el.CornerY;
  // Each component scales its own edge vector, so s = 1 spans a whole edge. Corners 5-6 give the
  // horizontal edge, 4-5 the depth edge and 0-6 the vertical edge. The depth part moves both x and
  // y, as the oblique edge does.
  const double x = v.a * s * (px[5] - px[6]) + v.b * s * (px[4] - px[5]);
  const double y = v.c * s * (py[6] - py[0]) - v.b * s * (py[5] - py[4]);
  return {x, y};
}

// Unit vector of a direction given as polar angle and azimuth (degrees).
ViewComponents DirectionInView(double polarDeg, double azimDeg) {
  const double pi = 4.0 * std::atan(1.0);
  const double t = polarDeg * pi / 180.0, p = azimDeg * pi / 180.0;
  return InView(std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t));
}

// Projected centre of the prism.
Vec Centre(const ElemRec& el) {
  const auto& px = el.CornerX;
  const auto& py = el.CornerY;
  // x is halfway along the horizontal edge plus half the depth edge. y is the middle of the
  // vertical edge, less half of the 0-3 rise.
  return {(px[6] + px[5]) / 2.0 + (px[4] - px[5]) / 2.0,
          py[0] + (py[6] - py[0]) / 2.0 - (py[0] - py[3]) / 2.0};
}

void CentredArrow(Canvas& c, Vec anchor, Vec v) {
  DrawArrow(c, anchor.x - v.x / 2, anchor.y - v.y / 2, anchor.x + v.x / 2, anchor.y + v.y / 2,
            kOverlayTip);
}

}  // namespace

void DrawMagArrows(Canvas& target, int16_t g, int16_t e, double density, int32_t arrowColor) {
  const ElemRec* el = ElemAt(ProbDef, g, e);
  if (!el) return;
  // Densities below 1 draw one arrow; above 10 (possible only from a file)
  // ten, so that a bad value cannot draw millions of arrows.
  int n = 1;
  if (std::isfinite(density) && density >= 1)
    n = static_cast<int>(std::min<double>(std::nearbyint(density), kMaxArrowDensity));
  if (el->MagnetType == kNonmagnetic) return;
  double s = 1;
  if (el->MagnetType == kSoftMagnet && std::nearbyint(el->Ms) != 0)
    s = std::fabs(static_cast<double>(el->SoftMs) / el->Ms);
  const ViewComponents m = InView(el->Mx, el->My, el->Mz);
  const Vec v = AlongEdges(*el, m, 0.6 * s / n);
  const auto& px = el->CornerX;
  const auto& py = el->CornerY;
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= n; ++k) {
      // Cell centres of an n x n grid over edges 0-1 and 1-2, all on the mid-height section (py[0]
      // + py[6]) / 2, stepped by the 0-3 rise.
      const Vec anchor{px[0] + (i - 0.5) * (px[1] - px[0]) / n + (k - 0.5) * (px[2] - px[1]) / n,
                       (py[0] + py[6]) / 2.0 - (k - 0.5) * (py[0] - py[3]) / n};
      target.SetForeColor(arrowColor);
      CentredArrow(target, anchor, v);
    }
  }
}

void DrawPinField(Canvas& target, int16_t g, int16_t e) {
  const ElemRec* el = ElemAt(ProbDef, g, e);
  if (!el || el->PinField == 0) return;
  const Vec v = AlongEdges(*el, DirectionInView(el->PinPolar, el->PinAzim), 0.8);
  target.SetForeColor(PaletteColour(11));
  CentredArrow(target, Centre(*el), v);
}

void DrawAnisoAxis(Canvas& target, int16_t g, int16_t e) {
  const ElemRec* el = ElemAt(ProbDef, g, e);
  if (!el || el->MagnetType != kMagnetic || el->AnisField == 0) return;
  const Vec v = AlongEdges(*el, DirectionInView(el->AnisPolar, el->AnisAzim), 0.6);
  const Vec c = Centre(*el);
  target.SetForeColor(PaletteColour(14));
  CentredArrow(target, c, v);
  // The second arrow is reversed from the same centre, so the two heads point both ways along the
  // axis.
  CentredArrow(target, c, Vec{-v.x, -v.y});
}

void WidenWindowForCoordAxes() {
  ViewWindow& w = ViewWin;
  const double qx = (w.WinRight - w.WinLeft) / 4;
  const double qy = (w.WinBottom - w.WinTop) / 4;
  // Each side is pushed out only when the origin lies less than qx / 2 inside it. For example, a
  // window 0..4000 has qx = 1000, so WinLeft becomes -1500.
  if (w.WinLeft > -qx / 2) w.WinLeft = -qx / 2 - qx;
  if (w.WinRight < qx / 2) w.WinRight = qx / 2 + qx;
  if (w.WinTop > -qy / 2) w.WinTop = -qy / 2 - qy;
  if (w.WinBottom < qy / 2) w.WinBottom = qy / 2 + qy;
}

void DrawCoordAxes(Canvas& target, int16_t /*e*/) {
  const ViewWindow& w = ViewWin;
  const double qx = (w.WinRight - w.WinLeft) / 4;
  const double qy = (w.WinBottom - w.WinTop) / 4;
  // The depth axis is the oblique line through the origin at ProjAngle (radians for cos and sin),
  // scaled by qx across and qy up.
  const double ca = std::cos(View.ProjAngle), sa = std::sin(View.ProjAngle);
  target.SetForeColor(PaletteColour(0));
  target.Line(0, qy / 2, 0, -qy / 2);
  target.Line(-qx / 2, 0, qx / 2, 0);
  target.Line(-ca * qx / 2, sa * qy / 2, ca * qx / 2, -sa * qy / 2);

  const char* horizontal = "X";
  const char* depth = "Y";
  // The side views swap the horizontal and depth labels, matching the quarter turns in InView.
  if (View.ViewDir == kViewRight) horizontal = "Y", depth = "X";
  if (View.ViewDir == kViewLeft) horizontal = "Y", depth = "x";
  auto label = [&](double x, double y, const char* text) {
    target.MoveTo(x, y);
    target.Print(text);
  };
  label(-qx / 10, qy / 10, "0");
  label(-qx / 10, qy / 2 + qy / 10, "Z");
  label(qx / 2 - qx / 10, qy / 10, horizontal);
  label(ca * qx / 2 - qx / 10, -sa * qy / 2 + qy / 10, depth);
}

}  // namespace qv
