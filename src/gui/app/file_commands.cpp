#include "gui/app/file_commands.h"

#include "app/design_commands.h"
#include "editors/editor_state.h"
#include "gui/app/main_window.h"
#include "gui/view/device_window.h"
#include "model/program_state.h"
#include "model/surface_data.h"
#include "run/replay.h"
#include "run/run_hooks.h"

namespace qv::gui {

FileCommands::~FileCommands() {
  if (!bound_) return;
  FileHooks = FileCommandHooks{};
  EditorHooks.SetSaveMenus = nullptr;
  EditorHooks.SetSaveAsMenu = nullptr;
  RunUi.SetSaveMenusEnabled = nullptr;
  ReplayUi.SetSaveAsEnabled = nullptr;
}

void FileCommands::Bind() {
  bound_ = true;
  MainWindow* main = &main_;
  // The main window's own windows; the editors' windows (EditorWindows)
  // and the plot and results windows (ResultsWindows) bind the entries
  // that close and refresh them.
  FileHooks.CancelReplay = [] { frmMain::SScmdCancel_Click(); };  // acts only while enabled
  // The core closes every surface window of the design (their windows go
  // through SurfaceHooks.Closing) and clears CurSurfaceForm.
  FileHooks.UnloadSurfaces = [] { PSUnloadSurfaces(); };
  FileHooks.CloseDeviceWindow = [main] { main->deviceWindow()->RequestClose(); };
  FileHooks.MenuStateChanged = [main] { main->UpdateFileMenu(); };
  // Whoever enables or disables "&Save" and "S&ave As" sets the core's
  // state, which the main window then shows.
  EditorHooks.SetSaveMenus = [](bool save, bool saveAs) { SetSaveMenus(save, saveAs); };
  EditorHooks.SetSaveAsMenu = [](bool on) { SetSaveMenus(SaveMenuEnabled, on); };
  RunUi.SetSaveMenusEnabled = [](bool on) { SetSaveMenus(on, on); };
  ReplayUi.SetSaveAsEnabled = [](bool on) { SetSaveMenus(SaveMenuEnabled, on); };
}

int16_t FileCommands::MyCancelProc() { return qv::MyCancelProc(); }

void FileCommands::mnunew_Click() { NewCommand(); }

void FileCommands::mnuopen_Click() { OpenCommand(); }

void FileCommands::mnusave_Click() { SaveCommand(); }

void FileCommands::mnusaveas_Click() { SaveAsCommand(); }

}  // namespace qv::gui
