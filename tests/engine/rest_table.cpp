#include "rest_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/run_control.h"
#include "support/fake_host.h"

namespace qv::test {
namespace {

const char* OutcomeName(SolveOutcome o) {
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

// The farthest any element of a lies from b's, radians; `at` its index.
double Farthest(const std::vector<RefDir>& a, const std::vector<RefDir>& b, std::size_t& at) {
  double d = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const double x = LlgReference::Angle(a[i], b[i]);
    if (x > d) d = x, at = i;
  }
  return d;
}

// A single element's energy per unit moment (Oe), in double precision: -H.m - Hk (u.m)^2 / 2 + Ms (Nx mx^2 + Ny my^2 +
// Nz mz^2) / 2, whose gradient is the field the reference integrates.
class SingleEnergy {
 public:
  explicit SingleEnergy(const ElemRec& e)
      : e_(e), u_(Unit(e.AnisPolar, e.AnisAzim)), h_{e.HApplX, e.HApplY, e.HApplZ} {}

  // Newton's method on the sphere from m: the rest nearest it.
  RefDir Rest(RefDir m) const {
    for (int k = 0; k < 30; ++k) {
      const Local l = At(m);
      const double det = l.a11 * l.a22 - l.a12 * l.a12;
      if (!(det > 0)) break;
      const double p = -(l.a22 * l.g1 - l.a12 * l.g2) / det;
      const double q = -(l.a11 * l.g2 - l.a12 * l.g1) / det;
      m = Turned(m, l, p, q);
    }
    return m;
  }
  // The softest stiffness at m (Oe per radian), and the sum of the
  // magnitudes of the field terms there (the applied field, the anisotropy
  // and the whole self field), Oe.
  double Softest(const RefDir& m) const {
    const Local l = At(m);
    return (l.a11 + l.a22) / 2 - std::hypot((l.a11 - l.a22) / 2, l.a12);
  }
  // The reference's bound on the field's magnitude (its rest torque is a
  // fraction of it), Oe.
  double Scale() const {
    return std::sqrt(h_[0] * h_[0] + h_[1] * h_[1] + h_[2] * h_[2]) + std::fabs(e_.AnisField) +
           e_.Ms * std::max({e_.Nx, e_.Ny, e_.Nz});
  }
  double Terms(const RefDir& m) const {
    const double nx = e_.Nx * m[0], ny = e_.Ny * m[1], nz = e_.Nz * m[2];
    return std::sqrt(h_[0] * h_[0] + h_[1] * h_[1] + h_[2] * h_[2]) + std::fabs(e_.AnisField) +
           e_.Ms * std::sqrt(nx * nx + ny * ny + nz * nz);
  }

 private:
  struct Local {
    RefDir t1, t2;
    double g1, g2, a11, a22, a12;  // gradient and Hessian in the tangent plane
  };
  double Energy(const RefDir& d) const {
    const double ud = u_[0] * d[0] + u_[1] * d[1] + u_[2] * d[2];
    return -(h_[0] * d[0] + h_[1] * d[1] + h_[2] * d[2]) - e_.AnisField * ud * ud / 2 +
           e_.Ms * (e_.Nx * d[0] * d[0] + e_.Ny * d[1] * d[1] + e_.Nz * d[2] * d[2]) / 2;
  }
  static RefDir Turned(const RefDir& m, const Local& l, double p, double q) {
    RefDir d;
    for (int c = 0; c < 3; ++c) d[c] = m[c] + p * l.t1[c] + q * l.t2[c];
    return Scaled(d, 1 / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
  }
  Local At(const RefDir& m) const {
    Local l{};
    const RefDir a = std::fabs(m[0]) < 0.9 ? RefDir{1, 0, 0} : RefDir{0, 1, 0};
    const RefDir c{m[1] * a[2] - m[2] * a[1], m[2] * a[0] - m[0] * a[2],
                   m[0] * a[1] - m[1] * a[0]};
    l.t1 = Scaled(c, 1 / std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
    l.t2 = {m[1] * l.t1[2] - m[2] * l.t1[1], m[2] * l.t1[0] - m[0] * l.t1[2],
            m[0] * l.t1[1] - m[1] * l.t1[0]};
    // The gradient from the field; the Hessian from second differences.
    const double ud = u_[0] * m[0] + u_[1] * m[1] + u_[2] * m[2];
    RefDir grad;
    const double N[3] = {e_.Nx, e_.Ny, e_.Nz};
    for (int k = 0; k < 3; ++k) grad[k] = -h_[k] - e_.AnisField * ud * u_[k] + e_.Ms * N[k] * m[k];
    l.g1 = grad[0] * l.t1[0] + grad[1] * l.t1[1] + grad[2] * l.t1[2];
    l.g2 = grad[0] * l.t2[0] + grad[1] * l.t2[1] + grad[2] * l.t2[2];
    const double s = 1e-4;
    auto e = [&](double p, double q) { return Energy(Turned(m, l, p, q)); };
    const double e0 = e(0, 0);
    l.a11 = (e(s, 0) - 2 * e0 + e(-s, 0)) / (s * s);
    l.a22 = (e(0, s) - 2 * e0 + e(0, -s)) / (s * s);
    l.a12 = (e(s, s) - e(s, -s) - e(-s, s) + e(-s, -s)) / (4 * s * s);
    return l;
  }

  const ElemRec& e_;
  RefDir u_, h_;
};

}  // namespace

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
    OneBasedResize(e.XCouplings, e.NumXC + 1);
    ++e.NumXC;
    XCouplingRec& c = e.XCouplings[static_cast<std::size_t>(e.NumXC)];
    c = NewXCoupling(static_cast<int16_t>(l.partner), static_cast<int16_t>(g));
    c.Field = l.field;
    c.Plane = l.plane;
  }
  CalcAllXCOverlaps();
  BuildTables();
  Apply(row.design.fields[0]);
  ProbDef.IterMethod = static_cast<int16_t>(row.method);
  ProbDef.TimeStepNs = row.stepNs;
  ProbDef.MaxTimeNs = row.maxNs;
  ProbDef.DynConvTol = row.tolDeg;
}

void RestTableTest::Apply(const RefDir& h) {
  for (ElemRec& e : ProbDef.Groups[0].Elements) {
    e.HApplX = static_cast<float>(h[0]);
    e.HApplY = static_cast<float>(h[1]);
    e.HApplZ = static_cast<float>(h[2]);
  }
}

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

// One point's solve, capped.
struct Solved {
  SolveOutcome end;
  long steps = 0;
  bool capped = false;
  std::string halt;                      // the status of a halted run
  std::vector<RecordedMessage> messages;  // the boxes it showed
};

// Every point's outcome and distance in the test's report (--gtest_output).
void Record(const std::string& what) {
  const int n = ::testing::UnitTest::GetInstance()->current_test_info()->result()->test_property_count();
  ::testing::Test::RecordProperty("point_" + std::to_string(n + 1), what);
}

Solved SolveCapped(long cap) {
  Solved s{};
  SolverCalls.DrawDevice = [&] {
    if (++s.steps >= cap) s.capped = true, RunState = kStopRequested;
  };
  FakeHost host;
  s.end = RunDynamicCalc();
  SolverCalls.DrawDevice = nullptr;
  RunState = kIdle;
  s.halt = TakeHaltStatus();
  s.messages = host.messages;
  return s;
}

}  // namespace

void RestTableTest::RunRow(const Row& row) {
  Build(row);
  const std::vector<RefDir> start = Magnetic();
  std::vector<RefDir> wanted;  // Check::FromStart: the rest the motion from the start reaches
  // The rest from a start, kept for the rows of the same design on the
  // other method.
  static std::map<std::string, std::vector<RefDir>> restFrom;
  const std::string key = row.name + " (seed " + std::to_string(row.seed) + ")";
  if (row.check == Check::FromStart && restFrom.count(key) == 0) {
    if (row.wellDecidedNs > 0) {
      LlgReference fine;
      fine.Advance(row.wellDecidedNs);
      Place(fine.Directions());
    }
    LlgReference fromStart(row.wellDecidedNs > 0 ? kEndStep : 0.05);
    // Along a neutral direction the reference never meets its own rest
    // test: a drift below kDriftTorque is its rest there.
    const bool rest = fromStart.Settle(row.referenceNs);
    ASSERT_TRUE(rest || fromStart.Torque() <= kDriftTorque)
        << row.name << ": no rest from the start";
    restFrom[key] = fromStart.Directions();
    Place(start);
  }
  if (row.check == Check::FromStart) wanted = restFrom[key];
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
                  h[2], OutcomeName(s.end), s.steps, s.capped ? " (the cap: no end)" : "");
    std::string what = head;
    if (!s.halt.empty()) what += ", \"" + s.halt + "\"";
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
    LlgReference reference(kEndStep);
    const bool rest = reference.Settle(row.referenceNs);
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
      EXPECT_LE(refined, 2e-9 * energy.Scale() / softest) << what << ": Newton's rest is another";
      EXPECT_TRUE(settled && moved <= tol + resolved) << what;
      continue;
    }
    // Where the row holds the end to its start or to the well the motion
    // from the start reaches: how far it lies from it.
    double off = 0;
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
    EXPECT_TRUE(settled && moved <= tol + 0.01) << what;
    EXPECT_LE(off, tol + 0.01) << what;
  }
}

}  // namespace qv::test
