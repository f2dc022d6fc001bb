#include "results/point_drivers.h"

#include <cmath>

#include "engine/sim_time.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/observables.h"
#include "results/plot_draw.h"
#include "results/plot_drivers.h"
#include "results/plot_family.h"
#include "results/plot_kinds.h"
#include "results/plot_windows.h"
#include "results/result_tables.h"

namespace qv {

namespace {

// The flag of the family in the replayed frame's entry (0 for a frame the
// list does not hold).
int16_t ReplayedFrameFlag(const GroupRec& g, int16_t FrameFlagsRec::*flag) {
  if (ReplayFrame < 1 || ReplayFrame > OneBasedCount(g.FrameFlags)) return 0;
  return g.FrameFlags[static_cast<size_t>(ReplayFrame)].*flag;
}

// y beyond the range moves that bound out by a fifth of |y|.
bool GrowYRange(PlotDesc& d, float y) {
  bool grew = false;
  const double a = std::fabs(static_cast<double>(y));
  if (y > d.YMax) {
    d.YMax = static_cast<float>(y + 0.2 * a);
    grew = true;
  }
  if (y < d.YMin) {
    d.YMin = static_cast<float>(y - 0.2 * a);
    grew = true;
  }
  return grew;
}

void ReplayDraw(GroupRec& g, PlotDesc& d, const PlotKindInfo& info, const FamilySlots& s, int16_t r,
                float x, float y) {
  Canvas* c = GroupPlotCanvas(g, d.PlotWin);
  if (c == nullptr) return;
  if (ReplayForwardDir == 0) {
    // The cursor row's point goes: the curve is drawn again through the row
    // before it, so the axes and the other points stay as they were (a line
    // in the background colour would cut through them).
    PlotGroupCurve(g, *c, static_cast<int16_t>(r - 1), info.xCol, info.yCol, d.XMin, d.YMin, d.XMax,
                   d.YMax, s.tableCode);
  } else if (r == s.first + 1) {
    PlotGroupCurve(g, *c, r, info.xCol, info.yCol, d.XMin, d.YMin, d.XMax, d.YMax, s.tableCode);
  } else {
    PlotPoint(*c, x, y, r);
  }
}

void LiveDraw(GroupRec& g, PlotDesc& d, const PlotKindInfo& info, const FamilySlots& s, int16_t r,
              float x, float y) {
  const bool grew = GrowYRange(d, y);
  Canvas* c = Run.ParamScanOn != 0 ? SurfaceCurveCanvas(d.SurfWin) : GroupPlotCanvas(g, d.PlotWin);
  if (c == nullptr) return;
  if (info.family == PlotFamily::Field) {
    if (grew)
      PlotGroupCurve(g, *c, r, info.xCol, info.yCol, d.XMin, d.YMin, d.XMax, d.YMax, s.tableCode);
    PlotPoint(*c, x, y, r);
  } else {
    PlotGroupCurve(g, *c, r, info.xCol, info.yCol, d.XMin, d.YMin, d.XMax, d.YMax, s.tableCode);
  }
}

}  // namespace

void DrawPlotKind(GroupRec& group, int kind) {
  const PlotKindInfo& info = KindInfo(kind);
  PlotDesc& d = group.Plots[static_cast<size_t>(kind)];
  FamilySlots s = SlotsOf(group, info.family);
  const bool replay = ReplayMode != 0;

  // 1. Gate and row.
  int32_t row = 0;
  if (replay) {
    if (ReplayedFrameFlag(group, s.flag) == 0) return;
    row = s.cursor;
    if (row < s.first || row > s.last) return;
    if (kind == kPlotMxVsTime && s.table.Has(1, row) && ResultsUi.SetCalcLabel)
      ResultsUi.SetCalcLabel("[Dynamic Calculation]: Total time (0.01 ns) = " +
                             FormatGeneral(s.table(1, row)));
  } else {
    if (s.pending == 0 || (d.CalcOn == 0 && d.CurveOn == 0)) return;
    CalcPlotKind(group, kind);
    row = s.count;
    if (info.family == PlotFamily::Distance)
      d.XMax = static_cast<float>(1.2 * static_cast<double>(group.Distance));
    else if (info.family == PlotFamily::Time)
      d.XMax = static_cast<float>(120.0 * static_cast<double>(SimTime));
  }
  // 2., 3.
  if (d.CurveOn == 0) return;
  // Rows that the table does not hold, or past the 16-bit point numbers,
  // are not drawn.
  if (row < 1 || row > kMaxTablePoints || !s.table.Has(info.xCol, row) ||
      !s.table.Has(info.yCol, row))
    return;
  const int16_t r = static_cast<int16_t>(row);
  // 4.
  float x = s.table(info.xCol, r);
  if (IsFieldColumn(s.tableCode, info.xCol)) x = x / HToOe;
  const float y = s.table(info.yCol, r);
  // 5.
  if (Run.ParamScanOn == 0 && PlotWindowGroup(d.PlotWin) == &group)
    SetPlotWindowTag(d.PlotWin, kTagGraphPlotter);
  // 6., 7.
  if (replay) {
    ReplayDraw(group, d, info, s, r, x, y);
  } else {
    LiveDraw(group, d, info, s, r, x, y);
  }
}

namespace {

void UpdateFamily(GroupRec& g, PlotFamily family, void (*record)(GroupRec&),
                  std::initializer_list<int> kinds) {
  FamilySlots s = SlotsOf(g, family);
  const int32_t before = s.count;
  record(g);
  // Live, the point procedures fill the row just appended: none when the
  // recorder appended nothing (no point due, or the table full).
  if (ReplayMode != 0 || s.count > before)
    for (int k : kinds) DrawPlotKind(g, k);
  s.pending = 0;
}

}  // namespace

void UpdateFieldPlots(GroupRec& group) {
  UpdateFamily(group, PlotFamily::Field, RecordFieldPoint,
               {kPlotMvsH, kPlotMvsPolar, kPlotMvsAzim, kPlotGmrVsH, kPlotAmrVsH});
}

void UpdatePosPlots(GroupRec& group) {
  UpdateFamily(group, PlotFamily::Distance, RecordPosPoint,
               {kPlotGmrVsDist, kPlotAmrVsDist, kPlotMxVsDist, kPlotMyVsDist, kPlotMzVsDist,
                kPlotHxVsDist, kPlotHyVsDist, kPlotHzVsDist});
}

void UpdateTimePlots(GroupRec& group) {
  UpdateFamily(group, PlotFamily::Time, RecordTimePoint,
               {kPlotMvsTime, kPlotMxVsTime, kPlotMyVsTime, kPlotMzVsTime});
}

void UpdateAllFieldPlots() { ForEachGroup(UpdateFieldPlots); }
void UpdateAllPosPlots() { ForEachGroup(UpdatePosPlots); }
void UpdateAllTimePlots() { ForEachGroup(UpdateTimePlots); }

}  // namespace qv
