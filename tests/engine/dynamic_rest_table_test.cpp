// The end of a dynamic solve over a seeded table of generated designs and
// the named designs that ended wrong before.  Every run must end by itself
// within a bound on its accepted steps (a run without end is the fault),
// end Converged (TimeLimit only where a row allows it), and then the fine
// integration (support/llg_reference.h) started FROM THE SOLVER'S END and
// settled may move no element more than the tolerance plus 0.01 rad.
// Starting the reference at the end, not at the start, keeps the check
// sound where every direction of a plane is a rest (a square film, a cube
// in no field) and where a start on a saddle may go to either well: a rest
// the reference keeps is a rest, and a state it leaves (a saddle with no
// torque, an element half way) is none, however the solver judged it.
// Rows whose start decides the well (just off a saddle), or whose every
// direction is a rest, are also held to the well or to where they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/demag_factors.h"
#include "rest_table.h"

namespace qv::test {
namespace {

// No field on a square film or a cube: every direction of the film's plane,
// every direction of the cube, is a rest.  The solver must end where it
// stands (the 200 x 200 x 5 nm film at 30 degrees in its plane ran the
// default method without end and the user method to its time limit).  In the square film's Loop along x
// (100 x 100 x 5 nm, +-100 Oe) the points at exactly 0 Oe are such rests,
// and each reversal puts the film exactly against the field with no
// torque: there it must turn.
TEST_F(RestTableTest, EveryDirectionARestEndsWhereItStands) {
  auto square = [](float L, float T) {
    Design d;
    d.parts.push_back({L, L, T, 0, 0, 0, Unit(90, 30)});
    return d;
  };
  Design cube;
  cube.parts.push_back({20, 20, 20, 0, 0, 0, Unit(60, 30)});
  Design loop = square(100, 5);
  loop.parts[0].m = {1, 0, 0};
  loop.fields = LoopAlongX(100);
  std::vector<Row> rows;
  rows.push_back({"200 x 200 x 5 nm film at 30 deg", 0, square(200, 5), 0, 0.01f});
  rows.push_back({"200 x 200 x 5 nm film at 30 deg", 0, square(200, 5), 0, 5});
  rows.push_back({"200 x 200 x 5 nm film at 30 deg", 0, square(200, 5), 1, 0.01f, 0.1f, 10});
  rows.push_back({"20 nm cube", 0, cube, 0, 0.01f});
  rows.push_back({"20 nm cube", 0, cube, 1, 1, 0.1f, 10});
  for (Row& r : rows) r.check = Check::StaysPut;
  rows.push_back({"100 x 100 x 5 nm film, Loop of +-100 Oe", 0, loop, 0, 0.01f});
  rows.push_back({"100 x 100 x 5 nm film, Loop of +-100 Oe", 0, loop, 1, 0.1f, 0.05f, 100});
  for (const Row& r : rows) RunRow(r);
}

// A chain of n prisms 30 x 15 x 5 nm touching along x, Ms alternating 800
// and 1200 kA/m, each exchange-coupled to its neighbours by 100 Oe both
// ways: the same field both ways between unequal moments, which no energy
// governs.  Started from m (or from seeded directions when m is zero).
Design UnequalChain(int n, const RefDir& m, unsigned seed = 0) {
  Design d;
  Draw draw(seed);
  for (int i = 0; i < n; ++i) {
    Part p{30, 15, 5, 30.0f * static_cast<float>(i), 0, 0, m};
    if (seed != 0) p.m = draw.Direction();
    p.ms = i % 2 == 0 ? 800 : 1200;
    d.parts.push_back(p);
    if (i > 0) {
      d.links.push_back({i - 1, i, 100, kPlaneYZ});
      d.links.push_back({i, i - 1, 100, kPlaneYZ});
    }
  }
  return d;
}

// The chain on both sides of the two sizes where the judgement changes
// its path: 64 and 65 moving elements (above 64 events are pumped and an
// end far from the rest of each element with the others held is not
// judged by the coupled solve), 160 and 161 (above 160
// the stability of the rest is found from the softest curvatures, not
// from every rate of the motion).  On +y (the chain's saddle, no torque)
// at 1 and 5 degrees, on +z (a maximum), every element against 3000 Oe
// along +x at 1 and 5 degrees, and 92 elements from seeded directions in
// 450 Oe along x.  At 65 the solver once ended "Ready" after 2 steps still
// on +y.
void ChainRows(int n, std::vector<Row>& rows) {
  const std::string chain = std::to_string(n) + " prisms";
  Design y = UnequalChain(n, {0, 1, 0});
  Design z = UnequalChain(n, {0, 0, 1});
  Design against = UnequalChain(n, {-1, 0, 0});
  against.fields = {{3000, 0, 0}};
  rows.push_back({chain + " on +y", 0, y, 0, 1});
  rows.push_back({chain + " on +z", 0, z, 0, 1});
  rows.push_back({chain + " against 3000 Oe", 0, against, 0, 1});
  if (n > 65) return;
  rows.push_back({chain + " on +y", 0, y, 0, 5});
  rows.push_back({chain + " on +y", 0, y, 1, 1, 0.02f, 10});
  rows.push_back({chain + " against 3000 Oe", 0, against, 0, 5});
}

TEST_F(RestTableTest, ChainsOfUnequalMomentsEndAtARest) {
  std::vector<Row> rows;
  ChainRows(64, rows);
  ChainRows(65, rows);
  Design random = UnequalChain(92, {1, 0, 0}, 9201);
  random.fields = {{450, 0, 0}};
  rows.push_back({"92 prisms from seeded directions in 450 Oe", 9201, random, 0, 5});
  for (const Row& r : rows) RunRow(r);
}

TEST_F(RestTableTest, LongChainsOfUnequalMomentsEndAtARest) {
  std::vector<Row> rows;
  ChainRows(160, rows);
  ChainRows(161, rows);
  // Of one Ms the couplings are reciprocal: the softest curvatures decide.
  Design equal = UnequalChain(161, {0, 1, 0});
  for (Part& p : equal.parts) p.ms = 800;
  rows.push_back({"161 prisms of Ms 800 kA/m on +y", 0, equal, 0, 1});
  for (const Row& r : rows) RunRow(r);
}

// A film of Ms 0.01 kA/m (100 x 50 x 5 nm, 20 Oe anisotropy along x: alone
// it switches at about -20 Oe) among films of Ms 800 kA/m along +x: its
// own curvature is a rounding of theirs.  Beside one heavy film 20 nm away
// (whose field on it is -30.6 Oe along x) in a Loop of +-200 Oe along x it
// never switched, down to -200 Oe; started exactly against 100 Oe beside
// that one, or amid 64 placed symmetrically about it (8 columns 150 nm
// apart, 4 rows 70 nm apart on either side: their field on it, +13.5 Oe,
// lies along x and exerts no torque), it must turn.
TEST_F(RestTableTest, ALightFilmBesideHeavyOnesSwitches) {
  auto design = [](int heavy, const RefDir& light) {
    Design d;
    d.parts.push_back({100, 50, 5, 0, 0, 0, light, 0.01f, 20});
    if (heavy == 1) d.parts.push_back({100, 50, 5, 0, 70, 0, {1, 0, 0}});
    for (int k = 0; heavy > 1 && k < heavy; ++k) {
      const int col = k % 8, row = k / 8;  // rows 0..3 above, 4..7 below
      const float y = 70.0f * static_cast<float>(row < 4 ? row + 1 : -(row - 3));
      d.parts.push_back({100, 50, 5, 150.0f * static_cast<float>(col) - 525, y, 0, {1, 0, 0}});
    }
    return d;
  };
  Design loop = design(1, {1, 0, 0});
  loop.fields = LoopAlongX(200);
  Design one = design(1, {-1, 0, 0}), many = design(64, {-1, 0, 0});
  one.fields = many.fields = {{100, 0, 0}};
  const Row rows[] = {
      {"light film beside a heavy one, Loop of +-200 Oe", 0, loop, 0, 0.1f},
      {"light film beside a heavy one, Loop of +-200 Oe", 0, loop, 1, 0.1f, 0.05f, 100},
      {"light film against 100 Oe beside a heavy one", 0, one, 0, 0.1f},
      {"light film against 100 Oe beside a heavy one", 0, one, 1, 1, 0.05f, 100},
      {"light film against 100 Oe amid 64 heavy ones", 0, many, 0, 0.1f},
  };
  for (const Row& r : rows) RunRow(r);
}

// A 200 x 100 x 10 nm film in no field started 1e-6 rad from +y (its
// in-plane saddle) toward +x: its motion goes to +x, and so must the solve
// (it ended at -x after a turn by R).
TEST_F(RestTableTest, AStartJustOffASaddleEndsInTheWellItsMotionReaches) {
  Design d;
  d.parts.push_back({200, 100, 10, 0, 0, 0, {1e-6, 1, 0}});
  Row rows[] = {{"film 1e-6 rad off +y toward +x", 0, d, 0, 0.01f},
                {"film 1e-6 rad off +y toward +x", 0, d, 1, 0.01f, 0.05f, 50}};
  for (Row& r : rows) {
    r.check = Check::FromStart;
    RunRow(r);
  }
}

// A Soft Magnet of permeability 0 (magnetized against its field), 100 x
// 100 x 2 nm, Ms 800 kA/m, anisotropy 1000 kA/m (4 pi 1000 Oe) along y,
// beside a 500 x 100 x 2 nm film, in 10 kA/m along +x: its own anisotropy
// turns its field with it, so it flipped at every step for ever.  The run
// must end: converged, or halted by a warning naming the Soft Magnet.
TEST_F(RestTableTest, ASoftMagnetThatFlipsEveryStepStillEnds) {
  Design d;
  d.parts.push_back({500, 100, 2, 0, 0, 0, {1, 0, 0}});
  d.parts[0].name = "Film";
  Part soft{100, 100, 2, 0, 120, 0, {1, 0, 0}};
  soft.hk = static_cast<float>(1000 * 4 * std::numbers::pi);
  soft.anis = {0, 1, 0};
  soft.type = kSoftMagnet;
  soft.permeability = 0;
  soft.name = "Soft";
  d.parts.push_back(soft);
  d.fields = {{10 * 4 * std::numbers::pi, 0, 0}};
  Row rows[] = {{"Soft Magnet of permeability 0 beside a film", 0, d, 0, 0.01f},
                {"Soft Magnet of permeability 0 beside a film", 0, d, 1, 0.01f, 0.05f, 20}};
  for (Row& r : rows) {
    r.check = Check::EndsOnly;
    r.blamed = "Soft";
    r.mayTimeOut = r.method == 1;
    RunRow(r);
  }
}

// A tolerance of 1e-6 degree on a weakly held film (1000 x 900 x 2 nm in
// 0.1 Oe at 120 degrees, about 4.8 Oe per radian in its plane): the end
// must lie as near its rest as the fields resolve, a torque of 1e-6 of
// the field terms (some 37 Oe) over that stiffness, 7.8e-6 rad.
TEST_F(RestTableTest, AFineToleranceOnAWeakFilmEndsAsNearAsItsFieldsResolve) {
  Design d;
  d.parts.push_back({1000, 900, 2, 0, 0, 0, {1, 0, 0}});
  d.damping = 0.05f;
  d.fields = {Scaled(Unit(90, 120), 0.1)};
  Design tilted = d;
  tilted.parts[0].m = Unit(60, 30);
  Row rows[] = {{"weak film from +x", 0, d, 0, 1e-6f},
                {"weak film from +x", 0, d, 1, 1e-6f, 0.5f, 500},
                {"weak film from 60 deg out of plane", 0, tilted, 0, 1e-6f}};
  for (Row& r : rows) {
    r.check = Check::Resolved;
    r.cap = 100000;
    r.referenceNs = 3000;
    RunRow(r);
  }
}

// The generated table.  Each row draws, from its own seed, a shape (a
// square film L = W >> T, a cube, a needle L >> W = T, a film L > W >> T),
// a field (none, below switching, past switching against the start), a
// start (at rest, exactly on a saddle or maximum, 1e-6 rad off one, against
// the field), a coupling between its elements (none; magnetostatic only
// with equal moments, which is reciprocal; an exchange coupling held by one
// element only; the same exchange field both ways between elements of
// Ms 800 and 1200 kA/m), their arrangement (a chain touching along x, or,
// for two, side by side 10 to 60 nm apart), the damping, the tolerance (0
// to 5 degrees) and the method.  The sizes are taken in turn: 1, 2, 64, 65
// and 150 moving elements.
enum class Shape { Square, Cube, Needle, Film };
enum class FieldKind { None, Small, Past };
enum class StartKind { AtRest, OnSaddle, OffSaddle, Against };
enum class Coupling { None, Reciprocal, OneWay, Unequal };

const char* const kShapeNames[] = {"square film", "cube", "needle", "film"};
const char* const kFieldNames[] = {"no field", "a small field", "a field past switching"};
const char* const kStartNames[] = {"at rest", "on a saddle", "1e-6 rad off a saddle",
                                   "against the field"};
const char* const kCouplingNames[] = {"", ", reciprocal", ", exchange one way",
                                      ", unequal moments"};

// The field (Oe) along x at which one element alone switches from along x,
// its anisotropy along x and its shape (Stoner and Wohlfarth), at least
// 50 Oe: a scale for the table's fields.
double SwitchingField(const Part& p) {
  DemagFactors n;
  ComputeDemagFactors(p.L, p.W, p.T, nullptr, n, FaceKernel::Scalar);
  const double shape = p.ms * (std::min(n.Ny, n.Nz) - n.Nx);
  return std::max(50.0, p.hk + shape);
}

// The row of a seed; fromRest: its start is to be the rest the reference
// finds from the start drawn.
Row Generated(unsigned seed, int size, bool& fromRest) {
  Draw draw(seed);
  const auto shape = static_cast<Shape>(draw.Int(0, 3));
  const auto field = static_cast<FieldKind>(draw.Int(0, 2));
  const auto start = static_cast<StartKind>(draw.Int(0, 3));
  const Coupling coupling = size == 1 ? Coupling::None : static_cast<Coupling>(draw.Int(1, 3));
  // One or two elements are drawn up to twice as long as those of a large
  // device, whose reference costs the square of its count.
  const int big = size > 2 ? 1 : 2;
  Part p{};
  switch (shape) {
    case Shape::Square:
      p.L = p.W = static_cast<float>(20 * big * draw.Int(2, 5));
      p.T = static_cast<float>(draw.Int(2, 10));
      break;
    case Shape::Cube:
      p.L = p.W = p.T = static_cast<float>(draw.Int(10, 30));
      p.hk = static_cast<float>(100 * draw.Int(0, 3));
      break;
    case Shape::Needle:
      p.L = static_cast<float>(50 * big * draw.Int(2, 3));
      p.W = p.T = static_cast<float>(draw.Int(5, 15));
      break;
    case Shape::Film:
      p.L = static_cast<float>(50 * big * draw.Int(2, 4));
      p.W = std::round(p.L * static_cast<float>(draw.Int(30, 70)) / 100);
      p.T = static_cast<float>(draw.Int(2, 10));
      break;
  }
  p.ms = coupling == Coupling::None ? static_cast<float>(400 * draw.Int(1, 3)) : 800;
  const double hsw = SwitchingField(p);
  const double h = field == FieldKind::None    ? 0
                   : field == FieldKind::Small ? hsw * draw.Int(30, 80) / 100
                                               : hsw * draw.Int(120, 300) / 100;
  const double sign = draw.Int(0, 1) == 0 ? 1 : -1;
  // The axis of the saddle or maximum: the square's only one is its normal;
  // the others' are y and z (with no anisotropy a cube has none: every
  // direction is a rest).
  const RefDir axis = shape == Shape::Square || draw.Int(0, 1) == 0 ? RefDir{0, 0, 1}
                                                                    : RefDir{0, 1, 0};
  RefDir m{sign, 0, 0}, hdir{sign, 0, 0};
  switch (start) {
    case StartKind::AtRest:  // size 1 and 2: from a drawn start, where the reference rests
      m = size <= 2 ? draw.Direction() : RefDir{sign, 0, 0};
      hdir = size <= 2 ? draw.Direction() : m;
      break;
    case StartKind::OnSaddle:
    case StartKind::OffSaddle:
      m = Scaled(axis, sign);
      hdir = field == FieldKind::Past ? Scaled(m, -1) : m;  // no torque either way
      if (start == StartKind::OffSaddle) m[0] = draw.Int(0, 1) == 0 ? 1e-6 : -1e-6;
      break;
    case StartKind::Against:
      hdir = Scaled(m, -1);
      break;
  }
  fromRest = start == StartKind::AtRest && size <= 2;
  Row row;
  row.seed = seed;
  row.design.damping = draw.Pick({0.01f, 0.02f, 0.05f, 0.1f});
  row.design.fields = {Scaled(hdir, h)};
  // A chain touching along x (faces coupled in the y-z plane), or a pair
  // side by side along y (faces in the z-x plane).  Large devices are
  // chains: arrays of weakly coupled spaced elements settle slowly, in the
  // reference's fine steps too (the array of 64 spaced films about the
  // light film is a named row).
  const bool touching = draw.Int(0, 1) == 0 || size > 2;
  const float gap = static_cast<float>(draw.Int(10, 60));
  const int16_t plane = touching ? kPlaneYZ : kPlaneZX;
  const float exchange = static_cast<float>(20 * draw.Int(1, 10));
  for (int i = 0; i < size; ++i) {
    Part e = p;
    e.m = m;
    (touching ? e.x : e.y) = static_cast<float>(i) * (touching ? p.L : p.W + gap);
    if (coupling == Coupling::Unequal) e.ms = i % 2 == 0 ? 800 : 1200;
    row.design.parts.push_back(e);
    if (i > 0 && coupling == Coupling::Unequal) {
      row.design.links.push_back({i - 1, i, exchange, plane});
      row.design.links.push_back({i, i - 1, exchange, plane});
    }
  }
  if (coupling == Coupling::OneWay) row.design.links.push_back({0, 1, exchange, plane});
  row.tolDeg = draw.Pick({0.0f, 0.001f, 0.01f, 0.1f, 1.0f, 2.0f, 5.0f});
  row.method = draw.Int(0, 1);
  row.stepNs = draw.Pick({0.01f, 0.02f, 0.05f, 0.1f});
  row.maxNs = size <= 2 ? 100 : 20;
  row.cap = size <= 2 ? 20000 : 5000;
  // Just off a saddle the start decides the well.
  if (start == StartKind::OffSaddle && size == 1) row.check = Check::FromStart;
  char name[200];
  std::snprintf(name, sizeof name, "%d x %s %g x %g x %g nm%s%s, %s, %s", size,
                kShapeNames[static_cast<int>(shape)], p.L, p.W, p.T,
                size > 1 ? (touching ? " touching" : " spaced") : "",
                kCouplingNames[static_cast<int>(coupling)], kFieldNames[static_cast<int>(field)],
                kStartNames[static_cast<int>(start)]);
  row.name = name;
  return row;
}

class GeneratedTableTest : public RestTableTest {
 protected:
  // The rows of `rows` seeds from `first`, of `size` moving elements each.
  static void RunGenerated(unsigned first, int rows, int size);
};

void GeneratedTableTest::RunGenerated(unsigned first, int rows, int size) {
  for (unsigned seed = first; seed < first + static_cast<unsigned>(rows); ++seed) {
    bool fromRest = false;
    Row row = Generated(seed, size, fromRest);
    if (fromRest) {
      Build(row);
      LlgReference reference(kEndStep);
      ASSERT_TRUE(reference.Settle(row.referenceNs) || reference.Torque() <= kDriftTorque)
          << row.name << " (seed " << seed << "): no rest to start from";
      for (std::size_t i = 0; i < row.design.parts.size(); ++i) {
        row.design.parts[i].m = reference.Directions()[i];
      }
    }
    RunRow(row);
  }
}

TEST_F(GeneratedTableTest, SingleElementsEndAtARest) { RunGenerated(5801, 40, 1); }
TEST_F(GeneratedTableTest, PairsEndAtARest) { RunGenerated(5841, 24, 2); }
TEST_F(GeneratedTableTest, ChainsEndAtARest) {
  RunGenerated(5865, 4, 64);
  RunGenerated(5869, 4, 65);
  RunGenerated(5873, 2, 150);
}

}  // namespace
}  // namespace qv::test
