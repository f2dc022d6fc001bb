// What the editor windows (the problem window, the group editor, the
// element editor) share: their MDI sub-window, with a title bar, the system
// menu and the close box, no minimise or maximise button; closing it hides
// the editor and keeps it.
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

  QPointer<QMdiSubWindow> sub_;
};

}  // namespace qv::gui
