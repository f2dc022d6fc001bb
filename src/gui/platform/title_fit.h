// Room for a window's title.  A window manager draws the title in its own,
// often bold and larger, font between the window's icon and its buttons,
// and cuts a title that does not fit ("Qu…ane"): a small dialog is made
// wide enough for its whole title.
#pragma once

#include <QString>

class QDialog;

namespace qv::gui {

// The width in pixels a title bar needs to show `title` whole: the title in
// a bold font a tenth larger than the program's, and room for the icon and
// three buttons.
int TitleBarWidth(const QString& title);

// Makes the dialog (a message box, an input box) at least as wide as its
// title bar needs.  Called once its title and texts are set.
void FitTitle(QDialog& dialog);

}  // namespace qv::gui
