// The plot windows of the device groups, without their widgets: one window
// per wanted plot kind of a group, of the class of the kind's family
// (frmMvH field, frmDRvH distance, frmMvAz time).  The registry hands out
// the opaque handles kept in PlotDesc.PlotWin and holds each window's state:
// the group and kind it is bound to (fixed when it is created), its caption
// and drawing tag.  The GUI attaches a widget to each through the hooks and
// passes its events (resize, mouse, close) to the procedures below.
//
// A window draws only on its own canvas, and only while the group it is
// bound to still holds it in that kind's descriptor: after a group was
// deleted the windows are re-keyed to the group that now holds them, and a
// window whose group is gone draws nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/design.h"
#include "results/plot_kinds.h"
#include "results/window_place.h"
#include "ui/canvas.h"

namespace qv {

// ---- Program-wide values of the plot windows --------------------------------

// The device window's status text while a plot read-out is shown.
extern std::string SavedStatusText;
// Curve-selection settings of the results (the device window's load sets
// them to 1 and 0).
extern int16_t CurveMagnetization, CurveGmrChange;

// Window tags: the drawing state of a plot window.
inline constexpr std::string_view kTagBegin = "Begin";
inline constexpr std::string_view kTagGraphPlotter = "GraphPlotter";
inline constexpr std::string_view kTagComplete = "Complete";

// The least picture of a plot window at which its axes, tick labels and
// curve read, in pixels: Window > Tile and Cascade never make a plot's
// picture smaller.
inline constexpr int kReadablePlotWidth = 200, kReadablePlotHeight = 150;

// Class names and default captions of the three window classes.
const char* PlotWindowClassName(PlotFamily family);       // "frmMvH", "frmDRvH", "frmMvAz"
const char* PlotWindowDefaultCaption(PlotFamily family);  // "M vs H", "DR vs H", "M vs Az"
int32_t PlotWindowBackColour(PlotFamily family);

// Place of a window in the main window, twips.
struct PlotWindowPlace {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

// Calls into the windows: each does nothing (or answers "none") until the
// GUI, or a test, sets it.
struct PlotWindowHooks {
  std::function<void(WinHandle)> Created;  // a new window: build and show its widget
  std::function<void(WinHandle)> Closing;  // it is about to be destroyed
  std::function<void(WinHandle)> Show;     // show it wholly inside the main window, in front
  std::function<void(WinHandle, const std::string&)> CaptionChanged;
  std::function<Canvas*(WinHandle)> CanvasOf;  // the window's picture
  std::function<std::optional<PlotWindowPlace>(WinHandle)> GetPlace;
  std::function<void(WinHandle, const PlotWindowPlace&)> SetPlace;
};
extern PlotWindowHooks PlotWindowsUi;

// The state of one plot window.
struct PlotWindowData {
  int16_t BoundGroup = 0;
  int16_t BoundKind = 0;
  PlotFamily Family = PlotFamily::Field;
  std::string Caption;
  std::string Tag;
  // The bounds of the last redraw (a degenerate range stays widened here).
  float BoundXMin = 0, BoundYMin = 0, BoundXMax = 0, BoundYMax = 0;
  // The status text while this window's read-out is shown ("" otherwise).
  std::string ReadoutText;
};

// Creates the window of kind `kind` of group `group` with its family's
// default caption and an empty tag, tells Created, and returns its handle
// (never 0; handles are never reused).
WinHandle CreatePlotWindow(int16_t group, int16_t kind);
// The window of a handle, or nullptr when it is not open.
PlotWindowData* FindPlotWindow(WinHandle handle);
bool PlotWindowOpen(WinHandle handle);
// Destroys the window (Closing first).  Returns false for 0 or a handle that is not open.
bool ClosePlotWindow(WinHandle handle);
void CloseAllPlotWindows();
int PlotWindowCount();

// Tag, caption, canvas and place of an open window; nothing (or "", none)
// for a handle that is not open.
std::string PlotWindowTag(WinHandle handle);
void SetPlotWindowTag(WinHandle handle, std::string_view tag);
std::string PlotWindowCaption(WinHandle handle);
void SetPlotWindowCaption(WinHandle handle, const std::string& caption);
void ShowPlotWindow(WinHandle handle);
Canvas* PlotWindowCanvas(WinHandle handle);
Canvas* SurfaceCurveCanvas(WinHandle surfaceWindow);
std::optional<PlotWindowPlace> GetPlotWindowPlace(WinHandle handle);
void SetPlotWindowPlace(WinHandle handle, const PlotWindowPlace& place);

// What an open plot window shows (its group and kind), the key of the
// place the user gave it; nothing for a handle that is not open.
std::optional<ResultsWindowKey> PlotWindowKey(WinHandle handle);
// The group and kind whose descriptor holds the surface window; nothing when
// no group holds it (a window the design file made holds its place too).
std::optional<ResultsWindowKey> SurfaceWindowKey(WinHandle surfaceWindow);

// After groups were deleted or moved: binds every open window to the group
// whose descriptor of its kind holds it, and closes the windows that no
// group holds any more.
void RekeyPlotWindows();

// ---- Window events ----------------------------------------------------------

// The group an open window is bound to, while that group's descriptor of
// the window's kind still holds it; nullptr otherwise (the window is not
// open, or its group no longer holds it).  A pure lookup: only the creation
// and RekeyPlotWindows bind a window.
GroupRec* PlotWindowGroup(WinHandle handle);
// The picture of the window when it is open and it is this group's
// (PlotWindowGroup); nullptr otherwise: nothing is drawn on a window of
// another group.
Canvas* GroupPlotCanvas(const GroupRec& group, WinHandle handle);

// Points the window shows: the table's replay cursor while replaying, else
// its shown count (16-bit).
int16_t PlotWindowPointCount(WinHandle handle);

// Form_Resize: redraws the window's whole curve from its table on its own
// canvas, with the descriptor's bounds copied into the window.
void RedrawPlotWindow(WinHandle handle);

// Form_MouseDown: left button (1) at (x, y) in the window's user units:
// saves the status text and shows "caption: = y : x" ("#####0.#").
void PlotWindowMouseDown(WinHandle handle, int button, double x, double y);
// Form_MouseUp: the left button puts the saved status text back (only when
// the status still shows this window's read-out); any other button
// publishes the curve selection (CurPlotGroup ... CurPlotYMax) and returns
// true: the caller pops up the data-plot menu.
bool PlotWindowMouseUp(WinHandle handle, int button);
// Form_QueryUnload: refused with a beep while a run is active.
bool PlotWindowMayClose(WinHandle handle);

// Puts the values above back to their start values and forgets every
// window (without calling the hooks).
void ResetPlotWindowState();

}  // namespace qv
