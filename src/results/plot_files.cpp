/*
 * Builds the text of three plot data files (a curve from a group's result table, the trace of a
 * surface window's cutting plane, and every scan of a surface) and saves each through
 * SaveResultFile. Each text function writes through a PrintWriter and hands back the writer's list
 * of non-finite numbers before taking the text. Each Save command first gathers its inputs from
 * program state, the published curve selection or the current surface window, and beeps and
 * returns false when those are missing, without asking for a file.
 */
#include "results/plot_files.h"

#include <algorithm>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/text_io.h"
#include "results/result_file.h"
#include "results/result_tables.h"
#include "ui/host.h"

namespace qv {

namespace {

// Type 0 gives X-Y and 1 gives Y-Z; any other value, 2 or not, falls through to X-Z.
const char* PlaneName(int16_t type) {
  switch (type) {
    case 0: return "X-Y";
    case 1: return "Y-Z";
    default: return "X-Z";
  }
}

}  // namespace

std::string CurveDataText(const GroupRec& group, int16_t tableCode, std::string_view title,
                          int32_t xCol, int32_t yCol, int32_t count, int16_t cgsUnits,
                          std::vector<NonFiniteNumber>* nonFinite) {
  PrintWriter w;
  w.Text("Output :").Text(title).EndLine();
  const ResultTable* t = TableOfCode(group, tableCode);
  // The file then holds only the heading line, and nonFinite is left as the caller passed it,
  // since the early return skips the hand-over below.
  if (t == nullptr || !t->Has(xCol, 0) || !t->Has(yCol, 0)) return w.Take();
  // Only in S.I. display (cgsUnits 0) is the factor applied; any non-zero cgsUnits writes the
  // stored value unchanged.
  const float f = cgsUnits == 0 ? SiDisplayFactor() : 1.0f;
  const bool fieldX = IsFieldColumn(tableCode, xCol);
  // The row count is capped both by the requested count after PointCount16 and by the table's
  // LastRow, so asking for more rows than are stored writes only the stored ones.
  const int32_t rows = std::min<int32_t>(PointCount16(count), t->LastRow());
  for (int32_t d = 1; d <= rows; ++d) {
    float x = (*t)(xCol, d);
    if (fieldX) x = x * f;  // Oe to the display unit
    // Only x is scaled, and only when xCol is the field column; y always goes out as stored,
    // first, then a print zone, then x.
    w.Num((*t)(yCol, d)).Zone().Num(x).EndLine();
  }
  if (nonFinite) *nonFinite = w.TakeNonFinite();
  return w.Take();
}

bool SaveCurveData() {
  const GroupRec* chosen = GroupAt(ProbDef, CurPlotGroup);
  if (!chosen || TableOfCode(*chosen, CurPlotTable) == nullptr) {
    host().Beep();
    return false;
  }
  std::vector<NonFiniteNumber> nonFinite;
  const std::string text = CurveDataText(*chosen, CurPlotTable, CurPlotTitle, CurPlotXCol,
                                         CurPlotYCol, CurPlotCount, CGSUnits, &nonFinite);
  // The result of SaveResultFile is the command's result.
  return SaveResultFile(text, nonFinite);
}

std::string CutTraceText(const CutTrace& trace, int16_t curvePolar,
                         std::vector<NonFiniteNumber>* nonFinite) {
  PrintWriter w;
  w.Text("Output for ").Text(trace.heading).EndLine();
  w.Text(PlaneName(trace.cutPlaneType)).Text("cut value = ").Text(trace.cutValueText).EndLine();
  // Taking the smallest of the two vector sizes and kMaxTablePoints keeps the loop inside both
  // vectors when they differ in length.
  const size_t n = std::min({trace.traceX.size(), trace.traceY.size(),
                             static_cast<size_t>(kMaxTablePoints)});
  for (size_t i = 0; i < n; ++i) {
    if (curvePolar != 0)
      w.Num(trace.traceX[i]).Zone().Num(trace.traceY[i]).EndLine();
    else
      w.Num(trace.traceY[i]).Zone().Num(trace.traceX[i]).EndLine();
  }
  if (nonFinite) *nonFinite = w.TakeNonFinite();
  return w.Take();
}

bool SaveCutTraceData(const CutTrace& trace, int16_t curvePolar) {
  std::vector<NonFiniteNumber> nonFinite;
  const std::string text = CutTraceText(trace, curvePolar, &nonFinite);
  return SaveResultFile(text, nonFinite);
}

std::string SurfaceDataText(const SurfaceWindowData& window, float paramStart,
                            float paramValue, std::vector<NonFiniteNumber>* nonFinite) {
  PrintWriter w;
  w.Text("Output for surface plot: ").Text(window.Caption).EndLine();
  w.Text("Varying parameter: ").Text(window.ParamNameText).EndLine();
  w.Text("Parameter range = " + FormatGeneral(paramStart) + " - " + FormatGeneral(paramValue))
      .EndLine();
  const SurfaceData& s = window.Surface;
  // A negative scan count is treated as zero, so only the four heading lines are written.
  const int16_t scans = std::max<int16_t>(s.NumScans(), 0);
  w.Text("Number of scans = " + FormatGeneral(static_cast<int32_t>(scans))).EndLine();
  std::vector<SurfacePoint> points;
  for (int scan = 1; scan <= scans; ++scan) {
    // GetScanData refills points for this scan and returns its N; the loop below uses the smaller
    // of N (negative as zero) and the points actually returned.
    const int16_t n = s.GetScanData(scan, points);
    w.Text("Scan " + FormatGeneral(static_cast<int32_t>(scan)) + ", " + "N = " +
           FormatGeneral(static_cast<int32_t>(n)))
        .EndLine();
    w.Text("X").Zone().Text("Y").Zone().Text("Z").EndLine();
    const size_t count = std::min(static_cast<size_t>(std::max<int16_t>(n, 0)), points.size());
    // No Zone call here, so the three numbers of a point follow each other directly on one line.
    for (size_t i = 0; i < count; ++i) w.Num(points[i].x).Num(points[i].y).Num(points[i].z).EndLine();
  }
  if (nonFinite) *nonFinite = w.TakeNonFinite();
  return w.Take();
}

bool SaveSurfaceData() {
  const SurfaceWindowData* window = FindSurfaceWindow(CurSurfaceForm);
  if (window == nullptr) {
    host().Beep();
    return false;
  }
  std::vector<NonFiniteNumber> nonFinite;
  // Run.ParamStart and Run.ParamValue become the two ends of the "Parameter range" line.
  const std::string text = SurfaceDataText(*window, Run.ParamStart, Run.ParamValue, &nonFinite);
  return SaveResultFile(text, nonFinite);
}

}  // namespace qv
