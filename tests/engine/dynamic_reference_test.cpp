// The default dynamic method against an independent fine integration of
// the same equation (support/llg_reference.h): films, cubes and coupled
// elements, fields along the easy axis, against it below switching and
// tilted, damping from 1e-4 to 1 GHz/Oe, tolerances from 0 to 5 degrees.
// Each solve must end, within a cap of time steps, within the tolerance
// plus 0.01 rad of the rest the reference reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/dynamic_solver.h"
#include "solver_fixture.h"
#include "support/fake_host.h"
#include "support/llg_reference.h"

namespace qv {
namespace {

using test::LlgReference;
using test::RefDir;

enum class Device {
  Film,       // 100 x 50 x 5 nm Permalloy
  ThickFilm,  // 200 x 100 x 10 nm
  Cube,       // 20 nm, 300 Oe anisotropy along x
  Pair,       // two films side by side along y, 20 nm apart
  Row,        // three films side by side along y, 20 nm apart
  Stack,      // Permalloy 5 nm / Copper 3 nm / Cobalt 5 nm pinned by 500 kA/m, 200 x 100 nm
};

struct Case {
  Device device;
  float damping;  // GHz/Oe
  float tolDeg;
  double h, polar, azim;    // applied field: Oe, degrees
  double mPolar, mAzim;     // start direction of the magnetic elements, degrees
};

const char* Name(Device d) {
  switch (d) {
    case Device::Film: return "film";
    case Device::ThickFilm: return "thick film";
    case Device::Cube: return "cube";
    case Device::Pair: return "pair";
    case Device::Row: return "row";
    case Device::Stack: return "stack";
  }
  return "";
}

std::string Describe(const Case& c) {
  char b[160];
  std::snprintf(b, sizeof b, "%s, damping %g, tol %g deg, %g Oe at (%g, %g), from (%g, %g)",
                Name(c.device), c.damping, c.tolDeg, c.h, c.polar, c.azim, c.mPolar, c.mAzim);
  return b;
}

class DynamicReferenceTest : public test::SolverTest {
 protected:
  static RefDir Unit(double polarDeg, double azimDeg) {
    const double p = polarDeg * std::numbers::pi / 180, a = azimDeg * std::numbers::pi / 180;
    return {std::sin(p) * std::cos(a), std::sin(p) * std::sin(a), std::cos(p)};
  }

  static void Build(const Case& c) {
    Clean();
    const int g = AddGroup();
    const RefDir m = Unit(c.mPolar, c.mAzim);
    auto magnetic = [&](float L, float W, float T, float x, float y, float z) -> ElemRec& {
      ElemRec& e = AddElem(g, L, W, T, kMagnetic, static_cast<float>(m[0]),
                           static_cast<float>(m[1]), static_cast<float>(m[2]), x, y, z);
      e.Damping = c.damping;
      return e;
    };
    switch (c.device) {
      case Device::Film:
        magnetic(100, 50, 5, 0, 0, 0);
        break;
      case Device::ThickFilm:
        magnetic(200, 100, 10, 0, 0, 0);
        break;
      case Device::Cube: {
        ElemRec& e = magnetic(20, 20, 20, 0, 0, 0);
        e.AnisField = 300;
        e.AnisPolar = 90;
        e.AnisAzim = 0;
        break;
      }
      case Device::Pair:
        magnetic(100, 50, 5, 0, 0, 0);
        magnetic(100, 50, 5, 0, 70, 0);
        break;
      case Device::Row:
        magnetic(100, 50, 5, 0, 0, 0);
        magnetic(100, 50, 5, 0, 70, 0);
        magnetic(100, 50, 5, 0, 140, 0);
        break;
      case Device::Stack: {
        magnetic(200, 100, 5, 0, 0, 0);
        AddElem(g, 200, 100, 3, kNonmagnetic, 1, 0, 0, 0, 0, 5);
        ElemRec& co = magnetic(200, 100, 5, 0, 0, 8);
        co.Ms = 1400;
        co.PinField = static_cast<float>(500 * 4 * std::numbers::pi);  // 500 kA/m, Oe
        co.PinPolar = 90;
        co.PinAzim = 0;
        co.Mx = 1, co.My = 0, co.Mz = 0;
        break;
      }
    }
    SetField(static_cast<float>(c.h), c.polar, c.azim);
    BuildTables();
    ProbDef.IterMethod = 0;
    ProbDef.DynConvTol = c.tolDeg;
  }

  static std::vector<RefDir> Magnetic() {
    std::vector<RefDir> d;
    for (const GroupRec& gr : ProbDef.Groups) {
      for (const ElemRec& e : gr.Elements) {
        if (e.MagnetType == kMagnetic) d.push_back({e.Mx, e.My, e.Mz});
      }
    }
    return d;
  }
};

// The table: every damping with each kind of device and field, the
// tolerances taken in turn so that each meets every damping.
std::vector<Case> Cases() {
  const float dampings[] = {1e-4f, 1e-3f, 1e-2f, 0.1f, 1.0f};
  const float tolerances[] = {0.0f, 0.01f, 0.1f, 1.0f, 5.0f};
  struct Kind {
    Device device;
    double h, polar, azim, mPolar, mAzim;
  };
  const Kind kinds[] = {
      {Device::Film, 200, 90, 0, 90, 120},        // along the easy axis
      {Device::Film, 150, 90, 180, 80, 30},       // against it, below switching
      {Device::Film, 300, 90, 45, 90, 200},       // tilted in the plane
      {Device::ThickFilm, 2000, 30, 0, 90, 90},   // tilted out of the plane
      {Device::Cube, 500, 60, 120, 90, 0},        // tilted against the anisotropy
      {Device::Pair, 100, 90, 10, 90, 150},       // two coupled films
      {Device::Row, 0, 90, 0, 85, 60},            // three coupled films, no field
      {Device::Stack, 50 * 4 * std::numbers::pi, 90, 90, 90, 0},  // the stack in 50 kA/m
  };
  std::vector<Case> cases;
  int t = 0;
  for (const float d : dampings) {
    for (const Kind& k : kinds) {
      cases.push_back({k.device, d, tolerances[t++ % 5], k.h, k.polar, k.azim, k.mPolar, k.mAzim});
    }
  }
  return cases;
}

TEST_F(DynamicReferenceTest, DefaultMethodRestsWhereTheFineIntegrationRests) {
  constexpr long kStepCap = 200000;
  for (const Case& c : Cases()) {
    const std::string what = Describe(c);
    Build(c);
    LlgReference reference;
    ASSERT_TRUE(reference.Settle()) << what << ": the reference found no rest";
    const std::vector<RefDir> rest = reference.Directions();

    Build(c);
    long steps = 0;
    SolverCalls.DrawDevice = [&] {
      if (++steps >= kStepCap) RunState = kStopRequested;
    };
    test::FakeHost fh;
    const SolveOutcome end = RunDynamicCalc();
    EXPECT_EQ(end, SolveOutcome::Converged) << what << " after " << steps << " steps";
    const std::vector<RefDir> got = Magnetic();
    ASSERT_EQ(got.size(), rest.size()) << what;
    const double bound = c.tolDeg * std::numbers::pi / 180 + 0.01;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_LE(LlgReference::Angle(got[i], rest[i]), bound)
          << what << ", element " << i << ": (" << got[i][0] << ", " << got[i][1] << ", "
          << got[i][2] << ") against (" << rest[i][0] << ", " << rest[i][1] << ", " << rest[i][2]
          << ") after " << steps << " steps";
    }
  }
}

// Generated single elements, seeded: sizes from 20 nm to 1 um, Ms from 300
// to 1600 kA/m, anisotropy up to 500 Oe along a random axis or none, a
// field up to 2000 Oe in a random direction or none, damping from 1e-3 to
// 1 GHz/Oe (uniform in its logarithm), a random start, the tolerances in
// turn.  Among them two films that never ended before: one of
// 100 x 50 x 5 nm in no field at damping 1 and 1 degree, and one of
// 787 x 473 x 11.3 nm, Ms 851, Hk 45 Oe, at damping 0.001 and 0.1 degree.
TEST_F(DynamicReferenceTest, GeneratedElementsRestWhereTheFineIntegrationRests) {
  struct Element {
    float L, W, T, ms, hk, damping, tolDeg;
    RefDir anis, field, m;
  };
  std::mt19937 rng(20261216);
  std::uniform_real_distribution<double> u(0, 1);
  auto direction = [&] {
    const double z = 2 * u(rng) - 1, a = 2 * std::numbers::pi * u(rng), r = std::sqrt(1 - z * z);
    return RefDir{r * std::cos(a), r * std::sin(a), z};
  };
  const float tolerances[] = {0.0f, 0.01f, 0.1f, 1.0f, 5.0f};
  std::vector<Element> elements = {
      {100, 50, 5, 800, 0, 1, 1, {1, 0, 0}, {0, 0, 0}, {0.6, 0.8, 0}},
      {787, 473, 11.3f, 851, 45, 0.001f, 0.1f, {1, 0, 0}, {0, 0, 0}, {0.3, -0.9, 0.3162}},
  };
  for (int i = 0; i < 100; ++i) {
    Element e{};
    e.L = static_cast<float>(20 + 980 * u(rng));
    e.W = static_cast<float>(e.L * (0.3 + 0.7 * u(rng)));
    e.T = static_cast<float>(2 + 28 * u(rng));
    e.ms = static_cast<float>(300 + 1300 * u(rng));
    e.hk = u(rng) < 0.5 ? 0.0f : static_cast<float>(500 * u(rng));
    e.anis = direction();
    const double h = u(rng) < 0.3 ? 0.0 : 2000 * u(rng);
    const RefDir f = direction();
    e.field = {h * f[0], h * f[1], h * f[2]};
    e.damping = static_cast<float>(std::pow(10.0, -3 + 3 * u(rng)));
    e.tolDeg = tolerances[i % 5];
    e.m = direction();
    elements.push_back(e);
  }
  constexpr long kStepCap = 200000;
  for (std::size_t n = 0; n < elements.size(); ++n) {
    const Element& c = elements[n];
    auto build = [&] {
      Clean();
      const int g = AddGroup();
      ElemRec& e = AddElem(g, c.L, c.W, c.T, kMagnetic, static_cast<float>(c.m[0]),
                           static_cast<float>(c.m[1]), static_cast<float>(c.m[2]));
      e.Ms = c.ms;
      e.Damping = c.damping;
      e.AnisField = c.hk;
      e.AnisPolar = static_cast<float>(std::acos(c.anis[2]) * 180 / std::numbers::pi);
      e.AnisAzim = static_cast<float>(std::atan2(c.anis[1], c.anis[0]) * 180 / std::numbers::pi);
      e.HApplX = static_cast<float>(c.field[0]);
      e.HApplY = static_cast<float>(c.field[1]);
      e.HApplZ = static_cast<float>(c.field[2]);
      BuildTables();
      ProbDef.IterMethod = 0;
      ProbDef.DynConvTol = c.tolDeg;
    };
    char what[200];
    std::snprintf(what, sizeof what,
                  "element %zu: %g x %g x %g nm, Ms %g, Hk %g, H (%g %g %g), damping %g, tol %g",
                  n, c.L, c.W, c.T, c.ms, c.hk, c.field[0], c.field[1], c.field[2], c.damping,
                  c.tolDeg);
    build();
    LlgReference reference;
    ASSERT_TRUE(reference.Settle()) << what << ": the reference found no rest";
    build();
    long steps = 0;
    SolverCalls.DrawDevice = [&] {
      if (++steps >= kStepCap) RunState = kStopRequested;
    };
    test::FakeHost fh;
    EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged) << what << " after " << steps;
    const ElemRec& e = El(0, 0);
    const double bound = c.tolDeg * std::numbers::pi / 180 + 0.01;
    EXPECT_LE(LlgReference::Angle({e.Mx, e.My, e.Mz}, reference.Directions()[0]), bound)
        << what << ": (" << e.Mx << ", " << e.My << ", " << e.Mz << ") against ("
        << reference.Directions()[0][0] << ", " << reference.Directions()[0][1] << ", "
        << reference.Directions()[0][2] << ")";
  }
}

}  // namespace
}  // namespace qv
