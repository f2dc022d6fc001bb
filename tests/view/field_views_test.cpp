#include "view/field_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/palette.h"
#include "view/arrow.h"
#include "view_fixture.h"

namespace qv::test {
namespace {

constexpr double kPi = std::numbers::pi;
const double kHead = 0.3 * std::sqrt(0.5);  // 0.2121...: a 45-degree stroke of 0.3

TEST(DrawArrow, DownwardArrowHeadStrokes) {
  RecordingCanvas c;
  c.SetForeColor(Rgb(1, 2, 3));
  DrawArrow(c, 0, 0, 0, -1, 45);
  ASSERT_EQ(c.prims.size(), 3u);
  ExpectLine(c.prims[0], 0, -1, kHead, -1 + kHead, 1e-12);
  ExpectLine(c.prims[1], 0, -1, -kHead, -1 + kHead, 1e-12);
  ExpectLine(c.prims[2], 0, 0, 0, -1);
  EXPECT_NEAR(c.prims[0].x2, 0.212132, 1e-6);
  EXPECT_NEAR(c.prims[0].y2, -0.787868, 1e-6);
  for (const auto& p : c.prims) EXPECT_EQ(p.fore, Rgb(1, 2, 3));
  EXPECT_EQ(c.ForeColor(), Rgb(1, 2, 3));
}

TEST(DrawArrow, HeadFollowsTheShaftInEveryDirection) {
  // The strokes always run back along the shaft: their mid-point lies
  // 0.3 cos(tip) of the shaft behind the tip.
  struct Case {
    double ex, ey;
  } cases[] = {{-1, 0}, {1, 0}, {0, 1}, {3, 4}, {-3, -4}, {-2, 5}};
  for (const Case& k : cases) {
    RecordingCanvas c;
    DrawArrow(c, 0, 0, k.ex, k.ey, 15);
    ASSERT_EQ(c.prims.size(), 3u);
    const double back = 0.3 * std::cos(15 * kPi / 180);
    const double mx = (c.prims[0].x2 + c.prims[1].x2) / 2;
    const double my = (c.prims[0].y2 + c.prims[1].y2) / 2;
    EXPECT_NEAR(mx, k.ex * (1 - back), 1e-12) << k.ex << "," << k.ey;
    EXPECT_NEAR(my, k.ey * (1 - back), 1e-12) << k.ex << "," << k.ey;
  }
  RecordingCanvas left;
  DrawArrow(left, 0, 0, -1, 0, 45);
  EXPECT_GT(left.prims[0].x2, -1);  // head points left: strokes toward +x
  EXPECT_GT(left.prims[1].x2, -1);
}

TEST(DrawArrow, ZeroLengthDrawsNothing) {
  RecordingCanvas c;
  DrawArrow(c, 2, 3, 2, 3, 45);
  EXPECT_TRUE(c.prims.empty());
  EXPECT_EQ(c.CurrentX(), 2);
  EXPECT_EQ(c.CurrentY(), 3);
}

class FieldViews : public ViewTest {
 protected:
  void SetField(double mag, double polarDeg, double azimDeg) {
    qv::Run.FieldMag = mag;
    qv::Run.FieldPolar = polarDeg * kPi / 180;
    qv::Run.FieldAzim = azimDeg * kPi / 180;
  }
  static const Primitive* Shaft(const RecordingCanvas& c) {
    // The arrow's shaft is the last line of the view; the axes come first.
    const auto lines = c.OfKind(Primitive::Line);
    static Primitive last;
    if (lines.empty()) return nullptr;
    last = lines.back();
    return &last;
  }
};

TEST_F(FieldViews, FieldAlongZGoldenPolarSizeView) {
  SetField(5, 0, 0);
  DrawAzimNew();
  EXPECT_EQ(fake.pumps, 1);
  const int32_t yellow = PaletteColour(14), black = PaletteColour(0);
  // Scale -8..8 with y up.
  EXPECT_EQ(azim.ScaleLeft(), -8);
  EXPECT_EQ(azim.ScaleTop(), 8);
  EXPECT_EQ(azim.ScaleWidth(), 16);
  EXPECT_EQ(azim.ScaleHeight(), -16);
  const auto& p = azim.prims;
  ASSERT_EQ(p.size(), 8u);
  EXPECT_EQ(p[0].kind, Primitive::Clear);
  ExpectLine(p[1], -8, 0, 8, 0);
  ExpectLine(p[2], 0, 8, 0, -8);
  ExpectText(p[3], "Z", -1.6, -5.6, 1e-12);
  ExpectText(p[4], "0", 6.4, -0.4, 1e-12);
  const double h = 1.5 * std::sqrt(0.5);  // strokes of 0.3 x 5 at 45 degrees
  ExpectLine(p[5], 0, -5, h, -5 + h, 1e-12);
  ExpectLine(p[6], 0, -5, -h, -5 + h, 1e-12);
  ExpectLine(p[7], 0, 0, 0, -5, 1e-12);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(p[static_cast<size_t>(i)].fore, black);
  for (int i = 5; i <= 7; ++i) EXPECT_EQ(p[static_cast<size_t>(i)].fore, yellow);
  EXPECT_EQ(azim.ForeColor(), black);
  EXPECT_EQ(azim.refreshes, 1);
  // No arc on an axis; the azimuth arrow has zero length; the perspective
  // arrow points down to (0, -5).
  EXPECT_TRUE(azim.OfKind(Primitive::Arc).empty());
  EXPECT_EQ(xy.OfKind(Primitive::Line).size(), 2u);  // the axes only
  const Primitive* s = Shaft(pers);
  ASSERT_NE(s, nullptr);
  ExpectLine(*s, 0, 0, 0, -5, 1e-12);
  EXPECT_EQ(s->fore, PaletteColour(9));
  EXPECT_DOUBLE_EQ(FieldView.AzangleDeg, 0);
}

TEST_F(FieldViews, InPlaneFieldAtAzimuth90) {
  SetField(4, 90, 90);
  DrawAzimNew();
  ExpectLine(*Shaft(xy), 0, 0, 0, 4, 1e-12);
  ExpectLine(*Shaft(pers), 0, 0, 4 * std::cos(kPi / 4), 4 * std::sin(kPi / 4), 1e-12);
  EXPECT_NEAR(Shaft(pers)->x2, 2.83, 0.005);
  // Z is a tiny positive number: the arc runs from 3 pi / 2 to about 2 pi.
  const auto arcs = azim.OfKind(Primitive::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_DOUBLE_EQ(arcs[0].start, 3 * kPi / 2);
  EXPECT_NEAR(arcs[0].end, 2 * kPi, 1e-6);
  EXPECT_NEAR(arcs[0].radius, 0.75 * std::sqrt(2.0) * 8, 1e-12);
  EXPECT_EQ(arcs[0].fore, PaletteColour(0));
  EXPECT_DOUBLE_EQ(FieldView.PangleDeg, 90);
  EXPECT_DOUBLE_EQ(FieldView.AzangleDeg, 90);
  EXPECT_NEAR(FieldView.pxcoord, 0, 1e-15);
  EXPECT_DOUBLE_EQ(FieldView.pycoord, 1);
}

TEST_F(FieldViews, ArcOfThePolarAngleInEachQuadrant) {
  // (polar angle, expected start, expected end): X = sin(polar), Z = cos(polar).
  const double a30 = kPi / 6;
  struct Case {
    double polarDeg, start, end;
  } cases[] = {
      {30, 3 * kPi / 2, 3 * kPi / 2 + a30},    // X > 0, Z > 0
      {-30, 3 * kPi / 2 - a30, 3 * kPi / 2},   // X < 0, Z > 0
      {-150, kPi / 2 + a30, 3 * kPi / 2},      // X < 0, Z < 0
      {150, 3 * kPi / 2, kPi / 2 - a30},       // X > 0, Z < 0
      {135, 3 * kPi / 2, kPi / 4},             // spans 135 degrees
  };
  for (const Case& k : cases) {
    azim.Forget();
    SetField(6, k.polarDeg, 0);
    DrawAzimNew();
    const auto arcs = azim.OfKind(Primitive::Arc);
    ASSERT_EQ(arcs.size(), 1u) << k.polarDeg;
    EXPECT_NEAR(arcs[0].start, k.start, 1e-6) << k.polarDeg;
    EXPECT_NEAR(arcs[0].end, k.end, 1e-6) << k.polarDeg;
    EXPECT_EQ(arcs[0].x1, 0);
    EXPECT_EQ(arcs[0].y1, 0);
  }
  azim.Forget();
  SetField(6, 90, 0);  // Z = 6 cos(pi/2) > 0 but tiny: still an arc
  DrawAzimNew();
  EXPECT_EQ(azim.OfKind(Primitive::Arc).size(), 1u);
  azim.Forget();
  SetField(0, 45, 0);  // zero field: X = Z = 0
  DrawAzimNew();
  EXPECT_TRUE(azim.OfKind(Primitive::Arc).empty());
}

TEST_F(FieldViews, PerspectiveFrameAndThinFilmIcon) {
  FieldView.PersViewHalfW = FieldView.PersViewHalfH = 4;
  SetField(0, 0, 0);
  DrawPers();
  const auto& p = pers.prims;
  ASSERT_EQ(p.size(), 13u);
  EXPECT_EQ(p[0].kind, Primitive::Clear);
  ExpectLine(p[1], -4, 0, 4, 0);
  ExpectLine(p[2], 0, 4, 0, -4);
  ExpectLine(p[3], -4, -4, 4, 4);
  ExpectText(p[4], "Z", -0.8, -2.8, 1e-12);
  ExpectText(p[5], "X", 3.2, -0.2, 1e-12);
  ExpectText(p[6], "Y", 3.2, 3.2, 1e-12);
  ExpectBox(p[7], -1, 1, 3, 0.5);
  ExpectBox(p[8], -3, -0.5, 1, -1);
  ExpectLine(p[9], -3, -0.5, -1, 1);
  ExpectLine(p[10], -3, -1, -1, 0.5);
  ExpectLine(p[11], 1, -0.5, 3, 1);
  ExpectLine(p[12], 1, -1, 3, 0.5);
  EXPECT_EQ(pers.ScaleLeft(), -4);
  EXPECT_EQ(pers.ScaleTop(), 4);
}

TEST_F(FieldViews, AzimuthViewArrowFollowsItsPointAnglesFollowTheField) {
  SetField(3, 90, 30);
  UpdatePolar(-2, 1);
  ExpectText(xy.prims[3], "Y", -1.6, 8, 1e-12);
  ExpectText(xy.prims[4], "X", 6.4, -0.4, 1e-12);
  ExpectLine(*Shaft(xy), 0, 0, -2, 1);
  EXPECT_NEAR(FieldView.PangleDeg, 30, 1e-12);
  EXPECT_NEAR(FieldView.pxcoord, std::cos(kPi / 6), 1e-15);
}

// The device window's load draws the working field it keeps, as the run
// redraws do, without pumping events.
TEST_F(FieldViews, DrawingAtLoadShowsTheWorkingFieldAndPumpsNothing) {
  SetField(7, 40, 30);
  DrawFieldViews();
  EXPECT_EQ(qv::Run.FieldMag, 7);
  EXPECT_FALSE(azim.OfKind(Primitive::Arc).empty());
  EXPECT_NEAR(FieldView.AzangleDeg, 40, 1e-12);
  EXPECT_NEAR(FieldView.PangleDeg, 30, 1e-12);
  EXPECT_GT(xy.OfKind(Primitive::Line).size(), 2u);  // the axes and the arrow
  EXPECT_FALSE(pers.prims.empty());
  EXPECT_EQ(fake.pumps, 0);
}

TEST_F(FieldViews, UnboundViewsAreSkippedButTheAnglesAreKept) {
  DeviceWin = DeviceWindowHooks{};
  SetField(2, 60, 120);
  DrawAzimNew();
  EXPECT_NEAR(FieldView.AzangleDeg, 60, 1e-12);
  EXPECT_NEAR(FieldView.PangleDeg, 120, 1e-12);
  EXPECT_TRUE(azim.prims.empty());
}

}  // namespace
}  // namespace qv::test
