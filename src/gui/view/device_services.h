// What the device window and the main window call in other subsystems:
// the device drawing, zoom, the field views and field controls, the run
// commands, the scale-factor dialog and the picking on the drawing
// surface.  The drawing, zoom, field-control, picking and scale-factor
// entries are the device window's own procedures; the run commands are the
// run control's.
#pragma once

#include <cstdint>
#include <functional>

namespace qv {
class Canvas;
}

namespace qv::gui {

struct DeviceServices {
  // DrawDevice(target, view, printFlag) of the device drawing.
  std::function<void(Canvas& target, int16_t view, int printFlag)> DrawDevice;
  // Fits the view window to the whole device.
  std::function<void()> ZoomToFit;
  // User scales of the three field views (perspective, polar/size, azimuth),
  // the polar/size view drawn for a point, and the run-method read-out.
  std::function<void()> ScalePers, ScaleAzim, ScalePolar;
  std::function<void(double x, double y)> DrawAzim;
  std::function<void()> DispMethod;
  // The run commands of the field-control frame and the Zoom button.
  std::function<void()> ApplyClick, PauseClick, ModifyClick, ZoomClick;
  // The scale-factor dialog (modal).
  std::function<void()> ShowScaleFactors;
  // A finished entry in the field scale box.
  std::function<void()> FieldScaleChanged;
  // Mouse on the drawing surface (button 1 left, 2 right; user coordinates).
  std::function<void(int button, double x, double y)> LayerpicMouseDown, LayerpicMouseUp;
  std::function<void(int buttons, double x, double y)> LayerpicMouseMove;
  std::function<void(double x, double y)> LayerpicDoubleClick;
  // Clicks in the three field views.
  std::function<void(int button, double x, double y)> PerViewMouseDown, AzimViewMouseDown, XYViewMouseDown;
};

// The program-wide table of the device window's services.
DeviceServices& Services();

// DrawDevice on the device picture (when the window is bound) with ViewDir
// and printing off.
void DrawDeviceOnPicture();

}  // namespace qv::gui
