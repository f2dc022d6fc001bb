#include "results/window_place.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

TEST(FitInsideArea, MovesInAndShrinksOnlyWhereItMust) {
  struct Case {
    const char* what;
    AreaRect in, out;
  };
  const Case cases[] = {
      {"inside stays", {100, 50, 300, 200}, {100, 50, 300, 200}},
      {"past the bottom moves up", {100, 800, 300, 300}, {100, 600, 300, 300}},
      {"past the right moves left", {1100, 0, 300, 300}, {900, 0, 300, 300}},
      {"before the top-left moves in", {-40, -10, 300, 300}, {0, 0, 300, 300}},
      {"taller than the area shrinks to it", {0, 500, 640, 1200}, {0, 0, 640, 900}},
      {"wider and off the right", {900, 100, 1500, 200}, {0, 100, 1200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FitInsideArea(c.in, 1200, 900), c.out);
  }
  EXPECT_EQ(FitInsideArea({5, 5, 10, 10}, 0, 900), (AreaRect{5, 5, 10, 10}));
}

TEST(PlaceNewPlotWindow, TilesFromTheTopRightThenCascadesAlwaysInside) {
  // 1600 x 900 area, 640-pixel windows: two side by side in one row.
  EXPECT_EQ(PlaceNewPlotWindow(1600, 900, 640, 0), (AreaRect{960, 0, 640, 640}));
  EXPECT_EQ(PlaceNewPlotWindow(1600, 900, 640, 1), (AreaRect{320, 0, 640, 640}));
  EXPECT_EQ(PlaceNewPlotWindow(1600, 900, 640, 2), (AreaRect{960 - 24, 24, 640, 640}));
  EXPECT_EQ(PlaceNewPlotWindow(1600, 900, 640, 3), (AreaRect{320 - 24, 24, 640, 640}));
  // A small area (after Window > Tile the plot windows are opened again
  // there): the window shrinks to the shorter side and stays square.
  EXPECT_EQ(PlaceNewPlotWindow(1000, 500, 640, 0), (AreaRect{500, 0, 500, 500}));
  for (int areaW : {300, 700, 1600})
    for (int areaH : {200, 450, 900})
      for (int i = 0; i < 40; ++i) {
        const AreaRect r = PlaceNewPlotWindow(areaW, areaH, 640, i);
        ASSERT_GE(r.left, 0);
        ASSERT_GE(r.top, 0);
        ASSERT_LE(r.left + r.width, areaW);
        ASSERT_LE(r.top + r.height, areaH);
        ASSERT_EQ(r.width, r.height);
      }
}

}  // namespace
}  // namespace qv::test
