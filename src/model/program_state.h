// Program-wide state of the design subsystem: the design record, the
// group editor's working copy, unit conversions, the stored overlay
// switches, the shields, the element colour counter and the selection of
// the data-plot menu.  Every value lives for the whole program; the run
// settings, run state, recording counters and view settings are in
// run_settings.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/design.h"

namespace qv {

// The design, and a second record that serves as the calculation
// preferences' working copy or, during a parametric run, as the design's
// backup (never both at once).
extern ProbDefRec ProbDef;
extern ProbDefRec ProbDefCopy;

// Working copy of the group being edited (group editor, its dialogs and
// the output selection).
extern GroupRec EditGroup;
// Index of the group being edited or processed: also the loop variable of
// the all-group plot and record drivers.
extern int16_t CurGroup;
// Group editor mode: 1 new, 2 edit, 4 clone (0 before the editor is used).
enum GroupEditModeCode : int16_t { kGroupEditNew = 1, kGroupEditEdit = 2, kGroupEditClone = 4 };
extern int16_t GroupEditMode;

// pi = 4 atan(1) as a 64-bit value, from program start (no step of the
// start, the element editor or a run sets it again).
extern double Pi;
extern float OePerKAm;  // 4 pi rounded to 32 bits: kA/m to Oe
extern float KAmPerOe;  // 1 / (4 pi) rounded to 32 bits: Oe to kA/m
// Display unit system: 0 S.I. (kA/m), 1 C.G.S. (Oe, emu/cm^3).
extern int16_t CGSUnits;      // 0 S.I., any other value C.G.S.
extern int16_t PrevCGSUnits;  // unit system of the displayed field values
extern float HToOe;           // 4 pi in S.I., 1 in C.G.S.: displayed field to Oe

// Path of the current design file; "" while untitled.
extern std::string DesignPath;

// Overlay switches kept for the design file (1 on, 0 off); the device
// drawing reads the menu check marks (Checks, run_settings.h) instead.
extern int16_t ShowArrows;    // "Show &Magnetization Vectors"
extern int16_t ShowCircuits;  // "Show &Electrical Circuits"
extern int16_t ShowPinning;   // "Show &Pinning Fields"
extern int16_t ShowAniso;     // "Show &Uniaxial Magnetic Anisotropy Axes"
extern int16_t ShowAxes;      // "Show C&ordinate Axes" (hidden)

// Flag: element geometry, positions or properties changed since the
// engine's tables were built; cleared only by the table update driver.
extern int16_t GeometryChanged;

// Palette index offered to the next new element.
extern int16_t NextElementColour;

// Magnetic shields (no calculation uses them).  The distances, nm, have no
// value until the shield dialog sets them (they then read as 0).
extern int16_t TopShieldOn;
extern int16_t BottomShieldOn;
extern std::optional<double> TopShieldDist;
extern std::optional<double> BottomShieldDist;

// The plot chosen for the data-plot menu (set by a plot window's right
// click); CurPlotGroup is also the group chosen in the report dialog.
extern int16_t CurPlotGroup;
extern int16_t CurPlotTable;  // TableCode: 1 field, 2 motion, 3 time
extern std::string CurPlotTitle;
extern int32_t CurPlotXCol, CurPlotYCol;
extern float CurPlotXMin, CurPlotYMin, CurPlotXMax, CurPlotYMax;
extern int32_t CurPlotCount;
// The surface window last clicked.
extern WinHandle CurSurfaceForm;

// Flag: plots must be set up again before the next replay.
extern int16_t PlotsReinitPending;
// Data type last chosen in the report dialog: 0 field, 1 motion, 2 time.
extern int16_t ReportDataType;

// Puts every value above back to its program-start value (the design as
// after NewProblem, its frame list empty): the value its definition in
// program_state.cpp gives it, the one place a start value is written.  The
// main window's load steps are InitDesignOnLoad (model_ops.h).
void ResetProgramState();

}  // namespace qv
