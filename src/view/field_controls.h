// The device window's field controls: a click in the polar/size view sets
// the field's polar angle and magnitude, a click in the azimuth view its
// azimuth (either makes the run method Single and copies the clicked field
// into the Single settings), the field-scale box sizes the three views, and
// the read-outs and the run-method label show the working field and method.
// Click coordinates are the views' user coordinates (display field units,
// x to the right, y upward).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// Any mouse button.  Off the axes the quadrant rules hold; on an axis the
// angle is that of the clicked direction; a click at the centre sets the
// magnitude 0 and keeps the angles.
void AzimView_MouseDown(int button, int shift, double x, double y);
void XYView_MouseDown(int button, int shift, double x, double y);

// A key typed in the field-scale box: Enter (13) first applies the scale;
// digits, Backspace (8), "." and Enter pass (the key is returned), any other
// key is dropped with a beep (0 is returned).
int FieldScale_KeyPress(int keyAscii);
// Applies the field-scale box's text as the user left it (read through
// DeviceWin).
void FieldScale_LostFocus();
// Applies it after the unit switch converted it: a scale that came below 1
// becomes 1 (the box shows "1").
void FieldScaleConverted();
// The same on a given text: returns the text the box shows afterwards.
// The text is read leniently (its leading number; 0 when none).  A typed
// scale below 1 or past the field limit (value_limits.h) is refused with a
// message naming the range: the scale stays, and the box shows it again.
// A converted one (`typed` false) below 1 becomes 1.
std::string ApplyFieldScale(std::string_view boxText, bool typed = true);

// Shows FieldMag ("#####0.0###"), AzangleDeg and PangleDeg ("##0.0#") in the
// read-outs, each from its single-precision value (as the dialogs show
// them); pumps pending window events once first.
void DispParam();
// Sets the run-method label from Run.RunMethod.
void DispMethod();
// The label text of a run method: "Single" (0 and 99), "Loop", "Rotation",
// "Pulse"; "" for any other code.
std::string RunMethodName(int16_t runMethod);

}  // namespace qv
