#include "view/element_overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/palette.h"
#include "view/projection.h"
#include "view_fixture.h"

namespace qv::test {
namespace {

constexpr double kPi = std::numbers::pi;

class Overlays : public ViewTest {
 protected:
  // The element 100 x 50 x 20 nm at the origin, projected in the view.
  ElemRec& Projected(int16_t view = kViewFront) {
    if (ProbDef.NumGroups == 0) AddGroup({Prism(0, 0, 0, 100, 50, 20)});
    View.ViewDir = view;
    ProjectDevice(view);
    return Elem(0, 0);
  }
  // Shafts of the arrows drawn (every third line).
  static std::vector<Primitive> Shafts(const RecordingCanvas& c) {
    std::vector<Primitive> out;
    const auto lines = c.OfKind(Primitive::Line);
    for (std::size_t i = 2; i < lines.size(); i += 3) out.push_back(lines[i]);
    return out;
  }
  static double Length(const Primitive& p) { return std::hypot(p.x2 - p.x1, p.y2 - p.y1); }
};

TEST_F(Overlays, OneMagnetizationArrowGolden) {
  Projected();
  DrawMagArrows(pic, 0, 0, 1, Rgb(255, 0, 0));
  ASSERT_EQ(pic.prims.size(), 3u);
  // Anchor: mid-height section centre; 0.6 of the 100-nm edge along +x.
  const double ax = 50 + 0.5 * 50 * std::cos(kPi / 4), ay = 10 - 17.5;
  ExpectLine(pic.prims[2], ax - 30, ay, ax + 30, ay, 1e-4);
  for (const auto& p : pic.prims) EXPECT_EQ(p.fore, Rgb(255, 0, 0));
  // Head strokes at 15 degrees behind the tip (pointing right).
  EXPECT_LT(pic.prims[0].x2, ax + 30);
  EXPECT_NEAR(pic.prims[0].x2, ax + 30 - 18 * std::cos(15 * kPi / 180), 1e-4);
}

TEST_F(Overlays, ArrowDensityCountsClampedToOneAndTen) {
  Projected();
  struct Case {
    double density;
    std::size_t arrows;
  } cases[] = {{0, 1}, {-4, 1}, {1, 1}, {3, 9}, {10, 100}, {30000, 100}};
  for (const Case& c : cases) {
    pic.Forget();
    DrawMagArrows(pic, 0, 0, c.density, 0);
    EXPECT_EQ(pic.prims.size(), 3 * c.arrows) << "density " << c.density;
  }
  // Density 3: three columns along the horizontal edge and three rows along
  // the depth edge, each 0.2 of the element.
  pic.Forget();
  DrawMagArrows(pic, 0, 0, 3, 0);
  const auto s = Shafts(pic);
  ASSERT_EQ(s.size(), 9u);
  for (const auto& p : s) EXPECT_NEAR(Length(p), 20, 1e-4);
  const double dx = 50 * std::cos(kPi / 4) / 3;
  // Column 1 row 2 follows column 1 row 1 by one depth cell.
  EXPECT_NEAR(s[1].x1 - s[0].x1, dx, 1e-4);
  EXPECT_NEAR(s[1].y1 - s[0].y1, -35.0 / 3, 1e-4);
  // Column 2 row 1 by one horizontal cell.
  EXPECT_NEAR(s[3].x1 - s[0].x1, 100.0 / 3, 1e-4);
}

TEST_F(Overlays, MagnetTypesAndSoftMagnetLength) {
  ElemRec& el = Projected();
  el.MagnetType = kNonmagnetic;
  DrawMagArrows(pic, 0, 0, 2, 0);
  EXPECT_TRUE(pic.prims.empty());

  el.MagnetType = kSoftMagnet;
  el.Ms = 800;
  el.SoftMs = 400;
  DrawMagArrows(pic, 0, 0, 1, 0);
  EXPECT_NEAR(Length(Shafts(pic)[0]), 30, 1e-4);  // half of 0.6 x 100

  pic.Forget();
  el.SoftMs = -400;  // the magnitude counts
  DrawMagArrows(pic, 0, 0, 1, 0);
  EXPECT_NEAR(Length(Shafts(pic)[0]), 30, 1e-4);

  pic.Forget();
  el.Ms = 0.4f;  // rounds to 0: full length
  DrawMagArrows(pic, 0, 0, 1, 0);
  EXPECT_NEAR(Length(Shafts(pic)[0]), 60, 1e-4);

  pic.Forget();
  el.MagnetType = kFixedMagnet;
  DrawMagArrows(pic, 0, 0, 1, 0);
  EXPECT_NEAR(Length(Shafts(pic)[0]), 60, 1e-4);
}

TEST_F(Overlays, MagnetizationComponentsByView) {
  // Mx = 1: right in front, left in back, along the depth toward the viewer
  // in the right view; Mz = 1: down the picture by 0.6 of the thickness.
  struct Case {
    int16_t view;
    float mx, mz;
    double ex, ey;  // shaft vector
  } cases[] = {
      {kViewFront, 1, 0, 60, 0},
      {kViewBack, 1, 0, -60, 0},
      {kViewRight, 1, 0, -0.6 * 100 * std::cos(kPi / 4), 0.6 * 71},
      {kViewLeft, 1, 0, 0.6 * 100 * std::cos(kPi / 4), -0.6 * 71},
      {kViewFront, 0, 1, 0, 12},
      {kViewLeft, 0, 1, 0, 12},
  };
  for (const Case& c : cases) {
    ElemRec& el = Projected(c.view);
    el.Mx = c.mx, el.My = 0, el.Mz = c.mz;
    pic.Forget();
    DrawMagArrows(pic, 0, 0, 1, 0);
    const Primitive s = Shafts(pic)[0];
    EXPECT_NEAR(s.x2 - s.x1, c.ex, 1e-4) << "view " << c.view;
    EXPECT_NEAR(s.y2 - s.y1, c.ey, 1e-4) << "view " << c.view;
  }
  // The vertical arrow shrinks with the density: 0.6 x 20 / 2.
  ElemRec& el = Projected();
  el.Mx = 0, el.Mz = 1;
  pic.Forget();
  DrawMagArrows(pic, 0, 0, 2, 0);
  EXPECT_NEAR(Length(Shafts(pic)[0]), 6, 1e-4);
}

TEST_F(Overlays, PinningArrowIgnoresMagnetTypeAndSign) {
  ElemRec& el = Projected();
  el.MagnetType = kNonmagnetic;
  DrawPinField(pic, 0, 0);
  EXPECT_TRUE(pic.prims.empty());  // no pinning field

  el.PinField = 50, el.PinPolar = 90, el.PinAzim = 0;
  DrawPinField(pic, 0, 0);
  ASSERT_EQ(pic.prims.size(), 3u);
  const Primitive plus = pic.prims[2];
  // Centred on the prism's centre, 0.8 of the 100-nm edge along +x.
  const double cx = 50 + 25 * std::cos(kPi / 4), cy = 10 - 17.5;
  ExpectLine(plus, cx - 40, cy, cx + 40, cy, 1e-4);
  EXPECT_EQ(plus.fore, PaletteColour(11));

  pic.Forget();
  el.PinField = -50;
  DrawPinField(pic, 0, 0);
  ExpectLine(pic.prims[2], plus.x1, plus.y1, plus.x2, plus.y2, 1e-12);
}

TEST_F(Overlays, AnisotropyAxisOnlyOnMagneticElements) {
  ElemRec& el = Projected();
  el.AnisField = 20, el.AnisPolar = 0, el.AnisAzim = 0;  // along z
  for (int16_t type : {kFixedMagnet, kSoftMagnet, kNonmagnetic}) {
    el.MagnetType = type;
    DrawAnisoAxis(pic, 0, 0);
    EXPECT_TRUE(pic.prims.empty()) << "type " << type;
  }
  el.MagnetType = kMagnetic;
  DrawAnisoAxis(pic, 0, 0);
  ASSERT_EQ(pic.prims.size(), 6u);
  const double cx = 50 + 25 * std::cos(kPi / 4), cy = 10 - 17.5;
  ExpectLine(pic.prims[2], cx, cy - 6, cx, cy + 6, 1e-4);  // 0.6 of 20
  ExpectLine(pic.prims[5], cx, cy + 6, cx, cy - 6, 1e-4);  // and back
  EXPECT_EQ(pic.prims[5].fore, PaletteColour(14));
  pic.Forget();
  el.AnisField = 0;
  DrawAnisoAxis(pic, 0, 0);
  EXPECT_TRUE(pic.prims.empty());
}

TEST_F(Overlays, CoordinateAxesWidenTheWindowOnceAndStay) {
  SetFullWindow(0, 100, 0, 80);
  WidenWindowForCoordAxes();
  // qx = 25: left to -12.5 - 25; qy = 20: top to -10 - 20.
  EXPECT_DOUBLE_EQ(ViewWin.WinLeft, -37.5);
  EXPECT_DOUBLE_EQ(ViewWin.WinRight, 100);
  EXPECT_DOUBLE_EQ(ViewWin.WinTop, -30);
  EXPECT_DOUBLE_EQ(ViewWin.WinBottom, 80);
  // The next call measures qx = 34.375 and leaves the window.
  WidenWindowForCoordAxes();
  EXPECT_DOUBLE_EQ(ViewWin.WinLeft, -37.5);
  EXPECT_DOUBLE_EQ(ViewWin.WinTop, -30);

  SetFullWindow(0, 100, 0, 80);
  View.ViewDir = kViewFront;
  DrawCoordAxes(pic, 0);
  const double qx = 25, qy = 20, c = std::cos(kPi / 4), s = std::sin(kPi / 4);
  const auto& p = pic.prims;
  ASSERT_EQ(p.size(), 7u);
  ExpectLine(p[0], 0, qy / 2, 0, -qy / 2);
  ExpectLine(p[1], -qx / 2, 0, qx / 2, 0);
  ExpectLine(p[2], -c * qx / 2, s * qy / 2, c * qx / 2, -s * qy / 2);
  ExpectText(p[3], "0", -qx / 10, qy / 10);
  ExpectText(p[4], "Z", -qx / 10, qy / 2 + qy / 10);
  ExpectText(p[5], "X", qx / 2 - qx / 10, qy / 10);
  ExpectText(p[6], "Y", c * qx / 2 - qx / 10, -s * qy / 2 + qy / 10);
  EXPECT_EQ(p[0].fore, PaletteColour(0));
  // Drawing does not widen.
  EXPECT_DOUBLE_EQ(ViewWin.WinLeft, 0);
}

TEST_F(Overlays, CoordinateAxisLabelsByView) {
  struct Case {
    int16_t view;
    const char* horizontal;
    const char* depth;
  } cases[] = {{kViewFront, "X", "Y"}, {kViewBack, "X", "Y"}, {kViewRight, "Y", "X"},
               {kViewLeft, "Y", "x"}};
  for (const Case& c : cases) {
    View.ViewDir = c.view;
    pic.Forget();
    DrawCoordAxes(pic, 3);
    const auto t = pic.OfKind(Primitive::Text);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[2].text, c.horizontal) << "view " << c.view;
    EXPECT_EQ(t[3].text, c.depth) << "view " << c.view;
  }
}

TEST_F(Overlays, MissingElementsDrawNothing) {
  Projected();
  DrawMagArrows(pic, 0, 5, 1, 0);
  DrawMagArrows(pic, 3, 0, 1, 0);
  DrawPinField(pic, -1, 0);
  DrawAnisoAxis(pic, 0, -1);
  EXPECT_TRUE(pic.prims.empty());
}

}  // namespace
}  // namespace qv::test
