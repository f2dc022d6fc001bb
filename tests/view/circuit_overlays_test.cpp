#include "view/circuit_overlays.h"

#include <gtest/gtest.h>

#include "model/palette.h"
#include "view/device_drawing.h"
#include "view_fixture.h"

namespace qv::test {
namespace {

// A prism whose projected near face runs from (x0, y0) to (x0 + 100,
// y0 + 20) with a depth edge of (30, -40): H = (100, 0), D = (30, -40),
// V = (0, 20).
ElemRec Wired(double x0, double y0, float current, int16_t independent) {
  ElemRec e;
  const double px[8] = {0, 100, 130, 30, 130, 100, 0, 30};
  const double py[8] = {0, 0, -40, -40, -20, 20, 20, -20};
  for (int k = 0; k < 8; ++k) {
    e.CornerX[static_cast<std::size_t>(k)] = static_cast<float>(x0 + px[k]);
    e.CornerY[static_cast<std::size_t>(k)] = static_cast<float>(y0 + py[k]);
  }
  e.Current = current;
  e.CurIndependent = independent;
  e.CurCommon = independent == -1 ? 0 : -1;
  e.CurAxis = 0;
  return e;
}

class Circuits : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Checks.CurrentFlag = true;
    View.ViewDir = kViewFront;
    // The fitted window: terminals 40 wide and 30 high.
    ViewWin.FitWinLeft = -400, ViewWin.FitWinRight = 400;
    ViewWin.FitWinTop = 0, ViewWin.FitWinBottom = 600;
  }
  std::vector<Primitive> Lines() const { return pic.OfKind(Primitive::Line); }
  // The four lines of a terminal at height y against an edge (sign +1 the
  // right edge, -1 the left), the last one its wire to (tx, ty).
  static void ExpectTerminal(const std::vector<Primitive>& l, std::size_t i, double edge,
                             double sign, double mx, double my, double y, double tx, double ty) {
    ASSERT_GE(l.size(), i + 4);
    const double in = edge - sign * mx;
    ExpectLine(l[i], edge, y - my / 2, in, y - my / 2, 1e-4);
    ExpectLine(l[i + 1], in, y - my / 2, in, y + my / 2, 1e-4);
    ExpectLine(l[i + 2], in, y + my / 2, edge, y + my / 2, 1e-4);
    ExpectLine(l[i + 3], edge - sign * mx / 2, y, tx, ty, 1e-4);
  }
};

TEST_F(Circuits, ZeroCurrentDrawsNothingInEitherCircuit) {
  const int g = AddGroup({Wired(0, 0, 0, 0), Wired(200, 0, 0, 0)});
  DrawElemCircuit(pic, 0, 0);
  ProbDef.Groups[static_cast<std::size_t>(g)].CircuitType = kCircuitSerial;
  DrawGroupCircuit(pic, 0);
  EXPECT_TRUE(pic.prims.empty());
}

TEST_F(Circuits, ParallelCommonElementGolden) {
  AddGroup({Wired(0, 0, 5, 0)});
  DrawElemCircuit(pic, 0, 0);
  const auto l = Lines();
  ASSERT_EQ(l.size(), 12u);
  for (const auto& p : pic.prims) EXPECT_EQ(p.fore, PaletteColour(13));
  // C = P0 + 0.8 D = (24, -32), A = C + H = (124, -32), B between.
  ExpectLine(l[0], 124, -32, 24, -32, 1e-4);
  ExpectLine(l[3], 24, -32, 74, -32, 1e-4);  // arrow shaft from C to B
  // Both terminals at the group's mean extent: (20 + -40) / 2.
  ExpectTerminal(l, 4, 400, +1, 40, 30, -10, 124, -32);
  ExpectTerminal(l, 8, -400, -1, 40, 30, -10, 24, -32);
}

TEST_F(Circuits, NegativeCurrentReversesOnlyTheArrow) {
  AddGroup({Wired(0, 0, -5, 0)});
  DrawElemCircuit(pic, 0, 0);
  const auto l = Lines();
  ASSERT_EQ(l.size(), 12u);
  ExpectLine(l[3], 124, -32, 74, -32, 1e-4);  // from A towards B
  ExpectTerminal(l, 4, 400, +1, 40, 30, -10, 124, -32);
  ExpectTerminal(l, 8, -400, -1, 40, 30, -10, 24, -32);
}

TEST_F(Circuits, ParallelTerminalsStayAtTheFittedMarginsAndIndependentOnesAtTheirEnds) {
  // A second common element lower down moves the shared terminal height;
  // an independent element gets terminals at its own conductor ends.
  AddGroup({Wired(0, 0, 5, 0), Wired(0, 100, 5, 0), Wired(0, 300, 2, -1)});
  // Zoomed in: the present window is not the fitted one.
  ViewWin.WinLeft = -50, ViewWin.WinRight = 50, ViewWin.WinTop = 0, ViewWin.WinBottom = 60;
  DrawElemCircuit(pic, 0, 1);
  auto l = Lines();
  ASSERT_EQ(l.size(), 12u);
  // Extent over the group: max corner-6 y 320, min corner-3 y -40.
  ExpectTerminal(l, 4, 400, +1, 40, 30, 140, 124, 68);
  ExpectTerminal(l, 8, -400, -1, 40, 30, 140, 24, 68);
  pic.Forget();
  DrawElemCircuit(pic, 0, 2);
  l = Lines();
  ASSERT_EQ(l.size(), 12u);
  for (const auto& p : pic.prims) EXPECT_EQ(p.fore, PaletteColour(9));
  ExpectTerminal(l, 4, 400, +1, 40, 30, 268, 124, 268);
  ExpectTerminal(l, 8, -400, -1, 40, 30, 268, 24, 268);
}

TEST_F(Circuits, ConductorAnchorsFollowAxisAndView) {
  struct Case {
    int16_t axis, view;
    double cx, cy, ax, ay;  // C and A
  } cases[] = {
      {0, kViewBack, 106, -8, 6, -8},     // (1, 0.2, 0) to (0, 0.2, 0)
      {1, kViewFront, 20, 0, 50, -40},    // (0.2, 0, 0) to (0.2, 1, 0)
      {1, kViewLeft, 106, -8, 6, -8},     // (1, 0.2, 0) to (0, 0.2, 0)
      {2, kViewRight, 24, -32, 24, -12},  // (0, 0.8, 0) to (0, 0.8, 1)
      // Along z in the left view: at the right end of the horizontal edge
      // and 80 % of the depth edge.
      {2, kViewLeft, 124, -32, 124, -12},
  };
  for (const Case& c : cases) {
    ProbDef = ProbDefRec{};
    ElemRec e = Wired(0, 0, 1, -1);
    e.CurAxis = c.axis;
    AddGroup({e});
    View.ViewDir = c.view;
    pic.Forget();
    DrawElemCircuit(pic, 0, 0);
    const auto l = Lines();
    ASSERT_EQ(l.size(), 12u);
    ExpectLine(l[0], c.ax, c.ay, c.cx, c.cy, 1e-4);
  }
}

TEST_F(Circuits, SerialChainOfThreeCommonElements) {
  const int g = AddGroup({Wired(0, 0, 5, 0), Wired(200, 0, 5, 0), Wired(-200, 0, 5, 0)});
  ProbDef.Groups[static_cast<std::size_t>(g)].CircuitType = kCircuitSerial;
  ViewWin.WinLeft = -300, ViewWin.WinRight = 300, ViewWin.WinTop = -100, ViewWin.WinBottom = 100;
  DrawGroupCircuit(pic, 0);
  const auto l = Lines();
  // Element 0: conductor (4), left terminal (4); element 1: conductor,
  // link; element 2: conductor, link, right terminal.
  ASSERT_EQ(l.size(), 22u);
  // Terminals at the present window's margins (30 by 10) and the mean
  // height (-40 + 20) / 2.
  ExpectTerminal(l, 4, -300, -1, 30, 10, -10, 24, -32);
  ExpectLine(l[12], 124, -32, 224, -32, 1e-4);   // 0's A to 1's C
  ExpectLine(l[17], 324, -32, -176, -32, 1e-4);  // 1's A to 2's C
  ExpectTerminal(l, 18, 300, +1, 30, 10, -10, -76, -32);
}

TEST_F(Circuits, SerialSingleCommonElementAndAMissingLastTerminal) {
  const int g = AddGroup({Wired(0, 0, 5, 0), Wired(200, 0, 3, -1)});
  ProbDef.Groups[static_cast<std::size_t>(g)].CircuitType = kCircuitSerial;
  DrawGroupCircuit(pic, 0);
  auto l = Lines();
  // One common element: both terminals at the mean height, at the present
  // window (-400..400 by 0..600); the independent one at its own ends.
  ASSERT_EQ(l.size(), 24u);
  ExpectTerminal(l, 4, 400, +1, 40, 30, -10, 124, -32);
  ExpectTerminal(l, 8, -400, -1, 40, 30, -10, 24, -32);
  ExpectTerminal(l, 16, 400, +1, 40, 30, -32, 324, -32);
  EXPECT_EQ(pic.prims[16].fore, PaletteColour(9));

  // Two common elements, the second without current: the chain has no
  // right terminal.
  ProbDef = ProbDefRec{};
  const int h = AddGroup({Wired(0, 0, 5, 0), Wired(200, 0, 0, 0)});
  ProbDef.Groups[static_cast<std::size_t>(h)].CircuitType = kCircuitSerial;
  pic.Forget();
  DrawGroupCircuit(pic, 0);
  l = Lines();
  ASSERT_EQ(l.size(), 8u);
  ExpectTerminal(l, 4, -400, -1, 40, 30, -10, 24, -32);
}

TEST_F(Circuits, SerialChainOfLargeElementsRoundsWithoutOverflow) {
  // 33 um elements reach picture coordinates far beyond 16 bits; the links
  // start at the previous A rounded half to even.
  const int g = AddGroup({Wired(40000.5, 0, 5, 0), Wired(80000, 0, 5, 0)});
  ProbDef.Groups[static_cast<std::size_t>(g)].CircuitType = kCircuitSerial;
  Elem(0, 0).CornerX = {40000.5f, 73000.5f, 73030.5f, 40030.5f,
                        73030.5f, 73000.5f, 40000.5f, 40030.5f};
  DrawGroupCircuit(pic, 0);
  const auto l = Lines();
  ASSERT_EQ(l.size(), 17u);
  // A of element 0: 40000.5 + 33000 + 24 = 73024.5, rounded to 73024.
  ExpectLine(l[12], 73024, -32, 80024, -32, 1e-3);
}

TEST_F(Circuits, GroupCircuitOnlyForCheckedSerialGroupsAndAfterTheElements) {
  const int g = AddGroup({Wired(0, 0, 5, 0)});
  DrawGroupCircuit(pic, 0);  // parallel
  ProbDef.Groups[static_cast<std::size_t>(g)].CircuitType = kCircuitSerial;
  Checks.CurrentFlag = false;
  DrawGroupCircuit(pic, 0);
  EXPECT_TRUE(pic.prims.empty());

  // In the device drawing the serial chain follows the element's outline.
  Checks.CurrentFlag = true;
  Checks.ArrowFlag = false;
  Elem(0, 0).Length = 100, Elem(0, 0).Width = 50, Elem(0, 0).Thickness = 20;
  DrawDevice(pic, kViewFront, 0);
  ASSERT_GE(pic.prims.size(), 7u);
  EXPECT_EQ(pic.prims[0].kind, Primitive::Clear);
  EXPECT_EQ(pic.prims[1].kind, Primitive::Box);
  EXPECT_EQ(pic.prims[7].fore, PaletteColour(13));  // first circuit line
}

}  // namespace
}  // namespace qv::test
