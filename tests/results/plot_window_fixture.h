// Headless plot windows for the results tests: every window the registry
// creates gets a RecordingCanvas, and the hooks' calls are logged.  Also a
// one-group design and the scripted points fed through the drivers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_windows.h"
#include "results_fixtures.h"
#include "support/recording_canvas.h"

namespace qv::test {

// Install() after test::ResetProgram(), which clears the hooks.
class FakePlotWindows {
 public:
  void Install() {
    PlotWindowsUi.Created = [this](WinHandle h) {
      created.push_back(h);
      canvases[h] = std::make_unique<RecordingCanvas>();
    };
    PlotWindowsUi.Closing = [this](WinHandle h) { closed.push_back(h); };
    PlotWindowsUi.Show = [this](WinHandle h) { shown.push_back(h); };
    PlotWindowsUi.CanvasOf = [this](WinHandle h) -> Canvas* {
      auto it = canvases.find(h);
      return it == canvases.end() ? nullptr : it->second.get();
    };
    SurfaceHooks.CurveCanvas = [this](WinHandle h) -> Canvas* {
      auto it = surfaceCanvases.find(h);
      return it == surfaceCanvases.end() ? nullptr : it->second.get();
    };
  }
  ~FakePlotWindows() {
    PlotWindowsUi = {};
    SurfaceHooks.CurveCanvas = nullptr;
  }

  RecordingCanvas& Of(WinHandle h) { return *canvases.at(h); }
  RecordingCanvas& Surface(WinHandle h) {
    auto& c = surfaceCanvases[h];
    if (!c) c = std::make_unique<RecordingCanvas>();
    return *c;
  }

  std::map<WinHandle, std::unique_ptr<RecordingCanvas>> canvases, surfaceCanvases;
  std::vector<WinHandle> created, closed, shown;
};

// Counts of primitives of a kind.
inline size_t CountOf(const RecordingCanvas& c, Primitive::Kind k) { return c.OfKind(k).size(); }

// ProbDef with `groups` groups of one magnetic prism (Ms 10 kA/m along +x),
// MScale 10, GmrScale and AmrScale 1, and the field along +x.
inline void DesignOfGroups(int groups) {
  for (int i = 0; i < groups; ++i) {
    GroupRec g = GroupOf({Prism(kMagnetic, 10, 1, 0, 0)});
    g.MScale = 10;
    g.GmrScale = 1;
    g.AmrScale = 1;
    AppendGroup(ProbDef, g);
  }
  Run.FieldPolar = Pi / 2;
  Run.FieldAzim = 0;
}

inline GroupRec& Group(int g) { return ProbDef.Groups[static_cast<size_t>(g)]; }
inline PlotDesc& Desc(int g, int kind) { return Group(g).Plots[static_cast<size_t>(kind)]; }

// Magnetization of group g's element: y of the M plots.
inline void SetM(int g, float ms) { Group(g).Elements[0].Ms = ms; }

}  // namespace qv::test
