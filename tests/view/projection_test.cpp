#include "view/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "view_fixture.h"

namespace qv::test {
namespace {

constexpr double kPi = std::numbers::pi;

class Projection : public ViewTest {};

TEST_F(Projection, FrontViewCornersOfAPrismAtTheOrigin) {
  AddGroup({Prism(0, 0, 0, 100, 50, 20)});
  ProjectDevice(kViewFront);
  const ElemRec& el = Elem(0, 0);
  const double dx = 50 * std::cos(kPi / 4);  // 35.355...; rises 35 (rounded)
  const double want[8][2] = {{0, 0},         {100, 0},           {100 + dx, -35}, {dx, -35},
                             {100 + dx, -15}, {100, 20},          {0, 20},        {dx, -15}};
  for (int k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(el.CornerX[k], static_cast<float>(want[k][0])) << "corner " << k;
    EXPECT_FLOAT_EQ(el.CornerY[k], static_cast<float>(want[k][1])) << "corner " << k;
  }
  EXPECT_NEAR(el.CornerX[4], 135.3553, 1e-4);
  EXPECT_EQ(el.ViewDepth, 0.0f);
  // The picture's user scale follows the view window.
  EXPECT_EQ(pic.ScaleLeft(), -400);
  EXPECT_EQ(pic.ScaleTop(), 0);
  EXPECT_EQ(pic.ScaleWidth(), 800);
  EXPECT_EQ(pic.ScaleHeight(), 600);
}

TEST_F(Projection, DepthRiseIsRoundedHalfToEvenAndHorizontalShiftIsNot) {
  View.ProjAngle = kPi / 2;
  struct Case {
    float depth;
    float rise;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {0.5f, 0}, {1.5f, 2}, {2.4f, 2}};
  for (const Case& c : cases) {
    ProbDef = ProbDefRec{};
    AddGroup({Prism(0, 0, 0, 10, c.depth, 5)});
    ProjectDevice(kViewFront);
    EXPECT_EQ(Elem(0, 0).CornerY[3], -c.rise) << "depth " << c.depth;
  }
  View.ProjAngle = kPi / 4;
  ProbDef = ProbDefRec{};
  AddGroup({Prism(0, 0, 0, 10, 3, 5)});
  ProjectDevice(kViewFront);
  EXPECT_FLOAT_EQ(Elem(0, 0).CornerX[3], static_cast<float>(3 * std::cos(kPi / 4)));
}

TEST_F(Projection, ZeroDepthPutsNearAndFarFacesTogether) {
  AddGroup({Prism(10, 0, 5, 40, 0, 10)});
  ProjectDevice(kViewFront);
  const ElemRec& el = Elem(0, 0);
  EXPECT_EQ(el.CornerX[3], el.CornerX[0]);
  EXPECT_EQ(el.CornerY[3], el.CornerY[0]);
  EXPECT_EQ(el.CornerX[4], el.CornerX[5]);
  EXPECT_EQ(el.CornerY[4], el.CornerY[5]);
}

// Views 2 to 4: horizontal position h, depth d and the extents of each view.
TEST_F(Projection, DepthFrameOfEachView) {
  // Two elements whose sides towards y are at y = 300 and y = 500 and
  // towards x at x = 150 and 400.
  AddGroup({Prism(50, 200, 0, 100, 100, 10), Prism(100, 400, 10, 300, 100, 10)});
  const double c = std::cos(kPi / 4), s = std::sin(kPi / 4);
  struct Case {
    int16_t view;
    float d0, d1;  // depths
    float h0, h1;  // horizontal positions
  } cases[] = {
      {kViewFront, 200, 400, 50, 100},
      {kViewBack, 200, 0, -150, -400},   // Ymax 500 - (AbsY + Width)
      {kViewRight, 250, 0, 200, 400},    // Xmax 400 - (AbsX + Length)
      {kViewLeft, 50, 100, -300, -500},  // mirrored y
  };
  for (const Case& k : cases) {
    ProjectDevice(k.view);
    const ElemRec& a = Elem(0, 0);
    const ElemRec& b = Elem(0, 1);
    EXPECT_EQ(a.ViewDepth, k.d0) << "view " << k.view;
    EXPECT_EQ(b.ViewDepth, k.d1) << "view " << k.view;
    EXPECT_FLOAT_EQ(a.ViewBaseX, static_cast<float>(k.d0 * c + k.h0)) << "view " << k.view;
    EXPECT_FLOAT_EQ(b.ViewShiftY, static_cast<float>(k.d1 * s)) << "view " << k.view;
  }
  // In the side views the horizontal extent is the width and the depth
  // extent the length: element 1 of 300 x 100 nm.
  ProjectDevice(kViewRight);
  const ElemRec& b = Elem(0, 1);
  EXPECT_FLOAT_EQ(b.CornerX[1] - b.CornerX[0], 100);
  EXPECT_FLOAT_EQ(b.CornerX[2] - b.CornerX[1], static_cast<float>(300 * c));
  EXPECT_EQ(b.CornerY[0] - b.CornerY[3], std::nearbyint(300 * s));
}

TEST_F(Projection, ScaleFactorsScaleWidthsHeightsButNotTheDepthRise) {
  AddGroup({Prism(0, 10, 30, 100, 50, 20)});
  ProjectDevice(kViewFront);
  const ElemRec ref = Elem(0, 0);

  View.ZScale = 2;
  ProjectDevice(kViewFront);
  const ElemRec z2 = Elem(0, 0);
  EXPECT_FLOAT_EQ(z2.CornerY[6] - z2.CornerY[0], 2 * (ref.CornerY[6] - ref.CornerY[0]));
  EXPECT_FLOAT_EQ(z2.CornerY[0] + z2.ViewShiftY, 2 * (ref.CornerY[0] + ref.ViewShiftY));
  EXPECT_FLOAT_EQ(z2.CornerY[0] - z2.CornerY[3], ref.CornerY[0] - ref.CornerY[3]);
  EXPECT_EQ(z2.CornerX, ref.CornerX);

  View.ZScale = 1;
  View.XScale = 2;
  ProjectDevice(kViewFront);
  const ElemRec x2 = Elem(0, 0);
  EXPECT_FLOAT_EQ(x2.CornerX[1] - x2.CornerX[0], 200);
  EXPECT_FLOAT_EQ(x2.CornerX[2] - x2.CornerX[1], 2 * (ref.CornerX[2] - ref.CornerX[1]));
  EXPECT_FLOAT_EQ(x2.CornerX[0], 2 * ref.CornerX[0]);
  EXPECT_EQ(x2.CornerY, ref.CornerY);
}

TEST_F(Projection, LayerPicScaleIgnoresAWindowWithoutWidthOrHeight) {
  pic.SetScale(1, 2, 3, 4);
  ViewWin.WinRight = ViewWin.WinLeft;
  SetLayerPicScale();
  EXPECT_EQ(pic.ScaleLeft(), 1);
  EXPECT_EQ(pic.ScaleWidth(), 2);
  SetFullWindow(-10, 10, 5, 5);
  SetLayerPicScale();
  EXPECT_EQ(pic.ScaleLeft(), 1);
  DeviceWin.Layerpic = nullptr;  // no window bound: nothing to scale
  SetFullWindow(-10, 10, 0, 10);
  SetLayerPicScale();
}

class ZoomToFitTest : public ViewTest {
 protected:
  // An element whose device box (corners 0 and 2 in x, 3 and 6 in y) is
  // minX..maxX by minY..maxY.
  static ElemRec Boxed(float minX, float maxX, float minY, float maxY) {
    ElemRec e;
    e.CornerX[0] = minX, e.CornerX[2] = maxX;
    e.CornerY[3] = minY, e.CornerY[6] = maxY;
    return e;
  }
  static void ExpectWindow(double l, double r, double t, double b) {
    EXPECT_NEAR(ViewWin.WinLeft, l, 1e-9);
    EXPECT_NEAR(ViewWin.WinRight, r, 1e-9);
    EXPECT_NEAR(ViewWin.WinTop, t, 1e-9);
    EXPECT_NEAR(ViewWin.WinBottom, b, 1e-9);
    EXPECT_EQ(ViewWin.FitWinLeft, ViewWin.WinLeft);
    EXPECT_EQ(ViewWin.FitWinRight, ViewWin.WinRight);
    EXPECT_EQ(ViewWin.FitWinTop, ViewWin.WinTop);
    EXPECT_EQ(ViewWin.FitWinBottom, ViewWin.WinBottom);
  }
};

// The full window is 800 x 600 (-400..400 by 0..600): every fitted window
// keeps that 4:3 shape, centred on the device box, which fills 80 % of the
// limiting side.
TEST_F(ZoomToFitTest, FillsThePictureWithTheDeviceWhateverItsSize) {
  struct Case {
    const char* what;
    std::vector<ElemRec> elems;
    double l, r, t, b;
  };
  const std::vector<Case> cases = {
      // 300 nm wide, 20 high at the picture's top edge: enlarged, width
      // limits (300 / 0.8 = 375 wide, 281.25 high).
      {"small and flat", {Boxed(-150, 150, 0, 20)}, -187.5, 187.5, 10 - 140.625, 10 + 140.625},
      // 100 wide, 300 high: height limits (375 high, 500 wide).
      {"small and tall", {Boxed(0, 100, 100, 400)}, -200, 300, 62.5, 437.5},
      // Wider and taller than the picture: reduced, not squared.
      {"large", {Boxed(-500, 300, -100, 700)}, -100 - 2000.0 / 3, -100 + 2000.0 / 3, -200, 800},
      // The box spans every element (corners 0, 2 in x and 3, 6 in y).
      {"two elements",
       {Boxed(-500, 300, 10, 500), Boxed(-100, 460, 20, 200)},
       -620,
       580,
       -195,
       705},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbDef = ProbDefRec{};
    SetFullWindow(-400, 400, 0, 600);
    AddGroup(c.elems);
    ViewWin.WinLeft = -50;  // a zoom in force is dropped
    ZoomToFit();
    ExpectWindow(c.l, c.r, c.t, c.b);
    EXPECT_NEAR((ViewWin.WinRight - ViewWin.WinLeft) / (ViewWin.WinBottom - ViewWin.WinTop),
                4.0 / 3, 1e-12);
  }
}

TEST_F(ZoomToFitTest, SeedsFromTheFirstElementThatExists) {
  AddGroup({});  // group 0 empty
  AddGroup({Boxed(-500, -420, 100, 200)});
  ZoomToFit();
  // Box 80 x 100: height limits, 125 high and 166.67 wide about (-460, 150).
  EXPECT_DOUBLE_EQ(ViewWin.WinTop, 150 - 62.5);
  EXPECT_DOUBLE_EQ(ViewWin.WinBottom, 150 + 62.5);
  EXPECT_DOUBLE_EQ(ViewWin.WinLeft, -460 - 125.0 * 4 / 3 / 2);
}

TEST_F(ZoomToFitTest, APointDeviceKeepsTheFullWindowsScaleAboutIt) {
  AddGroup({Boxed(50, 50, 100, 100)});
  ZoomToFit();
  ExpectWindow(-350, 450, -200, 400);
}

TEST_F(ZoomToFitTest, KeepsTheFullWindowWithoutElementsOrWithoutPictureSize) {
  ViewWin.WinLeft = -1;
  ZoomToFit();  // a new design: no group at all
  ExpectWindow(-400, 400, 0, 600);

  AddGroup({});
  ZoomToFit();
  ExpectWindow(-400, 400, 0, 600);

  ProbDef = ProbDefRec{};
  AddGroup({Boxed(-500, 300, 10, 20)});
  SetFullWindow(0, 0, 0, 600);  // a picture of no width
  ZoomToFit();
  ExpectWindow(0, 0, 0, 600);
  for (double v : {ViewWin.WinTop, ViewWin.WinBottom}) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace qv::test
