#include "app/design_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <numbers>

#include "editors/problem_window.h"
#include "engine/device_preprocess.h"
#include "model/file_replace.h"
#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/text_io.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/window_place.h"
#include "run/replay.h"
#include "run/sim_dialog.h"
#include "ui/host.h"

namespace qv {

FileCommandHooks FileHooks;
bool SaveMenuEnabled = false;
bool SaveAsMenuEnabled = false;

namespace {

void UnloadSurfaces() {
  if (FileHooks.UnloadSurfaces) {
    FileHooks.UnloadSurfaces();
  } else {
    PSUnloadSurfaces();
  }
}

// The problem window reloaded and the problem accepted; without windows the
// editors' own reset.
void ResetProblem() {
  if (FileHooks.ResetProbDef) {
    FileHooks.ResetProbDef();
  } else {
    ResetProbDef();
  }
}

}  // namespace

void SetSaveMenus(bool save, bool saveAs) {
  if (save == SaveMenuEnabled && saveAs == SaveAsMenuEnabled) return;
  SaveMenuEnabled = save;
  SaveAsMenuEnabled = saveAs;
  FileHooks.MenuStateChanged();
}

int16_t MyCancelProc() {
  if (ProbDef.Dirty == 0) return 1;
  return host().AskYesNo("Current device is not saved. Proceed anyway?", "Attention!") ? 1 : 0;
}

namespace {

// The design may give way to a new or an opened one: no run (a beep), the
// user agrees to lose unsaved changes, and the open editors may close.
bool MayReplaceDesign() {
  if (RefuseUnlessIdle()) return false;
  if (MyCancelProc() == 0) return false;
  return !FileHooks.EditorsMayClose || FileHooks.EditorsMayClose();
}

}  // namespace

bool SaveFileProc() {
  if (RefuseUnlessIdle()) return false;
  DesignWriteResult written = WriteDesignFile(CaptureDesignFileData());
  std::string error = written.error;
  if (written.ok && WriteFileReplacing(DesignPath, written.bytes, &error)) {
    ProbDef.Dirty = 0;
    SetSaveMenus(false, SaveAsMenuEnabled);
    // A value that was not a number is written as 0 (the file stays
    // readable); the user learns which one.
    if (!written.nonFinite.empty())
      host().MsgBox(NonFiniteNotice("The design", written.nonFinite), "Warning",
                    MsgIcon::Exclamation, MsgButtons::Ok);
    return true;
  }
  host().MsgBox("Error saving design: \"" + error + "\"", "", MsgIcon::None, MsgButtons::Ok);
  return false;
}

namespace {

// The whole file at path, or the system's reason why it cannot be read.  A
// folder, a device or a pipe is refused before anything is read from it.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    reason = errno == ENOENT ? "File not found" : std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    reason = std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
    ::close(fd);
    return false;
  }
  bytes.clear();
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace

OpenResult ReadDesignFileAt(const std::string& path, DesignFileData& data) {
  OpenResult result;
  try {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, result.read.error)) return result;
    result.read = ReadDesignFile(bytes, data);
  } catch (const std::bad_alloc&) {
    result.read.outcome = DesignReadOutcome::kMainPartFailed;
    result.read.error = "Out of memory";
  } catch (const std::exception& e) {
    result.read.outcome = DesignReadOutcome::kMainPartFailed;
    result.read.error = e.what();
  }
  return result;
}

void InstallDesign(DesignFileData& data, const DesignReadResult& read) {
  const bool trailing = read.TrailingRead();
  ApplyDesignFileData(data, trailing);
  // The run settings of a file without trailing sections: those it was
  // read into (OpeningBase), a freshly started program's.
  if (!trailing) Run = data.Run;
  Run.FieldMag = 0;  // no file carries the working magnitude
  if (trailing) {
    // What the file leaves out of its run settings comes from what it
    // carries, not from the design open before: the Rotation ranges are
    // the ones stored, and the pulse time step is computed from the pulse
    // stored.  Then the stored run method's values become the working ones
    // as the settings dialog's OK makes them: the design runs as it ran
    // when it was saved (a Single at its field and angles, a Field Pulse
    // along its own angles), in the windows and headless alike.
    Run.RotPolarStart = Run.RotPolarStartSet;
    Run.RotPolarEnd = Run.RotPolarEndSet;
    Run.RotAzimStart = Run.RotAzimStartSet;
    Run.RotAzimEnd = Run.RotAzimEndSet;
    Run.PulseTimeStep = 0;
    TransferRunSettings();
  } else {
    ResetWorkingRun();  // a file without run settings: none chosen
  }
  FileHooks.SelectUnitOption(CGSUnits);
  if (FileHooks.ResetMotion) {
    FileHooks.ResetMotion();
  } else {
    ResetMotion();
  }
  if (read.outcome == DesignReadOutcome::kRead) SetSaveMenus(SaveMenuEnabled, true);
}

OpenResult OpenFileProc() {
  DesignFileData data = OpeningBase();
  OpenResult result = ReadDesignFileAt(DesignPath, data);
  if (result.MainPartRead()) InstallDesign(data, result.read);
  return result;
}

void SavePlotWinLayout() {
  if (!FileHooks.PlotWindowPlace) return;
  for (GroupRec& g : Groups(ProbDef)) {
    for (PlotDesc& p : g.Plots) {
      if (p.CurveOn == 0 || p.WinLoaded == 0) continue;
      auto rect = FileHooks.PlotWindowPlace(p.PlotWin);
      if (!rect) continue;
      p.WinTop = RoundClampInt16(rect->Top);
      p.WinWidth = RoundClampInt16(rect->Width);
      p.WinHeight = RoundClampInt16(rect->Height);
      p.WinLeft = static_cast<float>(rect->Left);
    }
  }
}

void NewCommand() {
  if (!MayReplaceDesign()) return;
  // A replay in progress ends first, whatever the animation strip shows:
  // its frames belong to the old design.
  EndReplay();
  FileHooks.CloseDeviceWindow();
  FileHooks.CloseElementEditor();
  FileHooks.CloseGroupEditor();
  FileHooks.UnloadAllGroupPlots();
  UnloadSurfaces();
  ForgetUserPlaces();  // the places the user gave the old design's windows
  FileHooks.CloseResultsWindow();
  GeometryChanged = -1;
  PlotsReinitPending = -1;
  ReplayInit = 0;
  NewProblem(ProbDef);
  ResetWorkingRun();                  // no run method chosen, no working field
  SetCalcMethod(ProbDef.CalcMethod);  // static again: DynamicCalc follows
  ResetProblem();
  FileHooks.ShowProbDefWindow();
  DesignPath.clear();
  SetSaveMenus(false, false);
  View.XScale = 1;
  View.ZScale = 1;
  View.ProjAngle = std::numbers::pi * 45.0 / 180.0;
}

OpenResult OpenDesignAt(const std::string& path) {
  // The file is read into a scratch design first.  A refused file changes
  // nothing: the design, its windows, its switches and DesignPath stay.
  DesignFileData data = OpeningBase();
  const OpenResult result = ReadDesignFileAt(path, data);
  if (result.MainPartRead()) OpenReadDesign(path, data, result.read);
  return result;
}

void OpenReadDesign(const std::string& path, DesignFileData& data, const DesignReadResult& read) {
  // A replay ends (whatever the animation strip shows), the previous
  // design's windows close, then the design read replaces it.
  DesignPath = path;
  EndReplay();
  FileHooks.UnloadAllGroupPlots();
  UnloadSurfaces();
  ForgetUserPlaces();
  FileHooks.CloseElementEditor();
  FileHooks.CloseGroupEditor();
  FileHooks.CloseDeviceWindow();
  FileHooks.CloseResultsWindow();
  // The file's own overlay flags and GeometryChanged replace these.
  ShowArrows = ShowCircuits = ShowPinning = ShowAniso = ShowAxes = 0;
  GeometryChanged = -1;
  PlotsReinitPending = -1;
  ReplayInit = 0;
  InstallDesign(data, read);
  ResetProblem();
}

std::string OpenRefusedText(const std::string& path, const std::string& reason) {
  return "The design file " + path + " could not be opened:\n" + reason +
         "\n\nThe design open before is unchanged.";
}

std::string EndedEarlyText(const std::string& path, const std::string& notice) {
  return "The design file " + path + " " + notice +
         "\n\nThe design opened with what the file holds; a Save writes it so.";
}

std::string WrongFormatText(const std::string& path) {
  return "Wrong input file format!\n\n" + path + "\n\nThe design open before is unchanged.";
}

void OpenCommand() {
  if (!MayReplaceDesign()) return;
  FileRequest request;
  request.filter = kDesignFilter;
  request.initialName = DesignPath;  // the dialog starts at the current design
  auto chosen = host().OpenFileName(request);
  if (!chosen) return;  // cancelled: nothing read, nothing changed
  const DesignReadResult read = OpenDesignAt(*chosen).read;
  if (read.outcome == DesignReadOutcome::kWrongFormat) {
    host().MsgBox(WrongFormatText(*chosen), "", MsgIcon::Exclamation, MsgButtons::Ok);
  } else if (!read.MainPartRead()) {
    host().MsgBox(OpenRefusedText(*chosen, read.error), "", MsgIcon::None, MsgButtons::Ok);
  } else if (!read.notice.empty()) {
    // The design opened; the user learns where its file ended.
    host().MsgBox(EndedEarlyText(*chosen, read.notice), "Warning", MsgIcon::Exclamation,
                  MsgButtons::Ok);
  }
}

void SaveCommand() {
  SavePlotWinLayout();
  if (DesignPath.empty()) {
    SaveAsCommand();
    return;
  }
  SaveFileProc();
}

void SaveAsCommand() {
  FileRequest request;
  request.filter = kDesignFilter;
  request.defaultExt = "zel";
  request.initialName = DesignPath;
  auto chosen = host().SaveFileName(request);
  if (!chosen) return;
  const std::string previousPath = DesignPath;
  DesignPath = *chosen;
  SavePlotWinLayout();
  if (!SaveFileProc()) DesignPath = previousPath;
}

}  // namespace qv
