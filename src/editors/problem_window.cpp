#include "editors/problem_window.h"

#include <optional>
#include <string>

#include "editors/editor_state.h"
#include "editors/element_session.h"
#include "editors/group_session.h"
#include "editors/renumbering.h"
#include "engine/device_preprocess.h"
#include "engine/sim_time.h"
#include "model/model_events.h"
#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_drivers.h"
#include "results/plot_windows.h"
#include "run/param_setup.h"
#include "run/replay.h"
#include "ui/host.h"
#include "view/field_controls.h"
#include "view/field_views.h"
#include "view/view_state.h"

namespace qv {

namespace {

std::string EntryText(int i) { return ProbDef.Groups[static_cast<std::size_t>(i)].Title; }

// Opening the group editor: the open editor is unloaded first; its refusal
// ends the command with nothing changed, the open session included.
bool EditorMayReopen() {
  GroupEditorMayClose = -1;
  return UnloadGroupEditor();
}

void Scale(double& v, double f) { v *= f; }

}  // namespace

std::vector<std::string> GroupTitles() {
  std::vector<std::string> t;
  for (int i = 0; i < GroupsHeld(ProbDef); ++i) t.push_back(EntryText(i));
  return t;
}

std::string CalcLabelText() {
  if (ProbDef.CalcMethod == kCalcStatic) return "[Static Calculation]";
  return "[Dynamic Calculation]: Total time (0.01 ns) = " + FormatGeneral(SimTime * 100.0f);
}

void ResetProbDef() {
  if (GroupEdit.open) {
    GroupEditorMayClose = -1;
    UnloadGroupEditor();  // a refusal keeps the editor; the reset goes on
  }
  ProbDef.Dirty = 0;
  ProbDef.ScalesRestored = 0;
  NotifyGroupListChanged(ProbDef);
  MethodSwitch(ProbDef.CalcMethod);
  EditorHooks.RefreshProblemWindow();
  NotifyAnimationButtonsDisabled();
  // The replay mode button names the mode of the new or opened design.
  ShowReplayMode();
  EditorHooks.SyncShowMenus();
  if (ProbDef.RecordingExists != 0 && Run.ParamScanOn == 0) {
    FwdEnabled = RecordingPlayable() ? -1 : 0;  // a recording without frames offers no play
    BackEnabled = 0;
  }
  ProbAccept();
}

void ProbAccept() {
  if (RefuseUnlessIdle()) return;
  if (ProbDef.NumGroups <= 0) {
    EditorHooks.ClearDevicePicture();
    return;
  }
  // Read before showing: showing the window may mark it shown.
  const bool firstShowing = View.DeviceWindowShown == 0;
  const bool visible = EditorHooks.DeviceWindowVisible ? EditorHooks.DeviceWindowVisible() : false;
  EditorHooks.ShowDeviceWindow(!visible);
  if (firstShowing) {
    View.ViewDir = kViewFront;
    EditorHooks.SelectFrontViewButton();
  }
  if (ProbDef.RecordingExists != 0 && Run.ParamScanOn == 0) EditorHooks.EnableReplayButtons();
  PlaceElements();
  RecalcGroupData();
  RunState = kIdle;
  EditorHooks.DrawAndZoomOut();
  // The description without the blanks that pad it to its 50 characters.
  EditorHooks.SetDeviceCaption(TrimBlanks(ProbDef.Desc.str()));
  View.DeviceWindowShown = 1;
  EditorHooks.SetScaleCaption(ScaleCaption());
  GroupStructureChanged = 0;
}

void UnitSwitch(int16_t index) {
  CGSUnits = index;
  EditorHooks.ShowMagnitudeLabels(index);
  double f = 0;
  if (index == 0 && PrevCGSUnits == 1)
    f = KAmPerOe;
  else if (index == 1 && PrevCGSUnits == 0)
    f = OePerKAm;
  else
    return;
  Scale(Run.FieldMag, f);
  // The field scale and the magnitude read-out by the factor the values
  // take, so the read-out and the settings dialog's boxes agree.
  EditorHooks.RescaleFieldDisplays(f);
  Scale(Run.LoopHMaxSet, f);
  Scale(Run.LoopHMinSet, f);
  Scale(Run.LoopHMax, f);
  Scale(Run.LoopHMin, f);
  Scale(Run.SingleHSet, f);
  if (Run.RotHSet) Run.RotHSet = *Run.RotHSet * f;
  HToOe = index == 0 ? OePerKAm : 1.0f;
  FieldScaleConverted();
  DrawAzimNew();
  if (index == 0)
    RescalePlotsToSI();
  else
    RescalePlotsToCGS();
  RecaptionAllPlots(CGSUnits);
  PrevCGSUnits = CGSUnits;
}

void MethodSwitch(int16_t entry, bool byUser) {
  if (RefuseWhileRunning()) return;
  const int16_t before = ProbDef.CalcMethod;
  if (entry == 0) {
    SetCalcMethod(kCalcStatic);
  } else {
    SetCalcMethod(kCalcDynamic);
    SimTime = 0;
  }
  if (byUser && before != ProbDef.CalcMethod) ProbDef.Dirty = -1;
  EditorHooks.SetCalcLabel(CalcLabelText());
}

void DescriptionChanged(const std::string& text, bool byUser) {
  const FixedText<50> before = ProbDef.Desc;
  ProbDef.Desc = text;
  if (byUser && !(before == ProbDef.Desc)) ProbDef.Dirty = -1;
}

bool ProbNewGroup() {
  if (RefuseUnlessIdle()) return false;
  const std::string answer =
      host().InputBox("Enter Device Group Name:", "Group Name definition...",
                      "(Noname" + std::to_string(ProbDef.NumGroups + 1) + ")");
  const std::string name = TrimBlanks(answer);
  if (name.empty()) return false;
  if (!EditorMayReopen()) return false;
  GroupEditMode = kGroupEditNew;
  CurGroup = ProbDef.NumGroups;
  EditGroup = GroupRec{};  // circuit "Parallel" and every kept field blank before NewGroup
  NewGroup(EditGroup);
  OpenGroupSession(kGroupEditNew, CurGroup, "Device Group Editor", name);
  return true;
}

namespace {

bool OpenCopy(int selected, int16_t mode) {
  if (RefuseUnlessIdle()) return false;
  if (!IsGroupIndex(ProbDef, selected)) {
    host().MsgBox(mode == kGroupEditEdit ? "No device selected!" : "No item selected to clone!", "",
                  MsgIcon::Exclamation, MsgButtons::Ok);
    return false;
  }
  if (!EditorMayReopen()) return false;
  GroupEditMode = mode;
  CurGroup = static_cast<int16_t>(selected);
  EditGroup = ProbDef.Groups[static_cast<std::size_t>(selected)];
  // The copy is unchanged as the session begins, whatever modified mark
  // the group holds (a design file may carry one): Cancel asks only after a
  // change made in this session.
  EditGroup.Modified = 0;
  const std::string caption = (mode == kGroupEditClone ? "Copy of " : "") + EntryText(selected);
  const int16_t target =
      mode == kGroupEditClone ? ProbDef.NumGroups : static_cast<int16_t>(selected);
  OpenGroupSession(mode, target, caption, TrimBlanks(caption));
  return true;
}

}  // namespace

bool ProbEditGroup(int selected) { return OpenCopy(selected, kGroupEditEdit); }
bool ProbCloneGroup(int selected) { return OpenCopy(selected, kGroupEditClone); }

bool ProbListDoubleClick(int selected) {
  if (RefuseWhileRunning()) return false;
  if (selected < 0) return false;
  return ProbEditGroup(selected);
}

void ProbDeleteGroup(int selected) {
  if (RefuseUnlessIdle()) return;
  if (!IsGroupIndex(ProbDef, selected)) return;
  if (!host().AskYesNo("Device group '" + EntryText(selected) +
                           "' and all its components will be deleted! Do you want to continue ?",
                       "Warning!"))
    return;
  if (!EditorMayReopen()) return;
  const std::string title = EntryText(selected);
  CurGroup = static_cast<int16_t>(selected);
  ProbDef.Groups.erase(ProbDef.Groups.begin() + selected);
  ProbDef.NumGroups = static_cast<int16_t>(ProbDef.NumGroups - 1);
  if (ProbDef.NumGroups <= 0) {
    ProbDef.NumGroups = 0;
    ProbDef.Groups.assign(1, GroupRec{});
  }
  // The groups after it moved down: every plot window is bound again to the
  // group that holds it, and the deleted group's windows close.
  RekeyPlotWindows();
  DropGroupUserPlaces(selected);
  NotifyGroupListChanged(ProbDef);
  if (ProbDef.NumGroups == 0) EditorHooks.SetSaveMenus(false, false);
  GeometryChanged = -1;
  ProbDef.Dirty = -1;
  DelRenumGrpGCoupling(ProbDef, selected);
  DelRenumGrpXCoupling(ProbDef, selected);
  // A parametric scan of an element after it follows its group; one of
  // the deleted group's element is cleared, and the user told.
  const std::optional<std::string> scanNotice = ScanGroupDeleted(selected, title);
  ProbAccept();
  if (scanNotice) host().MsgBox(*scanNotice, "", MsgIcon::Exclamation, MsgButtons::Ok);
}

void ProbSave() { RefuseUnlessIdle(); }

bool ProbClose() { return !RefuseUnlessIdle(); }

bool ProbEditShields() { return !RefuseWhileRunning(); }

bool EditorsMayClose() {
  GroupEditorMayClose = -1;
  return UnloadGroupEditor();
}

}  // namespace qv
