// Where the results windows open in the main window's MDI area (the rules
// are results/window_place's): what they must keep clear of the device
// window, and the place of a new one.
#pragma once

#include <QMdiArea>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

#include "results/window_place.h"

namespace qv::gui {

class LayerDisplay;

// The parts of the device window a new results window must not cover,
// in pixels of the area's viewport: its title bar with the tool bar (the
// view buttons and the status line) and its field-control frame (the
// field views, Apply, Pause, Modify).  Nothing while the device window is
// hidden or minimised.
std::vector<AreaRect> DeviceControlsInArea(const LayerDisplay& device);
// Its drawing surface, in the same pixels; nothing while it is hidden or
// minimised.
std::vector<AreaRect> DeviceDrawingInArea(const LayerDisplay& device);
// Both: the controls always, the drawing while there is room.
KeptClear DeviceClearOfResults(const LayerDisplay& device);

// The place of a new results window of `size`, which may shrink as
// `shrinks` tells: the place the user gave the window of `key` (moved
// inside the area when the area has shrunk since), else a new place clear
// of `keepClear` beside the `open` windows (PlaceNewWindow).
QRect NewResultsWindowPlace(const QMdiArea& area, const std::optional<ResultsWindowKey>& key,
                            QSize size, Shrinks shrinks, KeptClear keepClear,
                            std::vector<AreaRect> open);

}  // namespace qv::gui
