// The judgement of rest of a large device keeps the window's events coming:
// it pumps as pumps fall due, with the elements standing as they were for
// every pump, judges exactly as without pumps, and ends on a stop there.
#include "engine/rest_judgement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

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
  ASSERT_GT(moving.size(), kDenseRest);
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
