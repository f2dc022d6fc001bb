#include "gui/platform/window_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "results/window_place.h"

namespace qv::gui {

BodyScrollArea::BodyScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  viewport()->setAutoFillBackground(false);
}

QSize BodyScrollArea::sizeHint() const {
  if (!widget()) return QScrollArea::sizeHint();
  const int f = 2 * frameWidth();
  const QWidget* w = widget();
  return w->sizeHint().expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize()) + QSize(f, f);
}

QSize BodyScrollArea::minimumSizeHint() const {
  // A few lines of the body, with room for both scroll bars.
  const QSize whole = sizeHint();
  const int line = fontMetrics().height();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return {std::min(whole.width(), 12 * line + bar), std::min(whole.height(), 4 * line + bar)};
}

ScrolledBody MakeScrolledBody(QWidget& window) {
  ScrolledBody out;
  out.outer = new QVBoxLayout(&window);
  auto* scroll = new BodyScrollArea(&window);
  out.body = new QWidget;
  scroll->setWidget(out.body);
  out.body->setAutoFillBackground(false);  // the window's colour shows through
  out.outer->addWidget(scroll, 1);
  return out;
}

namespace {

// The frame `frame` (a window's outer rectangle) fitted into `room`
// (FitFrameIntoArea), `least` the frame's least size.
QRect FitFrameInto(const QRect& frame, const QSize& least, const QRect& room) {
  const AreaRect r = FitFrameIntoArea(
      {frame.left() - room.left(), frame.top() - room.top(), frame.width(), frame.height()},
      least.width(), least.height(), room.width(), room.height());
  return {room.left() + r.left, room.top() + r.top, r.width, r.height};
}

// The margins of a top-level window's frame: the window manager's where it
// is known; else those of its parent's window, at least a title bar's
// height at the top; else a title bar above a border.
QMargins FrameMargins(const QWidget& window) {
  auto known = [](const QWidget& w) {
    const QRect g = w.geometry(), f = w.frameGeometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
  };
  QMargins m = known(window);
  if (!m.isNull()) return m;
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  if (window.parentWidget()) m = known(*window.parentWidget()->window());
  if (m.isNull()) {
    const int border = std::max(window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth), 1);
    m = QMargins(border, title + border, border, border);
  }
  m.setTop(std::max(m.top(), title));
  return m;
}

// The property of a top-level window that counts the fits still to try as
// it moves (the window manager framing it, Qt centring a dialog).
constexpr const char* kFitsLeft = "qvFitsLeft";

}  // namespace

void FitOnScreen(QWidget& window, bool move) {
  const QScreen* screen = window.screen();
  if (window.parentWidget() && !window.isVisible()) screen = window.parentWidget()->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QMargins m = FrameMargins(window);
  const QRect frame = window.geometry().marginsAdded(m);
  QSize least = window.minimumSize();
  if (window.layout()) least = least.expandedTo(window.layout()->totalMinimumSize());
  const QSize margins(m.left() + m.right(), m.top() + m.bottom());
  const QRect fitted = FitFrameInto(frame, least + margins, room);
  if (fitted == frame) return;
  // The window's own rectangle inside the frame: its place holds before the
  // window manager has framed it too.
  const QRect inside = fitted.marginsRemoved(m);
  if (move)
    window.setGeometry(inside);
  else if (inside.size() != window.size())
    window.resize(inside.size());
}

void FitOnScreenAsItSettles(QWidget& window) { window.setProperty(kFitsLeft, 3); }

void FitIntoArea(QMdiSubWindow& sub) {
  const QMdiArea* area = sub.mdiArea();
  if (!area) return;
  const QRect room(QPoint(0, 0), area->viewport()->size());
  const QSize least = sub.minimumSizeHint().expandedTo(sub.minimumSize());
  const QRect fitted = FitFrameInto(sub.geometry(), least, room);
  if (fitted != sub.geometry()) sub.setGeometry(fitted);
}

void ScrollIntoView(QMdiSubWindow& sub) {
  QMdiArea* area = sub.mdiArea();
  if (!area || !sub.isVisible()) return;
  const QRect visible = area->viewport()->rect();
  const QRect g = sub.geometry();
  const int dx = ScrollToShow(g.left(), g.left() + g.width(), visible.width());
  const int dy = ScrollToShow(g.top(), g.top() + g.height(), visible.height());
  if (dx != 0) area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + dx);
  if (dy != 0) area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
}

DialogsOnScreen::DialogsOnScreen() { qApp->installEventFilter(this); }

DialogsOnScreen::~DialogsOnScreen() { qApp->removeEventFilter(this); }

bool DialogsOnScreen::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type e = event->type();
  if ((e != QEvent::Show && e != QEvent::Move && e != QEvent::Resize) || !watched->isWidgetType())
    return false;
  auto* w = static_cast<QWidget*>(watched);
  if (!w->isWindow()) return false;
  if (e == QEvent::Show) {
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Dialog && type != Qt::Sheet && type != Qt::Tool) return false;
    // Its size now; its place once it has one: a dialog the program has not
    // placed centres itself on its parent as it shows (after this), and
    // the window manager frames it later.
    const bool placed = !qobject_cast<QDialog*>(w) || w->testAttribute(Qt::WA_Moved);
    FitOnScreen(*w, placed);
    FitOnScreenAsItSettles(*w);
    return false;
  }
  // Moved or resized while it settles: inside the screen, its frame too.
  const int left = w->property(kFitsLeft).toInt();
  if (left <= 0 || !w->isVisible() ||
      (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    return false;
  w->setProperty(kFitsLeft, left - 1);
  FitOnScreen(*w, true);
  return false;
}

}  // namespace qv::gui
