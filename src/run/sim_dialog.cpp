#include "run/sim_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/value_limits.h"
#include "run/entry_counts.h"
#include "run/run_hooks.h"

namespace qv {

namespace {

RunSettings backup;  // the settings found at opening

using R = RunSettings;
using enum SimKind;

// The settings the dialog edits, and the working values OK sets that the
// design file keeps, with the box and the run method that show each.
// clang-format off
constexpr SimSetting kSettings[] = {
    // name               member                 kind         box                   method          anyMethod, least
    {"RunMethod",         &R::RunMethod,         Entered},
    {"SingleHSet",        &R::SingleHSet,        Entered,     SimBox::MaxField,     kRunSingle},
    {"SinglePolarDegSet", &R::SinglePolarDegSet, Entered,     SimBox::FieldPolar,   kRunSingle},
    {"SingleAzimDegSet",  &R::SingleAzimDegSet,  Entered,     SimBox::FieldAzim,    kRunSingle},
    {"LoopPointsSet",     &R::LoopPointsSet,     EnteredLoop, SimBox::NoDataPoints, kRunLoop},
    {"LoopHMaxSet",       &R::LoopHMaxSet,       EnteredLoop, SimBox::MaxField,     kRunLoop},
    {"LoopHMinSet",       &R::LoopHMinSet,       EnteredLoop, SimBox::MinField,     kRunLoop},
    {"LoopPolarDegSet",   &R::LoopPolarDegSet,   Entered,     SimBox::FieldPolar,   kRunLoop},
    {"LoopAzimDegSet",    &R::LoopAzimDegSet,    Entered,     SimBox::FieldAzim,    kRunLoop},
    {"SweepPoints",       &R::SweepPoints,       Working},
    {"LoopHMax",          &R::LoopHMax,          Working},
    {"LoopHMin",          &R::LoopHMin,          Working},
    {"RotPointsSet",      &R::RotPointsSet,      Entered,     SimBox::NoDataPoints, kRunRotation},
    {"RotHSet",           &R::RotHSet,           Entered,     SimBox::MaxField,     kRunRotation},
    {"RotPolarStartSet",  &R::RotPolarStartSet,  Entered,     SimBox::StartPolar,   kRunRotation,   true},
    {"RotPolarEndSet",    &R::RotPolarEndSet,    Entered,     SimBox::EndPolar,     kRunRotation,   true},
    {"RotAzimStartSet",   &R::RotAzimStartSet,   Entered,     SimBox::StartAzim,    kRunRotation,   true},
    {"RotAzimEndSet",     &R::RotAzimEndSet,     Entered,     SimBox::EndAzim,      kRunRotation,   true},
    {"PulsePoints",       &R::PulsePoints,       Entered,     SimBox::NoDataPoints, kRunFieldPulse, false, 1},
    {"PulseAmplitude",    &R::PulseAmplitude,    Entered,     SimBox::MaxField,     kRunFieldPulse},
    {"PulsePeakTime",     &R::PulsePeakTime,     Entered,     SimBox::MinField,     kRunFieldPulse},
    {"PulseRiseTime",     &R::PulseRiseTime,     Entered,     SimBox::RiseTime,     kRunFieldPulse, true},
    {"PulseFallTime",     &R::PulseFallTime,     Entered,     SimBox::FallTime,     kRunFieldPulse, true},
    {"PulsePolarDeg",     &R::PulsePolarDeg,     Entered,     SimBox::FieldPolar,   kRunFieldPulse},
    {"PulseAzimDeg",      &R::PulseAzimDeg,      Entered,     SimBox::FieldAzim,    kRunFieldPulse},
    {"ParamScanOn",       &R::ParamScanOn,       Entered},
    {"ParamPlotType",     &R::ParamPlotType,     Scan},
    {"ParamGroup",        &R::ParamGroup,        Scan},
    {"ParamElement",      &R::ParamElement,      Scan},
    {"ParamIndex",        &R::ParamIndex,        Scan},
    {"ScanCount",         &R::ScanCount,         Scan,        SimBox::NumSweeps,    kEveryMethod,   true},
    {"ParamStart",        &R::ParamStart,        Scan},
    {"ParamEnd",          &R::ParamEnd,          Scan},
    {"ParamName",         &R::ParamName,         Scan},
    {"ParamUnits",        &R::ParamUnits,        Scan},
    {"ParamAxisLabel",    &R::ParamAxisLabel,    Scan},
    {"ParamIsAngle",      &R::ParamIsAngle,      Scan},
};
// clang-format on

// The design file keeps the setting (of a design whose scan is on or off).
bool Stored(SimKind kind, bool scanOn) {
  return kind == Entered || kind == Working || (kind == Scan && scanOn);
}

bool BackedUp(SimKind kind) { return kind != Working; }

// The Dirty test of OK: a setting the file keeps differs (b the newer).
bool StoredSettingsDiffer(const RunSettings& a, const RunSettings& b) {
  for (const SimSetting& s : kSettings) {
    if (!Stored(s.kind, b.ParamScanOn != 0)) continue;
    if (std::visit([&](auto m) { return !(a.*m == b.*m); }, s.member)) return true;
  }
  return false;
}

// A box's reading written into a setting: a single-precision value or a
// count, exact in every member type a box writes.
void Write(RunSettings& r, const SimMember& member, double v) {
  std::visit(
      [&](auto m) {
        using T = std::remove_reference_t<decltype(r.*m)>;
        if constexpr (!std::is_same_v<T, std::string>) r.*m = static_cast<T>(v);
      },
      member);
}

std::string Text(const RunSettings& r, const SimMember& member) {
  return std::visit(
      [&](auto m) -> std::string {
        const auto& v = r.*m;
        using T = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, int16_t>) {
          return FormatGeneral(static_cast<int32_t>(v));
        } else if constexpr (std::is_same_v<T, float>) {
          return NumberText(v);
        } else {
          return SettingText(v);
        }
      },
      member);
}

double Rad(double deg) { return deg * Pi / 180; }

}  // namespace

std::optional<float> ReadSingleBox(std::string_view text) { return StrictReadingFloat(text); }

std::span<const SimSetting> SimSettings() { return kSettings; }

std::vector<std::pair<SimBox, std::string>> SimBoxTexts(int method) {
  std::vector<std::pair<SimBox, std::string>> texts;
  for (const SimSetting& s : kSettings) {
    if (s.box != SimBox::None && s.method == method) texts.emplace_back(s.box, Text(Run, s.member));
  }
  return texts;
}

namespace {

// The bounded field of a setting, if any.
std::optional<Bounded> BoundOf(const SimSetting& s) {
  return std::visit(
      [](auto m) -> std::optional<Bounded> {
        if constexpr (requires { BoundedRunSetting(m); }) {
          return BoundedRunSetting(m);
        } else {
          return std::nullopt;
        }
      },
      s.member);
}

// The count a setting's box takes, by the run method that shows it (a
// setting that is no count: none).
const CountRange* CountOf(const SimSetting& s) {
  if (s.box == SimBox::NumSweeps) return &kSweeps;
  if (s.box != SimBox::NoDataPoints) return nullptr;
  switch (s.method) {
    case kRunLoop:
      return &kLoopPoints;
    case kRunRotation:
      return &kRotationPoints;
    default:
      return &kPulsePoints;
  }
}

// The pulse's times cannot be negative where they are typed (a pulse with
// a negative time ends before its first point); a design file's are kept.
std::optional<Sign> TypedSignOf(Bounded b) {
  if (b == Bounded::PulsePeakTime || b == Bounded::PulseRiseTime || b == Bounded::PulseFallTime)
    return Sign::NonNegative;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LeaveSimBox(SimBox box, std::string_view text) {
  const SimSetting* setting = nullptr;
  for (const SimSetting& s : kSettings) {
    if (s.box == box && (s.anyMethod || s.method == Run.RunMethod)) {
      setting = &s;
      break;
    }
  }
  if (setting == nullptr) {
    // A box that writes nothing under this run method takes the reset text
    // for a text its reading does not take.
    const bool counts = box == SimBox::NumSweeps || box == SimBox::NoDataPoints;
    const bool reads =
        counts ? ReadCount(text, kSweeps).has_value() : ReadSingleBox(text).has_value();
    if (reads) return std::nullopt;
    return std::string(box == SimBox::NumSweeps ? "10" : "0");
  }
  const SimSetting& s = *setting;
  // Left as it shows its setting (the Rotation field without a value, a
  // count or time a design file held that the box would not take): nothing
  // to take, nothing refused, and the value stays exactly as held.
  const std::string shown = Text(Run, s.member);
  if (text == shown) return std::nullopt;
  // A refused text is said in a message naming it and the range; the
  // setting keeps its value, which the box shows again (the reset text "0"
  // would be stored at the next leave: Max Field 80 became a Loop to 0).
  if (const CountRange* count = CountOf(s)) {
    const std::optional<int16_t> n = ReadCount(text, *count);
    if (!n) {
      ShowEntryRefusal(CountRefusal(*count, text));
      return shown;
    }
    Write(Run, s.member, std::max<int16_t>(*n, s.least));
    return std::nullopt;
  }
  const std::optional<float> v = ReadSingleBox(text);
  const std::optional<Bounded> bound = BoundOf(s);
  const std::optional<Sign> sign = bound ? TypedSignOf(*bound) : std::nullopt;
  if (!v) {
    // A number past the single range ("1e999") gets its limit's message.
    if (bound) ShowEntryRefusal(UnreadRefusal(*bound, text, CGSUnits, sign));
    return shown;
  }
  if (bound && EntryRefused(*bound, *v, CGSUnits, text, sign)) return shown;
  Write(Run, s.member, *v);
  return std::nullopt;
}

std::string SettingText(double value) {
  const auto f = static_cast<float>(value);
  if (std::isfinite(f) || !std::isfinite(value)) return NumberText(f);
  return FormatGeneral(value);
}

std::string SettingText(const std::optional<double>& value) {
  // A setting not yet given (the Rotation's field until it is first set)
  // shows the 0 a run reads for it.
  return SettingText(value.value_or(0));
}

int SimMethodCount() { return DynamicCalc != 0 ? 4 : 3; }

int OpenSimDialog() {
  // Not chosen (99), a Field Pulse under a static calculation or a stored
  // code the list does not hold: the list shows Single, and so the run
  // method is Single, which OK transfers and Apply runs.
  Run.RunMethod = DialogRunMethod(Run.RunMethod, DynamicCalc != 0);
  return Run.RunMethod;
}

void SaveToBackups() { backup = Run; }

void CancelSimDialog() {
  // The settings the dialog edits, with the swept parameter's name, units,
  // axis label and angle flag (choosing a parameter rewrote them, and the
  // surfaces and files of the next run are labelled from them); the working
  // values stay as they are.
  for (const SimSetting& s : kSettings) {
    if (BackedUp(s.kind)) std::visit([](auto m) { Run.*m = backup.*m; }, s.member);
  }
}

void TransferRunSettings() {
  RunSettings& r = Run;
  switch (r.RunMethod) {
    case kRunSingle:
      r.FieldMag = r.SingleHSet;
      r.FieldAzim = Rad(r.SingleAzimDegSet);
      r.FieldPolar = Rad(r.SinglePolarDegSet);
      FieldView.AzangleDeg = r.SinglePolarDegSet;
      FieldView.PangleDeg = r.SingleAzimDegSet;
      break;
    case kRunLoop:
      r.SweepPoints = r.LoopPointsSet;
      r.LoopHMax = r.LoopHMaxSet;
      r.LoopHMin = r.LoopHMinSet;
      r.FieldAzim = Rad(r.LoopAzimDegSet);
      r.FieldPolar = Rad(r.LoopPolarDegSet);
      FieldView.AzangleDeg = r.LoopPolarDegSet;
      FieldView.PangleDeg = r.LoopAzimDegSet;
      break;
    case kRunRotation:
      r.SweepPoints = r.RotPointsSet;
      r.FieldMag = r.RotHSet.value_or(0);
      r.RotPolarStart = r.RotPolarStartSet;
      r.RotPolarEnd = r.RotPolarEndSet;
      r.RotAzimStart = r.RotAzimStartSet;
      r.RotAzimEnd = r.RotAzimEndSet;
      // The field points at the start of the ranges, as the read-outs show
      // it: the views draw it and the device window's load shows it again
      // (every point of the run sets its own angles).
      r.FieldPolar = Rad(r.RotPolarStartSet);
      r.FieldAzim = Rad(r.RotAzimStartSet);
      FieldView.AzangleDeg = r.RotPolarStartSet;
      FieldView.PangleDeg = r.RotAzimStartSet;
      break;
    case kRunFieldPulse:
      r.FieldPolar = Rad(r.PulsePolarDeg);
      r.FieldAzim = Rad(r.PulseAzimDeg);
      r.PulseTimeStep = (r.PulseRiseTime + r.PulsePeakTime + r.PulseFallTime) /
                        static_cast<float>(std::max<int16_t>(r.PulsePoints, 1));
      FieldView.AzangleDeg = r.PulsePolarDeg;
      FieldView.PangleDeg = r.PulseAzimDeg;
      break;
    default:
      return;  // none chosen (a Single at the working field) or none to run
  }
  FieldView.pxcoord = std::cos(r.FieldAzim);
  FieldView.pycoord = std::sin(r.FieldAzim);
}

void AcceptSimDialog() {
  TransferRunSettings();
  // The read-outs; a Loop's OK leaves the magnitude and shows none.
  const int16_t m = Run.RunMethod;
  if (m == kRunSingle || m == kRunRotation || m == kRunFieldPulse) RunUi.DispParam();
  RunUi.DispMethod();
  if (StoredSettingsDiffer(backup, Run)) ProbDef.Dirty = -1;
  RunUi.DrawAzimNew();
}

}  // namespace qv
