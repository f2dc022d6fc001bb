#include "engine/face_kernel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/interaction_table.h"

namespace qv {
namespace {

struct GridCase {
  float Lx, Ly, Lz;
  int nx, ny, nz;
};

TEST(SampleGridRule, CountsFollowTheRatioToTheSmallestEdge) {
  const GridCase cases[] = {
      {7, 7, 7, 3, 3, 3},              // cube
      {100, 100, 10, 30, 30, 3},
      {1000, 500, 20, 100, 75, 1},     // x needs 150 > 101: capped, 3 becomes 1
      {1000, 1000, 30, 100, 100, 3},   // ratio exactly 100: no cap
      {30, 10, 10, 9, 3, 3},
      {15, 10, 10, 4, 3, 3},           // 4.5 rounds to 4
      {25, 10, 10, 8, 3, 3},           // 7.5 rounds to 8
      {10, 10, 335, 3, 3, 100},        // 100.5 rounds to 100: no cap
      {10, 10, 340, 1, 1, 100},        // 102 > 101: cap
      {10, 3000, 10, 1, 100, 1},
  };
  for (const GridCase& c : cases) {
    const SampleGrid g = SampleGridRule(c.Lx, c.Ly, c.Lz);
    EXPECT_EQ(g.nx, c.nx) << c.Lx << " x " << c.Ly << " x " << c.Lz;
    EXPECT_EQ(g.ny, c.ny) << c.Lx << " x " << c.Ly << " x " << c.Lz;
    EXPECT_EQ(g.nz, c.nz) << c.Lx << " x " << c.Ly << " x " << c.Lz;
  }
}

TEST(SampleGridRule, UnusableEdgesGiveNoGrid) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float bad : {0.0f, -5.0f, inf, nan}) {
    EXPECT_EQ(SampleGridRule(bad, 10, 10).Count(), 0);
    EXPECT_EQ(SampleGridRule(10, 10, bad).Count(), 0);
    EXPECT_FALSE(EdgesUsable(10, bad, 10));
  }
}

// A point on the extension of a face edge (q = 0, w = 0, beyond the edge
// at p < 0): the zero factor p + r of the numerator cancels against the
// zero factor of the denominator, and the term takes its finite limit.
TEST(FaceTermsAt, EdgeExtensionGivesTheFiniteLimit) {
  // p1 = -3, p2 = -5 (the face spans p in [-5, -3] behind the point),
  // q1 = 0, q2 = -3, w = 0.
  const FaceTerms t = FaceTermsAt(-3, -5, 0, -3, 0);
  const double r12 = std::sqrt(18.0), r22 = std::sqrt(34.0);
  const double limit = std::log((3.0 + 3.0) / (5.0 + 5.0) * (-3.0 + r12) / (-5.0 + r22));
  EXPECT_NEAR(t.Lp, limit, 1e-6);
  EXPECT_NE(t.Lp, 0.0f);
  // A point on a face edge itself stays singular: the term is 0.
  EXPECT_EQ(FaceTermsAt(0, -2, 0, -3, 0).Lp, 0.0f);
}

// The fault the limit mends: a 2 nm cube above a 3 nm cube, one vertical
// edge of the source standing over the target's middle column of samples.
// Dropping the term there loses about 4 % of the largest coefficient; with
// the limit the entry is continuous in the offset.
TEST(FaceTermsAt, InteractionIsContinuousAcrossAnEdgeLine) {
  const TargetSamples target = TargetSamplesOf(3, 3, 3);  // samples at 0.5, 1.5, 2.5
  std::array<float, 19> on{}, left{}, right{};
  // The source's edge x = 0, y = 0 over the target's sample column at
  // x = y = 1.5 nm, and shifted by 0.01 nm to either side.
  ASSERT_TRUE(ComputeInteractionCoefs(target, -1.5f, -1.5f, -3.0f, 2, 2, 2, nullptr, on, FaceKernel::Scalar));
  ASSERT_TRUE(ComputeInteractionCoefs(target, -1.51f, -1.51f, -3.0f, 2, 2, 2, nullptr, left, FaceKernel::Scalar));
  ASSERT_TRUE(ComputeInteractionCoefs(target, -1.49f, -1.49f, -3.0f, 2, 2, 2, nullptr, right, FaceKernel::Scalar));
  float largest = 0;
  for (int m = 1; m <= 18; ++m) largest = std::max(largest, std::fabs(on[static_cast<std::size_t>(m)]));
  for (int m = 1; m <= 18; ++m) {
    const auto i = static_cast<std::size_t>(m);
    EXPECT_NEAR(on[i], 0.5f * (left[i] + right[i]), 2e-3 * largest) << "coefficient " << m;
  }
}

TEST(FaceTermsAt, PointOnTheFacePlaneHasNoNormalTerm) {
  EXPECT_EQ(FaceTermsAt(1, -1, 1, -1, 0).W, 0.0f);
  // Inside the face the normal term is +-2 pi just off the plane.
  EXPECT_NEAR(FaceTermsAt(1, -1, 1, -1, 1e-4f).W, 2 * 3.14159265, 1e-3);
}

// Samples for the batch kernels: ordinary points near and far from a face
// (nm), points on its plane, on its edge lines and their extensions, and
// values no geometry should produce (NaN, infinities, huge and tiny).
std::vector<std::array<float, 5>> BatchSamples() {
  std::vector<std::array<float, 5>> s;
  std::mt19937 rng(20);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::uniform_int_distribution<int> e(-12, 12);
  for (int i = 0; i < 4000; ++i) {
    std::array<float, 5> v{};
    // Random scales, so that every size of argument of the logarithms and
    // arc tangents comes up.
    for (float& c : v) c = u(rng) * std::ldexp(1.0f, e(rng));
    // A face spans [p2, p1] x [q2, q1]: p1 > p2 and q1 > q2 as in the
    // table builds; a quarter of the samples swap them.
    if (i % 4 != 0) {
      if (v[0] < v[1]) std::swap(v[0], v[1]);
      if (v[2] < v[3]) std::swap(v[2], v[3]);
    }
    s.push_back(v);
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float special[][5] = {
      {-3, -5, 0, -3, 0},         // edge extension: the degenerate-log limit
      {0, -2, 0, -3, 0},          // on a face edge: 0
      {1, -1, 1, -1, 0},          // on the face plane
      {1, -1, 1, -1, -0.0f},
      {1, -1, 1, -1, 1e-4f},
      {0, -1, 0, -1, 1},          // zero products of the arc tangents
      {2, 1, 3, 1, 0},            // p and q both outside the face, w = 0
      {-1, -2, -1, -2, 0},        // degenerate in both logarithms
      {0, 0, 0, 0, 0},
      {1e30f, -1e30f, 1e30f, -1e30f, 1e30f},
      {1e-30f, -1e-30f, 1e-30f, -1e-30f, 1e-30f},
      {1e-40f, -1e-40f, 1, -1, 1e-40f},  // subnormal
      {1, -1, 1, -1, 1e-44f},     // w r underflows: the arguments overflow
      {inf, -1, 1, -1, 1},
      {1, -1, 1, -1, inf},
      {nan, -1, 1, -1, 1},
      {1, -1, 1, -1, nan},
      {500, -500, 10, -10, 1e-3f},
  };
  for (const auto& v : special) s.push_back({v[0], v[1], v[2], v[3], v[4]});
  // Samples whose first arc tangent and whose Lp logarithm lie within 2^10
  // units of the last place of a point halfway between two floats: the
  // vector kernels leave them to the scalar one.
  auto nearHalfway = [](double y) {
    const uint64_t dropped = std::bit_cast<uint64_t>(y) & ((1ULL << 29) - 1);
    return dropped > (1ULL << 28) - 1024 && dropped < (1ULL << 28) + 1024;
  };
  bool atanFound = false, logFound = false;
  for (float p2 = 0.5f; p2 < 4.0f && !(atanFound && logFound); p2 = std::nextafter(p2, 5.0f)) {
    const float p1 = 7.0f, q1 = 2.0f, q2 = -1.0f, w = 1.5f;
    const float r22 = std::sqrt(std::fabs(p2 * p2 + q2 * q2 + w * w));
    const float r21 = std::sqrt(std::fabs(p2 * p2 + q1 * q1 + w * w));
    const float r12 = std::sqrt(std::fabs(p1 * p1 + q2 * q2 + w * w));
    const float r11 = std::sqrt(std::fabs(p1 * p1 + q1 * q1 + w * w));
    const float arg = (p2 * q2) / (w * r22);
    const float ratio = ((p2 + r21) * (p1 + r12)) / ((p1 + r11) * (p2 + r22));
    if (!atanFound && nearHalfway(std::atan(static_cast<double>(arg)))) {
      s.push_back({p1, p2, q1, q2, w});
      atanFound = true;
    }
    if (!logFound && nearHalfway(std::log(static_cast<double>(ratio)))) {
      s.push_back({p1, p2, q1, q2, w});
      logFound = true;
    }
  }
  EXPECT_TRUE(atanFound && logFound);
  return s;
}

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

// Every batch kernel gives every sample the bits of FaceTermsAt, whatever
// the batch length (partial last vectors included) and wherever the
// sample sits in the batch.
TEST(FaceTermsBatch, EveryInstructionSetGivesTheBitsOfTheScalarKernel) {
  const std::vector<std::array<float, 5>> samples = BatchSamples();
  std::vector<VectorIsa> isas = {VectorIsa::None};
  if (DetectedVectorIsa() >= VectorIsa::Avx2) isas.push_back(VectorIsa::Avx2);
  if (DetectedVectorIsa() >= VectorIsa::Avx512) isas.push_back(VectorIsa::Avx512);
  for (VectorIsa isa : isas) {
    for (long offset : {0L, 1L, 7L}) {
      for (long n : {1L, 5L, 8L, 15L, 16L, 17L, 40L, static_cast<long>(samples.size())}) {
        if (offset + n > static_cast<long>(samples.size())) continue;
        FaceBatchBuffers buf(n);
        for (long s = 0; s < n; ++s) {
          const auto& v = samples[static_cast<std::size_t>(offset + s)];
          buf.Set(s, v[0], v[1], v[2], v[3], v[4]);
        }
        FaceTermsBatch(isa, n, buf.View());
        for (long s = 0; s < n; ++s) {
          const auto& v = samples[static_cast<std::size_t>(offset + s)];
          const FaceTerms t = FaceTermsAt(v[0], v[1], v[2], v[3], v[4]);
          const auto i = static_cast<std::size_t>(s);
          const auto where = [&] {
            return testing::Message() << "isa " << static_cast<int>(isa) << ", sample "
                                      << offset + s << ": " << v[0] << " " << v[1] << " "
                                      << v[2] << " " << v[3] << " " << v[4];
          };
          ASSERT_EQ(Bits(buf.Lp[i]), Bits(t.Lp)) << where();
          ASSERT_EQ(Bits(buf.Lq[i]), Bits(t.Lq)) << where();
          ASSERT_EQ(Bits(buf.W[i]), Bits(t.W)) << where();
        }
      }
    }
  }
}

// The vector fills of a row of faces write the inputs of the scalar fill,
// whatever the row length, and leave no spill of one face in the next.
TEST(FillFaceRow, EveryInstructionSetWritesTheScalarInputs) {
  using R = RowInput;
  const RowFace faces[3] = {
      {{R::kX, 0}, {R::kNegX, 0}, {R::kXMinusC, 3.7f}, {R::kCMinusX, -1.25f}, {R::kConst, 0.1f}},
      {{R::kConst, -2.0f}, {R::kX, 0}, {R::kCMinusX, 1e-3f}, {R::kXMinusC, 7e5f}, {R::kNegX, 0}},
      {{R::kNegX, 0}, {R::kConst, 5.0f}, {R::kX, 0}, {R::kX, 0}, {R::kXMinusC, 0.3f}},
  };
  for (VectorIsa isa : {VectorIsa::Avx2, VectorIsa::Avx512}) {
    if (DetectedVectorIsa() < isa) continue;
    for (long n : {1L, 7L, 8L, 16L, 17L, 100L}) {
      for (float ox : {-0.0f, 12.375f, -1e4f}) {
        FaceBatchBuffers want(3 * n), got(3 * n);
        FillFaceRow(VectorIsa::None, n, 0.7f, ox, faces, 3, want.View());
        FillFaceRow(isa, n, 0.7f, ox, faces, 3, got.View());
        for (long s = 0; s < 3 * n; ++s) {
          const auto i = static_cast<std::size_t>(s);
          ASSERT_EQ(Bits(got.P1[i]), Bits(want.P1[i])) << n << " " << s;
          ASSERT_EQ(Bits(got.P2[i]), Bits(want.P2[i])) << n << " " << s;
          ASSERT_EQ(Bits(got.Q1[i]), Bits(want.Q1[i])) << n << " " << s;
          ASSERT_EQ(Bits(got.Q2[i]), Bits(want.Q2[i])) << n << " " << s;
          ASSERT_EQ(Bits(got.Wn[i]), Bits(want.Wn[i])) << n << " " << s;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv
