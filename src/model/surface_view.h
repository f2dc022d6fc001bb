// The view and control state of one surface window, held in the core so
// that the same drawing goes to the screen, the printer and tests: the
// surface control's view point, cutting plane and display flags, the trace
// graph's curve, and the window's own controls (slider, cut value, option
// and button states, view angles).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The surface-plot control's settings.
struct SurfaceControlState {
  // View point in the control's normalised box (each axis spans -1 .. 1).
  // It starts off the z axis, so the window's start view never divides by
  // a zero horizontal distance.
  float ViewX = 1.0f, ViewY = -1.0f, ViewZ = 1.0f;
  int16_t CutPlaneType = 0;   // 0 X-Y (cut along z), 1 Y-Z (along x), 2 X-Z (along y)
  float CutPosition = 0;      // grid steps from the middle of the cut axis
  bool ShowCutPlane = false;  // the plane drawn in the box
  bool ShowCutTrace = false;  // the trace drawn on the surface
  bool ShowAxes = false;
  bool ShowGrid = false;
  bool Perspective = false;
  int32_t BackColor = 16776960;  // cyan
};

// The graph control of the cut trace: one curve of points with its style.
struct TraceGraphState {
  std::string Heading;
  int16_t CurveNumber = 1;
  int16_t LineWeight = 2;
  int32_t Colour = 255;  // red
  std::vector<float> X, Y;  // point i at index i - 1
  bool Drawn = false;       // a curve was drawn at least once
};

// frmSurface's own controls and variables.
struct SurfaceFormState {
  bool Loaded = false;
  float ViewRadius = 0, ViewPolar = 0, ViewAzimuth = 0, ViewStep = 0;  // radians
  int16_t SliderMin = -10, SliderMax = 10, SliderValue = 0;
  std::string CutValueText = "0";
  bool ShowCutChecked = false, ShowAxesChecked = false, ShowGridChecked = false;
  bool PerspectiveChecked = false;
  // Trace type of this window: 0 Cartesian, 1 polar.
  int16_t CurvePolar = 0;
  bool PolarEnabled = false;  // optCurveType(1)
  bool XZEnabled = true;      // optCPlane(2)
  bool NextScanEnabled = true, CancelEnabled = true;
  std::string DataCoordsText = " ";  // lblDataCoords
  bool FocusCutValue = false;  // the window puts the focus in txtCutValue and clears it
};

}  // namespace qv
