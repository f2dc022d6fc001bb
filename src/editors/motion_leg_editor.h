// Logic of the two motion-leg dialogs: frmStaticMotion ("Device Motion
// description...", magnitude in nm per step) and frmDynamicMotion
// ("Dynamic: Device motion description...", magnitude in m/s, a step
// duration in ns and a common-current ramp in mA).  Both edit the legs of
// a group in place (the group editor's working copy EditGroup) and keep a
// backup of every leg taken at opening, which Cancel puts back.  The Qt
// dialogs bind their boxes to a MotionLegForm.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"

namespace qv {

enum class MotionBox {
  Azim,          // "Azimuthal (Deg.):" -> MotionLegRec.Azim
  Polar,         // "Polar (Deg.):" -> MotionLegRec.Polar
  Magnitude,     // "Magnitude (nm/step):" or "Magnitude (m/s):"
  NumDispSteps,  // "No. of Displacement steps:" -> MotionLegRec.NumSteps (16-bit)
  Interval,      // "Time duration of motion step (ns):" -> MotionLegRec.StepTime (dynamic)
  CIStartVal,    // "Start value:" -> MotionLegRec.RampStart, mA (dynamic)
  CIEndVal,      // "End value:" -> MotionLegRec.RampEnd, mA (dynamic)
};

struct MotionLegForm {
  bool Dynamic = false;
  int16_t ShownLeg = 0;                  // index of the leg on display
  std::vector<MotionLegRec> LegsBackup;  // every leg as found at opening
  // Texts of the boxes (the leg on display in general text form).
  std::string Azim, Polar, Magnitude, NumDispSteps, Interval, CIStartVal, CIEndVal;
  bool RampOn = false;               // SSchkCI, and the current-range frame enabled
  std::vector<std::string> Entries;  // cboSeqNo: "0", "1", ... one per leg

  std::string& Text(MotionBox box);
};

// The dialog as it opens on group's legs: leg 0 shown, the list filled, the
// backup taken.  A group without legs (never so after NewGroup) first gets
// one new leg, so that leg 0 always exists.
MotionLegForm LoadMotionLegs(GroupRec& group, bool dynamic);
// Shows leg `leg` (an entry chosen in the list); an index outside the legs
// is ignored.
void ShowMotionLeg(MotionLegForm& form, const GroupRec& group, int leg);
// Leaving a box: the text is converted and stored in the leg on display,
// and the form's text of the box follows it.  A text that does not convert
// (not a number; a number of steps that is no whole number from 0 to
// 32767; a step duration not above 0; a value past its limit) is said in
// a message naming the text typed and the range, beeps, leaves the leg as
// it was with the form's text showing its value again and returns false:
// the dialog puts the focus back into the box.  A text equal to the one
// the leg's value shows takes nothing and refuses nothing.
bool LeaveMotionBox(MotionLegForm& form, GroupRec& group, MotionBox box, const std::string& text);
// The ramp check box clicked: RampOn of the leg on display, and the range
// frame enabled with it.
void SetMotionRamp(MotionLegForm& form, GroupRec& group, bool on);
// "&Add New Leg": appends a new leg and shows it.
void AddMotionLeg(MotionLegForm& form, GroupRec& group);
// "&Delete Current Leg...": asks "Proceed with deletion?" (title
// "Warning!", No the default); on Yes deletes the leg on display (the only
// leg is reset to a new leg instead) and shows its neighbour.  Returns
// true when a leg was deleted or reset.
bool DeleteMotionLeg(MotionLegForm& form, GroupRec& group);
// OK: the group's motion counters set from the legs (StepsLeft := steps
// of leg 0, LastLeg := index of the last leg); when a leg differs from the
// legs at opening the group is marked modified, and the design changed when
// the group has elements.  The dialog commits
// its focused box (LeaveMotionBox) before it calls this.
void AcceptMotionLegs(const MotionLegForm& form, GroupRec& group);
// Cancel, or closing the dialog by its frame: every leg as found at opening.
void CancelMotionLegs(const MotionLegForm& form, GroupRec& group);

// The deletion question.
inline constexpr const char* kDeleteLegQuestion = "Proceed with deletion?";

}  // namespace qv
