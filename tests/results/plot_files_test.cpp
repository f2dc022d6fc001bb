/*
 * Checks the plot-file text builders for curves, cut traces and surfaces against golden files and
 * literal strings, and drives the save commands through a fake host that supplies file names and
 * counts beeps. The builders take all their data as arguments. The commands instead read the
 * published CurPlot selection, the current surface window or a given trace, ask the host for a
 * name and write the file. The expected output ends each line in CRLF.
 */
#include "results/plot_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "golden.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results_fixtures.h"
#include "support/temp_dir.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::ExpectGolden;

// Builds a group with three field rows and two time rows. Tables are indexed (column, row) from 1,
// so h[0] is padding and row r takes h[r]. Column 3 runs -800, 0, 800 and column 4 runs 22.5, 45,
// 67.5.
GroupRec CurveGroup() {
  GroupRec g = test::GroupOf({});
  g.NumFieldPts = 3;
  g.FieldTable.Recreate(kFieldTableCols, 3);
  const float h[] = {0, -125.66371f, 0, 125.66371f};  // Oe: -10, 0, 10 kA/m
  for (int r = 1; r <= 3; ++r) {
    g.FieldTable(2, r) = h[r];
    g.FieldTable(3, r) = -800.0f + 800.0f * static_cast<float>(r - 1);
    g.FieldTable(4, r) = 22.5f * static_cast<float>(r);
  }
  g.NumTimePts = 2;
  g.TimeTable.Recreate(kTimeTableCols, 2);
  g.TimeTable(1, 1) = 250;
  g.TimeTable(2, 1) = 1.5f;
  g.TimeTable(1, 2) = 500;
  g.TimeTable(2, 2) = -2.25f;
  return g;
}

TEST(PlotFiles, CurveGoldenFiles) {
  const GroupRec g = CurveGroup();
  // After the title come the x column, the y column, the row count and the unit system (0 SI, 1
  // CGS); the literals below show each row written ordinate first.
  ExpectGolden("curve_mvsh_si.dat",
               CurveDataText(g, kFieldTableCode, "Group0: M(kA/m) vs. H(kA/m)", 2, 3, 3, 0));
  ExpectGolden("curve_mvsh_cgs.dat",
               CurveDataText(g, kFieldTableCode, "Group0: M(emu/cm^3) vs. H(Oe)", 2, 3, 3, 1));
  // Angles and time are written as stored, in both systems.
  EXPECT_EQ(CurveDataText(g, kFieldTableCode, "A", 4, 3, 1, 0), "Output :A\r\n-800           22.5 \r\n");
  // Asking for 9 rows of a 2-row table gives only the 2 stored rows, each with column 2 (1.5,
  // -2.25) before column 1 (250, 500).
  EXPECT_EQ(CurveDataText(g, kTimeTableCode, "T", 1, 2, 9, 0),
            "Output :T\r\n 1.5           250 \r\n-2.25          500 \r\n");
}

TEST(PlotFiles, CutTraceWritesOrdinateFirstUnlessPolar) {
  CutTrace t;
  t.heading = "Group0: M(kA/m) vs. H(kA/m)";
  t.cutPlaneType = 1;
  t.cutValueText = "2.0 nm";
  t.traceX = {1, 2.5f};
  t.traceY = {-3, 4};
  // cutPlaneType 1 gives the "Y-Zcut value" line; with 1 as the last argument the rows come out
  // abscissa first, 1 then -3.
  ExpectGolden("cut_trace_cartesian.dat", CutTraceText(t, 0));
  EXPECT_EQ(CutTraceText(t, 1),
            "Output for Group0: M(kA/m) vs. H(kA/m)\r\nY-Zcut value = 2.0 nm\r\n"
            " 1            -3 \r\n 2.5           4 \r\n");
}

TEST(PlotFiles, SurfaceGoldenFiles) {
  SurfaceWindowData w;
  w.Caption = "Group0: M(kA/m) vs. H(kA/m)";
  w.ParamNameText = "Thickness";
  ExpectGolden("surface_no_scans.dat", SurfaceDataText(w, 5, 50));

  // Scan 1 gets two points; the search below finds the first point's X, Y, Z row inside that
  // scan's block.
  w.Surface.SetNumScans(2);
  w.Surface.SetCurrentScan(1);
  const int16_t i = w.Surface.AddPoint();
  w.Surface.SetX(i, 1);
  w.Surface.SetY(i, -2.5f);
  w.Surface.SetZ(i, 3);
  const int16_t j = w.Surface.AddPoint();
  w.Surface.SetX(j, 0.125f);
  w.Surface.SetY(j, -2.5f);
  w.Surface.SetZ(j, -800);
  const std::string text = SurfaceDataText(w, 5, 50);
  ExpectGolden("surface_two_scans.dat", text);
  EXPECT_NE(text.find("\r\n 1 -2.5  3 \r\n"), std::string::npos);
}

// A surface of 32767 scans, the most a parametric run makes, writes every
// scan once (a 16-bit scan counter wrapped at 32767 and never ended).
TEST(PlotFiles, TheLargestScanCountIsWrittenScanByScan) {
  SurfaceWindowData w;
  w.Surface.SetNumScans(32767);
  w.Surface.SetCurrentScan(32767);
  w.Surface.SetX(w.Surface.AddPoint(), 7);
  const std::string text = SurfaceDataText(w, 0, 1);
  // Each scan heading begins a new line, so counting the CRLF-prefixed "Scan " matches counts
  // scans. Searching again from at + 1 steps past the match just found.
  size_t scans = 0;
  for (size_t at = text.find("\r\nScan "); at != std::string::npos;
       at = text.find("\r\nScan ", at + 1))
    ++scans;
  EXPECT_EQ(scans, 32767u);
  EXPECT_NE(text.find("Scan 32767, N = 1\r\nX             Y             Z\r\n 7  0  0 \r\n"),
            std::string::npos);
}

// Each test starts from reset program globals and writes into its own temporary directory.
class PlotFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    test::ResetProgram();
    path = tmp / "qv_results_plot_file.dat";
  }
  test::TempDir tmp;
  test::FakeHost fakeHost;
  std::filesystem::path path;
};

TEST_F(PlotFileCommands, CurveCommandUsesThePublishedSelection) {
  GroupRec g = CurveGroup();
  AppendGroup(ProbDef, g);
  CurPlotGroup = 0;
  CurPlotTable = kTimeTableCode;
  CurPlotTitle = "Group0: time";
  CurPlotXCol = 1;
  CurPlotYCol = 2;
  CurPlotCount = 1;
  // The queued name is what the fake host's save chooser returns for the next request.
  fakeHost.saveNames.push_back(path.string());
  ASSERT_TRUE(SaveCurveData());
  EXPECT_EQ(test::ReadFileBytes(path.string()), "Output :Group0: time\r\n 1.5           250 \r\n");

  CurPlotGroup = 3;  // no such group
  EXPECT_FALSE(SaveCurveData());
  EXPECT_EQ(fakeHost.beeps, 1);
}

TEST_F(PlotFileCommands, SurfaceCommandWritesTheClickedWindow) {
  const WinHandle h = CreateSurfaceWindow();
  FindSurfaceWindow(h)->Caption = "Group0 surface";
  CurSurfaceForm = h;
  qv::Run.ParamStart = 1;
  // These two values become the "Parameter range = 1 - 2" line of the expected file.
  qv::Run.ParamValue = 2;
  fakeHost.saveNames.push_back(path.string());
  ASSERT_TRUE(SaveSurfaceData());
  EXPECT_EQ(test::ReadFileBytes(path.string()),
            "Output for surface plot: Group0 surface\r\nVarying parameter: \r\nParameter range = 1 - 2\r\n"
            "Number of scans = 0\r\n");
  CloseSurfaceWindow(h);
  EXPECT_FALSE(SaveSurfaceData());  // the window is gone: a beep, no chooser
  EXPECT_EQ(fakeHost.saveRequests.size(), 1u);

  // A cancelled chooser is silent.
  CutTrace t;
  EXPECT_FALSE(SaveCutTraceData(t, 0));
  EXPECT_TRUE(fakeHost.messages.empty());
}

}  // namespace
}  // namespace qv
