#include "model/program_state.h"

#include <cmath>

#include "model/model_ops.h"

namespace qv {

namespace {

ProbDefRec FreshDesign() {
  ProbDefRec p;
  NewProblem(p);
  return p;
}

double FourAtanOne() { return 4.0 * std::atan(1.0); }

}  // namespace

ProbDefRec ProbDef = FreshDesign();
ProbDefRec ProbDefCopy;
GroupRec EditGroup;
int16_t CurGroup = 0;
int16_t GroupEditMode = 0;

double Pi = FourAtanOne();
float OePerKAm = static_cast<float>(4.0 * FourAtanOne());
float KAmPerOe = static_cast<float>(1.0 / (4.0 * FourAtanOne()));
int16_t CGSUnits = 0;
int16_t PrevCGSUnits = 0;
float HToOe = static_cast<float>(4.0 * FourAtanOne());

std::string DesignPath;

int16_t ShowArrows = 1;
int16_t ShowCircuits = 0;
int16_t ShowPinning = 0;
int16_t ShowAniso = 0;
int16_t ShowAxes = 0;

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

void ResetProgramState() {
  ProbDef = FreshDesign();
  ProbDefCopy = ProbDefRec{};
  EditGroup = GroupRec{};
  CurGroup = 0;
  GroupEditMode = 0;

  Pi = FourAtanOne();
  OePerKAm = static_cast<float>(4.0 * Pi);
  KAmPerOe = static_cast<float>(1.0 / (4.0 * Pi));
  CGSUnits = 0;
  PrevCGSUnits = 0;
  HToOe = OePerKAm;

  DesignPath.clear();
  ShowArrows = 1;
  ShowCircuits = ShowPinning = ShowAniso = ShowAxes = 0;
  GeometryChanged = -1;
  NextElementColour = 1;

  TopShieldOn = BottomShieldOn = 0;
  TopShieldDist.reset();
  BottomShieldDist.reset();

  CurPlotGroup = 0;
  CurPlotTable = 0;
  CurPlotTitle.clear();
  CurPlotXCol = CurPlotYCol = 0;
  CurPlotXMin = CurPlotYMin = CurPlotXMax = CurPlotYMax = 0;
  CurPlotCount = 0;
  CurSurfaceForm = kNoWindow;

  PlotsReinitPending = 0;
  ReportDataType = 0;
}

}  // namespace qv
