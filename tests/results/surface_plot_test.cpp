#include "results/surface_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/number_format.h"
#include "results/surface_graph.h"
#include "support/recording_canvas.h"
#include "surface_fixture.h"

namespace qv {
namespace {

using test::AddLoopScan;
using test::AddScan;
using test::Primitive;
using test::RecordingCanvas;

TEST(SurfacePlot, BoundsAreNeverEmpty) {
  SurfaceData s;
  SurfaceAxes a = SurfaceBounds(s);  // no points at all
  for (size_t k = 0; k < 3; ++k) EXPECT_LT(a.lo[k], a.hi[k]);
  AddScan(s, {{5, 5, 5}});  // one point: every span 0
  a = SurfaceBounds(s);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_LT(a.lo[k], 5.0f);
    EXPECT_GT(a.hi[k], 5.0f);
  }
  AddScan(s, {{1e30f, 1e30f, 1e30f}});
  a = SurfaceBounds(s);
  EXPECT_LT(a.lo[2], a.hi[2]);
  EXPECT_GE(SurfaceGridDivisions(), 1);
  // A zero span gives cut position 0, never a division by zero.
  SurfaceAxes flat;
  flat.lo[2] = flat.hi[2] = 3;
  EXPECT_EQ(CutPositionOf(flat, 0, 7), 0.0);
}

TEST(SurfacePlot, TracesOfTheThreePlanesThroughHysteresisScans) {
  SurfaceData s;
  AddLoopScan(s, 0, 1);
  AddLoopScan(s, 10, 2);
  SurfaceControlState c;  // cut position 0: the middle of each cut axis

  c.CutPlaneType = 0;  // X-Y at z = 0: two crossings per scan, round the loop
  CutTracePoints t = ComputeCutTrace(s, c);
  EXPECT_EQ(t.x, (std::vector<float>{0, 10, 10, 0}));
  EXPECT_EQ(t.y, (std::vector<float>{2.5f, 2.5f, -2.5f, -2.5f}));

  c.CutPlaneType = 1;  // Y-Z at x = 0: a point on the cut counts once
  t = ComputeCutTrace(s, c);
  EXPECT_EQ(t.x, (std::vector<float>{0, 10, 10, 0}));
  EXPECT_EQ(t.y, (std::vector<float>{-1, -2, 2, 1}));

  c.CutPlaneType = 2;  // X-Z at y = 5: halfway between the scans
  t = ComputeCutTrace(s, c);
  ASSERT_EQ(t.Count(), 10);
  EXPECT_EQ(t.x[0], -10);
  EXPECT_FLOAT_EQ(t.y[0], -1.5f);
  EXPECT_FLOAT_EQ(t.y[4], 1.5f);

  c.CutPosition = -5;  // y = 0: the first scan itself
  t = ComputeCutTrace(s, c);
  ASSERT_EQ(t.Count(), 10);
  EXPECT_EQ(t.y[0], -1);

  c.CutPlaneType = 0;
  c.CutPosition = 6;  // z beyond the bounds: no crossing
  EXPECT_EQ(ComputeCutTrace(s, c).Count(), 0);
  EXPECT_EQ(ComputeCutTrace(SurfaceData{}, SurfaceControlState{}).Count(), 0);
}

// No primitive of a drawing carries a coordinate that is not finite.
void ExpectFinite(const RecordingCanvas& canvas) {
  for (const Primitive& p : canvas.prims)
    for (double v : {p.x1, p.y1, p.x2, p.y2}) ASSERT_TRUE(std::isfinite(v));
}

TEST(SurfacePlot, ViewsFromEverySideIncludingThePolesDrawFinitePictures) {
  SurfaceWindowData w;
  AddLoopScan(w.Surface, 0, 1);
  AddLoopScan(w.Surface, 10, 2);
  w.Control.ShowAxes = w.Control.ShowGrid = w.Control.ShowCutPlane = w.Control.ShowCutTrace = true;
  for (bool perspective : {false, true}) {
    w.Control.Perspective = perspective;
    for (const auto& eye : {std::array<float, 3>{0, 0, 5}, {0, 0, -5}, {2, -2, 1}, {0, 0, 0}}) {
      w.Control.ViewX = eye[0];
      w.Control.ViewY = eye[1];
      w.Control.ViewZ = eye[2];
      RecordingCanvas canvas;
      DrawSurface(canvas, w);
      ExpectFinite(canvas);
      EXPECT_GT(canvas.OfKind(Primitive::Line).size(), 40u);
    }
  }
}

TEST(SurfacePlot, DrawingFollowsTheDisplayFlags) {
  SurfaceWindowData w;
  w.xLabel = "H (kA/m)";
  AddLoopScan(w.Surface, 0, 1);
  AddLoopScan(w.Surface, 10, 2);
  RecordingCanvas plain;
  DrawSurface(plain, w);
  EXPECT_EQ(plain.prims.front().kind, Primitive::Clear);
  EXPECT_EQ(plain.prims.front().back, 16776960);  // cyan background
  EXPECT_TRUE(plain.OfKind(Primitive::Text).empty());
  // 9 segments per scan and 10 lines between the two scans.
  EXPECT_EQ(plain.OfKind(Primitive::Line).size(), 28u);

  w.Control.ShowAxes = true;
  w.Control.ShowCutTrace = true;
  RecordingCanvas flagged;
  DrawSurface(flagged, w);
  bool label = false;
  for (const Primitive& p : flagged.OfKind(Primitive::Text)) label |= p.text == "H (kA/m)";
  EXPECT_TRUE(label);
  int traceLines = 0;
  for (const Primitive& p : flagged.OfKind(Primitive::Line)) traceLines += p.fore == Rgb(255, 0, 0) && p.width == 2;
  EXPECT_EQ(traceLines, 3);  // the X-Y trace's four points
}

// "Show axes" labels each end of each axis with the value it stands at: a
// surface over -1500..1500 shows "-1500" at its low end, not the first grid
// line's -1125.
TEST(SurfacePlot, AxisLabelsNameTheEndsOfTheRanges) {
  SurfaceWindowData w;
  AddScan(w.Surface, {{-1500, 10, -150}, {0, 10, 0}, {1500, 10, 150}});
  AddScan(w.Surface, {{-1500, 20, -150}, {0, 20, 0}, {1500, 20, 150}});
  w.Control.ShowAxes = true;
  const SurfaceAxes axes = SurfaceBounds(w.Surface);
  RecordingCanvas canvas;
  DrawSurface(canvas, w);
  std::vector<std::string> texts;
  for (const Primitive& p : canvas.OfKind(Primitive::Text)) texts.push_back(p.text);
  for (size_t k = 0; k < 3; ++k) {
    for (float v : {axes.lo[k], axes.hi[k]})
      EXPECT_NE(std::find(texts.begin(), texts.end(), FormatPicture(v, "####0.##")), texts.end())
          << v;
    const float grid = axes.lo[k] + 0.125f * (axes.hi[k] - axes.lo[k]);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), FormatPicture(grid, "####0.##")), texts.end())
        << grid;
  }
  EXPECT_EQ(FormatPicture(axes.lo[0], "####0.##"), "-1500");
  // Every end label stands near the axis end it names: nearer to it than
  // to the other end of the axis.
  const SurfaceProjection proj = MakeProjection(w.Control);
  auto at = [&](const std::array<double, 3>& p) {
    double u, v;
    proj.Project(p, u, v);
    return std::pair{u, v};
  };
  for (const Primitive& p : canvas.OfKind(Primitive::Text)) {
    if (p.text != "-1500") continue;
    const double cx = p.x1 + canvas.TextWidth(p.text) / 2;
    const auto [lu, lv] = at({-1, -1, -1});
    const auto [hu, hv] = at({1, -1, -1});
    EXPECT_LT(std::hypot(cx - lu, p.y1 - lv), std::hypot(cx - hu, p.y1 - hv));
  }
}

// The labels of "Show axes" stand apart (half a letter beside, a fifth of a
// line above or below each other), lie inside the picture and keep off the
// mesh: the three low ends of the common corner ("-666.67", "2", "-80"; an
// Ms scan's "600", "-80", "115.38"), the end labels beside the axis titles
// ("90" by "Azimuth(Deg.)"), and the x axis's title at the picture's bottom
// edge; from the start view and from other sides.
TEST(SurfacePlot, AxisLabelsStandApartInsideThePicture) {
  struct Case {
    const char* name;
    const char* yLabel;
    std::vector<std::vector<SurfacePoint>> scans;
  };
  const Case cases[] = {
      {"azimuth scan", "Azimuth(Deg.)",
       {{{-666.67f, 2, -80}, {0, 2, 0}, {666.67f, 2, 80}},
        {{-666.67f, 90, -80}, {0, 90, 10}, {666.67f, 90, 80}}}},
      {"Ms scan", "Ms(kA/m)",
       {{{-115.38f, 600, -80}, {0, 600, 40}, {115.38f, 600, 80}},
        {{-115.38f, 800, -60}, {0, 800, 20}, {115.38f, 800, 70}},
        {{-115.38f, 1000, -40}, {0, 1000, 0}, {115.38f, 1000, 60}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurfaceWindowData w;
    w.xLabel = "H(kA/m)";
    w.yLabel = c.yLabel;
    w.zLabel = "M(kA/M)";
    for (const auto& scan : c.scans) AddScan(w.Surface, scan);
    w.Control.ShowAxes = true;
    const SurfaceAxes axes = SurfaceBounds(w.Surface);
    using Eye = std::array<float, 3>;
    for (const Eye& eye : {Eye{3, -3, 2}, Eye{-3, -3, 2}, Eye{3, 3, 1}, Eye{1, -4, 0.5f}}) {
      SCOPED_TRACE(testing::Message() << "seen from " << eye[0] << "," << eye[1] << "," << eye[2]);
      w.Control.ViewX = eye[0], w.Control.ViewY = eye[1], w.Control.ViewZ = eye[2];
      RecordingCanvas canvas;
      canvas.SetDeviceSize(420, 300);
      DrawSurface(canvas, w);
      struct Box {
        std::string text;
        double l, r, lo, hi;
      };
      std::vector<Box> boxes;
      const double yLo = std::min(canvas.ScaleTop(), canvas.ScaleTop() + canvas.ScaleHeight());
      const double yHi = std::max(canvas.ScaleTop(), canvas.ScaleTop() + canvas.ScaleHeight());
      for (const Primitive& p : canvas.OfKind(Primitive::Text)) {
        const double h = canvas.TextHeight(p.text);
        // The text's top-left corner at (x1, y1); y runs up the picture.
        boxes.push_back({p.text, p.x1, p.x1 + canvas.TextWidth(p.text), p.y1 - h, p.y1});
        const Box& b = boxes.back();
        EXPECT_GE(b.l, canvas.ScaleLeft() - 1e-9) << b.text;
        EXPECT_LE(b.r, canvas.ScaleLeft() + canvas.ScaleWidth() + 1e-9) << b.text;
        EXPECT_GE(b.lo, yLo - 1e-9) << b.text;
        EXPECT_LE(b.hi, yHi + 1e-9) << b.text;
      }
      ASSERT_EQ(boxes.size(), 9u);  // three titles, six end values
      const double gapU = canvas.TextWidth("0") / 2 - 1e-9;
      const double gapV = canvas.TextHeight("0") / 5 - 1e-9;
      for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = 0; j < i; ++j)
          EXPECT_FALSE(boxes[i].l < boxes[j].r + gapU && boxes[j].l < boxes[i].r + gapU &&
                       boxes[i].lo < boxes[j].hi + gapV && boxes[j].lo < boxes[i].hi + gapV)
              << boxes[i].text << " crowds " << boxes[j].text;
      // No label on the mesh: the lines between neighbouring points of a
      // scan and between the same points of neighbouring scans, sampled.
      const SurfaceProjection proj = MakeProjection(w.Control);
      auto inBox = [&](const SurfacePoint& p) {
        auto n = [&](double v, size_t k) {
          return 2 * (v - axes.lo[k]) / (axes.hi[k] - axes.lo[k]) - 1;
        };
        return std::array<double, 3>{n(p.x, 0), n(p.y, 1), n(p.z, 2)};
      };
      auto keepsOff = [&](const SurfacePoint& a, const SurfacePoint& b) {
        const auto pa = inBox(a), pb = inBox(b);
        for (int s = 0; s <= 50; ++s) {
          const double t = s / 50.0;
          double u, v;
          const std::array<double, 3> at{pa[0] + t * (pb[0] - pa[0]), pa[1] + t * (pb[1] - pa[1]),
                                         pa[2] + t * (pb[2] - pa[2])};
          proj.Project(at, u, v);
          for (const Box& bx : boxes)
            EXPECT_FALSE(u > bx.l && u < bx.r && v > bx.lo && v < bx.hi)
                << bx.text << " on the mesh";
        }
      };
      for (size_t j = 0; j < c.scans.size(); ++j)
        for (size_t i = 0; i < c.scans[j].size(); ++i) {
          if (i + 1 < c.scans[j].size()) keepsOff(c.scans[j][i], c.scans[j][i + 1]);
          if (j + 1 < c.scans.size()) keepsOff(c.scans[j][i], c.scans[j + 1][i]);
        }
    }
  }
}

TEST(SurfacePlot, PrintingEndsTheDocumentWithTheCaption) {
  SurfaceWindowData w;
  w.Caption = "Group0: M vs H";
  AddLoopScan(w.Surface, 0, 1);
  RecordingCanvas printer;
  ASSERT_TRUE(PrintSurface(printer, w));
  EXPECT_EQ(printer.endDocs, 1);
  ASSERT_FALSE(printer.OfKind(Primitive::Text).empty());
  EXPECT_EQ(printer.OfKind(Primitive::Text).front().text, "Group0: M vs H");
}

// A cut trace over a C.G.S. field in the graph's 227 x 171 pixels: its
// labels along each axis stand apart (fewer of them), the two ends among
// them; on a page every label is drawn.
TEST(SurfaceGraph, AxisLabelsNeverRunTogether) {
  TraceGraphState g;
  g.Heading = "M(emu/cm^3) vs. H(Oe)";
  g.X = {-62809.4f, 20628.3f};
  g.Y = {-700.25f, 700.25f};
  struct Case {
    double w, h;
    bool all;
  };
  for (const Case& c : {Case{227, 171, false}, Case{2000, 1500, true}}) {
    SCOPED_TRACE(c.w);
    RecordingCanvas canvas(c.w, c.h);
    DrawTraceGraph(canvas, g);
    // The labels under the frame (on the line of the first one), left to right.
    const std::vector<Primitive> texts = canvas.OfKind(Primitive::Text);
    const auto first = std::find_if(texts.begin(), texts.end(),
                                    [](const Primitive& p) { return p.text == "-62809.4"; });
    ASSERT_NE(first, texts.end());
    std::vector<Primitive> xs;
    for (const Primitive& p : texts)
      if (p.y1 == first->y1) xs.push_back(p);
    std::sort(xs.begin(), xs.end(), [](const Primitive& a, const Primitive& b) { return a.x1 < b.x1; });
    ASSERT_GE(xs.size(), 2u);
    EXPECT_EQ(xs.front().text, "-62809.4");
    EXPECT_EQ(xs.back().text, "20628.3");
    EXPECT_EQ(xs.size() == 5, c.all);
    for (size_t i = 0; i + 1 < xs.size(); ++i)
      EXPECT_LE(xs[i].x1 + canvas.TextWidth(xs[i].text) + canvas.TextWidth("0"), xs[i + 1].x1 + 1e-6)
          << xs[i].text << " runs into " << xs[i + 1].text;
  }
}

TEST(SurfaceGraph, ScalesToItsPointsAndDrawsTheHeadingAlone) {
  TraceGraphState g;
  g.Heading = "M vs. Ms";
  RecordingCanvas empty;
  DrawTraceGraph(empty, g);  // no points: heading and frame
  EXPECT_EQ(empty.OfKind(Primitive::Text).front().text, "M vs. Ms");
  for (const Primitive& p : empty.OfKind(Primitive::Line)) EXPECT_NE(p.fore, 255);

  g.X = {1, 2, 3};
  g.Y = {5, 5, 5};  // a flat curve: its y span is widened
  const GraphWindow win = TraceGraphWindow(g);
  EXPECT_EQ(win.xMin, 1);
  EXPECT_EQ(win.xMax, 3);
  EXPECT_LT(win.yMin, 5);
  EXPECT_GT(win.yMax, 5);
  RecordingCanvas canvas;
  DrawTraceGraph(canvas, g);
  int red = 0;
  for (const Primitive& p : canvas.OfKind(Primitive::Line)) red += p.fore == 255 && p.width == 2;
  EXPECT_EQ(red, 2);
  RecordingCanvas printer;
  EXPECT_TRUE(PrintTraceGraph(printer, g));
  EXPECT_EQ(printer.endDocs, 1);
}

}  // namespace
}  // namespace qv
