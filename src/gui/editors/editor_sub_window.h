// The MDI sub-window of an editor window (the problem window, the group
// editor, the element editor): a title bar with the system menu and the
// close box, no minimise or maximise button; closing it hides the editor
// and keeps it.
#pragma once

class QMdiArea;
class QMdiSubWindow;
class QObject;
class QWidget;

namespace qv::gui {

// Adds `editor` to the area in its sub-window with the caption, hidden.
// `closeFilter` (when given) watches the sub-window's events, its close.
QMdiSubWindow* AddEditorSubWindow(QMdiArea* area, QWidget* editor, const char* caption,
                                  QObject* closeFilter = nullptr);

}  // namespace qv::gui
