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
// also commit the shown coupling's field or ratio), then its limit: a
// value past it is refused with a message, a beep and the focus back, the
// text as typed (nothing is stored; the store refuses it too).
LeaveOutcome LeaveElemBox(ElemBox box);
// The limit step alone, on a box's text: false when the value stored from
// it would lie past its field's limit; the message has been shown.
bool ElemBoxTextWithinLimit(ElemBox box, const std::string& text);
// A box's text that is not a number (or past the single range) refused
// on leaving: the message names the box's value and its range.
void RefuseUnreadElemBox(ElemBox box, const std::string& text);

// The first box whose text the store cannot read (strict readings; a lone
// "-" fails) or whose value lies past its limit, in the window's order;
// none when the form can be stored.
std::optional<ElemBox> FirstBadBox();
// The store step.  Refused (beep, nothing stored) when a box is bad; the
// bad box is returned for the focus.  In edit mode a box whose text reads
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
