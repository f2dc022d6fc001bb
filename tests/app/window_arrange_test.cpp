#include "app/window_arrange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace qv {
namespace {

// Every window has a place, none overlaps another, each is at least its
// minimum (a fixed one at its own size), and none starts left of or above
// the area of w x h.
void ExpectEachClear(const std::vector<ArrangedWindow>& list, const std::vector<AreaRect>& tiled,
                     int w, int h) {
  ASSERT_EQ(tiled.size(), list.size());
  for (size_t i = 0; i < tiled.size(); ++i) {
    const AreaRect& r = tiled[i];
    const ArrangedWindow& a = list[i];
    if (a.fixedSize) {
      EXPECT_EQ(r.width, a.now.width) << w << " x " << h << ": " << i;
      EXPECT_EQ(r.height, a.now.height) << w << " x " << h << ": " << i;
    } else {
      EXPECT_GE(r.width, a.minWidth) << w << " x " << h << ": " << i;
      EXPECT_GE(r.height, a.minHeight) << w << " x " << h << ": " << i;
    }
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    for (size_t j = 0; j < i; ++j)
      ASSERT_FALSE(r.Meets(tiled[j])) << list.size() << " windows in " << w << " x " << h << ": "
                                      << i << " " << j;
  }
}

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
      {0, 0, 460, 420},    // fixed: its own size, its column as wide
      {460, 0, 500, 900},  // a share of 400 widened to its minimum
      {960, 0, 240, 900},  // the rest, so none overlaps another
  };
  EXPECT_EQ(tiled, expected);
  // Four and more: a fixed window stands at its size in the top-left
  // corner; the others share the room beside it and below it by area, in
  // grids of cells as square as they can be.
  std::vector<ArrangedWindow> five(4, {{0, 0, 10, 10}, false, 0, 0});
  five.push_back({{300, 200, 700, 500}, true, 700, 500});
  const std::vector<AreaRect> grid = TileWindows(five, 1200, 900);
  EXPECT_EQ(grid, (std::vector<AreaRect>{{700, 0, 500, 500},
                                         {0, 500, 400, 400},
                                         {400, 500, 400, 400},
                                         {800, 500, 400, 400},
                                         {0, 0, 700, 500}}));
  EXPECT_TRUE(TileWindows({}, 1200, 900).empty());
}

// Seven windows with the device window among them: the device window
// keeps the whole height in a column of its own, at least its minimum
// width, so its controls and read-outs stay whole; the six others share
// the rest in a grid, none overlapping another.
TEST(WindowArrange, TileKeepsTheDeviceWindowWhole) {
  std::vector<ArrangedWindow> seven(6, {{0, 0, 10, 10}, false, 100, 100});
  seven.insert(seven.begin() + 1, {{0, 0, 1200, 640}, false, 372, 338, true});
  const std::vector<AreaRect> tiled = TileWindows(seven, 1600, 950);
  ASSERT_EQ(tiled.size(), 7u);
  EXPECT_EQ(tiled[1], (AreaRect{0, 0, 533, 950}));
  for (size_t i = 0; i < tiled.size(); ++i) {
    EXPECT_GE(tiled[i].width, seven[i].minWidth);
    EXPECT_GE(tiled[i].height, seven[i].minHeight);
    EXPECT_EQ(FitInsideArea(tiled[i], 1600, 950), tiled[i]);
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(tiled[i].Meets(tiled[j])) << i << " " << j;
  }
  // A device window wider than a column keeps its minimum width.
  seven[1].minWidth = 700;
  EXPECT_EQ(TileWindows(seven, 1600, 950)[1], (AreaRect{0, 0, 700, 950}));
  // Three windows or fewer still stand side by side, the others sharing
  // what the device window leaves.
  const std::vector<ArrangedWindow> three(seven.begin(), seven.begin() + 3);
  EXPECT_EQ(TileWindows(three, 1500, 900),
            (std::vector<AreaRect>{{0, 0, 400, 900}, {400, 0, 700, 900}, {1100, 0, 400, 900}}));
}

// No window overlaps another: the device window with its minimum width,
// the problem-definition window at its fixed size and five plots, in the
// areas of a maximised main window on 1600 x 1000 and 1024 x 768 screens.
// Where the room left is too small for the plots at their minimum size,
// those it does not hold go below the area's foot (its scroll bar reaches
// them), never over another window.
TEST(WindowArrange, TileKeepsTheFixedWindowClear) {
  struct Case {
    int areaW, areaH, plotMin;
    bool below;  // some plots lie below the area's foot
  };
  for (const Case& c :
       {Case{1600, 880, 100, false}, Case{1024, 640, 100, false}, Case{1024, 640, 150, true}}) {
    std::vector<ArrangedWindow> seven = {
        {{0, 50, 1280, 800}, false, 520, 340, true},
        {{0, 0, 466, 410}, true, 466, 410},
    };
    for (int i = 0; i < 5; ++i)
      seven.push_back({{700, 0, 640, 640}, false, c.plotMin, c.plotMin, false, true});
    const std::vector<AreaRect> tiled = TileWindows(seven, c.areaW, c.areaH);
    ASSERT_EQ(tiled.size(), seven.size());
    // A third of the area (the grid's column), or the device's minimum.
    const int column = std::max(c.areaW / 3, 520);
    EXPECT_EQ(tiled[0], (AreaRect{0, 0, column, c.areaH})) << c.areaW;
    EXPECT_EQ(tiled[1], (AreaRect{column, 0, 466, 410})) << c.areaW;
    bool below = false;
    for (size_t i = 0; i < tiled.size(); ++i) {
      EXPECT_GE(tiled[i].width, seven[i].minWidth);
      EXPECT_GE(tiled[i].height, seven[i].minHeight);
      if (FitInsideArea(tiled[i], c.areaW, c.areaH) != tiled[i]) {
        EXPECT_GE(tiled[i].top, c.areaH) << c.areaW << " " << i;
        EXPECT_GE(tiled[i].left, 0) << c.areaW << " " << i;
        below = true;
      }
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(tiled[i].Meets(tiled[j])) << c.areaW << ": " << i << " " << j;
    }
    EXPECT_EQ(below, c.below) << c.areaW << " " << c.plotMin;
  }
  // Fixed windows in rows: two surface windows beside the problem window
  // where they fit, the next row below; one for which no row is left in the
  // area goes to the page below the area's foot, at its left edge, and the
  // plot the rows leave no room for goes to that page too.
  std::vector<ArrangedWindow> fixed = {
      {{0, 0, 1280, 800}, false, 520, 340, true},
      {{0, 0, 466, 410}, true, 466, 410},
  };
  for (int i = 0; i < 4; ++i) fixed.push_back({{0, 0, 521, 420}, true, 521, 420, false, true});
  fixed.push_back({{0, 0, 640, 640}, false, 100, 100, false, true});
  const std::vector<AreaRect> rows = TileWindows(fixed, 1600, 880);
  EXPECT_EQ(rows[2], (AreaRect{999, 0, 521, 420}));
  EXPECT_EQ(rows[3], (AreaRect{533, 420, 521, 420}));
  EXPECT_EQ(rows[4], (AreaRect{1054, 420, 521, 420}));
  EXPECT_EQ(rows[5], (AreaRect{0, 880, 521, 420}));
  EXPECT_GE(rows[6].top, 880);
  EXPECT_FALSE(rows[6].Meets(rows[5]));
  // A fixed window wider than the room beside the device window goes below
  // the device window, at the area's left edge (the vertical scroll bar
  // reaches it), and the plots take the room beside the device window.
  std::vector<ArrangedWindow> narrow(fixed.begin(), fixed.begin() + 2);
  for (int i = 0; i < 2; ++i) narrow.push_back(fixed.back());
  const std::vector<AreaRect> past = TileWindows(narrow, 900, 700);
  EXPECT_EQ(past[0], (AreaRect{0, 0, 520, 700}));
  EXPECT_EQ(past[1], (AreaRect{0, 700, 466, 410}));
  EXPECT_EQ(past[2], (AreaRect{520, 0, 380, 350}));
  EXPECT_EQ(past[3], (AreaRect{520, 350, 380, 350}));
}

// The others' room begins at the device window's right edge as placed:
// its column is capped at two thirds of the area, but a device window that
// needs more keeps its minimum width.  The device window (at least 571 x
// 362), the problem window (400 x 427, fixed) and five plots in the areas
// of main windows of 800 x 600, 900 x 675 and 1024 x 768, and in one
// narrower than the device window: no window meets another; each one lies
// in the area or beyond its right edge or its foot, where the scroll bars
// reach it, and what lies in the area lies right of the device window.  The
// problem window stands beside the device window where that room holds it
// whole, else below it at the area's left edge.
TEST(WindowArrange, TileStartsBesideTheDeviceWindowsRightEdge) {
  struct Case {
    int areaW, areaH, plotMin;
  };
  for (const Case& c : {Case{800, 549, 84}, Case{800, 535, 28}, Case{900, 624, 84},
                        Case{1024, 717, 84}, Case{800, 549, 150}, Case{500, 400, 84}}) {
    std::vector<ArrangedWindow> seven = {
        {{0, 0, 1280, 800}, false, 571, 362, true},
        {{60, 40, 400, 427}, true, 400, 427},
    };
    for (int i = 0; i < 5; ++i)
      seven.push_back({{700, 0, 640, 640}, false, c.plotMin, c.plotMin, false, true});
    const std::vector<AreaRect> tiled = TileWindows(seven, c.areaW, c.areaH);
    ASSERT_EQ(tiled.size(), seven.size());
    const int column = std::max(std::min(std::max(c.areaW / 3, 571), c.areaW - c.areaW / 3), 571);
    const int deviceH = std::max(c.areaH, 362);
    EXPECT_EQ(tiled[0], (AreaRect{0, 0, column, deviceH})) << c.areaW;
    const bool beside = c.areaW - column >= 400 && c.areaH >= 427;
    const AreaRect problem =
        beside ? AreaRect{column, 0, 400, 427} : AreaRect{0, deviceH, 400, 427};
    EXPECT_EQ(tiled[1], problem) << c.areaW;
    const AreaRect area{0, 0, c.areaW, c.areaH};
    for (size_t i = 0; i < tiled.size(); ++i) {
      const AreaRect& r = tiled[i];
      EXPECT_GE(r.width, seven[i].minWidth);
      EXPECT_GE(r.height, seven[i].minHeight);
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      if (i > 0 && r.Meets(area)) {
        EXPECT_GE(r.left, column) << c.areaW << " " << i;
      }
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(r.Meets(tiled[j])) << c.areaW << " x " << c.areaH << ": " << i << " " << j;
    }
  }
}

// Plots at the least size at which they read (208 x 180 with their frame
// and title) beside the device window and the problem window, in the areas
// of main windows of 800 x 600, 900 x 675 and 1024 x 768: no plot is made
// smaller, the room beside the device window takes as many as it holds
// (with their width shared, their height from the area's), and the rest
// go below the area's foot, there no larger than half the area each way
// or than they stood (320 pixels square, a 2.5th of an 800-pixel screen).
TEST(WindowArrange, TileKeepsPlotsReadableInSmallAreas) {
  struct Case {
    int areaW, areaH;
    int beside;  // plots in the area, right of the device window
  };
  for (const Case& c : {Case{796, 545, 3}, Case{782, 531, 2}, Case{896, 620, 3},
                        Case{1020, 713, 2}, Case{1582, 862, 5}}) {
    std::vector<ArrangedWindow> seven = {
        {{0, 0, 1280, 800}, false, 571, 362, true},
        {{60, 40, 400, 427}, true, 400, 427},
    };
    for (int i = 0; i < 5; ++i)
      seven.push_back({{700, 0, 320, 320}, false, 208, 180, false, true});
    const std::vector<AreaRect> tiled = TileWindows(seven, c.areaW, c.areaH);
    int beside = 0;
    for (size_t i = 2; i < tiled.size(); ++i) {
      EXPECT_GE(tiled[i].width, 208) << c.areaW;
      EXPECT_GE(tiled[i].height, 180) << c.areaW;
      if (tiled[i].top >= c.areaH) {
        EXPECT_LE(tiled[i].width, std::max(320, c.areaW / 2)) << c.areaW;
        EXPECT_LE(tiled[i].height, std::max(320, c.areaH / 2)) << c.areaW;
      }
      if (tiled[i].top < c.areaH) {
        ++beside;
        EXPECT_GE(tiled[i].left, 571) << c.areaW;
        EXPECT_LE(tiled[i].right(), c.areaW) << c.areaW;
        EXPECT_LE(tiled[i].bottom(), c.areaH) << c.areaW;
      }
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(tiled[i].Meets(tiled[j])) << c.areaW;
    }
    EXPECT_EQ(beside, c.beside) << c.areaW;
  }
}

// Hundreds of windows in areas of every size, from one pixel to a wall of
// screens: every window gets a place, none overlaps another, each is at
// least its minimum (a fixed one at its size), and nothing starts left of
// or above the area.  Plots of assorted minima, with surface windows and
// the problem window among them.
TEST(WindowArrange, TileOfHundredsOfWindowsPlacesEachClear) {
  std::vector<ArrangedWindow> many = {{{0, 0, 1280, 800}, false, 571, 362, true},
                                      {{0, 0, 400, 427}, true, 400, 427}};
  for (int i = 0; i < 298; ++i) {
    if (i % 50 == 7) {
      many.push_back({{0, 0, 521, 445}, true, 521, 445, false, true});
    } else {
      const int w = 100 + (i * 37) % 150, h = 80 + (i * 53) % 120;
      many.push_back({{0, 0, 640, 640}, false, w, h, false, true});
    }
  }
  // Without a device window too: the first window of the area is placed
  // whatever its size, and the pages below start past it.
  const std::vector<ArrangedWindow> noBase(many.begin() + 1, many.end());
  const std::vector<ArrangedWindow> tall = {{{0, 0, 300, 500}, true, 300, 500},
                                            {{0, 0, 300, 500}, true, 300, 500},
                                            {{0, 0, 50, 50}, false, 50, 50, false, true},
                                            {{0, 0, 50, 50}, false, 50, 50, false, true}};
  const std::vector<ArrangedWindow> tallPlots(4, {{0, 0, 50, 400}, false, 50, 400, false, true});
  const std::vector<ArrangedWindow>* lists[] = {&many, &noBase, &tall, &tallPlots};
  for (const std::vector<ArrangedWindow>* list : lists) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{300, 200}, std::pair{400, 300},
                               std::pair{782, 531}, std::pair{1582, 862}, std::pair{7680, 4300}}) {
      ExpectEachClear(*list, TileScrolledArea(*list, w, h, 15), w, h);
    }
  }
}

// Three windows or fewer in an area too narrow for them side by side: a
// device window with its minimum and two fixed 500 x 400 windows in a
// 300 x 200 area all stood at (0, 0), the fixed ones made 300 x 200.  Now
// they are tiled as more windows are: none overlaps another, each keeps
// its minimum, the fixed ones their sizes, at or past the area's edges
// where the scroll bars reach them.  Where the area is wide enough they
// still stand side by side.
TEST(WindowArrange, TileOfThreeOrFewerKeepsMinimaAndFixedSizes) {
  const ArrangedWindow device{{0, 0, 900, 600}, false, 571, 362, true};
  const ArrangedWindow fixed{{40, 30, 500, 400}, true, 500, 400};
  const ArrangedWindow plot{{0, 0, 320, 320}, false, 208, 180, false, true};
  const ArrangedWindow problem{{0, 0, 400, 460}, true, 400, 460};
  const std::vector<std::vector<ArrangedWindow>> lists = {
      {device, fixed, fixed}, {fixed, fixed},  {fixed},           {device},
      {device, problem},      {problem, plot}, {device, problem, plot}, {plot, plot, plot},
  };
  for (const std::vector<ArrangedWindow>& list : lists)
    for (const auto& [w, h] : {std::pair{300, 200}, std::pair{1, 1}, std::pair{782, 531},
                               std::pair{1008, 683}, std::pair{2000, 1200}})
      ExpectEachClear(list, TileScrolledArea(list, w, h, 15), w, h);
  EXPECT_EQ(TileWindows({device, fixed, fixed}, 300, 200),
            (std::vector<AreaRect>{{0, 0, 571, 362}, {0, 362, 500, 400}, {0, 762, 500, 400}}));
  EXPECT_EQ(TileWindows({device, problem, plot}, 1400, 700),
            (std::vector<AreaRect>{{0, 0, 571, 700}, {571, 0, 400, 460}, {985, 0, 415, 700}}));
}

// The scroll bars the places bring are allowed for: windows past the
// area's foot bring the vertical bar, and the first page leaves its band
// free; without windows past an edge the whole area is tiled.
TEST(WindowArrange, TileLeavesTheScrollBarsRoom) {
  std::vector<ArrangedWindow> seven = {{{0, 0, 1280, 800}, false, 571, 362, true},
                                       {{60, 40, 400, 427}, true, 400, 427}};
  for (int i = 0; i < 5; ++i) seven.push_back({{0, 0, 640, 640}, false, 208, 180, false, true});
  const std::vector<AreaRect> small = TileScrolledArea(seven, 1020, 713, 15);
  EXPECT_EQ(small, TileWindows(seven, 1005, 713));
  for (const AreaRect& r : small) {
    if (r.top < 713) {
      EXPECT_LE(r.right(), 1005);
    }
  }
  EXPECT_EQ(TileScrolledArea(seven, 1582, 862, 15), TileWindows(seven, 1582, 862));
}

// Each window of a grid is held at its own minimum: beside a device window
// of at least 300 x 300 the 713 x 891 room holds windows of at least
// 392 x 109, 300 x 150 and 250 x 120 in one column, where the squarest
// grid (two columns of 356) would widen the first over the second.
TEST(WindowArrange, TileGridsByEachWindowsOwnMinimum) {
  const std::vector<ArrangedWindow> four = {
      {{0, 0, 900, 700}, false, 300, 300, true},
      {{0, 0, 500, 500}, false, 392, 109, false, true},
      {{0, 0, 500, 500}, false, 300, 150, false, true},
      {{0, 0, 500, 500}, false, 250, 120, false, true},
  };
  EXPECT_EQ(TileWindows(four, 1426, 891), (std::vector<AreaRect>{{0, 0, 713, 891},
                                                                 {713, 0, 713, 297},
                                                                 {713, 297, 713, 297},
                                                                 {713, 594, 713, 297}}));
  // Where the minima allow it, the squarest grid.
  std::vector<ArrangedWindow> small = four;
  for (size_t i = 1; i < small.size(); ++i) small[i].minWidth = 200;
  EXPECT_EQ(TileWindows(small, 1426, 891), (std::vector<AreaRect>{{0, 0, 713, 891},
                                                                  {713, 0, 356, 445},
                                                                  {1069, 0, 357, 445},
                                                                  {713, 445, 713, 446}}));
}

// Areas too small for the windows: every window still gets a place (none
// left out), at its minimum size where the area holds that size, else as
// large as the area.
TEST(WindowArrange, TileOfATinyAreaPlacesEveryWindow) {
  std::vector<ArrangedWindow> many = {{{0, 0, 800, 600}, false, 520, 340, true},
                                      {{0, 0, 466, 410}, true, 466, 410}};
  for (int i = 0; i < 6; ++i) many.push_back({{0, 0, 640, 640}, false, 84, 28, false, true});
  for (const auto& [w, h] : {std::pair{300, 200}, std::pair{1, 1}, std::pair{530, 410}}) {
    const std::vector<AreaRect> tiled = TileWindows(many, w, h);
    ASSERT_EQ(tiled.size(), many.size());
    for (size_t i = 2; i < tiled.size(); ++i) {
      EXPECT_GE(tiled[i].width, std::min(84, w)) << w;
      EXPECT_GE(tiled[i].height, std::min(28, h)) << w;
    }
  }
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

// The results windows keep their sizes and cascade from the top-left
// corner of the device window's drawing (its title, tool bar and captions
// in sight); one that would reach over its field controls (the 200-pixel
// band at its right) is made smaller in its proportions to end left of
// them; a fixed-size one (a surface window) keeps its size.
TEST(WindowArrange, CascadeKeepsResultsWindowsOffTheRunControls) {
  ArrangedWindow device{{0, 0, 900, 600}, false, 500, 340, true};
  device.drawingTop = 120;
  device.controlsRight = 200;
  ArrangedWindow plot{{700, 0, 400, 400}, false, 100, 100, false, true};
  ArrangedWindow wide = plot;
  wide.now = {0, 0, 1100, 550};
  ArrangedWindow surface = plot;
  surface.fixedSize = true;
  surface.now = {0, 0, 530, 450};
  const std::vector<ArrangedWindow> windows = {plot, kWindows[0], device, wide, surface};
  const std::vector<AreaRect> cascaded = CascadeWindows(windows, 1200, 900, 24);
  ASSERT_EQ(cascaded.size(), 5u);
  const AreaRect& base = cascaded[2];
  EXPECT_EQ(base, (AreaRect{24, 24, 1176, 876}));  // in front of the editor
  const AreaRect controls{base.right() - 200, base.top, 200, base.height};
  EXPECT_EQ(cascaded[0], (AreaRect{24, 144, 400, 400}));  // its size, from the drawing's corner
  EXPECT_EQ(cascaded[3].left, 48);
  EXPECT_EQ(cascaded[3].top, 168);
  EXPECT_EQ(cascaded[3].right(), controls.left);  // narrowed to end left of the controls
  EXPECT_NEAR(cascaded[3].height, 550.0 * cascaded[3].width / 1100, 1);
  EXPECT_EQ(cascaded[4], (AreaRect{72, 192, 530, 450}));
  for (size_t i : {size_t{0}, size_t{3}}) EXPECT_FALSE(cascaded[i].Meets(controls)) << i;
}

}  // namespace
}  // namespace qv
