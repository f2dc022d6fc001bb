/*
 * Tests ArcCos and MagToAngles. ArcCos must give exactly 0 or pi for inputs at or beyond ±1,
 * infinities included, and pass NaN through. MagToAngles must turn a vector into azimuth and polar
 * angles in degrees plus its magnitude.
 */
#include "model/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qv {
namespace {

// Pi is computed in double and rounded once to float, so the exact comparisons against clamped
// results match bit for bit.
const float kPiF = static_cast<float>(4.0 * std::atan(1.0));

TEST(ArcCos, ClampsAndEnds) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float x;
    float expected;
  };
  const Case cases[] = {
      {1.0000001f, 0.0f}, {1.0f, 0.0f}, {-1.5f, kPiF},   {-1.0f, kPiF},
      {inf, 0.0f},        {-inf, kPiF}, {2.0e30f, 0.0f},
  };
  for (const Case& c : cases) {
    // Exact equality: a clamped end must be exactly 0 or kPiF, not merely close.
    EXPECT_EQ(ArcCos(c.x), c.expected) << "x = " << c.x;
  }
}

TEST(ArcCos, InsideTheRange) {
  EXPECT_FLOAT_EQ(ArcCos(0.0f), kPiF / 2);
  EXPECT_FLOAT_EQ(ArcCos(0.5f), static_cast<float>(std::acos(0.5)));
  EXPECT_FLOAT_EQ(ArcCos(-0.5f), static_cast<float>(std::acos(-0.5)));
  EXPECT_TRUE(std::isnan(ArcCos(std::numeric_limits<float>::quiet_NaN())));
}

TEST(MagToAngles, SignRules) {
  struct Case {
    float mx, my, mz;
    float azimuth, polar, magnitude;
  };
  // Worked case (1, 1, 1): the polar angle is acos(1/√3) ≈ 54.7356 degrees, with magnitude √3.
  const Case cases[] = {
      {0, 0, 1, 90, 0, 1},     // rule 1 with u = 0
      {0, 0, -2, 90, 180, 2},  // rule 5
      {-1, 0, 0, 180, 90, 1},  // rule 2 with A = 0
      {0, -1, 0, -90, 90, 1},  // rule 3 with A = 90
      {1, -1, 0, -45, 90, std::sqrt(2.0f)},
      {-1, -1, 0, -135, 90, std::sqrt(2.0f)},
      {1, 1, 1, 45, static_cast<float>(std::acos(1 / std::sqrt(3.0)) * 180 / 3.14159265358979),
       std::sqrt(3.0f)},
      {-1, 1, -1, 135,
       180 - static_cast<float>(std::acos(1 / std::sqrt(3.0)) * 180 / 3.14159265358979),
       std::sqrt(3.0f)},
  };
  for (const Case& c : cases) {
    // The outputs are seeded with 7, 8 and 9, so an output the call leaves unwritten fails the
    // checks.
    float az = 7, pol = 8, mag = 9;
    MagToAngles(c.mx, c.my, c.mz, az, pol, mag);
    SCOPED_TRACE(testing::Message() << "(" << c.mx << ", " << c.my << ", " << c.mz << ")");
    EXPECT_NEAR(az, c.azimuth, 1e-4);
    EXPECT_NEAR(pol, c.polar, 1e-4);
    EXPECT_FLOAT_EQ(mag, c.magnitude);
  }
}

TEST(MagToAngles, ZeroVectorKeepsTheAngles) {
  float az = 33, pol = 44, mag = 5;
  MagToAngles(0, 0, 0, az, pol, mag);
  EXPECT_EQ(az, 33);
  EXPECT_EQ(pol, 44);
  // Only the magnitude is written, as 0.
  EXPECT_EQ(mag, 0);
}

}  // namespace
}  // namespace qv
