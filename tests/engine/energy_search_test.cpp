// The vector energy search chooses exactly the scalar search's direction,
// with the scalar energy's bits, on every instruction set the processor
// has: random elements and fields, and the cases full of exact ties.
#include "engine/energy_search.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/demag_factors.h"
#include "engine/static_solver.h"
#include "engine/table_update.h"
#include "model/element.h"
#include "support/clean_program.h"

namespace qv {
namespace {

const bool registered = (test::AddProgramReset([] { SolverSpeed = SolverSpeedSettings{}; }), true);

// A solved element with the tables of factors (Nx, Ny, Nz) and the frame
// field direction (d1, d2, d3), NAxis as the solver sets it.
ElemRec Element(float Nx, float Ny, float Nz, float d1, float d2, float d3, float Ms = 800) {
  ElemRec e;
  e.MagnetType = kMagnetic;
  e.Ms = Ms;
  e.Nx = Nx, e.Ny = Ny, e.Nz = Nz;
  const EasyAxisFrame frame = EasyAxisFrameOf(Nx, Ny, Nz);
  FillSelfEnergy(frame, e.SelfEnergy);
  if (Nz < Ny && Nz < Nx) {
    e.NAxis1 = Nz, e.NAxis2 = Nx, e.NAxis3 = Ny;
  } else if (Ny < Nx && Ny < Nz) {
    e.NAxis1 = Ny, e.NAxis2 = Nx, e.NAxis3 = Nz;
  } else {
    e.NAxis1 = Nx, e.NAxis2 = Ny, e.NAxis3 = Nz;
  }
  e.HDir1 = d1, e.HDir2 = d2, e.HDir3 = d3;
  CalcFieldTable(e);
  return e;
}

struct Case {
  ElemRec e;
  float k, r;
};

// Random shapes, field directions and strengths, and the degenerate ones:
// a cube (equal factors), fields along the frame axes and on the diagonal
// (energies equal at many candidates), no field, no Ms, an infinite and a
// NaN field (every energy -inf / NaN at once), tables above the coarse
// limit.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  std::mt19937 rng(27);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  const float fourPi = static_cast<float>(16.0 * std::atan(1.0));
  for (int n = 0; n < 300; ++n) {
    const float a = u(rng) + 0.01f, b = u(rng) + 0.01f, c = u(rng) + 0.01f;
    const float s = fourPi / (a + b + c);
    float d1 = u(rng), d2 = u(rng), d3 = u(rng);
    const float dn = std::sqrt(d1 * d1 + d2 * d2 + d3 * d3);
    d1 /= dn, d2 /= dn, d3 /= dn;
    const float r = n % 3 == 0 ? u(rng) * 0.01f : u(rng) * 3.0f;  // H / Ms
    cases.push_back({Element(a * s, b * s, c * s, d1, d2, d3), 1.0f, r});
  }
  const float third = fourPi / 3;
  const float axes[][3] = {{1, 0, 0},
                           {0, 1, 0},
                           {0, 0, 1},
                           {0.57735027f, 0.57735027f, 0.57735027f},
                           {0.70710677f, 0.70710677f, 0}};
  for (const auto& d : axes) {
    for (float r : {0.0f, 0.5f, 2.0f}) {
      cases.push_back({Element(third, third, third, d[0], d[1], d[2]), 1.0f, r});
      cases.push_back({Element(1.22474f, 1.22474f, 10.11689f, d[0], d[1], d[2]), 1.0f, r});
      cases.push_back({Element(1.76388f, 5.40125f, 5.40125f, d[0], d[1], d[2]), 1.0f, r});
    }
    cases.push_back({Element(1.76388f, 5.40125f, 5.40125f, d[0], d[1], d[2], 0), 0.0f, 100.0f});
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  cases.push_back({Element(1.76388f, 5.40125f, 5.40125f, 1, 0, 0), 1.0f, inf});
  cases.push_back({Element(1.76388f, 5.40125f, 5.40125f, 0.6f, 0.8f, 0), 1.0f, nan});
  ElemRec high = Element(1.76388f, 5.40125f, 5.40125f, 0, 1, 0);
  for (float& v : high.SelfEnergy.v) v = 2e12f;  // no node up to 1e12
  cases.push_back({high, 1.0f, 1.0f});
  return cases;
}

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(EnergySearchTest, VectorStagesChooseTheScalarDirection) {
  const VectorIsa detected = DetectedVectorIsa();
  if (detected == VectorIsa::None) GTEST_SKIP() << "no AVX2 or AVX-512 on this processor";
  const std::vector<Case> cases = Cases();
  for (int isa = 1; isa <= static_cast<int>(detected); ++isa) {
    for (std::size_t n = 0; n < cases.size(); ++n) {
      const Case& c = cases[n];
      for (int16_t h : {int16_t{1}, int16_t{-1}}) {
        const HemisphereBest s = SearchHemisphere(VectorIsa::None, c.e, c.k, c.r, h);
        const HemisphereBest v = SearchHemisphere(static_cast<VectorIsa>(isa), c.e, c.k, c.r, h);
        EXPECT_EQ(v.P, s.P) << "isa " << isa << ", case " << n << ", h " << h;
        EXPECT_EQ(v.A, s.A) << "isa " << isa << ", case " << n << ", h " << h;
        EXPECT_EQ(Bits(v.Emin), Bits(s.Emin)) << "isa " << isa << ", case " << n << ", h " << h;
      }
    }
  }
}

// The whole minimum, hemisphere flips included, through the solver's
// kernel setting.
TEST(EnergySearchTest, FindEnergyMinIsTheSameOnBothKernels) {
  test::ResetProgram();
  ASSERT_EQ(SolverSpeedSettings{}.kernel, SearchKernel::Vector);
  for (const Case& c : Cases()) {
    for (int16_t start : {int16_t{1}, int16_t{-1}}) {
      const float H = c.k == 0 ? c.r : c.r * c.e.Ms;
      float out[2][3];
      int16_t h[2] = {start, start};
      for (int kernel = 0; kernel < 2; ++kernel) {
        SolverSpeed.kernel = static_cast<SearchKernel>(kernel);
        FindEnergyMin(H, out[kernel][2], out[kernel][1], out[kernel][0], c.e, h[kernel]);
      }
      EXPECT_EQ(h[1], h[0]);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(out[1][i]), Bits(out[0][i])) << i;
    }
  }
  test::ResetProgram();
}

}  // namespace
}  // namespace qv
