/*
 * Tests plot windows once they exist. A window is bound at creation to the group and kind that
 * opened it, and a redraw takes the curve from that group's table onto the window's own canvas. A
 * left button press puts a readout in the status bar and its release restores the earlier text. A
 * right click publishes the window's selection in the CurPlot globals. Closing is refused during a
 * run, and a window no group holds any more draws nothing and is closed by RekeyPlotWindows. SetUp
 * opens one M-vs-time window for the last of three groups.
 */
#include "results/plot_windows.h"

#include <gtest/gtest.h>

#include "plot_window_fixture.h"
#include "results/plot_drivers.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::Desc;
using test::Group;
using test::Primitive;

class PlotWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProgram();
    wins.Install();
    test::DesignOfGroups(3);
    Desc(2, kPlotMvsTime).CurveOn = 1;
    InitAllTimePlots();
    h = Desc(2, kPlotMvsTime).PlotWin;
    GroupRec& g = Group(2);
    g.TimeTable.Recreate(kTimeTableCols, 3);
    // Rows 1..3 hold times 10, 20, 30 in column 1 and M 1, 2, 3 in column 2.
    for (int r = 1; r <= 3; ++r) {
      g.TimeTable(1, r) = 10.0f * r;
      g.TimeTable(2, r) = 1.0f * r;
    }
    g.NumTimePts = g.TimePtsShown = 3;
  }
  test::FakeHost host;
  test::FakePlotWindows wins;
  WinHandle h = kNoWindow;
};

TEST_F(PlotWindows, BoundAtCreationAndNeverRebound) {
  EXPECT_EQ(CurGroup, 3);  // the drivers leave it at the group count
  RedrawPlotWindow(h);
  EXPECT_EQ(FindPlotWindow(h)->BoundGroup, 2);
  EXPECT_EQ(FindPlotWindow(h)->BoundKind, kPlotMvsTime);
  EXPECT_STREQ(PlotWindowClassName(PlotFamily::Time), "frmMvAz");
}

TEST_F(PlotWindows, ResizeRedrawsTheCurveFromTheTableOnItsOwnCanvas) {
  // Clearing every canvas log means only the redraw's primitives are counted.
  for (auto& [handle, c] : wins.canvases) c->Forget();
  RedrawPlotWindow(h);
  EXPECT_EQ(wins.Of(h).prims.front().kind, Primitive::Clear);
  EXPECT_EQ(test::CountOf(wins.Of(h), Primitive::Point), 3u);
  // During a replay only the rows replayed so far.
  ReplayMode = -1;
  // In replay only rows up to TimeCursor are redrawn: 2 of the 3.
  Group(2).TimeCursor = 2;
  wins.Of(h).Forget();
  RedrawPlotWindow(h);
  EXPECT_EQ(test::CountOf(wins.Of(h), Primitive::Point), 2u);
}

TEST_F(PlotWindows, ReadoutShowsCaptionAndValuesAndRestoresOnlyItsOwnText) {
  host.SetStatus("Ready");
  // The readout shows the caption, then the second coordinate and the first, each to one decimal:
  // 567.89 gives 567.9 and 12.34 gives 12.3. The previous status is kept in SavedStatusText.
  PlotWindowMouseDown(h, 1, 12.34, 567.89);
  EXPECT_EQ(host.Status(), "Group2: M(kA/m) vs. Time(.01 ns): = 567.9 : 12.3");
  EXPECT_EQ(SavedStatusText, "Ready");
  // A left-button release publishes nothing and returns false.
  EXPECT_FALSE(PlotWindowMouseUp(h, 1));
  EXPECT_EQ(host.Status(), "Ready");

  // A run wrote the status meanwhile: the release leaves it.
  PlotWindowMouseDown(h, 1, 1, 2);
  host.SetStatus("Simulation Running...");
  PlotWindowMouseUp(h, 1);
  EXPECT_EQ(host.Status(), "Simulation Running...");
}

TEST_F(PlotWindows, RightClickPublishesTheSelection) {
  PlotWindowMouseDown(h, 2, 0, 0);
  // A right-button release returns true and copies the window's group, table, columns, row count
  // and descriptor bounds into the CurPlot globals that the save command reads.
  EXPECT_TRUE(PlotWindowMouseUp(h, 2));
  EXPECT_EQ(CurPlotGroup, 2);
  EXPECT_EQ(CurPlotTable, kTimeTableCode);
  EXPECT_EQ(CurPlotTitle, "Group2: M(kA/m) vs. Time(.01 ns)");
  EXPECT_EQ(CurPlotXCol, 1);
  EXPECT_EQ(CurPlotYCol, 2);
  EXPECT_EQ(CurPlotCount, 3);
  EXPECT_FLOAT_EQ(CurPlotXMax, Desc(2, kPlotMvsTime).XMax);
  EXPECT_FLOAT_EQ(CurPlotYMin, Desc(2, kPlotMvsTime).YMin);
}

TEST_F(PlotWindows, CloseRefusedWithABeepDuringARun) {
  // Each of the three running states refuses the close and beeps exactly once.
  for (int16_t state : {kRunning, kStopRequested, kNextScanRequested}) {
    RunState = state;
    const int beeps = host.beeps;
    EXPECT_FALSE(PlotWindowMayClose(h));
    EXPECT_EQ(host.beeps, beeps + 1);
  }
  RunState = kIdle;
  EXPECT_TRUE(PlotWindowMayClose(h));
}

TEST_F(PlotWindows, AWindowNoGroupHoldsDrawsNothingButAClearedPicture) {
  // The descriptor no longer names h, so h belongs to no group: a redraw only clears, a right
  // click publishes nothing, and rekeying closes it.
  Desc(2, kPlotMvsTime).PlotWin = kNoWindow;
  wins.Of(h).Forget();
  RedrawPlotWindow(h);
  EXPECT_EQ(test::CountOf(wins.Of(h), Primitive::Point), 0u);
  EXPECT_FALSE(PlotWindowMouseUp(h, 2));
  RekeyPlotWindows();
  EXPECT_FALSE(PlotWindowOpen(h));
}

}  // namespace
}  // namespace qv
