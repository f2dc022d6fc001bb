/*
 * Tests how one group records field, distance and time points into its result tables. Each
 * Record*Point call adds a row only while that table's Pending flag is -1, and fills only the
 * columns that the calculations that ran compute. While recording is on, it also marks the current
 * frame's flags. Replay mode leaves the group as it was, a full table refuses new points and posts
 * a status once, and Reset* brings a table back to a single zero row. SetUp resets program state
 * and builds a one-element group; TearDown clears ResultsUi so a label hook set by one test cannot
 * reach the next.
 */
#include "results/result_tables.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/sim_time.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/observables.h"
#include "results_fixtures.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv {
namespace {

class ResultTables : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProgram();
    // One magnetic prism with Ms 800 and a unit magnetization along x.
    g = test::GroupOf({test::Prism(kMagnetic, 800, 1, 0, 0)});
  }
  void TearDown() override { ResultsUi = {}; }
  // Collects the status texts the recorders post; the full-table test counts them.
  test::FakeHost fakeHost;
  GroupRec g;
};

TEST_F(ResultTables, FirstPointGoesToRowOneAndOnlyWantedColumnsAreFilled) {
  qv::Run.FieldMag = 10;
  qv::Run.FieldPolar = std::numbers::pi / 2;
  // -1 marks a point as pending; with 0 the recorder adds no row.
  g.FieldPending = -1;
  RecordFieldPoint(g);
  CalcMvsH(g);  // only M vs H wanted
  ASSERT_EQ(g.NumFieldPts, 1);
  EXPECT_EQ(g.FieldPtsShown, 1);
  EXPECT_EQ(g.FieldTable.LastRow(), 1);
  // Row 0 stays all zeros, so the first point lands in row 1.
  for (int c = 1; c <= kFieldTableCols; ++c) EXPECT_EQ(g.FieldTable(c, 0), 0.0f) << c;
  EXPECT_NE(g.FieldTable(2, 1), 0.0f);
  EXPECT_NE(g.FieldTable(3, 1), 0.0f);
  for (int c : {1, 4, 5, 6, 7}) EXPECT_EQ(g.FieldTable(c, 1), 0.0f) << c;
}

TEST_F(ResultTables, FieldColumnHoldsOersted) {
  // The field column stores the field times HToOe, so 10 kA/m is stored as 40π Oe.
  HToOe = OePerKAm;  // S.I.: 10 kA/m
  qv::Run.FieldMag = 10;
  g.FieldPending = -1;
  RecordFieldPoint(g);
  EXPECT_NEAR(g.FieldTable(2, 1), 40 * std::numbers::pi, 1e-4);

  HToOe = 1;  // C.G.S.: 10 Oe
  // FieldPending is still -1, so this call appends row 2.
  RecordFieldPoint(g);
  EXPECT_FLOAT_EQ(g.FieldTable(2, 2), 10.0f);
}

TEST_F(ResultTables, TimePointStoresHundredthsOfNanosecondsAndSetsTheLabel) {
  std::vector<std::string> labels;
  ResultsUi.SetCalcLabel = [&](std::string_view t) { labels.emplace_back(t); };
  g.TimePending = -1;
  SimTime = 2.5f;
  RecordTimePoint(g);
  // 2.5 ns is stored as 250 hundredths of a nanosecond.
  EXPECT_FLOAT_EQ(g.TimeTable(1, 1), 250.0f);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0], "[Dynamic Calculation]: Total time (0.01 ns) =  250");
}

TEST_F(ResultTables, TimeTableNeverSetUpIsCreatedInShape) {
  // A default table has no columns, so the recorder must recreate it with kTimeTableCols columns
  // before writing row 1.
  g.TimeTable = ResultTable();
  g.TimePending = -1;
  RecordTimePointAt(g, 1.0f);
  EXPECT_EQ(g.TimeTable.Cols(), kTimeTableCols);
  EXPECT_FLOAT_EQ(g.TimeTable(1, 1), 100.0f);
}

TEST_F(ResultTables, DistancePointStoresTheDistance) {
  g.Distance = 42.5f;
  g.PosPending = -1;
  RecordPosPoint(g);
  EXPECT_FLOAT_EQ(g.PosTable(1, 1), 42.5f);
}

TEST_F(ResultTables, ASecondCallForThePointAddsNoRow) {
  g.FieldPending = -1;
  RecordFieldPoint(g);
  g.FieldPending = 0;  // the driver clears it after the point
  RecordFieldPoint(g);
  EXPECT_EQ(g.NumFieldPts, 1);
  EXPECT_EQ(g.FieldTable.LastRow(), 1);
}

TEST_F(ResultTables, ReplayChangesNothing) {
  g.FieldPending = g.PosPending = g.TimePending = -1;
  RecordFieldPoint(g);
  ProbDef.RecordingOn = -1;
  ReplayMode = 1;
  // Comparing the whole group afterwards shows that no recorder or reset changes anything in
  // replay mode.
  const GroupRec before = g;
  RecordFieldPoint(g);
  RecordPosPoint(g);
  RecordTimePointAt(g, 3.0f);
  ResetFieldData(g);
  ResetPosData(g);
  ResetTimeData(g);
  EXPECT_EQ(g, before);
}

TEST_F(ResultTables, FrameFlagsWhileRecording) {
  ProbDef.RecordingOn = -1;
  OneBasedResize(g.FrameFlags, 2);
  g.RecFrame = 2;
  // FrameFlags is one-based, so after resizing to 2, index 2 is the last valid frame.
  g.FrameFlags[2] = {1, 1, 1};
  g.PosLast = 0;
  RecordPosPoint(g);  // no distance point pending
  EXPECT_EQ(g.FrameFlags[2].PosPt, 0);
  EXPECT_EQ(g.PosLast, 0);

  g.FieldPending = -1;
  RecordFieldPoint(g);
  EXPECT_EQ(g.FrameFlags[2].FieldPt, 1);
  EXPECT_EQ(g.FieldLast, 1);
}

TEST_F(ResultTables, FrameFlagsAreLeftAloneWhenNotRecordingOrNoSuchFrame) {
  OneBasedResize(g.FrameFlags, 1);
  g.FrameFlags[1] = {1, 1, 1};
  g.RecFrame = 1;
  RecordPosPoint(g);  // not recording
  EXPECT_EQ(g.FrameFlags[1].PosPt, 1);

  ProbDef.RecordingOn = -1;
  // A frame past the list must not grow it or get written.
  g.RecFrame = 5;  // past the frame list
  RecordPosPoint(g);
  g.FieldPending = -1;
  RecordFieldPoint(g);
  EXPECT_EQ(g.FrameFlags, (std::vector<FrameFlagsRec>{{}, {1, 1, 1}}));
  EXPECT_EQ(g.NumFieldPts, 1);
}

TEST_F(ResultTables, AFullTableRefusesThePointAndSaysSoOnce) {
  g.FieldTable.Recreate(kFieldTableCols, kMaxTablePoints);
  g.NumFieldPts = kMaxTablePoints;
  g.FieldPending = -1;
  RecordFieldPoint(g);
  // The second refused point posts no second status.
  RecordFieldPoint(g);
  EXPECT_EQ(g.NumFieldPts, kMaxTablePoints);
  EXPECT_EQ(g.FieldTable.LastRow(), kMaxTablePoints);
  ASSERT_EQ(fakeHost.statuses.size(), 1u);
  EXPECT_EQ(fakeHost.statuses[0], kTableFullText);

  // A reset starts the table again and re-arms the notice.
  ResetFieldData(g);
  // Filling the table again after the reset shows that the notice can be posted once more.
  g.NumFieldPts = kMaxTablePoints;
  g.FieldTable.Recreate(kFieldTableCols, kMaxTablePoints);
  RecordFieldPoint(g);
  EXPECT_EQ(fakeHost.statuses.size(), 2u);
}

// The run's end says which tables filled; the time of the last row kept is
// written in the single-precision general form of the other read-outs.
TEST_F(ResultTables, AFullTimeTableIsSaidWithItsLastTimeRounded) {
  EXPECT_EQ(TableFullStatement(), "");
  g.TimeTable.Recreate(kTimeTableCols, kMaxTablePoints);
  g.NumTimePts = kMaxTablePoints;
  // 655.121826… hundredths is shown as 6.551218 ns, seven significant digits; the 6.56 ns point is
  // refused.
  g.TimeTable(1, kMaxTablePoints) = 655.121826171875f;  // 0.01 ns
  g.TimePending = -1;
  RecordTimePointAt(g, 6.56f);
  EXPECT_EQ(TableFullStatement(),
            "time table full at 6.551218 ns (32767 points): later points were not recorded");
  g.FieldTable.Recreate(kFieldTableCols, kMaxTablePoints);
  g.NumFieldPts = kMaxTablePoints;
  g.FieldPending = -1;
  RecordFieldPoint(g);
  // A second full table is joined with "; " and shares the closing clause, which names the point
  // limit.
  EXPECT_EQ(TableFullStatement(),
            "time table full at 6.551218 ns; field table full (32767 points): "
            "later points were not recorded");
}

TEST_F(ResultTables, ResetsLeaveTheSingleZeroRow) {
  g.FieldPending = g.PosPending = g.TimePending = -1;
  g.Distance = 7;
  g.Spare = 3;
  RecordFieldPoint(g);
  RecordPosPoint(g);
  RecordTimePointAt(g, 1);
  // Set so the next check can show that the resets leave it alone.
  g.FieldLast = 1;
  ResetFieldData(g);
  ResetPosData(g);
  ResetTimeData(g);
  EXPECT_EQ(g.FieldTable, ResultTable(kFieldTableCols, 0));
  EXPECT_EQ(g.PosTable, ResultTable(kPosTableCols, 0));
  EXPECT_EQ(g.TimeTable, ResultTable(kTimeTableCols, 0));
  EXPECT_EQ(g.NumFieldPts + g.NumPosPts + g.NumTimePts, 0);
  EXPECT_EQ(g.FieldPtsShown + g.PosPtsShown + g.TimePtsShown, 0);
  EXPECT_EQ(g.Distance, 0.0f);
  EXPECT_EQ(g.Spare, 0.0f);
  EXPECT_EQ(g.FieldLast, 1);  // replay windows are not touched
}

}  // namespace
}  // namespace qv
