// The trailing sections of the design file (-20, -21, -22 with the
// parametric block and the surface blocks, then the window layouts): one
// walk shared by the writer and the reader, as for the main part.
#include <cstddef>
#include <numbers>

#include "model/design_file.h"
#include "model/design_file_io.h"
#include "model/surface_data.h"

namespace qv {

using design_file::ClampCount;
using design_file::FileReader;
using design_file::FileWriter;
using design_file::GroupSectionHasPlot;
using design_file::kFlagOrder;
using design_file::kLayoutOrder;
using B = Bounded;
using namespace design_file::parts;

namespace {

// ---- Surface blocks: the writer's and the reader's walks side by side ----
// SavePSPlot writes the block of one surface window (a scan count of 0 when
// the window does not exist); OpenPSPlot reads one block into the scratch
// data, from which ApplyDesignFileData creates the window.

void SavePSPlot(FileWriter& io, WinHandle win) {
  const SurfaceWindowData* w = FindSurfaceWindow(win);
  int16_t scans = w ? w->Surface.NumScans() : 0;
  io.I16(scans);
  if (scans == 0) return;
  std::string caption = w->Caption, x = w->xLabel, y = w->yLabel, z = w->zLabel;
  io.Line(caption), io.Line(x), io.Line(y), io.Line(z);
  for (int s = 1; s <= scans; ++s) {
    const auto& points = w->Surface.Scan(static_cast<int16_t>(s));
    // The file's 16-bit count cannot hold more points: the save fails
    // rather than drop them.
    if (points.size() > 32767) return io.Fail("Overflow");
    int16_t n = ClampCount(static_cast<long>(points.size()));
    io.I16(n);
    for (int i = 0; i < n; ++i) {
      SurfacePoint pt = points[static_cast<size_t>(i)];
      io.Point(pt.x, pt.y, pt.z);
    }
  }
}

void OpenPSPlot(FileReader& io, DesignFileData& d, int g, int kind) {
  int16_t scans = 0;
  io.CountLine(scans);
  if (!io.Check(scans >= 0, "Negative count") || scans == 0) return;
  SurfaceBlock block;
  io.Line(block.Caption);
  block.Surface.ClearData();
  block.Surface.DefaultValue = 0;
  block.Surface.SetNumScans(scans);
  io.Line(block.xLabel), io.Line(block.yLabel), io.Line(block.zLabel);
  for (int s = 1; s <= scans && io.ok(); ++s) {
    // The points are read one by one (each takes a line of the file): a
    // count larger than the points that follow meets a line that is no
    // point, or the end of a cut file.
    int16_t n = 0;
    io.CountLine(n);
    if (!io.Check(n >= 0, "Negative count")) return;
    block.Surface.SetCurrentScan(s);
    for (int i = 1; i <= n && io.ok(); ++i) {
      float x = 0, y = 0, z = 0;
      io.Point(x, y, z);
      block.Surface.AddPoint();
      block.Surface.SetX(i, x), block.Surface.SetY(i, y), block.Surface.SetZ(i, z);
    }
  }
  if (io.ok()) {
    block.Surface.Refresh();
    d.Surfaces[{g, kind}] = std::move(block);
  }
}

template <class IO>
void WalkParametricBlock(IO& io, DesignFileData& d, GroupRec& gr, int g) {
  RunSettings& r = d.Run;
  // Kept as they are: ParamGroup and ParamElement as the settings dialog
  // last set them (a list index of -1, or an element deleted since: the
  // parametric run checks them); a ParamPlotType other than 0 sweeps a field
  // setting; a ScanCount below 1 runs no scan.
  io.I16(r.ParamGroup), io.I16(r.ParamElement), io.I16(r.ParamPlotType), io.I16(r.ScanCount);
  std::size_t startLine = 0, endLine = 0;
  if constexpr (IO::kReading) startLine = io.NextLine();
  io.F32(r.ParamStart, B::ParamStart);
  if constexpr (IO::kReading)
    if (io.ok()) io.scanEndLines[0] = startLine;
  if constexpr (IO::kReading) endLine = io.NextLine();
  io.F32(r.ParamEnd, B::ParamEnd);
  if constexpr (IO::kReading)
    if (io.ok()) io.scanEndLines[1] = endLine;
  // The present value and the step are the run's, computed from the start
  // and the end: any finite numbers.
  io.F32(r.ParamValue, "Parameter value"), io.F32(r.ParamStep, "Parameter step");
  io.Line(r.ParamName);
  io.Line(r.ParamUnits);
  io.I16(r.ParamIndex);
  // The start and the end are judged by the field the scan writes them
  // into, as the settings dialog judges them.
  if constexpr (IO::kReading) {
    io.ScanEnd(B::ParamStart, r.ParamStart, startLine, r, d.Design.CalcMethod);
    io.ScanEnd(B::ParamEnd, r.ParamEnd, endLine, r, d.Design.CalcMethod);
  }
  io.Line(r.ParamAxisLabel);
  io.Flag(r.ParamIsAngle);
  // The writer writes the group section's wanted-plot flags again here;
  // they decide which surface blocks follow, so another value (a line lost
  // or doubled before it) is a damaged file, refused on its line.  Plots
  // the group section of an older version does not carry take the value
  // read here.
  for (int k : kFlagOrder) {
    int16_t& on = gr.Plots[static_cast<size_t>(k)].CurveOn;
    if constexpr (IO::kReading) {
      int16_t read = 0;
      io.I16(read);
      const bool carried = GroupSectionHasPlot(io.version, k);
      if (!io.Check(!carried || read == on, "Wanted-plot flag differs from the group section's"))
        return;
      on = read;
    } else {
      io.I16(on);
    }
  }
  for (int k : kFlagOrder) {
    if (!io.ok()) return;
    PlotDesc& p = gr.Plots[static_cast<size_t>(k)];
    if (p.CurveOn == 0) continue;
    io.place = {"surface", g, -1, -1};
    io.TrailingPart(kSurfacePart);
    if constexpr (IO::kReading) {
      OpenPSPlot(io, d, g, k);
    } else {
      SavePSPlot(io, p.SurfWin);
    }
    io.TrailingPart(kGroupSettingsPart);
  }
}

// Sections -20, -21 and -22 and the window layouts (after the -20 marker).
// The reader stops quietly where the file ends at the boundary before a
// section, as a file of an older version ends (EndsHere).
template <class IO>
void WalkTrailingPart(IO& io, DesignFileData& d) {
  ProbDefRec& p = d.Design;
  RunSettings& r = d.Run;
  const int ng = GroupsHeld(p);
  io.place = {"iteration settings", -1, -1, -1};
  io.TrailingPart(kIterationPart);
  io.I16(p.IterMethod);  // any value other than 0 is the user-defined method
  io.F32(p.DynConvTol, B::DynConvTol);
  // The time step is read only by the user-defined method: under the
  // default method a negative one is kept as it stands (and written back);
  // under the user-defined one it refuses the file with its line, as it
  // could not run.
  if constexpr (IO::kReading) {
    io.F32AnySignUnless(p.TimeStepNs, B::TimeStep, p.IterMethod != 0);
  } else {
    io.F32(p.TimeStepNs, B::TimeStep);
  }
  io.F32(p.MaxTimeNs, B::MaxTime), io.F32(p.StatConvTol, B::StatConvTol);
  io.I16(p.StatMaxIter);
  for (int g = 0; g < ng && io.ok(); ++g) {
    GroupRec& gr = p.Groups[static_cast<size_t>(g)];
    for (ElemRec& el : Elements(gr)) {
      io.I16(el.CondX), io.I16(el.CondY), io.I16(el.CondZ);
    }
  }

  io.TrailingPart(kRampsPart);
  if (io.EndsHere()) return;
  io.SectionMarker(kTrailingMarker21);
  for (int g = 0; g < ng && io.ok(); ++g) {
    GroupRec& gr = p.Groups[static_cast<size_t>(g)];
    // The same last leg index as in the group section: the writer writes
    // no other, so any other (smaller or larger) is a damaged file, whose
    // ramps would be read shifted into the values after them.
    int16_t last = ClampCount(static_cast<long>(gr.Legs.size()) - 1);
    io.I16(last);
    if (!io.Check(last >= 0 && static_cast<size_t>(last) + 1 == gr.Legs.size(), "Leg count out of range"))
      return;
    for (int k = 0; k <= last && io.ok(); ++k) {
      MotionLegRec spare;  // writer, no legs held
      MotionLegRec& leg = static_cast<size_t>(k) < gr.Legs.size() ? gr.Legs[static_cast<size_t>(k)] : spare;
      io.place = {"motion leg", g, -1, k};
      io.I16(leg.RampOn);
      io.F32(leg.RampStart, B::LegRampStart), io.F32(leg.RampEnd, B::LegRampEnd);
    }
  }

  io.TrailingPart(kSweepPart);
  if (io.EndsHere()) return;
  io.SectionMarker(kTrailingMarker22);
  io.place = {"sweep settings", -1, -1, -1};
  io.Setting(r.SingleHSet, B::SingleH);
  io.F64(r.SinglePolarDegSet, B::SinglePolar);
  io.Setting(r.SingleAzimDegSet, B::SingleAzim);
  // The reader derives the entered Loop values and the working field angles
  // from each of these as soon as it is read, so that a file cut inside
  // this section keeps every pair consistent.
  io.Setting(r.SweepPoints, B::SweepPoints);
  if constexpr (IO::kReading) {
    if (!io.ok()) return;
    auto points = RoundToInt16(r.SweepPoints);
    if (!io.Check(points.has_value(), "Overflow")) return;
    r.LoopPointsSet = *points;
  }
  io.Setting(r.LoopHMax, B::LoopHMax);
  if constexpr (IO::kReading)
    if (io.ok()) r.LoopHMaxSet = r.LoopHMax;
  io.F64(r.LoopHMin, B::LoopHMin);
  if constexpr (IO::kReading)
    if (io.ok()) r.LoopHMinSet = r.LoopHMin;
  io.Setting(r.LoopPolarDegSet, B::LoopPolar);
  if constexpr (IO::kReading)
    if (io.ok()) r.FieldPolar = std::numbers::pi * r.LoopPolarDegSet / 180.0;
  io.F64(r.LoopAzimDegSet, B::LoopAzim);
  if constexpr (IO::kReading)
    if (io.ok()) r.FieldAzim = std::numbers::pi * r.LoopAzimDegSet / 180.0;
  io.F64(r.RotPointsSet, B::RotPoints);
  io.Setting(r.RotHSet, B::RotH);
  io.Setting(r.RotPolarStartSet, B::RotPolarStart), io.Setting(r.RotPolarEndSet, B::RotPolarEnd);
  io.Setting(r.RotAzimStartSet, B::RotAzimStart), io.Setting(r.RotAzimEndSet, B::RotAzimEnd);
  io.SettingI16(r.RunMethod);  // another method than 0-3 and 99 runs nothing
  io.F32(r.PulsePeakTime, B::PulsePeakTime), io.F32(r.PulseAmplitude, B::PulseAmplitude);
  io.F32(r.PulseRiseTime, B::PulseRiseTime), io.F32(r.PulseFallTime, B::PulseFallTime);
  io.F32(r.PulsePolarDeg, B::PulsePolar), io.F32(r.PulseAzimDeg, B::PulseAzim);
  io.I16(r.PulsePoints);
  // The scan mode decides whether parametric blocks follow.  It is a flag:
  // 0, or true as the check box sets it (1) or as the program's flags hold
  // it (-1); another value (one slid onto its line) would read the lines
  // after it as blocks that are not there.
  io.I16(r.ParamScanOn);
  io.Check(r.ParamScanOn >= -1 && r.ParamScanOn <= 1, "Parametric-scan mode out of range");
  io.TrailingPart(kGroupSettingsPart);
  for (int g = 0; g < ng && io.ok(); ++g) {
    GroupRec& gr = p.Groups[static_cast<size_t>(g)];
    int e = 0;
    for (ElemRec& el : Elements(gr)) {
      io.place = {"element", g, e++, -1};
      io.F32(el.Permeability, B::ElemPermeability);
      io.I16(el.PermMode);  // any value other than 1 and 2 is "Normal"
      io.F32(el.SoftMs, "SoftMs"), io.F32(el.PrevSoftMs, "PrevSoftMs");
    }
    io.place = {"sweep settings", -1, -1, -1};
    if (r.ParamScanOn != 0) WalkParametricBlock(io, d, gr, g);
  }
  // With no group there are no layouts: the file ends here, whole.
  io.TrailingPart(kLayoutsPart);
  if (!io.ok() || (ng > 0 && io.EndsHere())) return;
  for (int g = 0; g < ng && io.ok(); ++g) {
    GroupRec& gr = p.Groups[static_cast<size_t>(g)];
    io.place = {"group", g, -1, -1};
    for (int k : kLayoutOrder) {
      PlotDesc& pd = gr.Plots[static_cast<size_t>(k)];
      io.F32(pd.WinLeft, "Plot window position");
      io.I16(pd.WinTop), io.I16(pd.WinWidth), io.I16(pd.WinHeight);
    }
  }
}

}  // namespace

namespace design_file {
void WalkTrailingPart(FileWriter& io, DesignFileData& d) { qv::WalkTrailingPart(io, d); }
void WalkTrailingPart(FileReader& io, DesignFileData& d) { qv::WalkTrailingPart(io, d); }
}  // namespace design_file

}  // namespace qv
