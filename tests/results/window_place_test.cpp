#include "results/window_place.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <vector>

namespace qv {
void PrintTo(const AreaRect& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}
}  // namespace qv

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

// A window's frame fitted into a 1000 x 700 area, its least size 300 x 200:
// bounded to the area, grown to its least size, about its centre, then
// moved in; a least size larger than the area is kept, the corner at the
// area's.
TEST(FitFrameIntoArea, SizesAboutTheCentreThenMovesIn) {
  struct Case {
    const char* what;
    AreaRect in;
    int leastW, leastH;
    AreaRect out;
  };
  const Case cases[] = {
      {"fits as it is", {100, 50, 400, 300}, 300, 200, {100, 50, 400, 300}},
      {"too wide: the area's width, moved in", {200, 100, 1300, 300}, 300, 200,
       {0, 100, 1000, 300}},
      {"too tall, off the foot", {50, 500, 400, 900}, 300, 200, {50, 0, 400, 700}},
      {"smaller than least: grows about its centre", {400, 300, 100, 80}, 300, 200,
       {300, 240, 300, 200}},
      {"off the top-left", {-120, -40, 400, 300}, 300, 200, {0, 0, 400, 300}},
      {"off the right and the foot", {900, 650, 400, 300}, 300, 200, {600, 400, 400, 300}},
      {"least larger than the area: kept, at the corner", {100, 100, 500, 400}, 1200, 800,
       {0, 0, 1200, 800}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FitFrameIntoArea(c.in, c.leastW, c.leastH, 1000, 700), c.out);
  }
  // An area without size leaves it as it is.
  EXPECT_EQ(FitFrameIntoArea({5, 5, 10, 10}, 300, 200, 0, 700), (AreaRect{5, 5, 10, 10}));
  // Sized alone, the corner stays where it is, even off the area.
  EXPECT_EQ(SizedForArea({-50, 650, 1300, 80}, 300, 200, 1000, 700),
            (AreaRect{-50, 650, 1000, 200}));
}

// Scrolling a 500-pixel view along one axis to bring a window in: the far
// edge into view, but the near edge (the title) first where the window is
// longer than the view.
TEST(ScrollToShow, BringsTheFarEdgeInThenTheNearOne) {
  struct Case {
    const char* what;
    int near, far, shift;
  };
  const Case cases[] = {
      {"in view", 100, 400, 0},
      {"past the far edge", 300, 650, 150},
      {"longer than the view: its start", 200, 900, 200},
      {"before the near edge", -80, 200, -80},
      {"wholly below the view", 1200, 1400, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ScrollToShow(c.near, c.far, 500), c.shift);
  }
}

TEST(FreeRegions, AreTheLargestRectanglesBesideWhatIsKeptClear) {
  // A block in the middle leaves four maximal regions: the bands below,
  // right of, left of and above it, largest first (of two alike, the one
  // further right).
  const std::vector<AreaRect> four = FreeRegions(1000, 600, {{400, 200, 200, 100}});
  const std::vector<AreaRect> expected = {
      {0, 300, 1000, 300}, {600, 0, 400, 600}, {0, 0, 400, 600}, {0, 0, 1000, 200}};
  EXPECT_EQ(four, expected);
  EXPECT_EQ(FreeRegions(1000, 600, {}), (std::vector<AreaRect>{{0, 0, 1000, 600}}));
  // Parts outside the area are dropped; an area filled leaves nothing.
  EXPECT_EQ(FreeRegions(1000, 600, {{-50, -50, 1100, 300}}),
            (std::vector<AreaRect>{{0, 250, 1000, 350}}));
  EXPECT_TRUE(FreeRegions(1000, 600, {{0, 0, 1000, 600}}).empty());
}

// Places `n` new windows of w x h one after the other, each with the ones
// before it open.
std::vector<AreaRect> PlaceInTurn(NewWindowRequest q, int n) {
  std::vector<AreaRect> placed;
  for (int i = 0; i < n; ++i) {
    q.open = placed;
    placed.push_back(PlaceNewWindow(q));
  }
  return placed;
}

// The device window on a 1600 x 1000 screen, in a 1600 x 940 area: 1280 x
// 800 at (0, 47); its title and tool bar down to y 99, its field-control
// frame 182 x 300 at (1085, 99).
const std::vector<AreaRect> kDeviceControls = {{0, 47, 1280, 52}, {1085, 99, 182, 300}};

// A square plot window of 640 that may shrink, placed in that area beside
// the device window.
NewWindowRequest PlotBesideTheDevice() {
  NewWindowRequest q;
  q.areaW = 1600, q.areaH = 940;
  q.width = q.height = 640;
  q.shrinks = Shrinks::Square;
  q.keepClear = kDeviceControls;
  return q;
}

bool MeetsAny(const AreaRect& r, const std::vector<AreaRect>& rects) {
  for (const AreaRect& k : rects)
    if (r.Meets(k)) return true;
  return false;
}

TEST(PlaceNewWindow, PlotWindowsKeepTheDeviceControlsClear) {
  NewWindowRequest q = PlotBesideTheDevice();
  // Left of the frame and under the tool bar first (1085 x 841), at its
  // top-right corner; then each beside the windows before it, shrunk to
  // the room (below the frame, left of the first, under that), down to
  // half the side; then among them, a caption lower.
  const std::vector<AreaRect> expected = {
      {445, 99, 640, 640}, {1085, 399, 515, 515}, {0, 99, 445, 445}, {73, 544, 372, 372},
      {1280, 0, 320, 320}, {445, 300, 640, 640}};
  EXPECT_EQ(PlaceInTurn(q, 6), expected);
  // Thirty: inside the area while a place among the others is free, then
  // past its right edge or foot, behind the scroll bars, clear of every
  // window before; none on another's title, none over the controls.
  const std::vector<AreaRect> thirty = PlaceInTurn(q, 30);
  size_t inside = 0;
  for (size_t i = 0; i < thirty.size(); ++i) {
    SCOPED_TRACE(i);
    const AreaRect& r = thirty[i];
    ASSERT_FALSE(MeetsAny(r, kDeviceControls));
    const bool in = FitInsideArea(r, q.areaW, q.areaH) == r;
    if (in) {
      EXPECT_EQ(inside, i) << "inside the area after one past its edge";
      ++inside;
    }
    for (size_t j = 0; j < i; ++j) {
      EXPECT_FALSE(r.Meets({thirty[j].left, thirty[j].top, thirty[j].width, kCascadeStep})) << j;
      if (!in) {
        EXPECT_FALSE(r.Meets(thirty[j])) << j;
      }
    }
  }
  EXPECT_EQ(inside, 12u);

  // The device window maximised (its frame at the right, no title bar):
  // the first two plots side by side without overlapping.
  q.keepClear = {{0, 0, 1600, 30}, {1400, 30, 182, 300}};
  EXPECT_EQ(PlaceInTurn(q, 2), (std::vector<AreaRect>{{760, 30, 640, 640}, {120, 30, 640, 640}}));

  // Without a device window: from the area's top-right corner, side by side.
  q.keepClear.clear();
  EXPECT_EQ(PlaceInTurn(q, 3), (std::vector<AreaRect>{
                                   {960, 0, 640, 640}, {320, 0, 640, 640}, {0, 0, 320, 320}}));
}

// The device window as the program places it on a 1600 x 1000 screen
// (1200 x 640 at (0, 310) of a 1600 x 950 area): its title and tool bar,
// its field controls at the right, and its drawing, the left half below
// the captions.  Four plots of 640 go beside the drawing, never over it
// nor over the controls, and clear of each other: above the device window,
// right of it and between the drawing and the controls, shrunk to the
// room, at least to half their side.  When that room is used up, the next
// ones go among them; only a fifth plot that finds no room clear of the
// drawing goes over it.
TEST(PlaceNewWindow, PlotWindowsGoBesideTheDrawingWhileThereIsRoom) {
  NewWindowRequest q;
  q.areaW = 1600, q.areaH = 950;
  q.width = q.height = 640;
  q.shrinks = Shrinks::Square;
  q.keepClear = {{0, 310, 1200, 54}, {1010, 364, 182, 300}};
  q.keepClearWhileRoom = {{4, 462, 596, 480}};
  const std::vector<AreaRect> four = PlaceInTurn(q, 4);
  for (size_t i = 0; i < four.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(MeetsAny(four[i], q.keepClear));
    EXPECT_FALSE(MeetsAny(four[i], q.keepClearWhileRoom));
    EXPECT_EQ(four[i].width, four[i].height);
    EXPECT_GE(four[i].width, 256);
    for (size_t j = 0; j < i; ++j) EXPECT_FALSE(four[i].Meets(four[j]));
  }
  // Between the drawing and the controls, right of the controls, at the
  // top right, above the device window.
  EXPECT_EQ(four, (std::vector<AreaRect>{{600, 364, 410, 410}, {1192, 364, 408, 408},
                                         {1260, 0, 340, 340}, {974, 0, 286, 286}}));
  // Then more than the room beside the drawing holds: among the others,
  // still clear of the drawing and the controls.
  for (const AreaRect& r : PlaceInTurn(q, 12)) {
    EXPECT_FALSE(MeetsAny(r, q.keepClear));
    EXPECT_FALSE(MeetsAny(r, q.keepClearWhileRoom));
  }
  // No room beside the drawing at all (an area hardly larger than the
  // device window): the plot covers the drawing, never the controls.
  NewWindowRequest small = q;
  small.areaW = 1200, small.areaH = 900;
  small.keepClear = {{0, 0, 1200, 54}, {1010, 54, 182, 300}};
  small.keepClearWhileRoom = {{0, 54, 1000, 846}};
  const AreaRect over = PlaceNewWindow(small);
  EXPECT_FALSE(MeetsAny(over, small.keepClear));
  EXPECT_TRUE(MeetsAny(over, small.keepClearWhileRoom));
}

TEST(PlaceNewWindow, ShrinksOrGoesPastTheEdgesOnlyWhenThereIsNoRoom) {
  struct Case {
    const char* what;
    int areaW, areaH;
    bool square;
    std::vector<AreaRect> keepClear;
    AreaRect expected;
  };
  const Case cases[] = {
      // Room for a square of 400 beside the block: the plot shrinks to it.
      {"plot shrinks to the room", 1000, 600, true, {{400, 0, 600, 600}}, {0, 0, 400, 400}},
      // The room only as tall as the plot: it leaves a caption's height
      // below it.
      {"a caption to spare", 1600, 664, true, {{0, 0, 1600, 40}}, {1000, 40, 600, 600}},
      // Less than two fifths of its side anywhere: it goes past the area's
      // right edge, beside the block, at its size (it covered the block).
      {"too little room: past the edge", 1000, 600, true, {{200, 0, 600, 600}},
       {800, 0, 600, 600}},
      // A fixed-size window never shrinks: no room beside, so below the
      // area's foot, where it reaches least far past the area.
      {"fixed size: past the foot", 1000, 600, false, {{400, 0, 600, 600}}, {0, 600, 640, 600}},
      // A small area: the plot takes its shorter side less a caption.
      {"small area", 1000, 500, true, {}, {524, 0, 476, 476}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWindowRequest q;
    q.areaW = c.areaW, q.areaH = c.areaH;
    q.width = 640, q.height = c.square ? 640 : 600;
    q.shrinks = c.square ? Shrinks::Square : Shrinks::No;
    q.keepClear = c.keepClear;
    const AreaRect r = PlaceNewWindow(q);
    EXPECT_EQ(r, c.expected);
    for (const AreaRect& k : c.keepClear) EXPECT_FALSE(r.Meets(k));
  }
}

// A surface window (529 x 448, its controls scrolling inside it) in the
// areas of 1024 x 768 and 800 x 600 screens, the device window below the
// problem window: no place clear of the device window's title, tool bar
// and field controls holds it whole, so it shrinks into the room left of
// the field controls, over the drawing, rather than cover Apply, Pause and
// the read-outs (where it went before); where it would be less than three
// fifths of either side (or may not shrink) it goes past the area's right
// edge, behind the scroll bars, clear of the controls (it covered them),
// and where a place holds it whole it keeps its size.
TEST(PlaceNewWindow, ASurfaceShrinksRatherThanCoverTheRunControls) {
  struct Case {
    const char* what;
    int areaW, areaH;
    std::vector<AreaRect> controls, drawing;
    bool shrinks;
    AreaRect expected;
  };
  const std::vector<Case> cases = {
      {"1024 x 768", 1020, 713, {{0, 237, 765, 54}, {546, 291, 207, 300}}, {{4, 350, 378, 335}},
       true, {17, 291, 529, 422}},
      {"1024 x 768, a fixed size", 1020, 713, {{0, 237, 765, 54}, {546, 291, 207, 300}},
       {{4, 350, 378, 335}}, false, {765, 0, 529, 448}},
      {"800 x 600", 796, 545, {{0, 181, 597, 54}, {380, 235, 207, 300}}, {{4, 294, 372, 245}},
       true, {0, 235, 380, 310}},
      {"too small: past the edge", 700, 500, {{0, 150, 600, 54}, {300, 204, 207, 296}}, {}, true,
       {600, 0, 529, 448}},
      {"room beside: its size", 1582, 862, {{0, 300, 900, 54}, {680, 354, 207, 300}}, {}, true,
       {1053, 0, 529, 448}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWindowRequest q;
    q.areaW = c.areaW, q.areaH = c.areaH;
    q.width = 529, q.height = 448;
    q.shrinks = c.shrinks ? Shrinks::Sides : Shrinks::No;
    q.keepClear = c.controls;
    q.keepClearWhileRoom = c.drawing;
    const AreaRect r = PlaceNewWindow(q);
    EXPECT_EQ(r, c.expected);
    for (const AreaRect& k : c.controls) EXPECT_FALSE(r.Meets(k));
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
  }
}

// The scan's next surface windows in the 1024 x 768 area: each a caption
// lower and smaller than the one before, its title in sight, clear of the
// run controls, while it stays three fifths of its size; then past the
// area's edge.
TEST(PlaceNewWindow, ShrunkSurfacesStandACaptionApart) {
  NewWindowRequest q;
  q.areaW = 1020, q.areaH = 713;
  q.width = 529, q.height = 448;
  q.shrinks = Shrinks::Sides;
  q.keepClear = {{0, 237, 765, 54}, {546, 291, 207, 300}};
  q.keepClearWhileRoom = {{4, 350, 378, 335}};
  std::vector<AreaRect> placed;
  for (int i = 0; i < 8; ++i) {
    const AreaRect r = PlaceNewWindow(q);
    for (const AreaRect& c : q.keepClear) EXPECT_FALSE(r.Meets(c)) << i;
    EXPECT_GE(r.width, 318);
    EXPECT_GE(r.height, 269);
    placed.push_back(r);
    q.open.push_back(r);
  }
  EXPECT_EQ(placed[0], (AreaRect{17, 291, 529, 422}));
  for (size_t i = 1; i < 6; ++i) {
    EXPECT_EQ(placed[i].top, placed[i - 1].top + kCascadeStep) << i;  // the title above in sight
    EXPECT_LT(placed[i].height, placed[i - 1].height) << i;
  }
  // No round left: past the area's right edge, clear of the run controls
  // and of every surface before (it stood on the first, hiding it).
  EXPECT_EQ(placed[7], (AreaRect{765, 0, 529, 448}));
  for (size_t i = 0; i < 7; ++i) EXPECT_FALSE(placed[7].Meets(placed[i])) << i;
}

// After Window > Tile in an 800 x 600 main window (a 782 x 545 area): the
// device window at the left with its tool bar, field controls and drawing,
// two tiled plots in the 211-pixel column right of it, one new plot below
// the controls.  Three more plots of 320: the 221-pixel strip right of the
// controls, one window wide, has no place that keeps off the tiled plots'
// titles (the rounds cannot move a window aside there), so they go to the
// next region, a caption apart, each title in sight; they stood all three
// at (561, 54) over one another, over the lower tiled plot's title.
TEST(PlaceNewWindow, AfterTileNoNewPlotStandsOnAnotherOrOnATitle) {
  NewWindowRequest q;
  q.areaW = 782, q.areaH = 545;
  q.width = q.height = 320;
  q.shrinks = Shrinks::Square;
  q.keepClear = {{0, 0, 571, 54}, {354, 54, 207, 300}};
  q.keepClearWhileRoom = {{4, 127, 282, 388}};
  std::vector<AreaRect> open = {{571, 0, 211, 272}, {571, 272, 211, 273}, {404, 354, 167, 167}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    q.open = open;
    const AreaRect r = PlaceNewWindow(q);
    EXPECT_EQ(FitInsideArea(r, q.areaW, q.areaH), r);
    EXPECT_FALSE(MeetsAny(r, q.keepClear));
    EXPECT_FALSE(MeetsAny(r, q.keepClearWhileRoom));
    for (const AreaRect& o : open) {
      EXPECT_FALSE(r.Meets({o.left, o.top, o.width, kCascadeStep}));
      EXPECT_FALSE(std::abs(r.left - o.left) < kCascadeStep && std::abs(r.top - o.top) < kCascadeStep);
    }
    open.push_back(r);
  }
  EXPECT_EQ(std::vector<AreaRect>(open.begin() + 3, open.end()),
            (std::vector<AreaRect>{{571, 334, 211, 211}, {571, 24, 211, 211}, {571, 48, 211, 211}}));
}

TEST(PlaceNewWindow, APlaceIsFreeOnceItsWindowWasMovedAway) {
  // Windows of a fixed 640 x 640 (no room beside the first for a second):
  // the first moved by a few pixels still holds its place, and the places
  // that would cover its title are taken too; moved away, the room it left
  // takes the next window.
  NewWindowRequest q = PlotBesideTheDevice();
  q.shrinks = Shrinks::No;
  q.open = {{450, 110, 640, 640}};
  EXPECT_EQ(PlaceNewWindow(q), (AreaRect{445, 300, 640, 640}));
  q.open = {{900, 250, 640, 640}};
  EXPECT_EQ(PlaceNewWindow(q), (AreaRect{260, 99, 640, 640}));
}

// The rest of the problem window (its description and group list) is
// covered before the drawing is: with no room clear of both, a plot goes
// over the problem window's list, not over the drawing; clear of both where
// there is room; never over the problem window's buttons.
TEST(PlaceNewWindow, ThePlotsCoverTheProblemWindowBeforeTheDrawing) {
  NewWindowRequest q;
  q.areaW = 1000, q.areaH = 600;
  q.width = q.height = 640;
  q.shrinks = Shrinks::Square;
  q.keepClear = {{900, 0, 100, 600}};             // the problem window's buttons
  q.keepClearWhileRoom = {{0, 0, 500, 600}};      // the drawing
  q.keepClearWhileMoreRoom = {{500, 0, 500, 600}};  // the problem window
  const AreaRect r = PlaceNewWindow(q);
  EXPECT_EQ(r, (AreaRect{500, 0, 400, 400}));
  EXPECT_FALSE(r.Meets(q.keepClearWhileRoom[0]));
  EXPECT_FALSE(r.Meets(q.keepClear[0]));
  // Room clear of both: beside them.
  q.areaW = 1400;
  EXPECT_EQ(PlaceNewWindow(q), (AreaRect{1000, 0, 400, 400}));
}

// The device window shown by the problem window's Accept, wanted at the
// area's left edge, a third down, three quarters wide and two thirds high,
// at least 571 x 362, with the problem window's buttons (its column of New
// to Accept and the band of units, method and shields) to keep clear, in
// the areas of 800 x 600 and 1024 x 768 main windows.  It covered Accept,
// the units and the method; now it stands right of them: inside the 1024
// area, and past the right edge of the 800 one (the least reach past it),
// where the scroll bars reach it.  Clear, it stays where it is wanted.
TEST(PlaceClearOf, TheDeviceWindowKeepsOffTheProblemWindowsButtons) {
  struct Case {
    const char* what;
    int areaW, areaH;
    AreaRect wanted;
    std::vector<AreaRect> keepClear;
    AreaRect expected;
  };
  const std::vector<AreaRect> buttons = {{306, 32, 94, 428}, {0, 362, 400, 98}};
  const Case cases[] = {
      {"800 x 600", 800, 530, {0, 176, 600, 353}, buttons, {400, 0, 571, 362}},
      {"1024 x 768", 1024, 698, {0, 232, 768, 465}, buttons, {400, 232, 624, 465}},
      {"1024 x 768, the problem window hidden", 1024, 698, {0, 232, 768, 465}, {},
       {0, 232, 768, 465}},
      {"a large area", 1600, 900, {0, 300, 1200, 600}, buttons, {400, 300, 1200, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AreaRect r = PlaceClearOf(c.wanted, 571, 362, c.areaW, c.areaH, c.keepClear);
    EXPECT_EQ(r, c.expected);
    for (const AreaRect& k : c.keepClear) EXPECT_FALSE(r.Meets(k));
    EXPECT_GE(r.width, 571);
    EXPECT_GE(r.height, 362);
  }
}

// Kept places: a new window keeps off those of the other windows the run
// is to make (they open at their kept places later), not off its own or
// those of windows not wanted.
TEST(UserPlaces, OfTheOtherWantedWindows) {
  ForgetUserPlaces();
  const ResultsWindowKey own{0, 5, false}, later{0, 12, false}, unwanted{0, 9, false};
  KeepUserPlace(own, {0, 0, 300, 300});
  KeepUserPlace(later, {300, 0, 300, 300});
  KeepUserPlace(unwanted, {600, 0, 300, 300});
  const auto wanted = [&](const ResultsWindowKey& k) { return !(k == unwanted); };
  EXPECT_EQ(UserPlacesOfOthers(own, wanted), (std::vector<AreaRect>{{300, 0, 300, 300}}));
  NewWindowRequest q;
  q.areaW = 900, q.areaH = 700;
  q.width = q.height = 300;
  q.shrinks = Shrinks::Square;
  q.open = UserPlacesOfOthers(own, wanted);
  EXPECT_FALSE(PlaceNewWindow(q).Meets(q.open.front()));
  ForgetUserPlaces();
}

TEST(UserPlaces, FollowTheirGroupAndGoWithTheDesign) {
  ForgetUserPlaces();
  const ResultsWindowKey a{0, 3, false}, b{1, 3, false}, c{2, 0, false}, s{1, 3, true};
  KeepUserPlace(a, {1, 2, 300, 300});
  KeepUserPlace(b, {10, 20, 300, 300});
  KeepUserPlace(c, {5, 5, 200, 200});
  KeepUserPlace(s, {7, 7, 521, 420});
  KeepUserPlace(b, {11, 21, 300, 300});  // moved again: the last place counts
  EXPECT_EQ(UserPlace(b), (AreaRect{11, 21, 300, 300}));
  EXPECT_EQ(UserPlace(ResultsWindowKey{1, 4, false}), std::nullopt);

  // Group 1 deleted: its places go, group 2's become group 1's.
  DropGroupUserPlaces(1);
  EXPECT_EQ(UserPlace(a), (AreaRect{1, 2, 300, 300}));
  EXPECT_EQ(UserPlace(s), std::nullopt);
  EXPECT_EQ(UserPlace(ResultsWindowKey{1, 0, false}), (AreaRect{5, 5, 200, 200}));
  EXPECT_EQ(UserPlace(c), std::nullopt);

  ForgetUserPlaces();
  EXPECT_EQ(UserPlace(a), std::nullopt);
}

}  // namespace
}  // namespace qv::test
