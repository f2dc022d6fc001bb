// Logic of the "Field Data" dialog (frmFieldData): the field sequence of a
// Single, Loop or Rotation run entered in one dialog.  No command of the
// program opens it (the simulation settings dialog does this job); the Qt
// dialog binds its boxes to a FieldDataForm.  Field values are in display
// units (kA/m in S.I., Oe in C.G.S.), angles in degrees.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// Index of the dialog's RunMethodCombo: "Single", "Loop", "Rotation".
enum FieldDataMethod : int16_t {
  kFieldDataNone = -1,
  kFieldDataSingle = 0,
  kFieldDataLoop = 1,
  kFieldDataRotation = 2,
};

enum class FieldDataBox {
  DataPoints,     // "No. of Data Points:"
  LFMaxField,     // "Max. Field (...):"
  LFMinField,     // "Min. Field (...):" for Loop, "Field (...):" otherwise
  Azimuth,        // "Polar Angle (Deg.):"
  Poles,          // "Azimuth Angle (Deg.):"
  tbAzStartAng,   // frame " Polar Angle (Deg.) ": "Start Angle:"
  tbAzEndAng,     //   "End Angle:"
  tbPolStartAng,  // frame " Azimuth Angle (Deg.) ": "Start Angle:"
  tbPolEndAng,    //   "End Angle:"
};

struct FieldDataForm {
  int16_t Method = kFieldDataNone;  // the list index chosen
  std::string DataPoints = "10";
  std::string LFMaxField, LFMinField, Azimuth, Poles;
  std::string tbAzStartAng, tbAzEndAng, tbPolStartAng, tbPolEndAng;
  // Which boxes the chosen method shows.
  bool ShowDataPoints = false, ShowLFMaxField = false, ShowLFMinField = false;
  bool ShowAzimuth = false, ShowPoles = false;
  bool ShowPolarFrame = false, ShowAzimuthFrame = false;  // the Rotation frames
  std::string LFMaxFieldCaption, LFMinFieldCaption;       // by method and unit system
};

// The dialog as it loads: the current run method's boxes, filled from its
// settings.  A run method the list does not hold chooses nothing.
FieldDataForm LoadFieldData();
// Choosing a method in the list: shows its boxes and fills them from its
// settings (kFieldDataNone hides every box).
void ChooseFieldDataMethod(FieldDataForm& form, int16_t method);
// Key filter of a box: true when the key passes; false after a beep.
// Digits, Backspace and "." everywhere; "-" also in the field boxes and the
// four Rotation angle boxes.
bool FieldDataKeyPress(FieldDataBox box, int keyAscii);
// Every key typed in the method list is dropped with a beep.
void RunMethodCombo_KeyPress(int keyAscii);
// Accept Data: writes the chosen method's settings and working values
// (boxes read leniently), makes it the run method and shows its name, then
// redraws the field views.  With no method chosen only the redraw happens.
// The caller closes the dialog.
void AcceptFieldData(const FieldDataForm& form);

// The Help button's notice.
inline constexpr const char* kUnderConstructionText = "Option is still under construction!";

}  // namespace qv
