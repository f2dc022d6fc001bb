/*
 * Runs the rows of the rest table against the dynamic solver. Build lays a row's design out in
 * group 0 with its exchange links, overlaps and tables, then sets the method, step, time limit and
 * tolerance. RunRow walks the row's fields point by point, solving each with SolveCapped and
 * checking the end against an LlgReference integration from it, and, as the row's Check says,
 * against the start, the rest reached from the start, or Newton's rest of one element. The points
 * share the device: each solve starts where the previous one ended. Each point's report is stored
 * as a test property by Record.
 */
#include "rest_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/run_control.h"
#include "single_energy.h"
#include "support/fake_host.h"

namespace qv::test {

// Gives the outcome's name for the reports; a value outside the listed cases gives "?".
const char* OutcomeText(SolveOutcome o) {
  switch (o) {
    case SolveOutcome::Converged: return "Converged";
    case SolveOutcome::PassLimit: return "PassLimit";
    case SolveOutcome::Stopped: return "Stopped";
    case SolveOutcome::PulseOver: return "PulseOver";
    case SolveOutcome::TimeLimit: return "TimeLimit";
    case SolveOutcome::Halted: return "Halted";
  }
  return "?";
}

// Only the common prefix of a and b is compared. When every angle is 0, or either list is empty,
// the result is 0 and `at` is left as the caller set it.
double Farthest(const std::vector<RefDir>& a, const std::vector<RefDir>& b, std::size_t& at) {
  double d = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const double x = LlgReference::Angle(a[i], b[i]);
    if (x > d) d = x, at = i;
  }
  return d;
}

// The direction turns after the tenth point. For example, h = 100 gives dH = 20 and the points 80,
// 60, …, -100, then -80, …, 100.
std::vector<RefDir> LoopAlongX(float h) {
  std::vector<RefDir> points;
  const float dH = 2 * h / 10;
  float H = h, dir = -1;
  for (int b = 1; b <= 20; ++b) {
    if (b > 10) dir = 1;
    H = H + dir * dH;
    points.push_back({H, 0, 0});
  }
  return points;
}

// Clean comes first, so nothing from an earlier row remains. The anisotropy and pin axes are
// turned from unit vectors into polar = acos(z) and azimuth = atan2(y, x) in degrees; for example,
// {1, 0, 0} gives polar 90 and azimuth 0.
void RestTableTest::Build(const Row& row) {
  Clean();
  const int g = AddGroup();
  for (const Part& p : row.design.parts) {
    ElemRec& e = AddElem(g, p.L, p.W, p.T, p.type, static_cast<float>(p.m[0]),
                         static_cast<float>(p.m[1]), static_cast<float>(p.m[2]), p.x, p.y, p.z);
    e.Ms = p.ms;
    e.Damping = row.design.damping;
    e.AnisField = p.hk;
    e.AnisPolar = static_cast<float>(std::acos(p.anis[2]) / kRad);
    e.AnisAzim = static_cast<float>(std::atan2(p.anis[1], p.anis[0]) / kRad);
    e.Permeability = p.permeability;
    e.PermMode = 0;
    e.Name = p.name;
    e.PinField = p.pin;
    e.PinPolar = static_cast<float>(std::acos(p.pinDir[2]) / kRad);
    e.PinAzim = static_cast<float>(std::atan2(p.pinDir[1], p.pinDir[0]) / kRad);
  }
  for (const Link& l : row.design.links) {
    ElemRec& e = El(g, l.on);
    // The couplings array is one-based: it is grown to NumXC + 1 before NumXC is raised, and the
    // new coupling is written at the new NumXC.
    OneBasedResize(e.XCouplings, e.NumXC + 1);
    ++e.NumXC;
    XCouplingRec& c = e.XCouplings[static_cast<std::size_t>(e.NumXC)];
    c = NewXCoupling(static_cast<int16_t>(l.partner), static_cast<int16_t>(g));
    c.Field = l.field;
    c.Plane = l.plane;
  }
  // Overlaps are computed only once every link exists, and before the tables are built from them.
  CalcAllXCOverlaps();
  BuildTables();
  Apply(row.design.fields[0]);
  ProbDef.IterMethod = static_cast<int16_t>(row.method);
  ProbDef.TimeStepNs = row.stepNs;
  ProbDef.MaxTimeNs = row.maxNs;
  ProbDef.DynConvTol = row.tolDeg;
}

void RestTableTest::Apply(const RefDir& h) {
  // Build puts every element into group 0, so only that group takes the field.
  for (ElemRec& e : ProbDef.Groups[0].Elements) {
    e.HApplX = static_cast<float>(h[0]);
    e.HApplY = static_cast<float>(h[1]);
    e.HApplZ = static_cast<float>(h[2]);
  }
}

// m is read in the order Magnetic gives, skipping non-magnetic elements. It needs an entry for
// every magnetic element.
void RestTableTest::Place(const std::vector<RefDir>& m) {
  std::size_t k = 0;
  for (ElemRec& e : ProbDef.Groups[0].Elements) {
    if (e.MagnetType != kMagnetic) continue;
    e.Mx = static_cast<float>(m[k][0]);
    e.My = static_cast<float>(m[k][1]);
    e.Mz = static_cast<float>(m[k][2]);
    ++k;
  }
}

std::vector<RefDir> RestTableTest::Magnetic() {
  std::vector<RefDir> d;
  for (const ElemRec& e : ProbDef.Groups[0].Elements) {
    if (e.MagnetType == kMagnetic) d.push_back({e.Mx, e.My, e.Mz});
  }
  return d;
}

namespace {

// Every point's outcome and distance in the test's report (--gtest_output).
void Record(const std::string& what) {
  // Counting the properties already recorded numbers the points 1, 2, … in the order they are
  // recorded within the current test.
  const int n = ::testing::UnitTest::GetInstance()->current_test_info()->result()->test_property_count();
  ::testing::Test::RecordProperty("point_" + std::to_string(n + 1), what);
}

}  // namespace

// The redraw hook counts accepted steps. Once the cap or maxNs is reached, it marks the solve
// capped and requests a stop, so a capped solve ends as Stopped. The hook refers to this frame's
// s, so it is cleared before s is returned. RunState is reset so the next solve is not stopped at
// once.
Solved SolveCapped(long cap, double maxNs, const std::function<void()>& afterStep) {
  Solved s{};
  SolverCalls.DrawDevice = [&] {
    if (afterStep) afterStep();
    if (++s.steps >= cap || SimTime >= maxNs) s.capped = true, RunState = kStopRequested;
  };
  FakeHost host;
  s.end = RunDynamicCalc();
  SolverCalls.DrawDevice = nullptr;
  RunState = kIdle;
  s.halt = TakeHaltStatus();
  s.messages = host.messages;
  return s;
}

void RestTableTest::RunRow(const Row& row) {
  Build(row);
  const std::vector<RefDir> start = Magnetic();
  std::vector<RefDir> wanted;  // Check::FromStart: the rest the motion from the start reaches
  // The rest from a start, kept for the rows of the same design on the
  // other method.
  static std::map<std::string, std::vector<RefDir>> restFrom;
  const std::string key = row.name + " (seed " + std::to_string(row.seed) + ")";
  // The rest from the start is computed once per name and seed. With wellDecidedNs set, the fine
  // run's directions are written into the device ahead of the coarse reference. Place(start) then
  // puts the device back for the solve.
  if (row.check == Check::FromStart && restFrom.count(key) == 0) {
    if (row.wellDecidedNs > 0) {
      LlgReference fine;
      fine.Advance(row.wellDecidedNs);
      Place(fine.Directions());
    }
    LlgReference fromStart(row.wellDecidedNs > 0 ? kEndStep : row.referenceTurn);
    // Along a neutral direction the reference never meets its own rest
    // test: a drift below kDriftTorque is its rest there.
    const bool rest = fromStart.Settle(row.referenceNs);
    ASSERT_TRUE(rest || fromStart.Torque() <= kDriftTorque)
        << row.name << ": no rest from the start";
    restFrom[key] = fromStart.Directions();
    Place(start);
  }
  if (row.check == Check::FromStart) wanted = restFrom[key];
  // The tolerance in radians: for example, 0.01 degrees is about 1.75e-4 rad.
  const double tol = row.tolDeg * kRad;
  for (std::size_t k = 0; k < row.design.fields.size(); ++k) {
    const RefDir& h = row.design.fields[k];
    Apply(h);
    const Solved s = SolveCapped(row.cap);
    char head[400];
    std::snprintf(head, sizeof head,
                  "%s (seed %u, %s method, tol %g deg), point %zu of %zu at H (%g, %g, %g) Oe: "
                  "%s after %ld steps%s",
                  row.name.c_str(), row.seed, row.method == 0 ? "default" : "user-defined",
                  static_cast<double>(row.tolDeg), k + 1, row.design.fields.size(), h[0], h[1],
                  h[2], OutcomeText(s.end), s.steps, s.capped ? " (the cap: no end)" : "");
    std::string what = head;
    if (!s.halt.empty()) what += ", \"" + s.halt + "\"";
    // Only the ending is checked here. A halt passes only if a "Warning" box quotes the blamed
    // element's name.
    if (row.check == Check::EndsOnly) {
      bool named = false;
      for (const RecordedMessage& m : s.messages) {
        named = named || (m.title == "Warning" &&
                          m.text.find(std::string("\"") + row.blamed + "\"") != std::string::npos);
      }
      Record(what);
      const bool ended = s.end == SolveOutcome::Converged ||
                         (s.end == SolveOutcome::Halted && named) ||
                         (row.mayTimeOut && s.end == SolveOutcome::TimeLimit);
      EXPECT_TRUE(ended && !s.capped) << what << ": it must converge, or end with a warning "
                                      << "naming \"" << row.blamed << "\"";
      continue;
    }
    const bool ended = s.end == SolveOutcome::Converged ||
                       (row.mayTimeOut && s.end == SolveOutcome::TimeLimit);
    const std::vector<RefDir> got = Magnetic();
    LlgReference reference(std::max(kEndStep, row.referenceTurn));
    const bool rest = reference.Settle(row.referenceNs);
    // The torque is reported only when the reference found no rest. A drift below kDriftTorque
    // still counts as settled.
    const double torque = rest ? 0 : reference.Torque();
    const bool settled = rest || torque <= kDriftTorque;
    std::size_t at = 0;
    double moved = Farthest(got, reference.Directions(), at);
    char tail[200];
    std::snprintf(tail, sizeof tail, "; the reference from the end moves element %zu by %.3g rad",
                  at, moved);
    what += tail;
    if (!rest) {
      std::snprintf(tail, sizeof tail, " in %g ns, %s by a torque of %.3g of its field", row.referenceNs,
                    settled ? "drifting" : "finding no rest, still moving", torque);
      what += tail;
    }
    if (row.check == Check::Resolved) {
      // The reference's rest is only as near as its rest torque: Newton's
      // method on the element's energy takes it the rest of the way (and
      // must stay within that torque of it).
      const SingleEnergy energy(El(0, 0));
      const RefDir rest = energy.Rest(reference.Directions()[0]);
      const double refined = LlgReference::Angle(rest, reference.Directions()[0]);
      moved = LlgReference::Angle(got[0], rest);
      const double softest = energy.Softest(rest), terms = energy.Terms(rest);
      // A torque of 1e-6 of the terms over the softest stiffness, and a few
      // roundings of the 32-bit directions.
      const double resolved = 1e-6 * terms / softest + 4.0 / (1 << 24);
      std::snprintf(tail, sizeof tail,
                    "; the end lies %.3g rad from the rest, %.3g times the tolerance, against "
                    "%.3g rad resolved (stiffness %.3g Oe, terms %.3g Oe)",
                    moved, moved / std::max(tol, 1e-300), tol + resolved, softest, terms);
      what += tail;
      Record(what);
      EXPECT_TRUE(ended && !s.capped) << what;
      // Newton's rest must lie within the reference's own rest torque of the reference's
      // directions; otherwise the two found different rests.
      EXPECT_LE(refined, 2e-9 * energy.Scale() / softest) << what << ": Newton's rest is another";
      EXPECT_TRUE(settled && moved <= tol + resolved) << what;
      continue;
    }
    // Where the row holds the end to its start or to the well the motion
    // from the start reaches: how far it lies from it.
    double off = 0;
    // For FromEnd, off stays 0, so only the reference distance is checked.
    if (row.check == Check::StaysPut || row.check == Check::FromStart) {
      std::size_t from = 0;
      off = Farthest(got, row.check == Check::StaysPut ? start : wanted, from);
      std::snprintf(tail, sizeof tail, "; element %zu ends %.3g rad from %s", from, off,
                    row.check == Check::StaysPut ? "where it started (every direction a rest)"
                                                 : "the rest its motion from the start reaches");
      what += tail;
    }
    Record(what);
    EXPECT_TRUE(ended && !s.capped) << what;
    // The extra 0.01 rad over the tolerance matches the bounds the Check values describe.
    EXPECT_TRUE(settled && moved <= tol + 0.01) << what;
    EXPECT_LE(off, tol + 0.01) << what;
  }
}

}  // namespace qv::test
