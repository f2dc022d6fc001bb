// A Field Pulse run against the independent fine integration
// (support/llg_reference.h) under the pulse's exact staircase, written out
// here from the pulse's arithmetic: every recorded point of both methods,
// at every user step, lies on the trajectory the staircase drives, so a
// change of the field that falls inside a step takes effect at its own
// time and the rows do not depend on where the steps fell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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

// One step of the staircase: the field (Oe) from this time (ns) on.
struct Level {
  double from, h;
};

struct Pulse {
  const char* name;
  float amplitude, rise, peak, fall;  // Oe, ns
  int16_t points;
  std::vector<Level> staircase;  // the last level: the pulse over
};

class PulseReferenceTest : public test::SolverTest {
 protected:
  // A cube-like element (97.22 x 95.76 x 94.45 nm, Ms 1315.4 kA/m, 144.3 Oe
  // of anisotropy at polar 137.92, azimuth 232.21 degrees, damping 0.00412)
  // under the pulse along polar 23.46, azimuth 183.77 degrees.
  static void Build(const Pulse& p, float userStep) {
    Clean();
    const int g = AddGroup();
    const double m[3] = {0.9436, 0.3307, -0.0159};
    const double n = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    ElemRec& e = AddElem(g, 97.22f, 95.76f, 94.45f, kMagnetic, static_cast<float>(m[0] / n),
                         static_cast<float>(m[1] / n), static_cast<float>(m[2] / n));
    e.Ms = 1315.4f;
    e.AnisField = 144.3f;
    e.AnisPolar = 137.92f;
    e.AnisAzim = 232.21f;
    e.Damping = 0.00412f;
    BuildTables();
    ProbDef.IterMethod = userStep > 0 ? 1 : 0;
    ProbDef.TimeStepNs = userStep > 0 ? userStep : 1;
    ProbDef.MaxTimeNs = 100;
    ProbDef.DynConvTol = 0.01f;
    CGSUnits = 1;
    qv::Run.RunMethod = kRunFieldPulse;
    qv::Run.PulseAmplitude = p.amplitude;
    qv::Run.PulseRiseTime = p.rise;
    qv::Run.PulsePeakTime = p.peak;
    qv::Run.PulseFallTime = p.fall;
    qv::Run.PulsePoints = p.points;
    qv::Run.PulseTimeStep = (p.rise + p.peak + p.fall) / static_cast<float>(p.points);
    qv::Run.FieldPolar = 23.46 * kRad;
    qv::Run.FieldAzim = 183.77 * kRad;
    qv::Run.FieldMag = 0;
  }

  static RefDir Along(double h) {
    const double p = 23.46 * kRad, a = 183.77 * kRad;
    return {h * std::sin(p) * std::cos(a), h * std::sin(p) * std::sin(a), h * std::cos(p)};
  }

  struct Row {
    float time;
    RefDir m;
  };

  static std::vector<Row> Solve() {
    std::vector<Row> rows;
    SolverCalls.DrawDevice = [&] {
      const ElemRec& e = ProbDef.Groups[0].Elements[0];
      rows.push_back({SimTime, {e.Mx, e.My, e.Mz}});
    };
    test::FakeHost fh;
    RunDynamicCalc();
    return rows;
  }
};

TEST_F(PulseReferenceTest, EveryRowFollowsTheStaircaseAtItsOwnTimes) {
  const Pulse pulses[] = {
      // Pulse step 0.5275 ns, every time counted in steps of the shortest
      // setting, 0.52 ns: on at 0.26, full at 0.78, off at 1.82, over at 2.11.
      {"four points", 1165, 0.87f, 0.52f, 0.72f, 4,
       {{0, 0}, {0.26, 582.5}, {0.78, 1165}, {1.82, 0}, {2.11, 0}}},
      // Edges far shorter than a pulse step: no slope, the field taken at
      // the peak and held until the pulse is over.
      {"short edges", 1165, 1e-9f, 0.3f, 1e-9f, 4, {{0, 0}, {1e-9, 1165}, {0.300000002, 0}}},
      // 100 kA/m over 0.3, 1.0 and 0.7 ns in 7 points, whose counts do not
      // add up: on at 1/7 ns, half at 1.3, 0 from 11/7 ns to the end (not
      // -50 kA/m from 1.86 ns), over at 2.
      {"counts apart", 1256.6f, 0.3f, 1.0f, 0.7f, 7,
       {{0, 0}, {1.0 / 7, 1256.6}, {1.3, 628.3}, {11.0 / 7, 0}, {2.0, 0}}},
  };
  for (const Pulse& p : pulses) {
    for (const float userStep : {0.0f, 0.01f, 0.1f, 0.5275f, 3.0f}) {  // 0: the default method
      const std::string what = std::string(p.name) + ", user step " + std::to_string(userStep);
      Build(p, userStep);
      LlgReference reference;
      Build(p, userStep);
      const std::vector<Row> rows = Solve();
      ASSERT_FALSE(rows.empty()) << what;
      EXPECT_NEAR(rows.back().time, p.staircase.back().from, userStep + 1e-6) << what;
      std::size_t level = 0;
      double worst = 0;
      float worstAt = 0;
      for (const Row& r : rows) {
        const double t = r.time;
        // The reference up to the row's time, the field changed at every
        // step of the staircase on the way.
        while (level + 1 < p.staircase.size() && p.staircase[level + 1].from <= t) {
          reference.SetApplied(Along(p.staircase[level].h)[0], Along(p.staircase[level].h)[1],
                               Along(p.staircase[level].h)[2]);
          reference.Advance(p.staircase[level + 1].from - reference.TimeNs());
          ++level;
        }
        const RefDir h = Along(p.staircase[level].h);
        reference.SetApplied(h[0], h[1], h[2]);
        reference.Advance(t - reference.TimeNs());
        const double off = LlgReference::Angle(r.m, reference.Directions()[0]);
        if (off > worst) worst = off, worstAt = r.time;
      }
      EXPECT_LE(worst, 1e-3) << what << ": worst at " << worstAt << " ns of " << rows.size()
                             << " rows";
    }
  }
}

}  // namespace
}  // namespace qv
