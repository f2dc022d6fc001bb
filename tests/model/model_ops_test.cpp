/*
 * Tests the model operations on designs, groups and elements: resetting records, appending and
 * replacing groups, index checks, coupling renumbering, common current, extents, element defaults,
 * the outline colour counter and the initial magnetisation direction. The operations work on the
 * global ProbDef and GroupEditMode, so tests set the edit mode before appending and read the
 * design back from ProbDef. The fixture resets the program state around each test and installs
 * hooks that count group-list refills and animation-button disables and keep the last title list,
 * so a test can see what an operation reports to the user interface. Refused operations beep
 * instead of throwing, and FakeHost counts those beeps.
 */
#include "model/model_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/model_events.h"
#include "model/palette.h"
#include "model/program_state.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv {
namespace {

class ModelOps : public testing::Test {
 protected:
  void SetUp() override {
    // Reset first, then install the counting hooks, so operations under this test call these hooks
    // and each count starts at zero.
    test::ResetProgram();
    ModelHooks.RefillGroupList = [this](const std::vector<std::string>& t) {
      ++refills;
      titles = t;
    };
    ModelHooks.DisableAnimationButtons = [this] { ++buttonsDisabled; };
  }
  // Resetting again keeps the global design, edit mode and colour counter set here from reaching
  // later tests.
  void TearDown() override { test::ResetProgram(); }

  // A group whose elements each carry one exchange and one GMR coupling
  // pointing at partnerGroup.
  static GroupRec GroupWithCouplings(const std::string& title, int elems, int16_t partnerGroup) {
    GroupRec g;
    // NewGroup first, so tables and plots start in their reset state and only the title, elements
    // and couplings differ.
    NewGroup(g);
    g.Title = title;
    g.NumElems = static_cast<int16_t>(elems);
    g.Elements.resize(static_cast<std::size_t>(elems));
    for (ElemRec& e : g.Elements) {
      e.NumXC = 1;
      // Couplings are one-based: after a resize to 1, the single coupling sits at index 1, which
      // is why tests read XCouplings[1].
      OneBasedResize(e.XCouplings, 1);
      e.XCouplings[1].PartnerGroup = partnerGroup;
      e.NumGC = 1;
      OneBasedResize(e.GCouplings, 1);
      e.GCouplings[1].PartnerGroup = partnerGroup;
    }
    return g;
  }

  // Counts the beeps that refused operations make.
  test::FakeHost fakeHost;
  int refills = 0;
  int buttonsDisabled = 0;
  std::vector<std::string> titles;
};

TEST_F(ModelOps, StartUpAndNewProblemValues) {
  EXPECT_DOUBLE_EQ(Pi, 3.14159265358979323846);
  // The constants are floats, so they are compared with the cast value and exact equality holds.
  EXPECT_EQ(OePerKAm, static_cast<float>(4 * Pi));
  EXPECT_EQ(KAmPerOe, static_cast<float>(1 / (4 * Pi)));
  EXPECT_EQ(HToOe, OePerKAm);
  EXPECT_EQ(ShowArrows, 1);
  EXPECT_EQ(GeometryChanged, -1);
  EXPECT_EQ(NextElementColour, 1);
  EXPECT_EQ(DesignPath, "");

  // NewProblem on a used design resets it but keeps the frame fields.
  ProbDefRec p;
  // Every field gets a non-default value so the reset of each one is visible.
  p.Dirty = -1;
  p.Desc = "old";
  p.NumGroups = 2;
  p.Groups.resize(2);
  p.Groups[1].Title = "x";
  p.CalcMethod = 1;
  p.RecordingOn = p.RecordingExists = p.ScalesRestored = -1;
  p.AutoManMode = 2;
  p.IterMethod = 1;
  p.TimeStepNs = p.MaxTimeNs = 3;
  p.DynConvTol = p.StatConvTol = 9;
  p.DynMaxIter = p.StatMaxIter = 7;
  OneBasedResize(p.FrameFields, 2);
  p.FrameFields[2].HMag = 5;
  // Copy taken before the reset so the test can show the frame fields survive it.
  const std::vector<FrameFieldRec> frames = p.FrameFields;

  NewProblem(p);
  EXPECT_EQ(p.Dirty, 0);
  // Desc is fixed-width: 10 characters of "(Untitled)" plus 40 spaces fill the 50-character field.
  EXPECT_EQ(p.Desc.str(), "(Untitled)" + std::string(40, ' '));
  EXPECT_EQ(p.NumGroups, 0);
  // An empty design still holds one blank group at index 0, though NumGroups is 0.
  ASSERT_EQ(p.Groups.size(), 1u);
  EXPECT_EQ(p.Groups[0], GroupRec{});
  EXPECT_EQ(p.CalcMethod, 0);
  EXPECT_EQ(p.AutoManMode, 1);
  EXPECT_EQ(p.RecordingOn, 0);
  EXPECT_EQ(p.RecordingExists, 0);
  EXPECT_EQ(p.ScalesRestored, 0);
  EXPECT_EQ(p.IterMethod, 0);
  EXPECT_EQ(p.TimeStepNs, 0);
  EXPECT_EQ(p.MaxTimeNs, 0);
  EXPECT_EQ(p.DynConvTol, 0.01f);
  EXPECT_EQ(p.StatConvTol, 1.0f);
  EXPECT_EQ(p.DynMaxIter, 100);
  EXPECT_EQ(p.StatMaxIter, 100);
  EXPECT_EQ(p.FrameFields, frames);
  // The program's design is the same as after the main window's load.
  EXPECT_EQ(ProbDef.NumGroups, 0);
  EXPECT_EQ(ProbDef.Desc, "(Untitled)");
}

TEST_F(ModelOps, NewGroupOnAUsedRecordResetsEveryCountAndTable) {
  GroupRec g = GroupWithCouplings("used", 3, 0);
  g.OriginX = 1, g.StartZ = 2, g.CommonCurrent = 3, g.Modified = -1;
  g.StepDX = 4, g.CurLeg = 1, g.LastLeg = 1, g.StepsLeft = 5, g.Distance = 6;
  g.Legs.resize(2);
  g.Legs[0].Azim = 30;
  g.Legs[0].StartTime = 12;
  g.NumFieldPts = g.FieldPtsShown = 5;
  g.FieldTable.Recreate(kFieldTableCols, 5);
  g.NumPosPts = g.PosPtsShown = 4;
  g.PosTable.Recreate(kPosTableCols, 4);
  g.NumTimePts = g.TimePtsShown = 3;
  g.TimeTable.Recreate(kTimeTableCols, 3);
  g.FieldFirst = g.FieldLast = g.FieldCursor = 2;
  g.PosFirst = g.PosLast = g.PosCursor = 2;
  g.TimeFirst = g.TimeLast = g.TimeCursor = 2;
  g.FieldPending = g.PosPending = g.TimePending = -1;
  g.RecFrame = 8;
  OneBasedResize(g.FrameFlags, 8);
  g.CircuitType = kCircuitSerial;
  g.MScale = 800;
  for (PlotDesc& p : g.Plots) {
    p.CalcOn = p.CurveOn = 1;
    p.PlotWin = 42;
    p.WinLoaded = -1;
    p.Caption = "Group1 M vs H";
    p.XMax = 10;
    p.WinLeft = 50;
  }

  // g carries counts, tables, cursors and plot windows from use; NewGroup must clear them without
  // dropping the layout kept below.
  NewGroup(g);

  EXPECT_EQ(g.OriginX, 0);
  EXPECT_EQ(g.StartZ, 0);
  EXPECT_EQ(g.CommonCurrent, 0);
  EXPECT_EQ(g.Modified, 0);
  EXPECT_EQ(g.Title, "");
  EXPECT_EQ(g.NumElems, 0);
  ASSERT_EQ(g.Elements.size(), 1u);
  EXPECT_EQ(g.Elements[0], ElemRec{});
  ASSERT_EQ(g.Legs.size(), 1u);
  EXPECT_EQ(g.Legs[0].Azim, 0);
  EXPECT_EQ(g.Legs[0].StepTime, 10.0);
  EXPECT_EQ(g.Legs[0].Flag, 1);
  EXPECT_EQ(g.StepDX, 0);
  EXPECT_EQ(g.CurLeg, 0);
  EXPECT_EQ(g.LastLeg, 0);
  EXPECT_EQ(g.StepsLeft, 0);
  EXPECT_EQ(g.Distance, 0);

  // Tables re-created without points, and no count left pointing past them.
  const struct {
    const ResultTable& table;
    int32_t cols;
    int32_t count;
    int32_t shown;
  } tables[] = {{g.FieldTable, 7, g.NumFieldPts, g.FieldPtsShown},
                {g.PosTable, 9, g.NumPosPts, g.PosPtsShown},
                {g.TimeTable, 6, g.NumTimePts, g.TimePtsShown}};
  for (const auto& t : tables) {
    EXPECT_EQ(t.table.Cols(), t.cols);
    EXPECT_EQ(t.table.LastRow(), 0);
    EXPECT_EQ(t.count, 0);
    EXPECT_EQ(t.shown, 0);
  }
  // No first, last or cursor index may stay above zero once the tables hold no rows.
  for (int32_t v : {g.FieldFirst, g.FieldLast, g.FieldCursor, g.PosFirst, g.PosLast, g.PosCursor,
                    g.TimeFirst, g.TimeLast, g.TimeCursor, g.RecFrame}) {
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(g.FieldPending, 0);
  EXPECT_EQ(g.PosPending, 0);
  EXPECT_EQ(g.TimePending, 0);
  EXPECT_TRUE(g.FrameFlags.empty());

  // Kept: the circuit, the plot scale and each plot's caption, range and layout.
  EXPECT_EQ(g.CircuitType, kCircuitSerial);
  EXPECT_EQ(g.MScale, 800);
  for (const PlotDesc& p : g.Plots) {
    EXPECT_EQ(p.CalcOn, 0);
    EXPECT_EQ(p.CurveOn, 0);
    // The window handle is cleared to kNoWindow while caption, range and position stay.
    EXPECT_EQ(p.PlotWin, kNoWindow);
    EXPECT_EQ(p.WinLoaded, 0);
    EXPECT_EQ(p.Caption, "Group1 M vs H");
    EXPECT_EQ(p.XMax, 10);
    EXPECT_EQ(p.WinLeft, 50);
  }
}

TEST_F(ModelOps, AppendGroupToAnEmptyDesign) {
  // A stale recording flag must be cleared by any change to the group list.
  ProbDef.RecordingExists = -1;
  GroupRec g = GroupWithCouplings("First", 1, 5);
  g.Modified = -1;
  GroupEditMode = kGroupEditNew;

  // The single group lands in the blank slot 0, so Groups still has size 1; Modified is cleared on
  // both the source and the stored copy.
  AppendGroup(ProbDef, g);

  EXPECT_EQ(ProbDef.NumGroups, 1);
  ASSERT_EQ(ProbDef.Groups.size(), 1u);
  EXPECT_EQ(ProbDef.Groups[0].Title, "First");
  EXPECT_EQ(g.Modified, 0);
  EXPECT_EQ(ProbDef.Groups[0].Modified, 0);
  EXPECT_EQ(titles, std::vector<std::string>{"First"});
  EXPECT_EQ(refills, 1);
  EXPECT_EQ(buttonsDisabled, 1);
  EXPECT_EQ(ProbDef.RecordingExists, 0);
  // Not a clone: the couplings keep their partner group.
  EXPECT_EQ(ProbDef.Groups[0].Elements[0].XCouplings[1].PartnerGroup, 5);
}

// In clone mode every coupling of the new group is pointed at the group's own new index, whatever
// it pointed at before.
TEST_F(ModelOps, AppendGroupInCloneModeRenumbersEveryCoupling) {
  GroupEditMode = kGroupEditNew;
  GroupRec a = GroupWithCouplings("A", 2, 0);
  GroupRec b = GroupWithCouplings("B", 1, 1);
  AppendGroup(ProbDef, a);
  AppendGroup(ProbDef, b);

  // A clone of group 0 whose second element also points into group 1.
  GroupRec clone = ProbDef.Groups[0];
  clone.Title = "Copy of A";
  clone.Elements[1].XCouplings[1].PartnerGroup = 1;
  clone.Elements[1].GCouplings[1].PartnerGroup = 1;
  GroupEditMode = kGroupEditClone;
  // The clone becomes the third group, index 2: element 0 pointed at 0 and element 1 at 1, and
  // both end at 2.
  AppendGroup(ProbDef, clone);

  ASSERT_EQ(ProbDef.NumGroups, 3);
  for (const ElemRec& e : ProbDef.Groups[2].Elements) {
    EXPECT_EQ(e.XCouplings[1].PartnerGroup, 2);
    EXPECT_EQ(e.GCouplings[1].PartnerGroup, 2);
  }
  // The source groups are untouched.
  EXPECT_EQ(ProbDef.Groups[0].Elements[1].XCouplings[1].PartnerGroup, 0);
  EXPECT_EQ(ProbDef.Groups[1].Elements[0].GCouplings[1].PartnerGroup, 1);
  EXPECT_EQ(titles, (std::vector<std::string>{"A", "B", "Copy of A"}));
}

TEST_F(ModelOps, AppendGroupRefusesWhenTheCountIsFull) {
  // 32767 is the largest int16_t count, so one more group cannot be counted and the append is
  // refused with one beep.
  ProbDef.NumGroups = 32767;
  GroupRec g;
  NewGroup(g);
  AppendGroup(ProbDef, g);
  EXPECT_EQ(fakeHost.beeps, 1);
  EXPECT_EQ(ProbDef.NumGroups, 32767);
  // Only the blank slot remains; nothing is stored and the list is not refilled.
  EXPECT_EQ(ProbDef.Groups.size(), 1u);
  EXPECT_EQ(refills, 0);
}

TEST_F(ModelOps, ReplaceGroup) {
  GroupEditMode = kGroupEditNew;
  GroupRec a = GroupWithCouplings("A", 1, 0);
  GroupRec b = GroupWithCouplings("B", 1, 1);
  AppendGroup(ProbDef, a);
  AppendGroup(ProbDef, b);
  refills = 0;

  GroupRec edited = ProbDef.Groups[1];
  edited.Title = "B2";
  edited.Modified = -1;
  ReplaceGroup(ProbDef, edited, 1);
  EXPECT_EQ(ProbDef.Groups[1].Title, "B2");
  EXPECT_EQ(ProbDef.Groups[1].Modified, 0);
  EXPECT_EQ(edited.Modified, 0);
  EXPECT_EQ(titles, (std::vector<std::string>{"A", "B2"}));
  EXPECT_EQ(fakeHost.beeps, 0);
}

// With one group, -1, 1, 2 and 32767 are all outside the design.
TEST_F(ModelOps, IndexOutsideTheDesignBeepsAndChangesNothing) {
  GroupEditMode = kGroupEditNew;
  GroupRec a = GroupWithCouplings("A", 1, 7);
  AppendGroup(ProbDef, a);
  refills = 0;
  const ProbDefRec before = ProbDef;

  GroupRec other = GroupWithCouplings("other", 1, 0);
  other.Modified = -1;
  int expectedBeeps = 0;
  for (int index : {-1, 1, 2, 32767}) {
    SCOPED_TRACE(index);
    ReplaceGroup(ProbDef, other, index);
    RenumGrpXCoupling(index);
    RenumGrpGCoupling(index);
    // Each of the three calls beeps once per refused index, so the count grows by 3 each round.
    expectedBeeps += 3;
    EXPECT_EQ(fakeHost.beeps, expectedBeeps);
    EXPECT_EQ(ProbDef, before);
    // A refused replace leaves the source record's Modified flag as it was.
    EXPECT_EQ(other.Modified, -1);
  }
  EXPECT_EQ(refills, 0);

  // An empty design has no group 0, though it holds a blank slot 0.
  NewProblem(ProbDef);
  // After NewProblem, NumGroups is 0, so index 0 is refused although Groups[0] exists.
  ReplaceGroup(ProbDef, other, 0);
  EXPECT_EQ(ProbDef.Groups[0], GroupRec{});
  EXPECT_EQ(fakeHost.beeps, expectedBeeps + 1);
}

TEST_F(ModelOps, IndexChecks) {
  GroupEditMode = kGroupEditNew;
  GroupRec a = GroupWithCouplings("A", 2, 0);
  AppendGroup(ProbDef, a);
  for (int g : {-1, 1}) EXPECT_FALSE(IsGroupIndex(ProbDef, g)) << g;
  EXPECT_TRUE(IsGroupIndex(ProbDef, 0));
  GroupRec& g0 = ProbDef.Groups[0];
  for (int e : {-1, 2}) EXPECT_FALSE(IsElementIndex(g0, e)) << e;
  EXPECT_TRUE(IsElementIndex(g0, 1));
  // A count larger than the array is not trusted.
  g0.NumElems = 5;
  EXPECT_FALSE(IsElementIndex(g0, 2));
  // The blank slot 0 of an empty group is no element.
  GroupRec empty;
  NewGroup(empty);
  EXPECT_FALSE(IsElementIndex(empty, 0));
}

TEST_F(ModelOps, RenumberWithinTheDesign) {
  GroupEditMode = kGroupEditNew;
  GroupRec a = GroupWithCouplings("A", 2, 9);
  AppendGroup(ProbDef, a);
  // The X renumbering leaves the GMR couplings alone, so they keep 9 until RenumGrpGCoupling runs.
  RenumGrpXCoupling(0);
  for (const ElemRec& e : ProbDef.Groups[0].Elements) {
    EXPECT_EQ(e.XCouplings[1].PartnerGroup, 0);
    EXPECT_EQ(e.GCouplings[1].PartnerGroup, 9);
  }
  RenumGrpGCoupling(0);
  for (const ElemRec& e : ProbDef.Groups[0].Elements) EXPECT_EQ(e.GCouplings[1].PartnerGroup, 0);
}

// Only elements with a non-zero CurCommon take the group's current; element 1, with CurCommon 0
// and its own circuit, keeps 7.
TEST_F(ModelOps, ApplyCommonCurrentSkipsIndependentCircuits) {
  GroupRec g;
  NewGroup(g);
  g.CommonCurrent = 2.5f;
  g.NumElems = 3;
  g.Elements.resize(3);
  g.Elements[0].CurCommon = -1;
  g.Elements[0].Current = 1;
  g.Elements[1].CurCommon = 0;
  g.Elements[1].CurIndependent = -1;
  g.Elements[1].Current = 7;
  g.Elements[2].CurCommon = 1;  // any non-zero value counts

  ApplyCommonCurrent(g);
  EXPECT_EQ(g.Elements[0].Current, 2.5f);
  EXPECT_EQ(g.Elements[1].Current, 7.0f);
  EXPECT_EQ(g.Elements[2].Current, 2.5f);
}

// The maximum comes from CornerY[6] and the minimum from CornerY[3], each computed on its own.
TEST_F(ModelOps, GroupExtents) {
  struct Case {
    std::vector<float> corner6;  // CornerY[6] per element
    std::vector<float> corner3;  // CornerY[3] per element
    float max;
    float min;
  };
  // The last case shows the two are independent: max -1 from CornerY[6] and min 2 from CornerY[3],
  // so min can exceed max.
  const Case cases[] = {
      {{}, {}, 0, 0},
      {{-5}, {-9}, -5, -9},
      {{3, 3}, {1, 1}, 3, 1},
      {{1, 4, 2}, {0, -2, 5}, 4, -2},
      {{-1, -3}, {2, 8}, -1, 2},
  };
  for (const Case& c : cases) {
    GroupRec g;
    NewGroup(g);
    g.NumElems = static_cast<int16_t>(c.corner6.size());
    // With no elements the blank slot from NewGroup stays, NumElems is 0 and both extents are 0.
    if (!c.corner6.empty()) g.Elements.resize(c.corner6.size());
    for (std::size_t i = 0; i < c.corner6.size(); ++i) {
      g.Elements[i].CornerY[6] = c.corner6[i];
      g.Elements[i].CornerY[3] = c.corner3[i];
      g.Elements[i].CornerY[0] = 100;  // other corners do not count
    }
    EXPECT_EQ(GrpExtentMax(g), c.max);
    EXPECT_EQ(GrpExtentMin(g), c.min);
  }
}

TEST_F(ModelOps, ClearPlotWinFlagsKeepsTheWindows) {
  GroupRec g;
  NewGroup(g);
  g.Plots[3].WinLoaded = -1;
  g.Plots[3].PlotWin = 12;
  g.Plots[3].CurveOn = 1;
  // Only the loaded flag is cleared; the window handle and curve setting are kept.
  ClearPlotWinFlags(g);
  EXPECT_EQ(g.Plots[3].WinLoaded, 0);
  EXPECT_EQ(g.Plots[3].PlotWin, 12);
  EXPECT_EQ(g.Plots[3].CurveOn, 1);
}

TEST_F(ModelOps, InitMotionLegKeepsTheStartTime) {
  MotionLegRec leg{30, 45, 2, 7, 1.5, 3.0, 0, 1, 1, 2, 12.5f};
  // Only the last field, 12.5, survives; the rest take the defaults in expected, among them 10.0
  // and a flag of 1.
  InitMotionLeg(leg);
  const MotionLegRec expected{0, 0, 0, 0, 0.0, 10.0, 1, 0, 0, 0, 12.5f};
  EXPECT_EQ(leg, expected);
}

TEST_F(ModelOps, NewElementValues) {
  GroupRec g;
  NewGroup(g);
  g.NumElems = 2;
  g.Elements.resize(2);
  const ElemRec e = NewElement(g);
  // The number is NumElems plus one: 2 + 1 gives "Unnamed 3", padded to the 50-character field.
  EXPECT_EQ(e.Name, "Unnamed 3");
  EXPECT_EQ(e.Name.str().size(), 50u);
  EXPECT_EQ(e.Length, 1000.0f);
  EXPECT_EQ(e.Width, 1000.0f);
  EXPECT_EQ(e.Thickness, 1000.0f);
  EXPECT_EQ(e.PrevLength, -10.0f);
  EXPECT_EQ(e.PrevWidth, -10.0f);
  EXPECT_EQ(e.PrevThickness, -10.0f);
  EXPECT_EQ(e.Ms, 800.0f);
  EXPECT_EQ(e.Resistivity, 75.0f);
  EXPECT_EQ(e.PinPolar, 90.0f);
  EXPECT_EQ(e.Material, "Permalloy");
  EXPECT_EQ(e.Material.str().size(), 25u);
  EXPECT_EQ(e.GmrEnabled, -1);
  EXPECT_EQ(e.CurCommon, -1);
  EXPECT_EQ(e.CurIndependent, 0);
  EXPECT_EQ(e.CurAxis, 0);
  EXPECT_EQ(e.GyroRatio, 2.0f);
  EXPECT_EQ(e.Damping, 0.0f);
  EXPECT_EQ(e.Hemisphere, 1);
  EXPECT_EQ(e.IsNew, -1);
  EXPECT_EQ(e.HDir1, 1.0f);
  EXPECT_EQ(e.HDir2, 0.0f);
  EXPECT_EQ(e.HDir3, 0.0f);
  EXPECT_EQ(e.MagnetType, kMagnetic);
  EXPECT_EQ(e.ArrowColor, Rgb(255, 0, 0));
  EXPECT_EQ(e.ArrowDensity, 2);
  // After a reset the colour counter is 1, so the first element takes palette entry 1.
  EXPECT_EQ(e.OutlineColor, Rgb(0, 0, 128));  // palette 1: the counter starts at 1
  EXPECT_EQ(e.Mz, 1.0f);
  EXPECT_TRUE(e.XCouplings.empty());
  EXPECT_EQ(e.NumXC, 0);
}

TEST_F(ModelOps, ColourCounterCyclesThroughThePalette) {
  GroupRec g;
  NewGroup(g);
  std::vector<int32_t> colours;
  // Starting at 1, 17 elements take palette entries 1 to 15, then 0, then 1 again, which is (i +
  // 1) % 16.
  for (int i = 0; i < 17; ++i) colours.push_back(NewElement(g).OutlineColor);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(colours[static_cast<std::size_t>(i)],
              kPalette[static_cast<std::size_t>((i + 1) % 16)])
        << "element " << i;
  }
  EXPECT_EQ(NextElementColour, 2);  // 1..15, 0, 1 taken: the next is 2
  // A counter left at 16 by a stored design wraps to black.
  NextElementColour = 16;
  // Counter 16 wraps: the colour returned is 0 and the counter moves on to 1.
  EXPECT_EQ(TakeNextElementColour(), 0);
  EXPECT_EQ(NextElementColour, 1);
}

TEST_F(ModelOps, CloneNameKeepsTheFirst42Characters) {
  ElemRec src;
  src.Name = std::string(50, 'x');
  const FixedText<50> name = CloneElementName(src);
  // "Copy of " is 8 characters, so only 42 of the source name fit in the 50-character field.
  EXPECT_EQ(name.str(), "Copy of " + std::string(42, 'x'));

  src.Name = "Pinned layer";
  EXPECT_EQ(CloneElementName(src).Trimmed(), "Copy of Pinned layer");
}

TEST_F(ModelOps, InitialDirection) {
  struct Case {
    float azim, polar;
    int16_t isNew;
    int16_t magnetType;
    float mx, my, mz;
  };
  // Polar is measured from the z axis and azimuth from x in the xy plane: Mx =
  // sin(polar)cos(azim), My = sin(polar)sin(azim), Mz = cos(polar). Exact comparisons, 0.7071 for
  // 45°, show the components come out rounded.
  const Case cases[] = {
      {0, 0, -1, kMagnetic, 0, 0, 1},        {90, 90, -1, kMagnetic, 0, 1, 0},
      {0, 90, -1, kMagnetic, 1, 0, 0},       {45, 90, -1, kFixedMagnet, 0.7071f, 0.7071f, 0},
      {180, 180, -1, kMagnetic, 0, 0, -1},   {90, 90, -1, kNonmagnetic, 0, 0, 0},
      {90, 90, 0, kMagnetic, 0.6f, 0.8f, 0},  // accepted before: keeps its vector
  };
  for (const Case& c : cases) {
    ElemRec e;
    e.MagAzim = c.azim;
    e.MagPolar = c.polar;
    e.IsNew = c.isNew;
    e.MagnetType = c.magnetType;
    e.Mx = 0.6f, e.My = 0.8f, e.Mz = 0;
    // Only a new magnetic or fixed-magnet element gets a vector from its angles; a nonmagnetic one
    // gets zero, and an accepted element keeps 0.6, 0.8, 0.
    ApplyInitialDirection(e);
    SCOPED_TRACE(testing::Message() << c.azim << ", " << c.polar);
    EXPECT_EQ(e.Mx, c.mx);
    EXPECT_EQ(e.My, c.my);
    EXPECT_EQ(e.Mz, c.mz);
    // A component rounded to zero must not keep a negative sign, as sin(180°)cos(180°) would give.
    EXPECT_FALSE(std::signbit(e.Mx) && e.Mx == 0);
  }
}

}  // namespace
}  // namespace qv
