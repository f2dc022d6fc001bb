// What the editor windows (the problem window, the group editor, the
// element editor) share: their MDI sub-window, with a title bar, the system
// menu and the close box, no minimise or maximise button; closing it hides
// the editor and keeps it, and showing it again shows it whole.
#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class QMdiArea;

namespace qv::gui {

class EditorWindow : public QWidget {
 public:
  using QWidget::QWidget;
  QMdiSubWindow* subWindow() const { return sub_; }

 protected:
  // Puts this window into the area in its sub-window with the caption,
  // hidden.  `watchClose`: this window's event filter sees the sub-window's
  // events (its close).
  void AttachSubWindow(QMdiArea* area, const char* caption, bool watchClose);
  // Shows the sub-window with this window in it and brings it in front.  A
  // close that reached the sub-window's own handler hid this window inside
  // it; it is shown again, so the frame never comes back empty.
  void ShowSubWindow();
  // Gives the sub-window its whole size, centred at the top of the area's
  // visible part, then fits it into that part (FitIntoArea): in a smaller
  // area it is as large as the visible part, its controls scrolling inside
  // it.
  void PlaceAtAreaTop();
  // Whether the focus, as a box loses it, goes to `cancel` or to this
  // window's frame (its close box, its title bar): the press drops what the
  // window holds, and the box is left unchecked.
  bool FocusGoesToClose(const QWidget* cancel) const;

  QPointer<QMdiSubWindow> sub_;
};

}  // namespace qv::gui
