#include <gtest/gtest.h>

#include <string>

#include "model/design.h"
#include "model/element.h"

namespace qv {
namespace {

TEST(ResultTable, GrowingTheRowsKeepsEveryValue) {
  ResultTable t(kFieldTableCols, 0);
  EXPECT_EQ(t.Cols(), 7);
  EXPECT_EQ(t.LastRow(), 0);
  for (int32_t row = 1; row <= 40; ++row) {
    t.ResizeRows(row);
    for (int32_t col = 1; col <= 7; ++col) t(col, row) = static_cast<float>(col * 100 + row);
  }
  for (int32_t row = 1; row <= 40; ++row) {
    for (int32_t col = 1; col <= 7; ++col) EXPECT_EQ(t(col, row), col * 100 + row);
  }
  EXPECT_TRUE(t.Has(7, 40));
  EXPECT_FALSE(t.Has(0, 1));
  EXPECT_FALSE(t.Has(8, 1));
  EXPECT_FALSE(t.Has(1, 41));
  EXPECT_THROW(t.at(8, 1), std::out_of_range);
  t.Recreate(kFieldTableCols, 0);
  EXPECT_EQ(t.LastRow(), 0);
  EXPECT_EQ(t(7, 0), 0);
}

// A group whose every field differs from that of Filled(base + 1): each
// field is set here by hand, independently of the two lists.
GroupRec Filled(float base) {
  GroupRec g;
  float v = base;
  for (float* f : {&g.OriginX, &g.OriginY, &g.OriginZ, &g.StartX, &g.StartY, &g.StartZ,
                   &g.CommonCurrent, &g.StepDX, &g.StepDY, &g.StepDZ, &g.MScale, &g.GmrScale,
                   &g.AmrScale, &g.Distance, &g.Spare})
    *f = v += 10;
  const auto i16 = static_cast<int16_t>(base);
  const auto i32 = static_cast<int32_t>(base);
  for (int16_t* f :
       {&g.Modified, &g.NumElems, &g.PosPending, &g.FieldPending, &g.TimePending, &g.CircuitType})
    *f = i16;
  for (int32_t* f : {&g.CurLeg, &g.LastLeg, &g.StepsLeft, &g.NumPosPts, &g.PosPtsShown,
                     &g.NumFieldPts, &g.FieldPtsShown, &g.NumTimePts, &g.TimePtsShown, &g.RecFrame,
                     &g.FieldFirst, &g.FieldLast, &g.FieldCursor, &g.PosFirst, &g.PosLast,
                     &g.PosCursor, &g.TimeFirst, &g.TimeLast, &g.TimeCursor})
    *f = i32;
  g.Title = std::to_string(base);
  g.Elements.resize(1);
  g.Elements[0].Ms = base;
  g.Legs.resize(1);
  g.Legs[0].NumSteps = i16;
  for (ResultTable* t : {&g.FieldTable, &g.PosTable, &g.TimeTable}) {
    t->Recreate(2, 1);
    (*t)(1, 1) = base;
  }
  g.FrameFlags.resize(2);
  g.FrameFlags[1].FieldPt = i16;
  for (PlotDesc& p : g.Plots) {
    p.CalcOn = p.CurveOn = p.WinLoaded = p.WinTop = p.WinWidth = p.WinHeight = i16;
    p.PlotWin = p.SurfWin = i32;
    p.Caption = g.Title;
    for (float* f : {&p.XMin, &p.XMax, &p.YMin, &p.YMax, &p.RecXMin, &p.RecXMax, &p.RecYMin,
                     &p.RecYMax, &p.WinLeft})
      *f = v += 10;
  }
  return g;
}

// Every group field is the user's or a run's, never both: the user's
// fields of one group joined with the run's of another give the same
// group whichever of the two is copied into.
TEST(GroupRec, EveryFieldIsTheUsersOrARuns) {
  const GroupRec user = Filled(1), run = Filled(2);
  ASSERT_NE(user, run);
  GroupRec a = user, b = run;
  CopyRunOwnedFields(run, a);
  CopyUserFields(user, b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, user);
  EXPECT_NE(a, run);
  EXPECT_EQ(a.StartX, user.StartX);  // the accepted origin is the user's
  EXPECT_EQ(a.FieldTable, run.FieldTable);
  EXPECT_EQ(a.Plots[3].CurveOn, user.Plots[3].CurveOn);
  EXPECT_EQ(a.Plots[3].RecXMax, run.Plots[3].RecXMax);
}

TEST(FixedText, CutsAndPads) {
  FixedText<5> t;
  EXPECT_EQ(t.str(), "     ");
  t = "ab";
  EXPECT_EQ(t.str(), "ab   ");
  EXPECT_EQ(t, "ab");
  EXPECT_EQ(t.Trimmed(), "ab");
  t = "abcdefgh";
  EXPECT_EQ(t.str(), "abcde");
}

TEST(FixedText, CountsCharactersNotBytes) {
  // UTF-8 in memory: "é" is two bytes, one character; a cut never splits it.
  FixedText<3> t;
  t = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
  EXPECT_EQ(t.str(), "\xc3\xa9\xc3\xa9\xc3\xa9");
  t = "a\xc3\xa9";
  EXPECT_EQ(t.str(), "a\xc3\xa9 ");
  EXPECT_EQ(t.Trimmed(), "a\xc3\xa9");
  t = "ab\xe2\x82\xac!";  // euro sign, three bytes
  EXPECT_EQ(t.str(), "ab\xe2\x82\xac");
  t = "\xc3";  // a stray lead byte counts as one character
  EXPECT_EQ(t.str(), "\xc3  ");
}

TEST(OneBasedList, SlotZeroIsNeverAnEntry) {
  std::vector<XCouplingRec> v;
  EXPECT_EQ(OneBasedCount(v), 0);
  OneBasedResize(v, 3);
  EXPECT_EQ(v.size(), 4u);
  v[3].Field = 5;
  OneBasedResize(v, 5);
  EXPECT_EQ(v[3].Field, 5);
  EXPECT_EQ(OneBasedCount(v), 5);
  OneBasedResize(v, 0);
  EXPECT_TRUE(v.empty());
}

TEST(DirGridTable, NodeLayout) {
  DirGridTable t;
  t(2, 3) = 1;
  EXPECT_EQ(t.v[2 + 19 * 3], 1);
  EXPECT_EQ(DirGridTable::kSize, 703);
}

}  // namespace
}  // namespace qv
