// Oblique (cabinet) projection of the device into the device picture and
// the view window: the depth frame of each view, the eight projected
// corners of every element, the picture's user scale and zoom to fit.
//
// Picture coordinates: x to the right, y downward, so +z is drawn down the
// picture and the depth recedes up and to the right.  Lengths are nm times
// the scale factors View.XScale (horizontal, and the horizontal part of the
// depth) and View.ZScale (vertical); the vertical part of the depth is never
// scaled.
#pragma once

#include <cstdint>

namespace qv {

class Canvas;

// Depth frame of every element of every group for a view (1..4; any other
// code is taken as the front view): ElemRec.ViewDepth, ViewBaseX, ViewShiftY.
void CalcViewOffsets(int16_t view);
// The eight projected corners of element e of group g, whose lower face is
// at z (its AbsZ, nm), for a view; reads the element's depth frame.
void CalcElemCorners(int16_t g, int16_t e, float z, int16_t view);
// Offsets, then corners of every element in index order, then the
// picture's user scale (SetLayerPicScale).
void ProjectDevice(int16_t view);

double ApplyXScale(double v);
double ApplyZScale(double v);

// Sets the user scale of canvas c so that (WinLeft, WinTop) is its top-left
// and (WinRight, WinBottom) its bottom-right corner; a window of no width or
// no height leaves the previous scale.
void SetViewScale(Canvas& c);
// The same for the device picture, when the window is bound.
void SetLayerPicScale();

// The share of the picture's width or height that a fitted device fills
// (the rest is the margin, split evenly on both sides).
inline constexpr double kFitFill = 0.8;

// A view window of the picture's proportions (pictureW x pictureH, any unit)
// centred on the box minX..maxX, minY..maxY (user units), with the box
// filling kFitFill of the window's width or height, whichever limits it.
struct FittedWindow {
  double left = 0, right = 0, top = 0, bottom = 0;
  bool valid = false;  // false for a picture without size or a box that is not finite
};
FittedWindow FitWindowToBox(double pictureW, double pictureH, double minX, double maxX, double minY,
                            double maxY);

// Fits the view window to the whole device: a window of the full window's
// proportions, centred on the device box (corners 0 and 2 in x, 3 and 6 in
// y) with the box filling kFitFill of it, so a device smaller than the
// picture is enlarged as well as a larger one reduced; also records it as
// the fitted window.  Without elements, or for a picture without size, the
// full window.  Uses the corners of the last projection; does not redraw.
void ZoomToFit();

}  // namespace qv
