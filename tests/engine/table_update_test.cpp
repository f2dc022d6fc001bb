#include "engine/table_update.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/design_access.h"
#include "engine/device_preprocess.h"
#include "engine/effective_field.h"
#include "engine_fixture.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::AddElem;
using test::AddGroup;
using test::El;

// What one update rebuilt.
struct Rebuilt {
  long demag, fieldTables, entries, overlapBuilds, currentTables;
  bool operator==(const Rebuilt&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rebuilt& r) {
  return os << "{demag " << r.demag << ", field " << r.fieldTables << ", entries " << r.entries
            << ", overlaps " << r.overlapBuilds << ", current " << r.currentTables << "}";
}

Rebuilt Update() {
  const TableBuildCounts before = TableCounts;
  UpdateTables();
  return {TableCounts.demagFactors - before.demagFactors,
          TableCounts.fieldTables - before.fieldTables,
          TableCounts.interactionEntries - before.interactionEntries,
          TableCounts.overlapBuilds - before.overlapBuilds,
          TableCounts.currentTables - before.currentTables};
}

// Two groups of two elements each: magnetic, magnetic / magnetic, fixed.
class TableUpdateTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    AddGroup();
    AddElem(0, 6, 3, 3);
    AddElem(0, 3, 3, 3);
    AddGroup(0, 0, 2);
    AddElem(1, 3, 3, 3);
    AddElem(1, 3, 3, 3, kFixedMagnet);
    PlaceElements();
    GeometryChanged = -1;
    first = Update();
  }
  Rebuilt first{};
};

TEST_F(TableUpdateTest, RebuildMatrix) {
  // 3 solved elements (3 demag, 3 field tables as HDir 1, 0, 0 differs from
  // Prev 0, 0, 0), 3 x 3 entries, one overlap build and 3 current kernels.
  EXPECT_EQ(first, (Rebuilt{3, 3, 9, 1, 3}));

  struct Case {
    const char* change;
    std::function<void()> apply;
    Rebuilt rebuilt;
  } cases[] = {
      {"no change", [] {}, {0, 0, 0, 0, 0}},
      // A size change: the element's factors, every entry it takes part in
      // (its own 3 and the 2 naming it), and the current tables.
      {"size", [] { El(0, 1).Length = 4; }, {1, 0, 5, 1, 3}},
      // A position (with GeometryChanged set by whoever moved it): the
      // entries of the pairs it is in (its own 3 and the 2 naming it).
      {"position", [] { El(0, 1).AbsX += 1; GeometryChanged = -1; }, {0, 0, 5, 1, 3}},
      // One group moved, GeometryChanged clear: the pairs across groups only.
      {"one group's position",
       [] { El(1, 0).AbsY += 2; El(1, 1).AbsY += 2; },
       {0, 0, 2 + 2 + 2, 0, 0}},
      {"current axis", [] { El(1, 1).CurAxis = 2; }, {0, 0, 0, 1, 3}},
      {"Ms", [] { El(0, 0).Ms = 10; }, {0, 0, 0, 0, 0}},
      {"HDir", [] { El(0, 0).HDir2 = 0.5f; }, {0, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(Update(), c.rebuilt) << c.change;
    EXPECT_EQ(Update(), (Rebuilt{0, 0, 0, 0, 0})) << "second call after " << c.change;
  }
  EXPECT_EQ(El(0, 0).PrevMs, 10.0f);
}

TEST_F(TableUpdateTest, AfterACompletedUpdateEveryPrevFieldIsCurrent) {
  for (int g = 0; g < 2; ++g) {
    for (int e = 0; e < 2; ++e) {
      const ElemRec& el = El(g, e);
      EXPECT_EQ(el.PrevLength, el.Length);
      EXPECT_EQ(el.PrevAbsZ, el.AbsZ);
      EXPECT_EQ(el.PrevHDir1, el.HDir1);
      EXPECT_EQ(el.PrevCurAxis, el.CurAxis);
      EXPECT_EQ(el.PrevMs, el.Ms);
    }
  }
  EXPECT_EQ(GeometryChanged, 0);
  EXPECT_EQ(El(0, 0).FieldProj(0, 0), 1.0f);  // s3 HDir1 at theta 0
}

TEST_F(TableUpdateTest, StatusGoesToUpdatingThenReady) {
  test::FakeHost fake;
  EXPECT_EQ(UpdateTables(), Outcome::Done);
  EXPECT_EQ(fake.statuses, (std::vector<std::string>{"Updating tables...", "Ready"}));
}

TEST_F(TableUpdateTest, StopInTheSecondPassLeavesGeometryChangedAndPrevFields) {
  for (int e = 0; e < 2; ++e) El(1, e).AbsX += 1;  // one group moved
  GeometryChanged = -1;
  El(0, 0).HDir1 = 0.5f;
  El(1, 1).Ms = 3;
  const ProbDefRec before = ProbDef;
  test::FakeHost fake;
  fake.AtPump(1, [] { RunState = kStopRequested; });
  EXPECT_EQ(UpdateTables(), Outcome::Stopped);
  EXPECT_EQ(GeometryChanged, -1);
  EXPECT_EQ(fake.statuses, std::vector<std::string>{"Updating tables..."});
  for (int g = 0; g < 2; ++g) {
    for (int e = 0; e < 2; ++e) {
      const ElemRec& now = El(g, e);
      const ElemRec& was = before.Groups[static_cast<std::size_t>(g)].Elements[static_cast<std::size_t>(e)];
      EXPECT_EQ(now.PrevAbsX, was.PrevAbsX);
      EXPECT_EQ(now.PrevAbsY, was.PrevAbsY);
      EXPECT_EQ(now.PrevAbsZ, was.PrevAbsZ);
      EXPECT_EQ(now.PrevLength, was.PrevLength);
      EXPECT_EQ(now.PrevWidth, was.PrevWidth);
      EXPECT_EQ(now.PrevThickness, was.PrevThickness);
      EXPECT_EQ(now.PrevMs, was.PrevMs);
      EXPECT_EQ(now.PrevCurAxis, was.PrevCurAxis);
      EXPECT_EQ(now.PrevHDir2, was.PrevHDir2);
      EXPECT_EQ(now.PrevHDir3, was.PrevHDir3);
      if (g != 0 || e != 0) {
        EXPECT_EQ(now.PrevHDir1, was.PrevHDir1);
      }
      EXPECT_TRUE(now.Interactions == was.Interactions);
    }
  }
  // The field table was rebuilt in the first pass (its own Prev follows).
  EXPECT_EQ(El(0, 0).PrevHDir1, 0.5f);

  RunState = kRunning;
  // The pairs across the groups: 2 targets x 2 sources, and the moved
  // Magnetic element's 2 sources in the other group.
  EXPECT_EQ(Update(), (Rebuilt{0, 0, 4 + 2, 1, 3}));
}

TEST_F(TableUpdateTest, AStopAfterASizeChangeStillRebuildsItsEntriesNextTime) {
  El(0, 1).Width = 4;
  {
    test::FakeHost fake;
    // The factors of the resized element finish (its Prev sizes follow);
    // the stop comes in the first interaction list.
    fake.AtPump(13, [] { RunState = kStopRequested; });  // 12 rows of factors first
    EXPECT_EQ(UpdateTables(), Outcome::Stopped);
  }
  EXPECT_EQ(El(0, 1).PrevWidth, 4.0f);
  RunState = kRunning;
  EXPECT_EQ(Update(), (Rebuilt{0, 0, 5, 1, 3}));
}

TEST_F(TableUpdateTest, AStopInsideTheFactorsEndsOnlyThatElementsComputation) {
  El(0, 0).Length = 9;
  El(0, 1).Length = 5;
  test::FakeHost fake;
  fake.AtPump(1, [] { RunState = kStopRequested; });
  EXPECT_EQ(UpdateTables(), Outcome::Stopped);
  EXPECT_EQ(El(0, 0).PrevLength, 6.0f);
  EXPECT_EQ(El(0, 1).PrevLength, 3.0f);
  EXPECT_EQ(fake.pumps, 3);  // one row each of two factors, one of the first list
}

TEST_F(TableUpdateTest, SolvedElementWithoutFactorsGetsThem) {
  // A Fixed Magnet switched to Magnetic keeps its sizes: its factors are
  // computed because all three are zero.
  ASSERT_EQ(El(1, 1).Nx, 0.0f);
  El(1, 1).MagnetType = kMagnetic;
  GeometryChanged = -1;
  const Rebuilt r = Update();
  EXPECT_EQ(r.demag, 1);
  EXPECT_NEAR(El(1, 1).Nx, 4 * std::numbers::pi / 3, 1e-3);
  EXPECT_EQ(Update().demag, 0);
}

TEST_F(TableUpdateTest, DynamicMethodBuildsNoFieldTableButCopiesHDir) {
  DynamicCalc = -1;
  El(0, 0).HDir3 = 0.25f;
  const DirGridTable table = El(0, 0).FieldProj;
  EXPECT_EQ(Update().fieldTables, 0);
  EXPECT_TRUE(El(0, 0).FieldProj == table);
  EXPECT_EQ(El(0, 0).PrevHDir3, 0.25f);
}

bool AllFinite(const ElemRec& e) {
  auto ok = [](float v) { return std::isfinite(v); };
  bool good = ok(e.Nx) && ok(e.Ny) && ok(e.Nz) && ok(e.AbsZ) && ok(e.CurShare) &&
              ok(e.VolFraction) && ok(e.HSumX) && ok(e.HSumY) && ok(e.HSumZ);
  for (float v : e.SelfEnergy.v) good = good && ok(v);
  for (const InteractionEntry& i : e.Interactions) {
    for (float v : i.Coef) good = good && ok(v);
  }
  for (const OverlapEntry& o : e.Overlaps) {
    good = good && ok(o.Overlap) && ok(o.HPerMaX) && ok(o.HPerMaY) && ok(o.HPerMaZ);
  }
  return good;
}

TEST(TableUpdateInert, ElementsWithUnusableEdgesStayInertAndQuiet) {
  test::ResetProgram();
  ProbDef.NumGroups = 0;
  ProbDef.Groups.clear();
  const int g = AddGroup();
  AddElem(g, 10, 10, 10);
  AddElem(g, 10, 0, 10);                                            // zero width
  AddElem(g, 10, 10, std::numeric_limits<float>::quiet_NaN());      // non-finite
  AddElem(g, 10, 10, 10, kFixedMagnet);
  AddElem(g, -10, 10, 10, kSoftMagnet);                             // negative
  for (int e = 0; e < 5; ++e) El(g, e).Current = 2;
  PlaceElements();
  RecalcGroupData();
  GeometryChanged = -1;
  EXPECT_EQ(Update().demag, 4);  // the inert ones at once, as zeros
  EXPECT_EQ(El(g, 3).AbsZ, 20.0f);  // the NaN thickness does not move the stack
  EXPECT_EQ(El(g, 1).Nx, 0.0f);
  EXPECT_EQ(El(g, 1).NumInteractions, 0);
  EXPECT_EQ(El(g, 0).NumInteractions, 4);
  for (int e = 0; e < 5; ++e) {
    CalcEffectiveField(El(g, e));
    EXPECT_TRUE(AllFinite(El(g, e))) << "element " << e;
  }
  EXPECT_EQ(Update(), (Rebuilt{0, 0, 0, 0, 0}));
}

TEST(TableUpdateEmpty, DesignWithoutGroupsEndsReady) {
  test::ResetProgram();
  test::FakeHost fake;
  EXPECT_EQ(UpdateTables(), Outcome::Done);
  EXPECT_EQ(fake.statuses.back(), "Ready");
  EXPECT_EQ(GeometryChanged, 0);
}

TEST(CalcFieldTable, ProjectsTheFieldOnTheGrid) {
  ElemRec e;
  e.MagnetType = kSoftMagnet;
  e.HDir1 = 0.6f, e.HDir2 = 0.0f, e.HDir3 = 0.8f;
  CalcFieldTable(e);
  EXPECT_EQ(e.FieldProj(0, 0), 0.6f);                 // theta 0: HDir1
  EXPECT_NEAR(e.FieldProj(9, 0), 0.8f, 1e-6);          // theta 90, phi 0: HDir3
  EXPECT_NEAR(e.FieldProj(18, 0), -0.6f, 1e-6);
  EXPECT_NEAR(e.FieldProj(9, 18), -0.8f, 1e-6);
  EXPECT_EQ(e.PrevHDir3, 0.8f);
  ElemRec fixed;
  fixed.MagnetType = kFixedMagnet;
  fixed.HDir1 = 1;
  CalcFieldTable(fixed);
  EXPECT_EQ(fixed.PrevHDir1, 0.0f);
}

}  // namespace
}  // namespace qv
