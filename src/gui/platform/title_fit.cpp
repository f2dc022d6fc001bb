#include "gui/platform/title_fit.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>

namespace qv::gui {

int TitleBarWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.1);
  const int text = QFontMetrics(font).horizontalAdvance(title);
  // The icon and three buttons, each about as wide as the bar is high.
  const int bar = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight),
                           QFontMetrics(font).height() + 8);
  return text + 4 * bar + 16;
}

void FitTitle(QDialog& dialog) {
  // The standard dialogs size themselves from their layouts when shown (a
  // message box fixes its size), so the title's width goes into the layout:
  // an empty item as wide as the title bar needs, in a row of its own.
  // Asking for the size hint makes a dialog that builds its layout late
  // (the input box) build it now.
  (void)dialog.sizeHint();
  const int width = TitleBarWidth(dialog.windowTitle());
  auto* spacer = new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
  } else if (QLayout* layout = dialog.layout()) {
    layout->addItem(spacer);
  } else {
    delete spacer;
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), width));
  }
}

}  // namespace qv::gui
