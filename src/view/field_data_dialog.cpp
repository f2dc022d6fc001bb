/*
 * Fills and reads back the field-data dialog held in a FieldDataForm, moving values between its
 * text boxes and the Run settings. LoadFieldData picks the method from Run.RunMethod, and
 * ChooseFieldDataMethod sets which boxes show and what they say. The window edits the form while
 * FieldDataKeyPress filters keys. AcceptFieldData writes the boxes back into both the stored
 * settings and the working field, updates the run-method label and redraws the azimuth view.
 */
#include "view/field_data_dialog.h"

#include <cmath>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"
#include "view/field_controls.h"
#include "view/field_views.h"
#include "view/view_state.h"

namespace qv {

namespace {

// The settings as single-precision values, as every window shows them.
std::string Magnitude(double v) { return FormatPicture(static_cast<float>(v), "#####0.0###"); }
std::string Angle(double v) { return FormatPicture(static_cast<float>(v), "##0.0#"); }
double Read(const std::string& text) { return LenientReading(text); }

std::string UnitCaption(const char* what) {
  // Any non-zero CGSUnits labels the field in Oe, for example "Max. Field (Oe):".
  return std::string(what) + (CGSUnits != 0 ? " (Oe):" : " (kA/m):");
}

// The working field direction from polar angle and azimuth in degrees.
void SetWorkingAngles(double polarDeg, double azimDeg) {
  // The polar angle goes to AzangleDeg and the azimuth to PangleDeg, the same pairing
  // CopyToSingleSettings reads back. Inputs of 90 and 45 give Pi/2 and Pi/4 radians.
  FieldView.AzangleDeg = polarDeg;
  FieldView.PangleDeg = azimDeg;
  Run.FieldPolar = polarDeg * Pi / 180;
  Run.FieldAzim = azimDeg * Pi / 180;
}

}  // namespace

void ChooseFieldDataMethod(FieldDataForm& f, int16_t method) {
  f.Method = method;
  // Loop shows the points box, both fields and both angles. Rotation shows the points box, one
  // field and the two angle frames. Single shows one field and both angles, and None hides every
  // box.
  f.ShowDataPoints = method == kFieldDataLoop || method == kFieldDataRotation;
  f.ShowLFMaxField = method == kFieldDataLoop;
  f.ShowLFMinField = method != kFieldDataNone;
  f.ShowAzimuth = f.ShowPoles = method == kFieldDataSingle || method == kFieldDataLoop;
  f.ShowPolarFrame = f.ShowAzimuthFrame = method == kFieldDataRotation;
  f.LFMaxFieldCaption = UnitCaption("Max. Field");
  f.LFMinFieldCaption = UnitCaption(method == kFieldDataLoop ? "Min. Field" : "Field");
  switch (method) {
    case kFieldDataSingle:
      f.LFMinField = Magnitude(Run.SingleHSet);
      // The Azimuth box carries the polar setting and Poles the azimuth setting; AcceptFieldData
      // reads them back in the same pairing.
      f.Azimuth = Angle(Run.SinglePolarDegSet);
      f.Poles = Angle(Run.SingleAzimDegSet);
      break;
    case kFieldDataLoop:
      f.DataPoints = FormatGeneral(static_cast<int32_t>(Run.LoopPointsSet));
      // Loop field limits use NumberText, not the magnitude picture used for Single and Rotation.
      f.LFMaxField = NumberText(static_cast<float>(Run.LoopHMaxSet));
      f.LFMinField = NumberText(static_cast<float>(Run.LoopHMinSet));
      f.Azimuth = Angle(Run.LoopPolarDegSet);
      f.Poles = Angle(Run.LoopAzimDegSet);
      break;
    case kFieldDataRotation:
      f.DataPoints = FormatGeneral(Run.RotPointsSet);
      // An unset rotation field leaves its box empty.
      f.LFMinField = Run.RotHSet ? Magnitude(*Run.RotHSet) : std::string();
      f.tbAzStartAng = Angle(Run.RotPolarStartSet);
      f.tbAzEndAng = Angle(Run.RotPolarEndSet);
      f.tbPolStartAng = Angle(Run.RotAzimStartSet);
      f.tbPolEndAng = Angle(Run.RotAzimEndSet);
      break;
    default:
      // Any other code, a pulse for example, falls back to no method with every box hidden.
      f.Method = kFieldDataNone;
      break;
  }
}

FieldDataForm LoadFieldData() {
  FieldDataForm f;
  int16_t method = kFieldDataNone;
  // Only these three run methods open their page; Pulse and the not-chosen code open with none.
  // The run code is passed on as a field-data code, so both rely on the same values.
  if (Run.RunMethod == kRunSingle || Run.RunMethod == kRunLoop || Run.RunMethod == kRunRotation)
    method = Run.RunMethod;
  ChooseFieldDataMethod(f, method);
  return f;
}

bool FieldDataKeyPress(FieldDataBox box, int k) {
  bool pass = (k >= '0' && k <= '9') || k == 8 || k == '.';
  // A minus sign is refused in the points box and in the Azimuth and Poles boxes. Field boxes and
  // rotation angle boxes accept it.
  if (k == '-') {
    pass = box != FieldDataBox::DataPoints && box != FieldDataBox::Azimuth &&
           box != FieldDataBox::Poles;
  }
  if (!pass) host().Beep();
  return pass;
}

// The combo takes no typing: every key only beeps.
void RunMethodCombo_KeyPress(int /*keyAscii*/) { host().Beep(); }

void AcceptFieldData(const FieldDataForm& f) {
  switch (f.Method) {
    case kFieldDataSingle: {
      Run.SingleHSet = Read(f.LFMinField);
      Run.SinglePolarDegSet = Read(f.Azimuth);
      Run.SingleAzimDegSet = Read(f.Poles);
      Run.FieldMag = Run.SingleHSet;
      SetWorkingAngles(Run.SinglePolarDegSet, Run.SingleAzimDegSet);
      // pxcoord and pycoord take the unit azimuth direction; an azimuth of 90 degrees gives (0, 1)
      // up to rounding.
      FieldView.pxcoord = std::cos(Run.FieldAzim);
      FieldView.pycoord = std::sin(Run.FieldAzim);
      DispParam();
      break;
    }
    case kFieldDataLoop: {
      // Points go through RoundClampInt16 before they are kept as the setting.
      Run.LoopPointsSet = RoundClampInt16(Read(f.DataPoints));
      Run.LoopHMaxSet = Read(f.LFMaxField);
      Run.LoopHMinSet = Read(f.LFMinField);
      Run.LoopPolarDegSet = Read(f.Azimuth);
      Run.LoopAzimDegSet = Read(f.Poles);
      // Loop updates the sweep values but leaves FieldMag alone and refreshes no read-outs.
      Run.SweepPoints = Run.LoopPointsSet;
      Run.LoopHMax = Run.LoopHMaxSet;
      Run.LoopHMin = Run.LoopHMinSet;
      SetWorkingAngles(Run.LoopPolarDegSet, Run.LoopAzimDegSet);
      break;
    }
    case kFieldDataRotation: {
      Run.RotPointsSet = Read(f.DataPoints);
      Run.RotHSet = Read(f.LFMinField);
      Run.RotPolarStartSet = Read(f.tbAzStartAng);
      Run.RotPolarEndSet = Read(f.tbAzEndAng);
      Run.RotAzimStartSet = Read(f.tbPolStartAng);
      Run.RotAzimEndSet = Read(f.tbPolEndAng);
      Run.SweepPoints = Run.RotPointsSet;
      // The rotation field just read becomes the working magnitude, and the start angles become
      // the working direction.
      Run.FieldMag = *Run.RotHSet;
      Run.RotPolarStart = Run.RotPolarStartSet;
      Run.RotPolarEnd = Run.RotPolarEndSet;
      Run.RotAzimStart = Run.RotAzimStartSet;
      Run.RotAzimEnd = Run.RotAzimEndSet;
      SetWorkingAngles(Run.RotPolarStart, Run.RotAzimStart);
      DispParam();
      break;
    }
    default:
      // With no method chosen, nothing is stored and the run method stays; only the view is
      // redrawn.
      DrawAzimNew();
      return;
  }
  // f.Method is stored as the run method directly, and the label and drawing follow from it.
  Run.RunMethod = f.Method;
  if (DeviceWin.SetRunMethodLabel) DeviceWin.SetRunMethodLabel(RunMethodName(f.Method));
  DrawAzimNew();
}

}  // namespace qv
