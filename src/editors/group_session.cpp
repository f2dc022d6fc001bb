#include "editors/group_session.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "editors/editor_state.h"
#include "editors/element_session.h"
#include "editors/problem_window.h"
#include "editors/renumbering.h"
#include "model/model_events.h"
#include "model/model_ops.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "run/param_setup.h"
#include "ui/host.h"
#include "view/view_state.h"

namespace qv {

GroupSession GroupEdit;

namespace {

void SaveMenusByElements() {
  const bool on = EditGroup.NumElems > 0;
  EditorHooks.SetSaveMenus(on, on);
}

void Notice(const char* text) { host().MsgBox(text, "", MsgIcon::Exclamation, MsgButtons::Ok); }

// Whether the group to store equals the live group in every field but the
// modified mark, which the store clears.
bool SameButModifiedMark(const GroupRec& copy, const GroupRec& live) {
  GroupRec probe = copy;
  probe.Modified = live.Modified;
  return probe == live;
}

}  // namespace

void OpenGroupSession(int16_t mode, int16_t target, const std::string& caption,
                      const std::string& title) {
  GroupSession s;
  s.open = true;
  s.mode = mode;
  s.target = target;
  s.caption = caption;
  // Form_Load.
  if (!View.ScalesSet) {
    View.ProjAngle = 45 * Pi / 180;
    View.XScale = 1;
    View.ZScale = 1;
    View.ScalesSet = true;
  }
  s.okEnabled = true;
  s.commonCurrent = NumberText(EditGroup.CommonCurrent);
  s.title = title;
  if (!GroupTitleTextSet) {
    // The load runs before the title is filled in: the box still holds its
    // initial text.
    GroupTitleText = "Untitled";
    GroupTitleTextSet = true;
  }
  GroupEdit = s;
  // The copy starts as the group it copies: a structural change of an
  // earlier session that was cancelled does not count for this one.
  GroupStructureChanged = 0;
  SaveMenusByElements();
  // The element list.
  if (mode == kGroupEditNew) {
    GroupEdit.okEnabled = false;
  } else {
    for (const ElemRec& e : Elements(EditGroup)) {
      GroupEdit.heldBefore.push_back(static_cast<int>(GroupEdit.layerBox.size()));
      GroupEdit.layerBox.push_back(e.Name.str());
    }
    if (ElemsHeld(EditGroup) > 0) GroupEdit.selected = 0;
    GroupEdit.deleteEnabled = GroupEdit.editEnabled = GroupEdit.insertEnabled = true;
  }
  EditorHooks.RefreshProblemWindow();
}

bool GroupCancelProc() {
  if (EditGroup.Modified == 0 && !ElemEdit.open) return true;
  return host().AskYesNo(
      "All changes to group '" + GroupEdit.title + "' will be discarded! Do you want to continue ?",
      "Attention!");
}

bool UnloadGroupEditor() {
  if (!GroupEdit.open) return true;
  if ((!GroupEdit.layerBox.empty() || ElemEdit.open) && !GroupCancelProc()) {
    GroupEditorMayClose = 0;
    return false;
  }
  if (ElemEdit.open) ElementCancel();
  GroupEdit.open = false;
  // The element editor's OK and the editor's load switched the Save menus
  // by the working copy; without a store they follow the design again.
  EditorHooks.SetSaveMenus(ProbDef.NumGroups > 0 && ProbDef.Dirty != 0, ProbDef.NumGroups > 0);
  EditorHooks.RefreshProblemWindow();
  return true;
}

bool AddButton_Click() {
  if (RefuseWhileRunning()) {
    CloneElementPending = 0;  // a refused clone leaves no pending clone behind
    return false;
  }
  AddingElement = -1;
  InsertingElement = EditingElement = 0;
  return true;
}

bool InsertButton_Click() {
  if (RefuseWhileRunning()) return false;
  if (GroupEdit.selected < 0) return false;
  InsertingElement = -1;
  AddingElement = EditingElement = 0;
  CloneElementPending = 0;
  return true;
}

bool EditButton_Click() {
  if (RefuseWhileRunning()) return false;
  if (GroupEdit.selected < 0) {
    Notice("No item selected to edit");
    return false;
  }
  EditingElement = -1;
  AddingElement = InsertingElement = 0;
  CloneElementPending = 0;
  return true;
}

bool CloneButton_Click() {
  if (GroupEdit.selected < 0) {
    Notice("No item selected to clone!");
    return false;
  }
  CloneElementPending = -1;
  return AddButton_Click();
}

void SelectLayer(int index) {
  GroupEdit.selected =
      index >= 0 && index < static_cast<int>(GroupEdit.layerBox.size()) ? index : -1;
}

void LayerBox_GotFocus() {
  if (GroupEdit.layerBox.empty()) return;
  GroupEdit.okEnabled = GroupEdit.deleteEnabled = GroupEdit.editEnabled = GroupEdit.insertEnabled =
      true;
}

void DeleteButton_Click() {
  if (RefuseWhileRunning()) return;
  if (GroupEdit.selected < 0) {
    Notice("No item selected to delete");
    return;
  }
  if (host().AskYesNo("All data in the selected item will be lost! Do you want to continue ?",
                      "Warning!"))
    ProcDeleteLayer();
  SaveMenusByElements();
}

void DeleteData_Proceed() {
  if (RefuseWhileRunning()) return;
  if (GroupEdit.selected < 0) return;
  ProcDeleteLayer();
  SaveMenusByElements();
}

void ProcDeleteLayer() {
  EditGroup.Modified = -1;
  GroupStructureChanged = -1;
  GroupEdit.elementsChanged = true;
  const int elem = GroupEdit.selected;
  if (elem < 0) return;
  if (IsElementIndex(EditGroup, elem)) {
    ProcGCDelete(EditGroup, elem);
    ProcXCDelete(EditGroup, elem);
    EditGroup.Elements.erase(EditGroup.Elements.begin() + elem);
    EditGroup.NumElems = static_cast<int16_t>(EditGroup.NumElems - 1);
    EditGroup.Elements.resize(static_cast<std::size_t>(std::max<int>(EditGroup.NumElems, 0)));
    if (EditGroup.NumElems <= 0) {
      EditGroup.NumElems = 0;
      EditGroup.Elements.assign(1, ElemRec{});
    }
  }
  if (elem < static_cast<int>(GroupEdit.layerBox.size()))
    GroupEdit.layerBox.erase(GroupEdit.layerBox.begin() + elem);
  if (elem < static_cast<int>(GroupEdit.heldBefore.size()))
    GroupEdit.heldBefore.erase(GroupEdit.heldBefore.begin() + elem);
  EditorHooks.SetSaveAsMenu(true);
  if (GroupEdit.layerBox.empty()) {
    GroupEdit.selected = -1;
    GroupEdit.deleteEnabled = GroupEdit.editEnabled = GroupEdit.okEnabled =
        GroupEdit.insertEnabled = false;
  } else {
    GroupEdit.selected = static_cast<int>(GroupEdit.layerBox.size()) - 1;
    LayerBox_GotFocus();
  }
  EditGroup.Modified = -1;
}

void SetCircuitType(int16_t index) { EditGroup.CircuitType = index; }

LeaveOutcome CommonCurrentLeave(const std::string& text) {
  LeaveOutcome out{text, false, false};
  const std::optional<float> v = StrictReadingFloat(text);
  if (v && !EntryRefused(Bounded::GroupCommonCurrent, *v, CGSUnits, text)) {
    GroupEdit.commonCurrent = text;
    EditGroup.CommonCurrent = *v;
  } else {
    // Not a number, or past the single range ("1e40"): said as any other
    // refusal, with the range; the current held before stays.
    if (!v) RefuseUnreadEntry(Bounded::GroupCommonCurrent, text, CGSUnits);
    host().Beep();
    out.beep = out.refocus = true;
  }
  return out;
}

void TitleChanged(const std::string& text) { GroupEdit.title = text; }

void TitleLeave() {
  GroupTitleText = GroupEdit.title;
  GroupTitleTextSet = true;
}

void KeepRunOwnedFields(const GroupRec& live, GroupRec& copy, bool structureChanged) {
  CopyRunOwnedFields(live, copy);
  if (!structureChanged && live.NumElems == copy.NumElems) copy.Elements = live.Elements;
}

bool GroupOK() {
  if (RefuseWhileRunning()) return false;
  if (TrimBlanks(GroupEdit.title).empty()) {
    Notice("Device description needed!");
    return false;
  }
  EditorHooks.SetSaveMenus(true, true);
  const int16_t mode = GroupEdit.mode;
  if (mode == kGroupEditClone) {
    ClearPlotWinFlags(EditGroup);
    GroupStructureChanged = -1;
  }
  const bool structural = GroupStructureChanged != 0;
  if (structural) {
    ProbDef.Dirty = -1;
    GeometryChanged = -1;
    NotifyAnimationButtonsDisabled();
    ProbDef.RecordingExists = 0;
  }
  EditGroup.Title = GroupEdit.title;
  const GroupRec* live = mode == kGroupEditEdit ? GroupAt(ProbDef, GroupEdit.target) : nullptr;
  std::optional<std::string> scanNotice;
  if (live) {
    // A parametric scan of one of the group's elements follows its element;
    // one of an element deleted here is cleared, with a notice.
    std::vector<int> newIndexOf(static_cast<std::size_t>(ElemsHeld(*live)), -1);
    for (std::size_t j = 0; j < GroupEdit.heldBefore.size(); ++j) {
      const int before = GroupEdit.heldBefore[j];
      if (before >= 0 && before < static_cast<int>(newIndexOf.size()))
        newIndexOf[static_cast<std::size_t>(before)] = static_cast<int>(j);
    }
    scanNotice = ScanGroupElementsStored(GroupEdit.target, newIndexOf, GroupEdit.title);
    if (live->OriginX != EditGroup.OriginX || live->OriginY != EditGroup.OriginY ||
        live->OriginZ != EditGroup.OriginZ)
      GeometryChanged = -1;
    GroupRec copy = EditGroup;
    KeepRunOwnedFields(*live, copy, structural || GroupEdit.elementsChanged);
    ApplyCommonCurrent(copy);
    // Any value the store changes (the title, the current, the circuit, the
    // motion, an element) marks the design changed; a store that changes
    // none changes nothing.
    if (!SameButModifiedMark(copy, *live)) ProbDef.Dirty = -1;
    ReplaceGroup(ProbDef, copy, GroupEdit.target);
  } else {
    ProbDef.Dirty = -1;  // a new or cloned group
    ApplyCommonCurrent(EditGroup);
    GroupEditMode = mode;  // AppendGroup points a clone's couplings at its new index
    AppendGroup(ProbDef, EditGroup);
    // A coupling names a partner in its own group: point the new group's
    // couplings at the index it received, whatever the session expected.
    RenumGrpGCoupling(ProbDef, ProbDef.NumGroups - 1);
    RenumGrpXCoupling(ProbDef, ProbDef.NumGroups - 1);
  }
  EditGroup.Modified = 0;
  GroupEdit.open = false;
  EditorHooks.RefreshProblemWindow();
  ProbAccept();
  if (scanNotice) Notice(scanNotice->c_str());
  return true;
}

bool GroupCancel() {
  if (RefuseWhileRunning()) return false;
  GroupEditorMayClose = -1;
  return UnloadGroupEditor();
}

}  // namespace qv
