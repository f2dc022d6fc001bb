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
// is known, else those of its parent's window, and at least a title bar.
QMargins FrameMargins(const QWidget& window) {
  auto known = [](const QWidget& w) {
    const QRect g = w.geometry(), f = w.frameGeometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
  };
  QMargins m = known(window);
  if (m.isNull() && window.parentWidget()) m = known(*window.parentWidget()->window());
  const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
  m.setTop(std::max(m.top(), title));
  return m;
}

}  // namespace

void FitOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (window.parentWidget() && !window.isVisible()) screen = window.parentWidget()->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QMargins m = FrameMargins(window);
  const QSize margins(m.left() + m.right(), m.top() + m.bottom());
  const QRect frame = window.geometry().marginsAdded(m);
  QSize least = window.minimumSize();
  if (window.layout()) least = least.expandedTo(window.layout()->totalMinimumSize());
  const QRect fitted = FitFrameInto(frame, least + margins, room);
  if (fitted.size() != frame.size()) window.resize(fitted.size() - margins);
  // A dialog not placed by the program centres itself on its parent, inside
  // the screen, as it shows (after this); any other window is moved inside.
  if (qobject_cast<QDialog*>(&window) && !window.testAttribute(Qt::WA_Moved)) return;
  if (fitted.topLeft() != frame.topLeft()) window.move(fitted.topLeft());
}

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
  if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (!w->isWindow()) return false;
  const Qt::WindowType type = w->windowType();
  if (type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool) FitOnScreen(*w);
  return false;
}

}  // namespace qv::gui
