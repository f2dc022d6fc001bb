// Program-wide run settings, run state, recording counters and view
// settings.  They live for the whole program, outside the design record;
// the run control, the engine, the results, the device window and the
// design file all read and write them directly.  They are declared here,
// at the bottom of the core, because every layer needs them.
//
// "General number" settings are doubles: a value typed in a dialog holds
// its single-precision value widened.
#pragma once

#include <cstdint>
#include <numbers>
#include <optional>
#include <string>

namespace qv {

// ---- Run method, working field and sequence settings -------------------

enum RunMethodCode : int16_t {
  kRunSingle = 0,
  kRunLoop = 1,
  kRunRotation = 2,
  kRunFieldPulse = 3,
  kRunNotChosen = 99,  // none chosen (New, a file without run settings); runs as Single
};

struct RunSettings {
  // None chosen until start-up sets Single (SetStartConstants); New sets
  // none chosen again (ResetWorkingRun).
  int16_t RunMethod = kRunNotChosen;

  // Working field: magnitude in display units (kA/m in S.I., Oe in C.G.S.),
  // angles in radians (polar from +z, azimuth in the x-y plane from +x).
  double FieldMag = 0;
  double FieldAzim = 0;
  double FieldPolar = 0;

  // Single settings: display units and degrees.
  double SingleHSet = 0;
  double SingleAzimDegSet = 0;
  double SinglePolarDegSet = 0;

  // Loop settings: entered (…Set) and working values; display units, degrees.
  int16_t LoopPointsSet = 10;
  double LoopHMaxSet = 0;
  double LoopHMinSet = 0;
  double LoopPolarDegSet = 0;
  double LoopAzimDegSet = 0;
  double SweepPoints = 0;
  // Points of the current Loop (2 x half) or Rotation (N) run.
  double SweepSteps = 0;
  double LoopHMax = 0;
  double LoopHMin = 0;

  // Rotation settings: display units and degrees.  RotHSet has no value
  // until first set (reads as 0, shown as an empty text).
  double RotPointsSet = 10;
  std::optional<double> RotHSet;
  double RotPolarStartSet = 0, RotPolarEndSet = 0;
  double RotAzimStartSet = 0, RotAzimEndSet = 0;
  double RotPolarStart = 0, RotPolarEnd = 0;
  double RotAzimStart = 0, RotAzimEnd = 0;

  // Field Pulse settings: display units, ns and degrees.
  float PulseAmplitude = 0;
  float PulsePeakTime = 0;
  float PulseRiseTime = 0;
  float PulseFallTime = 0;
  float PulsePolarDeg = 0;
  float PulseAzimDeg = 0;
  int16_t PulsePoints = 10;
  float PulseTimeStep = 0;  // ns; never stored in the design file

  // Parametric-scan settings.
  int16_t ParamScanOn = 0;
  int16_t ParamPlotType = 0;  // 0 element property, 1 field setting
  int16_t ParamGroup = 0;
  int16_t ParamElement = 0;
  int16_t ParamIndex = 0;
  int16_t ScanCount = 10;
  float ParamStart = 0;
  float ParamEnd = 0;
  std::string ParamName;
  std::string ParamUnits;
  std::string ParamAxisLabel;
  int16_t ParamIsAngle = 0;
  float ParamStep = 0;
  float ParamValue = 0;
  int16_t CurvePolar = 0;  // trace type last chosen in a surface window: 0 Cartesian, 1 polar
};

extern RunSettings Run;

// The run method, the settings of each sequence and the working field are
// the design's: loading the device window (its first showing, after a
// close, after an Open) changes none of them.  The program starts with
// Single (0), set by start-up (SetStartConstants), and the working field
// at zero; New gives no run method chosen (99) and the working field at
// zero (ResetWorkingRun); an opened design has what its file carries (no
// run method chosen when it carries no run settings), with the working
// magnitude at zero.
void ResetWorkingRun();
// The field views' angles and in-plane direction from the working field,
// as the device window's load shows it.
void FieldViewsFromWorkingField();

// ---- Run state ------------------------------------------------------------

enum RunStateCode : int16_t {
  kIdle = 0,
  kRunning = 1,
  kStopRequested = 2,
  kNextScanRequested = 3,
};

extern int16_t RunState;   // RunStateCode
extern int16_t PauseFlag;  // 1 while a calculation is paused, else 0
extern std::string PausedStatusText;
// The refusal of a command while a run is active: a beep, and true.
// RefuseUnlessIdle refuses whenever RunState is not 0 (a stop or a next
// scan still unwinding included); RefuseWhileRunning only while it is 1.
bool RefuseUnlessIdle();
bool RefuseWhileRunning();
// -1 when the design's calculation method is dynamic, 0 when static; set
// together with ProbDef.CalcMethod.
extern int16_t DynamicCalc;
// Sets ProbDef.CalcMethod to method (CalcMethodCode) and DynamicCalc with
// it.  Every path that changes the calculation method goes through here.
void SetCalcMethod(int16_t method);

// ---- Recording and replay counters -----------------------------------------

extern int32_t FrameCount;   // frames recorded
extern int32_t FrameFirst;   // first and last recorded frames (from 1)
extern int32_t FrameLast;
extern int32_t ReplayFrame;  // frame being shown
extern int16_t ReplayMode;   // non-zero while a replay shows recorded frames
extern int16_t ReplayInit;   // replay prepared since the last run, New or Open
extern int16_t ReplayForwardDir;  // -1 forward, 0 backward
// Enabled states (-1 enabled, 0 disabled) the replay last gave the main
// window's Forward and Reverse Play buttons at an end of the recording; the
// problem window's Accept restores the buttons from them.
extern int16_t FwdEnabled;
extern int16_t BackEnabled;

// ---- Field views and the motion preview -----------------------------------

// The device window's three field views and their read-outs.  The run
// drivers set the working field and show it at every point, so this state
// sits with the run settings.
struct FieldViewState {
  // Half-size of the views in display field units (kA/m in S.I., Oe in
  // C.G.S.); never below 1.
  double FieldScale = 8;
  double FieldViewHalfW = 8, FieldViewHalfH = 8;  // polar/size and azimuth views
  double PersViewHalfW = 8, PersViewHalfH = 8;    // perspective view
  double AzangleDeg = 0;  // polar angle of the field, degrees (despite the name)
  double PangleDeg = 0;   // azimuth of the field, degrees (despite the name)
  double pxcoord = 1;     // cos(FieldAzim): unit in-plane direction
  double pycoord = 0;     // sin(FieldAzim)
};

extern FieldViewState FieldView;

// State of the Show Motion preview: 0 idle, 1 the preview runs, -1 a stop of
// the preview has been requested.  The preview reads it after each step.
extern int16_t ShowMotionState;

// ---- View settings of the device drawing -------------------------------

enum ViewDirCode : int16_t {
  kViewFront = 1,  // "Z-X Front View"
  kViewBack = 2,   // "Z-X Back View"
  kViewRight = 3,  // "Z-Y Right View"
  kViewLeft = 4,   // "Z-Y Left View"
};

struct ViewSettings {
  int16_t ViewDir = kViewFront;
  double XScale = 1;        // horizontal scale factor of the drawing
  double ZScale = 1;        // vertical scale factor
  double ProjAngle = std::numbers::pi * 45.0 / 180.0;  // oblique depth axis, radians
  int16_t DeviceWindowShown = 0;
  // ProjAngle, XScale and ZScale were set since start-up: by reading a
  // design, by the Scale Factors dialog or by the group editor's first
  // load, which gives them their defaults only while this is false.
  bool ScalesSet = false;
};

extern ViewSettings View;

// Check marks of the main window's overlay menu items.  The device drawing
// reads these (not the stored Show... switches) to decide which overlays to
// draw; the main window keeps its menu items in step with them.
struct MenuChecks {
  bool ArrowFlag = true;     // "Show &Magnetization Vectors"
  bool CurrentFlag = false;  // "Show &Electrical Circuits"
  bool PinHFlag = false;     // "Show &Pinning Fields"
  bool UniMAFlag = false;    // "Show &Uniaxial Magnetic Anisotropy Axes"
  bool CoAxFlag = false;     // "Show C&oordinate Axes" (hidden item)
};

extern MenuChecks Checks;

// Puts every value above back to its program-start value.
void ResetRunSettings();

}  // namespace qv
