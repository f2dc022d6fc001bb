#include <QApplication>

#include "gui/app/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  qv::gui::MainWindow window;
  window.showMaximized();
  return app.exec();
}
