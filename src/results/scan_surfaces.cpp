/*
 * Turns the rows each parametric scan leaves in a group's result tables into one scan of every
 * wanted plot's surface, then empties those tables for the next scan. PSAddScan walks the groups
 * by index and, for each group, runs PSScanKind once per kind in kKindOrder before resetting the
 * field, distance and time tables. PSScanKind reads the kind's table through SlotsOf and writes
 * its x and y columns into the window's SurfaceData as x and z, with the scan's parameter value as
 * y. The button switches set one form flag on every open surface window and report each change
 * through SurfaceHooks.
 */
#include "results/scan_surfaces.h"

#include <array>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_draw.h"
#include "results/plot_kinds.h"
#include "results/plot_windows.h"
#include "results/result_tables.h"

namespace qv {

namespace {

// The order in which PSAddScan, the unloading and the button switches walk
// a group's kinds.
constexpr std::array<int, kNumPlots> kKindOrder = {4, 13, 14, 15, 16, 3, 12, 1, 0, 2, 5, 9, 6, 10, 7, 11, 8};

// With no Changed hook set, the window is not told about the change.
void Changed(WinHandle h) {
  if (SurfaceHooks.Changed) SurfaceHooks.Changed(h);
}

// Skips any kind whose SurfWin handle FindSurfaceWindow does not resolve, so closed windows are
// passed over.
template <typename F>
void EachSurfaceWindow(F&& f) {
  for (GroupRec& g : ProbDef.Groups)
    for (int kind : kKindOrder)
      if (SurfaceWindowData* w = FindSurfaceWindow(g.Plots[static_cast<size_t>(kind)].SurfWin))
        f(g.Plots[static_cast<size_t>(kind)].SurfWin, *w);
}

}  // namespace

float ScanParamValue(int16_t scan) {
  // For example, ParamStart 10, ParamStep 2.5 and scan 3 give 10 + 2 * 2.5 = 15.
  return Run.ParamStart + static_cast<float>(scan - 1) * Run.ParamStep;
}

void PSScanKind(GroupRec& group, int kind, int16_t scan) {
  if (kind < 0 || kind >= kNumPlots) return;
  PlotDesc& d = group.Plots[static_cast<size_t>(kind)];
  // A plot that is not wanted (CurveOn 0) gets no scan, even with its window open.
  if (d.CurveOn == 0) return;
  const WinHandle h = d.SurfWin;
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr) return;  // a wanted kind whose window the user closed
  const PlotKindInfo& k = KindInfo(kind);
  const float y = ScanParamValue(scan);
  SurfaceData& s = w->Surface;
  s.SetCurrentScan(scan);

  // x the kind's x column, z its y column.
  const FamilySlots slots = SlotsOf(group, k.family);
  const ResultTable& t = slots.table;
  const int32_t count = slots.count;
  const bool fieldX = IsFieldColumn(slots.tableCode, k.xCol);
  int32_t n = DrawableRows(t, count);
  // Either column missing at row 0 leaves n at 0, so the scan gets no points and no refresh.
  if (!t.Has(k.xCol, 0) || !t.Has(k.yCol, 0)) n = 0;
  int32_t added = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int16_t p = s.AddPoint();
    if (p == 0) break;  // the scan holds 32767 points
    float x = t(k.xCol, i);
    // The field column holds FieldMag * HToOe, so this division gives back the FieldMag value.
    if (fieldX) x = x / HToOe;
    s.SetX(p, x);
    s.SetY(p, y);
    s.SetZ(p, t(k.yCol, i));
    ++added;
  }
  if (n != 0 && added != 0) s.Refresh();

  // The labels show the scan to come: after scan 2 they read 3 and ParamStart + 2 * ParamStep,
  // which is ScanParamValue(3).
  if (scan != Run.ScanCount) {
    w->CurrentScanText = FormatGeneral(static_cast<int32_t>(scan) + 1);
    w->ParamValueText = FormatGeneral(static_cast<float>(Run.ParamStart + static_cast<float>(scan) * Run.ParamStep));
    DrawEmptyAxes(SurfaceCurveCanvas(h), d.XMin, d.YMin, d.XMax, d.YMax);
  }
  Changed(h);
}

void PSAddScan(int16_t scan) {
  if (Run.ParamScanOn == 0) return;
  const auto groups = static_cast<size_t>(GroupsHeld(ProbDef));
  for (size_t gi = 0; gi < groups; ++gi) {
    // By index each time: a window's redraw may pump events.
    for (int kind : kKindOrder) PSScanKind(ProbDef.Groups[gi], kind, scan);
    // The resets come only after every kind has read the tables; emptying them earlier would leave
    // the later kinds with no rows.
    ResetFieldData(ProbDef.Groups[gi]);
    ResetPosData(ProbDef.Groups[gi]);
    ResetTimeData(ProbDef.Groups[gi]);
  }
}

void PSEnableNextScan() {
  EachSurfaceWindow([](WinHandle h, SurfaceWindowData& w) { w.Form.NextScanEnabled = true; Changed(h); });
}
void PSDisableNextScan() {
  EachSurfaceWindow([](WinHandle h, SurfaceWindowData& w) { w.Form.NextScanEnabled = false; Changed(h); });
}
void PSEnableCancel() {
  EachSurfaceWindow([](WinHandle h, SurfaceWindowData& w) { w.Form.CancelEnabled = true; Changed(h); });
}
void PSDisableCancel() {
  EachSurfaceWindow([](WinHandle h, SurfaceWindowData& w) { w.Form.CancelEnabled = false; Changed(h); });
}

}  // namespace qv
