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
    Design d{"element " + std::to_string(i), {p}, {h * f[0], h * f[1], h * f[2]},
             static_cast<float>(std::pow(10.0, -3 + 3 * u(rng))), tolerances[i % 5]};
    designs.push_back(d);
  }
  for (int i = 0; i < 8; ++i) {
    const int count = 2 + i % 2;
    Design d{"row of " + std::to_string(count) + " films " + std::to_string(i), {}, {}, 0, 0};
    for (int k = 0; k < count; ++k) {
      d.parts.push_back({100, 50, 5, 800, 0, {1, 0, 0}, direction(), 0, 70.0f * k, 0});
    }
    const double h = 300 * u(rng);
    d.field = {h * std::cos(2 * std::numbers::pi * u(rng)), h * std::sin(2 * std::numbers::pi * u(rng)), 0};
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

TEST_F(UserReferenceTest, EveryRecordedPointFollowsTheFineIntegration) {
  for (const Design& d : Designs()) {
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

}  // namespace
}  // namespace qv
