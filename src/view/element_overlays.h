// Overlays drawn on an element's outline: magnetization arrows, the
// pinning-field arrow, the uniaxial anisotropy axis, and the coordinate axes
// at the picture's origin.  A 3-D vector of the element is laid along the
// element's own projected edges (horizontal, depth, vertical), so arrows
// are sized in edges (or cells of them), not in picture units.  The view
// is View.ViewDir; the corners are those of the last projection.
#pragma once

#include <cstdint>

namespace qv {

class Canvas;

// Largest arrow density drawn: a density read from a file may be anything.
constexpr int kMaxArrowDensity = 10;

// N x N arrows (N the density clamped to 1..10) on the mid-height section of
// the element, 0.6 of a cell along each edge, in arrowColor (0x00BBGGRR);
// none for a "Nonmagnetic" element; a "Soft Magnet" scales them by
// |SoftMs / Ms|.
void DrawMagArrows(Canvas& target, int16_t g, int16_t e, double density, int32_t arrowColor);
// The pinning direction as one light-cyan arrow spanning 0.8 of the element
// along each component, when PinField is not 0 (its sign is not shown).
void DrawPinField(Canvas& target, int16_t g, int16_t e);
// The anisotropy axis of a "Magnetic" element with AnisField not 0: a
// light-yellow double-headed arrow spanning 0.6 of the element.
void DrawAnisoAxis(Canvas& target, int16_t g, int16_t e);

// Coordinate axes at the picture's origin, a quarter of the view window in
// size, with their labels.  The element index does not change the drawing.
void DrawCoordAxes(Canvas& target, int16_t e);
// Widens the view window so that the coordinate axes of its quarter sizes
// fit in it (the device drawing does this once before it draws anything).
void WidenWindowForCoordAxes();

}  // namespace qv
