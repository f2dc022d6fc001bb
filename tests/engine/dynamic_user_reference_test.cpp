// The user-defined dynamic method against the independent fine integration
// (support/llg_reference.h), point by point: every recorded point lies
// within 1e-3 rad (or the tolerance, when larger) of the fine integration
// at its time, at user steps from 1e-6 to 10 ns; the points lie whole user
// steps apart.  Then the ends of a solve that a harder look found wrong:
// the well a long run ends in, the pulse under a step far longer than the
// pulse, time counted over millions of steps, the tolerance where the
// restoring stiffness is weak, and a tolerance of degrees while the motion
// is leaving its well.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/dynamic_solver.h"
#include "model/run_settings.h"
#include "solver_fixture.h"
#include "support/fake_host.h"
#include "support/llg_reference.h"

namespace qv {
namespace {

using test::LlgReference;
using test::RefDir;

constexpr double kRad = std::numbers::pi / 180;

RefDir Unit(double polarDeg, double azimDeg) {
  const double p = polarDeg * kRad, a = azimDeg * kRad;
  return {std::sin(p) * std::cos(a), std::sin(p) * std::sin(a), std::cos(p)};
}

// One element of a design: edges (nm), Ms (kA/m), anisotropy Hk (Oe) along
// an axis, start direction, position (nm).
struct Part {
  float L, W, T, ms, hk;
  RefDir anis, m;
  float x = 0, y = 0, z = 0;
};

struct Design {
  std::string name;
  std::vector<Part> parts;
  RefDir field;   // Oe
  float damping;  // GHz/Oe
  float tolDeg;
};

class UserReferenceTest : public test::SolverTest {
 protected:
  // The design built with its tables, the user-defined method set.
  static void Build(const Design& d, float stepNs, float maxNs) {
    Clean();
    const int g = AddGroup();
    for (const Part& p : d.parts) {
      ElemRec& e = AddElem(g, p.L, p.W, p.T, kMagnetic, static_cast<float>(p.m[0]),
                           static_cast<float>(p.m[1]), static_cast<float>(p.m[2]), p.x, p.y, p.z);
      e.Ms = p.ms;
      e.Damping = d.damping;
      e.AnisField = p.hk;
      e.AnisPolar = static_cast<float>(std::acos(p.anis[2]) / kRad);
      e.AnisAzim = static_cast<float>(std::atan2(p.anis[1], p.anis[0]) / kRad);
    }
    for (ElemRec& e : ProbDef.Groups[0].Elements) {
      e.HApplX = static_cast<float>(d.field[0]);
      e.HApplY = static_cast<float>(d.field[1]);
      e.HApplZ = static_cast<float>(d.field[2]);
    }
    BuildTables();
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = stepNs;
    ProbDef.MaxTimeNs = maxNs;
    ProbDef.DynConvTol = d.tolDeg;
  }

  static std::vector<RefDir> Directions() {
    std::vector<RefDir> m;
    for (const ElemRec& e : ProbDef.Groups[0].Elements) m.push_back({e.Mx, e.My, e.Mz});
    return m;
  }

  // Runs the solve, recording the directions and SimTime after every
  // accepted step; stops after cap steps.
  SolveOutcome Run(long cap = 3000000) {
    points.clear();
    times.clear();
    SolverCalls.DrawDevice = [&] {
      points.push_back(Directions());
      times.push_back(SimTime);
      if (static_cast<long>(points.size()) >= cap) RunState = kStopRequested;
    };
    test::FakeHost fh;
    return RunDynamicCalc();
  }

  std::vector<std::vector<RefDir>> points;
  std::vector<float> times;
};

double Farthest(const std::vector<RefDir>& a, const std::vector<RefDir>& b) {
  double d = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    d = std::max(d, LlgReference::Angle(a[i], b[i]));
  }
  return d;
}

// Generated designs, seeded: single elements (sizes 20 nm to 1 um, Ms 300
// to 1600 kA/m, anisotropy up to 500 Oe along a random axis or none, a field
// up to 2000 Oe or none, damping 1e-3 to 1 GHz/Oe), and pairs and rows of
// films side by side; the tolerances in turn.
std::vector<Design> Designs() {
  std::mt19937 rng(48001);
  std::uniform_real_distribution<double> u(0, 1);
  auto direction = [&] {
    const double z = 2 * u(rng) - 1, a = 2 * std::numbers::pi * u(rng), r = std::sqrt(1 - z * z);
    return RefDir{r * std::cos(a), r * std::sin(a), z};
  };
  const float tolerances[] = {0.0f, 0.01f, 0.1f, 1.0f, 5.0f};
  std::vector<Design> designs;
  for (int i = 0; i < 24; ++i) {
    Part p{};
    p.L = static_cast<float>(20 + 980 * u(rng));
    p.W = static_cast<float>(p.L * (0.3 + 0.7 * u(rng)));
    p.T = static_cast<float>(2 + 28 * u(rng));
    p.ms = static_cast<float>(300 + 1300 * u(rng));
    p.hk = u(rng) < 0.5 ? 0.0f : static_cast<float>(500 * u(rng));
    p.anis = direction();
    p.m = direction();
    const double h = u(rng) < 0.3 ? 0.0 : 2000 * u(rng);
    const RefDir f = direction();
    Design d{"element " + std::to_string(i),
             {p},
             {h * f[0], h * f[1], h * f[2]},
             static_cast<float>(std::pow(10.0, -3 + 3 * u(rng))),
             tolerances[i % 5]};
    designs.push_back(d);
  }
  for (int i = 0; i < 8; ++i) {
    const int count = 2 + i % 2;
    Design d{"row of " + std::to_string(count) + " films " + std::to_string(i), {}, {}, 0, 0};
    for (int k = 0; k < count; ++k) {
      d.parts.push_back({100, 50, 5, 800, 0, {1, 0, 0}, direction(), 0, 70.0f * k, 0});
    }
    const double h = 300 * u(rng);
    d.field = {h * std::cos(2 * std::numbers::pi * u(rng)),
               h * std::sin(2 * std::numbers::pi * u(rng)), 0};
    d.damping = static_cast<float>(std::pow(10.0, -2 + 2 * u(rng)));
    d.tolDeg = tolerances[i % 3];
    designs.push_back(d);
  }
  return designs;
}

// Steps and the time each is run for: a few thousand steps at most.
struct Step {
  float ns;
  float maxNs;
};
const Step kSteps[] = {{1e-6f, 2e-3f}, {0.001f, 0.5f}, {0.01f, 3}, {0.05f, 5},
                       {0.3f, 15},     {1, 30},        {10, 80}};

// The Long configuration (QV_LONG_TESTS set) runs every design; the
// default run every fourth, whose fine integrations take seconds, not tens.
bool LongRun() { return std::getenv("QV_LONG_TESTS") != nullptr; }

TEST_F(UserReferenceTest, EveryRecordedPointFollowsTheFineIntegration) {
  const std::vector<Design> designs = Designs();
  for (std::size_t n = 0; n < designs.size(); n += LongRun() ? 1 : 4) {
    const Design& d = designs[n];
    for (const Step& s : kSteps) {
      char what[160];
      std::snprintf(what, sizeof what, "%s (damping %g, tol %g deg), step %g ns", d.name.c_str(),
                    d.damping, d.tolDeg, s.ns);
      Build(d, s.ns, s.maxNs);
      const SolveOutcome end = Run();
      EXPECT_TRUE(end == SolveOutcome::Converged || end == SolveOutcome::TimeLimit) << what;
      ASSERT_FALSE(points.empty()) << what;
      Build(d, s.ns, s.maxNs);
      LlgReference reference;
      const double bound = std::max(1e-3, d.tolDeg * kRad);
      double worst = 0;
      std::size_t at = 0;
      for (std::size_t k = 0; k < points.size(); ++k) {
        reference.Advance(static_cast<double>(s.ns));
        const double off = Farthest(points[k], reference.Directions());
        if (off > worst) worst = off, at = k;
        // Whole user steps apart, counted in double precision.
        EXPECT_FLOAT_EQ(times[k], static_cast<float>((k + 1) * static_cast<double>(s.ns))) << what;
      }
      EXPECT_LE(worst, bound) << what << ": point " << at + 1 << " of " << points.size();
    }
  }
}

// Designs whose long user-method runs ended in the other well: each ends
// within the tolerance + 0.01 rad of the rest the fine integration reaches.
TEST_F(UserReferenceTest, LongRunsEndInTheWellTheFineIntegrationEndsIn) {
  struct Case {
    Design design;
    float stepNs, maxNs;
  };
  const RefDir f = Unit(104.41, 97.03);
  const Case cases[] = {
      {{"film 358 x 706.6 x 4.2 nm",
        {{358, 706.6f, 4.2f, 282.7f, 220.3f, Unit(124.13, 341.1), {0, 0, 1}}},
        {1.51 * f[0], 1.51 * f[1], 1.51 * f[2]},
        0.001532158f,
        5},
       0.001f,
       2},
      {{"needle 25.4 x 614.7 x 54.3 nm",
        {{25.4f, 614.7f, 54.3f, 283.2f, 171.6f, Unit(151.27, 270.98), {1, 0, 0}}},
        {-1823.84, 0, 0},
        0.01568362f,
        0},
       0.01f,
       50},
  };
  for (const Case& c : cases) {
    Build(c.design, c.stepNs, c.maxNs);
    LlgReference reference;
    ASSERT_TRUE(reference.Settle()) << c.design.name;
    Build(c.design, c.stepNs, c.maxNs);
    Run();
    const ElemRec& e = El(0, 0);
    const RefDir& rest = reference.Directions()[0];
    EXPECT_LE(LlgReference::Angle({e.Mx, e.My, e.Mz}, rest), c.design.tolDeg * kRad + 0.01)
        << c.design.name << ": (" << e.Mx << ", " << e.My << ", " << e.Mz << ") against ("
        << rest[0] << ", " << rest[1] << ", " << rest[2] << ")";
  }
}

// A 40 Oe pulse along -x (rise 0.25, flat 1, fall 0.5 ns, 10 points) on a
// square film held along +x by 10 Oe of anisotropy switches it, whatever
// the user step: a step of 50 ns follows the pulse within the step.
TEST_F(UserReferenceTest, PulseActsWithinAStepLongerThanThePulse) {
  for (const float step : {0.0f, 0.1f, 1.0f, 50.0f}) {  // 0: the default method
    const Design d{
        "square film", {{100, 100, 5, 800, 10, {1, 0, 0}, Unit(90, 10)}}, {}, 0.2f, 0.1f};
    Build(d, step == 0 ? 1.0f : step, 1000);
    ProbDef.IterMethod = step == 0 ? 0 : 1;
    qv::Run.RunMethod = kRunFieldPulse;
    qv::Run.PulseAmplitude = 40;  // Oe (C.G.S.)
    qv::Run.PulseRiseTime = 0.25f;
    qv::Run.PulsePeakTime = 1;
    qv::Run.PulseFallTime = 0.5f;
    qv::Run.PulsePoints = 10;
    qv::Run.PulseTimeStep = 0.175f;
    qv::Run.FieldPolar = std::numbers::pi / 2;
    qv::Run.FieldAzim = std::numbers::pi;
    CGSUnits = 1;
    // Ended by the pulse, or at rest once its field is back at 0.
    const SolveOutcome end = Run();
    EXPECT_TRUE(end == SolveOutcome::PulseOver || end == SolveOutcome::Converged) << step;
    EXPECT_LT(El(0, 0).Mx, -0.9f) << step << ": " << El(0, 0).Mx << " " << El(0, 0).My;
  }
}

// Time is counted in double precision: user steps far below the 32-bit
// spacing of the time they are added to still add up, and each step is
// recorded, the last one too.
TEST_F(UserReferenceTest, UserTimeAddsUpOverEveryStep) {
  struct Case {
    double start;  // SimTime at the solve's start, ns
    float stepNs, maxNs;
  };
  const Case cases[] = {
      {0, 0.25f, 1},            // the fifth step passes the limit
      {0.03125, 1e-9f, 1e-7f},  // a step below half the spacing of 0.03125
      {16777216, 1, 10},        // 2^24 ns: a 32-bit sum of 1 ns steps stands still there
      {0, 0.1f, 1e5f},          // a million steps (the Long configuration only)
      {100000, 0.1f, 1e5f},     // and a million more: 200,000 ns
  };
  for (const Case& c : cases) {
    if (c.maxNs > 1e4f && !LongRun()) continue;
    // Undamped precession in 100 Oe: never at rest.
    const Design d{"precessing", {{10, 10, 10, 0, 0, {1, 0, 0}, {1, 0, 0}}}, {0, 0, 100}, 0, 0};
    Build(d, c.stepNs, c.maxNs);
    SimTime = static_cast<float>(c.start);
    EXPECT_EQ(Run(), SolveOutcome::TimeLimit) << c.stepNs;
    long due = 1;
    while (!(due * static_cast<double>(c.stepNs) > static_cast<double>(c.maxNs))) ++due;
    ASSERT_EQ(static_cast<long>(times.size()), due) << c.stepNs;
    for (long k = 0; k < due; ++k) {
      EXPECT_EQ(times[static_cast<std::size_t>(k)],
                static_cast<float>(c.start + (k + 1) * static_cast<double>(c.stepNs)))
          << c.stepNs << ", step " << k + 1;
    }
  }
}

// Where the restoring stiffness is weak against the self field (which
// exerts no torque along M), the tolerance is still an angle to the rest:
// a cube with 89.6 Oe of anisotropy at 0.001 and at 1e-5 degree, a square
// film with 0.1 Oe at 0.01 degree, on both methods.
TEST_F(UserReferenceTest, ToleranceHonouredWhereTheStiffnessIsWeak) {
  struct Case {
    Design design;
    bool alongX;  // the rest lies along +x (the square film, by its symmetry)
  };
  const Case cases[] = {
      {{"cube",
        {{140.2f, 137.5f, 141.8f, 547.4f, 89.6f, {1, 0, 0}, Unit(90, 30)}},
        {},
        0.05f,
        0.001f},
       false},
      {{"film", {{100, 100, 5, 800, 0.1f, {1, 0, 0}, Unit(90, 30)}}, {}, 1, 0.01f}, true},
      // Down to an angle the fields resolve: 1e-5 degree, 1.7e-7 rad.
      {{"cube",
        {{140.2f, 137.5f, 141.8f, 547.4f, 89.6f, {1, 0, 0}, Unit(90, 30)}},
        {},
        0.05f,
        1e-5f},
       false},
  };
  for (const Case& c : cases) {
    const Design& d = c.design;
    RefDir rest{1, 0, 0};
    if (!c.alongX) {
      Build(d, 1, 1e5);
      LlgReference reference;
      ASSERT_TRUE(reference.Settle(1e5)) << d.name;
      rest = reference.Directions()[0];
    }
    for (const int16_t method : {0, 1}) {
      Build(d, 1, 1e5);
      ProbDef.IterMethod = method;
      EXPECT_EQ(Run(), SolveOutcome::Converged) << d.name << method;
      const ElemRec& e = El(0, 0);
      const double off = LlgReference::Angle({e.Mx, e.My, e.Mz}, rest);
      EXPECT_LE(off, d.tolDeg * kRad)
          << d.name << ", method " << method << ": " << off / kRad << " degrees from the rest";
    }
  }
}

// A Permalloy film 200 x 100 x 10 nm at damping 1e-4 in 35 kA/m at azimuth
// 182 degrees, from 4 degrees out of the plane along +x: the energy of the
// tilt carries it over into the other well.  A tolerance of 5 degrees must
// not stop it near +x while it leaves.
TEST_F(UserReferenceTest, ToleranceOfDegreesDoesNotStopAMotionLeavingItsWell) {
  const double h = 35 * 4 * std::numbers::pi;  // Oe
  const RefDir f = Unit(90, 182);
  const Design d{"film",
                 {{200, 100, 10, 800, 0, {1, 0, 0}, Unit(86, 0)}},
                 {h * f[0], h * f[1], h * f[2]},
                 1e-4f,
                 5};
  Build(d, 1, 1e5);
  LlgReference reference;
  ASSERT_TRUE(reference.Settle(1e5));
  ASSERT_LT(reference.Directions()[0][0], 0);  // the fine integration goes on to -x
  for (const int16_t method : {0, 1}) {
    Build(d, 0.01f, 1e5);
    ProbDef.IterMethod = method;
    EXPECT_EQ(Run(), SolveOutcome::Converged) << method;
    const ElemRec& e = El(0, 0);
    EXPECT_LE(LlgReference::Angle({e.Mx, e.My, e.Mz}, reference.Directions()[0]), 5 * kRad + 0.01)
        << method << ": (" << e.Mx << ", " << e.My << ", " << e.Mz << ")";
  }
}

}  // namespace
}  // namespace qv
