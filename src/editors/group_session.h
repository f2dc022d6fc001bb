// The device-group editor's logic (window Film): one edit session on the
// working copy EditGroup.  The session remembers the mode and the index of
// the group it edits when it opens, so later changes of CurGroup (the plot
// drivers leave it at the group count) never move where OK stores or which
// group new couplings name.  The window renders from GroupEdit and calls
// the procedures below; it shows the element editor when one of the
// element commands returns true.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editors/field_rules.h"
#include "model/design.h"

namespace qv {

struct GroupSession {
  bool open = false;
  int16_t mode = 0;     // GroupEditModeCode: 1 New, 2 Edit, 4 Clone
  int16_t target = 0;   // the group edited; for New and Clone the index it will receive
  std::string caption;  // window caption
  std::string title;    // tbTitle
  std::string commonCurrent = "0.0";  // tbCommonCurrent
  std::vector<std::string> layerBox;  // LayerBox entries
  int selected = -1;                  // selected entry, -1 none
  bool okEnabled = false, deleteEnabled = false, editEnabled = false, insertEnabled = false;
  bool elementsChanged = false;  // an element was stored or deleted in this session
  // For each element of the copy, the index it had in the group when the
  // session opened; -1 for an element added since.  OK moves a parametric
  // scan of the group's element along with it.
  std::vector<int> heldBefore;
};

extern GroupSession GroupEdit;

// Starts a session on EditGroup as prepared by the problem window: the
// window's load (view defaults, OK enabled, common current and circuit,
// Save menus, problem window locked), then the title and the element list.
void OpenGroupSession(int16_t mode, int16_t target, const std::string& caption,
                      const std::string& title);

// The close question: true at once when the copy is not modified, else
// "All changes to group '<title>' will be discarded! Do you want to
// continue ?" (Yes goes on).  With the element editor open the copy counts
// as modified.
bool GroupCancelProc();
// Unloading the editor (Cancel, close box, New, Open, the problem window's
// commands): refused when the list has entries and the question says No
// (GroupEditorMayClose := 0, the session stays as it is).  Otherwise the
// element editor is closed like Cancel, the session ends and the problem
// window is unlocked.  True when the editor is closed (or was not open).
bool UnloadGroupEditor();

// Element commands; true when the element editor is to be shown.
bool AddButton_Click();
bool InsertButton_Click();
bool EditButton_Click();
bool CloneButton_Click();
void DeleteButton_Click();
void ProcDeleteLayer();
// The Proceed of the delete confirmation frmDeleteData: removes the
// selected element as Delete does after its question, couplings renumbered
// (refused during a run; nothing without a selection).
void DeleteData_Proceed();
void SelectLayer(int index);
void LayerBox_GotFocus();

void SetCircuitType(int16_t index);
// tbCommonCurrent left: the common current from a strict reading; a text
// that is not a number, or a current past its limit (after its message),
// beeps and keeps the focus (the value stays).
LeaveOutcome CommonCurrentLeave(const std::string& text);
void TitleChanged(const std::string& text);  // tbTitle typed
void TitleLeave();                           // GroupTitleText := tbTitle

// OK: stores the copy (appended for New and Clone, in place for Edit),
// closes the session and accepts the problem.  A parametric scan of an
// element of the edited group follows its element (heldBefore); one of an
// element deleted here is cleared, with a notice.  False when refused (run
// active, blank title: "Device description needed!").
bool GroupOK();
// Cancel: refused with a beep during a run; else the unload above.
bool GroupCancel();

// Stores the edited copy over the live group: the fields a run owns
// (kGroupRunFields and kPlotRunFields, model/design.h; the elements too
// when the copy's structure did not change) are taken from the live group,
// so a run made while the editor was open is not rolled back; the user's
// fields (among them the accepted origin StartX..StartZ) stay the copy's.
void KeepRunOwnedFields(const GroupRec& live, GroupRec& copy, bool structureChanged);

}  // namespace qv
