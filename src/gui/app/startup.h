// The start procedure: shared constants and run defaults, the splash for
// 3000 ms (or until a key or a click on its frame), then the main window.
#pragma once

#include <memory>

class QWidget;

namespace qv::gui {

class MainWindow;
class QtHost;

// Constants and run defaults set before the splash.
void SetStartConstants();

// Shows the splash and waits in a local event loop until SplashDone, then
// closes it.  intervalMs is the splash timer's interval.
void RunSplash(int intervalMs = 3000);

// The whole start: the Qt host, constants, splash, then the maximised main
// window (whose load runs now).  The host must outlive the window.
std::unique_ptr<MainWindow> Main(QtHost& host);

// Shows the main window maximised.  Its normal place (where it is restored
// to, and where it shows without a window manager to maximise it) is the
// screen's available area with its frame inside it, its title bar on the
// screen; restored, it is fitted there again as the window manager puts it
// back (MainWindow).
void ShowMaximisedOnScreen(QWidget& window);

}  // namespace qv::gui
