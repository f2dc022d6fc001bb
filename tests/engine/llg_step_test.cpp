#include "engine/llg_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/element.h"

namespace qv {
namespace {

class LlgStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StepRejected = 0;
    StepShrink = 1.0f;
  }
  // An element along +x in a field along +z (Oe).
  static ElemRec Element(float alphaN, float gammaN, float dtau) {
    ElemRec e;
    e.MagnetType = kMagnetic;
    e.Mx = 1;
    e.HEffZ = 100;
    e.HEffAbs = 100;
    e.AlphaN = alphaN;
    e.GammaN = gammaN;
    e.StepN = dtau;
    return e;
  }
};

TEST_F(LlgStepTest, PrecessionTurnsClockwiseAboutTheField) {
  ElemRec e = Element(0, 1, 0.1f);
  StepLLG(e);
  EXPECT_NEAR(e.Mx, 0.99500, 1e-5);
  EXPECT_NEAR(e.My, -0.09983, 1e-5);
  EXPECT_EQ(e.Mz, 0.0f);
  EXPECT_NEAR(e.StepAngle, 0.1, 2e-5);
  EXPECT_NEAR(e.TurnAngle, 0.1, 2e-5);
  EXPECT_EQ(e.PrevMx, 1.0f);
  EXPECT_EQ(StepRejected, 0);
}

TEST_F(LlgStepTest, DampingTurnsTowardTheField) {
  ElemRec e = Element(1, 0, 0.1f);
  StepLLG(e);
  EXPECT_NEAR(e.Mx, 0.99502, 1e-5);
  EXPECT_EQ(e.My, 0.0f);
  EXPECT_NEAR(e.Mz, 0.09967, 1e-5);
  EXPECT_NEAR(e.CosMH, e.Mz, 1e-7);
}

TEST_F(LlgStepTest, ZeroStepOnlyRenormalises) {
  ElemRec e = Element(1, 1, 0);
  e.Mx = 0.6f, e.My = 0, e.Mz = 0.8f;
  StepLLG(e);
  const double n = std::hypot(0.6f, 0.8f);
  EXPECT_NEAR(e.Mx, 0.6f / n, 1e-7);
  EXPECT_NEAR(e.Mz, 0.8f / n, 1e-7);
  EXPECT_NEAR(e.StepAngle, 0, 5e-4);  // the arc cosine near 1 resolves about 3e-4
  EXPECT_NEAR(e.TurnAngle, 0, 5e-4);
  EXPECT_NEAR(e.CosMH, 0.8f / n, 1e-6);
}

TEST_F(LlgStepTest, NormLimitIsThe32BitValueOf1002) {
  const float limit = 1.002f;
  ElemRec e = Element(1, 1, 0);
  e.Mx = limit;
  StepLLG(e);
  EXPECT_EQ(StepRejected, 0);
  EXPECT_EQ(e.Mx, 1.0f);

  ElemRec r = Element(1, 1, 0);
  r.Mx = std::nextafter(limit, 2.0f);
  StepLLG(r);
  EXPECT_EQ(StepRejected, -1);
  EXPECT_EQ(r.Mx, std::nextafter(limit, 2.0f));  // direction unchanged
  EXPECT_EQ(r.PrevMx, r.Mx);
  EXPECT_FLOAT_EQ(StepShrink, 1 / r.Mx);
}

TEST_F(LlgStepTest, TwoRejectionsKeepTheSmallerShrink) {
  ElemRec a = Element(1, 1, 0), b = Element(1, 1, 0);
  a.Mx = 1.01f;
  b.Mx = 1.5f;
  StepLLG(b);
  StepLLG(a);
  EXPECT_FLOAT_EQ(StepShrink, 1 / 1.5f);
}

TEST_F(LlgStepTest, StepThatIsNoFiniteNumberIsRejected) {
  // Steps far too long for the floats, or met with a field or a step that
  // is no number: each must be rejected with the direction kept, never
  // taken as the new magnetization (a NaN fails both the norm test and the
  // zero test, so without its own test it was accepted).
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float dtau, hx, habs;
  };
  const Case cases[] = {
      {"step 1e12 (|m| overflows)", 1e12f, 0, 100},
      {"step 1e30 (slopes overflow)", 1e30f, 0, 100},
      {"step 3e38", 3e38f, 0, 100},
      {"step NaN", nan, 0, 100},
      {"step inf", inf, 0, 100},
      {"field component NaN", 0.1f, nan, 100},
      {"field component inf", 0.1f, inf, inf},
  };
  for (const Case& c : cases) {
    SetUp();
    ElemRec e = Element(1, 0.879f, c.dtau);
    e.Mx = 0.6f, e.Mz = 0.8f;
    e.HEffX = c.hx;
    e.HEffAbs = c.habs;
    e.StepAngle = 0.25f, e.TurnAngle = 0.5f, e.CosMH = 0.75f;
    StepLLG(e);
    EXPECT_EQ(StepRejected, -1) << c.what;
    EXPECT_EQ(StepShrink, 0.5f) << c.what;
    EXPECT_EQ(e.Mx, 0.6f) << c.what;
    EXPECT_EQ(e.My, 0.0f) << c.what;
    EXPECT_EQ(e.Mz, 0.8f) << c.what;
    EXPECT_EQ(e.StepAngle, 0.25f) << c.what;
    EXPECT_EQ(e.TurnAngle, 0.5f) << c.what;
    EXPECT_EQ(e.CosMH, 0.75f) << c.what;
  }
  // Next to a step off the sphere, the smaller shrink stays.
  SetUp();
  ElemRec off = Element(1, 1, 0);
  off.Mx = 4;
  StepLLG(off);
  ElemRec over = Element(1, 1, 1e30f);
  StepLLG(over);
  EXPECT_EQ(StepShrink, 0.25f);
}

TEST_F(LlgStepTest, NoCoefficientsLeaveTheElementAlone) {
  ElemRec e = Element(0, 0, 0.1f);
  e.PrevMx = 7, e.StepAngle = 3, e.TurnAngle = 2, e.CosMH = 0.5f;
  const ElemRec before = e;
  StepLLG(e);
  EXPECT_EQ(e, before);
}

TEST_F(LlgStepTest, ZeroMagnetizationAndZeroField) {
  ElemRec e = Element(1, 1, 0.1f);
  e.Mx = 0;
  StepLLG(e);
  EXPECT_EQ(e.StepAngle, 0.0f);
  EXPECT_EQ(e.TurnAngle, 0.0f);
  EXPECT_EQ(e.CosMH, 1.0f);

  ElemRec f = Element(1, 1, 0.1f);
  f.HEffZ = f.HEffAbs = 0;
  StepLLG(f);
  EXPECT_EQ(f.Mx, 1.0f);
  EXPECT_EQ(f.TurnAngle, 0.0f);
}

TEST_F(LlgStepTest, CosineUsesTheFieldWithoutItsSelfField) {
  struct Case {
    int16_t condX;
    int16_t type;
    float permeability;
    int16_t mode;
    float cos;
  };
  // m along +x; HEff = (-1, 0, 0), HDem = (-3, 0, 0): without the self
  // field the field is +2 along x, unless the x component is removed.
  const Case cases[] = {
      {0, kMagnetic, 0, 0, 1},
      {1, kMagnetic, 0, 0, -1},
      {1, kSoftMagnet, 0.5f, kPermNormal, 1},          // lies against its field by design
      {1, kSoftMagnet, 2.0f, kPermMinusInfinity, 1},   // likewise
      {1, kSoftMagnet, 2.0f, kPermNormal, -1},
  };
  for (const Case& c : cases) {
    ElemRec e = Element(1, 0, 0);
    e.HEffX = -1, e.HEffZ = 0, e.HEffAbs = 1;
    e.HDemX = -3;
    e.CondX = c.condX;
    e.MagnetType = c.type;
    e.Permeability = c.permeability;
    e.PermMode = c.mode;
    StepLLG(e);
    EXPECT_FLOAT_EQ(e.CosMH, c.cos) << c.condX << " " << c.type << " " << c.permeability;
  }
}

}  // namespace
}  // namespace qv
