// The element editor's logic (window Layer): one session on one element of
// the working group EditGroup, in one of the modes add (clone is an add
// from a copy), insert and edit.  The form holds every box's text and
// every option; the window renders from ElemEdit and calls the procedures
// below.  Fields in oersted are shown and stored with the unit system that
// was in force when the session opened.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editors/field_rules.h"

namespace qv {

enum class ElemMode { None, Add, Insert, Edit };

struct ElementForm {
  std::array<std::string, static_cast<std::size_t>(ElemBox::Count)> box{};
  std::string material = "Permalloy";
  int16_t magnetType = 0;
  int16_t permOption = 0;
  bool gmrEnabled = true;    // SpinScattering
  bool independent = false;  // btnIndependent (else btnCommon)
  int16_t curAxis = 0;       // cmbDirectionList
  bool magOn = true;         // magnetic and permeability controls
  bool permValueOn = true;   // lblPerm, txtPerm

  std::string& operator[](ElemBox b) { return box[static_cast<std::size_t>(b)]; }
  const std::string& operator[](ElemBox b) const { return box[static_cast<std::size_t>(b)]; }
};

// One coupling frame (exchange or GMR) as shown.
struct CouplingFrame {
  std::vector<std::string> names;  // combo entries: partner names in coupling order
  int hot = 0;                     // PHotItemX / PHotItemG, 1-based; 0 none
  int16_t plane = 0;               // the plane option shown
  bool enabled = false;            // value box and plane options
};

struct ElementSession {
  bool open = false;
  ElementForm form;
  // The form as the load of an existing element left it (edit mode): a box
  // whose text still reads as it did there keeps the element's value.
  ElementForm loaded;
  // The text each box last took (from the load, a material preset, the
  // coupling shown or a leave that took it): a refused text gives way to it.
  std::array<std::string, static_cast<std::size_t>(ElemBox::Count)> taken{};
  int16_t recordToEdit = -1;
  int16_t newElemNumber = 1;
  float damping = 0, gyroRatio = 2;
  int16_t hemisphere = 1;  // PIStaRR
  float pbkLen = -10, pbkWidth = -10, pbkThick = -10;
  int16_t units = 0;         // CGSUnits at opening
  int16_t partnerGroup = 0;  // the group new couplings name
  int16_t pnumECE = 0, pnumGCE = 0;
  CouplingFrame x, g;
  bool nextEnabled = false, prevEnabled = false;
  bool dynamicPropsEnabled = false;
};

extern ElementSession ElemEdit;

ElemMode CurrentElemMode();

// Form_Load then Load_Info (the mode flags are set by the group editor).
void OpenElementSession();
void LoadInfo();
void FillElemForm();

// Control reactions.
void SelectMaterial(const std::string& material);  // MaterialTypes_Click
void SelectMagnetType(int16_t type);               // cboMagnetType_Click
void SelectPermOption(int16_t option);             // optPerm_Click
void SelectCurrentMode(bool independent);          // btnIndependent / btnCommon

// Leaving a box: its leave rule on the form's text (the coupling boxes
// also commit the shown coupling's field or ratio).  A text the rule
// refuses (not a number, a lone "-") or whose value lies past its field's
// limit is refused with a message naming the text and the range, a beep
// (none for a lone "-") and the focus back, and the box shows the text it
// took before, whose value the element keeps.  A text equal to that one
// is taken as it stands (an element's own value from a design file).
LeaveOutcome LeaveElemBox(ElemBox box);

// The first box, in the window's order, whose text differs from the one it
// took and is refused (ElemBoxRefusal); none when the form can be stored.
std::optional<ElemBox> FirstBadBox();
// The store step.  Refused when a box is bad: its message, a beep, the box
// back at the text it took, and nothing stored; the bad box is returned
// for the focus.  In edit mode a box whose text reads
// as the load showed it keeps the element's value (no rounding to the
// box's format or through the unit factor), and a store that then changes
// no value of the element changes nothing: the working group is not marked
// modified and its structure does not count as changed.
std::optional<ElemBox> AcceptInfo();

// Buttons.  OK and Next/Previous return the bad box when the store was
// refused (the window keeps the session open and focuses that box).
std::optional<ElemBox> ElementOK();
void ElementCancel();  // also the close box
std::optional<ElemBox> ElementNext();
std::optional<ElemBox> ElementPrevious();

// Couplings: 'x' exchange, 'g' GMR.
// Define: false after "No group element to couple with!"; true when the
// pick dialog is to be shown (its list: PickList()).
bool DefineCouplingBegin(char kind);
std::vector<std::string> PickList();
// OK of the pick dialog: the entry chosen in the list (selected, the box
// showing its text), so that the second of two elements of one name is
// picked as itself; a text typed into the box names the first entry that
// matches it exactly; -1 when none does.
int16_t PickedEntry(const std::vector<std::string>& names, int selected, const std::string& text);
// The pick dialog's result (-1 cancelled or no match).
void DefineCouplingFinish(char kind, int16_t picked);
void ShowCoupling(char kind, int n);  // XDisplay / GDisplay
void CouplingComboClick(char kind, int index);
void CouplingPlaneClick(char kind, int16_t plane);
void DeleteCoupling(char kind);  // with its question
CouplingFrame& Frame(char kind);

}  // namespace qv
