// The element editor's box rules: which keys each numeric box takes, what
// leaving a box does to its text (reformat, "0.0" for an empty box, keep
// the focus), the material presets and the enable state the magnet type
// and the permeability option give the magnetic controls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/value_limits.h"

namespace qv {

// The element editor's text boxes (named as the window's controls).
enum class ElemBox : int {
  LayerName,
  Length,
  GWidth,
  Thickness,
  x,
  y,
  z,
  Magnetization,
  Resistivity,
  UOrientation,
  AzimuthalCoord,
  UMagnitude,
  POrientation,
  txtPinPolar,
  PMagnitude,
  CurrentField,
  txtPerm,
  txtAmrRatio,
  txtMagAzim,
  txtMagPolar,
  UpperField,
  GMRUpper,
  Count
};

enum class BoxKeys { Any, Unsigned, Signed };
// What leaving the box does.
enum class LeaveRule {
  None,          // nothing
  Template,      // "" -> "0.0"; "-" keeps the focus (no beep); else strict, "######0.0#"
  Reformat,      // strict reading, "######0.0#"; failure (also "") beeps and keeps the focus
  NumberOrZero,  // not a number: beep, keep the text and the focus; a number stays as typed
};

BoxKeys KeysOf(ElemBox box);
LeaveRule LeaveRuleOf(ElemBox box);
// Whether the box selects its text when it is entered.
bool SelectsOnEntry(ElemBox box);

// The key filter: true when the character passes (digits, backspace 8 and
// "." for unsigned boxes, also "-" for signed ones, anything for others).
bool KeyPasses(BoxKeys keys, int keyAscii);
// Text entering a box other than by a typed key (pasted by Ctrl+V or the
// context menu, dropped): with the blanks and line breaks around it
// dropped, every character must pass the box's key filter.  Otherwise the
// whole text is refused (nothing; the caller beeps and the box keeps its
// text): keeping only the allowed characters would turn a pasted "-5"
// into 5.  A box without a filter takes any text as it is.
std::optional<std::string> TextPasses(BoxKeys keys, std::string_view text);

struct LeaveOutcome {
  std::string text;  // the box's text afterwards
  bool beep = false;
  bool refocus = false;  // the focus goes back to the box
};
LeaveOutcome LeaveBox(LeaveRule rule, const std::string& text);
LeaveOutcome LeaveBox(ElemBox box, const std::string& text);

// The element editor's display format "######0.0#" (a float from its
// shortest decimal).
std::string ElemFormat(float v);

// The bounded field a box's value is stored in (value_limits.h); nothing
// for the name box.  The anisotropy, pinning and exchange fields are shown
// in display units and stored in oersted.
std::optional<Bounded> BoundOf(ElemBox box);
// The value a box's text stores, in the field's own unit (the fields
// converted to oersted from the display units `units` as the store
// converts them); nothing when the text is not a number.
std::optional<double> StoredValue(ElemBox box, const std::string& text, int16_t units);
// Why a box's text, as typed, cannot be taken, as its message naming the
// text and the range: the box's leave rule refuses it (not a number, a
// lone "-"), no strict reading takes it, or the value its leave rule makes
// of it ("" is 0.0) lies past the field's limit.  Nothing when it is taken
// (the name box takes any text).
std::optional<std::string> ElemBoxRefusal(ElemBox box, const std::string& typed, int16_t units);

// The preset of a material: texts of the magnetization and resistivity
// boxes, the magnet type and the GMR check box; none for "Other" and any
// text that is not a preset (compared exactly).
struct MaterialPreset {
  std::string magnetization, resistivity;
  int16_t magnetType = 0;
  bool gmrEnabled = true;
};
std::optional<MaterialPreset> PresetOf(const std::string& material);

// Enable state of the magnetic controls: the frame, magnetization and
// resistivity (with their labels), the permeability frame and options, and
// the permeability value box with its label.
struct MagControls {
  bool magnetic = true;   // frame, magnetization, resistivity, permeability frame and options
  bool permValue = true;  // lblPerm, txtPerm
};
// The magnet-type reaction: Nonmagnetic turns them off, every other type
// on (the value box included, whatever the permeability option).
MagControls MagnetTypeReaction(int16_t magnetType);
// The permeability reaction: the value box is enabled only for "Normal".
bool PermValueEnabled(int16_t permOption);

}  // namespace qv
