#include "gui/app/file_commands.h"

#include <fstream>

#include "gui/app/later_windows.h"
#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"

namespace qv::gui {

namespace {

constexpr const char* kDesignFilter = "Micromagnetics Data (*.zel)|*.zel|All Files (*.*)|*.*";

// Stand-in reader: checks the version marker only.
ReadOutcome StandInOpen() {
  std::ifstream in(DesignPath, std::ios::binary);
  std::string first;
  if (!in || !std::getline(in, first)) {
    host().MsgBox("Input past end of file", "", MsgIcon::None, MsgButtons::Ok);
    return ReadOutcome::Failed;
  }
  const double marker = LenientReading(first);
  const double accepted[] = {-3, -4, -10, -11, -20, -21, -22};
  bool ok = false;
  for (double a : accepted) ok = ok || std::nearbyint(marker) == a;
  if (!ok) {
    host().MsgBox("Wrong input file format!", "", MsgIcon::Exclamation, MsgButtons::Ok);
    return ReadOutcome::WrongFormat;
  }
  host().MsgBox("Error reading design: \"the design reader is not connected\"", "", MsgIcon::None,
                MsgButtons::Ok);
  return ReadOutcome::Failed;
}

void StandInSave() {
  host().MsgBox("Error saving design: \"the design writer is not connected\"", "", MsgIcon::None, MsgButtons::Ok);
}

}  // namespace

DesignFiles& Files() {
  static DesignFiles files{StandInOpen, StandInSave};
  return files;
}

FileRequest OpenRequest() { return FileRequest{"", kDesignFilter, "", ""}; }

FileRequest SaveAsRequest() { return FileRequest{"", kDesignFilter, "zel", DesignPath}; }

int16_t FileCommands::MyCancelProc() {
  int16_t result = 1;
  if (ProbDef.Dirty != 0) {
    if (!host().AskYesNo("Current device is not saved. Proceed anyway?", "Attention!")) result = 0;
  }
  return result;
}

void FileCommands::CloseDesignWindows(bool openOrder) {
  LaterWindows& w = Later();
  if (openOrder) {
    // Open: the replay stops first, then plots and surfaces, then the
    // editors, the device window and the results window.
    w.ReplayCancel();
    w.UnloadAllGroupPlots();
    w.PSUnloadSurfaces();
    w.CloseElementEditor();
    w.CloseGroupEditor();
    main_.deviceWindow()->RequestClose();
    w.CloseResultsWindow();
  } else {
    main_.deviceWindow()->RequestClose();
    w.CloseElementEditor();
    w.CloseGroupEditor();
    w.UnloadAllGroupPlots();
    w.PSUnloadSurfaces();
    w.CloseResultsWindow();
  }
}

void FileCommands::mnunew_Click() {
  if (RunState != kIdle) {
    host().Beep();
    return;
  }
  if (MyCancelProc() == 0) return;
  CloseDesignWindows(false);
  GeometryChanged = -1;
  PlotsReinitPending = -1;
  ReplayInit = 0;
  NewProblem(ProbDef);
  Later().ResetProbDef();
  Later().ShowProblemWindow();
  DesignPath.clear();
  main_.SetSaveEnabled(false);
  main_.SetSaveAsEnabled(false);
  View.XScale = 1;
  View.ZScale = 1;
  View.ProjAngle = Pi * 45.0 / 180.0;
}

void FileCommands::mnuopen_Click() {
  if (RunState != kIdle) {
    host().Beep();
    return;
  }
  if (MyCancelProc() == 0) return;
  const std::optional<std::string> chosen = host().OpenFileName(OpenRequest());
  if (!chosen) return;  // cancelled: nothing happens
  const std::string previousPath = DesignPath;
  DesignPath = *chosen;
  CloseDesignWindows(true);
  ShowArrows = ShowCircuits = ShowPinning = ShowAniso = ShowAxes = 0;
  GeometryChanged = -1;
  PlotsReinitPending = -1;
  ReplayInit = 0;
  const ReadOutcome outcome = Files().OpenFileProc();
  // A refused or unreadable file leaves the previous design and its path.
  if (outcome == ReadOutcome::WrongFormat || outcome == ReadOutcome::Failed) DesignPath = previousPath;
  if (outcome == ReadOutcome::Complete) main_.SetSaveAsEnabled(true);
  Later().ResetProbDef();
}

void FileCommands::mnusave_Click() {
  Later().SavePlotWinLayout();
  if (DesignPath.empty()) {
    mnusaveas_Click();
    return;
  }
  WriteDesign();
}

void FileCommands::mnusaveas_Click() {
  const std::optional<std::string> chosen = host().SaveFileName(SaveAsRequest());
  if (!chosen) return;  // cancelled: nothing is written
  DesignPath = *chosen;
  Later().SavePlotWinLayout();
  WriteDesign();
}

void FileCommands::WriteDesign() {
  Files().SaveFileProc();
  if (ProbDef.Dirty == 0) main_.SetSaveEnabled(false);
}

}  // namespace qv::gui
