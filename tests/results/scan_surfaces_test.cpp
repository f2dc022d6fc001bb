#include "results/scan_surfaces.h"

#include <gtest/gtest.h>

#include <numbers>

#include "model/model_ops.h"
#include "support/recording_canvas.h"
#include "surface_fixture.h"

namespace qv {
namespace {

// A group whose field, distance and time tables hold `rows` rows; the cell
// of column c, row r holds 100 c + r, so every value names its cell.
GroupRec FilledGroup(int32_t rows) {
  GroupRec g;
  NewGroup(g);
  auto fill = [rows](ResultTable& t, int32_t cols, int32_t& count) {
    t.Recreate(cols, rows);
    for (int32_t c = 1; c <= cols; ++c)
      for (int32_t r = 1; r <= rows; ++r) t(c, r) = static_cast<float>(100 * c + r);
    count = rows;
  };
  fill(g.FieldTable, kFieldTableCols, g.NumFieldPts);
  fill(g.PosTable, kPosTableCols, g.NumPosPts);
  fill(g.TimeTable, kTimeTableCols, g.NumTimePts);
  return g;
}

class ScanSurfaces : public test::SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    qv::Run.ParamScanOn = -1;
    qv::Run.ScanCount = 3;
    qv::Run.ParamStart = 0;
    qv::Run.ParamStep = 5;
    HToOe = 1;
    SurfaceHooks.CurveCanvas = [this](WinHandle) -> Canvas* { return &pic; };
  }
  // Group g of the design wants `kind`, with a fresh surface window.
  WinHandle Want(int g, int kind) {
    PlotDesc& d = ProbDef.Groups[static_cast<size_t>(g)].Plots[static_cast<size_t>(kind)];
    d.CurveOn = 1;
    d.SurfWin = CreateSurfaceWindow();
    FindSurfaceWindow(d.SurfWin)->Surface.SetNumScans(qv::Run.ScanCount);
    return d.SurfWin;
  }
  void Add(int32_t rows) {
    GroupRec g = FilledGroup(rows);
    AppendGroup(ProbDef, g);
  }
  SurfaceData& S(WinHandle h) { return FindSurfaceWindow(h)->Surface; }
  test::RecordingCanvas pic;
};

TEST_F(ScanSurfaces, EveryKindTakesItsTableAndColumns) {
  Add(2);
  struct Case {
    int kind;
    float x, z;  // of row 1: 100 column + 1
  };
  const Case cases[] = {{0, 201, 301}, {1, 401, 301}, {2, 501, 301}, {3, 201, 101}, {4, 201, 601},
                        {5, 101, 201}, {6, 101, 301}, {7, 101, 401}, {8, 101, 501}, {9, 101, 401},
                        {10, 101, 501}, {11, 101, 601}, {12, 101, 201}, {13, 101, 301}, {14, 101, 701},
                        {15, 101, 801}, {16, 101, 901}};
  std::vector<WinHandle> windows;
  for (const Case& c : cases) windows.push_back(Want(0, c.kind));
  PSAddScan(2);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& points = S(windows[i]).Scan(2);
    ASSERT_EQ(points.size(), 2u) << cases[i].kind;
    EXPECT_EQ(points[0], (SurfacePoint{cases[i].x, 5, cases[i].z})) << cases[i].kind;
    EXPECT_EQ(points[1].x, cases[i].x + 1);
    EXPECT_EQ(S(windows[i]).RefreshCount(), 1);
    EXPECT_EQ(FindSurfaceWindow(windows[i])->CurrentScanText, "3");
    EXPECT_EQ(FindSurfaceWindow(windows[i])->ParamValueText, "10");
  }
  // Scans not yet filled hold no points.
  std::vector<SurfacePoint> none{{1, 1, 1}};
  EXPECT_EQ(S(windows[0]).GetScanData(3, none), 0);
  EXPECT_TRUE(none.empty());
  // The tables are empty for the next scan.
  const GroupRec& g = ProbDef.Groups[0];
  EXPECT_EQ(g.NumFieldPts, 0);
  EXPECT_EQ(g.NumPosPts, 0);
  EXPECT_EQ(g.NumTimePts, 0);
  // Each window's live curve got fresh axes.
  EXPECT_EQ(pic.OfKind(test::Primitive::Clear).size(), std::size(cases));
}

TEST_F(ScanSurfaces, FieldXIsInDisplayUnits) {
  HToOe = static_cast<float>(4 * std::numbers::pi);
  Add(1);
  const WinHandle mh = Want(0, 0), az = Want(0, 1);
  PSAddScan(1);
  EXPECT_FLOAT_EQ(S(mh).Scan(1)[0].x, 201 / HToOe);  // Oe to kA/m
  EXPECT_EQ(S(az).Scan(1)[0].x, 401);                 // degrees as stored
  EXPECT_EQ(S(mh).Scan(1)[0].y, 0);
}

TEST_F(ScanSurfaces, ScanWithoutRowsStillAdvancesTheLabels) {
  Add(0);
  const WinHandle h = Want(0, 0);
  PSAddScan(1);
  EXPECT_EQ(S(h).CurrentScan(), 1);
  EXPECT_EQ(S(h).TotalPoints(), 0);
  EXPECT_EQ(S(h).RefreshCount(), 0);
  EXPECT_EQ(FindSurfaceWindow(h)->CurrentScanText, "2");
  EXPECT_EQ(FindSurfaceWindow(h)->ParamValueText, "5");
}

TEST_F(ScanSurfaces, LastScanKeepsItsLabelsAndCurve) {
  Add(1);
  const WinHandle h = Want(0, 0);
  FindSurfaceWindow(h)->CurrentScanText = std::string(1, '3');
  PSAddScan(3);
  EXPECT_EQ(S(h).Scan(3).size(), 1u);
  EXPECT_EQ(FindSurfaceWindow(h)->CurrentScanText, "3");
  EXPECT_EQ(FindSurfaceWindow(h)->ParamValueText, "");
  EXPECT_TRUE(pic.prims.empty());
}

TEST_F(ScanSurfaces, GroupsKeepTheirOwnTablesAndUnwantedKindsAreLeftAlone) {
  Add(1);
  Add(2);
  Add(3);  // no wanted plot
  const WinHandle a = Want(0, 0), b = Want(1, 0);
  // A kind whose window is open but is not wanted gets nothing.
  PlotDesc& off = ProbDef.Groups[1].Plots[5];
  off.SurfWin = CreateSurfaceWindow();
  PSAddScan(1);
  EXPECT_EQ(S(a).Scan(1).size(), 1u);
  EXPECT_EQ(S(b).Scan(1).size(), 2u);
  EXPECT_EQ(S(off.SurfWin).TotalPoints(), 0);
  EXPECT_EQ(ProbDef.Groups[2].NumFieldPts, 0);
  EXPECT_EQ(ProbDef.Groups[2].NumTimePts, 0);

  // A wanted kind whose window the user closed is passed over; its group's
  // rows are emptied all the same, and the other windows go on.
  CloseSurfaceWindow(a);
  const GroupRec rows = FilledGroup(2);
  ProbDef.Groups[0].FieldTable = rows.FieldTable;
  ProbDef.Groups[0].NumFieldPts = rows.NumFieldPts;
  PSAddScan(2);
  EXPECT_EQ(FindSurfaceWindow(a), nullptr);
  EXPECT_EQ(ProbDef.Groups[0].NumFieldPts, 0);
  EXPECT_TRUE(S(b).Scan(2).empty());  // group 1's rows went into scan 1
  EXPECT_EQ(S(b).CurrentScan(), 2);
  EXPECT_EQ(FindSurfaceWindow(b)->CurrentScanText, "3");
}

TEST_F(ScanSurfaces, OffWithoutParametricScan) {
  qv::Run.ParamScanOn = 0;
  Add(2);
  const WinHandle h = Want(0, 0);
  PSAddScan(1);
  EXPECT_EQ(S(h).TotalPoints(), 0);
  EXPECT_EQ(ProbDef.Groups[0].NumFieldPts, 2);
}

TEST_F(ScanSurfaces, ButtonsOfEveryOpenWindow) {
  Add(0);
  Add(0);
  const WinHandle a = Want(0, 3), b = Want(1, 16);
  int changes = 0;
  SurfaceHooks.Changed = [&](WinHandle) { ++changes; };
  PSDisableNextScan();
  PSDisableCancel();
  for (WinHandle h : {a, b}) {
    EXPECT_FALSE(FindSurfaceWindow(h)->Form.NextScanEnabled);
    EXPECT_FALSE(FindSurfaceWindow(h)->Form.CancelEnabled);
  }
  PSEnableNextScan();
  PSEnableCancel();
  EXPECT_TRUE(FindSurfaceWindow(b)->Form.NextScanEnabled && FindSurfaceWindow(b)->Form.CancelEnabled);
  EXPECT_EQ(changes, 8);
}

TEST_F(ScanSurfaces, ParameterValueOfAScan) {
  qv::Run.ParamStart = 0.1f;
  qv::Run.ParamStep = 0.2f;
  EXPECT_EQ(ScanParamValue(1), 0.1f);
  EXPECT_EQ(ScanParamValue(4), 0.1f + 3.0f * 0.2f);
}

}  // namespace
}  // namespace qv
