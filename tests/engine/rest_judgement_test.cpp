// The judgement of rest and the steps of a large device keep the window's
// events coming: they pump as pumps fall due, with the elements standing as
// they were for every pump, judge and step exactly as without pumps, and
// end on a stop there.
#include "engine/rest_judgement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/dynamic_solver.h"
#include "engine/effective_field.h"
#include "engine/llg_integrator.h"
#include "engine/run_control.h"
#include "engine/table_update.h"
#include "engine_fixture.h"
#include "model/run_settings.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::AddElem;
using test::AddGroup;
using test::El;

class RestJudgementPumpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProgram();
    ProbDef.Groups.clear();
    ProbDef.NumGroups = 0;
  }
  void TearDown() override {
    RunState = kIdle;
    test::ResetProgram();
  }

  // A 9 x 9 array of Permalloy films (1000 x 500 x 20 nm, 200 nm gaps)
  // along +x in 10 kA/m along x: more elements than the dense solve takes,
  // each a few tens of mrad off its rest by its neighbours' fields.
  static void NearRestArray() {
    const int g = AddGroup();
    for (int k = 0; k < 81; ++k) {
      const int e = AddElem(g, 1000, 500, 20, kMagnetic, static_cast<float>((k % 9) * 1200),
                            static_cast<float>((k / 9) * 700), 0);
      ElemRec& el = El(g, e);
      el.Damping = 0.02f;
      el.GyroRatio = 2;
      el.Mx = 1, el.My = 0, el.Mz = 0;
      el.HApplX = static_cast<float>(10 * 4 * std::numbers::pi);
    }
    GeometryChanged = -1;
    UpdateTables();
    for (const MovingElement& m : MovingElements()) AssembleDynamicField(*m.e);
  }

  // The same array with every film turned 20 degrees in its plane, to
  // either side by turns: far enough from rest that a step turns them.
  static void OffRestArray() {
    NearRestArray();
    const double a = 20 * std::numbers::pi / 180;
    int k = 0;
    for (const MovingElement& m : MovingElements()) {
      m.e->Mx = static_cast<float>(std::cos(a));
      m.e->My = static_cast<float>((k++ % 2 == 0 ? 1 : -1) * std::sin(a));
    }
    for (const MovingElement& m : MovingElements()) AssembleDynamicField(*m.e);
  }

  struct Held {
    float mx, my, mz, hx, hy, hz;
    bool operator==(const Held&) const = default;
  };
  static std::vector<Held> HeldNow(const std::vector<MovingElement>& moving) {
    std::vector<Held> h;
    for (const MovingElement& m : moving)
      h.push_back({m.e->Mx, m.e->My, m.e->Mz, m.e->HEffX, m.e->HEffY, m.e->HEffZ});
    return h;
  }
};

TEST_F(RestJudgementPumpTest, PumpsWithTheDeviceAsItStandsAndJudgesAsWithout) {
  test::FakeHost host;
  NearRestArray();
  const std::vector<MovingElement> moving = MovingElements();
  ASSERT_GT(moving.size(), kLargeDevice);
  const double tol = 5 * std::numbers::pi / 180;
  const std::vector<Held> before = HeldNow(moving);

  PumpDueUs = -1;  // never due
  const long pumpsBefore = host.pumps;
  const RestVerdict quiet = JudgeRest(moving, tol);
  EXPECT_EQ(host.pumps, pumpsBefore);
  ASSERT_TRUE(quiet.atRest);

  PumpDueUs = 0;  // due at every call
  bool asItStood = true;
  host.EveryPump([&] { asItStood = asItStood && HeldNow(moving) == before; });
  const RestVerdict pumped = JudgeRest(moving, tol);
  EXPECT_GT(host.pumps, pumpsBefore);
  EXPECT_TRUE(asItStood);
  EXPECT_EQ(pumped.atRest, quiet.atRest);
  EXPECT_EQ(pumped.stability, quiet.stability);
  EXPECT_EQ(pumped.distance, quiet.distance);
  EXPECT_EQ(HeldNow(moving), before);
}

TEST_F(RestJudgementPumpTest, StopAtAPumpEndsTheJudgementNotAtRest) {
  test::FakeHost host;
  NearRestArray();
  const std::vector<MovingElement> moving = MovingElements();
  const std::vector<Held> before = HeldNow(moving);
  PumpDueUs = 0;
  host.EveryPump([] { RunState = kStopRequested; });
  const RestVerdict v = JudgeRest(moving, 5 * std::numbers::pi / 180);
  EXPECT_FALSE(v.atRest);
  EXPECT_EQ(HeldNow(moving), before);
}

// A step's stages pump between them as pumps fall due, the elements as
// they stood when the step began, and the step comes out bit for bit as
// without pumps; a stop at such a pump ends the attempt with the start
// standing.
TEST_F(RestJudgementPumpTest, StepPumpsBetweenItsStagesAndStepsAsWithout) {
  test::FakeHost host;
  OffRestArray();
  const std::vector<MovingElement> moving = MovingElements();
  ASSERT_GT(moving.size(), kLargeDevice);
  const std::vector<Held> start = HeldNow(moving);
  std::vector<ElemRec> saved;
  for (const MovingElement& m : moving) saved.push_back(*m.e);
  auto restore = [&] {
    for (std::size_t i = 0; i < moving.size(); ++i) *moving[i].e = saved[i];
  };
  struct Attempt {
    StepTrial trial;
    std::vector<Held> end;
    long pumps = 0;
    bool asItStood = true;
  };
  auto attempt = [&](long due) {
    restore();
    PumpDueUs = due;
    LlgIntegrator integ;
    integ.Begin(moving);
    EXPECT_TRUE(integ.StartRates());
    Attempt a;
    host.EveryPump([&] { a.asItStood = a.asItStood && HeldNow(moving) == start; });
    const long before = host.pumps;
    a.trial = integ.Try(integ.FirstStep(1.0));
    a.pumps = host.pumps - before;
    a.end = HeldNow(moving);
    return a;
  };
  const Attempt quiet = attempt(-1);
  const Attempt pumped = attempt(0);
  EXPECT_EQ(quiet.pumps, 0);
  EXPECT_EQ(pumped.pumps, 6);  // before each of the six stages
  EXPECT_TRUE(pumped.asItStood);
  EXPECT_FALSE(pumped.trial.stopped);
  EXPECT_NE(quiet.end, start);  // the step turned the films
  EXPECT_EQ(pumped.trial.error, quiet.trial.error);
  EXPECT_EQ(pumped.end, quiet.end);

  restore();
  host.EveryPump([] { RunState = kStopRequested; });
  LlgIntegrator integ;
  integ.Begin(moving);
  ASSERT_TRUE(integ.StartRates());
  const long before = host.pumps;
  EXPECT_TRUE(integ.Try(integ.FirstStep(1.0)).stopped);
  EXPECT_EQ(host.pumps - before, 1);
  EXPECT_EQ(HeldNow(moving), start);
}

// A stop at a pump between the stages of a solve's first step ends the
// solve, in both methods, with the device where it started and no time
// counted.
TEST_F(RestJudgementPumpTest, StopBetweenTheStagesOfAStepEndsTheSolveAtItsStart) {
  for (const int16_t method : {0, 1}) {
    SCOPED_TRACE(method);
    SetUp();
    test::FakeHost host;
    OffRestArray();
    ProbDef.IterMethod = method;
    ProbDef.TimeStepNs = 0.01f;
    ProbDef.MaxTimeNs = 1;
    ProbDef.DynConvTol = 0.01f;
    SimTime = 0;
    const std::vector<MovingElement> moving = MovingElements();
    const std::vector<Held> start = HeldNow(moving);
    // Past the fields of the step's start, only a stage assembles them.
    const long long stage =
        DynamicCounts.fieldEvaluations + 2 * static_cast<long long>(moving.size());
    const DynamicStepCounts before = DynamicCounts;
    bool inStage = false;
    PumpDueUs = 0;
    host.EveryPump([&] {
      if (DynamicCounts.fieldEvaluations < stage) return;
      inStage = true;
      RunState = kStopRequested;
    });
    EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Stopped);
    EXPECT_TRUE(inStage);
    EXPECT_EQ(DynamicCounts.acceptedSteps, before.acceptedSteps);
    EXPECT_EQ(DynamicCounts.subSteps, before.subSteps);
    EXPECT_EQ(SimTime, 0.0f);
    for (std::size_t i = 0; i < moving.size(); ++i) {
      EXPECT_EQ(moving[i].e->Mx, start[i].mx);
      EXPECT_EQ(moving[i].e->My, start[i].my);
      EXPECT_EQ(moving[i].e->Mz, start[i].mz);
    }
    RunState = kIdle;
  }
}

// The checks of kept table entries pump as pumps fall due, and a stop there
// ends the update.
TEST_F(RestJudgementPumpTest, TableUpdateOfKeptEntriesPumpsWhenDueAndStops) {
  test::FakeHost host;
  NearRestArray();
  PumpDueUs = 0;
  GeometryChanged = -1;  // every entry checked again, each one kept
  const long pumpsBefore = host.pumps;
  EXPECT_EQ(UpdateTables(), Outcome::Done);
  EXPECT_GT(host.pumps, pumpsBefore);
  host.EveryPump([] { RunState = kStopRequested; });
  GeometryChanged = -1;
  EXPECT_EQ(UpdateTables(), Outcome::Stopped);
}

}  // namespace
}  // namespace qv
