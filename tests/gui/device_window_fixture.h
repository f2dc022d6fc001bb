// A device window in an MDI area of 1200 x 900 pixels with the test host's
// status label bound to it; the device window's hooks are cleared again at
// the end.  Host is the scripted Qt host or a test's own kind of it.
#pragma once

#include <QLabel>
#include <QMdiArea>

#include "gui/view/device_window.h"
#include "scripted_qt_host.h"
#include "view/view_state.h"

namespace qv::test {

template <class Host = ScriptedQtHost>
struct DeviceWindowFixture {
  Host host;
  QMdiArea area;
  gui::LayerDisplay* device = new gui::LayerDisplay;
  DeviceWindowFixture() {
    area.resize(1200, 900);
    device->Attach(&area);
    host.SetStatusLabelProvider([d = device]() -> QLabel* {
      d->EnsureLoaded();
      return d->txtStatus;
    });
    area.show();
  }
  ~DeviceWindowFixture() {
    host.SetStatusLabelProvider(nullptr);
    DeviceWin = DeviceWindowHooks{};
  }
};

}  // namespace qv::test
