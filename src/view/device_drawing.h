// The device drawing: every element of every device group as an oblique
// wire-frame prism with the overlays whose menu items are checked (Checks),
// on the device picture or on the printer, where a three-line title band is
// added above the drawing.
#pragma once

#include <cstdint>

namespace qv {

class Canvas;

// Redraws the whole device on target in a view (every caller passes
// View.ViewDir).  printFlag 0: the device picture, cleared first; non-zero:
// a printed document with the title band, ended at the end.  Pumps pending
// window events once first and shows the device window on its first
// drawing.  An error of the screen drawing ends it quietly; a printed
// document that cannot start or fails part-way is aborted and a message
// says so.
void DrawDevice(Canvas& target, int16_t view, int printFlag);
// DrawDevice on the bound device picture in View.ViewDir, printing off:
// the redraw that the run drivers (through RunUi.DrawDevice), the solvers
// (SolverCalls.DrawDevice), the windows and the dialogs call.  Nothing when
// no device window is bound.
void DrawDevice();

// One element: the twelve edges of its prism in its outline colour, then
// its overlays.
void DrawElement(Canvas& target, int16_t g, int16_t e);

// Sets the overlay check marks from the stored overlay switches (ShowArrows
// ... ShowAxes) after a design is created or opened; does not redraw.
void SyncShowMenus();

}  // namespace qv
