// Layout arithmetic of the device window and the captions of its tool
// tips (the Show Motion button's state machine is the run control's,
// run/run_commands.h).  The Qt window measures its controls, asks here where
// they go, and moves them; nothing here knows a widget.
//
// Sizes are in twips (1/1440 inch); the window converts at 15 twips per
// pixel (96 dots per inch).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "run/run_commands.h"  // ShowMotionClick, ShowMotionPreview

namespace qv {

inline constexpr double kTwipsPerPixel = 15.0;

struct TwipRect {
  double left = 0, top = 0, width = 0, height = 0;
};

// What the resize needs to know: the window's outer size and the sizes of
// the controls it places that it does not resize.
struct DeviceWindowMetrics {
  double W = 0, H = 0;          // outer width and height of the window
  double toolbarHeight = 456;   // Toolbar1
  double frameWidth = 2730;     // ViewFrame (keeps its size)
  double frameHeight = 4500;
  double currentViewHeight = 0;  // CurrentView (sizes to its text)
  double scaleWidth = 0;         // txtScale after its new caption
  double scaleHeight = 0;
  double calcHeight = 0;         // lblCalc
};

struct DeviceWindowLayout {
  TwipRect layerpic;     // drawing surface
  TwipRect viewFrame;    // " External Field Controls "
  double currentViewLeft = 0, currentViewTop = 0;
  double scaleLeft = 0, scaleTop = 0;
  double calcLeft = 0, calcTop = 0;
};

// Form_Resize: the drawing surface fills the left half below the tool bar
// band, the field-control frame hugs the right edge under the tool bar, and
// the three captions sit above the drawing surface.
DeviceWindowLayout LayoutDeviceWindow(const DeviceWindowMetrics& m);

// The frame of external-field controls: its buttons and read-outs keep
// their design places and sizes unless their longest text needs more; then
// the control widens, what stands right of it moves along, and the frame
// widens to hold them.  Text widths are measured in the controls' fonts
// (twips, without the "&" of a mnemonic).
struct FieldFrameMetrics {
  double applyText = 0;         // the longer of "Apply" and "Cancel" (the caption during a run)
  double modifyText = 0;        // "Modify"
  double readoutText = 0;       // the longest read-out text ("#####0.0###" of a field magnitude)
  double buttonPadding = 180;   // bevel and margins of a 3-D button
  double readoutPadding = 120;  // border and margins of a read-out
};

struct FieldFrameLayout {
  TwipRect apply{1344, 1476, 588, 528};           // ApplyButton
  TwipRect modify{1932, 1620, 732, 324};          // SSCmdModify
  TwipRect dataBox{30, 3465, 2670, 1020};         // DataBox
  double readoutLeft = 1635, readoutWidth = 900;  // DispPolAngle, DispAzimAngle, DispMag in DataBox
  double frameWidth = 2730;                       // ViewFrame
};

FieldFrameLayout LayoutFieldFrame(const FieldFrameMetrics& m);

// The longest text a field read-out shows in the "#####0.0###" picture.
inline constexpr const char* kLongestReadoutText = "-99999.9999";
// The longest calculation caption: a dynamic run's total time in the
// general format's longest form (0.01 ns).
inline constexpr const char* kLongestCalcCaption =
    "[Dynamic Calculation]: Total time (0.01 ns) =  1.234568E+07";

// The view window becomes the whole drawing surface centred on x = 0:
// WinLeft = -width / 2, WinRight = width / 2, WinTop = 0, WinBottom =
// height, and the full window is set to the same four values.  Width and
// height are the drawing surface's, in twips.
void SetFullViewWindow(double layerpicWidth, double layerpicHeight);

// Caption of the hidden tool-tip label for a tip kind (1..6); "" otherwise.
std::string ToolTipCaption(int16_t tipKind);

}  // namespace qv
