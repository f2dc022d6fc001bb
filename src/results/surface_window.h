// The surface window frmSurface of a parametric run, without its widgets:
// its start view, the view rotation by the arrow keys, the cutting plane
// set by the slider, the value box or the plane options, the trace type,
// the trace graph (DisplayCurve), the display switches, the read-outs and
// pop-up menus, the sweep buttons and the close rule.  Every procedure
// takes the window's handle and does nothing for a handle that is not open;
// after a change it tells SurfaceHooks.Changed, and the widget shows the
// state again and redraws the surface and the graph from it.
//
// The same state serves the pop-up commands: the cut-trace file, the
// surface file (SaveSurfaceData) and the printing of the graph and the
// surface, each for the window last clicked, CurSurfaceForm.
#pragma once

#include <cstdint>
#include <string>

#include "model/design.h"
#include "results/plot_files.h"
#include "ui/canvas.h"

namespace qv {

// Form_Load: runs once per window (the first time its creator or its widget
// touches it): the view radius from the control's view point, the view
// step (2 degrees), azimuth -45 degrees, the polar angle that puts the view
// height at 1, and the polar option enabled for an angle parameter.
void SurfaceFormLoad(WinHandle h);

// Form_KeyDown: 37 left, 38 up, 39 right, 40 down turn the view by the view
// step; the control's view point follows and the surface redraws.  Returns
// true for those four keys (which still reach the focused control).
bool SurfaceFormKeyDown(WinHandle h, int keyCode);

// Slider1_Click with the slider's new value (held to its range).
void SurfaceSliderClick(WinHandle h, int16_t value);
// txtCutValue_Change with the box's new text.
void SurfaceCutValueChange(WinHandle h, const std::string& text);
// optCPlane_Click (0 X-Y, 1 Y-Z, 2 X-Z); a disabled option does nothing.
void SurfacePlaneClick(WinHandle h, int16_t index);
// optCurveType_Click (0 Cartesian, 1 Polar); a disabled option does nothing.
void SurfaceCurveTypeClick(WinHandle h, int16_t index);
// DisplayCurve: the trace of the cutting plane as the graph's curve.
void SurfaceDisplayCurve(WinHandle h);

enum class SurfaceSwitch { Axes, Grid, Perspective, CutPlane };
// chkAxes_Click, chkGrid_Click, chkPerspective_Click, chkCplane_Click.
void SurfaceSwitchClick(WinHandle h, SurfaceSwitch which, bool checked);

// The pop-up menu a mouse-down asks for.
enum class SurfacePopup { None, Curve, Surface };
// picCurve_MouseDown: the left button shows "(x , y)" in lblDataCoords.
void SurfaceCurveMouseDown(WinHandle h, int button, double x, double y);
// SimpleGraph1_MouseDown: CurSurfaceForm := h; the left button shows the
// read-out, any other asks for the PSCurve menu.
SurfacePopup SurfaceGraphMouseDown(WinHandle h, int button, double x, double y);
// TorvSurface1_MouseDown: CurSurfaceForm := h; any button but the left asks
// for the PSSurface menu.
SurfacePopup SurfacePlotMouseDown(WinHandle h, int button);

// cmdNextScan_Click and cmdCancel_Click: RunState 3 or 2, only while a run
// is active.
void SurfaceNextScanClick();
void SurfaceCancelClick();
// Form_QueryUnload: false (with a beep) while a run is active.
bool SurfaceFormMayClose();

// The read-out text "(x , y)" with "#####0.#" numbers.
std::string DataCoordsText(double x, double y);

// What the cut-trace file takes of a window: the graph's heading, the
// plane, the value box's text and the trace of the control.
CutTrace SurfaceCutTraceOf(const SurfaceWindowData& window);
// mnuPSCurveSave_Click: the cut-trace file of CurSurfaceForm in that
// window's own trace type.  Beeps when no such window is open.
bool SaveSurfaceCutTrace();
// mnuPSCurvePrint_Click and mnuPSSurfPrint_Click on the printer canvas:
// the graph or the surface of CurSurfaceForm.  Beeps when no such window is
// open; says "The cut trace could not be printed." or "The surface could
// not be printed." when the printer fails.
bool PrintSurfaceCutTrace(Canvas& printer);
bool PrintSurfacePlot(Canvas& printer);

}  // namespace qv
