#include "gui/editors/editor_sub_window.h"

#include <QApplication>
#include <QMdiArea>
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
  ScrollIntoView(*sub_);  // where Tile may have put it below the area's foot
}

void EditorWindow::PlaceAtAreaTop() {
  if (!sub_) return;
  sub_->adjustSize();
  const int areaWidth = sub_->mdiArea() ? sub_->mdiArea()->viewport()->width() : 800;
  sub_->move(std::max(0, (areaWidth - sub_->width()) / 2), 0);
  FitIntoArea(*sub_);
}

bool EditorWindow::FocusGoesToClose(const QWidget* cancel) const {
  // The focus has gone where the press took it already.
  const QWidget* to = QApplication::focusWidget();
  return to == cancel || to == sub_ || to == this;
}

}  // namespace qv::gui
