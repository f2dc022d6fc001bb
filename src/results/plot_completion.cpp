#include "results/plot_completion.h"

#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_draw.h"
#include "results/plot_drivers.h"
#include "results/plot_family.h"
#include "results/plot_kinds.h"
#include "results/plot_windows.h"
#include "results/result_tables.h"

namespace qv {

namespace {

// Redraws the kind's whole curve on its plot window and marks it complete.
void CompleteOnPlotWindow(GroupRec& group, int kind) {
  const PlotKindInfo& info = KindInfo(kind);
  PlotDesc& d = group.Plots[static_cast<size_t>(kind)];
  Canvas* target = GroupPlotCanvas(group, d.PlotWin);
  if (target == nullptr) return;
  SetPlotWindowTag(d.PlotWin, kTagComplete);
  FamilySlots s = SlotsOf(group, info.family);
  PlotGroupCurve(group, *target, PointCount16(s.count), info.xCol, info.yCol, d.XMin, d.YMin,
                 d.XMax, d.YMax, s.tableCode);
}

void CompleteFamily(std::initializer_list<int> kinds) {
  ForEachGroup([&](GroupRec& g) {
    for (int k : kinds) CompletePlotKind(g, k);
  });
}

constexpr int kFieldAxisKinds[] = {kPlotMvsH, kPlotGmrVsH, kPlotAmrVsH};

void RescaleFieldAxes(float factor) {
  const int n = GroupsHeld(ProbDef);
  for (int g = 0; g < n; ++g) {
    for (int k : kFieldAxisKinds) {
      PlotDesc& d = ProbDef.Groups[static_cast<size_t>(g)].Plots[static_cast<size_t>(k)];
      if (d.CurveOn != 0 && d.WinLoaded != 0) {
        d.XMin = d.XMin * factor;
        d.XMax = d.XMax * factor;
      }
      // The bounds kept for a replay are in display units too.
      d.RecXMin = d.RecXMin * factor;
      d.RecXMax = d.RecXMax * factor;
    }
  }
}

}  // namespace

void CompletePlotKind(GroupRec& group, int kind) {
  const PlotKindInfo& info = KindInfo(kind);
  PlotDesc& d = group.Plots[static_cast<size_t>(kind)];
  if (d.CurveOn == 0) return;
  if (Run.ParamScanOn == 0) {
    CompleteOnPlotWindow(group, kind);
    return;
  }
  Canvas* target = SurfaceCurveCanvas(d.SurfWin);
  if (target == nullptr) return;
  FamilySlots s = SlotsOf(group, info.family);
  PlotGroupCurve(group, *target, PointCount16(s.count), info.xCol, info.yCol, d.XMin, d.YMin,
                 d.XMax, d.YMax, s.tableCode);
}

void CompleteAllFieldPlots() {
  CompleteFamily({kPlotMvsH, kPlotMvsAzim, kPlotMvsPolar, kPlotGmrVsH, kPlotAmrVsH});
}

void CompleteAllTimePlots() {
  CompleteFamily({kPlotMvsTime, kPlotMxVsTime, kPlotMyVsTime, kPlotMzVsTime});
}

void CompleteAllPosPlots() {
  CompleteFamily({kPlotGmrVsDist, kPlotAmrVsDist, kPlotMxVsDist, kPlotMyVsDist, kPlotMzVsDist,
                  kPlotHxVsDist, kPlotHyVsDist, kPlotHzVsDist});
}

void UnloadGroupPlots(GroupRec& group) {
  for (int k : {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 3, 13, 4, 14, 15, 16}) {
    PlotDesc& d = group.Plots[static_cast<size_t>(k)];
    // Closing a window that is already gone fails quietly; the flag is
    // cleared all the same.  PlotWin keeps its (now closed) handle.
    ClosePlotWindow(d.PlotWin);
    d.WinLoaded = 0;
  }
}

void UnloadAllGroupPlots() {
  const int n = GroupsHeld(ProbDef);
  for (int g = 0; g < n; ++g) UnloadGroupPlots(ProbDef.Groups[static_cast<size_t>(g)]);
  // Windows no group holds any more (a group deleted since) go as well.
  CloseAllPlotWindows();
}

void RescalePlotsToCGS() { RescaleFieldAxes(OePerKAm); }

void RescalePlotsToSI() { RescaleFieldAxes(KAmPerOe); }

void RecaptionGroupPlots(GroupRec& group, int16_t cgsUnits, int16_t groupNumber) {
  // Kinds 12 and 13 name no unit; 14 to 16 say Oe in both systems.
  for (int k : {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 3, 4}) {
    PlotDesc& d = group.Plots[static_cast<size_t>(k)];
    if (d.CurveOn == 0 || d.WinLoaded == 0) continue;
    if (PlotWindowGroup(d.PlotWin) != &group) continue;  // closed: not opened again
    SetPlotWindowCaption(d.PlotWin, PlotCaption(k, groupNumber, cgsUnits));
    CompleteOnPlotWindow(group, k);
  }
}

void RecaptionAllPlots(int16_t unitSystem) {
  ForEachGroup([&](GroupRec& g) { RecaptionGroupPlots(g, unitSystem, CurGroup); });
}

}  // namespace qv
