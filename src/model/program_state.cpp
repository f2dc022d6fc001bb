/*
 * Defines the design subsystem's program-wide values, each with its start value written once in
 * its definition. A StartValues object built after all the definitions copies those values, so
 * every initialiser has already run. ResetProgramState restores them from that copy. ProbDef
 * starts as the design NewProblem produces.
 */
#include "model/program_state.h"

#include <cmath>

#include "model/model_ops.h"
#include "model/start_values.h"

namespace qv {

namespace {

// Runs NewProblem on a default-constructed record, so the start snapshot copies a set-up design
// rather than a bare one.
ProbDefRec FreshDesign() {
  ProbDefRec p;
  NewProblem(p);
  return p;
}

}  // namespace

ProbDefRec ProbDef = FreshDesign();
ProbDefRec ProbDefCopy;
GroupRec EditGroup;
int16_t CurGroup = 0;
int16_t GroupEditMode = 0;

// Pi must be defined before the two conversions and HToOe, because they read it during
// initialisation in this file. HToOe starts at 4 pi to match CGSUnits 0 (S.I.).
double Pi = 4.0 * std::atan(1.0);
float OePerKAm = static_cast<float>(4.0 * Pi);
float KAmPerOe = static_cast<float>(1.0 / (4.0 * Pi));
int16_t CGSUnits = 0;
int16_t PrevCGSUnits = 0;
float HToOe = OePerKAm;

std::string DesignPath;

int16_t ShowArrows = 1;
int16_t ShowCircuits = 0;
int16_t ShowPinning = 0;
int16_t ShowAniso = 0;
int16_t ShowAxes = 0;

// Starts set (-1), so the engine's tables count as out of date until the update driver first
// clears the flag.
int16_t GeometryChanged = -1;
int16_t NextElementColour = 1;

int16_t TopShieldOn = 0;
int16_t BottomShieldOn = 0;
std::optional<double> TopShieldDist;
std::optional<double> BottomShieldDist;

int16_t CurPlotGroup = 0;
int16_t CurPlotTable = 0;
std::string CurPlotTitle;
int32_t CurPlotXCol = 0, CurPlotYCol = 0;
float CurPlotXMin = 0, CurPlotYMin = 0, CurPlotXMax = 0, CurPlotYMax = 0;
int32_t CurPlotCount = 0;
WinHandle CurSurfaceForm = kNoWindow;

int16_t PlotsReinitPending = 0;
int16_t ReportDataType = 0;

namespace {

// The values above as the program starts.
// clang-format off
StartValues programStart{
    ProbDef, ProbDefCopy, EditGroup, CurGroup, GroupEditMode,
    Pi, OePerKAm, KAmPerOe, CGSUnits, PrevCGSUnits, HToOe,
    DesignPath,
    ShowArrows, ShowCircuits, ShowPinning, ShowAniso, ShowAxes,
    GeometryChanged, NextElementColour,
    TopShieldOn, BottomShieldOn, TopShieldDist, BottomShieldDist,
    CurPlotGroup, CurPlotTable, CurPlotTitle, CurPlotXCol, CurPlotYCol,
    CurPlotXMin, CurPlotYMin, CurPlotXMax, CurPlotYMax, CurPlotCount, CurSurfaceForm,
    PlotsReinitPending, ReportDataType};
// clang-format on

}  // namespace

// Assigns every snapshot value back, including ProbDef, DesignPath and CurSurfaceForm; it closes
// no surface window itself.
void ResetProgramState() { programStart.Restore(); }

}  // namespace qv
