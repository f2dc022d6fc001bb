// What the program's dialogs share when they are built: the control name,
// caption and border style, a filled background colour, named push buttons
// added to a row, the settings dialogs' OK / Cancel / Help row, and the
// enabled state of controls that go together.
#pragma once

#include <QBoxLayout>
#include <QColor>
#include <QDialog>
#include <QPushButton>
#include <initializer_list>
#include <optional>

namespace qv::gui {

// Border styles: a fixed dialog border (title bar with a close box, no
// minimise or maximise button, not resizable), and a tool window's.
inline constexpr Qt::WindowFlags kFixedDialog =
    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
inline constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The control name (none when null), the caption and the border style.
void SetUpDialog(QDialog& dialog, const char* name, const QString& caption, Qt::WindowFlags flags);

// Fills the widget's background with a colour (the window text in `text`
// when given).
void SetBackground(QWidget& widget, const QColor& window, std::optional<QColor> text = std::nullopt);

// A push button of `parent` with a caption and a control name (none when
// null), added to the end of `row`.
QPushButton* AddButton(QBoxLayout* row, QWidget* parent, const char* caption, const char* name = nullptr);

// The OK, Cancel and Help buttons of a settings dialog, in a new row (or
// column) added to `into`, in that order: OK is the default button, Cancel
// rejects the dialog (its reject(), which a dialog may override), Help has
// no reaction.  The dialog connects OK.
struct DialogButtons {
  QPushButton* ok;
  QPushButton* cancel;
  QPushButton* help;
  QBoxLayout* row;
};

DialogButtons AddDialogButtons(QBoxLayout* into, QDialog* dialog, QBoxLayout::Direction direction);

// Enables or disables controls that go together (a label and its box).
void SetEnabled(std::initializer_list<QWidget*> widgets, bool on);

}  // namespace qv::gui
