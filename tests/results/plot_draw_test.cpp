#include "results/plot_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/program_state.h"
#include "results_fixtures.h"
#include "support/clean_program.h"
#include "support/blank_canvas.h"
#include "support/recording_canvas.h"

namespace qv {
namespace {

using test::Primitive;
using test::RecordingCanvas;

std::vector<std::string> Texts(const RecordingCanvas& c) {
  std::vector<std::string> out;
  for (const auto& p : c.OfKind(Primitive::Text)) out.push_back(p.text);
  return out;
}

// Vertical tick halves on the x axis, by their x.
std::vector<double> XTickPositions(const RecordingCanvas& c) {
  std::vector<double> xs;
  for (const auto& p : c.OfKind(Primitive::Line))
    if (p.x1 == p.x2 && p.y1 == 0 && p.y2 > 0) xs.push_back(p.x1);
  return xs;
}

class PlotDraw : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetProgram(); }
  RecordingCanvas canvas;
};

TEST_F(PlotDraw, DegenerateBoundsAreWidenedAndWrittenBack) {
  float xMin = 0, xMax = 0, yMin = 5, yMax = 5;
  EXPECT_TRUE(DrawPlotAxes(canvas, xMin, yMin, xMax, yMax, 3));
  EXPECT_EQ(xMin, -50.0f);
  EXPECT_EQ(xMax, 50.0f);
  EXPECT_EQ(yMin, -45.0f);
  EXPECT_EQ(yMax, 55.0f);
  // y grows upwards: (xMin, yMax) top-left.
  EXPECT_EQ(canvas.ScaleLeft(), -50.0);
  EXPECT_EQ(canvas.ScaleTop(), 55.0);
  EXPECT_EQ(canvas.ScaleWidth(), 100.0);
  EXPECT_EQ(canvas.ScaleHeight(), -100.0);
  ASSERT_FALSE(canvas.prims.empty());
  EXPECT_EQ(canvas.prims.front().kind, Primitive::Clear);
}

TEST_F(PlotDraw, ThreeDivisionsGiveFourTicksAndLabels) {
  float xMin = 0, xMax = 300, yMin = -2, yMax = 2;
  DrawPlotAxes(canvas, xMin, yMin, xMax, yMax, 3);
  EXPECT_EQ(XTickPositions(canvas), (std::vector<double>{0, 100, 200, 300}));
  const auto texts = Texts(canvas);
  const std::vector<std::string> xLabels(texts.begin(), texts.begin() + 4);
  EXPECT_EQ(xLabels, (std::vector<std::string>{"0", "100", "200", "300"}));
  // Each x tick spans 2.5 % of the y span, centred on the axis.
  for (const auto& p : canvas.OfKind(Primitive::Line)) {
    if (p.x1 == p.x2 && p.x1 == 100 && p.y1 == 0) {
      EXPECT_DOUBLE_EQ(std::fabs(p.y2), 0.05);
    }
  }
  // The y labels stand right of the y axis, at 1.2 letter widths.
  const auto prims = canvas.OfKind(Primitive::Text);
  EXPECT_EQ(prims[4].text, "-2");
  EXPECT_DOUBLE_EQ(prims[4].x1, 1.2 * canvas.TextWidth("H"));
}

// The labels of a narrow range read as distinct values: the placeholder
// time range of a plot that no time passed in (-0.1 .. 0.1, a static Loop)
// takes two decimals, where "###0.#" read "-0.1 0 0 0.1"; a range whose
// labels differ in that picture keeps it.
TEST(TickLabelTexts, NeighbouringLabelsNeverReadAlike) {
  struct Case {
    float lo, hi;
    std::vector<std::string> texts;
  };
  for (const Case& c : {Case{-0.1f, 0.1f, {"-0.1", "-0.03", "0.03", "0.1"}},
                        Case{0, 300, {"0", "100", "200", "300"}},
                        Case{-1.5f, 1.5f, {"-1.5", "-0.5", "0.5", "1.5"}},
                        Case{1e-5f, 2e-5f, {"0.00001", "0.000013", "0.000017", "0.00002"}}}) {
    EXPECT_EQ(TickLabelTexts(c.lo, c.hi, 3), c.texts) << c.lo << " .. " << c.hi;
  }
  // Beyond six decimals the labels stay as they are (a range too narrow
  // to tell apart at any reasonable precision).
  EXPECT_EQ(TickLabelTexts(1, 1.0000001f, 3).size(), 4u);
}

// Every label's text box, in user units (y up): left, right, bottom, top.
struct TextBox {
  double l, r, b, t;
};
TextBox BoxOf(const Canvas& c, const Primitive& p) {
  return {p.x1, p.x1 + c.TextWidth(p.text), p.y1 - c.TextHeight(p.text), p.y1};
}

// Labels never have an axis line through them (a negative label read
// "266.7" for "-266.7" when the x axis crossed its minus sign), and every
// label lies inside the plot's window, the end labels included.
TEST_F(PlotDraw, LabelsStandClearOfTheAxesAndInsideTheWindow) {
  struct Case {
    float xMin, xMax, yMin, yMax;
    size_t labels;  // drawn
  };
  const Case cases[] = {
      {-800, 0, -960, 960, 8},      // negative ticks, y axis at the right edge
      {-50, 50, -16.7f, 16.7f, 8},  // ticks both sides of both axes
      {0, 1, -1.2f, 1.2f, 8},       // y axis at the left edge
      {-0.1f, 0.1f, 0, 960, 8},     // x axis at the bottom edge: labels above it
      // Axes outside the window: the first x and y labels would share the
      // bottom-left corner; the x label stays.
      {100, 300, 10, 20, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.xMin << ".." << c.xMax << " x " << c.yMin << ".." << c.yMax);
    canvas.Forget();
    float xMin = c.xMin, xMax = c.xMax, yMin = c.yMin, yMax = c.yMax;
    ASSERT_TRUE(DrawPlotAxes(canvas, xMin, yMin, xMax, yMax, 3));
    const double eps = 1e-9 * (yMax - yMin + xMax - xMin);
    const auto labels = canvas.OfKind(Primitive::Text);
    ASSERT_EQ(labels.size(), c.labels);
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j) {
        const TextBox a = BoxOf(canvas, labels[i]), b = BoxOf(canvas, labels[j]);
        EXPECT_TRUE(a.r <= b.l || b.r <= a.l || a.t <= b.b || b.t <= a.b)
            << labels[i].text << " on " << labels[j].text;
      }
    for (const Primitive& p : labels) {
      SCOPED_TRACE(p.text);
      const TextBox b = BoxOf(canvas, p);
      EXPECT_GE(b.l, xMin - eps);
      EXPECT_LE(b.r, xMax + eps);
      EXPECT_GE(b.b, yMin - eps);
      EXPECT_LE(b.t, yMax + eps);
      const bool xAxisInside = 0 >= yMin && 0 <= yMax;
      const bool yAxisInside = 0 >= xMin && 0 <= xMax;
      EXPECT_FALSE(xAxisInside && b.b < 0 && b.t > 0) << "x axis through the label";
      EXPECT_FALSE(yAxisInside && b.l < 0 && b.r > 0) << "y axis through the label";
    }
    // The printed copy: the axes are inside its 25 % margins, so every label
    // clears both of them.
    RecordingCanvas printer;
    xMin = c.xMin, xMax = c.xMax, yMin = c.yMin, yMax = c.yMax;
    ASSERT_TRUE(PrintPlotFrame(printer, xMin, yMin, xMax, yMax, 3));
    for (const Primitive& p : printer.OfKind(Primitive::Text)) {
      SCOPED_TRACE("printed " + p.text);
      const TextBox b = BoxOf(printer, p);
      EXPECT_GE(b.l, PrintXMin);
      EXPECT_LE(b.r, PrintXMax);
      EXPECT_FALSE(0 >= PrintYMin && 0 <= PrintYMax && b.b < 0 && b.t > 0);
      EXPECT_FALSE(0 >= PrintXMin && 0 <= PrintXMax && b.l < 0 && b.r > 0);
    }
  }
}

TEST(LabelsClearOfEachOther, KeepsTheEndsThenWhatStandsClear) {
  using Axes = std::vector<std::vector<LabelBox>>;
  using Drawn = std::vector<std::vector<bool>>;
  // Labels one unit high on one row, boxes given by their left and right.
  auto row = [](std::initializer_list<std::pair<double, double>> spans) {
    std::vector<LabelBox> out;
    for (auto [l, r] : spans) out.push_back({l, r, 0, 1});
    return out;
  };
  struct Case {
    const char* what;
    Axes axes;
    std::vector<LabelBox> lines;
    Drawn drawn;
  };
  const Case cases[] = {
      {"room for all", {row({{0, 10}, {20, 30}, {40, 50}, {60, 70}})}, {},
       {{true, true, true, true}}},
      {"a middle one touches an end", {row({{0, 30}, {25, 55}, {40, 60}, {75, 100}})}, {},
       {{true, false, true, true}}},
      {"closer than the gap", {row({{0, 10}, {11, 21}})}, {}, {{true, false}}},
      {"the ends themselves touch", {row({{0, 60}, {20, 80}, {40, 100}})}, {},
       {{true, false, false}}},
      {"an axis line through one", {row({{0, 10}, {20, 30}, {40, 50}})}, {{25, 25, -5, 5}},
       {{true, false, true}}},
      {"a line at a label's edge only", {row({{0, 10}, {20, 30}})}, {{10, 10, -5, 5}},
       {{true, true}}},
      // A y label under the x axis's end labels: the x ends come first.
      {"the x ends before the y ends", {row({{0, 10}, {40, 50}}), {{45, 55, 0.5, 1.5}, {45, 55, 9, 10}}},
       {}, {{true, true}, {false, true}}},
      {"one above the other, ends first", {{}, {{0, 10, 0, 1}, {0, 10, 1.5, 2.5}, {0, 10, 1.9, 2.9}}},
       {}, {{}, {true, false, true}}},
      {"nothing", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LabelsClearOfEachOther(c.axes, 2, 0.5, c.lines), c.drawn);
  }
}

// The live curve of a scan in C.G.S. (a field of -62809.4 .. 20628.3 Oe)
// in the surface window's small picture: the x labels no longer run
// together, and the y axis runs through none of them; with room enough
// every label is drawn.
TEST_F(PlotDraw, WideNumbersInANarrowPictureDoNotRunTogether) {
  struct Case {
    double deviceW, deviceH;
    size_t xLabels;  // drawn
  };
  for (const Case& c : {Case{145, 110, 1}, Case{800, 600, 4}}) {
    SCOPED_TRACE(c.deviceW);
    RecordingCanvas pic(c.deviceW, c.deviceH);
    float xMin = -62809.4f, xMax = 20628.3f, yMin = -900, yMax = 900;
    ASSERT_TRUE(DrawPlotAxes(pic, xMin, yMin, xMax, yMax, 3));
    std::vector<TextBox> xs, ys;
    for (const Primitive& p : pic.OfKind(Primitive::Text))
      (p.text.size() > 4 ? xs : ys).push_back(BoxOf(pic, p));
    EXPECT_EQ(xs.size(), c.xLabels);
    EXPECT_EQ(ys.size(), 4u);
    const double letter = pic.TextWidth("H");
    for (size_t i = 0; i < xs.size(); ++i) {
      EXPECT_FALSE(xs[i].l < 0 && 0 < xs[i].r) << i << " has the y axis through it";
      for (size_t j = i + 1; j < xs.size(); ++j)
        EXPECT_TRUE(xs[i].r + letter <= xs[j].l + 1e-9 || xs[j].r + letter <= xs[i].l + 1e-9)
            << i << " and " << j << " touch";
    }
  }
}

TEST_F(PlotDraw, XLabelsGoUnderTheAxisBesideTheirTickAwayFromTheYAxis) {
  const LabelWindow win{-300, 300, -10, 10};
  const TickLabelPlace neg = XTickLabelAt(-200, 40, 1, 8, 0.25, win);
  EXPECT_DOUBLE_EQ(neg.left, -200 - 0.3 * 8 - 40);  // ends left of its tick
  EXPECT_DOUBLE_EQ(neg.top, -0.25 - 0.2);           // under the tick's lower half
  const TickLabelPlace pos = XTickLabelAt(100, 40, 1, 8, 0.25, win);
  EXPECT_DOUBLE_EQ(pos.left, 100 + 0.3 * 8);
  // No room under the axis (it is the bottom edge): above the tick.
  EXPECT_DOUBLE_EQ(XTickLabelAt(100, 40, 1, 8, 0.25, {-300, 300, 0, 10}).top, 0.25 + 0.2 + 1);
  // A y label centred on its tick, moved off the x axis when it would cross it.
  EXPECT_DOUBLE_EQ(YTickLabelAt(5, 20, 1, 8, true, win).top, 5.5);
  EXPECT_DOUBLE_EQ(YTickLabelAt(0, 20, 1, 8, true, win).top, 1.2);
  EXPECT_DOUBLE_EQ(YTickLabelAt(-0.3, 20, 1, 8, true, win).top, -0.2);
  EXPECT_DOUBLE_EQ(YTickLabelAt(5, 20, 1, 8, false, win).left, -1.2 * 8 - 20);
}

TEST_F(PlotDraw, SmallRangeKeepsItsLastTick) {
  float xMin = -0.1f, xMax = 0.1f, yMin = -1, yMax = 1;
  DrawPlotAxes(canvas, xMin, yMin, xMax, yMax, 3);
  const auto xs = XTickPositions(canvas);
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_EQ(xs.back(), static_cast<double>(0.1f));
  const auto texts = Texts(canvas);
  EXPECT_EQ(texts[0], "-0.1");
  EXPECT_EQ(texts[3], "0.1");
}

TEST_F(PlotDraw, NonFiniteBoundDrawsOnlyTheClearedSurface) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float bad : {inf, -inf, nan}) {
    canvas.Forget();
    float xMin = 0, xMax = bad, yMin = 0, yMax = 1;
    EXPECT_FALSE(DrawPlotAxes(canvas, xMin, yMin, xMax, yMax, 3));
    ASSERT_EQ(canvas.prims.size(), 1u);
    EXPECT_EQ(canvas.prims[0].kind, Primitive::Clear);
  }
}

GroupRec FieldCurveGroup() {
  GroupRec g = test::GroupOf({});
  g.FieldTable.Recreate(kFieldTableCols, 3);
  g.NumFieldPts = 3;
  const float h[] = {0, 125.66371f, 251.32742f, 376.99112f};
  for (int r = 1; r <= 3; ++r) {
    g.FieldTable(2, r) = h[r];
    g.FieldTable(3, r) = 100.0f * r;
    g.FieldTable(4, r) = 45.0f * r;
  }
  return g;
}

TEST_F(PlotDraw, FieldColumnIsDrawnInDisplayUnits) {
  const GroupRec g = FieldCurveGroup();
  float xMin = 0, xMax = 40, yMin = 0, yMax = 400;
  HToOe = OePerKAm;  // S.I.
  PlotGroupCurve(g, canvas, 3, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  auto points = canvas.OfKind(Primitive::Point);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_NEAR(points[0].x1, 10.0, 1e-5);
  EXPECT_EQ(points[0].y1, 100.0);

  canvas.Forget();
  HToOe = 1;  // C.G.S.
  PlotGroupCurve(g, canvas, 3, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  points = canvas.OfKind(Primitive::Point);
  EXPECT_NEAR(points[0].x1, 125.66371, 1e-4);

  // Angle columns are drawn as stored in both systems.
  canvas.Forget();
  HToOe = OePerKAm;
  PlotGroupCurve(g, canvas, 3, 4, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  points = canvas.OfKind(Primitive::Point);
  EXPECT_EQ(points[1].x1, 90.0);
}

TEST_F(PlotDraw, CurveStartsWithAForegroundPointThenDarkRedSegments) {
  const GroupRec g = FieldCurveGroup();
  float xMin = 0, xMax = 40, yMin = 0, yMax = 400;
  canvas.SetForeColor(Rgb(0, 0, 0));
  const size_t axes = [&] {
    RecordingCanvas c;
    float a = 0, b = 40, d = 0, e = 400;
    DrawPlotAxes(c, a, d, b, e, 3);
    return c.prims.size();
  }();
  PlotGroupCurve(g, canvas, 3, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  const std::vector<Primitive> curve(canvas.prims.begin() + static_cast<long>(axes),
                                     canvas.prims.end());
  ASSERT_EQ(curve.size(), 5u);  // point, (line, point) x 2
  EXPECT_EQ(curve[0].kind, Primitive::Point);
  EXPECT_EQ(curve[0].fore, Rgb(0, 0, 0));
  EXPECT_EQ(curve[1].kind, Primitive::Line);
  EXPECT_EQ(curve[1].fore, kCurveColour);
  EXPECT_NEAR(curve[1].x1, 10.0, 1e-5);
  EXPECT_NEAR(curve[1].x2, 20.0, 1e-5);
  EXPECT_EQ(curve[2].fore, kCurveColour);
  EXPECT_EQ(canvas.ForeColor(), Rgb(0, 0, 0));  // restored
}

TEST_F(PlotDraw, NoPointsOrRowsPastTheTableDrawOnlyWhatExists) {
  const GroupRec g = FieldCurveGroup();
  float xMin = 0, xMax = 40, yMin = 0, yMax = 400;
  PlotGroupCurve(g, canvas, 0, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  EXPECT_TRUE(canvas.OfKind(Primitive::Point).empty());
  EXPECT_FALSE(canvas.OfKind(Primitive::Line).empty());  // the axes

  canvas.Forget();
  PlotGroupCurve(g, canvas, 99, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  EXPECT_EQ(canvas.OfKind(Primitive::Point).size(), 3u);

  canvas.Forget();  // a column the table does not have, a bad table code
  PlotGroupCurve(g, canvas, 3, 2, 12, xMin, yMin, xMax, yMax, kFieldTableCode);
  PlotGroupCurve(g, canvas, 3, 2, 3, xMin, yMin, xMax, yMax, 9);
  EXPECT_TRUE(canvas.OfKind(Primitive::Point).empty());
}

// A surface that keeps the curves it is handed, as a window picture does
// until it paints, and draws nothing else.
class KeepingCanvas final : public test::BlankCanvas {
 public:
  struct Kept {
    std::shared_ptr<const CurvePoints> points;
    size_t n;
    CurvePoints copy;  // the points as they were when handed over
  };
  std::vector<Kept> kept;

 protected:
  void DoCurve(const std::shared_ptr<const CurvePoints>& points, size_t n, int32_t) override {
    kept.push_back({points, n, CurvePoints(points->begin(), points->begin() + static_cast<long>(n))});
  }
};

TEST_F(PlotDraw, ACurveRedrawnEachPointIsOneGrowingListThatKeptDrawingsCanTrust) {
  GroupRec g = FieldCurveGroup();
  float xMin = 0, xMax = 400, yMin = 0, yMax = 400;
  HToOe = 1;
  KeepingCanvas keeping;
  PlotGroupCurve(g, keeping, 2, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  PlotGroupCurve(g, keeping, 3, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  ASSERT_EQ(keeping.kept.size(), 2u);
  // A run's next point grows the list handed over before.
  EXPECT_EQ(keeping.kept[0].points, keeping.kept[1].points);
  EXPECT_EQ(keeping.kept[1].n, 3u);
  EXPECT_EQ(keeping.ForeColor(), Rgb(0, 0, 0));
  EXPECT_EQ(keeping.CurrentX(), g.FieldTable(2, 3));  // the curve's last point
  EXPECT_EQ(keeping.CurrentY(), 300.0);

  // A row that changes after it was drawn is drawn as it is now, and the
  // lists a surface still holds keep what they were handed.
  g.FieldTable(3, 2) = 250;
  PlotGroupCurve(g, keeping, 3, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  ASSERT_EQ(keeping.kept.size(), 3u);
  EXPECT_EQ((*keeping.kept[2].points)[1].second, 250.0f);
  for (size_t i = 0; i < 2; ++i) {
    const KeepingCanvas::Kept& k = keeping.kept[i];
    EXPECT_EQ(CurvePoints(k.points->begin(), k.points->begin() + static_cast<long>(k.n)), k.copy);
  }

  // The same curve on a recording surface: the points and lines of old.
  canvas.Forget();
  PlotGroupCurve(g, canvas, 3, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode);
  const auto points = canvas.OfKind(Primitive::Point);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1].y1, 250.0);
}

TEST_F(PlotDraw, PointOneIsALonePointAndLaterPointsJoinTheLast) {
  canvas.MoveTo(77, 77);
  PlotPoint(canvas, 1, 2, 1);
  ASSERT_EQ(canvas.prims.size(), 1u);
  EXPECT_EQ(canvas.prims[0].kind, Primitive::Point);
  EXPECT_EQ(canvas.prims[0].fore, kCurveColour);
  PlotPoint(canvas, 3, 4, 2);
  ASSERT_EQ(canvas.prims.size(), 3u);
  EXPECT_EQ(canvas.prims[1].kind, Primitive::Line);
  EXPECT_EQ(canvas.prims[1].x1, 1.0);
  EXPECT_EQ(canvas.prims[1].y2, 4.0);

  canvas.SetBackColor(Rgb(192, 192, 192));
  ErasePoint(canvas, 5, 6, 3);
  EXPECT_EQ(canvas.prims[3].fore, Rgb(192, 192, 192));
  EXPECT_EQ(canvas.prims[4].fore, Rgb(192, 192, 192));
  EXPECT_EQ(canvas.refreshes, 3);
}

TEST_F(PlotDraw, PrintedCurveHasQuarterMarginsAndTitleFivePercentIn) {
  const GroupRec g = FieldCurveGroup();
  HToOe = 1;
  float xMin = 0, xMax = 400, yMin = 0, yMax = 200;
  RecordingCanvas printer;
  ASSERT_TRUE(PrintGroupCurve(g, printer, 3, 2, 3, xMin, yMin, xMax, yMax, kFieldTableCode,
                              "Group0: M(emu/cm^3) vs. H(Oe)"));
  EXPECT_EQ(PrintXMin, -100.0f);
  EXPECT_EQ(PrintXMax, 500.0f);
  EXPECT_EQ(PrintYMin, -50.0f);
  EXPECT_EQ(PrintYMax, 250.0f);
  EXPECT_EQ(printer.ScaleLeft(), -100.0);
  EXPECT_EQ(printer.ScaleTop(), 250.0);
  EXPECT_EQ(printer.endDocs, 1);
  bool titled = false;
  for (const auto& p : printer.OfKind(Primitive::Text)) {
    if (p.text == "Group0: M(emu/cm^3) vs. H(Oe)") {
      titled = true;
      EXPECT_DOUBLE_EQ(p.x1, -100.0 + 0.05 * 600.0);
      EXPECT_DOUBLE_EQ(p.y1, 250.0 - 0.05 * 300.0);
    }
  }
  EXPECT_TRUE(titled);
  // y labels left of the y axis; the curve in light magenta after a
  // foreground first point.
  const auto texts = printer.OfKind(Primitive::Text);
  EXPECT_EQ(texts[0].text, "0");
  EXPECT_LT(texts[0].x1, 0.0);
  const auto points = printer.OfKind(Primitive::Point);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1].fore, kPrintCurveColour);
  EXPECT_TRUE(printer.OfKind(Primitive::Clear).empty());
}

// A printer that cannot start a document, or fails while drawing.
class FailingPrinter final : public test::BlankCanvas {
 public:
  bool canStart = true;
  int lines = 0, aborts = 0, ends = 0;
  bool BeginDoc() override { return canStart; }
  void AbortDoc() override { ++aborts; }
  void EndDoc() override { ++ends; }

 protected:
  void DoLine(double, double, double, double) override {
    if (++lines > 2) throw CanvasError("printer went away");
  }
};

TEST_F(PlotDraw, PrinterFailuresEndThePrintQuietlyAndAreReported) {
  const GroupRec g = FieldCurveGroup();
  float xMin = 0, xMax = 400, yMin = 0, yMax = 200;
  FailingPrinter noPrinter;
  noPrinter.canStart = false;
  EXPECT_FALSE(PrintGroupCurve(g, noPrinter, 3, 2, 3, xMin, yMin, xMax, yMax, 1, "t"));
  EXPECT_EQ(noPrinter.lines, 0);

  FailingPrinter failing;
  EXPECT_FALSE(PrintGroupCurve(g, failing, 3, 2, 3, xMin, yMin, xMax, yMax, 1, "t"));
  EXPECT_EQ(failing.aborts, 1);
  EXPECT_EQ(failing.ends, 0);

  FailingPrinter screen;  // the same failure on a window ends the drawing silently
  EXPECT_FALSE(DrawPlotAxes(screen, xMin, yMin, xMax, yMax, 3));
}

}  // namespace
}  // namespace qv
