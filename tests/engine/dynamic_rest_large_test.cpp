// The end of a dynamic solve on devices of 150 to 320 moving elements, on
// both sides of where the judgement of rest changes its path (64 moving
// elements: every rate of the motion up to there, the softest modes
// above), with couplings equal, unequal, one way and negative: each row
// must end by itself within its cap, and its end is held to the fine
// integration (support/llg_reference.h) as rest_table.h says.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rest_table.h"

namespace qv::test {
namespace {

// A stack of n prisms 40 x 20 nm along z, 2 to 5 nm thick in turn, Ms 400,
// 800 and 1200 kA/m in turn, each exchange-coupled to the one below by
// `down` Oe and the one below to it by `up` Oe, the first pinned by 200 Oe
// along +x; started from seeded directions.
Design Stack(int n, float down, float up, unsigned seed) {
  Design d;
  Draw draw(seed);
  static const float kMs[] = {400, 800, 1200};
  float z = 0;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(2 + i % 4);
    Part p{40, 20, t, 0, 0, z, draw.Direction()};
    p.ms = kMs[i % 3];
    if (i == 0) p.pin = 200;
    d.parts.push_back(p);
    z += t;
    if (i > 0) {
      d.links.push_back({i, i - 1, down, kPlaneXY});
      d.links.push_back({i - 1, i, up, kPlaneXY});
    }
  }
  return d;
}

// A chain of n prisms 30 x 15 x 5 nm touching along x, Ms 800 kA/m (or 800
// and 1200 in turn when `unequal`), each coupled to the one before by
// `back` Oe and that one to it by `forth` Oe (0: no coupling that way),
// all started along m.
Design Chain(int n, const RefDir& m, float back, float forth, bool unequal) {
  Design d;
  for (int i = 0; i < n; ++i) {
    Part p{30, 15, 5, 30.0f * static_cast<float>(i), 0, 0, m};
    p.ms = unequal && i % 2 == 1 ? 1200 : 800;
    d.parts.push_back(p);
    if (i == 0) continue;
    if (back != 0) d.links.push_back({i, i - 1, back, kPlaneYZ});
    if (forth != 0) d.links.push_back({i - 1, i, forth, kPlaneYZ});
  }
  return d;
}

// A row of a large device on a method: capped, the user method's step
// and limit set.
Row Large(const std::string& name, unsigned seed, const Design& d, int method, float tolDeg,
          Check check) {
  Row r{name, seed, d, method, tolDeg, 0.02f, 20};
  r.cap = 4000;
  r.check = check;
  r.referenceNs = 100;
  r.wellDecidedNs = 1;
  return r;
}

// 161 prisms of the stack with 500 Oe down and 250 Oe up ran without end
// where the motion rests after 1.5 ns (160 of them ended); 162 coupled one
// way started against 500 Oe, and 300 of unequal moments from their
// saddle, never ended either.  Each on both methods.
TEST_F(RestTableTest, A161StackCoupledUnequallyEndsAtTheRestOfItsMotion) {
  for (int method : {0, 1}) {
    RunRow(Large("161 stacked prisms, 500 Oe down and 250 Oe up", 1161,
                 Stack(161, 500, 250, 1161), method, 1, Check::FromStart));
  }
}

TEST_F(RestTableTest, A162ChainCoupledOneWayAgainstItsFieldEnds) {
  Design against = Chain(162, {-1, 0, 0}, 100, 0, false);
  against.fields = {{500, 0, 0}};
  for (int method : {0, 1}) {
    RunRow(Large("162 prisms coupled one way against 500 Oe", 0, against, method, 1,
                 Check::FromEnd));
  }
}

TEST_F(RestTableTest, A300ChainOfUnequalMomentsLeavesItsSaddleAndEnds) {
  for (int method : {0, 1}) {
    RunRow(Large("300 prisms of unequal moments on their saddle +y", 0,
                 Chain(300, {0, 1, 0}, 100, 100, true), method, 1, Check::FromEnd));
  }
}

// The generated table: chains (touching along x) and arrays (rows of
// prisms touching along x, 10 nm apart along y) of 150 to 320 moving
// elements, exchange-coupled along x equally both ways, unequally (Ms 800
// and 1200 kA/m in turn), one way, or negatively (antiparallel), each
// layout with each coupling, from seeded directions in a field along x, or
// exactly against it.
enum class Couple { Equal, Unequal, OneWay, Negative };
const char* const kCoupleNames[] = {"equal", "unequal", "one way", "negative"};

// Row k of the table: its layout (chains, then arrays) and its coupling
// by k, the rest drawn from its seed.
Row GeneratedLarge(int k, unsigned seed) {
  Draw draw(seed);
  const int n = draw.Int(150, 320);
  const bool array = k >= 4;
  const auto couple = static_cast<Couple>(k % 4);
  const bool against = draw.Int(0, 2) == 0;
  const int perRow = array ? draw.Int(10, 20) : n;
  const float exchange = static_cast<float>(50 * draw.Int(1, 6));
  const float h = static_cast<float>(100 * draw.Int(0, 10));
  Design d;
  for (int i = 0; i < n; ++i) {
    const int col = i % perRow, row = i / perRow;
    Part p{30, 15, 5, 30.0f * static_cast<float>(col), 25.0f * static_cast<float>(row), 0,
           against ? RefDir{-1, 0, 0} : draw.Direction()};
    p.ms = couple == Couple::Unequal && i % 2 == 1 ? 1200 : 800;
    d.parts.push_back(p);
    if (col == 0) continue;
    const float back = couple == Couple::Negative ? -exchange : exchange;
    d.links.push_back({i, i - 1, back, kPlaneYZ});
    if (couple != Couple::OneWay) d.links.push_back({i - 1, i, back, kPlaneYZ});
  }
  d.fields = {{h, 0, 0}};
  d.damping = draw.Pick({0.01f, 0.02f, 0.05f});
  const int method = draw.Int(0, 1);
  const float tol = draw.Pick({1.0f, 2.0f, 5.0f});
  char name[160];
  std::snprintf(name, sizeof name, "%d prisms in %s, coupled %s, %s %g Oe", n,
                array ? "an array" : "a chain", kCoupleNames[static_cast<int>(couple)],
                against ? "against" : "from seeded directions in", static_cast<double>(h));
  // Held to the reference from the end: a rest it keeps is a rest (from
  // the start the fine integration of 300 elements takes minutes).
  return Large(name, seed, d, method, tol, Check::FromEnd);
}

TEST_F(RestTableTest, GeneratedLargeChainsEndAtTheRestOfTheirMotion) {
  for (int k = 0; k < 4; ++k) RunRow(GeneratedLarge(k, 6201 + static_cast<unsigned>(k)));
}

TEST_F(RestTableTest, GeneratedLargeArraysEndAtTheRestOfTheirMotion) {
  for (int k = 4; k < 8; ++k) RunRow(GeneratedLarge(k, 6201 + static_cast<unsigned>(k)));
}

}  // namespace
}  // namespace qv::test
