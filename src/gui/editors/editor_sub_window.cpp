#include "gui/editors/editor_sub_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "gui/platform/window_fit.h"

namespace qv::gui {

void EditorWindow::AttachSubWindow(QMdiArea* area, const char* caption, bool watchClose) {
  sub_ = area->addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowCloseButtonHint);
  sub_->setAttribute(Qt::WA_DeleteOnClose, false);
  sub_->setWindowTitle(caption);
  if (watchClose) sub_->installEventFilter(this);
  sub_->hide();
}

void EditorWindow::ShowSubWindow() {
  if (!sub_) return;
  show();
  sub_->show();
  sub_->raise();
  ScrollIntoView(*sub_);  // where Tile or its placing put it past the area's edge
}

void EditorWindow::PlaceClearOfControls() {
  if (!sub_) return;
  sub_->adjustSize();
  const QMdiArea* area = sub_->mdiArea();
  if (!area) return;
  const QSize whole = sub_->size();
  const QSize least = sub_->minimumSizeHint().expandedTo(sub_->minimumSize());
  const QSize view = area->viewport()->size();
  const std::vector<AreaRect> keepClear = keepClear_ ? keepClear_() : std::vector<AreaRect>{};
  auto placeIn = [&](QSize room) {
    const QSize size = whole.boundedTo(room).expandedTo(least);
    const AreaRect wanted{std::max(0, (view.width() - size.width()) / 2), 0, size.width(),
                          size.height()};
    return PlaceClearOf(wanted, size.width(), size.height(), view.width(), view.height(),
                        keepClear);
  };
  AreaRect place = placeIn(view);
  // Past the right edge the area's horizontal scroll bar comes, past the
  // foot its vertical one: it is sized for the view they leave.
  const bool pastRight = place.right() > view.width(), pastFoot = place.bottom() > view.height();
  if (pastRight || pastFoot) {
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    QSize room = view;
    if (pastRight && !area->horizontalScrollBar()->isVisible()) room.rheight() -= bar;
    if (pastFoot && !area->verticalScrollBar()->isVisible()) room.rwidth() -= bar;
    place = placeIn(room);
  }
  sub_->setGeometry(place.left, place.top, place.width, place.height);
  // Scrolled to as it shows (ShowSubWindow), and once more when the scroll
  // bars its place brings have come.
  if (pastRight || pastFoot)
    QTimer::singleShot(0, sub_, [sub = sub_] {
      if (sub) ScrollIntoView(*sub);
    });
}

bool EditorWindow::FocusGoesToClose(const QWidget* cancel) const {
  // The focus has gone where the press took it already.
  const QWidget* to = QApplication::focusWidget();
  return to == cancel || to == sub_ || to == this;
}

}  // namespace qv::gui
