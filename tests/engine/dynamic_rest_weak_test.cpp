// The end of a dynamic solve where the torques are weak, where directions
// are neutral (a cube, a square film's plane) and where the damping is
// nearly nil, against the fine integration (support/llg_reference.h):
//
// - a weak field on a neutral shape turns it: a torque of 0.01 Oe is far
//   above what the 32-bit terms resolve, and only the self field's part of
//   a neutral direction's torque is a rounding;
// - a square film released out of its plane ends where its precession
//   carries it in the plane, not where it stands when the tilt is small;
// - nearly undamped runs lose energy as the damping takes it and no
//   faster, never gain it, never end at a maximum, and an undamped one
//   stays on its orbit;
// - a seeded table of weak fields (0.001 to 1 Oe) on squares, near-squares,
//   cubes and arrays at damping 0 (the user-defined method), 1e-9, 1e-7 and
//   1e-5 GHz/Oe, every solve capped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/dynamic_solver.h"
#include "rest_table.h"
#include "single_energy.h"

namespace qv::test {
namespace {

RefDir Normalised(const RefDir& v) {
  return Scaled(v, 1 / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
}

struct Undamped;
struct WeakRow;

class WeakRestTest : public RestTableTest {
 protected:
  static void RunUndamped(const Undamped& u);
  static void RunWeak(const WeakRow& w);
};

// A weak field on a cube or a square film, where every direction (of the
// film's plane) is a rest in no field, turns it onto the field: a 5 nm
// cube of Ms 1700 kA/m at damping 0.3 from its diagonal in -0.01 Oe along x
// (it ended "Ready" after one step, 2.35 rad from its rest at -x), a 20 nm
// cube from +y in 0.01 Oe at 45 degrees at a tolerance of 1e-4 degree (it
// ended on the spot, 0.785 rad off) and a 200 x 200 x 10 nm film from +y in
// 0.01 Oe along +x (it ended at +y).  The end is held to the rest the fine
// integration from the start comes to; the 20 nm cube's also to the exact
// rest of its energy within the tolerance: the field's stiffness is
// resolved, so the solve ends as near that rest as it would in a strong
// field.
TEST_F(WeakRestTest, AWeakFieldTurnsANeutralShape) {
  Design cube5;
  cube5.parts.push_back({5, 5, 5, 0, 0, 0, {0.7071, 0.7071, 0}, 1700});
  cube5.damping = 0.3f;
  cube5.fields = {{-0.01, 0, 0}};
  Design cube20;
  cube20.parts.push_back({20, 20, 20, 0, 0, 0, {0, 1, 0}});
  cube20.damping = 0.3f;
  cube20.fields = {Scaled(Unit(90, 45), 0.01)};
  Design film;
  film.parts.push_back({200, 200, 10, 0, 0, 0, {0, 1, 0}});
  film.damping = 1e-5f;
  film.fields = {{0.01, 0, 0}};
  std::vector<Row> rows = {
      {"5 nm cube from its diagonal in -0.01 Oe", 0, cube5, 0, 1},
      {"5 nm cube from its diagonal in -0.01 Oe", 0, cube5, 1, 1, 1, 5000},
      {"20 nm cube from +y in 0.01 Oe at 45 deg", 0, cube20, 0, 1e-4f},
      {"20 nm cube from +y in 0.01 Oe at 45 deg", 0, cube20, 1, 1e-4f, 1, 20000},
      {"200 x 200 x 10 nm film from +y in 0.01 Oe", 0, film, 0, 0.1f},
      {"200 x 200 x 10 nm film from +y in 0.01 Oe", 0, film, 1, 0.1f, 0.5f, 2000},
  };
  for (Row& r : rows) {
    r.check = Check::FromStart;
    r.cap = 40000;
    r.referenceNs = 20000;
    // A cube's self field lies along M: its motion turns it by far less
    // than the bound of the reference's step.
    if (r.design.parts[0].L == r.design.parts[0].T) r.referenceTurn = 400;
    RunRow(r);
    if (r.tolDeg < 1e-3f) {
      const RefDir end = Magnetic()[0];
      const RefDir rest = SingleEnergy(El(0, 0)).Rest(end);
      EXPECT_LE(LlgReference::Angle(end, rest), r.tolDeg * kRad + 1e-6)
          << r.name << ", method " << r.method << ": the end against the rest of its energy";
    }
  }
}

// A 300 x 300 x 5 nm film (Ms 800 kA/m, damping 0.01, no field) released at
// (0.4399, 0.2706, 0.8563), tolerance 5 degrees: its in-plane direction is
// neutral, and while the tilt damps the precession turns it in the plane
// by about g'/a' times the tilt.  It ended 4.8 degrees out of its plane,
// 0.170 rad before the plane direction its motion reaches.
TEST_F(WeakRestTest, ATiltedSquareFilmEndsWhereItsPrecessionCarriesIt) {
  Design d;
  d.parts.push_back({300, 300, 5, 0, 0, 0, {0.4399, 0.2706, 0.8563}});
  d.damping = 0.01f;
  Row rows[] = {{"300 x 300 x 5 nm film released out of its plane", 0, d, 0, 5},
                {"300 x 300 x 5 nm film released out of its plane", 0, d, 1, 5, 0.01f, 50}};
  for (Row& r : rows) {
    r.check = Check::FromStart;
    RunRow(r);
  }
}

// A nearly undamped design, run to its cap and held to the fine integration
// from its start over the same time by its energy, which does not depend
// on the phase of its orbit: the energy never rises above the start's (the
// equation only removes energy), and the run loses what the integration
// loses to within a fifth of it (a tenth for the step's share of the
// damping, a tenth for its error's) and the roundings of the 32-bit
// directions.
struct Undamped {
  std::string name;
  Design design;
  int method;
  float tolDeg;
  long cap;  // accepted steps
};

void WeakRestTest::RunUndamped(const Undamped& u) {
  Row row{u.name, 0, u.design, u.method, u.tolDeg, 0.1f, 1e6f};
  Build(row);
  const ElemRec& e = ProbDef.Groups[0].Elements[0];
  const SingleEnergy energy(e);
  auto now = [&e, &energy] { return energy.Energy(Normalised({e.Mx, e.My, e.Mz})); };
  const double start = now();
  double highest = start;
  const Solved s = SolveCapped(u.cap, HUGE_VAL, [&] { highest = std::max(highest, now()); });
  const double time = SimTime, end = now();
  // The energy's range and the roundings of the 32-bit directions in it
  // (a few of their ulps times the torque, here below 100 Oe).
  const double range = e.Ms * (std::max({e.Nx, e.Ny, e.Nz}) - std::min({e.Nx, e.Ny, e.Nz})) / 2;
  const double rounding = 1e-8 * range;
  Build(row);  // e is rebuilt: from here only its copy in `energy`
  LlgReference reference;
  reference.Advance(time);
  const double expected = energy.Energy(reference.Directions()[0]);
  char what[400];
  std::snprintf(what, sizeof what,
                "%s (%s method): %s after %ld steps, %.6g ns; energy %.9g at the start, %.9g at "
                "the end, %.9g the integration's, %.9g the highest (range %.6g Oe)",
                u.name.c_str(), u.method == 0 ? "default" : "user-defined", OutcomeText(s.end),
                s.steps, time, start, end, expected, highest, range);
  RecordProperty(u.name + (u.method == 0 ? ", default" : ", user-defined"), what);
  EXPECT_TRUE(s.capped) << what << ": it must not end";
  EXPECT_LE(highest, start + rounding) << what << ": it gained energy";
  const double loss = start - end, lost = start - expected;
  EXPECT_GT(lost, 5 * rounding) << what << ": the integration's loss is no measure";
  EXPECT_NEAR(loss, lost, 0.2 * std::fabs(lost) + 2 * rounding) << what;
}

// A 200 x 100 x 10 nm film (Ms 800 kA/m, 5 Oe of anisotropy along x, no
// field) 0.5 degree from +z, the maximum of its energy, at damping 1e-9
// GHz/Oe: at a tolerance of 1 degree the start lies within the tolerance
// of +z, whose curvature is negative, and it ended "Ready" there after one
// step (on the user-defined method having gained energy): no rest while
// the damping takes energy.  The same film 2 degrees off its easy axis in
// 50 Oe along y, whose orbit's energy decays in 118 us, lost its energy 30
// times as fast as the damping takes it (0.53 Oe in 2.6 us, the
// integration 0.018).
TEST_F(WeakRestTest, NearlyUndampedRunsLoseEnergyAsTheDampingTakesIt) {
  Design top;
  top.parts.push_back({200, 100, 10, 0, 0, 0, Unit(0.5, 0), 800, 5});
  top.damping = 1e-9f;
  Design easy = top;
  easy.parts[0].m = Unit(90, 2);
  easy.fields = {{0, 50, 0}};
  const Undamped rows[] = {
      {"film 0.5 deg from its maximum", top, 0, 1, 200000},
      {"film 0.5 deg from its maximum", top, 1, 1, 1500},
      {"film 2 deg off its easy axis in 50 Oe", easy, 0, 1, 200000},
      {"film 2 deg off its easy axis in 50 Oe", easy, 1, 1, 5000},
  };
  for (const Undamped& u : rows) RunUndamped(u);
}

// A 100.5 x 50.25 x 3.3 nm film without damping, the y component of its
// field removed, on 0.1 ns user steps, a 2-point Loop of +-125.66 Oe along
// x, 8.5 us a point: the fine integration keeps it on its orbit (|Mz| up to
// 0.14 in the first point, from its plane); the steps' errors fed the orbit
// and carried it out of the plane (|Mz| up to 0.162 in the first point,
// 0.408 in the second where the integration from its start reaches 0.372).
// Each point's orbit, its largest |Mz|, is held to the integration from the
// point's start, and each point runs to its time limit.
TEST_F(WeakRestTest, AnUndampedFilmWithoutItsYFieldStaysOnItsOrbit) {
  Design d;
  d.parts.push_back({100.5f, 50.25f, 3.3f, 0, 0, 0, Unit(90, 135)});
  d.damping = 0;
  d.fields = {{-125.66, 0, 0}, {125.66, 0, 0}};
  const Row row{"undamped film without its y field", 0, d, 1, 0.01f, 0.1f, 8500};
  Build(row);
  El(0, 0).CondY = 1;
  for (std::size_t k = 0; k < d.fields.size(); ++k) {
    Apply(d.fields[k]);
    LlgReference reference(0.25);
    const double from = SimTime;
    double orbit = 0;
    const Solved s = SolveCapped(200000, HUGE_VAL, [&] {
      orbit = std::max(orbit, std::fabs(static_cast<double>(El(0, 0).Mz)));
    });
    double expected = 0;
    for (double t = from; t < SimTime; t += 10) {
      reference.Advance(std::min(10.0, SimTime - t));
      expected = std::max(expected, std::fabs(reference.Directions()[0][2]));
    }
    RecordProperty("point_" + std::to_string(k + 1),
                   std::string(OutcomeText(s.end)) + ", largest |Mz| " + std::to_string(orbit) +
                       ", the integration's " + std::to_string(expected));
    EXPECT_EQ(s.end, SolveOutcome::TimeLimit) << "point " << k + 1 << ": " << OutcomeText(s.end);
    EXPECT_NEAR(orbit, expected, 0.005) << "point " << k + 1 << ": the largest |Mz| of its orbit";
    if (k == 0) {
      EXPECT_LE(orbit, 0.17) << "point 1: out of its plane";
    }
  }
}

// The generated table.  Each row draws from its seed a shape (a square film
// L = W, a near-square W = L (1 - 0.001 .. 0.03), a cube, or a chain of 2 to
// 4 square films 20 to 100 nm apart along x), its Ms, a weak field (0.001
// to 1 Oe, log-uniform) along x or, but for a chain, at an angle in the
// film's plane, the damping (0 on the user-defined method, 1e-9, 1e-7 or
// 1e-5 GHz/Oe), the tolerance (0.01 to 5 degrees), the method and its step,
// and a start: along the field turned off it by a third of the tolerance
// or (one element) three times it, in or out of the film's plane, or (one
// element) a direction drawn at random.  A chain turned off by several
// degrees moves on coupled nonlinear orbits whose phase after 30 ns no
// integration holds (the fine one at two steps differs by tenths of a
// radian).  Along x the field is a rest of every shape
// (of a chain too: its elements' fields on each other lie along x).  Every
// solve is capped at 3000 steps and 30 ns and held to the fine integration
// from the start over the time it ran: a single element's energy never
// above its start's and within a fifth of the integration's loss of it,
// and, from a start along the field (slow, where a drawn direction
// precesses thousands of radians about the self field, whose phase no
// tolerance holds), every element within the tolerance plus 0.01 rad of
// the integration.  A solve that ends at rest ends where the motion stays:
// a single element's orbit about the exact rest of its energy reaches no
// farther than the tolerance (a fifth more, for the floors by which the
// rest is found), a chain's integration from the end moves it no farther
// than the tolerance plus 0.01 rad.
enum class WeakShape { Square, NearSquare, Cube, Chain };
const char* const kWeakShapes[] = {"square film", "near-square film", "cube", "chain"};

struct WeakRow {
  Row row;
  bool single = true;
  bool slow = true;  // started along the field
};

WeakRow Weak(unsigned seed) {
  Draw draw(seed);
  const auto shape = static_cast<WeakShape>(draw.Int(0, 3));
  WeakRow w;
  Row& row = w.row;
  row.seed = seed;
  const float damping = draw.Pick({0.0f, 1e-9f, 1e-7f, 1e-5f});
  row.design.damping = damping;
  row.method = damping == 0 ? 1 : draw.Int(0, 1);
  row.tolDeg = draw.Pick({0.01f, 0.1f, 1.0f, 5.0f});
  row.stepNs = draw.Pick({0.05f, 0.1f, 0.5f});
  row.maxNs = 30;
  row.mayTimeOut = true;
  row.cap = 3000;
  const double h = std::pow(10.0, -3 + 3 * draw.Int(0, 1000) / 1000.0);
  const RefDir hdir = shape == WeakShape::Chain || draw.Int(0, 1) == 0 ? RefDir{1, 0, 0}
                                                                       : Unit(90, draw.Int(0, 359));
  row.design.fields = {Scaled(hdir, h)};
  Part p{};
  p.ms = draw.Pick({400.0f, 800.0f, 1200.0f, 1700.0f});
  switch (shape) {
    case WeakShape::Square:
    case WeakShape::Chain:
      p.L = p.W = static_cast<float>(20 * draw.Int(5, 15));
      p.T = static_cast<float>(draw.Int(2, 10));
      break;
    case WeakShape::NearSquare:
      p.L = static_cast<float>(20 * draw.Int(5, 15));
      p.W = p.L * (1 - static_cast<float>(draw.Int(1, 30)) / 1000);
      p.T = static_cast<float>(draw.Int(2, 10));
      break;
    case WeakShape::Cube:
      p.L = p.W = p.T = static_cast<float>(draw.Int(5, 30));
      break;
  }
  // The start: along the field turned by a share of the tolerance about an
  // axis normal to it, or at random.
  const int start = shape == WeakShape::Chain ? 0 : draw.Int(0, 2);
  RefDir m = hdir;
  if (start < 2) {
    const double angle = (start == 0 ? 0.3 : 3.0) * row.tolDeg * kRad;
    const RefDir axis = draw.Int(0, 1) == 0 ? RefDir{0, 0, 1} : RefDir{-hdir[1], hdir[0], 0};
    const RefDir normal{axis[1] * hdir[2] - axis[2] * hdir[1], axis[2] * hdir[0] - axis[0] * hdir[2],
                        axis[0] * hdir[1] - axis[1] * hdir[0]};
    for (int c = 0; c < 3; ++c) m[c] = std::cos(angle) * hdir[c] + std::sin(angle) * normal[c];
  } else {
    m = draw.Direction();
  }
  p.m = m;
  const int count = shape == WeakShape::Chain ? draw.Int(2, 4) : 1;
  const float gap = static_cast<float>(draw.Int(20, 100));
  for (int i = 0; i < count; ++i) {
    Part e = p;
    e.x = static_cast<float>(i) * (p.L + gap);
    row.design.parts.push_back(e);
  }
  w.single = count == 1;
  w.slow = start < 2;
  const char* const starts[] = {"a third of the tolerance off the field",
                                "three tolerances off the field", "a drawn direction"};
  char name[200];
  std::snprintf(name, sizeof name, "%s of %d, %g x %g x %g nm, Ms %g, %.3g Oe, damping %g, %s",
                kWeakShapes[static_cast<int>(shape)], count, p.L, p.W, p.T, p.ms, h,
                static_cast<double>(damping), starts[start]);
  row.name = name;
  return w;
}

void WeakRestTest::RunWeak(const WeakRow& w) {
  const Row& row = w.row;
  Build(row);
  const ElemRec& e = El(0, 0);
  const SingleEnergy energy(e);
  auto now = [&e, &energy] { return energy.Energy(Normalised({e.Mx, e.My, e.Mz})); };
  const double start = now();
  double highest = start;
  constexpr double kCapNs = 30;
  const Solved s = SolveCapped(row.cap, kCapNs, [&] { highest = std::max(highest, now()); });
  const double time = SimTime, endEnergy = now();
  const std::vector<RefDir> end = Magnetic();
  Build(row);
  // Finer for a single element, whose drawn direction precesses about its
  // self field thousands of radians, where the coarser step's error in the
  // energy is above the rounding it is held to.
  LlgReference reference(w.single ? 0.01 : 0.05);
  reference.Advance(time);
  const double tol = row.tolDeg * kRad;
  std::size_t at = 0;
  const double off = Farthest(end, reference.Directions(), at);
  char head[500];
  std::snprintf(head, sizeof head,
                "%s (seed %u, %s method, tol %g deg): %s after %ld steps, %.4g ns; element %zu "
                "%.3g rad from the integration",
                row.name.c_str(), row.seed, row.method == 0 ? "default" : "user-defined",
                static_cast<double>(row.tolDeg), OutcomeText(s.end), s.steps, time, at, off);
  const bool ended = s.end == SolveOutcome::Converged || s.capped ||
                     (row.method == 1 && s.end == SolveOutcome::TimeLimit);
  RecordProperty("seed_" + std::to_string(row.seed), head);
  EXPECT_TRUE(ended) << head;
  if (w.slow) {
    EXPECT_LE(off, tol + 0.01) << head;
  }
  if (w.single) {
    const double expected = energy.Energy(reference.Directions()[0]);
    const double rounding = 1e-7 * energy.Terms(end[0]);
    EXPECT_LE(highest, start + rounding) << head << ": it gained energy";
    EXPECT_NEAR(start - endEnergy, start - expected, 0.1 * std::fabs(start - expected) + rounding)
        << head << ": its energy against the integration's";
  }
  if (s.end != SolveOutcome::Converged) return;
  if (w.single) {
    // The end writes the element's direction: the rest of its energy from there.
    ProbDef.Groups[0].Elements[0].Mx = static_cast<float>(end[0][0]);
    ProbDef.Groups[0].Elements[0].My = static_cast<float>(end[0][1]);
    ProbDef.Groups[0].Elements[0].Mz = static_cast<float>(end[0][2]);
    const RefDir rest = energy.Rest(end[0]);
    const double orbit = energy.Excursion(end[0], rest);
    EXPECT_LE(orbit, 1.2 * tol + 1e-5)
        << head << ": at rest, its orbit about the rest of its energy reaches " << orbit << " rad";
    return;
  }
  for (std::size_t i = 0; i < end.size(); ++i) {
    ElemRec& el = El(0, static_cast<int>(i));
    el.Mx = static_cast<float>(end[i][0]);
    el.My = static_cast<float>(end[i][1]);
    el.Mz = static_cast<float>(end[i][2]);
  }
  LlgReference fromEnd;
  fromEnd.Advance(kCapNs);
  EXPECT_LE(Farthest(end, fromEnd.Directions(), at), tol + 0.01)
      << head << ": at rest, the integration from its end moves element " << at;
}

TEST_F(WeakRestTest, WeakFieldsOnNeutralShapesFollowTheMotion) {
  for (unsigned seed = 6201; seed < 6241; ++seed) RunWeak(Weak(seed));
}

}  // namespace
}  // namespace qv::test
