// The program's main window.
#pragma once

#include <QMainWindow>

namespace qv::gui {

inline constexpr const char* kMainCaption = "Quorvane Beta Version 2.0j";

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace qv::gui
