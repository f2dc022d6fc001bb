// Taking from the program and putting back into it everything a design
// file carries.
#include <string>
#include <utility>

#include "model/design_file.h"
#include "model/model_ops.h"
#include "model/program_state.h"

namespace qv {

// Gathers each global value a design file carries into one record, which ApplyDesignFileData later
// puts back.
DesignFileData CaptureDesignFileData() {
  DesignFileData d;
  d.Design = ProbDef;
  d.XScale = View.XScale;
  d.ZScale = View.ZScale;
  d.ProjAngle = View.ProjAngle;
  d.TopShieldOn = TopShieldOn;
  d.BottomShieldOn = BottomShieldOn;
  d.TopShieldDist = TopShieldDist;
  d.BottomShieldDist = BottomShieldDist;
  d.GeometryChanged = GeometryChanged;
  d.ShowArrows = ShowArrows;
  d.ShowCircuits = ShowCircuits;
  d.ShowPinning = ShowPinning;
  d.ShowAniso = ShowAniso;
  d.ShowAxes = ShowAxes;
  d.ReplayFrame = ReplayFrame;
  d.FrameFirst = FrameFirst;
  d.FrameLast = FrameLast;
  d.FrameCount = FrameCount;
  d.CGSUnits = CGSUnits;
  d.Run = Run;
  return d;
}

// The record a file is read into is the present state, except that the run settings start fresh
// (keeping only CurvePolar) and the iteration settings take a new problem's values. A file that
// ends before its trailing sections therefore leaves those at their start values.
DesignFileData OpeningBase() {
  DesignFileData d = CaptureDesignFileData();
  RunSettings fresh;
  fresh.CurvePolar = d.Run.CurvePolar;
  d.Run = std::move(fresh);
  ProbDefRec start;
  NewProblem(start);
  ProbDefRec& p = d.Design;
  p.IterMethod = start.IterMethod;
  p.TimeStepNs = start.TimeStepNs;
  p.MaxTimeNs = start.MaxTimeNs;
  p.DynConvTol = start.DynConvTol;
  p.StatConvTol = start.StatConvTol;
  p.DynMaxIter = start.DynMaxIter;
  p.StatMaxIter = start.StatMaxIter;
  return d;
}

// Puts a read record into the program. d.Design is moved out, so d serves one call only.
void ApplyDesignFileData(DesignFileData& d, bool trailingRead) {
  ProbDef = std::move(d.Design);
  SetCalcMethod(ProbDef.CalcMethod);
  View.XScale = d.XScale;
  View.ZScale = d.ZScale;
  View.ProjAngle = d.ProjAngle;
  View.ScalesSet = true;
  TopShieldOn = d.TopShieldOn;
  BottomShieldOn = d.BottomShieldOn;
  TopShieldDist = d.TopShieldDist;
  BottomShieldDist = d.BottomShieldDist;
  GeometryChanged = d.GeometryChanged;
  ShowArrows = d.ShowArrows;
  ShowCircuits = d.ShowCircuits;
  ShowPinning = d.ShowPinning;
  ShowAniso = d.ShowAniso;
  ShowAxes = d.ShowAxes;
  ReplayFrame = d.ReplayFrame;
  FrameFirst = d.FrameFirst;
  FrameLast = d.FrameLast;
  FrameCount = d.FrameCount;
  CGSUnits = d.CGSUnits;
  // PrevCGSUnits becomes 1 for any nonzero CGSUnits and 0 otherwise. HToOe is 1 under CGS units
  // and the OePerKAm factor otherwise.
  PrevCGSUnits = CGSUnits != 0 ? 1 : 0;
  HToOe = CGSUnits != 0 ? 1.0f : OePerKAm;
  // Without the trailing sections, the run settings and the surface windows are left as they are.
  if (!trailingRead) return;

  Run = d.Run;
  for (auto& [key, block] : d.Surfaces) {
    const auto [g, kind] = key;
    // A surface of a group the design does not hold gets no window.
    if (!GroupAt(ProbDef, g)) continue;
    WinHandle h = CreateSurfaceWindow();
    SurfaceWindowData* w = FindSurfaceWindow(h);
    w->Caption = block.Caption;
    // The data read replaces the window's empty surface; the redraw hook the
    // window attached when it was created stays.
    auto redraw = std::move(w->Surface.OnRefresh);
    w->Surface = std::move(block.Surface);
    w->Surface.OnRefresh = std::move(redraw);
    w->TotScansText = std::to_string(w->Surface.NumScans());
    w->ParamNameText = Run.ParamName;
    w->ParamUnitsText = Run.ParamUnits;
    w->xLabel = block.xLabel;
    w->yLabel = block.yLabel;
    w->zLabel = block.zLabel;
    // The group's plot of that kind is linked to the new window.
    ProbDef.Groups[static_cast<size_t>(g)].Plots[static_cast<size_t>(kind)].SurfWin = h;
    w->Surface.Refresh();
  }
  // The blocks moved out are dropped from the record.
  d.Surfaces.clear();
}

}  // namespace qv
