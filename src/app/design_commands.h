// The design-file commands of the main window, without their windows: New,
// Open, Save and Save As, the unsaved-changes question, the file writer and
// reader around the design-file format, and the capture of the plot-window
// layouts.  Windows and other subsystems are reached through FileHooks;
// every hook does nothing until it is set (each window of the GUI binds the
// entries that reach it when it is built, and clears them when it goes).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/design.h"
#include "model/design_file.h"
#include "run/device_motion.h"  // ResetMotion, which the reader calls
#include "ui/hook.h"

namespace qv {

// Position and size of a plot window in screen units (twips).
struct PlotWindowRect {
  double Left = 0, Top = 0, Width = 0, Height = 0;
};

struct FileCommandHooks {
  Hook<void()> UnloadAllGroupPlots;  // close every plot window of every group
  Hook<void()> UnloadSurfaces;       // close the surface windows (unset: PSUnloadSurfaces)
  // The editors' close question, asked before New and Open replace the
  // design; false gives the command up (unset: nothing is asked).
  std::function<bool()> EditorsMayClose;
  Hook<void()> CloseElementEditor;
  Hook<void()> CloseGroupEditor;
  Hook<void()> CloseDeviceWindow;
  Hook<void()> CloseResultsWindow;
  // Reload the problem window and accept the problem (unset: the editors'
  // ResetProbDef).
  Hook<void()> ResetProbDef;
  Hook<void()> ShowProbDefWindow;
  Hook<void(int16_t cgsUnits)> SelectUnitOption;  // the problem window's unit option
  Hook<void()> ResetMotion;                       // unset: the built-in ResetMotion below
  std::function<std::optional<PlotWindowRect>(WinHandle)> PlotWindowPlace;  // of an open plot window
  Hook<void()> MenuStateChanged;  // SaveMenuEnabled / SaveAsMenuEnabled changed (SetSaveMenus)
};
extern FileCommandHooks FileHooks;

// Enabled state of the File menu's "&Save" (mnuSave) and "S&ave As"
// (mnuSaveAs); both start disabled.  Written only by SetSaveMenus.
extern bool SaveMenuEnabled;
extern bool SaveAsMenuEnabled;

// The one writer of the two states above: the file commands, the editors
// (EditorHooks.SetSaveMenus, SetSaveAsMenu), the run control
// (RunUi.SetSaveMenusEnabled) and the replay (ReplayUi.SetSaveAsEnabled)
// all set them here; FileHooks.MenuStateChanged is told when either
// changed, and the main window shows them.
void SetSaveMenus(bool save, bool saveAs);

// The design filter of the file dialogs.
inline constexpr const char* kDesignFilter = "Micromagnetics Data (*.zel)|*.zel|All Files (*.*)|*.*";

// 1 when the caller may go on (the design is clean, or the user answered
// Yes to "Current device is not saved. Proceed anyway?"), else 0.
int16_t MyCancelProc();

// Writes the whole design to DesignPath through a temporary file in the
// same folder, renamed over the target only once everything was written.
// On success ProbDef.Dirty becomes 0 and mnuSave is disabled.  On failure
// it shows "Error saving design: " with the description in double quotes
// and changes nothing else (the old file stays as it was).  Refused with a
// beep while a run is active (RunState not 0).  Returns true on success.
bool SaveFileProc();

struct OpenResult {
  // The reader's result: its outcome, the reason of a failure (error), where
  // the reading stopped and the notice of a file that ends inside a part of
  // its trailing sections.  A file that could not be read at all is a
  // main-part failure whose error gives the system's reason.
  DesignReadResult read;
  bool MainPartRead() const { return read.MainPartRead(); }
};

// Reads the design file at path into `data` (a scratch design holding the
// values to keep for whatever the file does not carry); nothing of the
// program changes.  A file that cannot be opened or read (not found,
// permission denied, a folder, out of memory, ...) is a main-part failure
// whose error gives the system's reason; no failure escapes as an
// exception.
OpenResult ReadDesignFileAt(const std::string& path, DesignFileData& data);

// Puts a design whose main part was read into the program: the design and
// the settings, the working magnitude 0, and, when the trailing settings
// were read, the stored run method's entered values made the working ones
// as the settings dialog's OK makes them (TransferRunSettings: a Single's
// field and angles, a Loop's or a Field Pulse's angles, a Rotation's
// field, ranges and start angles); else no run method chosen and the
// working angles 0.  Then the unit option, the device motion reset, and
// after a complete reading mnuSaveAs enabled.
void InstallDesign(DesignFileData& data, const DesignReadResult& read);

// Reads the design file at DesignPath and installs it when its main part
// was read.  Shows nothing: OpenCommand shows the messages.
OpenResult OpenFileProc();

// The Open command once the file is chosen: a refused file changes nothing
// (its outcome and reason are returned, nothing is shown); a file whose main
// part was read ends a replay, closes the previous design's windows,
// becomes DesignPath and replaces the design, and the problem is accepted.
OpenResult OpenDesignAt(const std::string& path);

// OpenDesignAt's second half, for a design whose main part was read into
// `data` (with the reader's result): a replay ends, the previous design's
// windows close, path becomes DesignPath, the design read replaces the one
// open, and the problem is accepted.
void OpenReadDesign(const std::string& path, DesignFileData& data, const DesignReadResult& read);

// The message of an Open the reader refused: the file, the reader's reason
// ("Count larger than the rest of the file (line 120)") and that the design
// open before is unchanged.
std::string OpenRefusedText(const std::string& path, const std::string& reason);
// The message of an Open whose file ends inside a part of its trailing
// sections: the file, the reader's notice ("ends early, at line 3403,
// inside the window layouts: ...") and what a Save then writes.
std::string EndedEarlyText(const std::string& path, const std::string& notice);
// The message of an Open whose file is no design file (its first line is no
// version marker taken): "Wrong input file format!", the file and that the
// design open before is unchanged.
std::string WrongFormatText(const std::string& path);

// Copies the position and size of every open plot window (wanted and
// loaded) into its PlotDesc, rounded to 16-bit integers and clamped to their
// range (the left edge as a 32-bit float).
void SavePlotWinLayout();

// The menu commands.
void NewCommand();     // "&New Problem"
void OpenCommand();    // "&Open"
void SaveCommand();    // "&Save"
void SaveAsCommand();  // "S&ave As"

}  // namespace qv
