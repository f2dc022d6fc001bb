// A one-group design for Loop runs in the program's windows: group "Group A"
// with one 200 x 100 x 10 nm magnetic element along +x (its tables still to
// build), and the run settings of a 10-point Loop from +100 to -100 in the
// field's display units at polar angle 90 degrees; the design accepted; and
// that Loop run and recorded in the program's windows.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "app/design_commands.h"
#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/run_hooks.h"

namespace qv::test {

// Appends the group; with wantMvsH its M vs H plot is wanted.
inline void AddLoopGroup(bool wantMvsH) {
  GroupRec g;
  NewGroup(g);
  g.Title = "Group A";
  ElemRec e = NewElement(g);
  e.Length = 200, e.Width = 100, e.Thickness = 10;
  e.PrevLength = e.PrevWidth = e.PrevThickness = -10.0f;
  e.MagnetType = kMagnetic;
  e.Mx = 1, e.My = 0, e.Mz = 0;
  g.Elements[0] = e;
  g.NumElems = 1;
  if (wantMvsH) g.Plots[kPlotMvsH].CurveOn = 1;
  AppendGroup(ProbDef, g);
}

inline void SetLoop() {
  Run.RunMethod = kRunLoop;
  Run.SweepPoints = 10;
  Run.LoopHMax = 100;
  Run.LoopHMin = -100;
  Run.FieldPolar = Pi / 2;
}

// The group appended with the plots of `alsoWanted` (kPlot... kinds) wanted
// too, accepted as after New or Open (the device window shown and drawn),
// and the Loop set.
inline void AcceptLoopDesign(bool wantMvsH, std::initializer_list<int> alsoWanted = {}) {
  AddLoopGroup(wantMvsH);
  for (int k : alsoWanted) ProbDef.Groups.back().Plots[static_cast<std::size_t>(k)].CurveOn = 1;
  FileHooks.ResetProbDef();
  SetLoop();
}

// The group with its M vs H plot and the Loop, run in the main window with
// Record pressed at its first point: frames 1 to 10 recorded.
inline void RecordLoopInWindow(gui::MainWindow& w) {
  AcceptLoopDesign(true);
  int points = 0;
  const auto disp = RunUi.DispParam;
  RunUi.DispParam = [&] {
    disp();
    if (++points == 1) w.SScmdRecord->click();
  };
  w.deviceWindow()->ApplyButton->click();
  RunUi.DispParam = disp;
  ProbDef.Dirty = 0;  // nothing to ask when the design is replaced or the program closes
}

}  // namespace qv::test
