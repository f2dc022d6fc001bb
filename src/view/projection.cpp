#include "view/projection.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/canvas.h"
#include "view/view_state.h"

namespace qv {

namespace {

// Horizontal position h, depth d and the horizontal and depth extents L, D
// of an element as seen from a view.  xMax and yMax: the largest
// AbsX + Length and AbsY + Width over the device (nm).
struct ViewFrame {
  float h, d, L, D;
};

ViewFrame FrameOf(const ElemRec& el, int16_t view, float xMax, float yMax) {
  switch (view) {
    case kViewBack:
      return {-(el.AbsX + el.Length), yMax - (el.AbsY + el.Width), el.Length, el.Width};
    case kViewRight:
      return {el.AbsY, xMax - (el.AbsX + el.Length), el.Width, el.Length};
    case kViewLeft:
      return {-(el.AbsY + el.Width), el.AbsX, el.Width, el.Length};
    default:  // front
      return {el.AbsX, el.AbsY, el.Length, el.Width};
  }
}

// xMax, yMax of the device, seeded from the first element that exists.
void DeviceFarSides(float& xMax, float& yMax) {
  bool seeded = false;
  xMax = yMax = 0;
  for (const GroupRec& grp : Groups(ProbDef)) {
    for (const ElemRec& el : Elements(grp)) {
      const float x = el.AbsX + el.Length;
      const float y = el.AbsY + el.Width;
      if (!seeded) {
        xMax = x, yMax = y, seeded = true;
      } else {
        if (x > xMax) xMax = x;
        if (y > yMax) yMax = y;
      }
    }
  }
}

}  // namespace

FittedWindow FitWindowToBox(double pictureW, double pictureH, double minX, double maxX, double minY,
                            double maxY) {
  FittedWindow f;
  const double boxW = maxX - minX, boxH = maxY - minY;
  if (!(pictureW > 0) || !(pictureH > 0) || !std::isfinite(boxW) || !std::isfinite(boxH)) return f;
  // User units per picture unit that fit the box in the picture's middle
  // kFitFill of either side; a box of no extent (a point) keeps the full
  // window's scale.
  double s = std::max(boxW / pictureW, boxH / pictureH) / kFitFill;
  if (!(s > 0)) s = 1;
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  f.left = cx - s * pictureW / 2;
  f.right = cx + s * pictureW / 2;
  f.top = cy - s * pictureH / 2;
  f.bottom = cy + s * pictureH / 2;
  f.valid = std::isfinite(f.left) && std::isfinite(f.right) && std::isfinite(f.top) &&
            std::isfinite(f.bottom) && f.right > f.left && f.bottom > f.top;
  return f;
}

double ApplyXScale(double v) { return v * View.XScale; }
double ApplyZScale(double v) { return v * View.ZScale; }

void CalcViewOffsets(int16_t view) {
  float xMax, yMax;
  DeviceFarSides(xMax, yMax);
  const double a = View.ProjAngle;
  for (GroupRec& grp : Groups(ProbDef)) {
    for (ElemRec& el : Elements(grp)) {
      const ViewFrame f = FrameOf(el, view, xMax, yMax);
      el.ViewDepth = f.d;
      el.ViewBaseX = static_cast<float>(f.d * std::cos(a) + f.h);
      el.ViewShiftY = static_cast<float>(f.d * std::sin(a));
    }
  }
}

void CalcElemCorners(int16_t g, int16_t e, float z, int16_t view) {
  ElemRec* held = ElemAt(ProbDef, g, e);
  if (!held) return;
  ElemRec& el = *held;
  // Only the extents of the frame are needed here; the depth shift is in
  // ViewBaseX and ViewShiftY.
  const ViewFrame f = FrameOf(el, view, 0, 0);
  const double a = View.ProjAngle;
  const double x0 = ApplyXScale(el.ViewBaseX);
  const double y0 = ApplyZScale(z) - el.ViewShiftY;
  const double lx = ApplyXScale(f.L);
  const double dx = ApplyXScale(f.D * std::cos(a));
  // The depth rises a whole number of picture units (halves to even); the
  // horizontal shift is not rounded.
  const double dy = std::nearbyint(f.D * std::sin(a));
  const double t = ApplyZScale(el.Thickness);
  auto set = [&](int k, double x, double y) {
    el.CornerX[static_cast<std::size_t>(k)] = static_cast<float>(x);
    el.CornerY[static_cast<std::size_t>(k)] = static_cast<float>(y);
  };
  set(0, x0, y0);
  set(1, x0 + lx, y0);
  set(2, x0 + lx + dx, y0 - dy);
  set(3, x0 + dx, y0 - dy);
  set(4, x0 + lx + dx, y0 - dy + t);
  set(5, x0 + lx, y0 + t);
  set(6, x0, y0 + t);
  set(7, x0 + dx, y0 - dy + t);
}

void ProjectDevice(int16_t view) {
  CalcViewOffsets(view);
  for (int g = 0; g < GroupsHeld(ProbDef); ++g) {
    const auto elements = Elements(ProbDef.Groups[static_cast<std::size_t>(g)]);
    for (std::size_t e = 0; e < elements.size(); ++e)
      CalcElemCorners(static_cast<int16_t>(g), static_cast<int16_t>(e), elements[e].AbsZ, view);
  }
  SetLayerPicScale();
}

void SetViewScale(Canvas& c) {
  const ViewWindow& w = ViewWin;
  if (!(w.WinRight != w.WinLeft) || !(w.WinBottom != w.WinTop)) return;
  if (!std::isfinite(w.WinLeft) || !std::isfinite(w.WinRight) || !std::isfinite(w.WinTop) ||
      !std::isfinite(w.WinBottom))
    return;
  c.SetScale(w.WinLeft, w.WinTop, w.WinRight, w.WinBottom);
}

void SetLayerPicScale() {
  if (Canvas* pic = LayerpicCanvas()) SetViewScale(*pic);
}

void ZoomToFit() {
  ViewWindow& w = ViewWin;
  w.WinLeft = w.FullWinLeft;
  w.WinRight = w.FullWinRight;
  w.WinTop = w.FullWinTop;
  w.WinBottom = w.FullWinBottom;

  // Device box over corners 0 and 2 (x) and 3 and 6 (y), seeded from the
  // first element that exists.
  bool any = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const GroupRec& grp : Groups(ProbDef)) {
    for (const ElemRec& el : Elements(grp)) {
      if (!any) {
        minX = el.CornerX[0], maxX = el.CornerX[2];
        minY = el.CornerY[3], maxY = el.CornerY[6];
        any = true;
      }
      if (el.CornerY[3] < minY) minY = el.CornerY[3];
      if (el.CornerY[6] > maxY) maxY = el.CornerY[6];
      if (el.CornerX[0] < minX) minX = el.CornerX[0];
      if (el.CornerX[2] > maxX) maxX = el.CornerX[2];
    }
  }

  const double fullW = w.WinRight - w.WinLeft;
  const double fullH = w.WinBottom - w.WinTop;
  // No element, or a picture without width or height: keep the full window.
  if (any && fullW > 0 && fullH > 0) {
    const FittedWindow f = FitWindowToBox(fullW, fullH, minX, maxX, minY, maxY);
    if (f.valid) {
      w.WinLeft = f.left;
      w.WinRight = f.right;
      w.WinTop = f.top;
      w.WinBottom = f.bottom;
    }
  }

  w.FitWinLeft = w.WinLeft;
  w.FitWinRight = w.WinRight;
  w.FitWinTop = w.WinTop;
  w.FitWinBottom = w.WinBottom;
}

}  // namespace qv
