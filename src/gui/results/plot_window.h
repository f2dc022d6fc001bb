// The plot windows frmMvH (field plots), frmDRvH (distance plots) and
// frmMvAz (time plots): child windows of the main window whose picture is
// the canvas the results core draws on.  Each window is bound to the group
// and kind of its registry entry (results/plot_windows.h); it redraws its
// curve at every resize, shows the value under the left button in the
// status line, pops up the data-plot menu on a right click and refuses to
// close during a run.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "gui/platform/image_canvas.h"
#include "gui/results/sub_window_table.h"
#include "model/design.h"

namespace qv::gui {

class PlotWindow : public CanvasWidget {
  Q_OBJECT
 public:
  PlotWindow(WinHandle handle, QWidget* parent = nullptr);
  WinHandle handle() const { return handle_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 signals:
  // A right click published the curve selection: pop up the data-plot menu.
  void dataPlotMenuWanted();

 private:
  WinHandle handle_;
};

// Binds the registry's hooks to Qt windows in the MDI area; the data-plot
// menu pops up on a right click.  A new window opens where the user put the
// window of its group and kind before, else clear of what `keepClear`
// names (the device window's controls; its drawing while there is room)
// beside the plot windows open; a
// window the user moves or resizes keeps that place for the next run.
// Unbinds and closes its windows when it goes.
class PlotWindowsGui : public QObject {
  Q_OBJECT
 public:
  PlotWindowsGui(QMdiArea* area, QMenu* dataPlotMenu,
                 std::function<KeptClear()> keepClear, QObject* parent = nullptr);
  ~PlotWindowsGui() override;

  PlotWindow* window(WinHandle handle) const;
  QMdiSubWindow* subWindow(WinHandle handle) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Create(WinHandle handle);
  void Destroy(WinHandle handle);
  // The visible plot window used last, other than that of `closing`.
  QMdiSubWindow* NextPlotAfter(WinHandle closing) const;

  QPointer<QMdiArea> area_;
  QPointer<QMenu> menu_;
  std::function<KeptClear()> keepClear_;
  SubWindowTable windows_;
};

}  // namespace qv::gui
