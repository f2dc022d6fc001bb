// The surface-plot control of a surface window, without its widget: the
// axis bounds and grid it reports, the trace of its cutting plane, and the
// drawing of the surface (wire frame of the scans, box axes, grid, cutting
// plane and trace) on any Canvas, for the screen, the printer and tests.
//
// The surface lives in a normalised box: each axis's bounds map to -1 .. 1.
// The view point is given in that box; the picture is an orthographic (or,
// with the perspective flag, a central) projection seen from it towards the
// box centre with the z axis up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/surface_data.h"
#include "ui/canvas.h"

namespace qv {

// Axis bounds the control reports: those of its points, and -1 .. 1 for a
// surface without points; always hi > lo and finite.
struct SurfaceAxes {
  std::array<float, 3> lo{-1, -1, -1};  // x, y, z
  std::array<float, 3> hi{1, 1, 1};
};
SurfaceAxes SurfaceBounds(const SurfaceData& data);
// Number of grid divisions of every axis (at least 1).
int16_t SurfaceGridDivisions();

// The axis normal to a cutting plane: 2 (z) for X-Y, 0 (x) for Y-Z, 1 (y)
// for X-Z.
int CutAxisOf(int16_t cutPlaneType);
// Cut coordinate of a cut position (grid steps from the middle of the axis)
// and back.  The position is 0 when the axis has no span.
double CutValueOf(const SurfaceAxes& axes, int16_t cutPlaneType, double cutPosition);
double CutPositionOf(const SurfaceAxes& axes, int16_t cutPlaneType, double cutValue);

// The trace of the cutting plane: NumCutPlaneData points with their
// horizontal coordinate CutPlaneTraceX (y for X-Y and Y-Z, x for X-Z) and
// vertical coordinate CutPlaneTraceY (x, z, z).
//  - X-Y and Y-Z: every crossing of the cut value along each scan's line of
//    points (linear between neighbours; a point on the value counts once),
//    so a hysteresis scan crosses twice.  The first crossings of the scans
//    come in scan order, the second ones back in reverse order, and so on,
//    so the curve runs round a loop instead of zig-zagging.
//  - X-Z: the surface between the two scans whose parameter values enclose
//    the cut value, interpolated point by point (a scan at the value gives
//    its own points).
struct CutTracePoints {
  std::vector<float> x, y;
  int Count() const { return static_cast<int>(x.size()); }
};
CutTracePoints ComputeCutTrace(const SurfaceData& data, const SurfaceControlState& control);

// Projection of a point of the normalised box to the picture plane
// (horizontal to the right, vertical up).
struct SurfaceProjection {
  std::array<double, 3> right{}, up{}, forward{};
  std::array<double, 3> eye{};
  bool perspective = false;
  void Project(const std::array<double, 3>& p, double& u, double& v) const;
};
SurfaceProjection MakeProjection(const SurfaceControlState& control);

// Draws the whole surface picture on the canvas: clears it to the
// background colour, then the grid, the axes with their labels, the wire
// frame of the scans, the cutting plane and the trace as the flags say.
// The labels are the window's xLabel, yLabel, zLabel.
void DrawSurface(Canvas& canvas, const SurfaceWindowData& window);
// PrintSurface: the same picture on a white page with the window caption
// above it, then the end of the document.  False when the printer could
// not start the document or failed part-way (the document is dropped).
bool PrintSurface(Canvas& printer, const SurfaceWindowData& window);

}  // namespace qv
