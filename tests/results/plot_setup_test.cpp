/*
 * Tests the Init*Plots drivers that set up one plot window per group and wanted kind. For each
 * descriptor with CurveOn set, a driver opens a window or reuses the open one and binds it to its
 * group and kind. It sets the caption and the tag "Begin", stores the initial bounds in the
 * descriptor and draws cleared, scaled axes. Windows of kinds no longer wanted are closed with
 * their bounds kept. FakePlotWindows records each window created, shown or closed and gives it a
 * recording canvas. Parametric runs get surface windows instead, replay keeps bounds and tables,
 * and a design with no groups opens nothing.
 */
#include "results/plot_setup.h"

#include <gtest/gtest.h>

#include "model/surface_data.h"
#include "plot_window_fixture.h"
#include "results/plot_drivers.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::Desc;
using test::Group;

class PlotSetup : public ::testing::Test {
 protected:
  // Two groups of the fixture design and a loop from -100 to 100, from which the field plots' x
  // bounds are derived.
  void SetUp() override {
    test::ResetProgram();
    wins.Install();
    test::DesignOfGroups(2);
    qv::Run.LoopHMin = -100;
    qv::Run.LoopHMax = 100;
  }
  test::FakeHost host;
  test::FakePlotWindows wins;
};

TEST_F(PlotSetup, WantedKindsGetABoundCaptionedWindowWithEmptyAxes) {
  Desc(0, kPlotMvsH).CurveOn = 1;
  Desc(1, kPlotGmrVsH).CurveOn = 1;
  Desc(1, kPlotAmrVsH).CurveOn = 1;
  InitAllFieldPlots();

  // The driver loops over the groups and leaves CurGroup at the group count, 2.
  EXPECT_EQ(CurGroup, 2);
  ASSERT_EQ(PlotWindowCount(), 3);
  const WinHandle mh = Desc(0, kPlotMvsH).PlotWin;
  const PlotWindowData* w = FindPlotWindow(mh);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->BoundGroup, 0);
  EXPECT_EQ(w->BoundKind, kPlotMvsH);
  EXPECT_EQ(w->Caption, "Group0: M(kA/m) vs. H(kA/m)");
  EXPECT_EQ(w->Tag, "Begin");
  // -1 marks a loaded window in the descriptor; a closed one is 0.
  EXPECT_EQ(Desc(0, kPlotMvsH).WinLoaded, -1);
  EXPECT_EQ(PlotWindowCaption(Desc(1, kPlotGmrVsH).PlotWin), "Group1: GMR(a.u.) vs. H(kA/m)");
  EXPECT_EQ(FindPlotWindow(Desc(1, kPlotAmrVsH).PlotWin)->BoundGroup, 1);
  // Each new window is shown once its axes are drawn.
  EXPECT_EQ(wins.shown.size(), 3u);

  // M vs H spans the loop exactly; GMR and AMR vs H with a 20 % margin.
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).XMin, -100);
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).XMax, 100);
  // 12 is the group's MScale of 10 widened by a fifth.
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).YMax, 12);
  // The loop minimum widened by a fifth: 1.2 * -100 = -140.
  EXPECT_FLOAT_EQ(Desc(1, kPlotGmrVsH).XMin, -140);
  EXPECT_FLOAT_EQ(Desc(1, kPlotAmrVsH).XMax, 140);
  // The axes were drawn on the window: cleared, scaled to the bounds.
  const test::RecordingCanvas& c = wins.Of(mh);
  ASSERT_FALSE(c.prims.empty());
  EXPECT_EQ(c.prims.front().kind, test::Primitive::Clear);
  EXPECT_DOUBLE_EQ(c.ScaleLeft(), -100);
  EXPECT_DOUBLE_EQ(c.ScaleTop(), 12);
}

TEST_F(PlotSetup, OpenWindowsAreReusedAndUnwantedOnesClosedKeepingTheirBounds) {
  Desc(0, kPlotMvsH).CurveOn = 1;
  Desc(0, kPlotMvsTime).CurveOn = 1;
  InitAllFieldPlots();
  InitAllTimePlots();
  const WinHandle mh = Desc(0, kPlotMvsH).PlotWin;
  const WinHandle mt = Desc(0, kPlotMvsTime).PlotWin;
  // Marking the window complete and wiping its canvas lets the checks below tell whether the
  // second set-up pass reset the tag and drew the axes again.
  SetPlotWindowTag(mh, kTagComplete);
  wins.Of(mh).Forget();
  Desc(0, kPlotMvsTime).CurveOn = 0;
  Desc(0, kPlotMvsTime).YMax = 77;
  // Switching to CGS makes the reused window's caption change to CGS units.
  CGSUnits = 1;

  InitAllFieldPlots();
  InitAllTimePlots();
  EXPECT_EQ(Desc(0, kPlotMvsH).PlotWin, mh);  // no second window
  // Only the two windows of the first pass were ever created.
  EXPECT_EQ(wins.created.size(), 2u);
  EXPECT_EQ(PlotWindowTag(mh), "Begin");
  EXPECT_EQ(PlotWindowCaption(mh), "Group0: M(emu/cm^3) vs. H(Oe)");
  EXPECT_EQ(wins.Of(mh).prims.front().kind, test::Primitive::Clear);
  EXPECT_FALSE(PlotWindowOpen(mt));
  // Closing an unwanted window resets its descriptor's handle and flag but leaves the YMax of 77
  // set above.
  EXPECT_EQ(Desc(0, kPlotMvsTime).WinLoaded, 0);
  EXPECT_EQ(Desc(0, kPlotMvsTime).PlotWin, kNoWindow);
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsTime).YMax, 77);
}

TEST_F(PlotSetup, AWindowTheUserClosedIsOpenedAgainBoundToItsGroup) {
  Desc(1, kPlotMxVsDist).CurveOn = 1;
  InitAllPosPlots();
  const WinHandle first = Desc(1, kPlotMxVsDist).PlotWin;
  // A window the user closes stays recorded in the descriptor, so the next set-up must notice it
  // is gone and open a new one.
  ASSERT_TRUE(ClosePlotWindow(first));
  InitAllPosPlots();
  const WinHandle again = Desc(1, kPlotMxVsDist).PlotWin;
  EXPECT_NE(again, first);
  ASSERT_TRUE(PlotWindowOpen(again));
  EXPECT_EQ(FindPlotWindow(again)->BoundGroup, 1);
  EXPECT_EQ(FindPlotWindow(again)->BoundKind, kPlotMxVsDist);
}

TEST_F(PlotSetup, DegenerateRangesAreWidenedIntoTheDescriptor) {
  qv::Run.LoopHMin = qv::Run.LoopHMax = 0;
  // InitialPlotBounds gives 0..0 for a zero loop and a zero GmrScale. The set-up widens each empty
  // span to -50..50 and stores that in the descriptor.
  Group(0).GmrScale = 0;
  Desc(0, kPlotMvsH).CurveOn = 1;
  Desc(0, kPlotGmrVsH).CurveOn = 1;
  InitAllFieldPlots();
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).XMin, -50);
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).XMax, 50);
  EXPECT_FLOAT_EQ(Desc(0, kPlotGmrVsH).YMin, -50);
  EXPECT_FLOAT_EQ(Desc(0, kPlotGmrVsH).YMax, 50);
}

TEST_F(PlotSetup, ReplayKeepsBoundsAndTables) {
  Desc(0, kPlotMvsH).CurveOn = 1;
  Desc(0, kPlotMvsH).XMin = -7;
  Desc(0, kPlotMvsH).XMax = 7;
  Group(0).FieldTable.Recreate(kFieldTableCols, 3);
  Group(0).NumFieldPts = 3;
  // With replay on, the set-up opens the window but keeps the stored bounds and the three recorded
  // rows.
  ReplayMode = -1;
  InitAllFieldPlots();
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).XMin, -7);
  EXPECT_EQ(Group(0).NumFieldPts, 3);
  EXPECT_TRUE(PlotWindowOpen(Desc(0, kPlotMvsH).PlotWin));
}

TEST_F(PlotSetup, ParametricRunGetsSurfaceWindowsAndNoPlotWindow) {
  qv::Run.ParamScanOn = -1;
  // ScanCount becomes the surface's scan count and its total-scans text, and ParamStart becomes
  // the parameter value text.
  qv::Run.ScanCount = 4;
  qv::Run.ParamName = "Ms";
  qv::Run.ParamUnits = "kA/m";
  qv::Run.ParamStart = 2.5f;
  qv::Run.ParamAxisLabel = "Ms(kA/m)";
  Desc(0, kPlotMvsH).CurveOn = 1;
  InitAllFieldPlots();
  EXPECT_EQ(PlotWindowCount(), 0);
  EXPECT_EQ(Desc(0, kPlotMvsH).WinLoaded, 0);
  const SurfaceWindowData* s = FindSurfaceWindow(Desc(0, kPlotMvsH).SurfWin);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SurfaceWindowCount(), 1);  // only the wanted kind
  EXPECT_EQ(s->Caption, "Group0: M(kA/m) vs. H(kA/m)");
  EXPECT_EQ(s->Surface.NumScans(), 4);
  EXPECT_EQ(s->TotScansText, "4");
  EXPECT_EQ(s->CurrentScanText, "1");
  EXPECT_EQ(s->ParamValueText, "2.5");
  EXPECT_EQ(s->xLabel, "H(kA/M)");
  EXPECT_EQ(s->yLabel, "Ms(kA/m)");
  EXPECT_EQ(s->zLabel, "M(kA/M)");
  // Surface windows are closed here so none outlives the test.
  CloseAllSurfaceWindows();
}

TEST_F(PlotSetup, NoGroupsOpenNoWindow) {
  // Resetting again drops the two groups SetUp appended.
  test::ResetProgram();
  InitAllFieldPlots();
  EXPECT_EQ(PlotWindowCount(), 0);
  EXPECT_EQ(CurGroup, 0);
}

}  // namespace
}  // namespace qv
