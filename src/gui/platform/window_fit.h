// Windows that fit the room they may take: a dialog its screen's available
// area (the screen less the desktop's panels), an editor in the main
// window's MDI area the area's visible part.  A window larger than its room
// is made as large as the room and moved inside it, its title bar first in
// view; where its controls do not fit at that size they scroll inside the
// window, in a body of their own, while its buttons stay in view below
// them.  (The file dialogs of Open, Save As and print-to-file opened
// 904 x 524 on an 800 x 600 screen, Open, Save and Cancel off the screen;
// the element editor was 953 x 669 in a 782 x 531 area, OK and Cancel
// behind the area's scroll bars.)
#pragma once

#include <QObject>
#include <QScrollArea>

class QMdiSubWindow;
class QVBoxLayout;

namespace qv::gui {

// A scroll area that asks for the whole size of the widget it holds (a
// plain QScrollArea caps its request at 36 x 24 lines), so that a window
// with room enough shows its body whole and without scroll bars, and that
// may be made as small as a few lines of it, its scroll bars reaching the
// rest.  It draws no frame or background of its own: the window's colour
// shows through.
class BodyScrollArea : public QScrollArea {
  Q_OBJECT
 public:
  explicit BodyScrollArea(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// The layout of a window whose controls may not fit its room: `body` (in a
// BodyScrollArea) takes the controls, `outer` the window's own vertical
// layout, to which the caller adds what stays in view below the body (the
// button row).
struct ScrolledBody {
  QWidget* body = nullptr;
  QVBoxLayout* outer = nullptr;
};
ScrolledBody MakeScrolledBody(QWidget& window);

// Fits a top-level window (a dialog, the main window in its normal state)
// into its screen's available area, its frame included (the frame the
// window manager gives it where it is known, else that of its parent's
// window, else a title bar above a border): at most that size, and (with
// `move`) moved inside it.  Does nothing to a window that lies inside that
// area already.
void FitOnScreen(QWidget& window, bool move = true);

// The next few moves and resizes of the top-level window (Qt centring a
// dialog on its parent as it shows, the window manager framing it or
// putting a restored window back) fit it on its screen again, so that it
// ends inside the available area, its title bar on the screen.  Done by
// DialogsOnScreen, which does it for every dialog it sees shown.
void FitOnScreenAsItSettles(QWidget& window);

// Fits an MDI sub-window into its area's visible part: at most that size,
// moved inside it.
void FitIntoArea(QMdiSubWindow& sub);

// Scrolls the sub-window's MDI area so that the sub-window lies in its
// visible part, its top-left corner (its title) first where it is larger:
// a window that Tile put below the area's foot, chosen from the Window
// menu or shown again, comes into view.
void ScrollIntoView(QMdiSubWindow& sub);

// Watches the application: every dialog the program shows (its own, and
// Qt's file, message, input, page set-up and colour dialogs) is fitted on
// its screen when it is shown and as it settles there, and so is every
// window marked by FitOnScreenAsItSettles.  An application-wide event
// filter: its owner destroys it before the windows it watches.
class DialogsOnScreen : public QObject {
 public:
  DialogsOnScreen();
  ~DialogsOnScreen() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qv::gui
