// The element report: a plain-text account of one element as it is now
// (given values and what the engine last computed for it), shown in the
// text results window by a right press on the element in the device
// picture.  The report changes nothing in the design.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/design.h"

namespace qv {

// The text results window, reached through the results subsystem's window.
// Unbound, the report is built but not shown.
struct ViewResultsHooks {
  // Shows the text results window (not modal; loaded first if needed and
  // brought to the front), moves it to (left, top) in pixels of the main
  // window's client area keeping its size, sets its caption and puts text
  // into its read-only text box.
  std::function<void(const std::string& caption, const std::string& text, int left, int top)>
      ShowReportText;
};

extern ViewResultsHooks ViewToResults;

// Where the report window goes: beside the device picture, left = the
// picture's right edge, top = 1.5/7 of the screen height (pixels of the
// main window's area; the window moves it clear of the device window's
// controls where that place would cover them).  Bound by the device window;
// unbound, 0.
struct ReportPlacementHooks {
  std::function<int()> PictureRight;
  std::function<int()> ScreenHeight;
};

extern ReportPlacementHooks ReportPlace;

// The report of element e of group (lines joined by CR LF, no line end
// after the last).  Fields held in Oe and the demagnetizing factors are
// shown times 1/(4 pi) (single-precision pi) when cgsUnits is 0, so fields
// read in kA/m; the magnetization is never converted.  A coupling partner
// outside the group is written by its index with an empty name.
std::string ElementReportText(const GroupRec& group, int e, int16_t cgsUnits, bool dynamicCalc);
// "Group " g ": " and the element's 50-character name, blanks included.
std::string ElementReportCaption(int g, const ElemRec& el);

// Builds the report of element e of group g of ProbDef with CGSUnits and
// DynamicCalc and shows it; does nothing when there is no such element.
void ShowElementReport(int16_t g, int16_t e);

}  // namespace qv
