/*
 * Sets up each plot kind of each group at the start of a run. The family drivers walk the groups
 * with ForEachGroup, reset the group's table for that family, then call InitPlotKind for each kind
 * of the family. InitPlotKind either drops the window of a kind that is no longer wanted, or gives
 * the kind its initial bounds and caption and opens or reuses a plot window; in a parametric run
 * it opens a surface window instead. InitPlotKind reads the group number from CurGroup, so it
 * relies on the caller having set it.
 */
#include "results/plot_setup.h"

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_draw.h"
#include "results/plot_drivers.h"
#include "results/plot_family.h"
#include "results/plot_kinds.h"
#include "results/plot_windows.h"
#include "results/result_tables.h"

namespace qv {

namespace {

// Each call creates a fresh surface window, stores its handle in the descriptor and fills in the
// caption, scan counts, parameter texts and axis labels; the scan counter text starts at 1.
void SetUpSurfaceWindow(PlotDesc& d, int kind) {
  const WinHandle h = CreateSurfaceWindow();
  d.SurfWin = h;
  // When the new handle has no window data the texts are skipped, but DrawEmptyAxes below still
  // runs and, given no canvas, only widens a degenerate range.
  if (SurfaceWindowData* s = FindSurfaceWindow(h)) {
    s->Caption = d.Caption;
    s->Surface.ClearData();
    s->Surface.DefaultValue = 0;
    s->Surface.SetNumScans(Run.ScanCount);
    s->TotScansText = FormatGeneral(static_cast<int32_t>(Run.ScanCount));
    s->ParamNameText = Run.ParamName;
    s->ParamUnitsText = Run.ParamUnits;
    s->ParamValueText = FormatGeneral(Run.ParamStart);
    s->CurrentScanText = std::string(1, '1');  // scan 1 of ScanCount
    s->xLabel = SurfaceXLabel(kind, CGSUnits);
    s->zLabel = SurfaceZLabel(kind, CGSUnits);
    s->yLabel = Run.ParamAxisLabel;
  }
  // DrawEmptyAxes may widen the descriptor's bounds in place, so d keeps the range that was drawn.
  DrawEmptyAxes(SurfaceCurveCanvas(h), d.XMin, d.YMin, d.XMax, d.YMax);
}

// The window of the kind when it is open and bound to this group and kind.
bool OwnWindow(WinHandle h, int16_t group, int kind) {
  const PlotWindowData* w = FindPlotWindow(h);
  return w != nullptr && w->BoundGroup == group && w->BoundKind == kind;
}

// The family's table is reset before any of its kinds is set up, once per group.
void InitFamily(void (*reset)(GroupRec&), std::initializer_list<int> kinds) {
  ForEachGroup([&](GroupRec& g) {
    reset(g);
    for (int k : kinds) InitPlotKind(g, k);
  });
}

}  // namespace

void InitPlotKind(GroupRec& group, int kind) {
  // Called only for its range check; the result is discarded.
  KindInfo(kind);  // throws std::out_of_range outside 0..16
  PlotDesc& d = group.Plots[static_cast<size_t>(kind)];
  const int16_t n = CurGroup;

  // 1. No longer wanted: its window goes, the bounds stay.
  if (d.CurveOn == 0 && d.WinLoaded != 0) {
    // The window is closed only while it is still bound to this group and kind, so a handle that
    // now belongs to another plot is left alone.
    if (OwnWindow(d.PlotWin, n, kind)) ClosePlotWindow(d.PlotWin);
    d.WinLoaded = 0;
    d.PlotWin = kNoWindow;
    return;
  }
  // 2. Initial bounds (a replay keeps the recorded ones).
  if (ReplayMode == 0) {
    const PlotBounds b = InitialPlotBounds(kind, group, Run);
    d.XMin = b.XMin;
    d.XMax = b.XMax;
    d.YMin = b.YMin;
    d.YMax = b.YMax;
  }
  // A kind that is not wanted still receives the new bounds above but gets no window or caption.
  if (d.CurveOn == 0) return;
  d.Caption = PlotCaption(kind, n, CGSUnits);

  // In a parametric run PlotWin and WinLoaded are left as they were; only SurfWin changes.
  if (Run.ParamScanOn != 0) {
    SetUpSurfaceWindow(d, kind);
    return;
  }

  // Reuse needs both the loaded flag and a window still bound to this group and kind.
  const bool reuse = d.WinLoaded != 0 && OwnWindow(d.PlotWin, n, kind);
  if (!reuse) {
    // A window the group editor's OK left open without its flag is
    // replaced, so no kind ever has two windows.
    if (d.WinLoaded == 0 && OwnWindow(d.PlotWin, n, kind)) ClosePlotWindow(d.PlotWin);
    d.PlotWin = CreatePlotWindow(n, static_cast<int16_t>(kind));
    // A new window's tag is cleared before it is set to kTagBegin below, which happens for reused
    // windows too.
    SetPlotWindowTag(d.PlotWin, "");
  }
  SetPlotWindowTag(d.PlotWin, kTagBegin);
  // A value of -1 marks the plot window as loaded for this run.
  d.WinLoaded = -1;
  DrawEmptyAxes(PlotWindowCanvas(d.PlotWin), d.XMin, d.YMin, d.XMax, d.YMax);
  SetPlotWindowCaption(d.PlotWin, d.Caption);
  // Only a newly created window is shown; a reused one is just redrawn and recaptioned.
  if (!reuse) ShowPlotWindow(d.PlotWin);
}

void InitAllFieldPlots() {
  InitFamily(ResetFieldData,
             {kPlotMvsH, kPlotMvsPolar, kPlotMvsAzim, kPlotGmrVsH, kPlotAmrVsH});
}

void InitAllTimePlots() {
  InitFamily(ResetTimeData,
             {kPlotMvsTime, kPlotMxVsTime, kPlotMyVsTime, kPlotMzVsTime});
}

void InitAllPosPlots() {
  InitFamily(ResetPosData,
             {kPlotGmrVsDist, kPlotAmrVsDist, kPlotMxVsDist, kPlotMyVsDist, kPlotMzVsDist,
              kPlotHxVsDist, kPlotHyVsDist, kPlotHzVsDist});
}

}  // namespace qv
