// The File menu's design commands New, Open, Save and Save As.  The
// commands themselves, with their questions, dialogs and messages, are the
// design-file core's (app/design_commands.h); this binds them to the main
// window: its "&Save" and "S&ave As" items follow the core's menu state
// (every hook that switches them, the editors', the run control's and the
// replay's, sets that state through qv::SetSaveMenus), and the core's
// window hooks close and refresh the windows.
#pragma once

#include <cstdint>

#include "ui/hook.h"

namespace qv::gui {

class MainWindow;

class FileCommands {
 public:
  explicit FileCommands(MainWindow& main) : main_(main) {}

  // Sets the core's file-command hooks to this main window's windows
  // (cleared again when this goes).
  void Bind();

  // 1 when the caller may go on (not dirty, or Yes), 0 on No.
  int16_t MyCancelProc();
  void mnunew_Click();
  void mnuopen_Click();
  void mnusave_Click();
  void mnusaveas_Click();

 private:
  MainWindow& main_;
  HookBindings hooks_;
};

}  // namespace qv::gui
