#include "engine/rotation.h"

#include <cmath>

namespace qv {

void SetIdentity4(Mat4& M) {
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) M(i, j) = i == j ? 1.0f : 0.0f;
  }
}

void RotMatX(Mat4& M, float a) {
  SetIdentity4(M);
  M(2, 2) = static_cast<float>(std::cos(static_cast<double>(a)));
  M(3, 3) = M(2, 2);
  M(2, 3) = static_cast<float>(std::sin(static_cast<double>(a)));
  M(3, 2) = -M(2, 3);
}

void RotMatY(Mat4& M, float a) {
  SetIdentity4(M);
  M(1, 1) = static_cast<float>(std::cos(static_cast<double>(a)));
  M(3, 3) = M(1, 1);
  M(3, 1) = static_cast<float>(std::sin(static_cast<double>(a)));
  M(1, 3) = -M(3, 1);
}

void RotMatZ(Mat4& M, float a) {
  SetIdentity4(M);
  M(1, 1) = static_cast<float>(std::cos(static_cast<double>(a)));
  M(2, 2) = M(1, 1);
  M(1, 2) = static_cast<float>(std::sin(static_cast<double>(a)));
  M(2, 1) = -M(1, 2);
}

void TransformPt(const Vec4& v, const Mat4& M, Vec4& w) {
  // Read the input first: w may be v.
  const float x = v[1], y = v[2], z = v[3];
  for (int j = 1; j <= 3; ++j) {
    w[static_cast<std::size_t>(j)] = x * M(1, j) + y * M(2, j) + z * M(3, j) + M(4, j);
  }
  w[4] = 1.0f;
}

void MatMul4(Mat4& R, const Mat4& P, const Mat4& Q) {
  // Computed into a local matrix, so R may alias P or Q.
  Mat4 out;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      out(i, j) = P(i, 1) * Q(1, j) + P(i, 2) * Q(2, j) + P(i, 3) * Q(3, j);
    }
    out(i, 4) = 0.0f;
  }
  for (int j = 1; j <= 3; ++j) {
    out(4, j) = P(4, 1) * Q(1, j) + P(4, 2) * Q(2, j) + P(4, 3) * Q(3, j) + Q(4, j);
  }
  out(4, 4) = 1.0f;
  R = out;
}

}  // namespace qv
