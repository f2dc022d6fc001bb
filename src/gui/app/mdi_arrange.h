// The child windows of the main window's MDI area as the user handles
// them: Window > Cascade and Window > Tile (the rules in app/window_arrange;
// a fixed-size window keeps its size), and the stacking of the windows.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QList>
#include <QPointer>

namespace qv::gui {

// Whether the sub-window's size cannot change: its own minimum and maximum
// sizes agree, or those of the widget it shows.
bool IsFixedSize(const QMdiSubWindow* sub);

void CascadeSubWindows(QMdiArea* area);
void TileSubWindows(QMdiArea* area);

// How the child windows of `area` stack when the user handles them:
// - a press on a child window's title bar or frame (anywhere on a
//   maximised one) brings it in front, also when it is already the active
//   window but covered by others (the device window after a run opened its
//   plots over it); a press on one of its controls (Pause, Cancel) does
//   not move the windows in front of it;
// - a change of the active window brings the newly active one in front and
//   leaves the others where they were: the area itself would also raise the
//   window that loses the activation (so a click on one plot window put the
//   device window over all the others);
// - either way the results windows stay above the device window
//   (gui/platform/window_roles.h).
// Watches the application's events (the presses, and the focus about to
// change, when the stacking is noted).
//
// WindowStacking, ScrollRangeOfShownWindows and CloseKey are
// application-wide event filters: they are no children of the area, and
// their owner destroys them before the area (its destruction sends events to
// every filter, which must not reach a half-destroyed area).
class WindowStacking : public QObject {
 public:
  explicit WindowStacking(QMdiArea* area);
  ~WindowStacking() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Activated(QMdiSubWindow* active);
  QPointer<QMdiArea> area_;
  QList<QPointer<QMdiSubWindow>> before_;  // bottom to top, as the focus was about to change
  bool noted_ = false;
};

// The area's scroll range as a child window shows or hides.  The area sizes
// its scroll bars as its windows move or change size, not as one shows or
// hides: a window closed past the area's edge (the element editor, the group
// editor, the element report or a plot placed there and scrolled to) left a
// range over empty space, the view scrolled into it and the windows still
// open pushed out of sight above it (at 1024 x 768 the element editor
// cancelled left the device window's tool bar and the problem window's
// buttons above the view and 250 pixels of empty area below); and a window
// shown again where it stood when hidden brings no range of its own.  Each
// show or hide of a child window has the area size its scroll bars again for
// the windows then shown: the view keeps no more than their room, scrolled
// back to them, and reaches a window shown past its edge.  Watches the
// application's show and hide events.
class ScrollRangeOfShownWindows : public QObject {
 public:
  explicit ScrollRangeOfShownWindows(QMdiArea* area);
  ~ScrollRangeOfShownWindows() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QMdiArea> area_;
};

// Ctrl+F4 closes the active child window of `area` (the window decides
// whether it closes), as the child windows' menus offer, also where the
// platform binds their Close to another key only (X11: Ctrl+W).  Watches
// the application's key presses there.
class CloseKey : public QObject {
 public:
  explicit CloseKey(QMdiArea* area);
  ~CloseKey() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QMdiArea> area_;
};

}  // namespace qv::gui
