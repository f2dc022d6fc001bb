// Window > Cascade and Window > Tile: where each child window of the main
// window goes, in pixels of the MDI area's visible part.  A window of fixed
// size (the problem-definition window, the results text window, the
// surface windows) keeps its size and only moves; every other window takes
// the size of its share, never below its own minimum.
#pragma once

#include <vector>

#include "results/window_place.h"

namespace qv {

struct ArrangedWindow {
  AreaRect now;                    // where it stands
  bool fixedSize = false;          // its size cannot change
  int minWidth = 0, minHeight = 0;  // the least size it takes
  bool base = false;               // the device window: its controls stay whole
  bool aboveBase = false;          // a results window, standing above the base
  // A base window's parts: its drawing begins this far below its top (its
  // title, tool bar and captions above it), and its field controls take
  // this wide a band along its right edge.
  int drawingTop = 0, controlsRight = 0;
};

// Cascade: each window `step` down and right of the previous one, all of
// one size: the area less the offsets, but at least 60 % of it (the offsets
// start again at the top-left when they would pass that).  The results
// windows (aboveBase) keep their own sizes and cascade in a series of their
// own, which starts at the top-left corner of the base window's drawing
// when a base window is arranged (else where the others' series ends); one
// that would cover the base window's field controls is made smaller,
// keeping its proportions and not below its minimum, to end left of them:
// the results stand above the base window, and Cascade must neither grow
// them over its run controls nor hide its title, status line and captions.
// The windows come bottom to top (the editors, the base, the results).
std::vector<AreaRect> CascadeWindows(const std::vector<ArrangedWindow>& windows, int areaW,
                                     int areaH, int step);
// Tile: side by side, full height, up to three windows where the area is as
// wide as they need together (a window that needs more than an equal width,
// its minimum or a fixed window's own width, gets it, the others sharing the
// rest; a fixed window keeps its height too).  In a narrower area, and with
// four windows and more, the first base window (the device window) keeps
// the whole height, in a column of its own at the left as wide as a column
// of a square grid of them all
// (capped at two thirds of the area, but never below its minimum width),
// so that its tool bar, field controls and read-outs stay whole.  The
// others' room begins at its right edge as placed: the fixed-size windows
// (the problem-definition window, the surface windows) stand at their
// sizes in rows from the top-left corner of that room, as many as it holds
// whole; the others share what is left beside and below those rows, each
// part in proportion to its area and in a grid whose cells are as square as
// they can be while each holds its own window's minimum size.  What the
// room does not hold goes below it and the base window, in pages as large
// as the area, one under the other, each filled the same way (the fixed
// windows first; the first window of a page is placed whatever its size, at
// the page's left edge, and may reach past the area's right edge; a window
// there is made no larger than half the page each way, or than it stood,
// so that a page holding one plot does not blow it up to the area's
// size).  Without a base window the area is the first page, and the pages
// below start past whatever its first window reaches.  No window ever
// overlaps another, and none is made smaller than its minimum: the area's
// scroll bars reach what lies past its edges.  The work is
// bounded: a few grid checks per window, so hundreds of windows tile at
// once.
std::vector<AreaRect> TileWindows(const std::vector<ArrangedWindow>& windows, int areaW, int areaH);

// Tile in an area of fullW x fullH without scroll bars, whose scroll bars
// (each `bar` pixels across) appear where windows reach past its edges: a
// window past the right edge brings the bar along the foot, one past the
// foot the bar along the right edge, and the windows are tiled in the room
// the bars leave, so that nothing of the first page lies under a bar.
std::vector<AreaRect> TileScrolledArea(const std::vector<ArrangedWindow>& windows, int fullW,
                                       int fullH, int bar);

}  // namespace qv
