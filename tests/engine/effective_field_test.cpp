/*
 * Checks one element's effective field against sums worked by hand: the applied, pinning and
 * anisotropy terms, the interaction field from a source's face charges, the current and exchange
 * terms, and the skipping of list entries that name no element. It then checks the soft-magnet
 * moment update in each permeability mode. Each fixture test builds groups and elements with
 * AddGroup and AddElem, sets record fields by hand and calls CalcEffectiveField.
 */
#include "engine/effective_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/current_field.h"
#include "engine/device_preprocess.h"
#include "engine/interaction_table.h"
#include "engine_fixture.h"

namespace qv {
namespace {

using test::AddElem;
using test::AddGroup;
using test::El;

class EffectiveFieldTest : public test::EngineTest {};

TEST_F(EffectiveFieldTest, LoneElementFeelsAppliedPinningAndAnisotropy) {
  const int g = AddGroup();
  AddElem(g, 10, 10, 10);
  ElemRec& e = El(g, 0);
  e.HApplX = 1, e.HApplY = 2, e.HApplZ = 3;
  e.PinField = 10, e.PinPolar = 90, e.PinAzim = 90;  // along +y
  e.AnisField = 20, e.AnisPolar = 0;                 // easy axis z
  e.Mx = 0.6f, e.My = 0, e.Mz = 0.8f;
  CalcEffectiveField(e);
  EXPECT_EQ(e.HIntX, 0.0f);
  EXPECT_EQ(e.HCurY, 0.0f);
  EXPECT_EQ(e.HExchZ, 0.0f);
  EXPECT_NEAR(e.HPinX, 0, 1e-5);
  EXPECT_NEAR(e.HPinY, 10, 1e-5);
  EXPECT_NEAR(e.HPinZ, 0, 1e-5);
  // Anisotropy is 20 x (u . m) with u = z and m_z = 0.8, which gives 16 along z.
  EXPECT_NEAR(e.HAnisZ, 16, 1e-5);  // Hk (u . m) u
  EXPECT_EQ(e.HAnisX, 0.0f);
  // Sum per axis: x is 1 + 0, y is 2 + 10, z is 3 + 16.
  EXPECT_NEAR(e.HSumX, 1, 1e-5);
  EXPECT_NEAR(e.HSumY, 12, 1e-5);
  EXPECT_NEAR(e.HSumZ, 19, 1e-5);

  // With all three Cond flags at 1, the sum is zero on each axis, yet each term is still computed.
  e.CondX = e.CondY = e.CondZ = 1;
  CalcEffectiveField(e);
  EXPECT_EQ(e.HSumX, 0.0f);
  EXPECT_EQ(e.HSumY, 0.0f);
  EXPECT_EQ(e.HSumZ, 0.0f);
  EXPECT_NEAR(e.HPinY, 10, 1e-5);  // the terms keep their values
  EXPECT_NEAR(e.HAnisZ, 16, 1e-5);
}

TEST_F(EffectiveFieldTest, InteractionUsesFaceChargesAndSoftMs) {
  const int g = AddGroup();
  AddElem(g, 1, 1, 1, kMagnetic, 0, 0, 0);
  AddElem(g, 1, 1, 1, kSoftMagnet, 1.5f, 0, 0);
  GeometryChanged = -1;
  CalcInteractionTable(g, 0);
  ElemRec& s = El(g, 1);
  s.Mx = 1, s.My = 0, s.Mz = 0;
  s.Ms = 800, s.SoftMs = 100;  // a Soft Magnet acts with SoftMs
  CalcEffectiveField(El(g, 0));
  // The source's charge magnitude, 100, is SoftMs times Mx, placed on its two x faces.
  const auto& c = El(g, 0).Interactions[1].Coef;
  // Charges -100 on face 1 (x = 0) and +100 on face 3 (x = Lx).
  const float want = -100.0f * c[1] + 100.0f * c[7];
  EXPECT_FLOAT_EQ(El(g, 0).HIntX, want);
  EXPECT_GT(El(g, 0).HIntX, 0.0f);  // the field of a +x magnet beside it along x
  s.MagnetType = kMagnetic;
  CalcEffectiveField(El(g, 0));
  // As a plain magnet the source acts with Ms 800, eight times SoftMs 100, so the field scales by
  // 8.
  EXPECT_FLOAT_EQ(El(g, 0).HIntX, 8 * want);
}

TEST_F(EffectiveFieldTest, CurrentAndExchangeTerms) {
  const int g = AddGroup();
  AddElem(g, 10, 10, 10, kMagnetic, 0, 0, 0);
  AddElem(g, 10, 10, 10, kNonmagnetic, 0, 0, 10);
  AddElem(g, 10, 10, 10, kMagnetic, 0, 0, 20);
  CalcOverlapLists();
  // Written after CalcOverlapLists; the current term traces as Current 4 x CurShare 0.25 x HPerMaX
  // 0.5 = 0.5.
  El(g, 0).Overlaps[2].HPerMaX = 0.5f;
  El(g, 1).Current = 4, El(g, 1).CurShare = 0.25f;
  El(g, 2).Mx = 0, El(g, 2).My = 1, El(g, 2).Mz = 0;
  // Entries 1 and 2 couple to element 2, and entry 3 to element 9, which the three-element group
  // lacks.
  El(g, 0).XCouplings = {XCouplingRec{}, NewXCoupling(2, 0), NewXCoupling(2, 0), NewXCoupling(9, 0)};
  El(g, 0).NumXC = 3;
  El(g, 0).XCouplings[1].Field = 30, El(g, 0).XCouplings[1].Overlap = 0.5f;
  El(g, 0).XCouplings[2].Field = 30, El(g, 0).XCouplings[2].Active = 0;
  CalcAllXCOverlaps();  // the inactive coupling's overlap becomes 0
  // Restored after CalcAllXCOverlaps so that coupling 1 still carries overlap 0.5.
  El(g, 0).XCouplings[1].Overlap = 0.5f;
  El(g, 0).XCouplings[3].Field = 1000, El(g, 0).XCouplings[3].Overlap = 1;  // no such partner
  CalcEffectiveField(El(g, 0));
  EXPECT_EQ(El(g, 0).HCurX, 0.5f);  // 4 mA x 0.25 x 0.5, unconverted
  // Only coupling 1 contributes: 30 x 0.5 x My 1 = 15.
  EXPECT_EQ(El(g, 0).HExchY, 15.0f);
  EXPECT_EQ(El(g, 0).HExchX, 0.0f);
}

TEST_F(EffectiveFieldTest, ListSourcesOutsideTheDesignAreSkipped) {
  const int g = AddGroup();
  AddElem(g, 10, 10, 10);
  ElemRec& e = El(g, 0);
  // Source group 4 does not exist, the count exceeds the list and SrcElem is negative, so both
  // fields stay exactly zero.
  e.Interactions.resize(2);
  e.Interactions[1].SrcGroup = 4;
  e.Interactions[1].Coef.fill(1);
  e.NumInteractions = 5;  // more than the list holds
  e.Overlaps.resize(2);
  e.Overlaps[1].SrcElem = -3;
  e.Overlaps[1].HPerMaX = 1;
  e.NumOverlaps = 1;
  CalcEffectiveField(e);
  EXPECT_EQ(e.HIntX, 0.0f);
  EXPECT_EQ(e.HCurX, 0.0f);
}

struct PermCase {
  const char* name;
  int16_t mode;
  float permeability, ms;
  float hx, hy, hz;
  float mx, my, mz, softMs;
};

TEST(UpdatePermMag, Modes) {
  // chi = (mu - 1) / 4 pi for mu 2; with N = 2 and H = 3 along y, the normal case expects chi H /
  // (1 + N chi).
  const double chi = (2.0 - 1.0) / (4 * std::numbers::pi);
  const float m2 = static_cast<float>(chi * 3 / (1 + 2 * chi));  // N = 2, H = 3
  const PermCase cases[] = {
      {"+inf at 0.5", kPermPlusInfinity, 0, 800, 0.5f, 0, 0, 0, 0, 0, 800},
      {"+inf at 0.6", kPermPlusInfinity, 0, 800, 0, 0.6f, 0, 0, 1, 0, 800},
      {"-inf", kPermMinusInfinity, 0, 800, 0, 0, 5, 0, 0, -1, 800},
      {"normal mu 1", kPermNormal, 1, 800, 5, 5, 5, 0, 0, 0, 0},
      {"normal", kPermNormal, 2, 800, 0, 3, 0, 0, 1, 0, m2},
      {"normal capped", kPermNormal, 1000, 10, 0, 0, -1000, 0, 0, -1, 10},
      {"normal negative Ms", kPermNormal, 1000, -10, 0, 0, 1000, 0, 0, 1, -10},
  };
  for (const PermCase& c : cases) {
    ElemRec e;
    e.MagnetType = kSoftMagnet;
    e.PermMode = c.mode;
    e.Permeability = c.permeability;
    e.Ms = c.ms;
    e.Nx = e.Ny = e.Nz = 2;
    e.Mx = e.My = e.Mz = 0.5f;
    const float hx = c.hx, hy = c.hy, hz = c.hz;
    UpdatePermMag(hx, hy, hz, e);
    EXPECT_NEAR(e.Mx, c.mx, 1e-6) << c.name;
    EXPECT_NEAR(e.My, c.my, 1e-6) << c.name;
    EXPECT_NEAR(e.Mz, c.mz, 1e-6) << c.name;
    // The tolerance scales with SoftMs and has a floor of 1e-7, so cases expecting 0 still get a
    // margin.
    EXPECT_NEAR(e.SoftMs, c.softMs, 1e-5 * std::fabs(c.softMs) + 1e-7) << c.name;
  }
}

// With arguments (chi, N, H, Ms) and 1 + N chi zero, the result is Ms when chi H < 0, -Ms when chi
// H > 0, and 0 when H is 0.
TEST(UpdatePermMag, ComponentWithZeroDenominatorTakesMsBySign) {
  // 1 + N chi = 0 for N = 4, chi = -0.25.
  EXPECT_EQ(PermComponent(-0.25, 4, 3, -7), -7.0);   // chi H < 0
  EXPECT_EQ(PermComponent(-0.25, 4, -3, -7), 7.0);
  EXPECT_EQ(PermComponent(-0.25, 4, 0, 7), 0.0);
  EXPECT_EQ(PermComponent(0.5, 2, 4, 7), 1.0);        // 0.5 x 4 / 2
}

}  // namespace
}  // namespace qv
