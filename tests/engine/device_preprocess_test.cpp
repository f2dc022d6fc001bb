/*
 * Tests the preprocessing steps that run before a solve. Elements are placed in stacks and groups
 * are chained, and shared faces are measured for exchange coupling. GMR coupling factors, current
 * shares, volume fractions and the group magnetization, GMR and AMR scales are computed. Each test
 * builds groups with the fixture, calls one step or RecalcGroupData, and compares exact values.
 * Unusable edges, NaN sizes and partners outside the design always come out as zero.
 */
#include "engine/device_preprocess.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine_fixture.h"

namespace qv {
namespace {

using test::AddElem;
using test::AddGroup;
using test::El;
using test::Grp;

class PreprocessTest : public test::EngineTest {};

TEST_F(PreprocessTest, ElementsStackAndGroupsChain) {
  // The group's arguments give its origin, so the first element sits at (1, 2, 3).
  const int g0 = AddGroup(1, 2, 3);
  AddElem(g0, 10, 10, 5);
  AddElem(g0, 10, 10, 7);
  El(g0, 1).RelX = 4;
  // A group with no elements still adds its offset, here 100 in z, to whatever comes after it.
  const int empty = AddGroup(0, 0, 100);  // an empty group only shifts
  (void)empty;
  const int g2 = AddGroup(0, 0, 0);
  AddElem(g2, 10, 10, 2);
  El(g2, 0).RelY = -1;
  // Each element sits on the top face of the one before it, offset by RelX and RelY. Group g2
  // starts from the last placed element: x 5, y 2 - 1 = 1, z 3 + 5 + 7 + 100 = 115.
  PlaceElements();
  struct Want {
    int g, e;
    float x, y, z;
  } want[] = {
      {0, 0, 1, 2, 3},
      {0, 1, 5, 2, 8},           // on the first one's top face, shifted by RelX
      {2, 0, 5, 1, 8 + 7 + 100},  // top of the last element, through the empty group
  };
  for (const Want& w : want) {
    EXPECT_EQ(El(w.g, w.e).AbsX, w.x);
    EXPECT_EQ(El(w.g, w.e).AbsY, w.y);
    EXPECT_EQ(El(w.g, w.e).AbsZ, w.z);
  }
}

// The arguments are start and length pairs, so (0, 10) and (5, 10) are [0, 10] and [5, 15], which
// share 5.
TEST(IntervalOverlap, CommonLength) {
  EXPECT_EQ(IntervalOverlap(0, 10, 5, 10), 5.0f);
  EXPECT_EQ(IntervalOverlap(0, 10, 10, 3), 0.0f);   // touching
  EXPECT_EQ(IntervalOverlap(0, 10, 20, 3), 0.0f);   // disjoint
  EXPECT_EQ(IntervalOverlap(2, 3, 0, 10), 3.0f);    // inside
}

// Overlap is the fraction of element 0's face shared with the partner in the coupling's plane, and
// an inactive coupling gives 0. Element 4 touches only along x, so it shares nothing in the x-y
// plane but shares the whole y-z face.
TEST_F(PreprocessTest, CouplingFactors) {
  const int g = AddGroup();
  AddElem(g, 10, 10, 2, kMagnetic, 0, 0, 0);
  AddElem(g, 20, 20, 2, kMagnetic, -5, -5, 2);   // covers the first one's x-y face
  AddElem(g, 10, 10, 2, kMagnetic, 5, 0, 4);     // half of it in x
  AddElem(g, 10, 10, 2, kNonmagnetic, 0, 0, 6);
  AddElem(g, 10, 10, 2, kMagnetic, 10, 0, 0);    // touches along x
  ElemRec& e = El(g, 0);
  struct XCase {
    int16_t partner, plane, active;
    float overlap;
  } xc[] = {
      {1, kPlaneXY, 1, 1.0f}, {2, kPlaneXY, 1, 0.5f}, {2, kPlaneXY, 0, 0.0f},
      {4, kPlaneXY, 1, 0.0f}, {4, kPlaneYZ, 1, 1.0f}, {2, kPlaneZX, 1, 0.0f},
  };
  for (const XCase& c : xc) {
    XCouplingRec rec = NewXCoupling(c.partner, 0);
    rec.Plane = c.plane;
    rec.Active = c.active;
    // The preset 9 shows that every case overwrites Overlap.
    rec.Overlap = 9;
    CalcXCOverlap(e, rec);
    EXPECT_EQ(rec.Overlap, c.overlap) << "partner " << c.partner << " plane " << c.plane;
  }
  struct GCase {
    int16_t partner;
    float ratio, factor;
  } gc[] = {{1, 100, 1.0f}, {2, 50, 0.25f}, {3, 100, 0.0f}};
  for (const GCase& c : gc) {
    GCouplingRec rec = NewGCoupling(c.partner, 0);
    rec.Ratio = c.ratio;
    rec.Active = 0;  // not consulted
    CalcGCFactor(e, rec);
    EXPECT_EQ(rec.Factor, c.factor) << "partner " << c.partner;
  }
}

TEST_F(PreprocessTest, PartnerOutsideTheDesignCountsAsAbsent) {
  const int g = AddGroup();
  AddElem(g, 10, 10, 2);
  // The pairs are (group, element) but are passed element first. An element index past the end, a
  // missing group or a negative index all clear the preset 7 to 0.
  for (auto [pg, pe] : {std::pair<int16_t, int16_t>{0, 5}, {3, 0}, {-1, 0}, {0, -2}}) {
    XCouplingRec x = NewXCoupling(pe, pg);
    x.Overlap = 7;
    CalcXCOverlap(El(g, 0), x);
    EXPECT_EQ(x.Overlap, 0.0f);
    GCouplingRec c = NewGCoupling(pe, pg);
    c.Factor = 7;
    CalcGCFactor(El(g, 0), c);
    EXPECT_EQ(c.Factor, 0.0f);
  }
}

TEST(NewCouplings, Defaults) {
  const XCouplingRec x = NewXCoupling(4, 2);
  EXPECT_EQ(x.PartnerElem, 4);
  EXPECT_EQ(x.PartnerGroup, 2);
  EXPECT_EQ(x.Plane, kPlaneXY);
  EXPECT_EQ(x.Active, 1);
  EXPECT_EQ(x.Overlap, 0.0f);
  EXPECT_EQ(x.Field, 0.0f);
  const GCouplingRec g = NewGCoupling(4, 2);
  EXPECT_EQ(g.PartnerElem, 4);
  EXPECT_EQ(g.PartnerGroup, 2);
  EXPECT_EQ(g.Ratio, 100.0f);
  EXPECT_EQ(g.Active, 1);
  EXPECT_EQ(g.Factor, 0.0f);
  EXPECT_EQ(g.Reserved2, 0.0f);
}

// The vectors run in parallel, one entry per element.
struct ShareCase {
  const char* name;
  int16_t circuit;
  std::vector<float> resistivity;
  std::vector<float> length;
  std::vector<int16_t> common;
  std::vector<float> share;
};

// Serial gives every element 1. In parallel, zero-resistivity elements split the whole current and
// finite ones get 0, and shares are otherwise proportional to 1 / length, giving 1/3 and 2/3. An
// element with CurCommon 0 takes the full current while the others split it.
TEST_F(PreprocessTest, CurrentShares) {
  const ShareCase cases[] = {
      {"serial", kCircuitSerial, {75, 0, 75}, {10, 10, 10}, {-1, 0, -1}, {1, 1, 1}},
      {"parallel zeros", kCircuitParallel, {0, 0, 75}, {10, 10, 10}, {-1, -1, -1}, {0.5f, 0.5f, 0}},
      {"parallel equal", kCircuitParallel, {75, 75}, {10, 10}, {-1, -1}, {0.5f, 0.5f}},
      {"double length", kCircuitParallel, {75, 75}, {20, 10}, {-1, -1}, {1.0f / 3, 2.0f / 3}},
      {"off the circuit", kCircuitParallel, {75, 0, 75}, {10, 10, 10}, {-1, 0, -1}, {0.5f, 1, 0.5f}},
  };
  for (const ShareCase& c : cases) {
    // Each case rebuilds the design from nothing, because the fixture resets only between tests.
    ProbDef.NumGroups = 0;
    ProbDef.Groups.clear();
    const int g = AddGroup();
    Grp(g).CircuitType = c.circuit;
    for (std::size_t i = 0; i < c.share.size(); ++i) {
      const int e = AddElem(g, c.length[i], 5, 2);
      El(g, e).Resistivity = c.resistivity[i];
      El(g, e).CurCommon = c.common[i];
    }
    CalcGrpCurrentShares(Grp(g));
    for (std::size_t i = 0; i < c.share.size(); ++i) {
      EXPECT_NEAR(El(g, static_cast<int>(i)).CurShare, c.share[i], 1e-6) << c.name << " element " << i;
    }
  }
}

TEST_F(PreprocessTest, CurrentSharesUseTheAxisLength) {
  const int g = AddGroup();
  AddElem(g, 10, 20, 5);  // along y: length 20, section 5 x 10
  AddElem(g, 10, 20, 5);  // along z: length 5, section 20 x 10
  El(g, 0).CurAxis = 1;
  El(g, 1).CurAxis = 2;
  // CurAxis 1 uses W as the length and L x T as the section, while 2 uses T with L x W. With equal
  // resistivity, 50/20 = 2.5 and 200/5 = 40.
  CalcGrpCurrentShares(Grp(g));
  // Conductances 50/20 and 200/5 (per resistivity): 2.5 : 40.
  EXPECT_NEAR(El(g, 0).CurShare, 2.5 / 42.5, 1e-6);
  EXPECT_NEAR(El(g, 1).CurShare, 40 / 42.5, 1e-6);
}

TEST_F(PreprocessTest, VolumeFractionsAndScales) {
  const int g = AddGroup();
  AddElem(g, 10, 10, 10, kMagnetic);      // 1000
  AddElem(g, 10, 10, 30, kFixedMagnet);   // 3000
  AddElem(g, 10, 10, 10, kSoftMagnet);    // not counted
  AddElem(g, 10, 10, 10, kNonmagnetic);
  El(g, 0).Ms = 800, El(g, 1).Ms = 400;
  El(g, 2).VolFraction = 9;
  El(g, 0).AmrRatio = -3, El(g, 3).AmrRatio = 50;  // a Nonmagnetic AMR is ignored
  El(g, 0).GCouplings = {GCouplingRec{}, NewGCoupling(1, 0), NewGCoupling(3, 0), NewGCoupling(7, 0)};
  El(g, 0).NumGC = 3;
  El(g, 0).GCouplings[1].Ratio = -150;
  El(g, 0).GCouplings[2].Ratio = 900;  // to a Nonmagnetic partner
  El(g, 0).GCouplings[3].Ratio = 900;  // to no element
  // Only kMagnetic and kFixedMagnet volumes count, giving 1000 and 3000 and thus 0.25 and 0.75,
  // while the soft element keeps its preset 9. MScale is the volume-weighted Ms: 0.25 * 800 + 0.75
  // * 400 = 500.
  RecalcGroupData();
  EXPECT_EQ(El(g, 0).VolFraction, 0.25f);
  EXPECT_EQ(El(g, 1).VolFraction, 0.75f);
  EXPECT_EQ(El(g, 2).VolFraction, 9.0f);
  EXPECT_EQ(Grp(g).MScale, 500.0f);
  // The counted ratios scale by 1/100: |-150| gives 1.5 and |-3| gives 0.03. Couplings to
  // Nonmagnetic or missing partners are left out.
  EXPECT_EQ(Grp(g).GmrScale, 1.5f);
  EXPECT_EQ(Grp(g).AmrScale, 0.03f);
  EXPECT_EQ(El(g, 0).GCouplings[1].Factor, -1.5f);  // full x-y cover, Ratio -150
}

// A group with no counted volume leaves MScale and fractions as they were. A group whose magnetic
// Ms is 0 gets MScale 1, and its GMR and AMR scales come out 0.
TEST_F(PreprocessTest, GroupsWithoutMagneticVolumeOrMagnetization) {
  const int soft = AddGroup();
  AddElem(soft, 10, 10, 10, kSoftMagnet);
  Grp(soft).MScale = 7;
  El(soft, 0).VolFraction = 3;
  const int zero = AddGroup();
  AddElem(zero, 10, 10, 10, kMagnetic);
  El(zero, 0).Ms = 0;
  CalcAllVolFractions();
  EXPECT_EQ(Grp(soft).MScale, 7.0f);
  EXPECT_EQ(El(soft, 0).VolFraction, 3.0f);
  EXPECT_EQ(Grp(zero).MScale, 1.0f);
  CalcGroupGmrScale();
  CalcGroupAmrScale();
  EXPECT_EQ(Grp(soft).GmrScale, 0.0f);
  EXPECT_EQ(Grp(zero).AmrScale, 0.0f);
}

TEST_F(PreprocessTest, UnusableEdgesGetZeroSharesFractionsAndFactors) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int g = AddGroup();
  AddElem(g, 10, 10, 10);
  AddElem(g, 10, 0, 10);   // zero width
  AddElem(g, nan, 10, 10);
  El(g, 1).Resistivity = 0;
  // The zero-width and NaN-length elements get no current, so the valid element carries all of it.
  CalcGrpCurrentShares(Grp(g));
  EXPECT_EQ(El(g, 0).CurShare, 1.0f);
  EXPECT_EQ(El(g, 1).CurShare, 0.0f);
  EXPECT_EQ(El(g, 2).CurShare, 0.0f);
  CalcGrpVolFractions(Grp(g));
  EXPECT_EQ(El(g, 0).VolFraction, 1.0f);
  EXPECT_EQ(El(g, 1).VolFraction, 0.0f);
  EXPECT_EQ(El(g, 2).VolFraction, 0.0f);
  // Only the valid element counts, so MScale equals its Ms of 800.
  EXPECT_EQ(Grp(g).MScale, 800.0f);
  XCouplingRec x = NewXCoupling(0, 0);
  CalcXCOverlap(El(g, 1), x);
  EXPECT_EQ(x.Overlap, 0.0f);
  GCouplingRec c = NewGCoupling(2, 0);
  CalcGCFactor(El(g, 0), c);
  EXPECT_EQ(c.Factor, 0.0f);
}

}  // namespace
}  // namespace qv
