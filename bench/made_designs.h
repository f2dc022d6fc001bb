// The designs run_design writes for the benchmarks: the reference device
// (optionally a Loop or a parametric scan), a spin valve and a pinned
// element's dynamic Loop, each saved as the program saves a design.
#pragma once

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/device_preprocess.h"
#include "model/design.h"
#include "model/design_file.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "reference_device.h"
#include "results/plot_kinds.h"

namespace qv::bench {

// Writes bytes as the whole file at path; false when that failed.
inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

// Saves the design in memory at path as File Save writes it; false (the
// reason printed) when that failed.
inline bool SaveDesign(const std::string& path) {
  const DesignWriteResult written = WriteDesignFile(CaptureDesignFileData());
  if (!written.ok) {
    std::fprintf(stderr, "%s\n", written.error.c_str());
    return false;
  }
  if (!WriteBytes(path, written.bytes)) {
    std::fprintf(stderr, "Error saving design: %s\n", path.c_str());
    return false;
  }
  return true;
}

// A made design placed, its group data computed and saved at path.
inline bool PlaceAndSave(const std::string& path) {
  GeometryChanged = -1;
  PlaceElements();
  RecalcGroupData();
  return SaveDesign(path);
}

// A new design of `groups` empty groups titled "Group 1", "Group 2", ...
inline void NewDesignOfGroups(int groups) {
  NewProblem(ProbDef);
  GroupRec first = ProbDef.Groups.empty() ? GroupRec{} : ProbDef.Groups[0];
  ProbDef.Groups.clear();
  ProbDef.NumGroups = 0;
  for (int g = 0; g < groups; ++g) {
    GroupRec group = first;
    NewGroup(group);
    // Titled as the group editor requires, so the problem window lists them.
    group.Title = "Group " + std::to_string(g + 1);
    group.Elements.clear();
    group.NumElems = 0;
    AppendGroup(ProbDef, group);
  }
}

inline int MakeReference(const std::string& path, int groups, int loopPoints, int loopField, int sweeps) {
  NewDesignOfGroups(groups);
  const float L = bench::kRefLength, W = bench::kRefWidth, T = bench::kRefThickness,
              gap = bench::kRefGap;
  for (int row = 0; row < 8; ++row) {
    GroupRec& g = ProbDef.Groups[groups == 2 && row >= 4 ? 1 : 0];
    for (int col = 0; col < 8; ++col) {
      ElemRec e = NewElement(g);
      bench::SetReferenceCell(e, row, col, groups == 2 ? 4 : -1);
      g.Elements.push_back(e);
      g.NumElems = static_cast<int16_t>(g.Elements.size());
    }
  }
  if (groups == 2) {
    // The second group starts on top of the first group's last element,
    // at its x and y: step back to row 4, column 0, in the same plane.
    GroupRec& second = ProbDef.Groups[1];
    second.OriginX = second.StartX = -7 * (L + gap);
    second.OriginY = second.StartY = W + gap;
    second.OriginZ = second.StartZ = -T;
  }
  ProbDef.CalcMethod = kCalcStatic;
  Run.RunMethod = kRunSingle;
  Run.SingleHSet = 10;
  Run.SingleAzimDegSet = 0;
  Run.SinglePolarDegSet = 90;
  if (loopPoints > 0) {
    // The file keeps the working Loop values and the Loop angles.
    Run.RunMethod = kRunLoop;
    Run.SweepPoints = loopPoints;
    Run.LoopHMax = loopField;
    Run.LoopHMin = -loopField;
    Run.LoopPolarDegSet = 90;
    Run.LoopAzimDegSet = 0;
    Run.LoopPointsSet = static_cast<int16_t>(std::min(loopPoints, 32767));
    // A Loop is looked at through its curve: every group's M vs H plot.
    for (GroupRec& g : ProbDef.Groups) g.Plots[kPlotMvsH].CurveOn = 1;
  }
  if (sweeps > 0) {
    Run.ParamScanOn = 1;
    Run.ParamPlotType = 0;
    Run.ParamGroup = 0;
    Run.ParamElement = 0;
    Run.ParamIndex = 7;  // length, nm
    Run.ScanCount = static_cast<int16_t>(std::min(sweeps, 32767));
    Run.ParamStart = 1000;
    Run.ParamEnd = 1500;
    Run.ParamName = "Length (element 0 )";
    Run.ParamUnits = "nm";
    Run.ParamAxisLabel = "L(nm)";
    Run.ParamIsAngle = 0;
    ProbDef.Groups[0].Plots[kPlotMvsH].CurveOn = 1;
  }
  if (!PlaceAndSave(path)) return 1;
  std::printf("wrote %s (%d group%s, 64 elements)\n", path.c_str(), groups, groups == 1 ? "" : "s");
  return 0;
}

// A three-element spin valve as a design file: a pinned Permalloy layer
// (pinning 300 Oe along +x), a 3 nm non-magnetic spacer and a free
// Permalloy layer magnetized along +x, 500 x 250 nm; dynamic method with a
// user-defined 0.001 ns step and 5 ns limit, Single settings 5 kA/m along -x.
// timePlots: its M, Mx, My and Mz vs time plots wanted; motionSteps > 0: the
// group moves along +x at 1 m/s in that many timed steps over the 5 ns, its
// GMR, Mx, My and Mz vs distance plots wanted; resultPlots: its M vs H,
// M vs azimuth, GMR vs H, M vs time and Mx vs time plots wanted (five
// windows, more than the room beside the drawing holds on a 1600 x 1000
// screen).
inline int MakeSpinValve(const std::string& path, bool timePlots, int motionSteps,
                         bool resultPlots = false) {
  NewProblem(ProbDef);
  GroupRec group;
  NewGroup(group);
  group.Title = "Spin valve";
  group.Elements.clear();
  group.NumElems = 0;
  const float thickness[3] = {5, 3, 5};
  for (int i = 0; i < 3; ++i) {
    ElemRec e = NewElement(group);
    e.Length = 500;
    e.Width = 250;
    e.Thickness = thickness[i];
    e.PrevLength = e.PrevWidth = e.PrevThickness = -10.0f;
    e.MagnetType = i == 1 ? kNonmagnetic : kMagnetic;
    e.Ms = i == 1 ? 0.0f : 800.0f;
    e.Mx = i == 1 ? 0.0f : 1.0f, e.My = 0, e.Mz = 0;
    e.MagAzim = 0;
    e.MagPolar = 90;
    e.Damping = 0.02f;
    e.GyroRatio = 2;
    if (i == 0) {
      e.PinField = 300;
      e.PinPolar = 90;
      e.PinAzim = 0;
    }
    group.Elements.push_back(e);
    group.NumElems = static_cast<int16_t>(group.Elements.size());
  }
  if (timePlots)
    for (int k : {kPlotMvsTime, kPlotMxVsTime, kPlotMyVsTime, kPlotMzVsTime})
      group.Plots[static_cast<size_t>(k)].CurveOn = 1;
  if (resultPlots)
    for (int k : {kPlotMvsH, kPlotMvsAzim, kPlotGmrVsH, kPlotMvsTime, kPlotMxVsTime})
      group.Plots[static_cast<size_t>(k)].CurveOn = 1;
  if (motionSteps > 0) {
    // One leg along +x over the whole run: a step every 5 / N ns, 1 m/s.
    MotionLegRec& leg = group.Legs[0];
    leg.Polar = 90;
    leg.Azim = 0;
    leg.Magnitude = 1;
    leg.NumSteps = static_cast<int16_t>(std::min(motionSteps, 32767));
    leg.StepTime = 5.0 / leg.NumSteps;
    for (int k : {kPlotGmrVsDist, kPlotMxVsDist, kPlotMyVsDist, kPlotMzVsDist})
      group.Plots[static_cast<size_t>(k)].CurveOn = 1;
  }
  ProbDef.Groups.clear();
  ProbDef.NumGroups = 0;
  AppendGroup(ProbDef, group);
  SetCalcMethod(kCalcDynamic);
  // User-defined time step and limit, so that the run has a fixed length.
  ProbDef.IterMethod = 1;
  ProbDef.TimeStepNs = 0.001f;
  ProbDef.MaxTimeNs = 5;
  Run.RunMethod = kRunSingle;
  Run.SingleHSet = 5;
  Run.SingleAzimDegSet = 180;
  Run.SinglePolarDegSet = 90;
  if (!PlaceAndSave(path)) return 1;
  std::printf("wrote %s (spin valve, 3 elements%s%s%s)\n", path.c_str(),
              timePlots ? ", four time plots" : "", resultPlots ? ", five result plots" : "",
              motionSteps > 0 ? ", moving, four distance plots" : "");
  return 0;
}

// One pinned Permalloy element (a Fixed Magnet), dynamic method, a Loop of
// `points` points from +10 to -10 kA/m along x.
inline int MakePinnedLoop(const std::string& path, int points) {
  NewProblem(ProbDef);
  GroupRec group = ProbDef.Groups.empty() ? GroupRec{} : ProbDef.Groups[0];
  NewGroup(group);
  group.Title = "Pinned element";
  group.Elements.clear();
  group.NumElems = 0;
  ElemRec e = NewElement(group);
  bench::SetPermalloy(e, 200, 100, 10);
  e.MagAzim = 0;
  e.MagPolar = 90;
  e.MagnetType = kFixedMagnet;
  e.Damping = 0.02f;
  e.GyroRatio = 2;
  e.PinField = 300;  // Oe
  e.PinPolar = 90;
  e.PinAzim = 0;
  group.Elements.push_back(e);
  group.NumElems = 1;
  group.Plots[kPlotMvsH].CurveOn = 1;
  ProbDef.Groups.clear();
  ProbDef.NumGroups = 0;
  AppendGroup(ProbDef, group);
  SetCalcMethod(kCalcDynamic);
  Run.RunMethod = kRunLoop;
  Run.SweepPoints = points;
  Run.LoopHMax = 10;
  Run.LoopHMin = -10;
  Run.LoopPolarDegSet = 90;
  Run.LoopAzimDegSet = 0;
  Run.LoopPointsSet = static_cast<int16_t>(std::min(points, 32767));
  if (!PlaceAndSave(path)) return 1;
  std::printf("wrote %s (pinned element, dynamic Loop of %d points)\n", path.c_str(), points);
  return 0;
}

}  // namespace qv::bench
