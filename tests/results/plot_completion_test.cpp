/*
 * Tests what happens to a group's plot windows after points are recorded: completing curves,
 * switching units, re-captioning and unloading. SetUp resets the program, installs fake plot
 * windows, designs one group, marks M vs H, Mx vs time and GMR vs distance as wanted, and opens
 * the field, time and position plots. It then records four field points at 0, 25, 50 and 75 kA/m
 * inside a loop of -100 to 100. The tests check window tags, captions, drawn primitives and how
 * many windows were created or closed.
 */
#include "results/plot_completion.h"

#include <gtest/gtest.h>

#include <numbers>

#include "plot_window_fixture.h"
#include "results/plot_drivers.h"
#include "results/point_drivers.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::Desc;
using test::Group;
using test::Primitive;

class PlotCompletion : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProgram();
    wins.Install();
    test::DesignOfGroups(1);
    qv::Run.LoopHMin = -100;
    qv::Run.LoopHMax = 100;
    Desc(0, kPlotMvsH).CurveOn = 1;
    Desc(0, kPlotMxVsTime).CurveOn = 1;
    Desc(0, kPlotGmrVsDist).CurveOn = 1;
    InitAllFieldPlots();
    InitAllTimePlots();
    InitAllPosPlots();
    // FieldPending is set again before each update so that each update records a new point.
    for (int i = 0; i < 4; ++i) {
      qv::Run.FieldMag = 25.0 * i;
      Group(0).FieldPending = -1;
      UpdateAllFieldPlots();
    }
  }
  WinHandle Mh() { return Desc(0, kPlotMvsH).PlotWin; }
  test::FakeHost host;
  test::FakePlotWindows wins;
};

TEST_F(PlotCompletion, RedrawsEachWantedCurveWholeAndMarksItComplete) {
  // Forgetting the drawn primitives leaves only what completion draws: a Clear followed by all 4
  // points shows a whole redraw.
  wins.Of(Mh()).Forget();
  CompleteAllFieldPlots();
  CompleteAllTimePlots();
  EXPECT_EQ(CurGroup, 1);
  EXPECT_EQ(PlotWindowTag(Mh()), "Complete");
  EXPECT_EQ(wins.Of(Mh()).prims.front().kind, Primitive::Clear);
  EXPECT_EQ(test::CountOf(wins.Of(Mh()), Primitive::Point), 4u);
  // A kind without points gets its axes and the tag.
  const WinHandle mt = Desc(0, kPlotMxVsTime).PlotWin;
  EXPECT_EQ(PlotWindowTag(mt), "Complete");
  EXPECT_EQ(test::CountOf(wins.Of(mt), Primitive::Point), 0u);
}

TEST_F(PlotCompletion, ParametricCompletionWithoutASurfaceWindowDrawsNothing) {
  // With parametric scanning on and no surface window, completion leaves the M vs H window
  // undrawn.
  qv::Run.ParamScanOn = -1;
  wins.Of(Mh()).Forget();
  CompleteAllFieldPlots();
  EXPECT_TRUE(wins.Of(Mh()).prims.empty());
  // The unit switch with "Generate parametric data" ticked redraws the
  // plot windows it re-captions.
  CGSUnits = 1;
  HToOe = 1;
  RescalePlotsToCGS();
  RecaptionAllPlots(CGSUnits);
  EXPECT_EQ(PlotWindowCaption(Mh()), "Group0: M(emu/cm^3) vs. H(Oe)");
  EXPECT_FALSE(wins.Of(Mh()).prims.empty());
}

TEST_F(PlotCompletion, UnitRoundTripRescalesFieldAxesAndCaptions) {
  PlotDesc& d = Desc(0, kPlotMvsH);
  d.RecXMin = -100;
  d.RecXMax = 100;
  // A kind that is not wanted still has its recorded bounds converted, here from 50 kA/m to 50 *
  // OePerKAm.
  Desc(0, kPlotGmrVsH).RecXMax = 50;  // not wanted: its recorded bounds follow too
  const float yMax = d.YMax;
  const WinHandle gd = Desc(0, kPlotGmrVsDist).PlotWin;
  const std::string gmrCaption = PlotWindowCaption(gd);

  CGSUnits = 1;
  HToOe = 1;
  RescalePlotsToCGS();
  RecaptionAllPlots(1);
  EXPECT_FLOAT_EQ(d.XMin, -100 * OePerKAm);
  EXPECT_FLOAT_EQ(d.XMax, 100 * OePerKAm);
  EXPECT_FLOAT_EQ(d.RecXMax, 100 * OePerKAm);
  EXPECT_FLOAT_EQ(Desc(0, kPlotGmrVsH).RecXMax, 50 * OePerKAm);
  EXPECT_FLOAT_EQ(d.YMax, yMax);
  EXPECT_EQ(PlotWindowCaption(Mh()), "Group0: M(emu/cm^3) vs. H(Oe)");
  EXPECT_EQ(PlotWindowCaption(Desc(0, kPlotMxVsTime).PlotWin),
            "Group0: Mx(emu/cm^3) vs. Time(.01 ns)");
  EXPECT_EQ(PlotWindowCaption(gd), gmrCaption);
  EXPECT_EQ(PlotWindowTag(Mh()), "Complete");
  // The curve shows the same picture: the last point at 75 kA/m = 942.5 Oe.
  EXPECT_NEAR(wins.Of(Mh()).OfKind(Primitive::Point).back().x1, 75 * OePerKAm, 1e-3);
  EXPECT_EQ(d.Caption, "Group0: M(kA/m) vs. H(kA/m)");  // the descriptor keeps the set-up's

  CGSUnits = 0;
  HToOe = OePerKAm;
  RescalePlotsToSI();
  RecaptionAllPlots(0);
  EXPECT_NEAR(d.XMin, -100, 1e-4);
  EXPECT_NEAR(d.RecXMax, 100, 1e-4);
  EXPECT_EQ(PlotWindowCaption(Mh()), "Group0: M(kA/m) vs. H(kA/m)");
  EXPECT_NEAR(wins.Of(Mh()).OfKind(Primitive::Point).back().x1, 75, 1e-4);
}

TEST_F(PlotCompletion, ClosedWindowsAreNeitherRescaledNorReopened) {
  ASSERT_TRUE(ClosePlotWindow(Mh()));
  // A closed window with its flag cleared keeps its bounds, and completion opens no new window.
  Desc(0, kPlotMvsH).WinLoaded = 0;
  const float xMax = Desc(0, kPlotMvsH).XMax;
  const size_t created = wins.created.size();
  RescalePlotsToCGS();
  RecaptionAllPlots(1);
  CompleteAllFieldPlots();
  EXPECT_FLOAT_EQ(Desc(0, kPlotMvsH).XMax, xMax);
  EXPECT_EQ(wins.created.size(), created);
  // Closed by the user with the flag still set: not opened either.
  ASSERT_TRUE(ClosePlotWindow(Desc(0, kPlotMxVsTime).PlotWin));
  RecaptionAllPlots(0);
  EXPECT_EQ(wins.created.size(), created);
}

TEST_F(PlotCompletion, UnloadClosesEveryWindowAndClearsTheFlags) {
  // This window is still closed by the unload: the three wanted windows give 3 closes in all, and
  // the second unload adds none.
  Desc(0, kPlotMxVsTime).WinLoaded = 0;  // cleared without closing, as the group editor does
  UnloadAllGroupPlots();
  EXPECT_EQ(PlotWindowCount(), 0);
  for (const PlotDesc& d : Group(0).Plots) EXPECT_EQ(d.WinLoaded, 0);
  EXPECT_EQ(Desc(0, kPlotMvsH).PlotWin, Mh());  // the handle stays, closed
  UnloadAllGroupPlots();  // nothing left to close: no failure
  EXPECT_EQ(wins.closed.size(), 3u);
}

}  // namespace
}  // namespace qv
