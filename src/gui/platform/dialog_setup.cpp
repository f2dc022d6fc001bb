/*
 * Holds the small construction steps the dialogs share: naming and titling a dialog with its
 * window flags, painting a widget's background, appending optionally named push buttons to a box
 * layout, and building an OK / Cancel / Help row. That row wires only Cancel, to reject, leaving
 * OK to the caller.
 */
#include "gui/platform/dialog_setup.h"

#include <QPalette>

namespace qv::gui {

void SetUpDialog(QDialog& dialog, const char* name, const QString& caption, Qt::WindowFlags flags) {
  if (name) dialog.setObjectName(name);
  dialog.setWindowTitle(caption);
  dialog.setWindowFlags(flags);
}

void SetBackground(QWidget& widget, const QColor& window, std::optional<QColor> text) {
  QPalette pal = widget.palette();
  pal.setColor(QPalette::Window, window);
  if (text) pal.setColor(QPalette::WindowText, *text);
  widget.setPalette(pal);
  // Without autoFillBackground a child widget does not paint its palette's Window colour, so the
  // colour would not show.
  widget.setAutoFillBackground(true);
}

QPushButton* AddButton(QBoxLayout* row, QWidget* parent, const char* caption, const char* name) {
  auto* b = new QPushButton(caption, parent);
  if (name) b->setObjectName(name);
  row->addWidget(b);
  return b;
}

DialogButtons AddDialogButtons(QBoxLayout* into, QDialog* dialog, QBoxLayout::Direction direction) {
  auto* row = new QBoxLayout(direction);
  DialogButtons b{AddButton(row, dialog, "&OK"), AddButton(row, dialog, "&Cancel"),
                  AddButton(row, dialog, "&Help"), row};
  b.ok->setDefault(true);
  // reject is virtual, so a dialog that overrides it gets its own version here.
  QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  into->addLayout(row);
  return b;
}

void SetEnabled(std::initializer_list<QWidget*> widgets, bool on) {
  for (QWidget* w : widgets) w->setEnabled(on);
}

}  // namespace qv::gui
