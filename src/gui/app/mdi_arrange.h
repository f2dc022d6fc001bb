// The child windows of the main window's MDI area as the user handles
// them: Window > Cascade and Window > Tile (the rules in app/window_arrange;
// a fixed-size window keeps its size), and a press anywhere in a child
// window brings it in front, also when it is already the active one.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>

namespace qv::gui {

// Whether the sub-window's size cannot change: its own minimum and maximum
// sizes agree, or those of the widget it shows.
bool IsFixedSize(const QMdiSubWindow* sub);

void CascadeSubWindows(QMdiArea* area);
void TileSubWindows(QMdiArea* area);

// Brings a child window of `area` in front when a mouse button is pressed
// on it (its title bar, frame or any control in it).  The area activates a
// window that is not active, which raises it; a window that is already
// active but covered by others (the device window after a run opened its
// plots) is raised here.  Watches the application's events.
class RaiseOnPress : public QObject {
 public:
  explicit RaiseOnPress(QMdiArea* area);
  ~RaiseOnPress() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QMdiArea> area_;
};

}  // namespace qv::gui
