// Where the results windows open in the main window's MDI area (the rules
// are results/window_place's): what they must keep clear of the device
// window, and the place of a new one.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

#include "results/window_place.h"

namespace qv::gui {

class LayerDisplay;
class ProbDefWindow;

// The parts of the device window a new results window must not cover,
// in pixels of the area's viewport: its title bar with the tool bar (the
// view buttons and the status line) and its field-control frame (the
// field views, Apply, Pause, Modify).  Nothing while the device window is
// hidden or minimised.
std::vector<AreaRect> DeviceControlsInArea(const LayerDisplay& device);
// Its drawing surface, in the same pixels; nothing while it is hidden or
// minimised.
std::vector<AreaRect> DeviceDrawingInArea(const LayerDisplay& device);
// The problem window's buttons, which no window the program opens or shows
// may cover, in the same pixels: its column of New to Close and Accept, and
// the band of the units, the method and Edit Shields below the group list,
// each reaching to the window's right edge.  Nothing while it is hidden or
// minimised.
std::vector<AreaRect> ProblemButtonsInArea(const ProbDefWindow& problem);
// What a new results window keeps clear: the device window's controls and
// the problem window's buttons always, the device drawing while there is
// room, the rest of the problem window (its description and group list)
// while there is more.
KeptClear ClearOfResults(const LayerDisplay& device, const ProbDefWindow& problem);

// The place of a new results window of `size`, which may shrink as
// `shrinks` tells: the place the user gave the window of `key` (moved
// inside the area when the area has shrunk since), else a new place clear
// of `keepClear` beside the `open` windows and the places kept for the
// other windows the run is to make (PlaceNewWindow).
QRect NewResultsWindowPlace(const QMdiArea& area, const std::optional<ResultsWindowKey>& key,
                            QSize size, Shrinks shrinks, KeptClear keepClear,
                            std::vector<AreaRect> open);

// Where the program shows the sub-window that would like to stand at
// `wanted` (in pixels of its area's viewport): there, or clear of
// `keepClear` at its size down to its minimum, or past the area's right
// edge or foot where the visible part holds it nowhere (PlaceClearOf).
QRect PlaceShownWindow(const QMdiSubWindow& sub, const QRect& wanted,
                       const std::vector<AreaRect>& keepClear);

}  // namespace qv::gui
