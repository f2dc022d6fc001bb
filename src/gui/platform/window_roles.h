// The parts child windows of the main window's MDI area play in their
// stacking.  The device window is the base the results windows (the plot
// windows, the surface windows, the results text) stand on: whatever the
// user presses or activates, and whatever the program raises, a results
// window stays above the device window, so that a click on the device
// window (its drawing, its title bar, a refused close during a run) never
// hides the plots a run opened beside or over it.  Every other window
// stacks as the user raises it.
//
// The base window is watched itself: every change of its place in the
// stacking (Qt's MDI area raises a window it activates, and raises it once
// more after the activation is announced, when it notes the window's new
// state) puts the results windows back above it at once.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <functional>
#include <vector>

namespace qv::gui {

enum class StackRole { Other, Base, AboveBase };

// A base window is watched from then on (above).
void SetStackRole(QMdiSubWindow* sub, StackRole role);
StackRole StackRoleOf(const QMdiSubWindow* sub);

// The parts of the base window that must stay reachable (its run controls),
// in pixels of the area's viewport; none when unset.
void SetBaseControls(std::function<std::vector<QRect>()> controls);
// Those parts now (none when unset).
std::vector<QRect> BaseControls();

// Puts every results window that stands under a base window just above
// the topmost base window, keeping their order among themselves and under
// the windows that already stood above the base.  A results window over
// the base window's controls (the device window maximised after its plots
// opened) stays under it: the controls come first.
void KeepAboveBase(QMdiArea* area);

// The results windows standing above the base window over its controls
// (the base fitted into a smaller area under them) go just under it: the
// run controls come first.
void UncoverBaseControls(QMdiArea* area);

// Raises sub, then KeepAboveBase.
void BringToFront(QMdiSubWindow* sub);

}  // namespace qv::gui
