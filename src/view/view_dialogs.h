// The logic of two small modal dialogs that adjust the device drawing.
//
// ScaleFactors ("Scale Factors") edits the view state: the horizontal and
// vertical scale factors and the angle of the depth axis (degrees in the
// dialog, radians in View.ProjAngle).  frmPresent ("Presentation") edits the
// element editor's working display values: outline colour, arrow colour
// and arrow density; they reach the element when the editor stores it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// ---- ScaleFactors ------------------------------------------------------------

// Texts of the boxes X_Scale, Z_Scale and Angle_Scale, in this order.
using ScaleFactorTexts = std::array<std::string, 3>;

// At load: XScale and ZScale in the general number format and the angle in
// degrees formatted "##0.0#" ("1", "1", "45.0" after a new design).
ScaleFactorTexts ScaleFactorsLoad();

// ApplyButton: every box must hold a number (the whole text; blanks around
// it allowed) within its range (value_limits.h), the two scales above 0.
// When one does not, a message names its text and the range, nothing is
// stored, a beep sounds and the index of the first such box is returned
// (the dialog shows the value before in it, ScaleFactorsLoad, focuses it
// and stays open).  Otherwise XScale, ZScale and ProjAngle are stored and
// the device is redrawn; the view window is not changed.
std::optional<int> ScaleFactorsApply(const ScaleFactorTexts& texts);

// ---- frmPresent --------------------------------------------------------------

// The element editor's working display values.
struct PresentationValues {
  int32_t OutlineColor = 0;  // 0x00BBGGRR
  int32_t ArrowColor = 0;    // 0x00BBGGRR
  int16_t ArrowDensity = 2;  // arrows per element side, 1 to 10
};

inline constexpr int kDensityItems = 10;  // the density list: "1" to "10"

class PresentDialog {
 public:
  // Load: "Element Outline" selected, the outline colour shown, the density
  // item ArrowDensity - 1 selected (none when the density is out of 1..10).
  explicit PresentDialog(const PresentationValues& values);

  const PresentationValues& values() const { return values_; }
  // 0 "Element Outline", 1 "Magnetization arrows".
  int option() const { return option_; }
  // The colour picColor shows.
  int32_t shownColor() const { return shown_; }
  // Selected index of the density list, -1 for none.
  int densityIndex() const { return densityIndex_; }

  // optOA_Click: shows the arrow colour for 1, the outline colour otherwise.
  void optOA_Click(int index);
  // cmdColor_Click: the colour dialog starts from the colour shown; the
  // chosen colour is shown and stored into the selected one of the two.  A
  // cancelled dialog changes nothing.
  void cmdColor_Click();
  // cboArrowDensity_Click: ArrowDensity := index + 1 (an index outside the
  // list changes nothing).
  void cboArrowDensity_Click(int index);

 private:
  PresentationValues values_;
  int option_ = 0;
  int32_t shown_ = 0;
  int densityIndex_ = -1;
};

}  // namespace qv
