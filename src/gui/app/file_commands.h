// The File menu's design commands New, Open, Save and Save As with their
// dialogs, questions and messages, and the unsaved-changes question.  The
// file reading and writing themselves are core procedures (DesignFiles).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/host.h"

namespace qv::gui {

class MainWindow;

// How a reading ended.
enum class ReadOutcome {
  Complete,      // the whole file was read, through its trailing sections
  MainPartOnly,  // the design was read; the trailing part was absent or ended early
  WrongFormat,  // refused for its version marker; nothing changed
  Failed,       // the main part could not be read; the message was shown
};

// The core's design-file procedures.  Both report their own failures to
// the user.  Until the design-file core is connected, stand-ins are used:
// the writer reports that it cannot write and the reader accepts only the
// version marker check.
struct DesignFiles {
  std::function<ReadOutcome()> OpenFileProc;  // reads DesignPath
  // Writes DesignPath; the design counts as saved (ProbDef.Dirty 0) once
  // its main part is written.
  std::function<void()> SaveFileProc;
};

DesignFiles& Files();

// The file chooser requests: filter "Micromagnetics Data (*.zel)|*.zel|All
// Files (*.*)|*.*"; Save As with the default extension "zel" and the
// current path.
FileRequest OpenRequest();
FileRequest SaveAsRequest();

class FileCommands {
 public:
  explicit FileCommands(MainWindow& main) : main_(main) {}

  // 1 when the caller may go on (not dirty, or Yes), 0 on No.
  int16_t MyCancelProc();
  void mnunew_Click();
  void mnuopen_Click();
  void mnusave_Click();
  void mnusaveas_Click();

 private:
  void CloseDesignWindows(bool openOrder);
  void WriteDesign();
  MainWindow& main_;
};

}  // namespace qv::gui
