/*
 * Checks the plot-kind catalogue: which family each kind belongs to and where the kind index ends,
 * the captions and surface axis labels in SI and CGS, and the axis bounds InitialPlotBounds
 * derives from a group's scales and the run settings.
 */
#include "results/plot_kinds.h"

#include <gtest/gtest.h>

#include <set>

#include "model/run_settings.h"
#include "results_fixtures.h"

namespace qv {
namespace {

TEST(PlotKinds, FamiliesAndRange) {
  EXPECT_EQ(FamilyTableCode(KindInfo(16).family), kPosTableCode);
  // The kinds run from 0 to 16, so kind 17 is out of range.
  EXPECT_THROW(KindInfo(17), std::out_of_range);
}

TEST(PlotKinds, CaptionsAndLabels) {
  struct Case {
    int kind, group;
    int16_t cgs;
    const char* caption;
  } cases[] = {
      {0, 0, 0, "Group0: M(kA/m) vs. H(kA/m)"},
      {0, 3, 1, "Group3: M(emu/cm^3) vs. H(Oe)"},
      {12, 1, 0, "Group1: GMR(a.u) vs. Dist.(nm)"},
      {12, 1, 1, "Group1: GMR(a.u) vs. Dist.(nm)"},
      {8, 0, 1, "Group0: Mz(emu/cm^3) vs. Time(.01 ns)"},
      // The averaged summed field is held in oersted in both systems.
      {14, 0, 0, "Group0: Hx(Oe) vs. Dist.(nm)"},
      {16, 2, 1, "Group2: Hz(Oe) vs. Dist.(nm)"},
  };
  // Kinds 12, 14 and 16 keep the same units whatever the cgs flag.
  for (const auto& c : cases) EXPECT_EQ(PlotCaption(c.kind, c.group, c.cgs), c.caption);
  EXPECT_EQ(SurfaceXLabel(3, 0), "H(kA / M)");
  EXPECT_EQ(SurfaceZLabel(0, 1), "M(emu/cc)");
  EXPECT_EQ(SurfaceZLabel(15, 0), "Hy(Oe)");
  EXPECT_EQ(SurfaceXLabel(8, 0), "t(.01 ns)");
}

TEST(PlotKinds, InitialBounds) {
  GroupRec g = test::GroupOf({});
  g.MScale = 800;
  g.GmrScale = 0;
  g.AmrScale = 0.5f;
  RunSettings run;
  run.LoopHMin = -100;
  run.LoopHMax = 100;
  run.RotAzimStart = 0;
  run.RotAzimEnd = 360;

  auto b = InitialPlotBounds(kPlotMvsH, g, run);  // the Loop range without margin
  EXPECT_EQ(b.XMin, -100.0f);
  EXPECT_EQ(b.XMax, 100.0f);
  // Y spans MScale with a fifth added: 1.2 * 800 = 960.
  EXPECT_EQ(b.YMin, -960.0f);
  EXPECT_EQ(b.YMax, 960.0f);
  b = InitialPlotBounds(kPlotGmrVsH, g, run);  // 20 % margin, GmrScale 0
  // The loop range widened by a fifth: 1.2 * -100 = -140.
  EXPECT_EQ(b.XMin, -140.0f);
  EXPECT_EQ(b.XMax, 140.0f);
  EXPECT_EQ(b.YMin, 0.0f);
  EXPECT_EQ(b.YMax, 0.0f);
  b = InitialPlotBounds(kPlotMvsAzim, g, run);
  // Azimuth 0..360 gets a fifth of the span on each side: 0.2 * 360 = 72.
  EXPECT_EQ(b.XMin, -72.0f);
  EXPECT_EQ(b.XMax, 432.0f);
  b = InitialPlotBounds(kPlotAmrVsDist, g, run);
  EXPECT_EQ(b.XMax, 1.0f);
  // The AMR plot's Y is AmrScale 0.5 widened by a fifth.
  EXPECT_EQ(b.YMax, static_cast<float>(1.2 * 0.5f));
  b = InitialPlotBounds(kPlotMvsTime, g, run);
  EXPECT_EQ(b.XMin, -0.1f);
  EXPECT_EQ(b.XMax, 0.1f);
  b = InitialPlotBounds(kPlotHyVsDist, g, run);
  EXPECT_EQ(b.YMin, 0.0f);
  EXPECT_EQ(b.YMax, 1.0f);
}

}  // namespace
}  // namespace qv
