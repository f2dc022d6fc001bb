// Soft Magnets in the dynamic solver against the static solver, on both
// methods: in every permeability mode, with and without anisotropy, alone
// and beside Magnetic elements, over named designs and a seeded generated
// table; a Soft Magnet that cannot settle, which ends a default-method run
// with its reason and holds a user-defined point to its time limit; and a
// user-defined step at rest over many steps of a Field Pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/dynamic_solver.h"
#include "engine/pulse_field.h"
#include "engine/effective_field.h"
#include "engine/run_control.h"
#include "engine/static_solver.h"
#include "model/run_settings.h"
#include "solver_fixture.h"
#include "support/fake_host.h"
#include "support/llg_reference.h"

namespace qv::test {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

// One element: edges and origin (nm), type, Ms (kA/m), a Soft Magnet's
// mode and permeability, anisotropy field (Oe) along an axis, start
// direction, and whether the y component of its field is ignored.
struct Piece {
  float L, W, T;
  float x = 0, y = 0, z = 0;
  int16_t type = kSoftMagnet;
  float ms = 800;
  int16_t mode = kPermNormal;
  float permeability = 1;
  float hk = 0;
  RefDir anis{1, 0, 0};
  RefDir m{1, 0, 0};
  bool ignoreY = false;
  float softMs = 0;  // a Soft Magnet's magnitude before its first answer
  const char* name = "";
};

struct Design {
  std::vector<Piece> pieces;  // one group, in this order
  std::vector<RefDir> fields;  // the applied field of each point, Oe
};

// What an element holds after a solve.
struct Held {
  RefDir m;
  double softMs;
};
using State = std::vector<Held>;

struct Point {
  SolveOutcome end;
  long steps;
  State state;
};

// How a solve ended, for the failure messages (SolveOutcome's order:
// Converged, PassLimit, Stopped, PulseOver, TimeLimit, Halted).
std::string Ended(SolveOutcome o) { return "outcome " + std::to_string(static_cast<int>(o)); }

// The 2 n points of a Loop between +h and -h along x as the run control
// drives them (32-bit sums): down from h - dH in steps of dH = h / (n / 2)
// to -h, and back up to h.
std::vector<RefDir> Loop(float h, int n) {
  std::vector<RefDir> points;
  const float dH = 2 * h / static_cast<float>(n / 2);
  float H = h, dir = -1;
  for (int b = 1; b <= n; ++b) {
    if (b > n / 2) dir = 1;
    H = H + dir * dH;
    points.push_back({H, 0, 0});
  }
  return points;
}

double Length(const RefDir& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

class SoftMagnetTest : public SolverTest {
 protected:
  // The design with its tables; tolerances 0.1 degree (static) and 0.01
  // degree (dynamic); the method, with user steps of stepNs up to maxNs.
  static void Build(const Design& d, int16_t method, float stepNs = 0.05f, float maxNs = 50) {
    Clean();
    const int g = AddGroup();
    for (const Piece& p : d.pieces) {
      const double n = Length(p.m);
      ElemRec& e = AddElem(g, p.L, p.W, p.T, p.type, static_cast<float>(p.m[0] / n),
                           static_cast<float>(p.m[1] / n), static_cast<float>(p.m[2] / n), p.x,
                           p.y, p.z);
      e.Ms = p.ms;
      e.SoftMs = p.softMs;
      e.PermMode = p.mode;
      e.Permeability = p.permeability;
      e.AnisField = p.hk;
      e.AnisPolar = static_cast<float>(std::acos(p.anis[2] / Length(p.anis)) / kDeg);
      e.AnisAzim = static_cast<float>(std::atan2(p.anis[1], p.anis[0]) / kDeg);
      e.Damping = 0.02f;
      e.CondY = p.ignoreY ? 1 : 0;
      e.Name = p.name;
    }
    BuildTables();
    ProbDef.StatConvTol = 0.1f;
    ProbDef.StatMaxIter = 500;
    ProbDef.DynConvTol = 0.01f;
    ProbDef.IterMethod = method;
    ProbDef.TimeStepNs = stepNs;
    ProbDef.MaxTimeNs = maxNs;
  }

  static void Apply(const RefDir& h) {
    for (ElemRec& e : ProbDef.Groups[0].Elements) {
      e.HApplX = static_cast<float>(h[0]);
      e.HApplY = static_cast<float>(h[1]);
      e.HApplZ = static_cast<float>(h[2]);
    }
  }

  static State Now() {
    State s;
    for (const ElemRec& e : ProbDef.Groups[0].Elements) {
      s.push_back({{e.Mx, e.My, e.Mz}, e.MagnetType == kSoftMagnet ? e.SoftMs : e.Ms});
    }
    return s;
  }

  // The static solver point by point.
  static std::vector<Point> StaticRun(const Design& d) {
    Build(d, 0);
    FakeHost host;
    std::vector<Point> points;
    for (const RefDir& h : d.fields) {
      Apply(h);
      const SolveOutcome end = RunStaticCalc();
      points.push_back({end, 0, Now()});
    }
    return points;
  }

  // For point p of a design whose Soft Magnets answer against their
  // field, from the dynamic state `dyn` at its end: every Magnetic element
  // where the static solver leaves it (from dyn) with the Soft Magnets held
  // as Fixed Magnets of their directions and magnitudes in dyn, and every
  // Soft Magnet's response to the field it then meets, less its own
  // anisotropy.
  static State HeldAgainst(const Design& d, std::size_t p, const State& dyn) {
    Design fixed = d;
    for (std::size_t i = 0; i < fixed.pieces.size(); ++i) {
      Piece& piece = fixed.pieces[i];
      piece.m = Length(dyn[i].m) > 0 ? dyn[i].m : RefDir{1, 0, 0};
      if (piece.type != kSoftMagnet) continue;
      piece.type = kFixedMagnet;
      piece.ms = static_cast<float>(Length(dyn[i].m) > 0 ? dyn[i].softMs : 0.0);
    }
    Build(fixed, 0);
    FakeHost host;
    Apply(d.fields[p]);
    EXPECT_EQ(RunStaticCalc(), SolveOutcome::Converged);
    State want = Now();
    // The design again, the Magnetic elements where the static solver left
    // them, the Soft Magnets as dyn holds them: the field each of these
    // meets.
    Design again = d;
    for (std::size_t i = 0; i < again.pieces.size(); ++i) {
      again.pieces[i].m = fixed.pieces[i].type == kMagnetic ? want[i].m : fixed.pieces[i].m;
      again.pieces[i].softMs = static_cast<float>(dyn[i].softMs);
    }
    Build(again, 0);
    Apply(d.fields[p]);
    for (std::size_t i = 0; i < d.pieces.size(); ++i) {
      if (d.pieces[i].type != kSoftMagnet) continue;
      ElemRec& e = El(0, static_cast<int>(i));
      CalcEffectiveField(e);
      UpdatePermMag(e.HSumX - e.HAnisX, e.HSumY - e.HAnisY, e.HSumZ - e.HAnisZ, e);
      want[i] = {{e.Mx, e.My, e.Mz}, e.SoftMs};
    }
    return want;
  }

  // The dynamic solver point by point as a run drives it, each point
  // capped at `cap` accepted steps (stopped there); a point that ends the
  // run (stopped or halted) is its last.
  struct Ran {
    std::vector<Point> points;
    std::vector<RecordedMessage> messages;  // the boxes shown over the run
    std::string halt;                       // the status of a halted run
  };
  static Ran DynamicRun(const Design& d, int16_t method, long cap = 20000, float stepNs = 0.05f,
                        float maxNs = 50) {
    Build(d, method, stepNs, maxNs);
    FakeHost host;
    TakeHaltStatus();  // as at the start of a run
    Ran run;
    for (const RefDir& h : d.fields) {
      Apply(h);
      long steps = 0;
      SolverCalls.DrawDevice = [&] {
        if (++steps >= cap) RunState = kStopRequested;
      };
      const SolveOutcome end = RunDynamicCalc();
      SolverCalls.DrawDevice = nullptr;
      run.points.push_back({end, steps, Now()});
      if (StopRequested()) break;
    }
    RunState = kIdle;
    run.halt = TakeHaltStatus();
    run.messages = host.messages;
    return run;
  }
};

// Each element of two states the same: its direction within `angle`
// (radians; a direction of 0 only where the other is 0 too) and its
// magnitude (SoftMs) within `part` of Ms.
void ExpectSame(const State& got, const State& want, const Design& d, double angle, double part,
                const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    const double g = Length(got[i].m), w = Length(want[i].m);
    const std::string which = what + ", element " + std::to_string(i + 1);
    if (g == 0 || w == 0) {
      EXPECT_EQ(g, w) << which << ": a direction of 0";
    } else {
      EXPECT_LE(LlgReference::Angle(got[i].m, want[i].m), angle)
          << which << ": (" << got[i].m[0] << ", " << got[i].m[1] << ", " << got[i].m[2]
          << ") against (" << want[i].m[0] << ", " << want[i].m[1] << ", " << want[i].m[2] << ")";
    }
    EXPECT_LE(std::fabs(got[i].softMs - want[i].softMs), part * std::fabs(d.pieces[i].ms))
        << which << ": magnitude " << got[i].softMs << " against " << want[i].softMs;
  }
}

// One Soft Magnet, 100 x 50 x 10 nm, 50 Oe of anisotropy along x, in a
// Loop of +-20 Oe along x: "+ Infinity" (its stored permeability 0, as a
// new element holds) stays at +x at every point, as the static solver
// leaves it (its anisotropy holds it there against -20 Oe); "Normal" of
// permeability 1000 takes its magnitude from 70, 60, 50 ... Oe, the field
// with its anisotropy.  Without the anisotropy the "+ Infinity" magnet
// went to 0 at the Loop's 0 Oe and to -x beyond.
TEST_F(SoftMagnetTest, ItsOwnAnisotropyHoldsAMagnetThatAnswersAlongItsField) {
  struct Mode {
    const char* name;
    int16_t mode;
    float permeability;
  };
  const Mode modes[] = {{"+ Infinity", kPermPlusInfinity, 0}, {"Normal 1000", kPermNormal, 1000}};
  for (const Mode& mode : modes) {
    Design d;
    Piece soft{100, 50, 10};
    soft.mode = mode.mode;
    soft.permeability = mode.permeability;
    soft.hk = 50;
    d.pieces = {soft};
    d.fields = Loop(20, 20);
    const std::vector<Point> want = StaticRun(d);
    for (const int16_t method : {int16_t{0}, int16_t{1}}) {
      const Ran run = DynamicRun(d, method);
      const std::vector<Point>& got = run.points;
      ASSERT_EQ(got.size(), want.size()) << mode.name << " method " << method;
      EXPECT_TRUE(run.messages.empty()) << mode.name << " method " << method;
      for (std::size_t k = 0; k < got.size(); ++k) {
        const std::string what = std::string(mode.name) + ", method " + std::to_string(method) +
                                 ", point " + std::to_string(k + 1) + " at " +
                                 std::to_string(d.fields[k][0]) + " Oe, " +
                                 Ended(got[k].end);
        EXPECT_EQ(want[k].end, SolveOutcome::Converged) << what;
        EXPECT_EQ(got[k].end, SolveOutcome::Converged) << what;
        ExpectSame(got[k].state, want[k].state, d, 1e-6, 1e-6, what);
        EXPECT_EQ(got[k].state[0].m[0], 1) << what;  // +x, whatever the field's sign
      }
    }
  }
}

// A Magnetic element of Ms 10 kA/m beside a "+ Infinity" Soft Magnet
// without anisotropy (50 x 100 x 10 nm, 100 nm off along x, started at
// (0.6, 0.8, 0) with its full magnitude), the y component of both fields
// ignored, in a 20-point Loop of +-1256.6 Oe along x: the magnet answers the
// y component of its own self field, which turns it over at every time
// step below some 750 Oe.  The default method ends the run with the reason;
// the user-defined method (20 ns a point) runs each such point to its time
// limit, warns once, and goes on: the points beyond 750 Oe settle.
TEST_F(SoftMagnetTest, AMagnetThatCannotSettleEndsTheDefaultRunAndAUserPoint) {
  Design d;
  Piece film{100, 50, 10};
  film.type = kMagnetic;
  film.ms = 10;
  film.ignoreY = true;
  film.name = "Film";
  Piece soft{50, 100, 10, 150, 0, 0};
  soft.mode = kPermPlusInfinity;
  soft.m = {0.6, 0.8, 0};
  soft.softMs = 800;
  soft.ignoreY = true;
  soft.name = "Soft";
  d.pieces = {film, soft};
  d.fields = Loop(1256.6f, 20);
  const char* const named = "The Soft Magnet element \"Soft\" of group 1 does not settle";

  const Ran byDefault = DynamicRun(d, 0, 20000, 0.05f, 20);
  ASSERT_FALSE(byDefault.points.empty());
  EXPECT_LT(byDefault.points.size(), d.fields.size());
  EXPECT_EQ(byDefault.points.back().end, SolveOutcome::Halted);
  EXPECT_EQ(byDefault.halt, kHaltSettleStatus);
  ASSERT_EQ(byDefault.messages.size(), 1u);
  EXPECT_EQ(byDefault.messages[0].title, "Warning");
  EXPECT_NE(byDefault.messages[0].text.find(named), std::string::npos);

  const Ran user = DynamicRun(d, 1, 20000, 0.05f, 20);
  ASSERT_EQ(user.points.size(), d.fields.size());
  EXPECT_EQ(user.halt, "");
  ASSERT_EQ(user.messages.size(), 1u);  // once in the run
  EXPECT_EQ(user.messages[0].title, "Warning");
  EXPECT_NE(user.messages[0].text.find(named), std::string::npos) << user.messages[0].text;
  int limited = 0, settledAfter = 0;
  for (std::size_t k = 0; k < user.points.size(); ++k) {
    const Point& p = user.points[k];
    const std::string what = "point " + std::to_string(k + 1) + ": " + Ended(p.end);
    EXPECT_TRUE(p.end == SolveOutcome::Converged || p.end == SolveOutcome::TimeLimit) << what;
    if (p.end == SolveOutcome::TimeLimit) {
      ++limited;
      // 400 steps of 0.05 ns (as a 32-bit value, a little more) pass 20 ns.
      EXPECT_EQ(p.steps, 400) << what;
    }
    if (p.end == SolveOutcome::Converged && limited > 0) ++settledAfter;
  }
  EXPECT_GT(limited, 0);
  EXPECT_GT(settledAfter, 0);
}

// A film (100 x 50 x 5 nm, Ms 800 kA/m, damping 0.5) at rest along x
// under a Field Pulse of 100 Oe (1, 1 and 1 ns in 30 points, a step of the
// staircase every 0.1 ns) on user steps of 0.3 ns, driven point by point as
// the run control drives a pulse: along x, every step of the staircase
// leaves the film at rest, and the time between them is skipped; at 60
// degrees from x each step turns its rest, and the film follows.  At the
// end of every user step the film holds the field of the staircase at that
// time, and lies at its rest there (a fine integration from there moves it
// by at most the tolerance and 1e-4 rad).
TEST_F(SoftMagnetTest, AUserStepAtRestTakesEveryStepOfThePulse) {
  for (const double azimuth : {0.0, 60.0}) {
    Design d;
    Piece film{100, 50, 5};
    film.type = kMagnetic;
    d.pieces = {film};
    Build(d, 1, 0.3f, 100);
    El(0, 0).Damping = 0.5f;
    CGSUnits = 1;
    qv::Run.RunMethod = kRunFieldPulse;
    qv::Run.PulseAmplitude = 100;
    qv::Run.PulseRiseTime = qv::Run.PulsePeakTime = qv::Run.PulseFallTime = 1;
    qv::Run.PulsePoints = 30;
    qv::Run.PulseTimeStep = 0.1f;
    qv::Run.FieldPolar = std::numbers::pi / 2;
    qv::Run.FieldAzim = azimuth * kDeg;
    struct Row {
      float time;
      RefDir m, h;
    };
    std::vector<Row> rows;
    SolverCalls.DrawDevice = [&] {
      const ElemRec& e = El(0, 0);
      rows.push_back({SimTime, {e.Mx, e.My, e.Mz}, {e.HApplX, e.HApplY, e.HApplZ}});
    };
    FakeHost host;
    for (int point = 0; point < 100 && PulseField(qv::Run.FieldMag, SimTime) == 0; ++point) {
      RunDynamicCalc();
      SimTime += qv::Run.PulseTimeStep;
    }
    SolverCalls.DrawDevice = nullptr;
    ASSERT_GT(rows.size(), 6u) << azimuth;
    const double tol = ProbDef.DynConvTol * kDeg;
    for (const Row& r : rows) {
      const std::string what = "azimuth " + std::to_string(azimuth) + ", row at " +
                               std::to_string(r.time) + " ns";
      double h = -1;
      if (PulseField(h, r.time) == 1) h = 0;
      EXPECT_NEAR(r.h[0], h * std::cos(azimuth * kDeg), 1e-4) << what;
      EXPECT_NEAR(r.h[1], h * std::sin(azimuth * kDeg), 1e-4) << what;
      El(0, 0).Mx = static_cast<float>(r.m[0]);
      El(0, 0).My = static_cast<float>(r.m[1]);
      El(0, 0).Mz = static_cast<float>(r.m[2]);
      Apply(r.h);
      LlgReference reference;
      ASSERT_TRUE(reference.Settle(200)) << what;
      EXPECT_LE(LlgReference::Angle(reference.Directions()[0], r.m), tol + 1e-4) << what;
    }
  }
}

// Integers and picks from a seeded std::mt19937, whose every output the
// standard fixes: the same table on every machine.
class Draw {
 public:
  explicit Draw(unsigned seed) : rng_(seed) {}
  double Real(double lo, double hi) {
    return lo + (hi - lo) * static_cast<double>(rng_() % 1000001) / 1000000.0;
  }
  int Int(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }  // 0 .. n - 1
  // A direction: its z and its azimuth in whole degrees.
  RefDir Direction() {
    const double z = Real(-1, 1), a = static_cast<double>(rng_() % 360) * kDeg;
    const double r = std::sqrt(1 - z * z);
    return {r * std::cos(a), r * std::sin(a), z};
  }
  // A direction at least 37 degrees off the x axis (|x| <= 0.8).
  RefDir OffX() {
    for (;;) {
      const RefDir d = Direction();
      if (std::fabs(d[0]) <= 0.8) return d;
    }
  }

 private:
  std::mt19937 rng_;
};

// The modes of the generated table's Soft Magnets.
enum class Kind { NormalAbove1, NormalBelow1, PlusInfinity, MinusInfinity };

// One generated row: a Soft Magnet cube (20 to 40 nm, Ms 100 to 600 kA/m)
// of the kind given, with (anisotropy 0.1 to 0.3 of the field, along a
// drawn axis) or without its own anisotropy, alone or with one or two
// Magnetic cubes (Ms 100 to 800 kA/m, anisotropy up to a quarter of the
// field) three edges off along the axes, in two points of 500 to 1500 Oe
// along drawn directions.  Cubes, so that the static solver's energy
// minimum of a Soft Magnet is the direction of its permeable response;
// fields well above the anisotropies and couplings, so that each point has
// one rest; and fields well off the x axis, the polar axis of a cube's
// frame, near which the static search reaches only azimuths within 40
// degrees of its coarse node's (a direction 3.6 degrees off the axis
// ended 1.9 degrees from its field).
Design Generated(unsigned seed, Kind kind, bool anisotropy, bool beside) {
  Draw draw(seed);
  Design d;
  const double h1 = draw.Real(500, 1500), h2 = draw.Real(500, 1500);
  const RefDir u1 = draw.OffX(), u2 = draw.OffX();
  d.fields = {{h1 * u1[0], h1 * u1[1], h1 * u1[2]}, {h2 * u2[0], h2 * u2[1], h2 * u2[2]}};
  const double h = std::min(h1, h2);
  const auto edge = static_cast<float>(draw.Real(20, 40));
  Piece soft{edge, edge, edge, -edge / 2, -edge / 2, -edge / 2};
  soft.ms = static_cast<float>(draw.Real(100, 600));
  switch (kind) {
    case Kind::NormalAbove1:
      soft.permeability = static_cast<float>(draw.Real(2, 2000));
      break;
    case Kind::NormalBelow1:
      soft.permeability = static_cast<float>(draw.Real(0, 0.9));
      break;
    case Kind::PlusInfinity:
    case Kind::MinusInfinity: {
      const float any[] = {0, 0.5f, 1000};  // its permeability plays no part
      soft.mode = kind == Kind::PlusInfinity ? kPermPlusInfinity : kPermMinusInfinity;
      soft.permeability = any[draw.Int(3)];
      break;
    }
  }
  if (anisotropy) {
    soft.hk = static_cast<float>(draw.Real(0.1, 0.3) * h);
    soft.anis = draw.Direction();
  }
  soft.m = draw.Direction();
  soft.name = "Soft";
  d.pieces.push_back(soft);
  if (!beside) return d;
  const int count = 1 + draw.Int(2);
  const int axis = draw.Int(3);
  for (int i = 0; i < count; ++i) {
    const auto a = static_cast<float>(draw.Real(20, 40));
    const float off = 3 * std::max(a, edge) * (i == 0 ? 1.0f : -1.0f);
    float c[3] = {-a / 2, -a / 2, -a / 2};
    c[(axis + i) % 3] += off;
    Piece m{a, a, a, c[0], c[1], c[2]};
    m.type = kMagnetic;
    m.ms = static_cast<float>(draw.Real(100, 800));
    m.hk = static_cast<float>(draw.Real(0, 0.25) * h);
    m.anis = draw.Direction();
    m.m = draw.Direction();
    d.pieces.push_back(m);
  }
  return d;
}

// The generated table, each row on both methods, each point capped at
// 20000 accepted steps.  A Soft Magnet that answers along its field (and
// every Magnetic element beside it) ends where the static solver leaves
// it, within the static search's grid of 1 degree; its magnitude within
// 1e-3 of Ms.  One that answers against its field, whose response the
// static solver's energy minimum turns along the field, is held to the
// static solver through what it acts on: the Magnetic elements end where
// the static solver leaves them in the field of the Soft Magnets as the
// dynamic run left them (held there as Fixed Magnets), and each Soft
// Magnet holds its response to the field those elements then exert, less
// its own anisotropy.
TEST_F(SoftMagnetTest, EveryModeAgreesWithTheStaticSolver) {
  const Kind kinds[] = {Kind::NormalAbove1, Kind::NormalBelow1, Kind::PlusInfinity,
                        Kind::MinusInfinity};
  const char* const kindNames[] = {"Normal above 1", "Normal below 1", "+ Infinity",
                                   "- Infinity"};
  constexpr double kGrid = 1.0 * kDeg;
  for (unsigned seed = 1; seed <= 96; ++seed) {
    const auto k = static_cast<std::size_t>((seed - 1) % 4);
    const bool anisotropy = (seed - 1) / 4 % 2 == 1, beside = (seed - 1) / 8 % 2 == 1;
    const Design d = Generated(seed, kinds[k], anisotropy, beside);
    const bool against = kinds[k] == Kind::NormalBelow1 || kinds[k] == Kind::MinusInfinity;
    const std::string row = "seed " + std::to_string(seed) + ", " + kindNames[k] +
                            (anisotropy ? ", with" : ", without") + " anisotropy" +
                            (beside ? ", beside " + std::to_string(d.pieces.size() - 1) +
                                          " Magnetic"
                                    : ", alone");
    const std::vector<Point> statics = against ? std::vector<Point>{} : StaticRun(d);
    for (const int16_t method : {int16_t{0}, int16_t{1}}) {
      const Ran run = DynamicRun(d, method);
      ASSERT_EQ(run.points.size(), d.fields.size()) << row << ", method " << method;
      EXPECT_TRUE(run.messages.empty()) << row << ", method " << method;
      for (std::size_t p = 0; p < run.points.size(); ++p) {
        const Point& got = run.points[p];
        const std::string what = row + ", method " + std::to_string(method) + ", point " +
                                 std::to_string(p + 1) + ": " + Ended(got.end);
        ASSERT_EQ(got.end, SolveOutcome::Converged) << what;
        if (!against) {
          ASSERT_EQ(statics[p].end, SolveOutcome::Converged) << what << " (static)";
          ExpectSame(got.state, statics[p].state, d, kGrid, 1e-3, what);
          continue;
        }
        const State want = HeldAgainst(d, p, got.state);
        ExpectSame(got.state, want, d, kGrid, 1e-3, what);
      }
    }
  }
}

}  // namespace
}  // namespace qv::test
