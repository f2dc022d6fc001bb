// The program's main window as the window tests start from it: a host of
// the test's kind bound to it, at a size in pixels, shown; File > Open of a
// design file through the scripted chooser; Apply with every device redraw
// watched; and the one-group design many of the tests put in.
#pragma once

#include <functional>
#include <string>

#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/param_setup.h"
#include "run/run_hooks.h"
#include "scripted_qt_host.h"

namespace qv::test {

// The host is made before the window and outlives it.
template <class Host = ScriptedQtHost>
struct ShownMainWindow {
  Host host;
  gui::MainWindow w;
  ShownMainWindow(int width, int height) {
    w.BindHost(host);
    w.resize(width, height);
    w.show();
  }
  // File > Open, the chooser answering `path` (a scripted host's).
  void Open(const std::string& path) {
    host.openNames.push_back(path);
    w.action("mnuopen")->trigger();
  }
};

// Presses the device window's Apply with `redrawn` called after every
// device redraw, given their count so far; returns that count at the end.
inline int ApplyWatchingRedraws(gui::LayerDisplay* d, const std::function<void(int)>& redrawn) {
  int redraws = 0;
  const auto draw = RunUi.DrawDevice;
  RunUi.DrawDevice = [&] {
    draw();
    redrawn(++redraws);
  };
  d->ApplyButton->click();
  RunUi.DrawDevice = draw;
  return redraws;
}

// A new group named `title` holding one new element (NewElement's values).
inline GroupRec OneElementGroup(const std::string& title) {
  GroupRec g;
  NewGroup(g);
  g.Title = title;
  g.Elements[0] = NewElement(g);
  g.NumElems = 1;
  return g;
}

// Appends that group to the design.
inline void AddGroup(const std::string& title = "Group A") {
  GroupRec g = OneElementGroup(title);
  AppendGroup(ProbDef, g);
}

// A parametric scan of element property row `index` of element `element`
// of group `group`, its name, units, axis label, start and end as the
// settings dialog sets them when the row is chosen.
inline void ScanElementProperty(int16_t group, int16_t element, int16_t index) {
  Run.ParamScanOn = 1;
  Run.ParamPlotType = 0;
  Run.ParamGroup = group;
  Run.ParamElement = element;
  Run.ParamIndex = index;
  SetSysParamData();
}

// A parametric scan of the magnetization of element 0 of group 0 from
// `start` to `end` (display units) in `scans` scans, its name, units and
// axis label as the settings dialog sets them.
inline void ScanFirstElementMs(float start, float end, int16_t scans) {
  ScanElementProperty(0, 0, 0);
  Run.ParamStart = start;
  Run.ParamEnd = end;
  Run.ScanCount = scans;
}

}  // namespace qv::test
