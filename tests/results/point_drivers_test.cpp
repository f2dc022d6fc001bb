/*
 * Feeds scripted points through the Update*Plots drivers and checks the rows they record in the
 * group tables and the primitives they draw on the recording canvases. A driver takes a point only
 * while the group's pending flag is -1, and it sets the flag back to 0. It appends a row and
 * widens the descriptor bounds by a fifth when a value falls outside them. Field plots draw one
 * point or segment per row unless the bounds change, which forces a full redraw; distance and time
 * plots redraw whole at every row. In replay the drivers draw or erase recorded rows without
 * appending, and in parametric runs points go to the surface curve canvas.
 */
#include "results/point_drivers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sim_time.h"
#include "model/surface_data.h"
#include "plot_window_fixture.h"
#include "results/plot_draw.h"
#include "results/plot_drivers.h"
#include "results/result_tables.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::Desc;
using test::Group;
using test::Primitive;

class PointDrivers : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProgram();
    wins.Install();
    test::DesignOfGroups(1);
    qv::Run.LoopHMin = -100;
    qv::Run.LoopHMax = 100;
  }
  // Tests set SetCalcLabel to lambdas that capture local vectors, so the hooks are cleared before
  // those locals are gone.
  void TearDown() override { ResultsUi = {}; }

  // One field point at h kA/m with magnetization m (kA/m along the field).
  void FieldPoint(double hField, float m) {
    qv::Run.FieldMag = hField;
    test::SetM(0, m);
    // The pending flag is what makes the driver take this point; a second call without it adds
    // nothing.
    Group(0).FieldPending = -1;
    UpdateAllFieldPlots();
  }
  test::FakeHost host;
  test::FakePlotWindows wins;
};

TEST_F(PointDrivers, ScriptedLoopMotionAndTimeRunThroughTheRecorders) {
  Desc(0, kPlotMvsH).CurveOn = 1;
  Desc(0, kPlotMxVsDist).CurveOn = 1;
  Desc(0, kPlotMxVsTime).CurveOn = 1;
  InitAllFieldPlots();
  InitAllPosPlots();
  InitAllTimePlots();
  const WinHandle mh = Desc(0, kPlotMvsH).PlotWin;

  // Fields run from -100 to 90 kA/m in steps of 10.
  for (int i = 0; i < 20; ++i) FieldPoint(-100 + 10 * i, 8);
  EXPECT_EQ(CurGroup, 1);
  EXPECT_EQ(Group(0).NumFieldPts, 20);
  EXPECT_EQ(Group(0).FieldPending, 0);
  EXPECT_EQ(PlotWindowTag(mh), "GraphPlotter");
  // No growth: 20 lone points or segments after the set-up's axes, one clear.
  EXPECT_EQ(test::CountOf(wins.Of(mh), Primitive::Clear), 1u);
  EXPECT_EQ(test::CountOf(wins.Of(mh), Primitive::Point), 20u);
  // The point is drawn in display units: column 2 holds oersted.
  EXPECT_FLOAT_EQ(Group(0).FieldTable(2, 20), static_cast<float>(90 * HToOe));
  // The last field, 90 kA/m, is drawn as 90 although column 2 holds it in oersted.
  const Primitive last = wins.Of(mh).OfKind(Primitive::Point).back();
  EXPECT_NEAR(last.x1, 90, 1e-4);
  EXPECT_NEAR(last.y1, 8, 1e-6);

  for (int s = 1; s <= 10; ++s) {
    Group(0).Distance = 5.0f * s;
    Group(0).PosPending = -1;
    UpdateAllPosPlots();
  }
  EXPECT_EQ(Group(0).NumPosPts, 10);
  // The last distance, 50, widened by a fifth gives 60.
  EXPECT_FLOAT_EQ(Desc(0, kPlotMxVsDist).XMax, static_cast<float>(1.2 * 50.0));
  EXPECT_FLOAT_EQ(Desc(0, kPlotMxVsDist).XMin, 0);

  std::vector<std::string> labels;
  ResultsUi.SetCalcLabel = [&](std::string_view t) { labels.emplace_back(t); };
  for (int t = 1; t <= 50; ++t) {
    // The label shows SimTime in units of 0.01 ns: the last time, 0.5, reads as 50.
    SimTime = 0.01f * t;
    Group(0).TimePending = -1;
    UpdateAllTimePlots();
  }
  EXPECT_EQ(Group(0).NumTimePts, 50);
  // 120 * 0.5 = 60, the last time in 0.01 ns units widened by a fifth.
  EXPECT_FLOAT_EQ(Desc(0, kPlotMxVsTime).XMax, static_cast<float>(120.0 * SimTime));
  // Distance and time plots are redrawn whole at every row.
  const WinHandle mt = Desc(0, kPlotMxVsTime).PlotWin;
  // One clear from the set-up's axes and one for each of the 50 rows.
  EXPECT_EQ(test::CountOf(wins.Of(mt), Primitive::Clear), 51u);
  ASSERT_EQ(labels.size(), 50u);
  EXPECT_EQ(labels.back(), "[Dynamic Calculation]: Total time (0.01 ns) =  50");

  // A second call for the same point appends nothing.
  UpdateAllFieldPlots();
  EXPECT_EQ(Group(0).NumFieldPts, 20);
}

TEST_F(PointDrivers, FieldRangeGrowsByAFifthWithAFullRedraw) {
  Desc(0, kPlotMvsH).CurveOn = 1;
  InitAllFieldPlots();
  // Narrow Y bounds so that the second point's M of 10 falls outside them.
  Desc(0, kPlotMvsH).YMax = 8;
  Desc(0, kPlotMvsH).YMin = -8;
  const WinHandle mh = Desc(0, kPlotMvsH).PlotWin;
  FieldPoint(0, 5);
  wins.Of(mh).Forget();

  FieldPoint(10, 10);
  // The new maximum widened by a fifth: 1.2 * 10 = 12.
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).YMax, 12);
  const auto& prims = wins.Of(mh).prims;
  ASSERT_FALSE(prims.empty());
  EXPECT_EQ(prims.front().kind, Primitive::Clear);              // axes and rows 1..2 again
  EXPECT_EQ(test::CountOf(wins.Of(mh), Primitive::Point), 3u);  // 2 redrawn + the new one
  EXPECT_DOUBLE_EQ(wins.Of(mh).ScaleTop(), 12);

  wins.Of(mh).Forget();
  FieldPoint(20, -10);
  // Only the exceeded side moves: YMin becomes 1.2 * -10 and YMax stays 12.
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).YMin, -12);
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).YMax, 12);

  Desc(0, kPlotMvsH).YMax = -1;
  FieldPoint(30, 0);
  // An M of 0 above a YMax of -1 widens the bound to 1.2 * 0 = 0.
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).YMax, 0);
}

TEST_F(PointDrivers, CalcOnlyKindComputesWithoutDrawing) {
  // CalcOn without CurveOn records rows but opens no window.
  Desc(0, kPlotMvsH).CalcOn = 1;
  Desc(0, kPlotMxVsDist).CalcOn = 1;
  InitAllFieldPlots();
  InitAllPosPlots();
  FieldPoint(5, 7);
  EXPECT_FLOAT_EQ(Group(0).FieldTable(3, 1), 7);
  EXPECT_EQ(PlotWindowCount(), 0);
  Group(0).Distance = 0;
  Group(0).PosPending = -1;
  UpdateAllPosPlots();
  // The only distance, 0, widened by a fifth leaves XMax at 0.
  EXPECT_FLOAT_EQ(Desc(0, kPlotMxVsDist).XMax, 0);
}

TEST_F(PointDrivers, ReplayDrawsForwardAndErasesBackwardWithoutRecording) {
  Desc(0, kPlotMvsH).CurveOn = 1;
  InitAllFieldPlots();
  for (int i = 0; i < 5; ++i) FieldPoint(10 * i, 1.0f + i);
  GroupRec& g = Group(0);
  // The replayable rows run from FieldFirst + 1 to FieldLast, and FrameFlags marks which frames
  // carry a field point: frames 1..3 do, frame 4 does not.
  g.FieldFirst = 2;  // rows 3..5 were recorded
  g.FieldLast = 5;
  OneBasedResize(g.FrameFlags, 4);
  for (int f = 1; f <= 4; ++f) g.FrameFlags[static_cast<size_t>(f)].FieldPt = f <= 3 ? 1 : 0;
  const WinHandle mh = Desc(0, kPlotMvsH).PlotWin;
  ReplayMode = -1;
  ReplayForwardDir = -1;

  // The first replayed row (first + 1) draws the axes and rows 1..3.
  wins.Of(mh).Forget();
  ReplayFrame = 1;
  // The cursor at the first replayable row, 2 + 1 = 3, forces a full redraw of rows 1..3.
  g.FieldCursor = 3;
  UpdateAllFieldPlots();
  EXPECT_EQ(wins.Of(mh).prims.front().kind, Primitive::Clear);
  EXPECT_EQ(test::CountOf(wins.Of(mh), Primitive::Point), 3u);

  // Later rows add one segment.
  wins.Of(mh).Forget();
  ReplayFrame = 2;
  g.FieldCursor = 4;
  UpdateAllFieldPlots();
  ASSERT_EQ(wins.Of(mh).prims.size(), 2u);
  EXPECT_EQ(wins.Of(mh).prims[0].kind, Primitive::Line);
  EXPECT_EQ(wins.Of(mh).prims[0].fore, kCurveColour);

  // A frame without a field point, or a cursor outside the window: nothing.
  wins.Of(mh).Forget();
  ReplayFrame = 4;
  UpdateAllFieldPlots();
  ReplayFrame = 2;
  // Row 9 lies beyond FieldLast 5, so the driver skips it.
  g.FieldCursor = 9;
  UpdateAllFieldPlots();
  EXPECT_TRUE(wins.Of(mh).prims.empty());

  // Backward: the cursor row's point goes and nothing else: the axes and
  // rows 1..3 are drawn again, nothing in the background colour.
  ReplayForwardDir = 0;
  g.FieldCursor = 4;
  UpdateAllFieldPlots();
  ASSERT_FALSE(wins.Of(mh).prims.empty());
  EXPECT_EQ(wins.Of(mh).prims.front().kind, Primitive::Clear);
  EXPECT_EQ(test::CountOf(wins.Of(mh), Primitive::Point), 3u);
  for (const Primitive& p : wins.Of(mh).prims) EXPECT_NE(p.fore, wins.Of(mh).BackColor());
  EXPECT_EQ(g.NumFieldPts, 5);
  // Replay recorded nothing, and YMax is still the set-up's 1.2 * MScale 10.
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).YMax, 12);
}

TEST_F(PointDrivers, ReplayedTimeFrameWritesTheCalculationLabelWithoutBlank) {
  GroupRec& g = Group(0);
  g.TimeTable.Recreate(kTimeTableCols, 2);
  // The label reads its time from column 1 of the cursor row, 250.
  g.TimeTable(1, 2) = 250;
  g.NumTimePts = 2;
  g.TimeFirst = 0;
  g.TimeLast = 2;
  g.TimeCursor = 2;
  OneBasedResize(g.FrameFlags, 1);
  g.FrameFlags[1].TimePt = 1;
  std::vector<std::string> labels;
  ResultsUi.SetCalcLabel = [&](std::string_view t) { labels.emplace_back(t); };
  ReplayMode = -1;
  ReplayFrame = 1;
  UpdateAllTimePlots();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0], "[Dynamic Calculation]: Total time (0.01 ns) = 250");
}

TEST_F(PointDrivers, ParametricPointsGoToTheSurfaceCurveAndTouchNoWindow) {
  Desc(0, kPlotMvsH).CurveOn = 1;
  qv::Run.ParamScanOn = -1;
  InitAllFieldPlots();
  const WinHandle surf = Desc(0, kPlotMvsH).SurfWin;
  // The surface canvas is created before the point is fed, so the CurveCanvas hook finds it for
  // this window.
  test::RecordingCanvas& pic = wins.Surface(surf);
  FieldPoint(0, 3);
  EXPECT_EQ(test::CountOf(pic, Primitive::Point), 1u);
  EXPECT_EQ(PlotWindowCount(), 0);
  CloseAllSurfaceWindows();
}

TEST_F(PointDrivers, AWindowOfADeletedGroupIsNotDrawnOn) {
  test::DesignOfGroups(1);  // two groups now
  Desc(0, kPlotMvsH).CurveOn = 1;
  Desc(1, kPlotMvsH).CurveOn = 1;
  InitAllFieldPlots();
  const WinHandle w0 = Desc(0, kPlotMvsH).PlotWin;
  const WinHandle w1 = Desc(1, kPlotMvsH).PlotWin;
  // Group 0 goes; the former group 1 moves to index 0 with its window.
  ProbDef.Groups.erase(ProbDef.Groups.begin());
  ProbDef.NumGroups = 1;
  RekeyPlotWindows();
  EXPECT_FALSE(PlotWindowOpen(w0));
  ASSERT_TRUE(PlotWindowOpen(w1));
  EXPECT_EQ(FindPlotWindow(w1)->BoundGroup, 0);
  wins.Of(w1).Forget();
  FieldPoint(1, 2);
  // The point goes to w1 only, through its new group index.
  EXPECT_EQ(test::CountOf(wins.Of(w1), Primitive::Point), 1u);
}

}  // namespace
}  // namespace qv
