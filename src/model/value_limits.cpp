#include "model/value_limits.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include "model/element.h"
#include "model/number_format.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv {

namespace {

// The limits (largest magnitudes) of the quantities, in their units.
//   Length: 1 m, a million times a large device.
//   Motion: 1 m per static step, or 1e9 m/s (above the speed of light).
//   Magnetization: 1e7 emu/cm^3, 5000 times that of iron-cobalt.
//   Field: 1e9 Oe (1e5 T, a thousand times the strongest laboratory field),
//     so that a field squared (1e18) or a rate of 1e9/(s Oe) times a field
//     stays far inside the float range.
//   Current: 1e9 mA, a million amperes.
//   Time: 1e9 ns, one second of simulated time.
//   Angle: 1e6 degrees: any direction, with room for several turns.
//   Resistivity: 1e12 micro-ohm cm (1e6 ohm m), a good insulator.
//   Permeability: 1e9, a thousand times the best soft magnet.
//   Percent: 1e6 %, a thousand times the largest magnetoresistance.
//   Damping: 1000 GHz/Oe, the dynamic-properties dialog's own limit.
//   GyroFactor: 1000 (electrons have 2).
//   Points: 32767, as many as a result table holds.
//   ViewScale: 1e6, a drawing scale factor.
//   SweptValue: the widest of the limits above, for every scan's start and
//     end (and alone for a scan whose parameter names no field): the step
//     between two of them stays finite.
constexpr std::array<std::pair<Quantity, QuantityLimit>, 15> kQuantities = {{
    {Quantity::Length, {1e9, "nm"}},
    {Quantity::Motion, {1e9, "nm per step or m/s"}},
    {Quantity::Magnetization, {1e7, "kA/m"}},
    {Quantity::Field, {1e9, "Oe"}},
    {Quantity::Current, {1e9, "mA"}},
    {Quantity::Time, {1e9, "ns"}},
    {Quantity::Angle, {1e6, "degrees"}},
    {Quantity::Resistivity, {1e12, "micro-ohm cm"}},
    {Quantity::Permeability, {1e9, ""}},
    {Quantity::Percent, {1e6, "%"}},
    {Quantity::Damping, {1000, "GHz/Oe"}},
    {Quantity::GyroFactor, {1000, ""}},
    {Quantity::Points, {32767, ""}},
    {Quantity::ViewScale, {1e6, ""}},
    {Quantity::SweptValue, {1e12, ""}},
}};

using B = Bounded;
using Q = Quantity;
using H = HeldUnit;
using S = Sign;

// clang-format off
constexpr BoundedField kFields[] = {
    {B::ElemLength,         "Element length",               Q::Length,     H::Quantity, false, S::Positive},
    {B::ElemWidth,          "Element width",                Q::Length,     H::Quantity, false, S::Positive},
    {B::ElemThickness,      "Element thickness",            Q::Length,     H::Quantity, false, S::Positive},
    {B::ElemRelX,           "Relative X origin",            Q::Length},
    {B::ElemRelY,           "Relative Y origin",            Q::Length},
    {B::ElemRelZ,           "Relative Z origin",            Q::Length},
    {B::ElemMs,             "Magnetization",                Q::Magnetization},
    {B::ElemResistivity,    "Resistivity",                  Q::Resistivity, H::Quantity, false, S::NonNegative},
    {B::ElemAnisPolar,      "Anisotropy polar angle",       Q::Angle},
    {B::ElemAnisAzim,       "Anisotropy azimuth",           Q::Angle},
    {B::ElemAnisField,      "Anisotropy field",             Q::Field},
    {B::ElemPinAzim,        "Pinning field azimuth",        Q::Angle},
    {B::ElemPinPolar,       "Pinning field polar angle",    Q::Angle},
    {B::ElemPinField,       "Pinning field",                Q::Field},
    {B::ElemCurrent,        "Element current",              Q::Current},
    {B::ElemDamping,        "Damping constant",             Q::Damping},
    {B::ElemGyroRatio,      "Gyromagnetic ratio",           Q::GyroFactor},
    {B::ElemMagAzim,        "Magnetization azimuth",        Q::Angle},
    {B::ElemMagPolar,       "Magnetization polar angle",    Q::Angle},
    {B::ElemAmrRatio,       "AMR ratio",                    Q::Percent},
    {B::ElemPermeability,   "Relative permeability",        Q::Permeability},
    {B::ExchangeField,      "Exchange coupling field",      Q::Field},
    {B::GmrRatio,           "GMR ratio",                    Q::Percent},
    {B::GroupCommonCurrent, "Common current",               Q::Current},
    {B::GroupStartX,        "Group X origin",               Q::Length},
    {B::GroupStartY,        "Group Y origin",               Q::Length},
    {B::GroupStartZ,        "Group Z origin",               Q::Length},
    {B::LegAzim,            "Motion azimuth",               Q::Angle},
    {B::LegPolar,           "Motion polar angle",           Q::Angle},
    {B::LegMagnitude,       "Motion magnitude",             Q::Motion},
    {B::LegStepTime,        "Motion step duration",         Q::Time},
    {B::LegRampStart,       "Current ramp start value",     Q::Current},
    {B::LegRampEnd,         "Current ramp end value",       Q::Current},
    {B::DynConvTol,         "Dynamic convergence tolerance", Q::Angle},
    {B::TimeStep,           "Time step",                    Q::Time,       H::Quantity, false, S::NonNegative},
    {B::MaxTime,            "Maximum time",                 Q::Time,       H::Quantity, true},
    {B::StatConvTol,        "Static convergence tolerance", Q::Angle},
    {B::XScale,             "Horizontal scale factor",      Q::ViewScale},
    {B::ZScale,             "Vertical scale factor",        Q::ViewScale},
    {B::ProjAngle,          "Oblique angle",                Q::Angle},
    {B::TopShieldDist,      "Top shield distance",          Q::Length},
    {B::BottomShieldDist,   "Bottom shield distance",       Q::Length},
    {B::SingleH,            "Field",                        Q::Field,      H::Display},
    {B::SinglePolar,        "Field polar angle",            Q::Angle},
    {B::SingleAzim,         "Field azimuth",                Q::Angle},
    {B::SweepPoints,        "Number of points",             Q::Points},
    {B::LoopHMax,           "Maximum field",                Q::Field,      H::Display},
    {B::LoopHMin,           "Minimum field",                Q::Field,      H::Display},
    {B::LoopPolar,          "Loop polar angle",             Q::Angle},
    {B::LoopAzim,           "Loop azimuth",                 Q::Angle},
    {B::RotPoints,          "Number of rotation points",    Q::Points},
    {B::RotH,               "Rotation field",               Q::Field,      H::Display},
    {B::RotPolarStart,      "Polar angle range start",      Q::Angle},
    {B::RotPolarEnd,        "Polar angle range end",        Q::Angle},
    {B::RotAzimStart,       "Azimuth angle range start",    Q::Angle},
    {B::RotAzimEnd,         "Azimuth angle range end",      Q::Angle},
    {B::PulsePeakTime,      "Peak field duration",          Q::Time},
    {B::PulseAmplitude,     "Pulse amplitude",              Q::Field,      H::DisplayKept},
    {B::PulseRiseTime,      "Rise time",                    Q::Time},
    {B::PulseFallTime,      "Fall time",                    Q::Time},
    {B::PulsePolar,         "Pulse polar angle",            Q::Angle},
    {B::PulseAzim,          "Pulse azimuth",                Q::Angle},
    {B::ParamStart,         "Parameter start value",        Q::SweptValue},
    {B::ParamEnd,           "Parameter end value",          Q::SweptValue},
    {B::FieldScale,         "Field scale",                  Q::Field,      H::Display,  false, S::OneOrMore},
};
// clang-format on

// Each table is indexed by its enum.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < kQuantities.size(); ++i)
    if (static_cast<std::size_t>(kQuantities[i].first) != i) return false;
  for (std::size_t i = 0; i < std::size(kFields); ++i)
    if (static_cast<std::size_t>(kFields[i].field) != i) return false;
  return std::size(kFields) == static_cast<std::size_t>(Bounded::Count);
}
static_assert(InEnumOrder());

// The element fields an element-property sweep may write.
const std::pair<float ElemRec::*, Bounded> kElementMembers[] = {
    {&ElemRec::Length, B::ElemLength},       {&ElemRec::Width, B::ElemWidth},
    {&ElemRec::Thickness, B::ElemThickness}, {&ElemRec::RelX, B::ElemRelX},
    {&ElemRec::RelY, B::ElemRelY},           {&ElemRec::RelZ, B::ElemRelZ},
    {&ElemRec::Ms, B::ElemMs},               {&ElemRec::Resistivity, B::ElemResistivity},
    {&ElemRec::AnisPolar, B::ElemAnisPolar}, {&ElemRec::AnisAzim, B::ElemAnisAzim},
    {&ElemRec::AnisField, B::ElemAnisField}, {&ElemRec::PinAzim, B::ElemPinAzim},
    {&ElemRec::PinPolar, B::ElemPinPolar},   {&ElemRec::PinField, B::ElemPinField},
    {&ElemRec::Current, B::ElemCurrent},     {&ElemRec::Damping, B::ElemDamping},
    {&ElemRec::GyroRatio, B::ElemGyroRatio}, {&ElemRec::MagAzim, B::ElemMagAzim},
    {&ElemRec::MagPolar, B::ElemMagPolar},   {&ElemRec::AmrRatio, B::ElemAmrRatio},
    {&ElemRec::Permeability, B::ElemPermeability},
};

// The run settings a box of the simulation dialog or a field sweep writes.
const std::pair<double RunSettings::*, Bounded> kRunDoubles[] = {
    {&RunSettings::SingleHSet, B::SingleH},          {&RunSettings::SinglePolarDegSet, B::SinglePolar},
    {&RunSettings::SingleAzimDegSet, B::SingleAzim}, {&RunSettings::SweepPoints, B::SweepPoints},
    {&RunSettings::LoopHMaxSet, B::LoopHMax},        {&RunSettings::LoopHMinSet, B::LoopHMin},
    {&RunSettings::LoopHMax, B::LoopHMax},           {&RunSettings::LoopHMin, B::LoopHMin},
    {&RunSettings::LoopPolarDegSet, B::LoopPolar},   {&RunSettings::LoopAzimDegSet, B::LoopAzim},
    {&RunSettings::RotPointsSet, B::RotPoints},      {&RunSettings::RotPolarStartSet, B::RotPolarStart},
    {&RunSettings::RotPolarEndSet, B::RotPolarEnd},  {&RunSettings::RotAzimStartSet, B::RotAzimStart},
    {&RunSettings::RotAzimEndSet, B::RotAzimEnd},
};
const std::pair<float RunSettings::*, Bounded> kRunFloats[] = {
    {&RunSettings::PulseAmplitude, B::PulseAmplitude}, {&RunSettings::PulsePeakTime, B::PulsePeakTime},
    {&RunSettings::PulseRiseTime, B::PulseRiseTime},   {&RunSettings::PulseFallTime, B::PulseFallTime},
    {&RunSettings::PulsePolarDeg, B::PulsePolar},      {&RunSettings::PulseAzimDeg, B::PulseAzim},
    {&RunSettings::ParamStart, B::ParamStart},         {&RunSettings::ParamEnd, B::ParamEnd},
};

// The fields of the element-property rows a scan writes (ParamIndex 0..17)
// and of each run method's field-parameter rows (Single, Loop, Field
// Pulse), in the lists' order.
constexpr SweptField kElementRows[] = {
    {B::ElemMs},           {B::ElemMagAzim},      {B::ElemMagPolar},
    {B::ElemResistivity},  {B::ElemRelX},         {B::ElemRelY},
    {B::ElemRelZ},         {B::ElemLength},       {B::ElemWidth},
    {B::ElemThickness},    {B::ElemAnisField, ScanUnit::Field},
    {B::ElemAnisAzim},     {B::ElemAnisPolar},    {B::ElemPinField, ScanUnit::Field},
    {B::ElemPinAzim},      {B::ElemPinPolar},     {B::ElemPermeability},
    {B::ElemDamping, ScanUnit::Damping},
};
constexpr Bounded kSingleRows[] = {B::SingleH, B::SingleAzim, B::SinglePolar};
constexpr Bounded kLoopRows[] = {B::LoopHMax, B::LoopHMin, B::LoopAzim, B::LoopPolar};
constexpr Bounded kPulseRows[] = {B::PulseAmplitude, B::PulsePeakTime, B::PulseRiseTime,
                                  B::PulseFallTime,  B::PulseAzim,     B::PulsePolar};

template <class Member, std::size_t N>
std::optional<Bounded> Find(const std::pair<Member, Bounded> (&table)[N], Member member) {
  for (const auto& [m, f] : table)
    if (m == member) return f;
  return std::nullopt;
}

// A file's values may lie this fraction past a limit.  The comparison
// allows the rounding of the double arithmetic on top (a value written at
// exactly the margin, 1.000001E+09 for a limit of 1E+09, is taken).
constexpr double kReadingMargin = 1e-6;
constexpr double kRoundingSlack = 1e-12;

// The factor from a display-unit field's held number to oersted, as the
// unit switch and the entry boxes convert it (4 pi at single precision in
// S.I., 1 in C.G.S.); a kept number is taken as kA/m, its larger reading.
double ToOersted(const BoundedField& b, int16_t cgsUnits) {
  if (b.held == HeldUnit::DisplayKept) return static_cast<double>(SiEntryFactor());
  if (b.held == HeldUnit::Display && cgsUnits == 0) return static_cast<double>(SiEntryFactor());
  return 1.0;
}

constexpr double kLargestFloat = std::numeric_limits<float>::max();

// Typed values are judged exactly; a file's (`reading`) with the margin,
// and a 0 edge is taken there.  `sign` is the field's own or a box's
// narrower one.
bool Within(Bounded f, double value, int16_t cgsUnits, bool reading, Sign sign) {
  if (!std::isfinite(value)) return false;
  const BoundedField& b = FieldOf(f);
  if (sign != Sign::Any && value < 0) return false;
  if (sign == Sign::Positive && !reading && value == 0) return false;
  if (sign == Sign::OneOrMore && value < 1) return false;
  if (b.onlyFinite) return std::fabs(value) <= kLargestFloat;
  const double margin = reading ? kReadingMargin + kRoundingSlack : 0;
  return std::fabs(value * ToOersted(b, cgsUnits)) <= LimitOf(b.quantity).limit * (1 + margin);
}

bool Within(Bounded f, double value, int16_t cgsUnits, bool reading) {
  return Within(f, value, cgsUnits, reading, FieldOf(f).sign);
}

// A value as a message writes it: the shortest text of its float when it
// has one, else its double.
std::string ValueText(double v) {
  if (std::isnan(v)) return "not a number";
  if (std::isinf(v)) return v > 0 ? "infinite" : "-infinite";
  const auto f = static_cast<float>(v);
  if (std::isfinite(f)) return NumberText(f);
  return FormatGeneral(v);
}

// A limit as a message writes it: a whole number (32767 points) or a round
// limit as it is, any other (a limit in oersted shown in kA/m) rounded
// down to four digits, so that the number shown is itself taken.
std::string LimitText(double limit) {
  if (limit == std::floor(limit) && limit < 1e7) return ValueText(limit);
  const double scale = std::pow(10.0, std::floor(std::log10(limit)) - 3);
  const double shown = std::floor(limit / scale) * scale;
  return ValueText(std::fabs(shown - limit) <= limit * 1e-9 ? limit : shown);
}

std::string WithUnit(const std::string& number, const std::string& unit) {
  return unit.empty() ? number : number + " " + unit;
}

}  // namespace

const QuantityLimit& LimitOf(Quantity q) { return kQuantities[static_cast<std::size_t>(q)].second; }

const BoundedField& FieldOf(Bounded f) { return kFields[static_cast<std::size_t>(f)]; }

double FieldLimit(Bounded f, int16_t cgsUnits) {
  const BoundedField& b = FieldOf(f);
  if (b.onlyFinite) return kLargestFloat;
  return LimitOf(b.quantity).limit / ToOersted(b, cgsUnits);
}

std::string FieldUnit(Bounded f, int16_t cgsUnits) {
  const BoundedField& b = FieldOf(f);
  if (b.quantity == Quantity::Magnetization) return cgsUnits != 0 ? "emu/cm^3" : "kA/m";
  if (b.held != HeldUnit::Quantity) return cgsUnits != 0 ? "Oe" : "kA/m";
  return LimitOf(b.quantity).unit;
}

bool WithinLimit(Bounded f, double value, int16_t cgsUnits) {
  return Within(f, value, cgsUnits, false);
}

bool ReadableValue(Bounded f, double value, int16_t cgsUnits) {
  return Within(f, value, cgsUnits, true);
}

std::string EntryRangeText(Bounded f, int16_t cgsUnits) {
  return EntryRangeText(f, cgsUnits, FieldOf(f).sign);
}

std::string EntryRangeText(Bounded f, int16_t cgsUnits, Sign sign) {
  const BoundedField& b = FieldOf(f);
  const double held = FieldLimit(f, cgsUnits);
  // A field held in oersted and typed in kA/m: its limit in kA/m first.
  const bool oerstedTypedInKAm = b.quantity == Quantity::Field && b.held == HeldUnit::Quantity && cgsUnits == 0;
  const std::string limit = LimitText(oerstedTypedInKAm ? held * static_cast<double>(SiDisplayFactor()) : held);
  const std::string upper =
      oerstedTypedInKAm ? limit + " kA/m (" + LimitText(held) + " Oe)" : WithUnit(limit, FieldUnit(f, cgsUnits));
  switch (sign) {
    case Sign::Positive: return "above 0 and at most " + upper;
    case Sign::NonNegative: return "between 0 and " + upper;
    case Sign::OneOrMore: return "between 1 and " + upper;
    case Sign::Any: break;
  }
  return "between -" + limit + " and " + upper;
}

std::optional<std::string> LimitRefusal(Bounded f, double value, int16_t cgsUnits) {
  if (WithinLimit(f, value, cgsUnits)) return std::nullopt;
  return std::string(FieldOf(f).name) + " must lie " + EntryRangeText(f, cgsUnits) + ".";
}

std::string NotANumberRefusal(Bounded f, int16_t cgsUnits) {
  return std::string(FieldOf(f).name) + " must be a number " + EntryRangeText(f, cgsUnits) + ".";
}

std::string OutOfRangeReason(Bounded f, double value, int16_t cgsUnits, bool anySign) {
  const BoundedField& b = FieldOf(f);
  const std::string most = WithUnit(LimitText(FieldLimit(f, cgsUnits)), FieldUnit(f, cgsUnits));
  const bool negative =
      !anySign && b.sign != Sign::Any && value < (b.sign == Sign::OneOrMore ? 1 : 0);
  return std::string(b.name) + " out of range: " + ValueText(value) + " (" +
         (negative ? "at least 0 and at most " : "at most ") + most + ")";
}

void ShowEntryRefusal(const std::string& text) {
  host().MsgBox(text, "Warning", MsgIcon::Exclamation, MsgButtons::Ok);
}

bool EntryRefused(Bounded f, double value, int16_t cgsUnits) {
  const std::optional<std::string> refusal = LimitRefusal(f, value, cgsUnits);
  if (!refusal) return false;
  ShowEntryRefusal(*refusal);
  return true;
}

bool EntryPastRangeRefused(Bounded f, std::string_view text, int16_t cgsUnits) {
  return StrictNumberForm(text) && EntryRefused(f, LenientReading(text), cgsUnits, text);
}

void RefuseUnreadEntry(Bounded f, std::string_view text, int16_t cgsUnits) {
  ShowEntryRefusal(UnreadRefusal(f, text, cgsUnits));
}

std::string NamingTyped(const std::string& refusal, std::string_view typed) {
  std::string said = refusal;
  if (!said.empty() && said.back() == '.') said.pop_back();
  // Blanks around the text are no part of what a box reads.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  if (typed.empty()) return said + ", not an empty box.";
  return said + ", not \"" + std::string(typed) + "\".";
}

std::optional<std::string> TypedLimitRefusal(Bounded f, double value, int16_t cgsUnits,
                                             std::string_view typed,
                                             std::optional<Sign> typedSign) {
  const Sign sign = typedSign.value_or(FieldOf(f).sign);
  if (Within(f, value, cgsUnits, false, sign)) return std::nullopt;
  return NamingTyped(
      std::string(FieldOf(f).name) + " must lie " + EntryRangeText(f, cgsUnits, sign) + ".", typed);
}

std::string UnreadRefusal(Bounded f, std::string_view typed, int16_t cgsUnits,
                          std::optional<Sign> typedSign) {
  if (StrictNumberForm(typed)) {
    if (auto past = TypedLimitRefusal(f, LenientReading(typed), cgsUnits, typed, typedSign))
      return *past;
  }
  const Sign sign = typedSign.value_or(FieldOf(f).sign);
  return NamingTyped(
      std::string(FieldOf(f).name) + " must be a number " + EntryRangeText(f, cgsUnits, sign) + ".",
      typed);
}

bool EntryRefused(Bounded f, double value, int16_t cgsUnits, std::string_view typed,
                  std::optional<Sign> typedSign) {
  const std::optional<std::string> refusal =
      TypedLimitRefusal(f, value, cgsUnits, typed, typedSign);
  if (!refusal) return false;
  ShowEntryRefusal(*refusal);
  return true;
}

int16_t DialogRunMethod(int16_t runMethod, bool dynamic) {
  const int16_t listed = dynamic ? 4 : 3;
  return runMethod >= 0 && runMethod < listed ? runMethod : static_cast<int16_t>(kRunSingle);
}

std::optional<SweptField> SweptFieldOf(int16_t plotType, int16_t index, int16_t runMethod) {
  if (index < 0) return std::nullopt;
  const auto i = static_cast<std::size_t>(index);
  if (plotType == 0) {
    if (i >= std::size(kElementRows)) return std::nullopt;
    return kElementRows[i];
  }
  const Bounded* rows = nullptr;
  std::size_t count = 0;
  switch (runMethod) {
    case kRunSingle: rows = kSingleRows, count = std::size(kSingleRows); break;
    case kRunLoop: rows = kLoopRows, count = std::size(kLoopRows); break;
    case kRunFieldPulse: rows = kPulseRows, count = std::size(kPulseRows); break;
    default: break;
  }
  if (i >= count) return std::nullopt;
  return SweptField{rows[i]};
}

double SweptHeldValue(const SweptField& f, float v, int16_t cgsUnits) {
  switch (f.unit) {
    case ScanUnit::Field:
      return DisplayToOe(v, cgsUnits);
    case ScanUnit::Damping:
      return cgsUnits != 0 ? v : v * SiDisplayFactor();
    case ScanUnit::Held:
      break;
  }
  return v;
}

namespace {

std::optional<std::string> ScanEndRefusalUnder(Bounded end, double v, int16_t plotType, int16_t index,
                                               int16_t runMethod, int16_t cgsUnits) {
  const std::optional<SweptField> swept = SweptFieldOf(plotType, index, runMethod);
  if (!swept) return std::nullopt;
  const auto value = static_cast<float>(v);
  if (Within(swept->field, SweptHeldValue(*swept, value, cgsUnits), cgsUnits, true))
    return std::nullopt;
  // The limit in the scan's own unit: the held limit over the held value
  // of one scan unit.
  const bool cgs = cgsUnits != 0;
  std::string unit = FieldUnit(swept->field, cgsUnits);
  if (swept->unit == ScanUnit::Field) unit = cgs ? "Oe" : "kA/m";
  if (swept->unit == ScanUnit::Damping) unit = cgs ? "GHz/Oe" : "GHz/(kA/m)";
  const double limit = FieldLimit(swept->field, cgsUnits) / SweptHeldValue(*swept, 1.0f, cgsUnits);
  const bool negative = FieldOf(swept->field).sign != Sign::Any && SweptHeldValue(*swept, value, cgsUnits) < 0;
  return std::string(FieldOf(end).name) + " out of range: " + ValueText(v) + " (" +
         FieldOf(swept->field).name + ": " + (negative ? "at least 0 and at most " : "at most ") +
         WithUnit(LimitText(limit), unit) + ")";
}

}  // namespace

std::optional<std::string> ScanEndRefusal(Bounded end, double v, int16_t plotType, int16_t index,
                                          int16_t runMethod, bool dynamic, int16_t cgsUnits) {
  if (!Within(end, v, cgsUnits, true)) return OutOfRangeReason(end, v, cgsUnits);
  if (auto refusal = ScanEndRefusalUnder(end, v, plotType, index, runMethod, cgsUnits)) return refusal;
  const int16_t shown = DialogRunMethod(runMethod, dynamic);
  if (plotType == 0 || shown == runMethod) return std::nullopt;
  return ScanEndRefusalUnder(end, v, plotType, index, shown, cgsUnits);
}

std::optional<Bounded> BoundedElementField(float ElemRec::*member) {
  return Find(kElementMembers, member);
}
std::optional<Bounded> BoundedRunSetting(double RunSettings::*member) {
  return Find(kRunDoubles, member);
}
std::optional<Bounded> BoundedRunSetting(float RunSettings::*member) {
  return Find(kRunFloats, member);
}
std::optional<Bounded> BoundedRunSetting(std::optional<double> RunSettings::*member) {
  if (member == &RunSettings::RotHSet) return B::RotH;
  return std::nullopt;
}

}  // namespace qv
