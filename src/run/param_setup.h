// The logic of the parametric frame of the simulation settings dialog: the
// "Generate parametric data" check box, the surface plot type, the group,
// element and parameter lists, and what choosing a parameter writes into
// the parametric settings (name, units, axis label, angle flag, start and
// end).  The state of the frame's controls is held here; the Qt dialog
// shows it after every call and applies the input switches it lists.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv {

struct ElemRec;

// The element property row `index` of the list (ParamIndex 0..17):
// ElementParamValue is its value in the display unit the list names (the
// anisotropy and pinning fields in kA/m, the damping constant in
// GHz/(kA/m) in S.I.; held in oersted and GHz/Oe), the magnetization's
// azimuth and polar angle (rows 1, 2) refreshed from Mx, My, Mz first;
// SetElementParam writes a display-unit value v back (rows 1, 2: the
// magnetization turned to that angle), false for a row that is none.
// One table beside them holds every row's list text, name, units, axis
// label, angle flag, element field and unit.
float ElementParamValue(ElemRec& el, int index);
// The element an element-property scan acts on: element ParamElement of
// group ParamGroup, or null when they (stale after an edit, or read from a
// file) name none.
ElemRec* ScanElement();
bool SetElementParam(ElemRec& el, int index, float v);

struct ParamFrame {
  bool enabled = false;             // the frame and every control in it
  bool groupListsEnabled = false;   // lblPSGroup, cboPSGroup, lblPSElem, cboPSElem
  bool paramListEnabled = false;    // lblPSParam, lstPSParam
  std::vector<std::string> groups;  // cboPSGroup: the group titles
  int group = -1;                   // selected entry, -1 none
  std::vector<std::string> elements;
  int element = -1;
  std::vector<std::string> params;  // lstPSParam
  int param = -1;
  std::string startText = "0", endText = "0";
  // Run-method inputs (by control name) switched on or off, in order; the
  // dialog applies and clears them.
  std::vector<std::pair<std::string, bool>> inputSwitches;
};

extern ParamFrame PSFrame;

// The element-property list (17 entries, 18 with a dynamic calculation)
// and the field-parameter list of a run method, in the display units.
std::vector<std::string> SysParamList();
std::vector<std::string> FieldParamList(int runMethod);
// The input controls of a run method the frame greys while one of its
// field settings is swept.
std::vector<std::string> MethodInputs(int runMethod);

// The check box clicked (ParamScanOn := checked).
void PSCheckClick(bool checked);
void TurnOnPS();
void TurnOffPS();
// A plot-type option clicked (0 for magnetic system, 1 for external fields).
void PSPlotTypeClick(int index);
void DispPSSysCtrls();
void DispPSFieldCtrls();
void LoadSysParamList();
void LoadFieldParamList(int runMethod);
void PSGroupClick(int index);
void PSElemClick(int index);
void PSParamClick(int index);
// The chosen parameter's name, units, axis label, angle flag and current
// value as start and end, in the units the list names: the anisotropy and
// pinning fields in kA/m and the damping constant in GHz/(kA/m) in S.I.
// (held in oersted and GHz/Oe).  An element property of an element outside
// the design (an element-less group) sets nothing.
void SetSysParamData();
void SetFieldParamData();
// The working field setting of the chosen field parameter (ParamIndex of
// the run method: Single, Loop, Field Pulse) := v, an angle in degrees
// written as radians; other methods and indices write nothing.  One table
// holds each method's rows: list text, name, units, axis label, angle
// flag, entered setting and working value.
void WriteFieldParam(float v);

// The frame at the dialog's opening (the backups are taken after it).
void OpenParamFrame();
// The start or end box left: its reading into ParamStart or ParamEnd.  A
// text that is no number (an empty box, letters) or a value past the range
// of the field the chosen parameter sweeps (in the unit its list names) is
// refused with a message naming the text and the range: the value stays,
// and the box's text (PSFrame) shows it again.
bool LeavePSStartBox(const std::string& text);
bool LeavePSEndBox(const std::string& text);

// ---- The scan's target when the device changes -------------------------
//
// An element-property scan names its element by position (ParamGroup,
// ParamElement), as the design file stores it.  When groups or elements
// move, the scan follows its element; when its element is deleted the scan
// sweeps nothing any more: it is cleared ("Generate parametric data" off,
// ParamScanOn 0, the target group and element 0) and a notice for the user
// is returned.  A field scan, or no scan, follows or resets quietly.

// Group `deleted`, titled `title`, was taken out of the design; the groups
// after it moved down one place.
std::optional<std::string> ScanGroupDeleted(int deleted, const std::string& title);
// The group `group`, titled `title`, was stored with its elements changed:
// newIndexOf[i] is the index its element i has now (-1: deleted).
std::optional<std::string> ScanGroupElementsStored(int group, const std::vector<int>& newIndexOf,
                                                   const std::string& title);

}  // namespace qv
