// The logic of the simulation settings dialog frmSimulations (without its
// parametric frame): opening, the run-method list, the boxes' strict
// reading with their reset texts, the backups restored on Cancel, and OK's
// transfer of the chosen sequence's entered values into the working ones.
// The Qt dialog only shows boxes and forwards their texts here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/run_settings.h"

namespace qv {

// The dialog's boxes that write a setting.
enum class SimBox {
  MaxField, MinField, NoDataPoints, FieldPolar, FieldAzim, RiseTime, FallTime,
  StartPolar, EndPolar, StartAzim, EndAzim, NumSweeps,
};

// Readings of a box's text: single precision (whole text one number,
// blanks around it allowed); the absolute value of the text's value (read
// in double precision) as a 16-bit integer, rounded half to even (-32768
// fails); the number of sweeps, the integer
// nearest to the absolute value read as single.
std::optional<float> ReadSingleBox(std::string_view text);
std::optional<int16_t> ReadPointsBox(std::string_view text);
std::optional<int16_t> ReadSweepsBox(std::string_view text);

// A box left with text: writes the setting of the present run method and
// returns nothing, or returns the reset text ("0"; "10" for the sweeps)
// and writes nothing.  A box the run method has no setting for writes
// nothing.
std::optional<std::string> LeaveSimBox(SimBox box, std::string_view text);

// The text a setting shows: the general format of the precision it holds
// (a value that is exactly a single-precision number shows as one: at most
// 7 digits; otherwise 15).
std::string SettingText(double value);
std::string SettingText(const std::optional<double>& value);  // "" without a value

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
// OK: TransferToLayerDisplay (the working values and the read-outs), and
// Dirty set only when a setting the design file stores differs from the
// end of opening (the parametric ones only while a scan is on).
void AcceptSimDialog();

}  // namespace qv
