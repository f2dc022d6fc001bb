// Whole dynamic runs through Apply, against an independent fine integration
// of the same equation (support/llg_reference.h) and against the static
// method: a film's Loop through switching on the default method switches
// where the reference does; the three-element stack built as a user builds
// it and the 64-element array end; the user-defined method at steps its
// frozen field cannot follow, and at steps too short to turn an element
// far, gives what a fine integration gives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../../bench/reference_device.h"
#include "engine/dynamic_solver.h"
#include "engine/table_update.h"
#include "model/surface_data.h"
#include "results/result_tables.h"
#include "run/run_driver.h"
#include "run_fixture.h"
#include "support/capped_run.h"
#include "support/llg_reference.h"
#include "support/stored_design.h"

namespace qv::test {
namespace {

constexpr double kOePerKAm = 4 * std::numbers::pi;

class DynamicRunsTest : public RunTest {
 protected:
  void TearDown() override {
    CloseAllSurfaceWindows();
    RunTest::TearDown();
  }

  // Presses Apply with the settings accepted; stops the run after cap
  // accepted time steps.  True when it ended by itself.
  bool Apply(long cap) {
    AcceptRunSettings();
    const CappedRun run = ApplyCapped(cap);
    end = run.end;
    return run.Ended();
  }

  // Column c of group 0's field table, rows 1 to its point count.
  static std::vector<double> FieldColumn(int c) {
    const GroupRec& g = ProbDef.Groups[0];
    std::vector<double> v;
    for (int32_t r = 1; r <= g.NumFieldPts; ++r) v.push_back(g.FieldTable(c, r));
    return v;
  }

  RunEnd end = RunEnd::Completed;
};

// One film of 100 x 50 x 10 nm, Ms 800 kA/m, damping d GHz/Oe, along +x;
// C.G.S. units (fields in Oe); the default method at 0.01 degree; a Loop of
// 41 points between +3000 and -3000 Oe along its length.
void FilmLoop(float damping) {
  struct Film : RunTest {
    static ElemRec& Add() { return El(AddGroup(), 0); }
  };
  ElemRec& e = Film::Add();
  e.Ms = 800;
  e.Damping = damping;
  e.GyroRatio = 2;
  ProbDef.Groups[0].Plots[kPlotMvsH].CalcOn = 1;  // the magnetization along the field computed
  CGSUnits = PrevCGSUnits = 1;
  HToOe = 1;
  SetCalcMethod(kCalcDynamic);
  ProbDef.IterMethod = 0;
  ProbDef.DynConvTol = 0.01f;
  qv::Run.RunMethod = kRunLoop;
  qv::Run.LoopPointsSet = 41;
  qv::Run.LoopHMaxSet = 3000;
  qv::Run.LoopHMinSet = -3000;
  qv::Run.LoopPolarDegSet = 90;
  qv::Run.LoopAzimDegSet = 0;
}

// The indices of the points at which the sign of x changes from the point
// before.
std::vector<std::size_t> Switches(const std::vector<double>& x) {
  std::vector<std::size_t> s;
  for (std::size_t i = 1; i < x.size(); ++i) {
    if ((x[i] > 0) != (x[i - 1] > 0)) s.push_back(i);
  }
  return s;
}

TEST_F(DynamicRunsTest, FilmLoopSwitchesWhereTheFineIntegrationSwitches) {
  for (const float damping : {2e-4f, 1e-3f, 1e-2f}) {
    Clean();
    InstallRunControl();
    FilmLoop(damping);
    ASSERT_TRUE(Apply(200000)) << damping;
    EXPECT_EQ(host.Status(), "Ready") << damping;
    // Column 2 the field (Oe, signed along the Loop's axis), 3 the
    // magnetization along that axis (kA/m), 4 its azimuth (degrees).
    const std::vector<double> h = FieldColumn(2), m = FieldColumn(3), azim = FieldColumn(4);
    ASSERT_GE(h.size(), 40u) << damping;
    std::vector<double> solved;
    for (std::size_t i = 0; i < h.size(); ++i) {
      solved.push_back(m[i] * std::cos(azim[i] * std::numbers::pi / 180));
    }

    Clean();
    InstallRunControl();
    FilmLoop(damping);
    UpdateTables();
    LlgReference reference;
    std::vector<double> fine;
    for (std::size_t i = 0; i < h.size(); ++i) {
      const double a = azim[i] * std::numbers::pi / 180;
      reference.SetApplied(h[i] * std::cos(a), h[i] * std::sin(a), 0);
      ASSERT_TRUE(reference.Settle()) << damping << " at point " << i;
      fine.push_back(reference.Directions()[0][0]);
    }
    const std::vector<std::size_t> got = Switches(solved), want = Switches(fine);
    ASSERT_EQ(got.size(), want.size()) << damping;
    ASSERT_EQ(want.size(), 2u) << damping;  // down, then up again
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_LE(std::abs(static_cast<long>(got[k]) - static_cast<long>(want[k])), 1)
          << damping << ": switch " << k << " at " << h[got[k]] << " Oe, the reference at "
          << h[want[k]] << " Oe";
    }
  }
}

// The stack a new user builds in the editors: 200 x 100 nm, Permalloy
// 5 nm, Copper 3 nm, Cobalt 5 nm pinned by 500 kA/m along +x, damping
// 0.01 GHz/(kA/m) on both magnetic layers; a dynamic Single of 50 kA/m at
// azimuth 90 degrees on the default method.
TEST_F(DynamicRunsTest, StackBuiltInTheEditorsEndsAtRest) {
  GroupRec g;
  NewGroup(g);
  g.Title = "Stack";
  g.Elements.clear();
  const float thickness[3] = {5, 3, 5};
  for (int i = 0; i < 3; ++i) {
    ElemRec e = NewElement(g);
    e.Length = 200, e.Width = 100, e.Thickness = thickness[i];
    e.MagnetType = i == 1 ? kNonmagnetic : kMagnetic;
    e.Ms = i == 0 ? 800.0f : (i == 2 ? 1400.0f : 0.0f);
    e.Mx = 1, e.My = 0, e.Mz = 0;
    e.Damping = static_cast<float>(0.01 / kOePerKAm);
    if (i == 2) {
      e.PinField = static_cast<float>(500 * kOePerKAm);
      e.PinPolar = 90, e.PinAzim = 0;
    }
    g.Elements.push_back(e);
  }
  g.NumElems = 3;
  AppendGroup(ProbDef, g);
  SetCalcMethod(kCalcDynamic);
  ProbDef.IterMethod = 0;
  qv::Run.RunMethod = kRunSingle;
  qv::Run.SingleHSet = 50;
  qv::Run.SinglePolarDegSet = 90;
  qv::Run.SingleAzimDegSet = 90;
  const std::vector<RefDir> start = {{1, 0, 0}, {1, 0, 0}};
  ASSERT_TRUE(Apply(200000));
  EXPECT_EQ(host.Status(), "Ready");
  std::vector<RefDir> got;
  for (const ElemRec& e : ProbDef.Groups[0].Elements) {
    if (e.MagnetType == kMagnetic) got.push_back({e.Mx, e.My, e.Mz});
  }
  // The fine integration from the start, in the same field and tables.
  ElemRec& py = ProbDef.Groups[0].Elements[0];
  ElemRec& co = ProbDef.Groups[0].Elements[2];
  py.Mx = co.Mx = 1, py.My = co.My = 0, py.Mz = co.Mz = 0;
  LlgReference reference;
  ASSERT_TRUE(reference.Settle());
  const double bound = ProbDef.DynConvTol * std::numbers::pi / 180 + 0.01;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_LE(LlgReference::Angle(got[i], reference.Directions()[i]), bound) << i;
  }
  EXPECT_GT(got[0][1], 0.5);  // the free layer turned toward the field
}

// The benchmarks' 8 x 8 array of Permalloy elements (1000 x 500 x 20 nm,
// 200 nm gaps), dynamic with damping 0.02 GHz/Oe, a Loop along x on the
// default method.
TEST_F(DynamicRunsTest, SixtyFourElementLoopEnds) {
  bench::AppendDynamicArray(0.02f);
  SetCalcMethod(kCalcDynamic);
  ProbDef.IterMethod = 0;
  qv::Run.RunMethod = kRunLoop;
  qv::Run.LoopPointsSet = 8;
  qv::Run.LoopHMaxSet = 80;  // kA/m
  qv::Run.LoopHMinSet = -80;
  qv::Run.LoopPolarDegSet = 90;
  qv::Run.LoopAzimDegSet = 0;
  ASSERT_TRUE(Apply(100000));
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_EQ(DirectionFault(), "");
  EXPECT_GE(ProbDef.Groups[0].NumFieldPts, 8);
}

// The user-defined method where the field frozen over a step cannot follow
// the trajectory: small_v10.zel's Loop at user steps of 0.05 and 0.3 ns
// (50 ns a point at most) gives, point by point, what the default method's
// controlled integration gives, and switches where the static method
// switches.
TEST_F(DynamicRunsTest, LongUserStepsGiveTheIntegratedLoop) {
  auto open = [&] {
    Clean();
    InstallRunControl();
    EXPECT_TRUE(OpenDesignText(FixtureDesignText("small_v10.zel")));
  };
  open();
  ProbDef.IterMethod = 0;
  ASSERT_TRUE(Apply(200000));
  const std::vector<double> integrated = FieldColumn(3), h = FieldColumn(2);
  open();
  SetCalcMethod(kCalcStatic);
  ASSERT_TRUE(Apply(200000));
  const std::vector<double> statics = FieldColumn(3);
  ASSERT_GE(statics.size(), 10u);
  ASSERT_EQ(statics.size(), integrated.size());
  for (const float step : {0.05f, 0.3f}) {
    open();
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = step;
    ProbDef.MaxTimeNs = 50;
    ASSERT_TRUE(Apply(200000)) << step;
    EXPECT_EQ(host.Status(), "Ready") << step;
    const std::vector<double> m = FieldColumn(3);
    ASSERT_EQ(m.size(), integrated.size()) << step;
    for (std::size_t i = 0; i < m.size(); ++i) {
      // In no field the design (its y field component ignored) rests
      // anywhere on a line of directions where the rest of its field
      // vanishes: which one depends on the path.
      if (h[i] == 0) continue;
      EXPECT_NEAR(m[i], integrated[i], 1.0) << step << " ns, point " << i << " at " << h[i];
      // Past zero field, on the side the field points to.
      if (i > 0 && h[i - 1] != 0 && h[i] != 0) {
        EXPECT_EQ(m[i] > 0, statics[i] > 0) << step << " ns, point " << i << " at " << h[i];
      }
    }
  }
}

// The user-defined method at a step far too short to turn the element far:
// one element of 100 x 50 x 5 nm, damping 0.5 GHz/Oe, from +y in 300 Oe
// along +x, steps of 1e-6 ns.  It ends at the rest a fine integration
// reaches, not where one step turned it little.
TEST_F(DynamicRunsTest, TinyUserStepsEndOnlyAtRest) {
  RunTest::AddGroup();
  ElemRec& e = ProbDef.Groups[0].Elements[0];
  e.Thickness = 5;
  e.Ms = 800;
  e.Damping = 0.5f;
  e.Mx = 0, e.My = 1, e.Mz = 0;
  CGSUnits = PrevCGSUnits = 1;
  HToOe = 1;
  SetCalcMethod(kCalcDynamic);
  ProbDef.IterMethod = 1;
  ProbDef.TimeStepNs = 1e-6f;
  ProbDef.MaxTimeNs = 1;
  ProbDef.DynConvTol = 1;
  qv::Run.RunMethod = kRunSingle;
  qv::Run.SingleHSet = 300;
  qv::Run.SinglePolarDegSet = 90;
  qv::Run.SingleAzimDegSet = 0;
  ASSERT_TRUE(Apply(2000000));
  EXPECT_EQ(host.Status(), "Ready");
  const ElemRec& r = ProbDef.Groups[0].Elements[0];
  const RefDir got{r.Mx, r.My, r.Mz};
  EXPECT_LT(SimTime, 1.0f);  // it came to rest before the time limit
  EXPECT_LE(LlgReference::Angle(got, {1, 0, 0}), std::numbers::pi / 180 + 0.01)
      << r.Mx << " " << r.My << " " << r.Mz;
}

}  // namespace
}  // namespace qv::test
