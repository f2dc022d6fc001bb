// The surface windows in the main window: binds the core's surface-window
// hooks (a window created by the plot set-up or the design-file reader is
// built, loaded and shown; a closed one is destroyed; a changed one is
// shown again; its live-curve picture is handed out) and the commands of
// the hidden pop-up menus PSSurface and PSCurve (the surface file, the
// cut-trace file and the printing of both, for the window last clicked).
#pragma once

#include <QObject>

#include "gui/results/sub_window_table.h"
#include "model/design.h"

namespace qv::gui {

class MainWindow;
class SurfaceForm;

class SurfaceWindows : public QObject {
  Q_OBJECT
 public:
  // Binds the hooks and the pop-up commands; a child of the main window.
  explicit SurfaceWindows(MainWindow& main);
  ~SurfaceWindows() override;

  SurfaceForm* form(WinHandle h) const;
  QMdiSubWindow* subWindow(WinHandle h) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Create(WinHandle h);
  void Destroy(WinHandle h);
  MainWindow& main_;
  SubWindowTable windows_;
};

}  // namespace qv::gui
