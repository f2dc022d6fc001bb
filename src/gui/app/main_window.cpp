#include "gui/app/main_window.h"

namespace qv::gui {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) { setWindowTitle(kMainCaption); }

}  // namespace qv::gui
