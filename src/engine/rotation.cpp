#include "engine/rotation.h"

#include <cmath>

namespace qv {

void SetIdentity4(Mat4& M) {
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 4; ++j) M(i, j) = i == j ? 1.0f : 0.0f;
  }
}

namespace {

// A rotation by a in the plane of axes i and j (1-based): the identity
// with cos a at (i, i) and a copy of it at (j, j), sin a at (r, c) and its
// negation at (c, r).  The copies make each pair exactly equal and
// opposite.
void PlaneRotation(Mat4& M, float a, int i, int j, int r, int c) {
  SetIdentity4(M);
  M(i, i) = static_cast<float>(std::cos(static_cast<double>(a)));
  M(j, j) = M(i, i);
  M(r, c) = static_cast<float>(std::sin(static_cast<double>(a)));
  M(c, r) = -M(r, c);
}

}  // namespace

void RotMatX(Mat4& M, float a) { PlaneRotation(M, a, 2, 3, 2, 3); }
void RotMatY(Mat4& M, float a) { PlaneRotation(M, a, 1, 3, 3, 1); }
void RotMatZ(Mat4& M, float a) { PlaneRotation(M, a, 1, 2, 1, 2); }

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
