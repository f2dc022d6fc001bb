/*
 * Draws the cut trace of a surface window as one curve in a framed graph. TraceGraphWindow bounds
 * the finite points and widens any zero span. Draw maps that window onto a user scale with
 * margins, prints the heading, draws the frame and five ticks per axis, keeps only the labels that
 * stand clear of each other, and then draws the curve. DrawTraceGraph clears the canvas and
 * refreshes it, while PrintTraceGraph draws on the page without clearing.
 */
#include "results/surface_graph.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/number_format.h"
#include "results/plot_draw.h"

namespace qv {

namespace {

// The pad is at least 1 or 10% of |lo|: lo = hi = 50 gives 45..55, and lo = hi = 0 gives -1..1.
void Widen(double& lo, double& hi) {
  if (hi > lo) return;
  const double pad = std::max(1.0, std::abs(lo) * 0.1);
  lo -= pad;
  hi += pad;
}

void Draw(Canvas& c, const TraceGraphState& g, int32_t back, bool clear) {
  const GraphWindow w = TraceGraphWindow(g);
  // The data window fills 72% of the width and 70% of the height. For x 0..7.2, fx is 10, so the
  // scale runs from -2 to 8.
  const double fx = (w.xMax - w.xMin) / 0.72, fy = (w.yMax - w.yMin) / 0.70;
  const double left = w.xMin - 0.20 * fx, top = w.yMax + 0.16 * fy;
  c.SetBackColor(back);
  if (clear) c.Cls();
  c.SetScale(left, top, left + fx, top - fy);
  // The caller's foreground colour is saved here and restored at the end.
  const int32_t fore = c.ForeColor();
  c.SetForeColor(Rgb(0, 0, 0));
  c.SetDrawWidth(1);
  // Heading, centred above the frame.
  c.MoveTo((w.xMin + w.xMax) / 2 - c.TextWidth(g.Heading) / 2, top - 0.03 * fy);
  c.PrintInline(g.Heading);
  c.Box(w.xMin, w.yMin, w.xMax, w.yMax);
  const int n = 4;
  const double th = c.TextHeight("0");
  // The labels that stand clear of each other: a letter apart side by
  // side, a fifth of a line one above the other.
  std::vector<std::string> xl, yl;
  std::vector<LabelBox> xs, ys;
  const double xTop = w.yMin - 0.02 * fy, yRight = w.xMin - 0.02 * fx;
  for (int i = 0; i <= n; ++i) {
    const double x = w.xMin + i * (w.xMax - w.xMin) / n;
    const double y = w.yMin + i * (w.yMax - w.yMin) / n;
    xl.push_back(FormatPicture(x, "####0.##"));
    yl.push_back(FormatPicture(y, "####0.##"));
    const double half = c.TextWidth(xl.back()) / 2;
    // std::abs keeps each box's bottom below its top whatever sign TextHeight has on this scale.
    xs.push_back({x - half, x + half, xTop - std::abs(th), xTop});
    ys.push_back({yRight - c.TextWidth(yl.back()), yRight, y - std::abs(th) / 2, y + std::abs(th) / 2});
  }
  // on[0] holds the x labels and on[1] the y labels; the tick marks are drawn even where a label
  // is dropped.
  const std::vector<std::vector<bool>> on =
      LabelsClearOfEachOther({xs, ys}, std::abs(c.TextWidth("0")), 0.2 * std::abs(th), {});
  for (int i = 0; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const double x = w.xMin + i * (w.xMax - w.xMin) / n;
    const double y = w.yMin + i * (w.yMax - w.yMin) / n;
    c.Line(x, w.yMin, x, w.yMin + 0.02 * fy);
    c.Line(w.xMin, y, w.xMin + 0.02 * fx, y);
    if (on[0][k]) {
      c.MoveTo(x - c.TextWidth(xl[k]) / 2, xTop);
      c.PrintInline(xl[k]);
    }
    if (on[1][k]) {
      c.MoveTo(yRight - c.TextWidth(yl[k]), y + th / 2);
      c.PrintInline(yl[k]);
    }
  }
  const size_t count = std::min(g.X.size(), g.Y.size());
  c.SetForeColor(g.Colour);
  c.SetDrawWidth(g.LineWeight);
  auto finite = [&](size_t i) { return std::isfinite(g.X[i]) && std::isfinite(g.Y[i]); };
  // A lone finite point is drawn as a dot, since no segment is possible.
  if (count == 1 && finite(0)) c.PSet(g.X[0], g.Y[0]);
  for (size_t i = 0; i + 1 < count; ++i)
    if (finite(i) && finite(i + 1)) c.Line(g.X[i], g.Y[i], g.X[i + 1], g.Y[i + 1]);
  c.SetDrawWidth(1);
  c.SetForeColor(fore);
}

}  // namespace

GraphWindow TraceGraphWindow(const TraceGraphState& graph) {
  GraphWindow w;
  bool any = false;
  const size_t count = std::min(graph.X.size(), graph.Y.size());
  for (size_t i = 0; i < count; ++i) {
    const double x = graph.X[i], y = graph.Y[i];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (!any) {
      w = {x, x, y, y};
      any = true;
      continue;
    }
    w.xMin = std::min(w.xMin, x);
    w.xMax = std::max(w.xMax, x);
    w.yMin = std::min(w.yMin, y);
    w.yMax = std::max(w.yMax, y);
  }
  // With no finite point, the window is the default -1..1 on both axes.
  if (!any) return GraphWindow{};
  Widen(w.xMin, w.xMax);
  Widen(w.yMin, w.yMax);
  return w;
}

void DrawTraceGraph(Canvas& canvas, const TraceGraphState& graph) {
  Draw(canvas, graph, Rgb(255, 255, 255), true);
  canvas.Refresh();
}

bool PrintTraceGraph(Canvas& printer, const TraceGraphState& graph) {
  return PrintDocument(printer, [&] {
    Draw(printer, graph, Rgb(255, 255, 255), false);
    return true;
  });
}

}  // namespace qv
