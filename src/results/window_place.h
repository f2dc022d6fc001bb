// Where the results windows (plot windows, surface windows) open in the
// main window's MDI area, and where the user put them.  All rectangles are
// pixels of the area's visible part, (0, 0) at its top-left corner.
//
// A new window opens wholly inside the area and never over the rectangles
// it must keep clear (the device window's title, tool bar and field
// controls, so Apply, Pause, Modify and the status line stay reachable
// during a run).  A window the user moved or resized keeps that place: the
// next window made for the same group and plot kind (the next run's) opens
// there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

struct AreaRect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }  // one past the last column
  int bottom() const { return top + height; }
  // Whether the two share any pixel.
  bool Meets(const AreaRect& o) const {
    return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
  }
  bool operator==(const AreaRect&) const = default;
};

// The rectangle moved, and shrunk where it must, to lie inside an area of
// areaW x areaH: a side longer than the area's becomes the area's, then a
// rectangle reaching past the right or bottom edge moves left or up, and
// one starting before the left or top edge moves right or down.  An area
// without size leaves the rectangle as it is.
AreaRect FitInsideArea(AreaRect r, int areaW, int areaH);

// The rectangle at most as large as an area of areaW x areaH each way, but
// not smaller than leastW x leastH (a window's least size); its top-left
// corner stays.
AreaRect SizedForArea(AreaRect r, int leastW, int leastH, int areaW, int areaH);

// A window's frame fitted into an area of areaW x areaH: sized as
// SizedForArea, about its centre, then moved inside the area; a frame whose
// least size is larger than the area keeps that size, its top-left corner
// (its title bar) at the area's.  An area without size leaves the frame as
// it is.
AreaRect FitFrameIntoArea(const AreaRect& frame, int leastW, int leastH, int areaW, int areaH);

// How far to scroll a view `size` pixels long along one axis to bring a
// window reaching from `near` to `far` (one past its last pixel) into it:
// its far edge into view, then its near edge (its title) before that where
// it is longer than the view.  Positive: the view moves towards larger
// coordinates.
int ScrollToShow(int near, int far, int size);

// Whether the rectangle lies wholly inside an area of areaW x areaH and
// meets none of `keepClear`.
bool ClearInArea(const AreaRect& r, int areaW, int areaH, const std::vector<AreaRect>& keepClear);

// The largest rectangles of the area that meet none of `keepClear` (each
// one as wide and as tall as it can be), largest first.  Without anything
// to keep clear: the whole area.
std::vector<AreaRect> FreeRegions(int areaW, int areaH, const std::vector<AreaRect>& keepClear);

// A window that would like to stand at `wanted`, placed clear of
// `keepClear` (rectangles that may reach past the area's edges): `wanted`
// itself where it lies inside the area of areaW x areaH and is clear; else
// the place, at a corner beside the rectangles kept clear or at the area's
// edges, that lies inside the area at the largest size from its least
// (leastW x leastH) up to the wanted one; where none does, the place past
// the area's right edge or foot (behind its scroll bars) that reaches least
// far past them.  Among places alike, the one nearest `wanted`.  Never
// before the area's top-left corner.
AreaRect PlaceClearOf(const AreaRect& wanted, int leastW, int leastH, int areaW, int areaH,
                      const std::vector<AreaRect>& keepClear);

// What a new results window must keep clear: `always` never covered (the
// run controls, the problem window's buttons), `whileRoom` covered only
// when nothing else is free (the device drawing, redrawn at every step of a
// run), `whileMoreRoom` covered before `whileRoom` is (the rest of the
// problem window: its description and group list, not needed during a
// run).
struct KeptClear {
  std::vector<AreaRect> always, whileRoom, whileMoreRoom;
};

// How a new window may shrink where the room is short: not at all (the
// results text window), staying square (a plot window), or each side (a
// surface window, whose controls scroll inside it).
enum class Shrinks { No, Square, Sides };

// What the placing of a new window knows.
inline constexpr int kCascadeStep = 24;  // a caption's height
struct NewWindowRequest {
  int areaW = 0, areaH = 0;
  int width = 0, height = 0;         // the window's own size
  Shrinks shrinks = Shrinks::No;
  std::vector<AreaRect> keepClear;   // never covered (the run controls)
  std::vector<AreaRect> keepClearWhileRoom;  // covered only when nothing else is free (the drawing)
  std::vector<AreaRect> keepClearWhileMoreRoom;  // covered before the drawing (the problem window)
  std::vector<AreaRect> open;        // the windows of its kind already open
};

// The place of a new window, the first of these that finds one:
// 1. beside: clear of `keepClear`, `keepClearWhileRoom`,
//    `keepClearWhileMoreRoom` and the open windows, in the first free
//    region (see FreeRegions) that holds it whole, at that region's
//    top-right corner;
// 2. among the open windows: clear of the three, in the places of the
//    free regions that hold it (below), region after region;
// 2b. 1 and 2 again clear of `keepClear` and `keepClearWhileRoom` only
//    (over the problem window's description and list);
// 3. as 2, clear of `keepClear` only (over the drawing);
// 3b. a window whose sides may shrink (Shrinks::Sides, a surface window
//    whose controls scroll inside it), for which none of these holds it
//    whole: 1 to 3 again, each side shrunk to what the region holds, down
//    to three fifths of its own (the largest such window of the regions);
//    among the open windows each round of places is a caption smaller,
//    while it stays that large, so that their titles stay in sight;
// 4. past the area's right edge or foot, behind its scroll bars, at its
//    own size and clear of all of these (PlaceClearOf), so that it covers
//    none of them: the area is too small to hold it clear.
// "Holds it": a fixed-size window whole; a square plot window
// (Shrinks::Square) with a caption's height to spare below it (so that the
// windows after it can stand a caption lower, their titles in sight),
// shrunk, staying square, to the largest side a free region holds that
// way, down to two fifths of its own side (256 pixels of 640).
// The places of a region: the windows stand side by side from its
// top-right corner leftwards, row under row, as many as fill its width and
// height, spread evenly over it (overlapping where it is not a whole number
// of windows wide or tall); the places at both ends of a row, and the top
// and bottom rows, are used first.  When every place is taken the next
// windows repeat the places, each round shifted down and left by
// kCascadeStep.  A place is taken when an open window's top-left corner
// lies less than kCascadeStep from its own, or when it would cover an open
// window's title (its top kCascadeStep rows).  A region with no place left
// in any round (one a window wide, where the rounds cannot shift it aside)
// passes the window on to the next region, then to the next step: a new
// window never stands on another one's title.
// The result of steps 1 to 3 lies wholly inside the area.
AreaRect PlaceNewWindow(const NewWindowRequest& request);

// ---- The places the user gave windows ---------------------------------------

// A results window by what it shows: the group, the plot kind, and whether
// it is the surface window of a parametric run.
struct ResultsWindowKey {
  int16_t group = 0;
  int16_t kind = 0;
  bool surface = false;
  auto operator<=>(const ResultsWindowKey&) const = default;
};

// Keeps the place the user gave the window of `key` (moved, resized, or
// arranged by Window > Tile or Cascade).
void KeepUserPlace(const ResultsWindowKey& key, const AreaRect& place);
// The place kept for `key`, if the user gave one.
std::optional<AreaRect> UserPlace(const ResultsWindowKey& key);
// The places kept for the other windows (all but `own`, where it is known)
// that `wanted` says are to be made: a new window keeps off them as off the
// open ones, so that a window made later in the same run at its kept place
// does not cover it.
std::vector<AreaRect> UserPlacesOfOthers(const std::optional<ResultsWindowKey>& own,
                                         const std::function<bool(const ResultsWindowKey&)>& wanted);
// After group `deleted` went: its places go, those of the groups after it
// move down with their groups.
void DropGroupUserPlaces(int deleted);
// Forgets every kept place (a new design: New, Open, the program's reset).
void ForgetUserPlaces();

}  // namespace qv
