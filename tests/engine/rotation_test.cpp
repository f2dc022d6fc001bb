#include "engine/rotation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv {
namespace {

const float kHalfPi = static_cast<float>(4.0 * std::atan(1.0)) / 2;

Vec4 Apply(const Mat4& M, float x, float y, float z, float fourth = 1) {
  Vec4 w{};
  TransformPt(Vec4{0, x, y, z, fourth}, M, w);
  return w;
}

void ExpectVec(const Vec4& w, float x, float y, float z, float tol = 1e-7f) {
  EXPECT_NEAR(w[1], x, tol);
  EXPECT_NEAR(w[2], y, tol);
  EXPECT_NEAR(w[3], z, tol);
  EXPECT_EQ(w[4], 1.0f);
}

TEST(Rotation, ZeroAngleIsTheIdentity) {
  Mat4 I, M;
  SetIdentity4(I);
  for (auto rot : {RotMatX, RotMatY, RotMatZ}) {
    rot(M, 0.0f);
    EXPECT_EQ(M, I);
  }
}

TEST(Rotation, QuarterTurnsAreRightHanded) {
  Mat4 M;
  RotMatX(M, kHalfPi);
  ExpectVec(Apply(M, 0, 1, 0), 0, 0, 1);  // +y to +z
  RotMatY(M, kHalfPi);
  ExpectVec(Apply(M, 0, 0, 1), 1, 0, 0);  // +z to +x
  RotMatZ(M, kHalfPi);
  ExpectVec(Apply(M, 1, 0, 0), 0, 1, 0);  // +x to +y
  // The cosine of the 32-bit quarter turn is slightly negative, and the
  // sine pair is exactly equal and opposite.
  EXPECT_LT(M(1, 1), 0.0f);
  EXPECT_GT(M(1, 1), -1e-7f);
  EXPECT_EQ(M(2, 1), -M(1, 2));
  EXPECT_EQ(M(2, 2), M(1, 1));
}

TEST(Rotation, TransformIgnoresTheFourthElement) {
  Mat4 I;
  SetIdentity4(I);
  ExpectVec(Apply(I, 1.5f, -2, 3, 99), 1.5f, -2, 3, 0);
  Mat4 T = I;
  T(4, 1) = 10, T(4, 2) = 20, T(4, 3) = 30;  // a translation in row 4
  ExpectVec(Apply(T, 1, 2, 3, -7), 11, 22, 33, 0);
}

TEST(Rotation, ProductAppliesTheLeftOperandFirst) {
  const float a = 0.3f;
  Mat4 Rx, Ry, XY, YX;
  RotMatX(Rx, a);
  RotMatY(Ry, a);
  MatMul4(XY, Rx, Ry);
  MatMul4(YX, Ry, Rx);
  EXPECT_NE(XY, YX);
  const Vec4 viaBoth = Apply(XY, 0.2f, 0.5f, -0.8f);
  const Vec4 first = Apply(Rx, 0.2f, 0.5f, -0.8f);
  ExpectVec(viaBoth, Apply(Ry, first[1], first[2], first[3])[1],
            Apply(Ry, first[1], first[2], first[3])[2], Apply(Ry, first[1], first[2], first[3])[3],
            1e-6f);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(XY(4, i), 0.0f);
    EXPECT_EQ(XY(i, 4), 0.0f);
  }
  EXPECT_EQ(XY(4, 4), 1.0f);
}

TEST(Rotation, ProductMayOverwriteAnOperand) {
  Mat4 Rx, Ry, Rz, expected;
  RotMatX(Rx, 0.4f);
  RotMatY(Ry, -0.7f);
  RotMatZ(Rz, 1.1f);
  MatMul4(expected, Rx, Ry);
  Mat4 P = Rx;
  MatMul4(P, P, Ry);  // result aliases the left operand
  EXPECT_EQ(P, expected);
  MatMul4(expected, Rz, Ry);
  Mat4 Q = Ry;
  MatMul4(Q, Rz, Q);  // result aliases the right operand
  EXPECT_EQ(Q, expected);
}

}  // namespace
}  // namespace qv
