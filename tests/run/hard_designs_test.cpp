// Hard designs through the real run driver: the fixture designs opened,
// changed in memory the way users push them (long user time steps, strong
// anisotropy, large Ms, many elements, values the 32-bit engine cannot
// hold), their settings accepted and Apply pressed.  Every run must end,
// every direction stay a finite unit vector at every redraw, every table
// cell a finite number, and Stop
// pressed while the dynamic solver integrates a user step in sub-steps must
// end the run at that pump.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/run_control.h"
#include "model/surface_data.h"
#include "run_fixture.h"
#include "support/stored_design.h"

namespace qv::test {
namespace {

class HardDesignTest : public RunTest {
 protected:
  void TearDown() override {
    CloseAllSurfaceWindows();
    RunTest::TearDown();
  }

  // Opens the fixture, changes it, accepts the run settings and watches
  // every redraw: the first direction fault seen is kept.
  void Open(const char* fixture, const std::function<void()>& change) {
    ASSERT_TRUE(OpenDesignText(FixtureDesignText(fixture))) << fixture;
    change();
    AcceptRunSettings();
    fault.clear();
    redraws = 0;
    RunUi.DrawDevice = [this] {
      ++redraws;
      if (fault.empty()) fault = DirectionFault();
    };
  }

  std::string fault;
};

void ForEachMagnetic(const std::function<void(ElemRec&)>& f) {
  for (GroupRec& g : Groups(ProbDef)) {
    for (ElemRec& e : Elements(g)) {
      if (e.MagnetType == kMagnetic) f(e);
    }
  }
}

std::function<void()> UserStep(float ns) {
  return [ns] {
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = ns;
  };
}

std::function<void()> EveryMagnetic(void (*set)(ElemRec&)) {
  return [set] { ForEachMagnetic(set); };
}

// The fixture's first group grown to 50 elements by copies of its first
// element 25 nm thick, stacked on one another; a Loop of 4 points of at
// most 1 ns each.
void FiftyElements() {
  qv::Run.LoopPointsSet = 4;
  ProbDef.MaxTimeNs = 1;
  GroupRec& g = ProbDef.Groups[0];
  const ElemRec first = g.Elements[0];
  for (int i = static_cast<int>(g.Elements.size()); i < 50; ++i) {
    ElemRec e = first;
    e.Name = "Copy " + std::to_string(i);
    e.Thickness = 25;
    g.Elements.push_back(e);
  }
  g.NumElems = 50;
  PlaceElements();
  RecalcGroupData();
  GeometryChanged = -1;
}

TEST_F(HardDesignTest, EveryRunEndsWithFiniteUnitDirections) {
  struct Case {
    const char* what;
    const char* fixture;
    std::function<void()> change;
    const char* status;  // at the end of the run
  };
  const std::string ready = "Ready";
  // User steps far longer than the stiff self field allows are integrated in
  // sub-steps, and so are the stiff materials at the stored 0.01 ns step.
  const Case cases[] = {
      {"user step 0.05 ns", "small_v10.zel", UserStep(0.05f), "Ready"},
      {"user step 0.1 ns", "small_v10.zel", UserStep(0.1f), "Ready"},
      {"user step 0.3 ns", "small_v10.zel", UserStep(0.3f), "Ready"},
      {"user step 1 ns", "small_v10.zel", UserStep(1), "Ready"},
      {"user step 1000 ns", "small_v10.zel", UserStep(1000), "Ready"},
      {"user step 50 ns, 50 ns, Field Pulse", "small_v10.zel",
       [] {
         UserStep(50)();
         ProbDef.MaxTimeNs = 50;
         qv::Run.RunMethod = kRunFieldPulse;
       },
       "Ready"},
      {"parametric, user step 0.05 ns", "parametric_v10.zel", UserStep(0.05f), "Ready"},
      {"parametric, user step 0.1 ns", "parametric_v10.zel", UserStep(0.1f), "Ready"},
      {"parametric, user step 0.3 ns", "parametric_v10.zel", UserStep(0.3f), "Ready"},
      {"parametric, user step 1 ns", "parametric_v10.zel", UserStep(1), "Ready"},
      {"anisotropy +1e5 Oe", "small_v10.zel", EveryMagnetic([](ElemRec& e) { e.AnisField = 1e5f; }),
       "Ready"},
      {"anisotropy -1e5 Oe", "small_v10.zel",
       EveryMagnetic([](ElemRec& e) { e.AnisField = -1e5f; }), "Ready"},
      {"pinning 1e5 Oe", "parametric_v10.zel", EveryMagnetic([](ElemRec& e) { e.PinField = 1e5f; }),
       "Ready"},
      {"Ms 1e5 kA/m", "small_v10.zel", EveryMagnetic([](ElemRec& e) { e.Ms = 1e5f; }), "Ready"},
      {"50 elements at 0.01 ns", "small_v10.zel", FiftyElements, "Ready"},
      {"anisotropy 1e10 Oe", "small_v10.zel",
       EveryMagnetic([](ElemRec& e) { e.AnisField = 1e10f; }), "Ready"},
      {"Ms 1e9 kA/m", "small_v10.zel", EveryMagnetic([](ElemRec& e) { e.Ms = 1e9f; }), "Ready"},
      // Values no 32-bit field can hold end the run with a warning.
      {"Ms 3e38 kA/m", "small_v10.zel", EveryMagnetic([](ElemRec& e) { e.Ms = 3e38f; }),
       "Run terminated: number out of range..."},
      {"damping 3e38", "small_v10.zel", EveryMagnetic([](ElemRec& e) { e.Damping = 3e38f; }),
       "Run terminated: number out of range..."},
      {"loop field 1e30 kA/m", "small_v10.zel", [] { qv::Run.LoopHMaxSet = 1e30; },
       "Run terminated: number out of range..."},
      {"leg step time 3.5e38 ns", "small_v10.zel",
       [] { ProbDef.Groups[0].Legs[0].StepTime = 3.5e38; },
       "Run terminated: number out of range..."},
      {"thickness -3e38 nm (a volume out of range)", "small_v10.zel",
       [] { ProbDef.Groups[0].Elements[0].Thickness = -3e38f; },
       "Run terminated: number out of range..."},
      {"static, anisotropy 1e30 Oe", "spin_valve_editors.zel",
       EveryMagnetic([](ElemRec& e) { e.AnisField = 1e30f; }),
       "Run terminated: number out of range..."},
  };
  for (const Case& c : cases) {
    Clean();
    InstallRunControl();
    host.messages.clear();
    Open(c.fixture, c.change);
    const RunEnd end = ApplyButton_Click();
    const bool halted = c.status != ready;
    EXPECT_EQ(end, halted ? RunEnd::Stopped : RunEnd::Completed) << c.what;
    EXPECT_EQ(host.Status(), c.status) << c.what;
    EXPECT_EQ(fault, "") << c.what;
    EXPECT_EQ(DirectionFault(), "") << c.what;
    EXPECT_EQ(TableFault(), "") << c.what;
    EXPECT_GT(redraws, 0) << c.what;
    EXPECT_EQ(host.messages.size(), halted ? 1u : 0u) << c.what;
    if (halted && !host.messages.empty()) {
      EXPECT_EQ(host.messages[0].title, "Warning") << c.what;
      // It names the element or the group at fault.
      EXPECT_NE(host.messages[0].text.find("group \""), std::string::npos)
          << c.what << ": " << host.messages[0].text;
    }
    EXPECT_EQ(RunState, kIdle) << c.what;
  }
}

TEST_F(HardDesignTest, StopDuringASubSteppedStepEndsTheRunAtThatPump) {
  for (const char* fixture : {"small_v10.zel", "parametric_v10.zel"}) {
    Clean();
    InstallRunControl();
    Open(fixture, UserStep(0.3f));
    const long subStepsBefore = DynamicCounts.subSteps;
    long pumpAtStop = -1;
    DynamicStepCounts atStop;
    host.EveryPump([&] {
      if (pumpAtStop >= 0 || DynamicCounts.subSteps == subStepsBefore) return;
      // The first pump after a step integrated in sub-steps: Apply pressed
      // again there is the Cancel of the running run.
      pumpAtStop = host.pumps;
      atStop = DynamicCounts;
      EXPECT_EQ(ApplyButton_Click(), RunEnd::StopSent);
    });
    EXPECT_EQ(ApplyButton_Click(), RunEnd::Stopped) << fixture;
    ASSERT_GE(pumpAtStop, 0) << fixture;
    EXPECT_EQ(host.pumps, pumpAtStop) << fixture;  // nothing pumped after it
    EXPECT_EQ(DynamicCounts.acceptedSteps, atStop.acceptedSteps) << fixture;
    EXPECT_EQ(DynamicCounts.subSteps, atStop.subSteps) << fixture;
    EXPECT_EQ(DynamicCounts.errorRejections, atStop.errorRejections) << fixture;
    EXPECT_EQ(host.Status(), "Run terminated...") << fixture;
    EXPECT_EQ(DirectionFault(), "") << fixture;
    EXPECT_EQ(RunState, kIdle);
    host.EveryPump(nullptr);
  }
}

}  // namespace
}  // namespace qv::test
