#include "view/field_controls.h"

#include <cmath>
#include <numbers>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "ui/host.h"
#include "view/field_views.h"
#include "view/view_state.h"

namespace qv {

namespace {

constexpr double kPi = std::numbers::pi;

// The Single settings take the working field, so that the simulation
// settings dialog shows the clicked field.
void CopyToSingleSettings() {
  Run.SinglePolarDegSet = FieldView.AzangleDeg;
  Run.SingleHSet = Run.FieldMag;
  Run.SingleAzimDegSet = FieldView.PangleDeg;
}

// Polar angle (radians) of a click at (x, y) off the centre of the
// polar/size view, where +z points down: below the centre small angles,
// above it angles near 180 degrees, left of the vertical axis negative.
double PolarOfClick(double x, double y) {
  if (x != 0 && y != 0) {
    const double ratio = std::fabs(x / y);
    if (x > 0 && y > 0) return kPi - std::atan(ratio);
    if (x < 0 && y > 0) return -kPi + std::atan(ratio);
    if (x < 0 && y < 0) return -std::atan(ratio);
    return std::atan(ratio);
  }
  // On an axis: the direction of the click (+0.0 turns a negative zero
  // into a positive one, so that x = 0 above the centre gives +180).
  return std::atan2(x + 0.0, -y + 0.0);
}

// Azimuth (radians, 0 to 2 pi) of a click at (x, y) off the centre of the
// azimuth view.
double AzimuthOfClick(double x, double y) {
  if (x != 0 && y != 0) {
    const double ratio = y / x;
    if (x > 0 && y > 0) return std::atan(ratio);
    if (x < 0) return kPi + std::atan(ratio);
    return 2 * kPi + std::atan(ratio);
  }
  const double a = std::atan2(y + 0.0, x + 0.0);
  return a < 0 ? a + 2 * kPi : a;
}

}  // namespace

void AzimView_MouseDown(int /*button*/, int /*shift*/, double x, double y) {
  Run.RunMethod = kRunSingle;
  if (x != 0 || y != 0) Run.FieldPolar = PolarOfClick(x, y);
  Run.FieldMag = std::sqrt(x * x + y * y);
  FieldView.AzangleDeg = 180 / kPi * Run.FieldPolar;
  DrawAzimNew();
  DispParam();
  DispMethod();
  CopyToSingleSettings();
}

void XYView_MouseDown(int /*button*/, int /*shift*/, double x, double y) {
  Run.RunMethod = kRunSingle;
  if (x != 0 || y != 0) Run.FieldAzim = AzimuthOfClick(x, y);
  DrawPolar(x, y);
  DispParam();
  DispMethod();
  CopyToSingleSettings();
}

int FieldScale_KeyPress(int keyAscii) {
  if (keyAscii == 13) FieldScale_LostFocus();
  const bool pass = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || keyAscii == '.' ||
                    keyAscii == 13;
  if (pass) return keyAscii;
  host().Beep();
  return 0;
}

std::string ApplyFieldScale(std::string_view boxText, bool typed) {
  double value = LenientReading(boxText);
  // A typed scale below 1 (an empty box, "0", a text without a number) is
  // refused as one past the limit, the refusal naming the text typed: the
  // scale stays, and the box shows it again.  The unit switch's conversion
  // may bring the scale below 1: it becomes 1.
  if ((typed || value >= 1) && EntryRefused(Bounded::FieldScale, value, CGSUnits, boxText))
    return NumberText(static_cast<float>(FieldView.FieldScale));
  const bool belowOne = !(value >= 1);
  if (belowOne) value = 1;
  std::string shown = belowOne ? std::string("1") : std::string(boxText);
  FieldView.FieldScale = value;
  FieldView.FieldViewHalfW = FieldView.FieldViewHalfH = value;
  FieldView.PersViewHalfW = FieldView.PersViewHalfH = value;
  ScalePers();
  ScaleAzim();
  ScalePolar();
  DrawAzimNew();
  return shown;
}

namespace {

void ApplyFieldScaleBox(bool typed) {
  const std::string text = DeviceWin.FieldScaleText ? DeviceWin.FieldScaleText() : std::string();
  const std::string shown = ApplyFieldScale(text, typed);
  if (shown != text && DeviceWin.SetFieldScaleText) DeviceWin.SetFieldScaleText(shown);
}

}  // namespace

void FieldScale_LostFocus() { ApplyFieldScaleBox(true); }

void FieldScaleConverted() { ApplyFieldScaleBox(false); }

void DispParam() {
  host().DoEvents();
  if (DeviceWin.SetReadouts)
    DeviceWin.SetReadouts(FormatPicture(static_cast<float>(Run.FieldMag), "#####0.0###"),
                          FormatPicture(static_cast<float>(FieldView.AzangleDeg), "##0.0#"),
                          FormatPicture(static_cast<float>(FieldView.PangleDeg), "##0.0#"));
}

std::string RunMethodName(int16_t runMethod) {
  switch (runMethod) {
    case kRunSingle:
    case kRunNotChosen: return "Single";
    case kRunLoop: return "Loop";
    case kRunRotation: return "Rotation";
    case kRunFieldPulse: return "Pulse";
    default: return "";
  }
}

void DispMethod() {
  if (DeviceWin.SetRunMethodLabel) DeviceWin.SetRunMethodLabel(RunMethodName(Run.RunMethod));
}

}  // namespace qv
