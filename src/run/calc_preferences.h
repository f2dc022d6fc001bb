// Logic of the "Calculation Preferences" dialog (frmCalcPreferences): how
// the solvers iterate and which field components each element ignores.
// The dialog works on the working copy ProbDefCopy: opening copies the
// whole design into it, every control edits the copy, OK copies it back
// into ProbDef and Cancel drops it.  It edits the iteration settings of the
// current calculation method only (DynamicCalc); those of the other method
// stay as they are.  Times are in ns, tolerances in degrees.
//
// The Qt dialog shows a CalcPrefsForm and hands every click and every box
// it leaves to the procedures below.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// The four text boxes of the dialog.
enum class CalcPrefBox {
  TimeStep,  // txtTimeStep: ProbDefRec.TimeStepNs
  MaxTime,   // txtMaxTime: ProbDefRec.MaxTimeNs
  NumIter,   // txtNumIter: DynMaxIter (dynamic) or StatMaxIter (static)
  ConvTol,   // txtConvTol: DynConvTol (dynamic) or StatConvTol (static)
};

// The three ignore check boxes, by field component.
enum class CalcPrefAxis { X, Y, Z };

struct CalcPrefsForm {
  bool Dynamic = false;  // DynamicCalc when the dialog opened

  // Box texts as shown (typed text is kept as typed until it is refused).
  std::string TimeStep = "0", MaxTime = "0", NumIter = "100", ConvTol = "0.1";
  // The text of each box last written into the copy (or shown at opening):
  // a box whose text still equals it has nothing to write.
  std::string TimeStepKept = "0", MaxTimeKept = "0", NumIterKept = "100", ConvTolKept = "0.1";

  // optDefault: 0 "Default method", 1 "User-defined method".
  int16_t Method = 0;
  // Enabled states.  A control inside fraDynTimes is usable only when the
  // frame is enabled as well as the control itself.
  bool DynTimesFrameEnabled = true;  // fraDynTimes
  bool TimeBoxesEnabled = true;      // lblTimeStep, txtTimeStep, lblMaxTime, txtMaxTime
  bool NumIterEnabled = true;        // lblNumIter, txtNumIter

  // cboGroup and cboElem: the group titles, the element names at their
  // stored width of 50 characters, and the chosen list indices (-1 none).
  std::vector<std::string> Groups;
  std::vector<std::string> Elements;
  int ChosenGroup = -1;
  int ChosenElem = -1;
  // SSchkHx, SSchkHy, SSchkHz: checked state, and whether they can be
  // used (not for a group without elements).
  bool IgnoreX = false, IgnoreY = false, IgnoreZ = false;
  bool IgnoreEnabled = false;

  std::string& Text(CalcPrefBox box);
  std::string& Kept(CalcPrefBox box);
};

// Opening: ProbDefCopy := ProbDef, the boxes, lists and check boxes filled
// from the copy, group 0 and its element 0 chosen, and the option of the
// copy's iteration method selected (a stored method other than 0 counts
// as user-defined, as the dynamic solver takes it).
CalcPrefsForm LoadCalcPreferences();

// Option click (0 default, 1 user-defined): enables the inputs of the
// method and stores the method in the copy.  Default disables the time
// boxes and the iteration box; user-defined enables the time boxes
// (dynamic) or the iteration box (static).  The tolerance box stays enabled.
void CalcPrefsOption_Click(CalcPrefsForm& form, int16_t index);
// Group list click: lists that group's elements and chooses element 0.
void CalcPrefsGroup_Click(CalcPrefsForm& form, int index);
// Element list click: the check boxes show that element's flags.
void CalcPrefsElem_Click(CalcPrefsForm& form, int index);
// Check box click: the chosen element's flag in the copy := 1 (checked) or
// 0.  Ignored when no element is chosen.
void CalcPrefsIgnore_Click(CalcPrefsForm& form, CalcPrefAxis axis, bool checked);

// Leaving a box: its text is converted and written into the copy.  On
// failure (an empty or non-numeric text, a value beyond single range or
// past its limit, an iteration count that is no whole number from 0 to
// 32767, a time step or maximum time not above 0) a message names the
// setting, its range and the text typed, the box shows the text it held
// before (the copy keeps its value), it beeps and returns false: the dialog
// gives the box the focus back.  A text equal to the one last written has
// nothing to write and passes.
bool CalcPrefsLeaveBox(CalcPrefsForm& form, CalcPrefBox box);

// OK: first every box whose text was not yet written is left as above; the
// first that fails is returned (after its beep) and nothing is copied.
// Under the user-defined method of a dynamic calculation a time step or a
// maximum time of the copy not above 0 (a design file may hold one) is
// refused the same way.  Otherwise ProbDef := ProbDefCopy, with the
// unsaved-changes flag set when an iteration setting or an ignore flag
// differs from the design's, and kept as it was otherwise.  The caller
// closes the dialog.
std::optional<CalcPrefBox> AcceptCalcPreferences(CalcPrefsForm& form);

}  // namespace qv
