/*
 * Starts the program. It sets unit factors and run defaults, shows the splash and waits for it,
 * then builds the main window, binds it to the host and shows it maximised. The wait ends through
 * SplashDone, which a 20 ms poll in a local event loop watches.
 */
#include "gui/app/startup.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QLabel>
#include <QTimer>
#include <cmath>

#include "gui/app/main_window.h"
#include "gui/app/notice_windows.h"
#include "gui/platform/qt_host.h"
#include "gui/platform/window_fit.h"
#include "gui/view/device_window.h"
#include "model/program_state.h"
#include "model/run_settings.h"

namespace qv::gui {

void SetStartConstants() {
  // For example, 1 Oe gives about 0.0796 kA/m, and 1 kA/m gives about 12.57 Oe.
  KAmPerOe = static_cast<float>(1.0 / (4.0 * Pi));
  OePerKAm = static_cast<float>(4.0 * Pi);
  HToOe = OePerKAm;
  Run.PulsePoints = 10;
  Run.ScanCount = 10;
  Run.LoopPointsSet = 10;
  Run.RotPointsSet = 10.0;
  Run.RunMethod = kRunSingle;
  PrevCGSUnits = 0;
}

void RunSplash(int intervalMs) {
  SplashWindow splash;
  splash.Start(intervalMs);
  // Wait in a local event loop (no busy spin) until the timer fired or a
  // key or click ended the splash.
  QEventLoop loop;
  QTimer check;
  check.setInterval(20);
  QObject::connect(&check, &QTimer::timeout, &loop, [&loop] {
    if (SplashDone != 0) loop.quit();
  });
  check.start();
  // The loop is not entered if the splash already ended; otherwise the poll quits it within 20 ms
  // of the flag being set.
  if (SplashDone == 0) loop.exec();
  // A splash ended by its timer is still shown, since Done left it open.
  if (splash.isVisible()) splash.close();
}

std::unique_ptr<MainWindow> Main(QtHost& host) {
  SetStartConstants();
  RunSplash();
  auto window = std::make_unique<MainWindow>();
  window->BindHost(host);
  ShowMaximisedOnScreen(*window);
  return window;
}

void ShowMaximisedOnScreen(QWidget& window) {
  if (QScreen* screen = QApplication::primaryScreen()) {
    // The window is set to the available area before FitOnScreen, so its normal geometry fits the
    // screen before it is maximised.
    window.setGeometry(screen->availableGeometry());
    FitOnScreen(window);
  }
  window.showMaximized();
}

}  // namespace qv::gui
