/*
 * Exercises SurfaceData, a per-scan store of x, y, z points with one-based scan and point indexes,
 * whose Refresh calls the OnRefresh hook, and the registry of surface windows, which hands out
 * distinct handles and calls SurfaceHooks.Closing for each window it closes.
 */
#include <gtest/gtest.h>

#include "model/surface_data.h"

namespace qv {
namespace {

TEST(SurfaceData, FilledScanByScanAndReadBack) {
  SurfaceData s;
  s.ClearData();
  s.DefaultValue = 0;
  s.SetNumScans(2);
  int refreshed = 0;
  s.OnRefresh = [&] { ++refreshed; };
  for (int scan = 1; scan <= 2; ++scan) {
    s.SetCurrentScan(scan);
    for (int i = 1; i <= 3; ++i) {
      ASSERT_EQ(s.AddPoint(), i);
      s.SetX(i, i * 10.0f);
      s.SetY(i, scan * 1.5f);
      s.SetZ(i, -i);
    }
    s.Refresh();
  }
  EXPECT_EQ(refreshed, 2);
  std::vector<SurfacePoint> pts;
  ASSERT_EQ(s.GetScanData(2, pts), 3);
  // GetScanData fills a zero-based vector, so pts[2] is point 3 of scan 2: (3 × 10, 2 × 1.5, -3).
  EXPECT_EQ(pts[2], (SurfacePoint{30, 3, -3}));
  EXPECT_EQ(s.GetScanData(3, pts), 0);  // absent scan
  EXPECT_EQ(s.GetScanData(0, pts), 0);
  auto b = s.AxisBounds();
  EXPECT_EQ(b.lo[0], 10);
  EXPECT_EQ(b.hi[0], 30);
  EXPECT_EQ(b.lo[1], 1.5f);
  EXPECT_EQ(b.hi[2], -1);
  // Indexes outside the scan change nothing; a scan past the count grows it.
  s.SetX(4, 99);
  s.SetX(0, 99);
  EXPECT_EQ(s.X(4), 0);
  // Scan 5 lies past the count of 2, so the count grows to 5 and the new scan starts empty.
  s.SetCurrentScan(5);
  EXPECT_EQ(s.AddPoint(), 1);
  EXPECT_EQ(s.NumScans(), 5);
  s.ClearData();
  EXPECT_EQ(s.NumScans(), 0);
  EXPECT_EQ(s.TotalPoints(), 0);
}

TEST(SurfaceData, FlatAxisGetsAWidenedRange) {
  SurfaceData s;
  s.SetCurrentScan(1);
  s.AddPoint();
  auto b = s.AxisBounds();
  // The single point makes low equal high on each axis, and AxisBounds widens each such axis to
  // -1..1.
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(b.lo[k], -1);
    EXPECT_EQ(b.hi[k], 1);
  }
}

TEST(SurfaceWindows, RegistryHandsOutHandles) {
  CloseAllSurfaceWindows();
  std::vector<WinHandle> closed;
  SurfaceHooks.Closing = [&](WinHandle h) { closed.push_back(h); };
  WinHandle a = CreateSurfaceWindow();
  WinHandle b = CreateSurfaceWindow();
  EXPECT_NE(a, kNoWindow);
  EXPECT_NE(a, b);
  ASSERT_NE(FindSurfaceWindow(a), nullptr);
  FindSurfaceWindow(a)->Caption = "Group1: M vs H";
  EXPECT_EQ(FindSurfaceWindow(kNoWindow), nullptr);
  CloseSurfaceWindow(a);
  EXPECT_EQ(FindSurfaceWindow(a), nullptr);
  CloseAllSurfaceWindows();
  EXPECT_EQ(SurfaceWindowCount(), 0);
  // Window a was closed on its own and b by CloseAllSurfaceWindows, so the hook saw them in that
  // order.
  EXPECT_EQ(closed, (std::vector<WinHandle>{a, b}));
  // The hook captures a local vector, so it is cleared before the test returns.
  SurfaceHooks = {};
}

}  // namespace
}  // namespace qv
