/*
 * Defines the shared view state and turns it into captions and canvas pointers. Each canvas getter
 * calls its bound hook through Get, which yields nullptr for an unbound hook, so callers must
 * check the result.
 */
#include "view/view_state.h"

#include "model/number_format.h"
#include "model/run_settings.h"
#include "ui/canvas.h"

namespace qv {

ViewWindow ViewWin;
DeviceWindowHooks DeviceWin;
std::string GroupTitleText;

std::string ViewCaption(int16_t viewDir) {
  switch (viewDir) {
    case kViewFront: return "Z-X Front View";
    case kViewBack: return "Z-X Back View";
    case kViewRight: return "Z-Y Right View";
    case kViewLeft: return "Z-Y Left View";
    default: return "";
  }
}

std::string ScaleCaption() {
  return "Scale (X:Z): " + FormatGeneral(View.XScale) + ":" + FormatGeneral(View.ZScale);
}

namespace {
Canvas* Get(const std::function<Canvas*()>& f) { return f ? f() : nullptr; }
}  // namespace

Canvas* LayerpicCanvas() { return Get(DeviceWin.Layerpic); }
Canvas* AzimViewCanvas() { return Get(DeviceWin.AzimView); }
Canvas* XYViewCanvas() { return Get(DeviceWin.XYView); }
Canvas* PerViewCanvas() { return Get(DeviceWin.PerView); }

// DeviceWin is left as it is, so hooks the window bound survive a reset.
void ResetViewState() {
  ViewWin = ViewWindow{};
  FieldView = FieldViewState{};
  GroupTitleText.clear();
}

}  // namespace qv
