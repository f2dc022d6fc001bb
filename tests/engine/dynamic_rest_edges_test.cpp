// The judgement of rest at its edges, against the independent fine
// integration (support/llg_reference.h): a start exactly on a maximum or a
// saddle of the energy with no torque at all, an exchange-coupled pair
// whose coupling is not reciprocal (the same field both ways between
// elements of different moment), and a tolerance of 0 against a small one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "solver_fixture.h"
#include "support/fake_host.h"
#include "support/llg_reference.h"

namespace qv {
namespace {

using test::LlgReference;
using test::RefDir;

constexpr double kRad = std::numbers::pi / 180;

class RestEdgesTest : public test::SolverTest {
 protected:
  // Runs the solve (the method set in ProbDef) up to cap accepted steps.
  static SolveOutcome Solve(long cap = 400000) {
    long steps = 0;
    SolverCalls.DrawDevice = [&] {
      if (++steps >= cap) RunState = kStopRequested;
    };
    test::FakeHost fh;
    return RunDynamicCalc();
  }

  static std::vector<RefDir> Magnetic() {
    std::vector<RefDir> d;
    for (const GroupRec& g : ProbDef.Groups) {
      for (const ElemRec& e : g.Elements) {
        if (e.MagnetType == kMagnetic) d.push_back({e.Mx, e.My, e.Mz});
      }
    }
    return d;
  }

  static double Farthest(const std::vector<RefDir>& a, const std::vector<RefDir>& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, LlgReference::Angle(a[i], b[i]));
    return d;
  }

  static std::string Text(const std::vector<RefDir>& m) {
    std::string s;
    char b[80];
    for (const RefDir& d : m) {
      std::snprintf(b, sizeof b, "(%.6f, %.6f, %.6f) ", d[0], d[1], d[2]);
      s += b;
    }
    return s;
  }
};

// A 100 x 50 x 10 nm film (Ms 800 kA/m, no anisotropy, damping 0.02, g 2,
// tolerance 0.1 degree) in no field, started exactly on its hard axis (a
// maximum of its shape energy) or on its in-plane hard axis (a saddle):
// there is no torque at all, yet neither is a rest the device keeps.  It
// must turn off and relax along the long axis x.  From exactly on such a
// point either well of the axis is the rest (the energy is symmetric), so
// the end is compared with the reference's rest and its mirror image.
TEST_F(RestEdgesTest, NoTorqueOnAMaximumOrASaddleIsNoRest) {
  struct Start {
    const char* name;
    RefDir m;
    int method;  // 0 default, 1 user-defined (0.1 ns steps)
  };
  const Start starts[] = {
      {"hard axis z", {0, 0, 1}, 0},       {"hard axis -z", {0, 0, -1}, 0},
      {"in-plane saddle y", {0, 1, 0}, 0}, {"hard axis z, user steps", {0, 0, 1}, 1},
      {"in-plane saddle y, user steps", {0, 1, 0}, 1},
  };
  for (const Start& s : starts) {
    auto build = [&] {
      Clean();
      const int g = AddGroup();
      ElemRec& e = AddElem(g, 100, 50, 10, kMagnetic, static_cast<float>(s.m[0]),
                           static_cast<float>(s.m[1]), static_cast<float>(s.m[2]));
      e.Damping = 0.02f;
      BuildTables();
      ProbDef.IterMethod = static_cast<int16_t>(s.method);
      ProbDef.TimeStepNs = 0.1f;
      ProbDef.MaxTimeNs = 3000;
      ProbDef.DynConvTol = 0.1f;
    };
    build();
    LlgReference reference;
    ASSERT_TRUE(reference.Settle()) << s.name << ": the reference found no rest";
    const RefDir rest = reference.Directions()[0];
    ASSERT_GT(std::fabs(rest[0]), 0.999) << s.name << ": the reference rests off the long axis";
    build();
    EXPECT_EQ(Solve(), SolveOutcome::Converged) << s.name;
    const RefDir got = Magnetic()[0];
    const double off = std::min(LlgReference::Angle(got, rest),
                                LlgReference::Angle(got, {-rest[0], -rest[1], -rest[2]}));
    EXPECT_LE(off, 0.1 * kRad + 0.01) << s.name << ": ends at " << Text({got});
  }
}

// Two films exchange-coupled through their faces in the x-y plane, one
// element per group: 387.4 x 300.54 nm, 13.69 and 5.91 nm thick, Ms 1145
// and 899.3 kA/m, the second shifted -1.46 nm in x; 421.6 Oe each way.
// The same coupling field both ways between elements of different moment
// is not reciprocal: no energy is its potential, so the moment-weighted
// stiffness made symmetric is not what the motion sees.  The fine
// integration rests within 6 ns; both methods must find that rest.
//
// The same pairs, 35 of them 5 um apart in a row (70 moving elements: past
// the size the judgement solves densely), must come to rest too.  At 5 um
// a pair's field on the next is below 0.02 Oe, which moves the rest by
// about 2e-5 rad: each pair is held to the single pair's reference rest.
TEST_F(RestEdgesTest, ExchangePairsOfUnequalMomentsComeToRest) {
  auto build = [](int pairs, int method) {
    Clean();
    const RefDir m2{0.782737, -0.407437, 0.470444};
    auto couple = [](ElemRec& e, int16_t group) {
      e.XCouplings.resize(2);
      e.XCouplings[1] = NewXCoupling(0, group);
      e.XCouplings[1].Field = 421.6f;
      e.XCouplings[1].Plane = 0;
      e.XCouplings[1].Active = 1;
      e.NumXC = 1;
    };
    for (int k = 0; k < pairs; ++k) {
      const float y = 5000.0f * static_cast<float>(k);
      const int g0 = AddGroup();
      ElemRec& a = AddElem(g0, 387.4f, 300.54f, 13.69f, kMagnetic, 1, 0, 0, 0, y, 0);
      a.Ms = 1145;
      const int g1 = AddGroup();
      ElemRec& b = AddElem(g1, 387.4f, 300.54f, 5.91f, kMagnetic, static_cast<float>(m2[0]),
                           static_cast<float>(m2[1]), static_cast<float>(m2[2]), -1.46f, y,
                           13.69f);
      b.Ms = 899.3f;
      couple(El(g0, 0), static_cast<int16_t>(g1));
      couple(El(g1, 0), static_cast<int16_t>(g0));
      for (int g : {g0, g1}) {
        El(g, 0).Damping = 8.82e-4f;
        El(g, 0).GyroRatio = 2;
      }
    }
    CalcAllXCOverlaps();
    SetField(916.9f, 3.863, 347.651);
    BuildTables();
    ProbDef.IterMethod = static_cast<int16_t>(method);
    ProbDef.TimeStepNs = 1;
    ProbDef.MaxTimeNs = 3000;
    ProbDef.DynConvTol = 0.001f;
  };
  build(1, 0);
  ASSERT_GT(El(0, 0).XCouplings[1].Overlap, 0.99f);
  LlgReference reference;
  ASSERT_TRUE(reference.Settle()) << "the reference found no rest";
  const std::vector<RefDir> pair = reference.Directions();
  for (int pairs : {1, 35}) {
    std::vector<RefDir> rest;
    for (int k = 0; k < pairs; ++k) rest.insert(rest.end(), pair.begin(), pair.end());
    for (int method : {0, 1}) {
      build(pairs, method);
      EXPECT_EQ(Solve(), SolveOutcome::Converged) << pairs << " pairs, method " << method;
      const std::vector<RefDir> got = Magnetic();
      EXPECT_LE(Farthest(got, rest), 0.001 * kRad + 0.01)
          << pairs << " pairs, method " << method << ": " << Text(got) << "against "
          << Text(rest);
    }
  }
}

// A tolerance of 0 asks for the finest rest the calculation resolves: it
// ends no farther from the rest than a small positive tolerance does.
TEST_F(RestEdgesTest, ToleranceZeroIsAtLeastAsFineAsASmallOne) {
  struct Film {
    const char* name;
    float L, W, T, hk, damping;
    double h, polar, azim;  // Oe, degrees
    RefDir m;
  };
  const Film films[] = {
      {"film in a tilted field", 100, 50, 5, 0, 0.02f, 150, 90, 40, {0.6, 0.8, 0}},
      {"thick film out of plane", 200, 100, 10, 0, 0.1f, 2000, 30, 0, {0, 1, 0}},
      {"weak film", 1000, 900, 2, 0, 0.05f, 0.1, 90, 120, {1, 0, 0}},
  };
  for (const Film& f : films) {
    auto build = [&](float tolDeg) {
      Clean();
      const int g = AddGroup();
      ElemRec& e = AddElem(g, f.L, f.W, f.T, kMagnetic, static_cast<float>(f.m[0]),
                           static_cast<float>(f.m[1]), static_cast<float>(f.m[2]));
      e.Damping = f.damping;
      SetField(static_cast<float>(f.h), f.polar, f.azim);
      BuildTables();
      ProbDef.IterMethod = 0;
      ProbDef.DynConvTol = tolDeg;
    };
    build(0);
    LlgReference reference;
    ASSERT_TRUE(reference.Settle()) << f.name;
    const RefDir rest = reference.Directions()[0];
    double off[2] = {};
    const float tolerances[2] = {0.0f, 1e-6f};
    for (int k = 0; k < 2; ++k) {
      build(tolerances[k]);
      EXPECT_EQ(Solve(), SolveOutcome::Converged) << f.name << ", tolerance " << tolerances[k];
      off[k] = LlgReference::Angle(Magnetic()[0], rest);
    }
    // The directions are 32-bit: a few of their roundings apart is as near.
    EXPECT_LE(off[0], off[1] + 2e-7) << f.name << ": " << off[0] / kRad << " degree at 0, "
                                     << off[1] / kRad << " at 1e-6";
  }
}

}  // namespace
}  // namespace qv
