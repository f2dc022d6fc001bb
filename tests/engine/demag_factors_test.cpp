/*
 * Checks the demagnetizing factors that CalcDemagFactors stores on an element built by the engine
 * fixture. It covers the factors Nx, Ny and Nz, the remembered dimensions and Ms (Prev*), and the
 * SelfEnergy table. EasyAxisFrameOf and SetEasyAxisSense are tested directly on plain values. The
 * FakeHost tests show how the calculation yields to the host: a stop or next-scan request returns
 * Stopped with the element unchanged, and PauseFlag turns pumps into waits until it is cleared.
 */
#include "engine/demag_factors.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/design_access.h"
#include "engine_fixture.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::AddElem;
using test::AddGroup;
using test::El;
using test::Near;

class DemagTest : public test::EngineTest {};

struct FactorCase {
  float Lx, Ly, Lz;
  double Nx, Ny, Nz;
};

TEST_F(DemagTest, FactorsOfThePrisms) {
  // A cube's three factors are equal and sum to 4π, as do the other rows, e.g. 1.22474 + 1.22474 +
  // 10.11689 ≈ 12.566.
  const double third = 4 * std::numbers::pi / 3;
  const FactorCase cases[] = {
      {5, 5, 5, third, third, third},
      {100, 100, 10, 1.22474, 1.22474, 10.11689},
      {1000, 500, 20, 0.34596, 0.71352, 11.50689},
      {30, 10, 10, 1.76388, 5.40125, 5.40125},
  };
  const int g = AddGroup();
  // Every case adds a new element to the same group, so each element starts fresh.
  for (const FactorCase& c : cases) {
    const int e = AddElem(g, c.Lx, c.Ly, c.Lz);
    EXPECT_EQ(CalcDemagFactors(g, e), Outcome::Done);
    const ElemRec& el = El(g, e);
    EXPECT_TRUE(Near(el.Nx, c.Nx)) << c.Lx << " x " << c.Ly << " x " << c.Lz;
    EXPECT_TRUE(Near(el.Ny, c.Ny)) << c.Lx << " x " << c.Ly << " x " << c.Lz;
    EXPECT_TRUE(Near(el.Nz, c.Nz)) << c.Lx << " x " << c.Ly << " x " << c.Lz;
    // Exact equality: the dimensions used are recorded unchanged for later comparison.
    EXPECT_EQ(el.PrevLength, c.Lx);
    EXPECT_EQ(el.PrevWidth, c.Ly);
    EXPECT_EQ(el.PrevThickness, c.Lz);
  }
}

TEST_F(DemagTest, CubeShapeEnergyIsFlat) {
  const int g = AddGroup();
  const int e = AddElem(g, 3, 3, 3, kSoftMagnet);
  El(g, e).Ms = 123;
  CalcDemagFactors(g, e);
  for (int i = 0; i <= 18; ++i) {
    for (int j = 0; j <= 36; ++j) {
      // SelfEnergy(i, j) steps theta and phi in 10 degree steps, so i 0..18 and j 0..36 cover the
      // whole sphere. For a cube it is half of 4π/3 everywhere.
      EXPECT_TRUE(Near(El(g, e).SelfEnergy(i, j), 2 * std::numbers::pi / 3)) << i << ", " << j;
    }
  }
  EXPECT_EQ(El(g, e).PrevMs, 123.0f);
}

TEST_F(DemagTest, ShapeEnergyUsesTheEasyAxisFrame) {
  // 1000 x 500 x 20 nm: polar axis x, frame (Nz, Ny, Nx).
  const int g = AddGroup();
  const int e = AddElem(g, 1000, 500, 20);
  CalcDemagFactors(g, e);
  const ElemRec& el = El(g, e);
  // Theta 0 lies on the polar axis, so the pole gives exactly half the polar factor.
  EXPECT_EQ(el.SelfEnergy(0, 0), 0.5f * el.Nx);    // theta 0: polar axis
  EXPECT_TRUE(Near(el.SelfEnergy(9, 0), 0.5 * el.Nz));   // theta 90, phi 0: N1
  EXPECT_TRUE(Near(el.SelfEnergy(9, 9), 0.5 * el.Ny));   // theta 90, phi 90: N2
  // The table is stored with 19 theta entries per phi, so (9, 9) is v[9 + 19 * 9] = v[180].
  EXPECT_EQ(el.SelfEnergy(9, 9), el.SelfEnergy.v[9 + 19 * 9]);
}

// The polar axis goes to the strictly smallest factor, with any tie going to x. N3 is the polar
// factor, and (N1, N2) are (Nz, Ny) for x, (Nz, Nx) for y and (Ny, Nx) for z. For example, {3, 2,
// 1} gives Z with N1 = Ny = 2 and N2 = Nx = 3.
TEST(EasyAxisFrame, StrictComparisonsSendEveryTieToX) {
  struct Case {
    float Nx, Ny, Nz;
    PolarAxis axis;
    float N1, N2, N3;
  } cases[] = {
      {3, 2, 1, PolarAxis::Z, 2, 3, 1},
      {3, 1, 2, PolarAxis::Y, 2, 3, 1},
      {1, 2, 3, PolarAxis::X, 3, 2, 1},
      {2, 2, 2, PolarAxis::X, 2, 2, 2},  // all equal
      {3, 1, 1, PolarAxis::X, 1, 1, 3},  // Ny = Nz < Nx
      {1, 3, 1, PolarAxis::X, 1, 3, 1},  // Nz = Nx < Ny
  };
  for (const Case& c : cases) {
    const EasyAxisFrame f = EasyAxisFrameOf(c.Nx, c.Ny, c.Nz);
    EXPECT_EQ(f.axis, c.axis);
    EXPECT_EQ(f.N1, c.N1);
    EXPECT_EQ(f.N2, c.N2);
    EXPECT_EQ(f.N3, c.N3);
  }
}

TEST(SetEasyAxisSense, SignOfTheComponentAlongThePolarAxis) {
  ElemRec e;
  e.MagnetType = kMagnetic;
  // Nz is the only smallest factor, so the sense comes from the sign of Mz.
  e.Nx = 5, e.Ny = 5, e.Nz = 1;  // polar axis z
  e.Mx = -1, e.Mz = 0;
  e.Hemisphere = -1;
  SetEasyAxisSense(e);
  EXPECT_EQ(e.Hemisphere, 1);  // zero gives +1
  e.Mz = -0.5f;
  SetEasyAxisSense(e);
  EXPECT_EQ(e.Hemisphere, -1);
  // Once all factors are equal the axis falls back to x, so the sign of Mx = -1 decides.
  e.Nz = 5;  // all equal: polar axis x
  SetEasyAxisSense(e);
  EXPECT_EQ(e.Hemisphere, -1);
  e.Mx = 0.1f;
  SetEasyAxisSense(e);
  EXPECT_EQ(e.Hemisphere, 1);
  e.MagnetType = kFixedMagnet;
  e.Mx = -1;
  SetEasyAxisSense(e);
  EXPECT_EQ(e.Hemisphere, 1);  // not a solved type: untouched
}

// Elements that are neither kMagnetic nor kSoftMagnet keep the factors and PrevLength that AddElem
// gave them.
TEST_F(DemagTest, OnlySolvedTypesAreComputed) {
  const int g = AddGroup();
  const int fixed = AddElem(g, 3, 3, 3, kFixedMagnet);
  const int non = AddElem(g, 3, 3, 3, kNonmagnetic);
  CalcDemagFactors(g, fixed);
  CalcDemagFactors(g, non);
  EXPECT_EQ(El(g, fixed).Nx, 0.0f);
  EXPECT_EQ(El(g, fixed).PrevLength, -10.0f);
  EXPECT_EQ(El(g, non).PrevLength, -10.0f);
}

// With a zero edge the factors and table are cleared and the dimensions still recorded. The call
// returns Done without pumping the host once.
TEST_F(DemagTest, UnusableEdgesGiveZeroFactorsAtOnce) {
  test::FakeHost fake;
  const int g = AddGroup();
  const int e = AddElem(g, 10, 0, 10);
  El(g, e).Nx = 7;
  El(g, e).SelfEnergy(3, 3) = 1;
  EXPECT_EQ(CalcDemagFactors(g, e), Outcome::Done);
  EXPECT_EQ(El(g, e).Nx, 0.0f);
  EXPECT_EQ(El(g, e).SelfEnergy(3, 3), 0.0f);
  EXPECT_EQ(El(g, e).PrevWidth, 0.0f);
  EXPECT_EQ(fake.pumps, 0);
}

TEST_F(DemagTest, StopAtTheFirstPumpChangesNothing) {
  test::FakeHost fake;
  const int g = AddGroup();
  const int e = AddElem(g, 100, 100, 10);
  El(g, e).Nx = 1, El(g, e).Ny = 2, El(g, e).Nz = 3;
  El(g, e).Hemisphere = -1;
  El(g, e).Mx = 1, El(g, e).Mz = 0;
  const ElemRec before = El(g, e);
  // The stop arrives at the first pump, and the element must still equal the snapshot. Results are
  // therefore written only after the whole calculation finishes.
  fake.AtPump(1, [] { RunState = kStopRequested; });
  EXPECT_EQ(CalcDemagFactors(g, e), Outcome::Stopped);
  EXPECT_EQ(fake.pumps, 1);
  EXPECT_TRUE(El(g, e) == before);

  RunState = kNextScanRequested;  // next scan ends it the same way
  EXPECT_EQ(CalcDemagFactors(g, e), Outcome::Stopped);
  EXPECT_TRUE(El(g, e) == before);
}

TEST_F(DemagTest, PumpsOncePerRowAndPauseHoldsUntilReleased) {
  test::FakeHost fake;
  const int g = AddGroup();
  // The pause starts at pump 5 and is released at pump 40. The pumps in between are waits and do
  // not advance rows, so the total is 90 rows plus 35 waits.
  const int e = AddElem(g, 100, 100, 10);  // 30 x 30 x 3: 90 rows
  fake.AtPump(5, [] { PauseFlag = 1; });
  fake.AtPump(40, [] { PauseFlag = 0; });
  long pumpsWhenReleased = 0;
  // This records the count at the moment of release, showing the release happens on pump 40
  // itself.
  fake.AtPump(40, [&] { pumpsWhenReleased = fake.pumps; });
  EXPECT_EQ(CalcDemagFactors(g, e), Outcome::Done);
  EXPECT_EQ(fake.waits, 35);         // pumps 6..40 were waits
  EXPECT_EQ(fake.pumps, 90 + 35);    // every row once, plus the waits
  EXPECT_EQ(pumpsWhenReleased, 40);
  EXPECT_TRUE(Near(El(g, e).Nz, 10.11689));
}

}  // namespace
}  // namespace qv
