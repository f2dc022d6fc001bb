#include "gui/editors/editor_sub_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv::gui {

QMdiSubWindow* AddEditorSubWindow(QMdiArea* area, QWidget* editor, const char* caption,
                                  QObject* closeFilter) {
  QMdiSubWindow* sub =
      area->addSubWindow(editor, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowCloseButtonHint);
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->setWindowTitle(caption);
  if (closeFilter) sub->installEventFilter(closeFilter);
  sub->hide();
  return sub;
}

}  // namespace qv::gui
