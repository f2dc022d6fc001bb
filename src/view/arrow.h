// The arrow primitive of every picture of the device window: the field
// views' arrows and the magnetization, pinning, anisotropy, circuit and
// axis arrows of the device drawing.
#pragma once

namespace qv {

class Canvas;

// An arrow from (startX, startY) to (endX, endY) in the surface's user
// coordinates, head at the end: two strokes of 0.3 of the shaft's length at
// plus and minus tipAngle (degrees) about the backward direction, drawn
// before the shaft.  Uses the surface's foreground colour and line width and
// sets neither.  An arrow of zero length draws nothing (its current
// position still moves to the end point).
void DrawArrow(Canvas& pict, double startX, double startY, double endX, double endY,
               double tipAngle);

}  // namespace qv
