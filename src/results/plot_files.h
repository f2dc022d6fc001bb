// Plot data files: a plot curve ("Output :"), the trace of a surface
// window's cutting plane ("Output for ") and all scans of a surface
// ("Output for surface plot: ").  Each writer builds the file bytes
// (Latin-1, CR LF, print zones of 14); each Save... command asks for the
// file name, writes through a temporary file and a rename, says nothing
// when cancelled and shows "Error saving data" when the write fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/surface_data.h"
#include "model/text_io.h"

namespace qv {

// Curve file: "Output :" + title, then rows 1..count of the table, one line
// of y then x per row; the field table's column 2 (Oe) is written in kA/m
// when cgsUnits is 0.  Rows past the table's end are not written.
// Each text function puts the numbers that were not finite (written as 0)
// into nonFinite when given.
std::string CurveDataText(const GroupRec& group, int16_t tableCode, std::string_view title,
                          int32_t xCol, int32_t yCol, int32_t count, int16_t cgsUnits,
                          std::vector<NonFiniteNumber>* nonFinite = nullptr);
// The published curve selection (CurPlotGroup, CurPlotTable, CurPlotTitle,
// CurPlotXCol, CurPlotYCol, CurPlotCount) of ProbDef, in CGSUnits.  Without
// such a group or table it only beeps.
bool SaveCurveData();

// What the cut-trace file needs of a surface window.
struct CutTrace {
  std::string heading;       // the trace graph's Heading
  int16_t cutPlaneType = 0;  // 0 X-Y, 1 Y-Z, 2 X-Z
  std::string cutValueText;  // txtCutValue
  std::vector<float> traceX; // CutPlaneTraceX(1..n), index 0 = point 1
  std::vector<float> traceY; // CutPlaneTraceY(1..n)
};
// "Output for " + heading, the plane name + "cut value = " + the cut value,
// then one line per trace point: x then y for a polar trace (curvePolar
// non-zero), y then x for a Cartesian one.
std::string CutTraceText(const CutTrace& trace, int16_t curvePolar,
                         std::vector<NonFiniteNumber>* nonFinite = nullptr);
bool SaveCutTraceData(const CutTrace& trace, int16_t curvePolar);

// Surface file of a surface window: caption, the swept parameter's name
// (lblParamName), "Parameter range = " start " - " value, the scan count
// and per scan its points as x, y, z number items back to back.
std::string SurfaceDataText(const SurfaceWindowData& window, float paramStart,
                            float paramValue, std::vector<NonFiniteNumber>* nonFinite = nullptr);
// For the surface window CurSurfaceForm with Run.ParamStart and
// Run.ParamValue; beeps when that window does not exist.
bool SaveSurfaceData();

}  // namespace qv
