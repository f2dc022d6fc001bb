// State of the device window's drawing that lives outside the design: the
// view window of the device picture, the field views' scale and read-out
// values, and the links to the window's canvases and labels.
//
// The Qt device window owns the pictures and labels; it binds them here
// (DeviceWin) so that core code can draw and show values without knowing
// the widgets.  Every link does nothing (or yields no canvas) until bound.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/run_settings.h"  // FieldViewState, FieldView

namespace qv {

class Canvas;

// The user-coordinate window of the device picture (x to the right, y
// downward, so every window the program sets has WinTop < WinBottom), in
// picture units (nm times the scale factors).
struct ViewWindow {
  // The window the picture shows now.
  double WinLeft = 0, WinRight = 0, WinTop = 0, WinBottom = 0;
  // The whole picture, taken at the last resize: -width/2 .. width/2,
  // 0 .. height.
  double FullWinLeft = 0, FullWinRight = 0, FullWinTop = 0, FullWinBottom = 0;
  // The window of the last zoom to fit.
  double FitWinLeft = 0, FitWinRight = 0, FitWinTop = 0, FitWinBottom = 0;
};

extern ViewWindow ViewWin;

// What the device window binds.  Canvas getters may create the window on
// first use (as any use of the window does) and return nullptr when there
// is no such surface; a drawing onto a missing surface is skipped.
struct DeviceWindowHooks {
  std::function<Canvas*()> Layerpic;  // device picture
  std::function<Canvas*()> AzimView;  // "Polar/Size" view
  std::function<Canvas*()> XYView;    // "Azimuth " view
  std::function<Canvas*()> PerView;   // "Perspective" view

  // Shows the device window (not modal); the first device drawing calls it.
  std::function<void()> ShowDeviceWindow;
  // The read-outs DispMag, DispAzimAngle ("Polar Angle (Deg.):") and
  // DispPolAngle ("Azimuth Angle (Deg):"), set and repainted (the window
  // paints them by its frame clock).
  std::function<void(const std::string& dispMag, const std::string& dispAzimAngle,
                     const std::string& dispPolAngle)>
      SetReadouts;
  // The "Run Method:" label.
  std::function<void(const std::string&)> SetRunMethodLabel;
  // The field-scale box's text, read and set.
  std::function<std::string()> FieldScaleText;
  std::function<void(const std::string&)> SetFieldScaleText;
  // Captions of the labels CurrentView and txtScale (printed in the title
  // band).  Unbound, the view's name of ViewDir and ScaleCaption() are used.
  std::function<std::string()> CurrentViewCaption;
  std::function<std::string()> ScaleCaptionText;
  // The overlay check marks (Checks) changed: update the menu items.
  std::function<void()> ChecksChanged;
};

extern DeviceWindowHooks DeviceWin;

// The title last entered in the device-group editor, printed in the title
// band of the device drawing; empty until that editor is first used.
extern std::string GroupTitleText;

// Caption of a view: "Z-X Front View", "Z-X Back View", "Z-Y Right View",
// "Z-Y Left View"; "" for any other code.
std::string ViewCaption(int16_t viewDir);
// "Scale (X:Z): " followed by XScale, ":" and ZScale.
std::string ScaleCaption();

// The canvases of the bound window, or nullptr.
Canvas* LayerpicCanvas();
Canvas* AzimViewCanvas();
Canvas* XYViewCanvas();
Canvas* PerViewCanvas();

// Puts the view window and the field-view state back to their start values
// (the hooks stay bound).
void ResetViewState();

}  // namespace qv
