/*
 * Builds the reopened-run check. ReopenCases lists run methods with the dialog entries for each,
 * and PutCubeDesign writes the one-cube design into the global problem state. EnterSettings
 * replays a case's entries through the dialog's logic in the window's order. CaptureFieldSequence
 * flattens what a run left (table rows, element fields, surface scans, working field) into counts
 * and values, so that two runs compare with ==. SettingsDifference and Difference name the first
 * mismatch for a test's message.
 */
#include "support/reopened_runs.h"

#include <algorithm>
#include <cstddef>
#include <variant>

#include "model/design.h"
#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "run/param_setup.h"

namespace qv::test {

// The table is built once, on the first call. Only the last case passes the trailing true for
// lengthScan, and only Field Pulse asks for the dynamic method.
const std::vector<ReopenCase>& ReopenCases() {
  using enum SimBox;
  // Fields in Oe, angles in degrees, times in ns.
  static const std::vector<ReopenCase> cases = {
      // Along +y, past the anisotropy field: M turns from +x to +y.
      {"Single", kRunSingle, false, {{MaxField, "1000"}, {FieldPolar, "90"}, {FieldAzim, "90"}}},
      {"Loop", kRunLoop, false,
       {{NoDataPoints, "6"}, {MaxField, "1000"}, {MinField, "-1000"}, {FieldPolar, "90"},
        {FieldAzim, "60"}}},
      {"Rotation", kRunRotation, false,
       {{NoDataPoints, "4"}, {MaxField, "800"}, {StartPolar, "90"}, {EndPolar, "60"},
        {StartAzim, "30"}, {EndAzim, "210"}}},
      {"Field Pulse", kRunFieldPulse, true,
       {{NoDataPoints, "20"}, {MaxField, "300"}, {MinField, "1"}, {RiseTime, "0.5"},
        {FallTime, "0.5"}, {FieldPolar, "90"}, {FieldAzim, "0"}}},
      {"parametric Loop", kRunLoop, false,
       {{NoDataPoints, "4"}, {MaxField, "1000"}, {MinField, "-1000"}, {FieldPolar, "90"},
        {FieldAzim, "45"}},
       true},
  };
  return cases;
}

void PutCubeDesign(bool dynamic) {
  GroupRec g;
  NewGroup(g);
  g.Title = "Cube";
  ElemRec e = NewElement(g);
  e.Name = "Cube";
  e.Length = e.Width = e.Thickness = 100;
  // Previous sizes that cannot equal the current 100 nm make the sizes count as changed.
  e.PrevLength = e.PrevWidth = e.PrevThickness = -10.0f;  // tables still to build
  e.MagnetType = kMagnetic;
  e.AnisField = 500;
  e.AnisPolar = 90, e.AnisAzim = 0;
  e.Mx = 1, e.My = 0, e.Mz = 0;
  // Dynamic: undamped, 37 degrees off its anisotropy axis, the cube
  // precesses on a cone and never rests, so every solve runs its 0.5 ns
  // whatever state the run before left.
  if (dynamic) e.Mx = 0.8f, e.My = 0.6f;
  // NewElement returns a record that is filled here and then stored as the group's only element,
  // with NumElems set to match.
  g.Elements[0] = e;
  g.NumElems = 1;
  for (int k : {kPlotMvsH, kPlotMvsTime}) g.Plots[static_cast<std::size_t>(k)].CurveOn = 1;
  AppendGroup(ProbDef, g);
  // The current and previous unit flags both name C.G.S., with fields taken in Oe as they are.
  CGSUnits = PrevCGSUnits = 1;
  HToOe = 1;
  SetCalcMethod(dynamic ? kCalcDynamic : kCalcStatic);
  ProbDef.IterMethod = 1;
  ProbDef.TimeStepNs = 0.01f;
  ProbDef.MaxTimeNs = 0.5f;
  // With a zero tolerance, a solve's length is set by MaxTimeNs: 0.5 ns at 0.01 ns is 50 fixed
  // steps.
  ProbDef.DynConvTol = 0;
}

void EnterSettings(const ReopenCase& c) {
  // Opening, the parametric frame and the backup come first, as when the window opens; only then
  // are the method and the boxes set.
  OpenSimDialog();
  OpenParamFrame();
  SaveToBackups();
  Run.RunMethod = c.method;  // the run-method list's choice
  for (const auto& [box, text] : c.boxes) LeaveSimBox(box, text);
  // The scan picks index 0 of the plot type, group and element lists, then the length row, so it
  // scans the cube's length from 100 to 150 nm in 2 sweeps.
  if (c.lengthScan) {
    PSCheckClick(true);
    PSPlotTypeClick(0);
    PSGroupClick(0);
    PSElemClick(0);
    PSParamClick(kLengthRow);
    LeavePSStartBox(kScanStart);
    LeavePSEndBox(kScanEnd);
    LeaveSimBox(SimBox::NumSweeps, kScanSweeps);
  }
  AcceptSimDialog();
}

std::string SettingsDifference(const RunSettings& a, const RunSettings& b) {
  // Each setting holds a pointer to a member in a variant; visit applies the same pointer to both
  // settings, so members of any type compare through one loop in the table's order.
  for (const SimSetting& s : SimSettings()) {
    if (std::visit([&](auto m) { return !(a.*m == b.*m); }, s.member)) return s.name;
  }
  // Working values that are missing from the settings table, checked after it, in this order.
  const std::pair<const char*, bool> working[] = {
      {"FieldMag", a.FieldMag == b.FieldMag},       {"FieldAzim", a.FieldAzim == b.FieldAzim},
      {"FieldPolar", a.FieldPolar == b.FieldPolar}, {"PulseTimeStep", a.PulseTimeStep == b.PulseTimeStep},
      {"RotPolarEnd", a.RotPolarEnd == b.RotPolarEnd}, {"RotAzimEnd", a.RotAzimEnd == b.RotAzimEnd},
  };
  for (const auto& [name, same] : working)
    if (!same) return name;
  return "";
}

FieldSequence CaptureFieldSequence() {
  FieldSequence s;
  for (const GroupRec& g : ProbDef.Groups) {
    s.counts.push_back(g.NumFieldPts);
    s.counts.push_back(g.NumTimePts);
    s.counts.push_back(g.NumPosPts);
    // Rows run from 1 to the smaller of the point count and the table's last row, so a count
    // larger than the stored rows reads no further than the table.
    for (int32_t r = 1; r <= std::min(g.NumFieldPts, g.FieldTable.LastRow()); ++r)
      for (int32_t col : {2, 4, 5, 7}) s.values.push_back(g.FieldTable(col, r));
    for (int32_t r = 1; r <= std::min(g.NumTimePts, g.TimeTable.LastRow()); ++r)
      s.values.push_back(g.TimeTable(1, r));
    // Covers every element record the group holds, not only the first NumElems of them.
    for (const ElemRec& e : g.Elements)
      for (float h : {e.HApplX, e.HApplY, e.HApplZ}) s.values.push_back(h);
    for (const PlotDesc& p : g.Plots) {
      const SurfaceWindowData* w = FindSurfaceWindow(p.SurfWin);
      // Only plots with an open surface window contribute; for each one, its scan count and each
      // scan's size go into counts, and the x and y of each point into values.
      if (w == nullptr) continue;
      s.counts.push_back(w->Surface.NumScans());
      for (int scan = 1; scan <= w->Surface.NumScans(); ++scan) {
        s.counts.push_back(static_cast<int32_t>(w->Surface.Scan(scan).size()));
        for (const SurfacePoint& pt : w->Surface.Scan(scan)) {
          s.values.push_back(pt.x);
          s.values.push_back(pt.y);
        }
      }
    }
  }
  s.values.push_back(Run.FieldMag);
  s.values.push_back(Run.FieldAzim);
  s.values.push_back(Run.FieldPolar);
  return s;
}

std::string Difference(const FieldSequence& a, const FieldSequence& b) {
  std::string text;
  // Counts are compared first, because a different count shifts every later value. For a = {3, 2}
  // and b = {3}, the text is "counts 3/3 2/-".
  if (a.counts != b.counts) {
    text = "counts";
    for (std::size_t i = 0; i < std::max(a.counts.size(), b.counts.size()); ++i) {
      text += ' ';
      text += i < a.counts.size() ? std::to_string(a.counts[i]) : std::string(1, '-');
      text += '/';
      text += i < b.counts.size() ? std::to_string(b.counts[i]) : std::string(1, '-');
    }
    return text;
  }
  // Reports the first index where the values differ within the shorter list. If they agree there
  // but their lengths differ, only "value counts" is returned; equal sequences give "".
  for (std::size_t i = 0; i < std::min(a.values.size(), b.values.size()); ++i) {
    if (a.values[i] == b.values[i]) continue;
    text = "value ";
    text += std::to_string(i);
    text += ": ";
    text += FormatGeneral(a.values[i]);
    text += " / ";
    text += FormatGeneral(b.values[i]);
    return text;
  }
  if (a.values.size() != b.values.size()) text = "value counts";
  return text;
}

}  // namespace qv::test
