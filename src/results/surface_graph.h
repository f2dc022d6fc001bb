// The graph control of a surface window's cut trace, without its widget:
// one curve with a heading, scaled to its points on both axes, drawn in a
// frame with tick labels on any Canvas (the window, the printer, tests).
#pragma once

#include "model/surface_view.h"
#include "ui/canvas.h"

namespace qv {

// The data window of the graph: the points' bounds, widened when a span is
// 0 (or there are no points) so that it is never empty.
struct GraphWindow {
  double xMin = -1, xMax = 1, yMin = -1, yMax = 1;
};
GraphWindow TraceGraphWindow(const TraceGraphState& graph);

// Draws the heading, the frame with its tick labels and the curve; the
// canvas's user scale is the graph's data scale afterwards, so mouse
// positions read in user units are graph coordinates.
void DrawTraceGraph(Canvas& canvas, const TraceGraphState& graph);
// PrintGraph: the same on a white page, then the end of the document.
// False when the printer could not start or failed part-way.
bool PrintTraceGraph(Canvas& printer, const TraceGraphState& graph);

}  // namespace qv
