/*
 * Fills the program-wide table of device-window services with lambdas that forward each entry to
 * the core's drawing, zoom, field-view, picking and run procedures. It also provides a helper that
 * draws the device on its picture. The table is built once, on the first call to Services(), and
 * every caller shares that one copy.
 */
#include "gui/view/device_services.h"

#include <QApplication>

#include "gui/view/view_dialog_windows.h"

#include "model/run_settings.h"
#include "run/run_commands.h"
#include "run/run_state.h"
#include "ui/canvas.h"
#include "view/device_drawing.h"
#include "view/field_controls.h"
#include "view/field_views.h"
#include "view/picking.h"
#include "view/projection.h"
#include "view/view_state.h"

namespace qv::gui {

namespace {

DeviceServices MakeServices() {
  DeviceServices s;
  s.DrawDevice = [](Canvas& target, int16_t view, int printFlag) { qv::DrawDevice(target, view, printFlag); };
  s.ZoomToFit = [] { qv::ZoomToFit(); };
  s.ScalePers = [] { qv::ScalePers(); };
  s.ScaleAzim = [] { qv::ScaleAzim(); };
  s.ScalePolar = [] { qv::ScalePolar(); };
  s.DrawAzim = [](double x, double y) { qv::DrawAzim(x, y); };
  s.DispMethod = [] { qv::DispMethod(); };
  s.FieldScaleChanged = [] { qv::FieldScale_LostFocus(); };
  // The core's mouse procedures take a shift argument, which is always passed as 0 here.
  s.AzimViewMouseDown = [](int b, double x, double y) { qv::AzimView_MouseDown(b, 0, x, y); };
  s.XYViewMouseDown = [](int b, double x, double y) { qv::XYView_MouseDown(b, 0, x, y); };
  s.ApplyClick = [] { qv::ApplyButton_Click(); };
  s.PauseClick = [] { qv::SScmdPause_Click(); };
  s.ModifyClick = [] { qv::SSCmdModify_Click(); };
  // The dialog opens over whichever window is active at the call.
  s.ShowScaleFactors = [] { ShowScaleFactorsDialog(QApplication::activeWindow()); };
  // Picking and the rubber-band zoom on the device picture.
  s.ZoomClick = [] { qv::SScmdZoom_Click(); };
  s.LayerpicMouseDown = [](int b, double x, double y) { qv::layerpic_MouseDown(b, 0, x, y); };
  s.LayerpicMouseUp = [](int b, double x, double y) { qv::layerpic_MouseUp(b, 0, x, y); };
  s.LayerpicMouseMove = [](int b, double x, double y) { qv::Layerpic_MouseMove(b, 0, x, y); };
  s.LayerpicDoubleClick = [](double, double) { qv::layerpic_DblClick(); };
  // Clicks in the perspective view are accepted and do nothing.
  s.PerViewMouseDown = [](int, double, double) {};
  return s;
}

}  // namespace

DeviceServices& Services() {
  // A function-local static, built on the first call (thread-safely in C++11) and kept for the
  // program's life.
  static DeviceServices services = MakeServices();
  return services;
}

void DrawDeviceOnPicture() {
  Canvas* pic = LayerpicCanvas();
  // With no picture bound, nothing is drawn.
  if (!pic) return;
  Services().DrawDevice(*pic, View.ViewDir, 0);
}

}  // namespace qv::gui
