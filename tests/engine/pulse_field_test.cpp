#include "engine/pulse_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "model/run_settings.h"

namespace qv {
namespace {

class PulseFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRunSettings(); }
  void TearDown() override { ResetRunSettings(); }
  void Set(float A, float R, float P, float F, float s) {
    qv::Run.PulseAmplitude = A;
    qv::Run.PulseRiseTime = R;
    qv::Run.PulsePeakTime = P;
    qv::Run.PulseFallTime = F;
    qv::Run.PulseTimeStep = s;
  }
};

struct PulseCase {
  float t;
  double H;
  int16_t over;
};

void ExpectStaircase(const PulseCase* cases, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const PulseCase& c = cases[i];
    double H = -99;
    const float t = c.t;
    EXPECT_EQ(PulseField(H, t), c.over) << "t = " << c.t;
    EXPECT_DOUBLE_EQ(H, c.H) << "t = " << c.t;
    EXPECT_EQ(t, c.t);
  }
}

TEST_F(PulseFieldTest, ScaledStaircase) {
  Set(10, 1, 2, 1, 0.5f);  // eight points: m = 0.5, counts 2, 4, 2
  const PulseCase cases[] = {{0, 0, 0},      {0.2f, 0, 0},  {0.3f, 5, 0},  {0.75f, 10, 0},
                             {1.5f, 10, 0},  {3.2f, 10, 0}, {3.6f, 5, 0},  {3.75f, 0, 0},
                             {4.0f, 0, 0},   {4.01f, 0, 1}};
  ExpectStaircase(cases, std::size(cases));
}

TEST_F(PulseFieldTest, UnscaledStaircase) {
  Set(10, 2, 3, 2, 1);  // m = 1
  const PulseCase cases[] = {{0.4f, 0, 0}, {0.6f, 5, 0}, {5.5f, 5, 0},
                             {6.5f, 5, 0}, {7.0f, 0, 0}, {7.1f, 0, 1}};
  ExpectStaircase(cases, std::size(cases));
}

TEST_F(PulseFieldTest, NegativeSettingEndsThePulse) {
  Set(10, 1, -2, 1, 0.5f);
  double H = 7;
  EXPECT_EQ(PulseField(H, 0.0f), 1);
  EXPECT_EQ(H, 0);
}

TEST_F(PulseFieldTest, NoWholeStepLeavesTheFieldAlone) {
  struct Case {
    float R, P, F, s, t;
  };
  const Case cases[] = {
      {1, 2, 1, 0, 0.5f},    // step not set (a design just opened): rounds to 0
      {0, 0, 0, 0, 0.0f},    // nothing set, t = 0
      {0.2f, 2, 1, 1, 0.1f}, // rise below one step
      {1, 2, 0.2f, 1, 3.1f}, // fall below one step
  };
  for (const Case& c : cases) {
    Set(10, c.R, c.P, c.F, c.s);
    double H = 3.5;
    EXPECT_EQ(PulseField(H, c.t), 0) << c.R << " " << c.P << " " << c.F << " " << c.s;
    EXPECT_EQ(H, 3.5) << c.R << " " << c.P << " " << c.F << " " << c.s;
  }
  // Beyond the end it is still over.
  Set(10, 1, 2, 1, 0);
  double H = 3.5;
  EXPECT_EQ(PulseField(H, 4.5f), 1);
  EXPECT_EQ(H, 0);
}

TEST_F(PulseFieldTest, HugeCountsStayFinite) {
  // A tiny step makes the scaled times overflow 16 bits (and 32-bit
  // floats); the counts saturate and the value stays defined.
  Set(10, 1e-30f, 1e10f, 1e10f, 1e-30f);
  for (float t : {0.0f, 1.0f, 1.5e10f}) {
    double H = -1;
    EXPECT_EQ(PulseField(H, t), 0);
    EXPECT_TRUE(std::isfinite(H)) << t;
  }
}

// Walking the pulse from 0 by NextPulseChange visits every change of its
// result, each at the first double time whose 32-bit rounding changes it,
// and ends once the pulse is over.
TEST_F(PulseFieldTest, NextChangeIsTheFirstTimeTheResultDiffers) {
  struct Case {
    float A, R, P, F, s;
    std::vector<double> changes;  // about where the result changes, ns (empty: not checked)
  };
  const Case cases[] = {
      // 4 points: m = 0.52, counts 2, 1, 1; on at 0.26, full at 0.78, off at
      // 1.82, over past 2.11.
      {1165, 0.87f, 0.52f, 0.72f, 0.5275f, {0.26, 0.78, 1.82, 2.11}},
      {10, 1, 2, 1, 0.5f, {0.25, 0.75, 3.25, 3.75, 4}},
      {10, 2, 3, 2, 1, {}},
      {10, 1, 2, 1, 0, {4}},              // no whole step: the field is left until the end
      {10, 1e-9f, 5, 1e-9f, 0.0002f, {}},  // edges far shorter than the step
      // Counts that do not add up: the fall stops at 0 at 1.57 ns and
      // changes no more until the pulse is over.
      {100, 0.3f, 1.0f, 0.7f, 2.0f / 7, {1.0 / 7, 1.3, 11.0 / 7, 2}},
  };
  auto result = [](float t) {
    double H = -7;
    const int16_t over = PulseField(H, t);
    return std::make_pair(over, H);
  };
  for (const Case& c : cases) {
    Set(c.A, c.R, c.P, c.F, c.s);
    std::vector<double> seen;
    double now = 0;
    for (int k = 0; k < 100000; ++k) {
      const double next = NextPulseChange(now);
      if (next == HUGE_VAL) break;
      ASSERT_GT(next, now);
      EXPECT_NE(result(static_cast<float>(next)), result(static_cast<float>(now))) << next;
      const double before = std::nextafter(next, -HUGE_VAL);
      if (before > now) {
        EXPECT_EQ(result(static_cast<float>(before)), result(static_cast<float>(now))) << next;
      }
      seen.push_back(next);
      now = next;
    }
    EXPECT_EQ(result(static_cast<float>(now)).first, 1) << c.R << " " << c.s;
    if (c.changes.empty()) continue;
    ASSERT_EQ(seen.size(), c.changes.size()) << c.R << " " << c.s;
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.changes[i], 1e-6);
  }
}

// A = 100 kA/m, R = 0.3, P = 1.0, F = 0.7 ns over 7 points: the counts
// round apart (n_R 1, n_P 3 from 3.4999998, n_F 2, but 7 steps in all), so
// the plain fall goes on to -50 kA/m from 1.86 ns.  It stops at 0.
TEST_F(PulseFieldTest, AFallWhoseCountsDoNotAddUpStopsAtZero) {
  Set(100, 0.3f, 1.0f, 0.7f, 2.0f / 7);
  const PulseCase cases[] = {{0, 0, 0},     {0.2f, 100, 0}, {1.29f, 100, 0}, {1.3f, 50, 0},
                             {1.57f, 50, 0}, {1.58f, 0, 0},  {1.86f, 0, 0},   {2.0f, 0, 0},
                             {2.01f, 0, 1}};
  ExpectStaircase(cases, std::size(cases));
}

// The plain staircase: the counts rounded one by one and the fall's
// difference unbounded, in the arithmetic PulseField uses.
struct PlainPulse {
  float A, R, P, F, s;
  int nR = 0, nP = 0, nF = 0, nEnd = 0, step = 0;
  float m = 1;

  PlainPulse(float a, float r, float p, float f, float st) : A(a), R(r), P(p), F(f), s(st) {
    for (float X : {s, R, F, P}) {
      if (X < m && X != 0) m = X;
    }
    step = static_cast<int>(std::nearbyint(Scaled(s)));
    nR = Count(R), nP = Count(P), nF = Count(F), nEnd = Count((R + F) + P);
  }
  float Scaled(float x) const { return m < 1 ? x / m : x; }
  int Count(float x) const {
    return x == 0 ? 0 : static_cast<int>(std::nearbyint(Scaled(x))) / step;
  }
  bool CountsAddUp() const { return nEnd == nR + nP + nF; }
  double At(float t) const {
    const int nt = Count(t);
    if (t < R) return static_cast<float>(nt) * (A / static_cast<float>(nR));
    if (t < R + P) return A;
    return A - (A / static_cast<float>(nF)) * static_cast<float>(nt - nR - nP);
  }
};

// Seeded pulses of every kind: amplitudes of both signs, edges from a few
// hundredths to a few ns, 1 to 60 points.  Wherever the counts add up the
// staircase is the plain one, at every point's time and between, bit for
// bit but where the plain one rounds an ulp past A or below 0; wherever
// they do not, it never leaves [0, A].
TEST_F(PulseFieldTest, BoundedStaircaseIsThePlainOneWhereTheCountsAddUp) {
  std::mt19937 rng(62);
  auto uniform = [&](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(rng() % 100000) / 100000.0f;
  };
  int addUp = 0, apart = 0, bounded = 0;
  double deepest = 0;  // the plain staircase's lowest value, in units of A
  for (int k = 0; k < 400; ++k) {
    const float A = (rng() % 2 ? 1.0f : -1.0f) * uniform(1, 1000);
    const float R = uniform(0.02f, 3), P = uniform(0, 3), F = uniform(0.02f, 3);
    const int points = 1 + static_cast<int>(rng() % 60);
    const float s = (R + P + F) / static_cast<float>(points);
    Set(A, R, P, F, s);
    const PlainPulse plain(A, R, P, F, s);
    if (plain.nR == 0 || plain.nF == 0 || plain.step == 0) continue;  // no slope: left alone
    const bool sums = plain.CountsAddUp();
    (sums ? addUp : apart) += 1;
    const float lo = std::min(0.0f, A), hi = std::max(0.0f, A);
    std::vector<float> times;
    for (int i = 0; i <= points; ++i) times.push_back(static_cast<float>(i) * s);
    for (int i = 0; i < 200; ++i) times.push_back(uniform(0, R + P + F));
    for (const float t : times) {
      if (t > (R + F) + P) continue;  // over
      double H = -1e30;
      ASSERT_EQ(PulseField(H, t), 0) << k << " t " << t;
      const double expected = plain.At(t);
      if (sums) {
        // The plain value itself, or, where it rounds an ulp beyond A or
        // below 0, A or 0.
        ASSERT_EQ(H, std::clamp(expected, static_cast<double>(lo), static_cast<double>(hi)))
            << "pulse " << k << " t " << t;
        ASSERT_LE(std::fabs(H - expected), std::fabs(A) * 1.2e-7) << "pulse " << k << " t " << t;
      } else {
        ASSERT_GE(H, lo) << "pulse " << k << " t " << t;
        ASSERT_LE(H, hi) << "pulse " << k << " t " << t;
        if (H != expected) ++bounded;
        deepest = std::min(deepest, expected / A);
      }
    }
  }
  // The table holds both kinds, and pulses whose plain fall reverses.
  EXPECT_GT(addUp, 50);
  EXPECT_GT(apart, 20);
  EXPECT_GT(bounded, 0);
  EXPECT_LT(deepest, -0.1);
}

}  // namespace
}  // namespace qv
