// What the editor windows (the problem window, the group editor, the
// element editor) share: their MDI sub-window, with a title bar, the system
// menu and the close box, no minimise or maximise button; closing it hides
// the editor and keeps it, and showing it again shows it whole.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "results/window_place.h"

class QMdiArea;

namespace qv::gui {

class EditorWindow : public QWidget {
 public:
  using QWidget::QWidget;
  QMdiSubWindow* subWindow() const { return sub_; }
  // What this editor keeps clear where it is placed (the device window's
  // controls, the problem window's buttons), in pixels of the area's
  // viewport; set by whoever knows those windows.
  void SetKeepClear(std::function<std::vector<AreaRect>()> keepClear) {
    keepClear_ = std::move(keepClear);
  }

 protected:
  // Puts this window into the area in its sub-window with the caption,
  // hidden.  `watchClose`: this window's event filter sees the sub-window's
  // events (its close).
  void AttachSubWindow(QMdiArea* area, const char* caption, bool watchClose);
  // Shows the sub-window with this window in it and brings it in front.  A
  // close that reached the sub-window's own handler hid this window inside
  // it; it is shown again, so the frame never comes back empty.
  void ShowSubWindow();
  // Gives the sub-window its whole size, at most the area's visible part
  // (in a smaller area its controls scroll inside it), and places it clear
  // of what it keeps clear (PlaceClearOf): centred at the top of the
  // visible part where that is clear, else elsewhere in view at that size,
  // else past the area's right edge or foot, behind the scroll bars (and
  // sized for the view they leave), where it reaches least far past them.
  // It is not made smaller to stand clear.  ShowSubWindow then scrolls the
  // area to it.
  void PlaceClearOfControls();
  // Whether the focus, as a box loses it, goes to `cancel` or to this
  // window's frame (its close box, its title bar): the press drops what the
  // window holds, and the box is left unchecked.
  bool FocusGoesToClose(const QWidget* cancel) const;

  QPointer<QMdiSubWindow> sub_;

 private:
  std::function<std::vector<AreaRect>()> keepClear_;
};

}  // namespace qv::gui
