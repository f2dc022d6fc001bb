// The default (adaptive) dynamic method settles a damped element: the
// fixture designs run through Apply on the default method end within a
// bounded number of time steps, and the direction a Single solve comes to
// rest in is that of a fine fixed-step integration of the same design in
// double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "engine/dynamic_solver.h"
#include "engine/table_update.h"
#include "model/surface_data.h"
#include "run/run_driver.h"
#include "run_fixture.h"
#include "support/capped_run.h"
#include "support/llg_reference.h"
#include "support/stored_design.h"

namespace qv::test {
namespace {

struct Dir {
  double x, y, z;
};

class DefaultMethodTest : public RunTest {
 protected:
  void TearDown() override {
    CloseAllSurfaceWindows();
    RunTest::TearDown();
  }

  // Opens the fixture, changes it, accepts the run settings and presses
  // Apply.  Stops the run after cap accepted time steps.  Returns the
  // Magnetic directions at the first redraw of the field views (a Single:
  // right after its point is solved, before the motion tail).
  std::vector<Dir> Run(const char* fixture, const std::function<void()>& change, long cap) {
    Clean();
    InstallRunControl();
    host.messages.clear();
    EXPECT_TRUE(OpenDesignText(FixtureDesignText(fixture))) << fixture;
    change();
    AcceptRunSettings();
    std::vector<Dir> solved;
    RunUi.DrawAzimNew = [&] {
      if (solved.empty()) solved = Magnetic();
    };
    const CappedRun run = ApplyCapped(cap);
    steps = run.steps;
    capped = run.capped;
    end = run.end;
    return solved;
  }

  static std::vector<Dir> Magnetic() {
    std::vector<Dir> d;
    for (const GroupRec& g : ProbDef.Groups) {
      for (const ElemRec& e : g.Elements) {
        if (e.MagnetType == kMagnetic) d.push_back({e.Mx, e.My, e.Mz});
      }
    }
    return d;
  }

  // The fine integration of the same change (support/llg_reference.h):
  // the design opened afresh, its tables built and the Single's field
  // written as Apply does, then settled.
  std::vector<Dir> Reference(const char* fixture, const std::function<void()>& change) {
    Clean();
    InstallRunControl();
    EXPECT_TRUE(OpenDesignText(FixtureDesignText(fixture))) << fixture;
    change();
    AcceptRunSettings();
    UpdateTables();
    WriteAppliedField(RunFieldFactor(), false);
    LlgReference reference;
    EXPECT_TRUE(reference.Settle()) << fixture;
    std::vector<Dir> m;
    for (const RefDir& d : reference.Directions()) m.push_back({d[0], d[1], d[2]});
    return m;
  }

  long steps = 0;
  bool capped = false;
  RunEnd end = RunEnd::Completed;
};

std::function<void()> DefaultSingle(float tolerance) {
  return [tolerance] {
    ProbDef.IterMethod = 0;
    ProbDef.DynConvTol = tolerance;
    qv::Run.RunMethod = kRunSingle;
  };
}

double Distance(const Dir& a, const Dir& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                   (a.z - b.z) * (a.z - b.z));
}

TEST_F(DefaultMethodTest, DampedElementSettlesWhereTheFineIntegrationRests) {
  struct Case {
    const char* fixture;
    float tolerance;  // degrees
    double bound;     // of the distance from the reference
  };
  // A solve ends within its tolerance of the rest: at 1 degree, within
  // about that angle.
  const Case cases[] = {
      {"small_v10.zel", 0.01f, 1e-3},
      {"small_v10.zel", 0.05f, 1e-3},
      {"small_v10.zel", 1.0f, 1.0 * std::numbers::pi / 180},
      {"older_v10.zel", 0.01f, 1e-3},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.fixture) + " at " + std::to_string(c.tolerance);
    const std::vector<Dir> reference = Reference(c.fixture, DefaultSingle(c.tolerance));
    ASSERT_FALSE(reference.empty()) << what;
    const std::vector<Dir> settled = Run(c.fixture, DefaultSingle(c.tolerance), 5000);
    EXPECT_FALSE(capped) << what << ": " << steps << " steps";
    EXPECT_EQ(end, RunEnd::Completed) << what;
    EXPECT_EQ(host.Status(), "Ready") << what;
    ASSERT_EQ(settled.size(), reference.size()) << what;
    for (std::size_t i = 0; i < settled.size(); ++i) {
      EXPECT_LT(Distance(settled[i], reference[i]), c.bound)
          << what << ", element " << i << ": (" << settled[i].x << ", " << settled[i].y << ", "
          << settled[i].z << ") against (" << reference[i].x << ", " << reference[i].y << ", "
          << reference[i].z << ")";
    }
  }
}

// older_v10.zel runs on its default method, a Loop: every point settles.
TEST_F(DefaultMethodTest, StoredDefaultMethodLoopEnds) {
  Run("older_v10.zel", [] {}, 5000);
  EXPECT_FALSE(capped) << steps << " steps";
  EXPECT_EQ(end, RunEnd::Completed);
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_EQ(DirectionFault(), "");
}

// A new element has no damping: a dynamic run on the default method asks
// before it runs, naming the element and its group; No runs nothing.  Runs
// whose time is bounded (the user-defined method, a Field Pulse) and static
// or damped ones are not asked about.
TEST_F(DefaultMethodTest, UndampedDefaultMethodRunAsksFirst) {
  struct Case {
    const char* what;
    std::function<void()> change;
    bool asked;
  };
  const Case cases[] = {
      {"undamped, default method", [] {}, true},
      {"damped", [] { El(0, 0).Damping = 0.02f; }, false},
      {"user-defined method", [] { ProbDef.IterMethod = 1; }, false},
      {"Field Pulse", [] { qv::Run.RunMethod = kRunFieldPulse; }, false},
      {"static", [] { DynamicCalc = 0; }, false},
      {"g-factor 0 (it does not move)", [] { El(0, 0).GyroRatio = 0; }, false},
  };
  for (const Case& c : cases) {
    Clean();
    InstallRunControl();
    host.messages.clear();
    AddGroup();
    Grp(0).Title = "Stack";
    El(0, 0).Name = "Free";
    ASSERT_EQ(El(0, 0).Damping, 0.0f);
    DynamicCalc = 1;
    ProbDef.CalcMethod = 1;
    ProbDef.IterMethod = 0;
    qv::Run.RunMethod = kRunSingle;
    c.change();
    const auto draw = SolverCalls.DrawDevice;
    long ran = 0;  // accepted steps; a run that would never end stops at 2000
    SolverCalls.DrawDevice = [&, draw] {
      if (++ran > 2000) RunState = kStopRequested;
      if (draw) draw();
    };
    host.answers = {MsgResult::No};
    const RunEnd end = ApplyButton_Click();
    if (!c.asked) {
      EXPECT_TRUE(host.messages.empty()) << c.what;
      EXPECT_NE(end, RunEnd::Declined) << c.what;
      continue;
    }
    ASSERT_EQ(host.messages.size(), 1u) << c.what;
    const RecordedMessage& m = host.messages[0];
    EXPECT_EQ(m.buttons, MsgButtons::YesNo);
    EXPECT_EQ(m.defaultButton, 2);
    EXPECT_NE(m.text.find("element \"Free\" of group \"Stack\" has no damping"),
              std::string::npos)
        << m.text;
    EXPECT_NE(m.text.find("(Dynamic Properties)"), std::string::npos) << m.text;
    EXPECT_NE(m.text.find("user-defined iteration method"), std::string::npos) << m.text;
    EXPECT_EQ(end, RunEnd::Declined);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(RunState, kIdle);
    EXPECT_EQ(SimTime, 0.0f);
    // Yes runs it (here stopped after the cap: off its rest, undamped, it
    // precesses for ever).
    host.messages.clear();
    host.answers = {MsgResult::Yes};
    El(0, 0).Mx = 0.8f, El(0, 0).My = 0.6f;
    EXPECT_EQ(ApplyButton_Click(), RunEnd::Stopped);
    EXPECT_GT(ran, 2000);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(RunState, kIdle);
  }
}

}  // namespace
}  // namespace qv::test
