// The logic of the simulation settings dialog frmSimulations (without its
// parametric frame): opening, the run-method list, the boxes' strict
// reading with their reset texts, the backups restored on Cancel, and OK's
// transfer of the chosen sequence's entered values into the working ones.
// The Qt dialog only shows boxes and forwards their texts here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "model/run_settings.h"

namespace qv {

// The dialog's boxes that write a setting (None: a setting without a box
// of its own, set by a list, a check box or the parametric frame).
enum class SimBox {
  None, MaxField, MinField, NoDataPoints, FieldPolar, FieldAzim, RiseTime, FallTime,
  StartPolar, EndPolar, StartAzim, EndAzim, NumSweeps,
};

// ---- The settings the dialog edits -------------------------------------
//
// One table lists them (SimSettings()): the Cancel restore, the changed
// test of OK, the boxes' writes and the layouts' box texts all walk it.

// What a setting is to the dialog and to the design file.
enum class SimKind {
  Entered,      // edited in the dialog, backed up; the design file keeps it
  EnteredLoop,  // edited and backed up; the file keeps the working value OK
                // makes of it (the Loop's points and fields)
  Working,      // a working value the file keeps; not edited, not backed up
  Scan,         // the parametric settings, the swept parameter's name,
                // units, axis label and angle flag among them: backed up; the
                // file keeps them only while a scan is on
};

// The run method of a box outside the run-method layouts (the number of
// sweeps): shown, and written, whatever the method.
inline constexpr int16_t kEveryMethod = -1;

// One member of RunSettings.  Its type is the precision the setting is held
// and shown at: double (general format of its own precision), float (7
// digits), a 16-bit count or code, a double that may have no value (an
// empty box), a text.
using SimMember = std::variant<double RunSettings::*, float RunSettings::*, int16_t RunSettings::*,
                               std::optional<double> RunSettings::*, std::string RunSettings::*>;

struct SimSetting {
  const char* name;  // as in RunSettings
  SimMember member;
  SimKind kind;
  SimBox box = SimBox::None;  // the box that shows and writes it
  // The run method whose layout shows it in that box, and under which the
  // box writes it (kEveryMethod: a box outside the layouts).
  int16_t method = kEveryMethod;
  // The box writes it whatever the run method (a box only one layout shows).
  bool anyMethod = false;
  // A count the box raises to this at least (the pulse's points: its time
  // step divides by them).
  int16_t least = 0;
};

std::span<const SimSetting> SimSettings();

// The boxes the layout of a run method fills, with the texts of their
// settings (kEveryMethod: the boxes outside the layouts).
std::vector<std::pair<SimBox, std::string>> SimBoxTexts(int method);

// The single-precision reading of a box's text (whole text one number,
// blanks around it allowed).  The counts (points, sweeps) read as
// run/entry_counts.h says.
std::optional<float> ReadSingleBox(std::string_view text);

// A box left with text: writes the setting of the present run method and
// returns nothing, or refuses the text and returns the text to show.  A
// text the box's reading does not take (a count that is no whole number in
// its range, a number past the single range), a value past its setting's
// limit (value_limits.h) or a negative pulse time is refused with a
// message naming the setting, its range and the text typed: the setting
// keeps its value and the text returned is that value's.  A text equal to
// the one the setting shows takes nothing and refuses nothing.  A box the
// run method has no setting for writes nothing and returns the reset text
// ("0"; "10" for the sweeps) for a text it does not take.
std::optional<std::string> LeaveSimBox(SimBox box, std::string_view text);

// The text a setting shows: the shortest text of its single-precision
// value (NumberText), which the box reads back as the same float; a
// double computed from pi (a unit switch, a click in the field views)
// shows no digits the box could not take.  A double beyond the float range
// shows its own 15 digits.
std::string SettingText(double value);
std::string SettingText(const std::optional<double>& value);  // "0" without a value

// Number of entries of the run-method list: 4 with a dynamic calculation.
int SimMethodCount();
// Opening: a run method the list does not hold (99 not chosen, a Field
// Pulse under a static calculation, any other stored code) becomes Single.
// Returns the list index, which is RunMethod.  The backups are taken at the
// end of the whole opening (SaveToBackups).
int OpenSimDialog();
// The backups, taken at the very end of opening (after the parametric
// frame has chosen its stored parameter and values).
void SaveToBackups();
// Closing without OK: every backed-up setting back, at its precision.
void CancelSimDialog();
// TransferToLayerDisplay without its drawing: the entered values of the
// run method (Single, Loop, Rotation, Field Pulse) made the working ones,
// and the field views' angles and in-plane direction as the read-outs show
// them.  A Rotation's field points at the start of its ranges.  Any other
// run method (none chosen: a Single at the working field) changes nothing.
// The dialog's OK and the opening of a design both use it, so a design
// opened runs as the OK that was saved with it ran.
void TransferRunSettings();
// OK: TransferRunSettings, the read-outs and the field views redrawn, and
// Dirty set only when a setting the design file stores differs from the
// end of opening (the parametric ones only while a scan is on).
void AcceptSimDialog();

}  // namespace qv
