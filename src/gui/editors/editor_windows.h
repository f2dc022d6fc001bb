// The device definition editors' windows and their binding: the problem
// window frmProbDef, the group editor Film and the element editor Layer,
// connected to the editors' core (its window hooks), to the main window
// (replay buttons, Save menus, overlay check marks), to the device window
// (caption, views, labels, drawing) and to the design-file commands
// (FileHooks: the problem window's refresh, the editors' close, the unit
// option, the close question).  Built once by the main window; taking it
// down unbinds everything it bound.
#pragma once

#include <cstdint>

#include "ui/hook.h"

namespace qv::gui {

class MainWindow;
class ProbDefWindow;
class GroupEditorWindow;
class ElementEditorWindow;

class EditorWindows {
 public:
  explicit EditorWindows(MainWindow& main);
  ~EditorWindows();
  EditorWindows(const EditorWindows&) = delete;
  EditorWindows& operator=(const EditorWindows&) = delete;

  ProbDefWindow* problem = nullptr;
  GroupEditorWindow* group = nullptr;
  ElementEditorWindow* element = nullptr;

  // The run control's lock of the method list and the unit frame.
  void LockProblemWindow(bool locked);
  // Renders every open editor again from the core.
  void Refresh();
  // The problem window's unit option checked by the design-file reader.
  void SelectUnitOption(int16_t cgsUnits);
  // New and Open: the editors' close question; false when refused.
  bool EditorsMayClose();

 private:
  void BindCore();
  MainWindow& main_;
  HookBindings hooks_;  // the core's links to the editors' windows, cleared when they go
};

}  // namespace qv::gui
