// The largest magnitude the program takes for each value a user enters and
// a design file carries: one table of quantities (each with its limit and
// unit) and one table of the bounded fields (each with the name messages
// give it, its quantity and how its unit follows the display units).  The
// design file reader refuses a design holding a value past its limit, and
// every window's entry rule refuses such a value, both through this file.
//
// The limits lie far above any real device (a metre of length, 1e9 Oe of
// field, 1e7 emu/cm^3 of magnetization, a million amperes), so that no
// device is refused, and far enough below the 32-bit float range (3.4e38)
// that the engine's sums and products of them (a field squared, a rate
// times a step) stay finite.  A run whose legal values still overflow is
// the solver's to stop.
//
// Values the engine computes (directions, field terms, tables, results, a
// scan's step and present value) are not bounded here, nor values the
// program only compares (the maximum time); a design file only has to hold
// finite numbers for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// ---- Quantities --------------------------------------------------------

enum class Quantity : int {
  Length,         // nm: element edges and origins, group origins, shield distances
  Motion,         // a motion leg's magnitude: nm per step (static), m/s (dynamic)
  Magnetization,  // kA/m, numerically emu/cm^3
  Field,          // Oe
  Current,        // mA
  Time,           // ns
  Angle,          // degrees
  Resistivity,    // micro-ohm cm
  Permeability,   // relative permeability
  Percent,        // AMR and GMR ratios, %
  Damping,        // GHz/Oe (the dynamic-properties dialog's own limit)
  GyroFactor,     // the gyromagnetic g factor
  Points,         // a number of points of a sweep
  ViewScale,      // a scale factor of the device drawing
  SweptValue,     // a parametric scan's start and end, in the units of its parameter
};

struct QuantityLimit {
  double limit;      // largest magnitude, in `unit`
  const char* unit;  // as a message writes it ("" for none)
};
const QuantityLimit& LimitOf(Quantity q);

// ---- Bounded fields ----------------------------------------------------

// How a field's unit follows the display unit system.
enum class HeldUnit : int {
  Quantity,      // in the quantity's own unit
  Display,       // a field in display units (kA/m in S.I., Oe in C.G.S.)
                 // that the unit switch converts: bounded in Oe
  DisplayKept,   // a field in display units whose number the unit switch
                 // keeps: bounded so that it stays within the limit read as
                 // kA/m as well as read as Oe
};

enum class Bounded : int {
  // Element (ElemRec) and its couplings.
  ElemLength, ElemWidth, ElemThickness, ElemRelX, ElemRelY, ElemRelZ, ElemMs, ElemResistivity,
  ElemAnisPolar, ElemAnisAzim, ElemAnisField, ElemPinAzim, ElemPinPolar, ElemPinField,
  ElemCurrent, ElemDamping, ElemGyroRatio, ElemMagAzim, ElemMagPolar, ElemAmrRatio,
  ElemPermeability, ExchangeField, GmrRatio,
  // Group (GroupRec) and motion leg (MotionLegRec).
  GroupCommonCurrent, GroupStartX, GroupStartY, GroupStartZ,
  LegAzim, LegPolar, LegMagnitude, LegStepTime, LegRampStart, LegRampEnd,
  // Design record and header settings.
  DynConvTol, TimeStep, MaxTime, StatConvTol, XScale, ZScale, ProjAngle, TopShieldDist,
  BottomShieldDist,
  // Run settings.
  SingleH, SinglePolar, SingleAzim, SweepPoints, LoopHMax, LoopHMin, LoopPolar, LoopAzim,
  RotPoints, RotH, RotPolarStart, RotPolarEnd, RotAzimStart, RotAzimEnd, PulsePeakTime,
  PulseAmplitude, PulseRiseTime, PulseFallTime, PulsePolar, PulseAzim, ParamStart, ParamEnd,
  // The device window's field-scale box (display units; not in the file).
  FieldScale,
  Count
};

// Which signs a field takes.  A size, a resistivity and the time step
// cannot be negative (a magnetization can: a negative Ms points the
// element's moment against its direction, and a Soft Magnet's SoftMs takes
// its sign); an element's edge cannot be 0 either
// where it is typed, but a design file may hold a 0 edge (an element the
// run then leaves out), which the reader keeps.
enum class Sign : int {
  Any,          // -limit .. limit
  NonNegative,  // 0 .. limit
  Positive,     // above 0 .. limit where typed; 0 .. limit in a file
  OneOrMore,    // 1 .. limit (the field scale, the half-size of the field views)
};

struct BoundedField {
  Bounded field;
  const char* name;  // as a message names it ("Element length")
  Quantity quantity;
  HeldUnit held = HeldUnit::Quantity;
  // A value the program only compares or counts (a time limit that only
  // ends a loop): any finite number of its 32-bit float type is taken, so
  // a user who means "no limit" may type a large one.  Its quantity gives
  // its unit only.
  bool onlyFinite = false;
  Sign sign = Sign::Any;
};
const BoundedField& FieldOf(Bounded f);

// The largest magnitude of the field, in the unit it is held in under
// cgsUnits (0 S.I., else C.G.S.; only the display-unit fields depend on it);
// the largest float for a field that only has to be finite.
double FieldLimit(Bounded f, int16_t cgsUnits);
// That unit's text ("nm", "kA/m", "Oe", ...).
std::string FieldUnit(Bounded f, int16_t cgsUnits);

// Whether a value held in the field's unit may be entered: a finite number
// not past the limit.  The display-unit fields are compared in oersted as
// the unit switch converts them (value times the held factor), so that a
// value taken in one unit system is taken in the other.
bool WithinLimit(Bounded f, double value, int16_t cgsUnits);
// The same for a design file, which takes values up to one part in a
// million past a limit: a value entered at a limit and then moved by the
// rounding of a sweep step or a current ramp still opens.  The reader
// judges each value as the writer writes it (7 or 15 digits), so a design
// it takes writes a file it takes again.
bool ReadableValue(Bounded f, double value, int16_t cgsUnits);

// The range a value may be typed in, as a message writes it after the
// field's name: "between -1E+09 and 1E+09 mA", "between 0 and 1E+07
// kA/m", "above 0 and at most 1E+09 nm", "between -7.957E+07 and
// 7.957E+07 kA/m (1E+09 Oe)".
std::string EntryRangeText(Bounded f, int16_t cgsUnits);
// The refusal of a value past the limit, for a message box:
// "Element length must lie above 0 and at most 1E+09 nm."  Nothing when
// the value is within the limit.
std::optional<std::string> LimitRefusal(Bounded f, double value, int16_t cgsUnits);
// The refusal of a text that is not a number, for a message box:
// "Maximum field must be a number between -7.957E+07 and 7.957E+07 kA/m."
std::string NotANumberRefusal(Bounded f, int16_t cgsUnits);
// The reason a design file is refused for it: "Element length out of
// range: 3E+38 (at most 1E+09 nm)", "Element length out of range: -5 (at
// least 0 and at most 1E+09 nm)"; the reader adds the line.  With
// `anySign` a negative value is named past its magnitude ("at most ...").
std::string OutOfRangeReason(Bounded f, double value, int16_t cgsUnits, bool anySign = false);

// An entry rule's refusal: when the value is past the field's limit, a
// message box ("Warning") says so (LimitRefusal) and true is returned; the
// caller keeps the previous value and gives the focus back to the box.
bool EntryRefused(Bounded f, double value, int16_t cgsUnits);
// The same for a text of number form that no reading takes, a number past
// the single range ("1e999"): refused with the message as past the limit,
// naming the text.  False, with no message, for any other text.
bool EntryPastRangeRefused(Bounded f, std::string_view text, int16_t cgsUnits);
// A text the box's reading does not take: its UnreadRefusal (below), which
// names the text.  Always a message.
void RefuseUnreadEntry(Bounded f, std::string_view text, int16_t cgsUnits);
// A refused entry's message box: the text, titled "Warning", with the
// exclamation icon and OK.  Every window's entry refusals show theirs so.
void ShowEntryRefusal(const std::string& text);

// ---- Refusals naming the text typed ------------------------------------
//
// A window's refusal names the text typed after the range: "Element length
// must lie above 0 and at most 1E+09 nm, not \"0\"." ("..., not an empty
// box." for an empty text).  A box may take a narrower range than a design
// file holds (`typedSign`: a motion step's duration above 0, the pulse's
// times not below 0), and then judges and names that range; a file's value
// in it is kept, as the box shows it.

// The refusal sentence with the text typed named.
std::string NamingTyped(const std::string& refusal, std::string_view typed);
// The range of EntryRangeText under another sign.
std::string EntryRangeText(Bounded f, int16_t cgsUnits, Sign sign);
// The refusal of a typed value past the limit (or outside `typedSign`),
// naming the text typed; nothing when the value is taken.
std::optional<std::string> TypedLimitRefusal(Bounded f, double value, int16_t cgsUnits,
                                             std::string_view typed,
                                             std::optional<Sign> typedSign = std::nullopt);
// The refusal of a text no reading takes, naming it: a number past the
// single range ("1e999") gets the limit's message, any other text the
// not-a-number one.
std::string UnreadRefusal(Bounded f, std::string_view typed, int16_t cgsUnits,
                          std::optional<Sign> typedSign = std::nullopt);
// EntryRefused naming the text typed.
bool EntryRefused(Bounded f, double value, int16_t cgsUnits, std::string_view typed,
                  std::optional<Sign> typedSign = std::nullopt);

// ---- A parametric scan's start and end --------------------------------

// How a scan value, in the unit its parameter list names, becomes the value
// held in the field the scan writes it into.
enum class ScanUnit : int {
  Held,     // as held
  Field,    // an element's field: display units, held in oersted
  Damping,  // the damping constant: GHz/(kA/m) in S.I., held in GHz/Oe
};

struct SweptField {
  Bounded field;
  ScanUnit unit = ScanUnit::Held;
};

// The run method the simulation settings dialog shows and so makes the
// run method: a code its list holds (Single, Loop, Rotation, and Field
// Pulse under a dynamic calculation), else Single (none chosen, a Field
// Pulse under a static calculation, any other code a file holds).
int16_t DialogRunMethod(int16_t runMethod, bool dynamic);

// The field a scan of parameter row `index` writes its values into: an
// element property (plot type 0: the 18 rows of the property list) or a
// field setting of the run method (any other plot type: the rows of
// Single, Loop and Field Pulse).  Nothing for a row that writes no bounded
// field (the Rotation's rows, an index outside the list, a run method
// that has no list).
std::optional<SweptField> SweptFieldOf(int16_t plotType, int16_t index, int16_t runMethod);
// A scan value as the field holds it, computed as the scan writes it (in
// single precision).
double SweptHeldValue(const SweptField& f, float v, int16_t cgsUnits);
// The reason a scan's start or end value is refused (`end`: ParamStart or
// ParamEnd): past the limit of the field the scan of that parameter writes
// it into, in that field's unit, or past any scan value's limit; nothing
// when it is taken.  A design file's margin applies (ReadableValue), so
// that Apply never refuses a scan the reader took.  "Parameter end value
// out of range: 1E+12 (Maximum field: at most 7.957E+07 kA/m)".  The
// design reader and Apply judge a scan by it (the settings dialog's boxes
// by the same fields, SweptFieldOf); the values a run computes from taken
// ends (the step, the present value) are never judged.  A field scan is
// judged under the stored run method, which Apply sweeps, and under the
// one the settings dialog makes of it (DialogRunMethod; `dynamic`: the
// calculation method is dynamic), whose OK then sweeps that one.
std::optional<std::string> ScanEndRefusal(Bounded end, double v, int16_t plotType, int16_t index,
                                          int16_t runMethod, bool dynamic, int16_t cgsUnits);

// The bounded field of a member of the element record or of the run
// settings (the members a sweep or a settings box writes); nothing for a
// member that is not bounded.
struct ElemRec;
struct RunSettings;
std::optional<Bounded> BoundedElementField(float ElemRec::*member);
std::optional<Bounded> BoundedRunSetting(double RunSettings::*member);
std::optional<Bounded> BoundedRunSetting(float RunSettings::*member);
std::optional<Bounded> BoundedRunSetting(std::optional<double> RunSettings::*member);

}  // namespace qv
