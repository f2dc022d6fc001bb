// Small 4 x 4 affine matrices for turning magnetization vectors: identity,
// rotations about x, y and z, products and point transforms.
//
// Row-vector convention: a point (x, y, z) is the row [x y z 1] and is
// transformed as v' = v . M, so the translation lies in row 4 and the
// fourth column (0, 0, 0, 1) is never read.  Both indices run 1 to 4
// (row, then column).  Angles are in radians.
#pragma once

#include <array>
#include <cstddef>

namespace qv {

struct Mat4 {
  std::array<float, 16> v{};

  float& operator()(int row, int col) { return v[Index(row, col)]; }
  float operator()(int row, int col) const { return v[Index(row, col)]; }
  bool operator==(const Mat4&) const = default;

 private:
  static std::size_t Index(int row, int col) {
    return static_cast<std::size_t>((row - 1) * 4 + (col - 1));
  }
};

// A vector of elements 1 to 4 (slot 0 unused).  Inputs need elements 1..3.
using Vec4 = std::array<float, 5>;

void SetIdentity4(Mat4& M);

// Right-handed rotations by angle a (radians) for row vectors: a quarter
// turn of RotMatX takes +y to +z, of RotMatY +z to +x, of RotMatZ +x to +y.
// Sine and cosine are evaluated in 64 bits and stored as 32-bit floats; the
// negative sine is the stored sine with its sign changed.
void RotMatX(Mat4& M, float a);
void RotMatY(Mat4& M, float a);
void RotMatZ(Mat4& M, float a);

// w = [v1 v2 v3 1] . M; w(4) = 1.  v(4) is not read.
void TransformPt(const Vec4& v, const Mat4& M, Vec4& w);

// R = P . Q for affine matrices (P applied first, then Q); the fourth
// columns of P and Q are not read.  R may be P or Q.
void MatMul4(Mat4& R, const Mat4& P, const Mat4& Q);

}  // namespace qv
