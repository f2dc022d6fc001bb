#include "app/window_arrange.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

// Three windows in a 1200 x 900 area: a fixed-size one (the
// problem-definition window), a device window with a minimum width, a plot.
const std::vector<ArrangedWindow> kWindows = {
    {{50, 60, 460, 420}, true, 460, 420},
    {{0, 300, 900, 600}, false, 500, 0},
    {{700, 0, 640, 640}, false, 0, 0},
};

TEST(WindowArrange, TileGivesEachWindowItsShareAndKeepsFixedSizes) {
  const std::vector<AreaRect> tiled = TileWindows(kWindows, 1200, 900);
  const std::vector<AreaRect> expected = {
      {0, 0, 460, 420},    // fixed: its own size at its share's corner
      {400, 0, 500, 900},  // a share of 400 widened to its minimum
      {800, 0, 400, 900},
  };
  EXPECT_EQ(tiled, expected);
  // Four and more share a grid; a fixed window too large for the last
  // cell is moved in.
  std::vector<ArrangedWindow> five(4, {{0, 0, 10, 10}, false, 0, 0});
  five.push_back({{0, 0, 700, 500}, true, 700, 500});
  const std::vector<AreaRect> grid = TileWindows(five, 1200, 900);
  EXPECT_EQ(grid[0], (AreaRect{0, 0, 400, 450}));
  EXPECT_EQ(grid[3], (AreaRect{0, 450, 600, 450}));
  EXPECT_EQ(grid[4], (AreaRect{500, 400, 700, 500}));
  EXPECT_TRUE(TileWindows({}, 1200, 900).empty());
}

TEST(WindowArrange, CascadeStepsEachWindowAndKeepsFixedSizes) {
  const std::vector<AreaRect> cascaded = CascadeWindows(kWindows, 1200, 900, 24);
  const std::vector<AreaRect> expected = {
      {0, 0, 460, 420},
      {24, 24, 1152, 852},
      {48, 48, 1152, 852},
  };
  EXPECT_EQ(cascaded, expected);
  // More windows than the offsets allow (at least 60 % of the area each):
  // the offsets start again at the top-left.
  const std::vector<ArrangedWindow> many(30, {{0, 0, 10, 10}, false, 0, 0});
  const std::vector<AreaRect> wrapped = CascadeWindows(many, 1000, 500, 24);
  EXPECT_EQ(wrapped[0].left, 0);
  for (const AreaRect& r : wrapped) {
    EXPECT_GE(r.width, 600);
    EXPECT_GE(r.height, 300);
    EXPECT_LE(r.left + r.width, 1000);
  }
  EXPECT_EQ(wrapped[9], wrapped[0]);
}

}  // namespace
}  // namespace qv
