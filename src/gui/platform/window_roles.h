// The parts child windows of the main window's MDI area play in their
// stacking.  The device window is the base the results windows (the plot
// windows, the surface windows, the results text) stand on: whatever the
// user presses or activates, and whatever the program raises, a results
// window stays above the device window, so that a click on the device
// window (its drawing, its title bar, a refused close during a run) never
// hides the plots a run opened beside or over it.  Every other window
// stacks as the user raises it.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv::gui {

enum class StackRole { Other, Base, AboveBase };

void SetStackRole(QMdiSubWindow* sub, StackRole role);
StackRole StackRoleOf(const QMdiSubWindow* sub);

// Puts every results window that stands under a base window just above
// the topmost base window, keeping their order among themselves and under
// the windows that already stood above the base.
void KeepAboveBase(QMdiArea* area);

// Raises sub, then KeepAboveBase.
void BringToFront(QMdiSubWindow* sub);

}  // namespace qv::gui
