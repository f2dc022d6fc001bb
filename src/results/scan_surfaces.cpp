#include "results/scan_surfaces.h"

#include <algorithm>
#include <array>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_draw.h"
#include "results/result_tables.h"

namespace qv {

namespace {

enum class Table { Field, Time, Pos };

struct ScanKind {
  Table table;
  int16_t xCol;
  int16_t zCol;
  bool fieldX;  // x is the field column in Oe, shown in display units
};

// By kind 0..16.
constexpr std::array<ScanKind, kNumPlots> kScanKinds = {{
    {Table::Field, 2, 3, true},  {Table::Field, 4, 3, false}, {Table::Field, 5, 3, false},
    {Table::Field, 2, 1, true},  {Table::Field, 2, 6, true},  {Table::Time, 1, 2, false},
    {Table::Time, 1, 3, false},  {Table::Time, 1, 4, false},  {Table::Time, 1, 5, false},
    {Table::Pos, 1, 4, false},   {Table::Pos, 1, 5, false},   {Table::Pos, 1, 6, false},
    {Table::Pos, 1, 2, false},   {Table::Pos, 1, 3, false},   {Table::Pos, 1, 7, false},
    {Table::Pos, 1, 8, false},   {Table::Pos, 1, 9, false},
}};

// The order in which PSAddScan, the unloading and the button switches walk
// a group's kinds.
constexpr std::array<int, kNumPlots> kKindOrder = {4, 13, 14, 15, 16, 3, 12, 1, 0, 2, 5, 9, 6, 10, 7, 11, 8};

void Changed(WinHandle h) {
  if (SurfaceHooks.Changed) SurfaceHooks.Changed(h);
}

// What DrawPlotAxes does to a degenerate range, for a window without its
// picture.
void Widen(float& lo, float& hi) {
  if (lo == hi) {
    lo -= 50.0f;
    hi += 50.0f;
  }
}

template <typename F>
void EachSurfaceWindow(F&& f) {
  for (GroupRec& g : ProbDef.Groups)
    for (int kind : kKindOrder)
      if (SurfaceWindowData* w = FindSurfaceWindow(g.Plots[static_cast<size_t>(kind)].SurfWin))
        f(g.Plots[static_cast<size_t>(kind)].SurfWin, *w);
}

}  // namespace

float ScanParamValue(int16_t scan) {
  return Run.ParamStart + static_cast<float>(scan - 1) * Run.ParamStep;
}

void PSScanKind(GroupRec& group, int kind, int16_t scan) {
  if (kind < 0 || kind >= kNumPlots) return;
  PlotDesc& d = group.Plots[static_cast<size_t>(kind)];
  if (d.CurveOn == 0) return;
  const WinHandle h = d.SurfWin;
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr) return;  // a wanted kind whose window the user closed
  const ScanKind& k = kScanKinds[static_cast<size_t>(kind)];
  const float y = ScanParamValue(scan);
  SurfaceData& s = w->Surface;
  s.SetCurrentScan(scan);

  const ResultTable& t = k.table == Table::Field ? group.FieldTable
                         : k.table == Table::Time ? group.TimeTable
                                                  : group.PosTable;
  const int32_t count = k.table == Table::Field ? group.NumFieldPts
                        : k.table == Table::Time ? group.NumTimePts
                                                 : group.NumPosPts;
  int32_t n = DrawableRows(t, count);
  if (!t.Has(k.xCol, 0) || !t.Has(k.zCol, 0)) n = 0;
  int32_t added = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int16_t p = s.AddPoint();
    if (p == 0) break;  // the scan holds 32767 points
    float x = t(k.xCol, i);
    if (k.fieldX) x = x / HToOe;
    s.SetX(p, x);
    s.SetY(p, y);
    s.SetZ(p, t(k.zCol, i));
    ++added;
  }
  if (n != 0 && added != 0) s.Refresh();

  if (scan != Run.ScanCount) {
    w->CurrentScanText = FormatGeneral(static_cast<int32_t>(scan) + 1);
    w->ParamValueText = FormatGeneral(static_cast<float>(Run.ParamStart + static_cast<float>(scan) * Run.ParamStep));
    Canvas* pic = SurfaceHooks.CurveCanvas ? SurfaceHooks.CurveCanvas(h) : nullptr;
    if (pic != nullptr) {
      DrawPlotAxes(*pic, d.XMin, d.YMin, d.XMax, d.YMax, 3);
    } else {
      Widen(d.XMin, d.XMax);
      Widen(d.YMin, d.YMax);
    }
  }
  Changed(h);
}

void PSScanMvsH(GroupRec& g, int16_t scan) { PSScanKind(g, 0, scan); }
void PSScanMvsAzim(GroupRec& g, int16_t scan) { PSScanKind(g, 1, scan); }
void PSScanMvsPolar(GroupRec& g, int16_t scan) { PSScanKind(g, 2, scan); }
void PSScanGmrvsH(GroupRec& g, int16_t scan) { PSScanKind(g, 3, scan); }
void PSScanAmrvsH(GroupRec& g, int16_t scan) { PSScanKind(g, 4, scan); }
void PSScanMvsTime(GroupRec& g, int16_t scan) { PSScanKind(g, 5, scan); }
void PSScanMxvsTime(GroupRec& g, int16_t scan) { PSScanKind(g, 6, scan); }
void PSScanMyvsTime(GroupRec& g, int16_t scan) { PSScanKind(g, 7, scan); }
void PSScanMzvsTime(GroupRec& g, int16_t scan) { PSScanKind(g, 8, scan); }
void PSScanMxvsPos(GroupRec& g, int16_t scan) { PSScanKind(g, 9, scan); }
void PSScanMyvsPos(GroupRec& g, int16_t scan) { PSScanKind(g, 10, scan); }
void PSScanMzvsPos(GroupRec& g, int16_t scan) { PSScanKind(g, 11, scan); }
void PSScanGmrvsPos(GroupRec& g, int16_t scan) { PSScanKind(g, 12, scan); }
void PSScanAmrvsPos(GroupRec& g, int16_t scan) { PSScanKind(g, 13, scan); }
void PSScanHxvsPos(GroupRec& g, int16_t scan) { PSScanKind(g, 14, scan); }
void PSScanHyvsPos(GroupRec& g, int16_t scan) { PSScanKind(g, 15, scan); }
void PSScanHzvsPos(GroupRec& g, int16_t scan) { PSScanKind(g, 16, scan); }

void PSAddScan(int16_t scan) {
  if (Run.ParamScanOn == 0) return;
  const auto groups = static_cast<size_t>(GroupsHeld(ProbDef));
  for (size_t gi = 0; gi < groups; ++gi) {
    // By index each time: a window's redraw may pump events.
    for (int kind : kKindOrder) PSScanKind(ProbDef.Groups[gi], kind, scan);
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
