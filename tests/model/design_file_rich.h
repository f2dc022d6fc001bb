// A rich design for the design-file tests: two groups, couplings across
// elements, several legs with current ramps, a recording with frames and
// table rows, the parametric block with comma-bearing names, surfaces and
// window layouts.  Header-only; used by the model and the app tests.
#pragma once

#include "model/design_file.h"
#include "model/model_ops.h"
#include "model/surface_data.h"

namespace qv::test {

// Values depend on the group g and the index e, so a field read into the wrong element shows in a
// comparison; for g = 1, e = 0 the name is "Element 1.0" and the material "NiFe".
inline ElemRec RichElement(int g, int e) {
  ElemRec el;
  el.Name = "Element " + std::to_string(g) + "." + std::to_string(e);
  el.Material = e == 0 ? "NiFe" : "Co";
  el.Length = 100.5f + e, el.Width = 50.25f, el.Thickness = 3.3f;
  el.Mx = 0.6f, el.My = -0.8f, el.Mz = 0;
  // One third has no short decimal form, which makes RelX a check of the digits the writer keeps.
  el.RelX = 1.0f / 3.0f, el.RelZ = static_cast<float>(e);
  el.Ms = 800, el.Resistivity = 20.5f;
  el.AnisPolar = 90, el.AnisAzim = 12.5f, el.AnisField = 5;
  el.PinAzim = 180, el.PinPolar = 90, el.PinField = e == 1 ? 300.0f : 0.0f;
  el.OutlineColor = 0x00FF8040, el.ArrowColor = 0x000000FF, el.ArrowDensity = 3;
  // e % 4 keeps the type within 0..3 for any e; a type of 4 fails reading with "Magnet type out of
  // range".
  el.MagnetType = static_cast<int16_t>(e % 4);
  el.Hemisphere = -1;
  el.CurIndependent = -1, el.CurAxis = 1, el.Current = 2.5f;
  el.Damping = 0.02f, el.GyroRatio = 2;
  el.AmrRatio = 1.75f;
  el.GmrEnabled = -1;
  el.AbsX = 10.0f * e, el.CurShare = 0.5f, el.MagAzim = 45, el.MagPolar = 90;
  // One cell each is set, at (3, 7) and (18, 36), and the round-trip test reads both back.
  el.FieldProj(3, 7) = 1.25e-7f;
  el.SelfEnergy(18, 36) = -12345.67f;
  el.PrevLength = el.Length, el.Nx = 0.1f, el.VolFraction = 0.25f, el.HApplX = -7.5f;
  // HEffZ has eight significant digits; written with seven it reads back as 12345680.
  el.HIntX = 1e-5f, el.HEffZ = 12345678.0f;
  el.CondY = 1;
  el.Permeability = 1000, el.PermMode = 1, el.SoftMs = 12, el.PrevSoftMs = 11;
  return el;
}

inline DesignFileData RichDesign() {
  DesignFileData d;
  ProbDefRec& p = d.Design;
  // NewProblem fills the defaults first, and only the fields set below differ from them.
  NewProblem(p);
  p.Desc = "Rich test design";
  p.CalcMethod = 1;
  p.AutoManMode = 2;
  p.IterMethod = 1, p.TimeStepNs = 0.01f, p.MaxTimeNs = 20, p.DynConvTol = 0.05f;
  p.StatConvTol = 0.5f, p.StatMaxIter = 250;
  // NumGroups is kept equal to the size of Groups, as NumElems is to Elements below.
  p.NumGroups = 2;
  p.Groups.assign(2, GroupRec{});
  const int frames = 3;
  for (int g = 0; g < 2; ++g) {
    GroupRec& gr = p.Groups[static_cast<size_t>(g)];
    NewGroup(gr);
    gr.Title = "Group " + std::to_string(g + 1);
    gr.CircuitType = static_cast<int16_t>(g);
    gr.CommonCurrent = 1.5f, gr.OriginX = 5, gr.StartX = 5, gr.StartZ = -2.5f;
    gr.Modified = -1;
    // Three legs give a last leg index of 2; only leg 1 has its ramp on.
    gr.Legs.resize(3);
    for (int k = 0; k < 3; ++k) {
      MotionLegRec& leg = gr.Legs[static_cast<size_t>(k)];
      InitMotionLeg(leg);
      leg.Azim = 30.0f * k, leg.Polar = 90, leg.Magnitude = 2.5f, leg.NumSteps = static_cast<int16_t>(4 + k);
      leg.RampOn = k == 1 ? 1 : 0, leg.RampStart = 1, leg.RampEnd = 3.25f;
      leg.Reserved = 0.1;
      // In the current version the reader gives the leg flag back as 1 whatever was written, so
      // storing 1 keeps rewrites byte-identical.
      leg.Flag = 1;
    }
    for (int k = 0; k < kNumPlots; ++k) {
      PlotDesc& pd = gr.Plots[static_cast<size_t>(k)];
      pd.RecXMin = -100.0f - k, pd.RecXMax = 100.0f + k, pd.RecYMin = -1, pd.RecYMax = 1;
      // Layouts grow with the plot index k: for plot 16 WinLeft is 120 × 16 = 1920, the value the
      // parametric-target test checks.
      pd.WinLeft = 120.0f * k, pd.WinTop = static_cast<int16_t>(60 * k), pd.WinWidth = 4800;
      pd.WinHeight = 3600;
    }
    // Of these two plots only M vs H of group 0 gets a surface window; the other writes a scan
    // count of 0 in parametric mode.
    gr.Plots[kPlotMvsH].CurveOn = 1;
    gr.Plots[kPlotGmrVsDist].CurveOn = 1;
    gr.NumElems = 2;
    gr.Elements.clear();
    for (int e = 0; e < 2; ++e) gr.Elements.push_back(RichElement(g, e));
    // Couplings across the two elements of the group.
    ElemRec& a = gr.Elements[0];
    a.NumXC = 1;
    OneBasedResize(a.XCouplings, 1);
    // Couplings are one-based: after OneBasedResize(…, 1), index 1 is the only entry.
    a.XCouplings[1] = {0, static_cast<int16_t>(g), 1, 0.5f, -150.0f, kPlaneXY, 1};
    a.NumGC = 1;
    OneBasedResize(a.GCouplings, 1);
    a.GCouplings[1] = {0, static_cast<int16_t>(g), 1, 0.75f, 100.0f, kPlaneYZ, 0, 0};
    a.NumInteractions = 2;
    OneBasedResize(a.Interactions, 2);
    a.Interactions[1].SrcGroup = static_cast<int16_t>(g), a.Interactions[1].SrcElem = 1;
    // Interaction 2 draws on element 0 of the other group (1 - g), so every source lies inside the
    // design and the list survives reading; Coef[18] becomes 0.018.
    a.Interactions[2].SrcGroup = static_cast<int16_t>(1 - g), a.Interactions[2].SrcElem = 0;
    for (int c = 1; c <= 18; ++c) a.Interactions[2].Coef[static_cast<size_t>(c)] = 0.001f * c;
    a.NumOverlaps = 1;
    OneBasedResize(a.Overlaps, 1);
    a.Overlaps[1] = {static_cast<int16_t>(g), 1, 0.3f, 1, 2, 3};
    // Recording: frames and table rows.
    OneBasedResize(gr.FrameFlags, frames);
    // The second flag of frame k is k % 2, so the three frames alternate 1, 0, 1.
    for (int k = 1; k <= frames; ++k) gr.FrameFlags[static_cast<size_t>(k)] = {1, static_cast<int16_t>(k % 2), 0};
    for (auto& e : gr.Elements) {
      OneBasedResize(e.Snapshots, frames);
      for (int k = 1; k <= frames; ++k) {
        e.Snapshots[static_cast<size_t>(k)].Mx = 0.1f * k;
        // Fields[17] of frame 3 is -2 × 3 = -6, which the round-trip test reads back.
        e.Snapshots[static_cast<size_t>(k)].Fields[17] = -2.0f * k;
      }
    }
    // Each point count matches the rows its table is recreated with; a count of 40000 fails the
    // write with "Overflow".
    gr.NumFieldPts = 3, gr.NumPosPts = 2, gr.NumTimePts = 4;
    gr.FieldTable.Recreate(kFieldTableCols, 3);
    gr.PosTable.Recreate(kPosTableCols, 2);
    gr.TimeTable.Recreate(kTimeTableCols, 4);
    // Tables index column first: FieldTable(7, 3) = 0.5 × 3 + 7 = 8.5. Only columns 1 to 5 of the
    // time table are filled.
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 7; ++c) gr.FieldTable(c, r) = 0.5f * r + c;
    for (int r = 1; r <= 2; ++r)
      for (int c = 1; c <= 9; ++c) gr.PosTable(c, r) = -1.0f * r * c;
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 5; ++c) gr.TimeTable(c, r) = 100.0f * r + c;
    gr.FieldFirst = 1, gr.FieldLast = 3, gr.FieldCursor = 2;
    gr.PosFirst = 0, gr.PosLast = 2, gr.PosCursor = 0;
    // The time cursor of 5 lies past the last of 4 rows and still reads back as 5.
    gr.TimeFirst = 1, gr.TimeLast = 4, gr.TimeCursor = 5;
  }
  // ParamScanOn is set below, and in that mode no recording section is written, so RecordingExists
  // reads back as 0; tests that need the recording clear ParamScanOn.
  p.RecordingExists = 1;
  p.RecordingOn = 0;
  OneBasedResize(p.FrameFields, frames);
  for (int k = 1; k <= frames; ++k) p.FrameFields[static_cast<size_t>(k)] = {10.0f * k, 1.5707964f, 0.1f};
  // The frame count and the first and last frames agree with the three frames sized above, since a
  // last frame of 4 is refused as inconsistent.
  d.FrameCount = frames, d.FrameFirst = 1, d.FrameLast = frames, d.ReplayFrame = 1;

  d.XScale = 1.5, d.ZScale = 0.75, d.ProjAngle = 0.5;
  d.TopShieldOn = -1, d.TopShieldDist = 250.0;
  // The reader sets GeometryChanged to -1 when it drops a cached interaction list; 0 here tells
  // the two apart.
  d.GeometryChanged = 0;
  d.ShowArrows = 1, d.ShowAxes = 1;
  d.CGSUnits = 0;

  RunSettings& r = d.Run;
  r.SingleHSet = 12.5, r.SinglePolarDegSet = 90, r.SingleAzimDegSet = 0.1f;
  // The Loop values also read back into their entered copies (LoopPointsSet 20, LoopHMinSet -100),
  // and an azimuth of 45 degrees into FieldAzim as pi/4.
  r.SweepPoints = 20, r.LoopHMax = 100, r.LoopHMin = -100, r.LoopPolarDegSet = 90, r.LoopAzimDegSet = 45;
  r.RotPointsSet = 36, r.RotHSet = 50.0, r.RotPolarStartSet = 0, r.RotPolarEndSet = 180;
  r.RotAzimStartSet = 0, r.RotAzimEndSet = 360;
  r.RunMethod = kRunLoop;
  r.PulsePeakTime = 1, r.PulseAmplitude = 40, r.PulseRiseTime = 0.25f, r.PulseFallTime = 0.5f;
  r.PulsePolarDeg = 90, r.PulseAzimDeg = 180, r.PulsePoints = 50;
  r.ParamScanOn = 1;
  r.ParamGroup = 1, r.ParamElement = 1, r.ParamPlotType = 0, r.ScanCount = 2;
  r.ParamStart = 100, r.ParamEnd = 200, r.ParamValue = 200, r.ParamStep = 100;
  // Both texts contain commas and must read back unsplit.
  r.ParamName = "Magnetization,M";
  r.ParamUnits = "Pinning field, Hp";
  r.ParamIndex = 3;
  r.ParamAxisLabel = "M (kA/m)";
  r.ParamIsAngle = 0;
  return d;
}

// Creates the surface windows of the rich design (M vs H of group 0, two
// scans) and stores them in the plots.
inline void AddRichSurfaces(DesignFileData& d) {
  // The handle stored in the plot at the end is what ties this window to the M vs H plot of group
  // 0.
  WinHandle h = CreateSurfaceWindow();
  SurfaceWindowData* w = FindSurfaceWindow(h);
  w->Caption = "Group1: M vs H, parametric";
  w->xLabel = "H (kA/m)", w->yLabel = "M (kA/m)", w->zLabel = "M/Ms";
  w->Surface.SetNumScans(2);
  for (int s = 1; s <= 2; ++s) {
    w->Surface.SetCurrentScan(s);
    for (int i = 1; i <= 3; ++i) {
      w->Surface.AddPoint();
      // Point indexes run from 1 within the current scan, so point 3 of scan 2 is (4.5, 200,
      // -0.75).
      w->Surface.SetX(i, i * 1.5f), w->Surface.SetY(i, 100.0f * s), w->Surface.SetZ(i, -0.25f * i);
    }
  }
  d.Design.Groups[0].Plots[kPlotMvsH].SurfWin = h;
}

}  // namespace qv::test
