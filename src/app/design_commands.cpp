#include "app/design_commands.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <system_error>

#include "engine/device_preprocess.h"
#include "model/file_replace.h"
#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "ui/host.h"

namespace qv {

FileCommandHooks FileHooks;
bool SaveMenuEnabled = false;
bool SaveAsMenuEnabled = false;

namespace {

void Call(const std::function<void()>& f) {
  if (f) f();
}

void SetMenus(bool save, bool saveAs) {
  if (save == SaveMenuEnabled && saveAs == SaveAsMenuEnabled) return;
  SaveMenuEnabled = save;
  SaveAsMenuEnabled = saveAs;
  Call(FileHooks.MenuStateChanged);
}

void UnloadSurfaces() {
  if (FileHooks.UnloadSurfaces) {
    FileHooks.UnloadSurfaces();
  } else {
    CloseAllSurfaceWindows();
  }
}

}  // namespace

int16_t MyCancelProc() {
  if (ProbDef.Dirty == 0) return 1;
  return host().AskYesNo("Current device is not saved. Proceed anyway?", "Attention!") ? 1 : 0;
}

bool SaveFileProc() {
  if (RunState != kIdle) {
    host().Beep();
    return false;
  }
  DesignWriteResult written = WriteDesignFile(CaptureDesignFileData());
  std::string error = written.error;
  if (written.ok && WriteFileReplacing(DesignPath, written.bytes, &error)) {
    ProbDef.Dirty = 0;
    SetMenus(false, SaveAsMenuEnabled);
    return true;
  }
  host().MsgBox("Error saving design: \"" + error + "\"", "", MsgIcon::None, MsgButtons::Ok);
  return false;
}

OpenResult OpenFileProc() {
  OpenResult result;
  std::ifstream in(DesignPath, std::ios::binary);
  if (!in) {
    result.outcome = DesignReadOutcome::kMainPartFailed;
    result.description = "File not found";
    return result;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    result.outcome = DesignReadOutcome::kMainPartFailed;
    result.description = "Input error";
    return result;
  }

  DesignFileData data = CaptureDesignFileData();
  DesignReadResult read = ReadDesignFile(bytes, data);
  result.outcome = read.outcome;
  result.description = read.error;
  if (!read.MainPartRead()) return result;

  // Surface windows of the previous design are closed by Open before the
  // reading; those of the file are created now.
  ApplyDesignFileData(data, read.TrailingRead());
  if (FileHooks.SelectUnitOption) FileHooks.SelectUnitOption(CGSUnits);
  if (FileHooks.ResetMotion) {
    FileHooks.ResetMotion();
  } else {
    ResetMotion();
  }
  if (read.outcome == DesignReadOutcome::kRead) SetMenus(SaveMenuEnabled, true);
  return result;
}

void SavePlotWinLayout() {
  if (!FileHooks.PlotWindowPlace) return;
  const int ng = std::min<int>(ProbDef.NumGroups, static_cast<int>(ProbDef.Groups.size()));
  for (int g = 0; g < ng; ++g) {
    for (PlotDesc& p : ProbDef.Groups[static_cast<size_t>(g)].Plots) {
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

void ResetMotion() {
  const int ng = std::min<int>(ProbDef.NumGroups, static_cast<int>(ProbDef.Groups.size()));
  for (int g = 0; g < ng; ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<size_t>(g)];
    gr.OriginX = gr.StartX;
    gr.OriginY = gr.StartY;
    gr.OriginZ = gr.StartZ;
    gr.StepDX = gr.StepDY = gr.StepDZ = 0;
    gr.StepsLeft = gr.Legs.empty() ? 0 : gr.Legs[0].NumSteps;
    gr.CurLeg = 0;
    gr.LastLeg = static_cast<int32_t>(gr.Legs.size()) - 1;
    if (gr.LastLeg < 0) gr.LastLeg = 0;
  }
  PlaceElements();
}

void NewCommand() {
  if (RunState != kIdle) {
    host().Beep();
    return;
  }
  if (MyCancelProc() == 0) return;
  if (FileHooks.EditorsMayClose && !FileHooks.EditorsMayClose()) return;
  Call(FileHooks.CloseDeviceWindow);
  Call(FileHooks.CloseElementEditor);
  Call(FileHooks.CloseGroupEditor);
  Call(FileHooks.UnloadAllGroupPlots);
  UnloadSurfaces();
  Call(FileHooks.CloseResultsWindow);
  GeometryChanged = -1;
  PlotsReinitPending = -1;
  ReplayInit = 0;
  NewProblem(ProbDef);
  Call(FileHooks.ResetProbDef);
  Call(FileHooks.ShowProbDefWindow);
  DesignPath.clear();
  SetMenus(false, false);
  View.XScale = 1;
  View.ZScale = 1;
  View.ProjAngle = std::numbers::pi * 45.0 / 180.0;
}

void OpenCommand() {
  if (RunState != kIdle) {
    host().Beep();
    return;
  }
  if (MyCancelProc() == 0) return;
  if (FileHooks.EditorsMayClose && !FileHooks.EditorsMayClose()) return;
  FileRequest request;
  request.filter = kDesignFilter;
  auto chosen = host().OpenFileName(request);
  if (!chosen) return;  // cancelled: nothing read, nothing changed
  const std::string previousPath = DesignPath;
  DesignPath = *chosen;

  Call(FileHooks.CancelReplay);
  Call(FileHooks.UnloadAllGroupPlots);
  UnloadSurfaces();
  Call(FileHooks.CloseElementEditor);
  Call(FileHooks.CloseGroupEditor);
  Call(FileHooks.CloseDeviceWindow);
  Call(FileHooks.CloseResultsWindow);

  const int16_t before[] = {ShowArrows, ShowCircuits, ShowPinning, ShowAniso, ShowAxes,
                            GeometryChanged, PlotsReinitPending, ReplayInit};
  ShowArrows = ShowCircuits = ShowPinning = ShowAniso = ShowAxes = 0;
  GeometryChanged = -1;
  PlotsReinitPending = -1;
  ReplayInit = 0;

  OpenResult result = OpenFileProc();
  const bool kept = !(result.outcome == DesignReadOutcome::kRead ||
                      result.outcome == DesignReadOutcome::kOlderLayout ||
                      result.outcome == DesignReadOutcome::kTrailingStopped);
  const int16_t dirty = ProbDef.Dirty;
  switch (result.outcome) {
    case DesignReadOutcome::kWrongFormat:
      host().MsgBox("Wrong input file format!", "", MsgIcon::Exclamation, MsgButtons::Ok);
      DesignPath = previousPath;
      break;
    case DesignReadOutcome::kMainPartFailed:
      // The design stays as it was before Open, and so do its switches.
      host().MsgBox(result.description, "", MsgIcon::None, MsgButtons::Ok);
      DesignPath = previousPath;
      ShowArrows = before[0], ShowCircuits = before[1], ShowPinning = before[2];
      ShowAniso = before[3], ShowAxes = before[4];
      GeometryChanged = before[5], PlotsReinitPending = before[6], ReplayInit = before[7];
      break;
    default:
      break;
  }
  Call(FileHooks.ResetProbDef);
  // A design kept because the file was refused keeps its unsaved changes.
  if (kept) ProbDef.Dirty = dirty;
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
