#include "engine/current_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/design_access.h"
#include "engine/device_preprocess.h"
#include "engine_fixture.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::AddElem;
using test::AddGroup;
using test::El;

class CurrentFieldTest : public test::EngineTest {};

TEST(CurrentCellGrid, CountsAndRatios) {
  struct Case {
    float L, W, T;
    std::array<int16_t, 3> n;
    std::array<float, 3> t;
  } cases[] = {
      {7, 7, 7, {3, 3, 3}, {3, 3, 3}},
      {10, 10, 40, {3, 3, 11}, {3, 3, 11}},  // 12 exceeds 11
      {10, 25, 10, {3, 8, 3}, {3, 7.5f, 3}}, // 7.5 rounds to 8 cells of 25 / 7.5 nm
      {10, 15, 10, {3, 4, 3}, {3, 4.5f, 3}}, // 4.5 rounds to 4
  };
  for (const Case& c : cases) {
    const CellGrid g = CurrentCellGrid(c.L, c.W, c.T);
    EXPECT_EQ(g.n, c.n) << c.L << " x " << c.W << " x " << c.T;
    EXPECT_EQ(g.t, c.t) << c.L << " x " << c.W << " x " << c.T;
  }
  EXPECT_EQ(CurrentCellGrid(10, 0, 10).n, (std::array<int16_t, 3>{0, 0, 0}));
}

TEST_F(CurrentFieldTest, OverlapLists) {
  const int g = AddGroup();
  AddElem(g, 10, 10, 10, kMagnetic, 0, 0, 0);
  AddElem(g, 40, 10, 10, kNonmagnetic, -10, 0, 20);  // conductor along x, longer
  AddElem(g, 10, 10, 10, kMagnetic, 10, 0, 0);       // after the first along x
  const int g1 = AddGroup();
  AddElem(g1, 20, 10, 10, kMagnetic, -5, 0, -20);    // twice as long as a 10 nm conductor
  CalcOverlapLists();
  ASSERT_EQ(El(g, 0).NumOverlaps, 4);
  ASSERT_EQ(El(g1, 0).NumOverlaps, 4);
  EXPECT_EQ(El(g, 0).Overlaps[4].SrcGroup, 1);
  EXPECT_EQ(El(g, 0).Overlaps[4].SrcElem, 0);
  EXPECT_EQ(El(g, 0).Overlaps[1].Overlap, 0.0f);   // itself
  EXPECT_EQ(El(g, 0).Overlaps[2].Overlap, 1.0f);   // alongside the longer conductor
  EXPECT_EQ(El(g, 0).Overlaps[3].Overlap, 0.0f);   // one after the other: touching
  EXPECT_EQ(El(g1, 0).Overlaps[1].Overlap, 0.5f);  // covers the 10 nm conductor
  for (long i = 1; i <= 4; ++i) EXPECT_EQ(El(g, 1).Overlaps[i].HPerMaZ, 0.0f);
}

// Sign of d x a for an observer displaced by d from the source, a the
// source's current axis.
TEST(CurrentFieldPerMa, SignsPerAxisAndTheFieldOfOneMilliampere) {
  const float D = 2000;  // nm, far from the 10 nm sources
  struct Case {
    int axis;
    std::array<float, 3> d;
    std::array<int, 3> sign;
  } cases[] = {
      {0, {0, D, 0}, {0, 0, -1}}, {0, {0, 0, D}, {0, 1, 0}},
      {1, {D, 0, 0}, {0, 0, 1}},  {1, {0, 0, D}, {-1, 0, 0}},
      {2, {D, 0, 0}, {0, -1, 0}}, {2, {0, D, 0}, {1, 0, 0}},
  };
  const double line = 1000.0 / (2 * std::numbers::pi * D);  // kA/m per mA at D nm
  for (const Case& c : cases) {
    // A source cut into 3 x 9 cross-section cells and a cube one: the field
    // of one mA is that of a line current either way.
    for (const std::array<float, 3>& size : {std::array<float, 3>{10, 10, 10},
                                             std::array<float, 3>{10, 30, 10},
                                             std::array<float, 3>{30, 10, 10}}) {
      const BoxGeometry source{{0, 0, 0}, size};
      BoxGeometry observer{{c.d[0], c.d[1], c.d[2]}, {10, 10, 10}};
      const std::array<float, 3> h = CurrentFieldPerMa(observer, source, c.axis, 1.0f, nullptr);
      for (int k = 0; k < 3; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (c.sign[i] == 0) {
          EXPECT_LT(std::fabs(h[i]), 0.01 * line) << "axis " << c.axis << " comp " << k;
        } else {
          EXPECT_NEAR(h[i], c.sign[i] * line, 0.02 * line) << "axis " << c.axis << " comp " << k;
        }
      }
    }
  }
}

TEST(CurrentFieldPerMa, OverlapScalesAndCoincidingCentresAddNothing) {
  const BoxGeometry box{{0, 0, 0}, {10, 10, 10}};
  const BoxGeometry far{{0, 500, 0}, {10, 10, 10}};
  const auto full = CurrentFieldPerMa(far, box, 0, 1.0f, nullptr);
  const auto half = CurrentFieldPerMa(far, box, 0, 0.5f, nullptr);
  EXPECT_NEAR(half[2], 0.5f * full[2], 1e-6 * std::fabs(full[2]));
  // Observer and source the same box: every pair of coinciding centres is
  // skipped, the others cancel.
  long pairs = 0;
  const auto self = CurrentFieldPerMa(box, box, 2, 1.0f, [&] { ++pairs; });
  EXPECT_EQ(pairs, 81);
  for (float v : self) {
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_LT(std::fabs(v), 1e-4);
  }
}

TEST_F(CurrentFieldTest, TableOfASolvedElement) {
  test::FakeHost fake;
  const int g = AddGroup();
  AddElem(g, 10, 10, 10, kMagnetic, 0, 0, 0);
  AddElem(g, 10, 10, 10, kNonmagnetic, 0, 100, 0);
  AddElem(g, 10, 10, 10, kFixedMagnet, 0, 0, 100);
  El(g, 1).CurAxis = 0;
  El(g, 2).CurAxis = 0;
  CalcOverlapLists();
  El(g, 0).Overlaps[3].SrcElem = 9;  // a source outside the design
  fake.AtPump(10, [] { PauseFlag = 1; });
  fake.AtPump(15, [] { PauseFlag = 0; });
  EXPECT_EQ(CalcCurrentFieldTable(g, 0), Outcome::Done);
  EXPECT_EQ(fake.pumps, 81 + 5);  // one entry of 9 x 9 cell pairs, plus the waits
  EXPECT_EQ(fake.waits, 5);
  const ElemRec& e = El(g, 0);
  EXPECT_EQ(e.Overlaps[1].HPerMaX, 0.0f);  // its own entry
  EXPECT_EQ(e.Overlaps[1].HPerMaZ, 0.0f);
  EXPECT_GT(e.Overlaps[2].HPerMaZ, 0.0f);  // observer at -y of the conductor
  EXPECT_EQ(e.Overlaps[3].HPerMaY, 0.0f);  // absent source
  // Elements that are not solved get no kernel.
  EXPECT_EQ(CalcCurrentFieldTable(g, 2), Outcome::Done);
  EXPECT_EQ(El(g, 2).Overlaps[1].HPerMaZ, 0.0f);
  EXPECT_EQ(fake.pumps, 86);
}

}  // namespace
}  // namespace qv
