// The problem-definition window's logic (frmProbDef): reset from the
// design, Accept, the unit and method switches, the description, and the
// group commands New, Edit, Clone and Delete, which open the group editor
// session (group_session.h).  The window keeps no state of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// After New and Open: closes the group editor (its question may keep it),
// clears Dirty and ScalesRestored, refills the list, selects the method,
// shows the description, disables the replay buttons, syncs the overlay
// check marks, remembers the replay buttons of a held recording, accepts.
void ResetProbDef();
// SScmdAccept_Click.
void ProbAccept();
// optMagUnits_Click(index): 0 S.I., 1 C.G.S.
void UnitSwitch(int16_t index);
// cboCalcMethod_Click: entry 0 "Static", any other "Dynamic"; byUser: chosen
// in the list (marks the design changed), not selected by the reset.
void MethodSwitch(int16_t entry, bool byUser = false);
// txtDesc_Change.
// byUser: typed (marks the design changed), not set by the reset.
void DescriptionChanged(const std::string& text, bool byUser = false);
// The calculation label for the design's method.
std::string CalcLabelText();

// The group commands; `selected` is the list's selected entry (-1 none).
// True when the group editor session was opened.
bool ProbNewGroup();
bool ProbEditGroup(int selected);
bool ProbCloneGroup(int selected);
// Delete also moves a parametric scan of a later group's element with its
// group, and clears one of the deleted group's element (with a notice).
void ProbDeleteGroup(int selected);
// lstDeviceGroups_DblClick: beep during a run, else Edit of the selection.
bool ProbListDoubleClick(int selected);
// SScmdSave_Click: a beep during a run, nothing else.
void ProbSave();
// SScmdClose_Click: true when the window is to be hidden.
bool ProbClose();
// SScmdEditShields_Click: true when the shields dialog may open.
bool ProbEditShields();

// New and Open ask this before they replace the design: the group editor's
// close question (the element editor's pending entry counts as a change).
bool EditorsMayClose();

// Titles of groups 0..NumGroups-1.
std::vector<std::string> GroupTitles();

}  // namespace qv
