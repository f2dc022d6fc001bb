// Where the plot windows open in the main window's MDI area: wholly inside
// its visible part, so no caption, close box or picture edge lies off the
// screen or past the area's bottom.  All values are pixels of the area.
#pragma once

namespace qv {

struct AreaRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const AreaRect&) const = default;
};

// The rectangle moved, and shrunk where it must, to lie inside an area of
// areaW x areaH: a side longer than the area's becomes the area's, then a
// rectangle reaching past the right or bottom edge moves left or up, and
// one starting before the left or top edge moves right or down.  An area
// without size leaves the rectangle as it is.
AreaRect FitInsideArea(AreaRect r, int areaW, int areaH);

// The place of a new square plot window of side `side`, the index-th (from
// 0) of the plot windows open: the windows stand side by side from the
// area's top right corner leftwards, row under row; when the area is full
// the next ones repeat the places, each round shifted down and left by a
// caption's height (kCascadeStep).  The side is shrunk to the area's
// shorter side first, so the window stays square.
inline constexpr int kCascadeStep = 24;
AreaRect PlaceNewPlotWindow(int areaW, int areaH, int side, int index);

}  // namespace qv
