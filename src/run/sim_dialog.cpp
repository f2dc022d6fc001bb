#include "run/sim_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "model/number_format.h"
#include "model/program_state.h"
#include "run/run_hooks.h"

namespace qv {

namespace {

RunSettings backup;  // the settings found at opening

// The settings the design file keeps, and those it keeps only while a
// scan is on.
auto StoredSettings(const RunSettings& r) {
  return std::tie(r.SingleHSet, r.SinglePolarDegSet, r.SingleAzimDegSet, r.SweepPoints, r.LoopHMax,
                  r.LoopHMin, r.LoopPolarDegSet, r.LoopAzimDegSet, r.RotPointsSet, r.RotHSet,
                  r.RotPolarStartSet, r.RotPolarEndSet, r.RotAzimStartSet, r.RotAzimEndSet,
                  r.RunMethod, r.PulsePeakTime, r.PulseAmplitude, r.PulseRiseTime, r.PulseFallTime,
                  r.PulsePolarDeg, r.PulseAzimDeg, r.PulsePoints, r.ParamScanOn);
}
auto StoredScanSettings(const RunSettings& r) {
  return std::tie(r.ParamGroup, r.ParamElement, r.ParamPlotType, r.ScanCount, r.ParamStart,
                  r.ParamEnd, r.ParamName, r.ParamUnits, r.ParamIndex, r.ParamAxisLabel,
                  r.ParamIsAngle);
}

// The Dirty test of OK.
bool StoredSettingsDiffer(const RunSettings& a, const RunSettings& b) {
  if (StoredSettings(a) != StoredSettings(b)) return true;
  return b.ParamScanOn != 0 && StoredScanSettings(a) != StoredScanSettings(b);
}

double Rad(double deg) { return deg * Pi / 180; }

}  // namespace

std::optional<float> ReadSingleBox(std::string_view text) { return StrictReadingFloat(text); }

std::optional<int16_t> ReadPointsBox(std::string_view text) {
  // The text's value itself, in double precision: through a float
  // "2.5000001" would become 2.5 and round to 2.
  const std::optional<double> v = StrictReading(text);
  if (!v) return std::nullopt;
  return RoundToInt16(std::fabs(*v));  // 32768 (from -32768) does not fit
}

std::optional<int16_t> ReadSweepsBox(std::string_view text) {
  const std::optional<float> v = StrictReadingFloat(text);
  if (!v) return std::nullopt;
  return RoundToInt16(std::fabs(*v));
}

std::optional<std::string> LeaveSimBox(SimBox box, std::string_view text) {
  RunSettings& r = Run;
  const int16_t m = r.RunMethod;
  if (box == SimBox::NumSweeps) {
    const auto n = ReadSweepsBox(text);
    if (!n) return std::string("10");
    r.ScanCount = *n;
    return std::nullopt;
  }
  if (box == SimBox::NoDataPoints) {
    const auto n = ReadPointsBox(text);
    if (!n) return std::string("0");
    if (m == kRunLoop) r.LoopPointsSet = *n;
    if (m == kRunRotation) r.RotPointsSet = *n;
    if (m == kRunFieldPulse) r.PulsePoints = std::max<int16_t>(*n, 1);
    return std::nullopt;
  }
  const auto v = ReadSingleBox(text);
  if (!v) return std::string("0");
  const float f = *v;
  switch (box) {
    case SimBox::MaxField:
      if (m == kRunSingle) r.SingleHSet = f;
      if (m == kRunLoop) r.LoopHMaxSet = f;
      if (m == kRunRotation) r.RotHSet = f;
      if (m == kRunFieldPulse) r.PulseAmplitude = f;
      break;
    case SimBox::MinField:
      if (m == kRunLoop) r.LoopHMinSet = f;
      if (m == kRunFieldPulse) r.PulsePeakTime = f;
      break;
    case SimBox::FieldPolar:
      if (m == kRunSingle) r.SinglePolarDegSet = f;
      if (m == kRunLoop) r.LoopPolarDegSet = f;
      if (m == kRunFieldPulse) r.PulsePolarDeg = f;
      break;
    case SimBox::FieldAzim:
      if (m == kRunSingle) r.SingleAzimDegSet = f;
      if (m == kRunLoop) r.LoopAzimDegSet = f;
      if (m == kRunFieldPulse) r.PulseAzimDeg = f;
      break;
    case SimBox::RiseTime:
      r.PulseRiseTime = f;
      break;
    case SimBox::FallTime:
      r.PulseFallTime = f;
      break;
    case SimBox::StartPolar:
      r.RotPolarStartSet = f;
      break;
    case SimBox::EndPolar:
      r.RotPolarEndSet = f;
      break;
    case SimBox::StartAzim:
      r.RotAzimStartSet = f;
      break;
    case SimBox::EndAzim:
      r.RotAzimEndSet = f;
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::string SettingText(double value) {
  const auto f = static_cast<float>(value);
  if (static_cast<double>(f) == value) return FormatGeneral(f);
  return FormatGeneral(value);
}

std::string SettingText(const std::optional<double>& value) {
  return value ? SettingText(*value) : std::string();
}

int SimMethodCount() { return DynamicCalc != 0 ? 4 : 3; }

int OpenSimDialog() {
  // Not chosen (99), a Field Pulse under a static calculation or a stored
  // code the list does not hold: the list shows Single, and so the run
  // method is Single, which OK transfers and Apply runs.
  if (Run.RunMethod < 0 || Run.RunMethod >= SimMethodCount()) Run.RunMethod = kRunSingle;
  return Run.RunMethod;
}

void SaveToBackups() { backup = Run; }

void CancelSimDialog() {
  // The settings the dialog edits, with the swept parameter's name, units,
  // axis label and angle flag (choosing a parameter rewrote them, and the
  // surfaces and files of the next run are labelled from them); the working
  // values stay as they are.
  RunSettings& r = Run;
  const RunSettings& b = backup;
  r.SingleHSet = b.SingleHSet;
  r.SinglePolarDegSet = b.SinglePolarDegSet;
  r.SingleAzimDegSet = b.SingleAzimDegSet;
  r.LoopPointsSet = b.LoopPointsSet;
  r.LoopHMaxSet = b.LoopHMaxSet;
  r.LoopHMinSet = b.LoopHMinSet;
  r.LoopPolarDegSet = b.LoopPolarDegSet;
  r.LoopAzimDegSet = b.LoopAzimDegSet;
  r.RotPointsSet = b.RotPointsSet;
  r.RotHSet = b.RotHSet;
  r.RotPolarStartSet = b.RotPolarStartSet;
  r.RotPolarEndSet = b.RotPolarEndSet;
  r.RotAzimStartSet = b.RotAzimStartSet;
  r.RotAzimEndSet = b.RotAzimEndSet;
  r.ParamScanOn = b.ParamScanOn;
  r.ParamPlotType = b.ParamPlotType;
  r.ParamGroup = b.ParamGroup;
  r.ParamElement = b.ParamElement;
  r.RunMethod = b.RunMethod;
  r.PulsePeakTime = b.PulsePeakTime;
  r.PulseAmplitude = b.PulseAmplitude;
  r.PulseRiseTime = b.PulseRiseTime;
  r.PulseFallTime = b.PulseFallTime;
  r.PulsePolarDeg = b.PulsePolarDeg;
  r.PulseAzimDeg = b.PulseAzimDeg;
  r.PulsePoints = b.PulsePoints;
  r.ScanCount = b.ScanCount;
  r.ParamIndex = b.ParamIndex;
  r.ParamStart = b.ParamStart;
  r.ParamEnd = b.ParamEnd;
  r.ParamName = b.ParamName;
  r.ParamUnits = b.ParamUnits;
  r.ParamAxisLabel = b.ParamAxisLabel;
  r.ParamIsAngle = b.ParamIsAngle;
}

void AcceptSimDialog() {
  RunSettings& r = Run;
  switch (r.RunMethod) {
    case kRunSingle:
      r.FieldMag = r.SingleHSet;
      r.FieldAzim = Rad(r.SingleAzimDegSet);
      r.FieldPolar = Rad(r.SinglePolarDegSet);
      FieldView.AzangleDeg = r.SinglePolarDegSet;
      FieldView.PangleDeg = r.SingleAzimDegSet;
      RunUi.DispParam();
      FieldView.pxcoord = std::cos(r.FieldAzim);
      FieldView.pycoord = std::sin(r.FieldAzim);
      break;
    case kRunLoop:
      r.SweepPoints = r.LoopPointsSet;
      r.LoopHMax = r.LoopHMaxSet;
      r.LoopHMin = r.LoopHMinSet;
      r.FieldAzim = Rad(r.LoopAzimDegSet);
      r.FieldPolar = Rad(r.LoopPolarDegSet);
      FieldView.AzangleDeg = r.LoopPolarDegSet;
      FieldView.PangleDeg = r.LoopAzimDegSet;
      break;
    case kRunRotation:
      r.SweepPoints = r.RotPointsSet;
      r.FieldMag = r.RotHSet.value_or(0);
      r.RotPolarStart = r.RotPolarStartSet;
      r.RotPolarEnd = r.RotPolarEndSet;
      r.RotAzimStart = r.RotAzimStartSet;
      r.RotAzimEnd = r.RotAzimEndSet;
      FieldView.AzangleDeg = r.RotPolarStartSet;
      FieldView.PangleDeg = r.RotAzimStartSet;
      RunUi.DispParam();
      break;
    case kRunFieldPulse:
      r.FieldPolar = Rad(r.PulsePolarDeg);
      r.FieldAzim = Rad(r.PulseAzimDeg);
      r.PulseTimeStep = (r.PulseRiseTime + r.PulsePeakTime + r.PulseFallTime) /
                        static_cast<float>(std::max<int16_t>(r.PulsePoints, 1));
      FieldView.AzangleDeg = r.PulsePolarDeg;
      FieldView.PangleDeg = r.PulseAzimDeg;
      RunUi.DispParam();
      break;
    default:
      break;
  }
  RunUi.DispMethod();
  if (StoredSettingsDiffer(backup, r)) ProbDef.Dirty = -1;
  RunUi.DrawAzimNew();
}

}  // namespace qv
