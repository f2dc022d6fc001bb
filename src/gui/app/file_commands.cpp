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

void FileCommands::Bind() {
  MainWindow* main = &main_;
  // The main window's own windows; the editors' windows (EditorWindows)
  // and the plot and results windows (ResultsWindows) bind the entries
  // that close and refresh them.
  // The core closes every surface window of the design (their windows go
  // through SurfaceHooks.Closing) and clears CurSurfaceForm.
  hooks_.Bind(FileHooks.UnloadSurfaces, [] { PSUnloadSurfaces(); });
  hooks_.Bind(FileHooks.CloseDeviceWindow, [main] { main->deviceWindow()->RequestClose(); });
  hooks_.Bind(FileHooks.MenuStateChanged, [main] { main->UpdateFileMenu(); });
  // Whoever enables or disables "&Save" and "S&ave As" sets the core's
  // state, which the main window then shows.
  hooks_.Bind(EditorHooks.SetSaveMenus, [](bool save, bool saveAs) { SetSaveMenus(save, saveAs); });
  hooks_.Bind(EditorHooks.SetSaveAsMenu, [](bool on) { SetSaveMenus(SaveMenuEnabled, on); });
  hooks_.Bind(RunUi.SetSaveMenusEnabled, [](bool on) { SetSaveMenus(on, on); });
  hooks_.Bind(ReplayUi.SetSaveAsEnabled, [](bool on) { SetSaveMenus(SaveMenuEnabled, on); });
}

int16_t FileCommands::MyCancelProc() { return qv::MyCancelProc(); }

void FileCommands::mnunew_Click() { NewCommand(); }

void FileCommands::mnuopen_Click() { OpenCommand(); }

void FileCommands::mnusave_Click() { SaveCommand(); }

void FileCommands::mnusaveas_Click() { SaveAsCommand(); }

}  // namespace qv::gui
