/*
 * Starts the Qt application, builds the main window through Main with a Qt host, and runs the
 * event loop.
 */
#include <QApplication>

#include "gui/app/main_window.h"
#include "gui/app/startup.h"
#include "gui/platform/qt_host.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvane");
  qv::gui::QtHost host;
  // Held in this frame so the main window outlives the event loop.
  std::unique_ptr<qv::gui::MainWindow> window = qv::gui::Main(host);
  return app.exec();
}
