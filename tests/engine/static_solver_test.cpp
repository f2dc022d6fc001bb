#include "engine/static_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/demag_factors.h"
#include "engine/run_control.h"
#include "engine/table_update.h"
#include "solver_fixture.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::AngleDeg;

class StaticSolverTest : public test::SolverTest {
 protected:
  // Passes run so far: each pass updates the tables once per solved
  // element, and these devices have one.
  static long Passes(const test::FakeHost& fh) {
    return std::count(fh.statuses.begin(), fh.statuses.end(), "Updating tables...");
  }
  // A 30 x 10 x 10 nm element (easy axis x) in 5000 Oe along +x; the
  // scripted host reverses the field at every pump, so the device never
  // settles.
  void FlippingDevice() {
    const int g = AddGroup();
    AddElem(g, 30, 10, 10, kMagnetic, 1, 0, 0);
    SetField(5000, 90, 0);
    BuildTables();
  }
  static void FlipField() { El(0, 0).HApplX = -El(0, 0).HApplX; }
};

// An element whose frame tables are filled for factors (Nx, Ny, Nz) and
// the field direction (HDir1, HDir2, HDir3) of the easy-axis frame.
ElemRec FrameElement(float Nx, float Ny, float Nz, float d1, float d2, float d3) {
  ElemRec e;
  e.MagnetType = kMagnetic;
  e.Ms = 800;
  e.Nx = Nx, e.Ny = Ny, e.Nz = Nz;
  FillSelfEnergy(EasyAxisFrameOf(Nx, Ny, Nz), e.SelfEnergy);
  // The frame of these tests is the x frame: NAxis = (Nx, Ny, Nz).
  e.NAxis1 = Nx, e.NAxis2 = Ny, e.NAxis3 = Nz;
  e.HDir1 = d1, e.HDir2 = d2, e.HDir3 = d3;
  CalcFieldTable(e);
  return e;
}

TEST_F(StaticSolverTest, ZeroMsFollowsTheField) {
  // Frame direction of polar 40, azimuth 30 degrees.
  const double t = 40 * std::numbers::pi / 180, p = 30 * std::numbers::pi / 180;
  const float d1 = static_cast<float>(std::cos(t)), d2 = static_cast<float>(std::sin(t) * std::sin(p)),
              d3 = static_cast<float>(std::sin(t) * std::cos(p));
  ElemRec e = FrameElement(1.76388f, 5.40125f, 5.40125f, d1, d2, d3);
  e.Ms = 0;
  float c1, c2, c3;
  int16_t h = 1;
  FindEnergyMin(100, c3, c2, c1, e, h);
  EXPECT_LT(AngleDeg(c1, c2, c3, d1, d2, d3), 1.0);
  EXPECT_EQ(h, 1);
}

TEST_F(StaticSolverTest, ZeroFieldGivesTheShapeMinimumOfTheHemisphere) {
  for (int16_t start : {1, -1}) {
    ElemRec e = FrameElement(1.76388f, 5.40125f, 5.40125f, 1, 0, 0);
    float c1, c2, c3;
    int16_t h = start;
    FindEnergyMin(0, c3, c2, c1, e, h);
    EXPECT_EQ(h, start);
    EXPECT_GT(c1 * start, 0.9998f) << start;
  }
}

TEST_F(StaticSolverTest, SearchFlipsToTheHemisphereOfTheField) {
  ElemRec e = FrameElement(1.76388f, 5.40125f, 5.40125f, 1, 0, 0);
  float c1, c2, c3;
  int16_t h = -1;  // searched first below the equator
  FindEnergyMin(10000, c3, c2, c1, e, h);
  EXPECT_EQ(h, 1);
  EXPECT_GT(c1, 0.9998f);
}

TEST_F(StaticSolverTest, HemisphereFlipIsBounded) {
  // Tables built by hand so that each hemisphere's search ends on the other
  // side of the equator: the upper search settles on the equator (c1 of 90
  // degrees is slightly negative), the lower one finds no node below 1e12
  // and stays at its start (10, 10) degrees.  Without a bound the search
  // would flip for ever; after the second flip the search is back in its
  // first hemisphere, and the lower-energy result (the equator) is returned
  // there, whichever hemisphere was searched first.
  ElemRec e;
  e.MagnetType = kMagnetic;
  e.Ms = 1;
  e.NAxis1 = 4e12f, e.NAxis2 = 0.5f, e.NAxis3 = 0.5f;
  e.HDir1 = 0, e.HDir2 = 1, e.HDir3 = 0;
  for (int i = 0; i <= 18; ++i) {
    for (int j = 0; j <= 36; ++j) {
      e.SelfEnergy(i, j) = i <= 8 ? 0.0f : 1e13f;
      e.FieldProj(i, j) = 0;
    }
  }
  for (int16_t start : {1, -1}) {
    float c1, c2, c3;
    int16_t h = start;
    FindEnergyMin(1, c3, c2, c1, e, h);
    EXPECT_EQ(h, start) << start;
    EXPECT_LE(c1, 0.0f) << start;
    EXPECT_GT(c1, -1e-6f) << start;  // on the equator
  }
}

struct PassCase {
  int16_t maxIter;
  long passes;
};

TEST_F(StaticSolverTest, PassLimitCountsThePasses) {
  // StatMaxIter 0 allows two passes: the first and one unconverged pass
  // that returns; a negative limit acts as its absolute value.
  for (const PassCase c : {PassCase{0, 2}, PassCase{3, 5}, PassCase{-3, 5}}) {
    Clean();
    FlippingDevice();
    ProbDef.StatMaxIter = c.maxIter;
    test::FakeHost fh;
    fh.EveryPump(FlipField);
    EXPECT_EQ(RunStaticCalc(), SolveOutcome::PassLimit) << c.maxIter;
    EXPECT_EQ(Passes(fh), c.passes) << c.maxIter;
    EXPECT_EQ(fh.pumps, c.passes - 1) << c.maxIter;  // the returning pass pumps nothing
    EXPECT_EQ(fh.statuses.front(), "Simulation Running...");
  }
}

TEST_F(StaticSolverTest, DeviceWithoutSolvedElementsConverges) {
  const int g = AddGroup();
  AddElem(g, 10, 10, 10, kNonmagnetic, 0, 0, 0);
  AddElem(g, 10, 10, 10, kFixedMagnet, 0.6f, 0.8f, 0);
  BuildTables();
  test::FakeHost fh;
  EXPECT_EQ(RunStaticCalc(), SolveOutcome::Converged);
  EXPECT_EQ(fh.pumps, 1);  // only the first pass is counted
  EXPECT_EQ(El(0, 1).PrevMx, 0.6f);
  EXPECT_EQ(El(0, 1).PrevMy, 0.8f);
}

TEST_F(StaticSolverTest, ZeroMsElementTurnsAlongItsField) {
  const int g = AddGroup();
  AddElem(g, 30, 10, 10, kMagnetic, 1, 0, 0).Ms = 0;
  SetField(100, 60, 30);
  BuildTables();
  EXPECT_EQ(RunStaticCalc(), SolveOutcome::Converged);
  const ElemRec& e = El(0, 0);
  EXPECT_LT(AngleDeg(e.Mx, e.My, e.Mz, e.HApplX, e.HApplY, e.HApplZ), 1.0);
}

TEST_F(StaticSolverTest, ZeroFieldKeepsTheSenseAlongTheEasyAxis) {
  for (float sense : {1.0f, -1.0f}) {
    Clean();
    const int g = AddGroup();
    AddElem(g, 30, 10, 10, kMagnetic, sense, 0, 0);
    BuildTables();  // sets Hemisphere from the direction
    EXPECT_EQ(RunStaticCalc(), SolveOutcome::Converged);
    EXPECT_GT(El(0, 0).Mx * sense, 0.9998f) << sense;
    EXPECT_EQ(El(0, 0).Hemisphere, sense > 0 ? 1 : -1);
  }
}

TEST_F(StaticSolverTest, AnisotropicElementLinesUpWithAStrongField) {
  const int g = AddGroup();
  ElemRec& e0 = AddElem(g, 10, 10, 10, kMagnetic, 0, 0, 1);
  e0.AnisField = 500, e0.AnisPolar = 90, e0.AnisAzim = 0;  // Hk along x, Oe
  SetField(1e5f, 60, 30);
  BuildTables();
  EXPECT_EQ(RunStaticCalc(), SolveOutcome::Converged);
  const ElemRec& e = El(0, 0);
  EXPECT_LT(AngleDeg(e.Mx, e.My, e.Mz, e.HApplX, e.HApplY, e.HApplZ), 1.0);
}

TEST_F(StaticSolverTest, SoftMagnetTakesItsPermeableMagnitude) {
  struct Case {
    int16_t mode;
    float permeability;
    float softMs;
  };
  // "+ Infinity": full Ms; "Normal" with permeability 1: no magnetization
  // (chi = 0), so it searches with the field alone.  Both lie along the
  // field.
  for (const Case c : {Case{kPermPlusInfinity, 1, 800}, Case{kPermNormal, 1, 0}}) {
    Clean();
    const int g = AddGroup();
    ElemRec& e0 = AddElem(g, 10, 10, 10, kSoftMagnet, 1, 0, 0);
    e0.PermMode = c.mode;
    e0.Permeability = c.permeability;
    SetField(200, 60, 30);
    BuildTables();
    EXPECT_EQ(RunStaticCalc(), SolveOutcome::Converged) << c.mode;
    const ElemRec& e = El(0, 0);
    EXPECT_EQ(e.SoftMs, c.softMs) << c.mode;
    EXPECT_LT(AngleDeg(e.Mx, e.My, e.Mz, e.HApplX, e.HApplY, e.HApplZ), 1.0) << c.mode;
  }
}

TEST_F(StaticSolverTest, CubeSwitchesAtItsAnisotropyField) {
  // Hk = 500 Oe along x, magnetized along +x, field stepped along -x by
  // 30 Oe: it holds up to 480 Oe and has switched at 510 Oe.
  const int g = AddGroup();
  ElemRec& e0 = AddElem(g, 10, 10, 10, kMagnetic, 1, 0, 0);
  e0.AnisField = 500, e0.AnisPolar = 90, e0.AnisAzim = 0;
  BuildTables();
  for (int step = 0; step <= 17; ++step) {
    const float h = 30.0f * static_cast<float>(step);
    SetField(h, 90, 180);
    RunStaticCalc();
    if (h < 500) {
      EXPECT_GT(El(0, 0).Mx, 0.999f) << h;
    } else {
      EXPECT_LT(El(0, 0).Mx, -0.999f) << h;
    }
  }
}

TEST_F(StaticSolverTest, StopIsSeenAtTheEndOfACountedPass) {
  FlippingDevice();
  ProbDef.StatMaxIter = 100;
  test::FakeHost fh;
  fh.EveryPump(FlipField);
  fh.AtPump(3, [] { RunState = kStopRequested; });
  EXPECT_EQ(RunStaticCalc(), SolveOutcome::Stopped);
  EXPECT_EQ(Passes(fh), 3);
  EXPECT_EQ(fh.pumps, 3);
}

TEST_F(StaticSolverTest, PauseHoldsTheSolveAtTheEndOfAPass) {
  FlippingDevice();
  ProbDef.StatMaxIter = 3;
  test::FakeHost fh;
  long passesWhenReleased = -1;
  fh.AtPump(1, [] { PauseFlag = 1; });
  fh.AtPump(4, [&] {
    passesWhenReleased = Passes(fh);
    PauseFlag = 0;
  });
  fh.EveryPump([&] {
    if (PauseFlag == 0) FlipField();
  });
  EXPECT_EQ(RunStaticCalc(), SolveOutcome::PassLimit);
  EXPECT_EQ(passesWhenReleased, 1);  // nothing ran while paused
  EXPECT_EQ(fh.waits, 3);
  EXPECT_EQ(Passes(fh), 5);
}

TEST_F(StaticSolverTest, FieldOutOfRangeEndsTheRunKeepingTheDirections) {
  // The second of two elements gets a field its floats cannot hold (or
  // one that is no number), from the first pass on or from the second: the
  // run is ended with a warning naming it, and the directions stay those
  // of the last finite state.
  struct Case {
    const char* what;
    void (*set)(ElemRec&);
  };
  const Case cases[] = {
      {"anisotropy 1e30 Oe",
       [](ElemRec& e) { e.AnisField = 1e30f, e.AnisPolar = 90, e.AnisAzim = 45; }},
      {"applied field 1e20 Oe", [](ElemRec& e) { e.HApplX = 1e20f; }},
      {"applied field NaN", [](ElemRec& e) { e.HApplZ = std::numeric_limits<float>::quiet_NaN(); }},
  };
  for (const int atPump : {0, 1}) {
    for (const Case& c : cases) {
      Clean();
      const int g = AddGroup();
      ProbDef.Groups[0].Title = "Pair";
      AddElem(g, 30, 10, 10, kMagnetic, 1, 0, 0);
      AddElem(g, 30, 10, 10, kMagnetic, 0, 1, 0, 0, 0, 20).Name = "Top";
      SetField(5000, 90, 0);
      ProbDef.StatMaxIter = 100;
      BuildTables();
      test::FakeHost fh;
      float kept[3] = {0, 1, 0};
      auto spoil = [&] {
        ElemRec& e = El(0, 1);
        c.set(e);
        kept[0] = e.Mx, kept[1] = e.My, kept[2] = e.Mz;
      };
      if (atPump == 0)
        spoil();
      else
        fh.AtPump(atPump, spoil);
      EXPECT_EQ(RunStaticCalc(), SolveOutcome::Halted) << c.what;
      EXPECT_EQ(fh.pumps, atPump) << c.what;
      EXPECT_EQ(TakeHaltStatus(), kHaltRangeStatus) << c.what;
      ASSERT_EQ(fh.messages.size(), 1u) << c.what;
      EXPECT_EQ(fh.messages[0].title, "Warning");
      EXPECT_NE(fh.messages[0].text.find("element \"Top\" of group \"Pair\""), std::string::npos);
      const ElemRec& e = El(0, 1);
      EXPECT_EQ(e.Mx, kept[0]) << c.what;
      EXPECT_EQ(e.My, kept[1]) << c.what;
      EXPECT_EQ(e.Mz, kept[2]) << c.what;
      EXPECT_TRUE(std::isfinite(El(0, 0).Mx + El(0, 0).My + El(0, 0).Mz)) << c.what;
      EXPECT_TRUE(std::isfinite(e.HSumX + e.HSumY + e.HSumZ + e.HAnisX + e.HAnisY)) << c.what;
    }
  }
}

}  // namespace
}  // namespace qv
