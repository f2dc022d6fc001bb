#include "engine/interaction_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/design_access.h"
#include "engine_fixture.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::AddElem;
using test::AddGroup;
using test::El;
using test::Near;

class InteractionTest : public test::EngineTest {
 protected:
  // Records every Prev field as a completed table update would.
  static void RecordPrev() {
    for (int g = 0; g < GroupCount(); ++g) {
      for (int e = 0; e < GroupElemCount(g); ++e) {
        ElemRec& el = El(g, e);
        el.PrevLength = el.Length, el.PrevWidth = el.Width, el.PrevThickness = el.Thickness;
        el.PrevAbsX = el.AbsX, el.PrevAbsY = el.AbsY, el.PrevAbsZ = el.AbsZ;
      }
    }
  }
  static long BuildAll() {
    const long before = TableCounts.interactionEntries;
    for (int g = 0; g < GroupCount(); ++g) {
      for (int e = 0; e < GroupElemCount(g); ++e) CalcInteractionTable(g, e);
    }
    return TableCounts.interactionEntries - before;
  }
};

// Coefficient m = 3 (f - 1) + c.
float Coef(const ElemRec& e, int entry, int face, int comp) {
  return e.Interactions[static_cast<std::size_t>(entry)]
      .Coef[static_cast<std::size_t>(3 * (face - 1) + comp)];
}

TEST_F(InteractionTest, TwoUnitCubes) {
  const int g = AddGroup();
  AddElem(g, 1, 1, 1, kMagnetic, 0, 0, 0);     // target, the smaller x
  AddElem(g, 1, 1, 1, kMagnetic, 1.5f, 0, 0);  // source, a 0.5 gap along x
  EXPECT_EQ(CalcInteractionTable(g, 0), Outcome::Done);
  const ElemRec& t = El(g, 0);
  ASSERT_EQ(t.NumInteractions, 1);
  EXPECT_EQ(t.Interactions[1].SrcGroup, 0);
  EXPECT_EQ(t.Interactions[1].SrcElem, 1);
  struct Expect {
    int face, comp;
    double value;
  } expected[] = {
      {1, 1, -0.79074}, {2, 1, -0.38630}, {3, 1, -0.23471}, {4, 1, -0.38630}, {5, 1, -0.38630},
      {6, 1, -0.38630}, {2, 2, 0.13901},  {4, 2, -0.13901}, {5, 3, -0.13901}, {6, 3, 0.13901},
      {1, 2, 0},        {1, 3, 0},        {2, 3, 0},        {3, 2, 0},        {3, 3, 0},
      {4, 3, 0},        {5, 2, 0},        {6, 2, 0},
  };
  for (const Expect& x : expected) {
    EXPECT_TRUE(Near(Coef(t, 1, x.face, x.comp), x.value))
        << "face " << x.face << " comp " << x.comp;
  }
}

TEST_F(InteractionTest, TargetCoincidingWithItsSourceGetsAQuarterOfTheSolidAngle) {
  // The field of each face averaged over the prism's own samples: 4 pi / 6
  // along the outward normal's opposite for each face of a cube.
  const TargetSamples s = TargetSamplesOf(4, 4, 4);
  std::array<float, 19> coef{};
  ASSERT_TRUE(ComputeInteractionCoefs(s, 0, 0, 0, 4, 4, 4, nullptr, coef, FaceKernel::Vector));
  const double q = 4 * std::numbers::pi / 6;
  const double normalComp[7][2] = {{}, {1, q}, {2, q}, {1, -q}, {2, -q}, {3, -q}, {3, q}};
  for (int f = 1; f <= 6; ++f) {
    for (int c = 1; c <= 3; ++c) {
      const double want = c == normalComp[f][0] ? normalComp[f][1] : 0.0;
      EXPECT_TRUE(Near(coef[static_cast<std::size_t>(3 * (f - 1) + c)], want)) << f << ", " << c;
    }
  }
}

TEST_F(InteractionTest, WhoIsASourceAndWhoGetsAList) {
  const int g = AddGroup();
  AddElem(g, 1, 1, 1, kMagnetic);
  AddElem(g, 1, 1, 1, kFixedMagnet, 0, 0, 2);
  AddElem(g, 1, 1, 1, kNonmagnetic, 0, 0, 4);
  AddElem(g, 1, 1, 1, kSoftMagnet, 0, 0, 6);
  const int g2 = AddGroup();
  AddElem(g2, 1, 1, 1, kMagnetic, 0, 0, 8);
  BuildAll();
  // Magnetic target: sources fixed (0,1), soft (0,3), magnetic (1,0).
  ASSERT_EQ(El(g, 0).NumInteractions, 3);
  EXPECT_EQ(El(g, 0).Interactions[1].SrcElem, 1);
  EXPECT_EQ(El(g, 0).Interactions[2].SrcElem, 3);
  EXPECT_EQ(El(g, 0).Interactions[3].SrcGroup, 1);
  EXPECT_EQ(El(g, 0).Interactions[3].SrcElem, 0);
  EXPECT_EQ(El(g, 1).NumInteractions, 0);  // a Fixed Magnet gets no list
  EXPECT_EQ(El(g, 2).NumInteractions, 0);  // nor a Nonmagnetic element
  EXPECT_EQ(El(g, 3).NumInteractions, 3);
  EXPECT_EQ(El(g2, 0).NumInteractions, 3);
}

TEST_F(InteractionTest, OneMagneticElementHasAnEmptyList) {
  test::FakeHost fake;
  const int g = AddGroup();
  AddElem(g, 10, 10, 10);
  EXPECT_EQ(BuildAll(), 0);
  EXPECT_EQ(El(g, 0).NumInteractions, 0);
  EXPECT_EQ(fake.pumps, 0);
}

// What the reuse path rebuilds with GeometryChanged clear.
TEST_F(InteractionTest, ReuseRebuildsOnlyThePairsWhoseGeometryChanged) {
  const int g0 = AddGroup();
  AddElem(g0, 2, 2, 2, kMagnetic, 0, 0, 0);
  AddElem(g0, 2, 2, 2, kMagnetic, 0, 0, 3);
  const int g1 = AddGroup();
  AddElem(g1, 2, 2, 2, kMagnetic, 5, 0, 0);
  AddElem(g1, 2, 2, 2, kFixedMagnet, 5, 0, 3);
  GeometryChanged = -1;
  EXPECT_EQ(BuildAll(), 9);  // 3 magnetic targets x 3 sources
  RecordPrev();
  GeometryChanged = 0;
  const ElemRec before = El(g0, 0);

  EXPECT_EQ(BuildAll(), 0);  // nothing moved
  EXPECT_TRUE(El(g0, 0) == before);

  for (int g = 0; g < 2; ++g) {  // rigid shift of the whole device
    for (int e = 0; e < 2; ++e) El(g, e).AbsX += 7, El(g, e).AbsZ -= 3;
  }
  EXPECT_EQ(BuildAll(), 0);
  RecordPrev();

  El(g1, 0).AbsY += 1;  // one group moves: only the pairs across groups
  El(g1, 1).AbsY += 1;
  EXPECT_EQ(BuildAll(), 2 + 2 + 2);  // (0,0)-g1 x2, (0,1)-g1 x2, (1,0)-g0 x2
  RecordPrev();

  El(g1, 1).Length = 3;  // a Fixed Magnet resized: every entry with it as source
  EXPECT_EQ(BuildAll(), 3);
  RecordPrev();

  El(g0, 0).Width = 3;           // the target's own size counts as a change too: its
  EXPECT_EQ(BuildAll(), 3 + 2);  // own 3 entries and the 2 naming it as source
}

TEST_F(InteractionTest, ReuseNeverTrustsAStaleOrShortList) {
  const int g = AddGroup();
  AddElem(g, 2, 2, 2, kMagnetic, 0, 0, 0);
  AddElem(g, 2, 2, 2, kMagnetic, 0, 0, 3);
  AddElem(g, 2, 2, 2, kMagnetic, 0, 0, 6);
  GeometryChanged = -1;
  BuildAll();
  RecordPrev();
  GeometryChanged = 0;
  const InteractionEntry good = El(g, 0).Interactions[2];

  // An entry naming the wrong source is rebuilt.
  El(g, 0).Interactions[2].SrcElem = 1;
  El(g, 0).Interactions[2].Coef.fill(99);
  EXPECT_EQ(CalcInteractionTable(g, 0), Outcome::Done);
  EXPECT_TRUE(El(g, 0).Interactions[2] == good);

  // A list shorter than the sources (as read from a file): the missing
  // entries are built, never read past the list.
  El(g, 0).Interactions.resize(2);
  El(g, 0).NumInteractions = 1;
  const long before = TableCounts.interactionEntries;
  EXPECT_EQ(CalcInteractionTable(g, 0), Outcome::Done);
  EXPECT_EQ(TableCounts.interactionEntries - before, 1);
  EXPECT_EQ(El(g, 0).NumInteractions, 2);
  EXPECT_TRUE(El(g, 0).Interactions[2] == good);

  // A count larger than the list held is cut to what is there.
  El(g, 0).NumInteractions = 50;
  EXPECT_EQ(CalcInteractionTable(g, 0), Outcome::Done);
  EXPECT_EQ(El(g, 0).NumInteractions, 2);
  EXPECT_EQ(El(g, 0).Interactions.size(), 3u);
}

// The lists are current only while every list names every source but its
// target, in running order: each change below makes them not current.
TEST_F(InteractionTest, ListsAreCurrentOnlyWhileEachNamesItsSourcesInOrder) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}},
      {"an entry naming the wrong source", [] { El(0, 2).Interactions[1].SrcElem = 3; }},
      {"two entries swapped",
       [] { std::swap(El(0, 1).Interactions[1], El(0, 1).Interactions[2]); }},
      {"an entry of another group", [] { El(0, 0).Interactions[3].SrcGroup = 1; }},
      {"a list one short",
       [] {
         El(0, 3).Interactions.pop_back();
         --El(0, 3).NumInteractions;
       }},
      {"a count past the list", [] { ++El(0, 0).NumInteractions; }},
      {"a source that is no longer magnetized", [] { El(1, 0).MagnetType = kNonmagnetic; }},
      {"a new source without entries", [] { AddElem(1, 2, 2, 2, kFixedMagnet, 0, 9, 0); }},
  };
  for (const Case& c : cases) {
    ProbDef.Groups.clear();
    ProbDef.NumGroups = 0;
    const int g = AddGroup();
    for (int k = 0; k < 4; ++k) AddElem(g, 2, 2, 2, k == 2 ? kSoftMagnet : kMagnetic, 3.0f * k);
    AddElem(AddGroup(), 2, 2, 2, kFixedMagnet, 0, 6, 0);
    GeometryChanged = -1;
    BuildAll();
    RecordPrev();
    GeometryChanged = 0;
    ASSERT_TRUE(InteractionListsCurrent());
    c.change();
    EXPECT_EQ(InteractionListsCurrent(), std::string(c.what) == "nothing") << c.what;
  }
}

TEST_F(InteractionTest, UnusableEdgesGiveNoListAndZeroEntries) {
  const int g = AddGroup();
  AddElem(g, 2, 2, 2, kMagnetic, 0, 0, 0);
  AddElem(g, 2, 0, 2, kMagnetic, 0, 0, 3);  // zero width
  AddElem(g, 2, 2, std::numeric_limits<float>::quiet_NaN(), kFixedMagnet, 0, 0, 6);
  GeometryChanged = -1;
  BuildAll();
  ASSERT_EQ(El(g, 0).NumInteractions, 2);
  for (int m = 1; m <= 18; ++m) {
    EXPECT_EQ(El(g, 0).Interactions[1].Coef[static_cast<std::size_t>(m)], 0.0f);
    EXPECT_EQ(El(g, 0).Interactions[2].Coef[static_cast<std::size_t>(m)], 0.0f);
  }
  EXPECT_EQ(El(g, 1).NumInteractions, 0);
  EXPECT_TRUE(El(g, 1).Interactions.empty());
}

TEST_F(InteractionTest, StopKeepsTheOldListAndPauseHolds) {
  const int g = AddGroup();
  AddElem(g, 30, 10, 10, kMagnetic, 0, 0, 0);  // 9 x 3 x 3 samples: 9 rows
  AddElem(g, 10, 10, 10, kMagnetic, 0, 0, 12);
  AddElem(g, 10, 10, 10, kMagnetic, 0, 0, 24);
  GeometryChanged = -1;
  const ElemRec before = El(g, 0);
  {
    test::FakeHost fake;
    fake.AtPump(12, [] { RunState = kStopRequested; });  // inside the second entry
    EXPECT_EQ(CalcInteractionTable(g, 0), Outcome::Stopped);
    EXPECT_EQ(fake.pumps, 12);
    EXPECT_TRUE(El(g, 0) == before);
  }
  RunState = kRunning;
  test::FakeHost fake;
  fake.AtPump(3, [] { PauseFlag = 1; });
  fake.AtPump(20, [] { PauseFlag = 0; });
  EXPECT_EQ(CalcInteractionTable(g, 0), Outcome::Done);
  EXPECT_EQ(fake.waits, 17);
  EXPECT_EQ(fake.pumps, 18 + 17);  // two entries of 9 rows, plus the waits
  EXPECT_EQ(El(g, 0).NumInteractions, 2);
}

}  // namespace
}  // namespace qv
