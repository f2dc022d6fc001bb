#include "run/param_setup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/design_access.h"
#include "model/angles.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/value_limits.h"
#include "run/sim_dialog.h"

namespace qv {

ParamFrame PSFrame;

namespace {

bool Cgs() { return CGSUnits != 0; }

void Switch(int runMethod, bool on) {
  for (std::string& name : MethodInputs(runMethod))
    PSFrame.inputSwitches.emplace_back(std::move(name), on);
}

void SetParam(const std::string& name, const std::string& units, const std::string& label,
              int16_t angle) {
  Run.ParamName = name;
  Run.ParamUnits = units;
  Run.ParamAxisLabel = label;
  Run.ParamIsAngle = angle;
}

void StartAndEnd(float v) {
  Run.ParamStart = Run.ParamEnd = v;
  PSFrame.startText = PSFrame.endText = NumberText(v);
}

// How an element property is shown and swept.
enum class PropUnit {
  Plain,     // as held
  Field,     // held in Oe, shown in kA/m in S.I.
  Damping,   // held in GHz/Oe, shown in GHz/(kA/m) in S.I.
  MagAzim,   // the magnetization's azimuth, degrees (from and to Mx, My, Mz)
  MagPolar,  // the magnetization's polar angle, degrees
};

// One row of the element-property list.  Where two texts are given, the
// first is the C.G.S. one; a single text serves both unit systems.
struct ElementParam {
  const char* list[2];
  const char* name;
  const char* units[2];
  const char* label[2];
  int16_t angle;
  float ElemRec::*member;
  PropUnit unit = PropUnit::Plain;
};

// clang-format off
const ElementParam kElementParams[] = {
    // The scan axis of an Ms sweep reads "Ms": the value axis of the
    // magnetization plots reads "M(kA/M)" beside it.
    {{"Magnetization,M (emu/cc)", "Magnetization,M (kA/m)"}, "Magnetization,M",
     {"emu/cc", "kA/m"}, {"Ms(emu/cc)", "Ms(kA/m)"}, 0, &ElemRec::Ms},
    {{"M azimuthal orientation (Deg.)"}, "M azimuthal orientation",
     {"Deg."}, {"Azim(Deg.)"}, -1, &ElemRec::MagAzim, PropUnit::MagAzim},
    {{"M polar orientation (Deg.)"}, "M polar orientation",
     {"Deg."}, {"Polar(Deg.)"}, -1, &ElemRec::MagPolar, PropUnit::MagPolar},
    {{"Resistivity (uOhm-cm)"}, "Resistivity ", {"uOhm-cm"}, {"r(uOhm-cm)"}, 0, &ElemRec::Resistivity},
    {{"Relative X origin (nm)"}, "Relative X origin", {"nm"}, {"Ox(nm)"}, 0, &ElemRec::RelX},
    {{"Relative Y origin (nm)"}, "Relative Y origin", {"nm"}, {"Oy(nm)"}, 0, &ElemRec::RelY},
    {{"Relative Z origin (nm)"}, "Relative Z origin", {"nm"}, {"Oz(nm)"}, 0, &ElemRec::RelZ},
    {{"Length (nm)"}, "Length", {"nm"}, {"L(nm)"}, 0, &ElemRec::Length},
    {{"Width (nm)"}, "Width", {"nm"}, {"W(nm)"}, 0, &ElemRec::Width},
    {{"Thickness (nm)"}, "Thickness", {"nm"}, {"thk(nm)"}, 0, &ElemRec::Thickness},
    {{"Magnetic anisotroy field, Hk (Oe)", "Magnetic anisotroy field, Hk (kA/m)"},
     "Magnetic anisotroy field", {"Oe", "kA/m"}, {"Hk(Oe)", "Hk(kA/m)"}, 0, &ElemRec::AnisField,
     PropUnit::Field},
    {{"Hk azimuthal orientation (Deg.)"}, "Hk azimuthal orientation",
     {"Deg."}, {"Azimuth(Deg.)"}, -1, &ElemRec::AnisAzim},
    {{"Hk polar orientation (Deg.)"}, "Hk polar orientation",
     {"Deg."}, {"Polar(Deg.)"}, -1, &ElemRec::AnisPolar},
    {{"Pinning field, Hp (Oe)", "Pinning field, Hp (kA/m)"}, "Pinning field, Hp",
     {"Oe", "kA/m"}, {"Hp(Oe)", "Hp(kA/m)"}, 0, &ElemRec::PinField, PropUnit::Field},
    {{"Hp azimuthal orientation (Deg.)"}, "Hp azimuthal orientation (Deg.)",
     {"Deg."}, {"Azimuth(Deg.)"}, -1, &ElemRec::PinAzim},
    {{"Hp polar orientation (Deg.)"}, "Hp polar orientation",
     {"Deg."}, {"Polar(Deg.)"}, -1, &ElemRec::PinPolar},
    {{"Relative permeability"}, "Relative permeability", {""}, {"Perm-ty"}, 0, &ElemRec::Permeability},
    // Listed only with a dynamic calculation.
    {{"Damping constant (GHz/Oe)", "Damping constant (GHz/kA/m)"}, "Damping constant",
     {"GHz/Oe", "GHz/kA/m"}, {"al(GHz/Oe)", "al(GHz/kA/m)"}, 0, &ElemRec::Damping,
     PropUnit::Damping},
};
// clang-format on
constexpr int kDampingRow = 17;

// The text of a row for the present unit system.
std::string InUnits(const char* const (&texts)[2]) {
  if (texts[1] == nullptr || Cgs()) return texts[0];
  return texts[1];
}

const ElementParam* ElementParamAt(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kElementParams))) return nullptr;
  return &kElementParams[index];
}

// A setting of the run settings, double or float.
struct RunValue {
  double RunSettings::*d = nullptr;
  float RunSettings::*f = nullptr;
  constexpr RunValue(double RunSettings::*m) : d(m) {}
  constexpr RunValue(float RunSettings::*m) : f(m) {}
  double Get(const RunSettings& r) const { return d != nullptr ? r.*d : r.*f; }
  void Set(RunSettings& r, double v) const {
    if (d != nullptr)
      r.*d = v;
    else
      r.*f = static_cast<float>(v);
  }
};

// One row of a run method's field-parameter list: the list text, then, for
// a row that can be swept, what choosing it sets (name, units, axis label,
// angle flag), the entered setting its start and end come from and the
// working value a scan writes (an angle row's in radians).  Texts as in
// ElementParam; the rotation's rows are listed only.
struct FieldParam {
  const char* list[2];
  const char* name = nullptr;
  const char* units[2] = {};
  const char* label[2] = {};
  int16_t angle = 0;
  std::optional<RunValue> entered = std::nullopt, working = std::nullopt;
};

using R = RunSettings;
// clang-format off
const FieldParam kSingleParams[] = {
    {{"Field,H (Oe)", "Field,H (kA/m)"}, "Field", {"Oe", "kA/m"}, {"H(Oe)", "H(kA/m)"}, 0,
     &R::SingleHSet, &R::FieldMag},
    {{"Azimuthal angle of field(Deg.)"}, "Azimuth angle", {"(Deg.)"}, {"Azimuth(Deg.)"}, -1,
     &R::SingleAzimDegSet, &R::FieldAzim},
    {{"Polar angle of field (Deg.)"}, "Polar angle", {"Deg."}, {"Polar(Deg.)"}, -1,
     &R::SinglePolarDegSet, &R::FieldPolar},
};
const FieldParam kLoopParams[] = {
    {{"Maximum field Hmax (Oe)", "Maximum field Hmax (kA/m)"}, "Maximum loop field",
     {"Oe", "kA/m"}, {"H(Oe)", "H(kA/m)"}, 0, &R::LoopHMaxSet, &R::LoopHMax},
    {{"Minimum field Hmin (Oe)", "Minimum field Hmin (kA/m)"}, "Minimum loop field",
     {"Oe", "kA/m"}, {"H(Oe)", "H(kA/m)"}, 0, &R::LoopHMinSet, &R::LoopHMin},
    {{"Azimuthal angle of field(Deg.)"}, "Loop field azimuth angle", {"(Deg.)"}, {"Azimuth(Deg.)"},
     -1, &R::LoopAzimDegSet, &R::FieldAzim},
    {{"Polar angle of field (Deg.)"}, "Loop field polar angle", {"Deg."}, {"Polar(Deg.)"}, -1,
     &R::LoopPolarDegSet, &R::FieldPolar},
};
const FieldParam kRotationParams[] = {
    {{"No. of data points"}},
    {{"Field, H (Oe)", "Field, H (kA/m)"}},
    {{"Start Azimuth angle(Deg.)"}},
    {{"End Azimuth angle(Deg.)"}},
    {{"Start Polar angle (Deg.)"}},
    {{"End Polar angle (Deg.)"}},
};
const FieldParam kPulseParams[] = {
    {{"Field amplitude Hmax (Oe)", "Field amplitude Hmax (kA/m)"}, "Pulse field amplitude",
     {"Oe", "kA/m"}, {"H(Oe)", "H(kA/m)"}, 0, &R::PulseAmplitude, &R::PulseAmplitude},
    {{"Peak field duration (ns)"}, "Peak pulse field duration", {"ns"}, {"t(ns)"}, 0,
     &R::PulsePeakTime, &R::PulsePeakTime},
    {{"Rise time (ns)"}, "Pulse field rise time", {"ns"}, {"t(ns)"}, 0,
     &R::PulseRiseTime, &R::PulseRiseTime},
    {{"Fall time (ns)"}, "Pulse field fall time", {"ns"}, {"t(ns)"}, 0,
     &R::PulseFallTime, &R::PulseFallTime},
    {{"Azimuthal angle of field(Deg.)"}, "Pulse field azimuth angle", {"Deg."}, {"Azimuth(Deg.)"},
     -1, &R::PulseAzimDeg, &R::FieldAzim},
    {{"Polar angle of field (Deg.)"}, "Pulse field polar angle", {"Deg."}, {"Polar(Deg.)"}, -1,
     &R::PulsePolarDeg, &R::FieldPolar},
};
// clang-format on

std::span<const FieldParam> FieldParams(int runMethod) {
  switch (runMethod) {
    case kRunSingle:
      return kSingleParams;
    case kRunLoop:
      return kLoopParams;
    case kRunRotation:
      return kRotationParams;
    case kRunFieldPulse:
      return kPulseParams;
    default:
      return {};
  }
}

// The row of the run method's list that a scan can sweep, or null.
const FieldParam* SweptFieldParam(int runMethod, int index) {
  const std::span<const FieldParam> rows = FieldParams(runMethod);
  if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  const FieldParam& row = rows[static_cast<std::size_t>(index)];
  return row.name != nullptr ? &row : nullptr;
}

// What choosing a row sets: its name, units, axis label and angle flag.
template <class Row>
void SetParamOf(const Row& row) {
  SetParam(row.name, InUnits(row.units), InUnits(row.label), row.angle);
}

float DegToRad(float deg) { return static_cast<float>(deg * static_cast<float>(Pi) / 180.0f); }

// The magnetization direction rebuilt from polar P and azimuth A (radians).
void SetDirection(ElemRec& el, float P, float A) {
  el.Mx = static_cast<float>(std::sin(P) * std::cos(A));
  el.My = static_cast<float>(std::sin(P) * std::sin(A));
  el.Mz = static_cast<float>(std::cos(P));
}

// MagAzim and MagPolar from Mx, My, Mz (kept for a zero magnetization).
void RefreshMagAngles(ElemRec& el) {
  float magnitude = 0;
  MagToAngles(el.Mx, el.My, el.Mz, el.MagAzim, el.MagPolar, magnitude);
}

// A list selection: skipped when the list cannot take it.
bool Select(const std::vector<std::string>& list, int& sel, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  sel = index;
  return true;
}

}  // namespace

ElemRec* ScanElement() { return ElemAt(Run.ParamGroup, Run.ParamElement); }

float ElementParamValue(ElemRec& el, int index) {
  const ElementParam* row = ElementParamAt(index);
  if (row == nullptr) return 0;
  const float held = el.*(row->member);
  switch (row->unit) {
    case PropUnit::Field:
      return OeToDisplay(held, CGSUnits);
    case PropUnit::Damping:
      return Cgs() ? held : held * SiEntryFactor();
    case PropUnit::MagAzim:
    case PropUnit::MagPolar:
      RefreshMagAngles(el);
      return el.*(row->member);
    case PropUnit::Plain:
      break;
  }
  return held;
}

bool SetElementParam(ElemRec& el, int index, float v) {
  const ElementParam* row = ElementParamAt(index);
  if (row == nullptr) return false;
  switch (row->unit) {
    case PropUnit::Field:
      el.*(row->member) = DisplayToOe(v, CGSUnits);
      break;
    case PropUnit::Damping:
      // Divided by 4 pi in S.I., as the dynamic-properties dialog reads it.
      el.*(row->member) = Cgs() ? v : v * SiDisplayFactor();
      break;
    case PropUnit::MagAzim:
      RefreshMagAngles(el);
      SetDirection(el, DegToRad(el.MagPolar), DegToRad(v));
      break;
    case PropUnit::MagPolar:
      RefreshMagAngles(el);
      SetDirection(el, DegToRad(v), DegToRad(el.MagAzim));
      break;
    case PropUnit::Plain:
      el.*(row->member) = v;
      break;
  }
  return true;
}

std::vector<std::string> SysParamList() {
  std::vector<std::string> l;
  for (int i = 0; i < static_cast<int>(std::size(kElementParams)); ++i) {
    if (i == kDampingRow && DynamicCalc == 0) continue;
    l.push_back(InUnits(kElementParams[i].list));
  }
  return l;
}

std::vector<std::string> FieldParamList(int runMethod) {
  std::vector<std::string> l;
  for (const FieldParam& row : FieldParams(runMethod)) l.push_back(InUnits(row.list));
  return l;
}

std::vector<std::string> MethodInputs(int runMethod) {
  switch (runMethod) {
    case kRunSingle:
      return {"lblFieldPolar", "txtFieldPolar", "lblFieldAzim",
              "txtFieldAzim",  "lblField",      "txtMaxField"};
    case kRunLoop:
      return {"lblMaxField",   "txtMaxField",   "lblMinField",  "txtMinField",
              "lblFieldPolar", "txtFieldPolar", "lblFieldAzim", "txtFieldAzim"};
    case kRunRotation:
      return {"lblNoDataPoints", "txtNoDataPoints", "lblField",      "txtMaxField",   "lblMinField",
              "fraPolarRange",   "fraAzimRange",    "lblStartPolar", "txtStartPolar", "lblEndPolar",
              "txtEndPolar",     "lblStartAzim",    "txtStartAzim",  "lblEndAzim",    "txtEndAzim"};
    case kRunFieldPulse:
      return {"lblAmplitude",  "lblMinField",  "lblFieldDuration", "txtMinField", "txtMaxField",
              "lblRiseTime",   "txtRiseTime",  "lblFallTime",      "txtFallTime", "lblFieldPolar",
              "txtFieldPolar", "lblFieldAzim", "txtFieldAzim"};
    default:
      return {};
  }
}

void PSCheckClick(bool checked) {
  Run.ParamScanOn = checked ? 1 : 0;
  if (checked) {
    TurnOnPS();
    return;
  }
  TurnOffPS();
  if (Run.RunMethod != kRunRotation) Switch(Run.RunMethod, true);
}

void TurnOnPS() {
  PSFrame.enabled = true;
  PSFrame.groupListsEnabled = true;
  PSFrame.paramListEnabled = true;
  PSPlotTypeClick(Run.ParamPlotType != 0 ? 1 : 0);
}

void TurnOffPS() {
  PSFrame.enabled = false;
  PSFrame.groupListsEnabled = false;
  PSFrame.paramListEnabled = false;
}

void PSPlotTypeClick(int index) {
  Run.ParamPlotType = static_cast<int16_t>(index);
  if (index == 1) {
    DispPSFieldCtrls();
    return;
  }
  DispPSSysCtrls();
  Switch(Run.RunMethod, true);
}

void DispPSSysCtrls() {
  PSFrame.groupListsEnabled = true;
  PSFrame.paramListEnabled = true;
  LoadSysParamList();
}

void DispPSFieldCtrls() {
  LoadFieldParamList(Run.RunMethod);
  Switch(Run.RunMethod, false);
  PSFrame.groupListsEnabled = false;
}

void LoadSysParamList() {
  PSFrame.params = SysParamList();
  PSFrame.param = -1;
  PSFrame.paramListEnabled = GroupCount() > 0;
}

void LoadFieldParamList(int runMethod) {
  PSFrame.params = FieldParamList(runMethod);
  PSFrame.param = -1;
  PSFrame.paramListEnabled = GroupCount() > 0;
  if (!PSFrame.params.empty()) PSParamClick(0);
}

void PSGroupClick(int index) {
  Run.ParamGroup = static_cast<int16_t>(index);
  PSFrame.group = index;
  PSFrame.elements.clear();
  PSFrame.element = -1;
  if (index < 0 || index >= GroupCount()) return;
  const GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(index)];
  for (const ElemRec& el : Elements(gr)) PSFrame.elements.push_back(el.Name.str());
  const int n = ElemsHeld(gr);
  // An element-less group selects nothing and keeps ParamElement.
  if (n == 0) return;
  PSElemClick(Run.ParamElement >= 0 && Run.ParamElement <= n - 1 ? Run.ParamElement : 0);
}

void PSElemClick(int index) {
  Run.ParamElement = static_cast<int16_t>(index);
  PSFrame.element = index;
}

void PSParamClick(int index) {
  Run.ParamIndex = static_cast<int16_t>(index);
  PSFrame.param = index;
  if (Run.ParamPlotType != 0) {
    SetFieldParamData();
  } else {
    SetSysParamData();
  }
}

void SetSysParamData() {
  ElemRec* el = ScanElement();
  const ElementParam* row = ElementParamAt(Run.ParamIndex);
  if (el == nullptr || row == nullptr) return;
  SetParamOf(*row);
  StartAndEnd(ElementParamValue(*el, Run.ParamIndex));
  Run.ParamName += " (element " + std::to_string(Run.ParamElement) + " )";
}

void SetFieldParamData() {
  if (const FieldParam* row = SweptFieldParam(Run.RunMethod, Run.ParamIndex)) {
    SetParamOf(*row);
    Run.ParamStart = Run.ParamEnd = static_cast<float>(row->entered->Get(Run));
    PSFrame.startText = NumberText(Run.ParamStart);
  }
  PSFrame.endText = NumberText(Run.ParamEnd);
}

void WriteFieldParam(float v) {
  const FieldParam* row = SweptFieldParam(Run.RunMethod, Run.ParamIndex);
  if (row == nullptr) return;
  row->working->Set(Run, row->angle != 0 ? Pi * v / 180 : v);
}

void OpenParamFrame() {
  PSFrame = ParamFrame{};
  const int16_t keptIndex = Run.ParamIndex;
  const float keptStart = Run.ParamStart, keptEnd = Run.ParamEnd;
  if (Run.ParamScanOn != 0) PSCheckClick(true);
  if (Run.ParamPlotType == 0) {
    LoadSysParamList();
  } else {
    LoadFieldParamList(Run.RunMethod);
  }
  if (GroupCount() == 0) return;
  for (int32_t g = 0; g < GroupCount(); ++g)
    PSFrame.groups.push_back(ProbDef.Groups[static_cast<std::size_t>(g)].Title);
  if (Run.ParamGroup < 0 || Run.ParamGroup >= GroupCount()) {
    PSGroupClick(0);
    return;
  }
  PSGroupClick(Run.ParamGroup);
  int sel = -1;
  if (Select(PSFrame.params, sel, keptIndex)) PSParamClick(sel);
  if (keptStart != 0 || keptEnd != 0) {
    Run.ParamStart = keptStart;
    Run.ParamEnd = keptEnd;
    PSFrame.startText = NumberText(keptStart);
    PSFrame.endText = NumberText(keptEnd);
  }
}

namespace {

// Why the text typed into the start or end box is refused, naming it and
// the range the box takes; nothing when it is taken.  The range is that of
// the field a scan of the chosen parameter writes the value into, in the
// unit the parameter list names (an element's field in kA/m or Oe, held in
// oersted; the damping constant in GHz/(kA/m) in S.I., held in GHz/Oe), or
// the scan value's own for a parameter that writes none.  The rows' fields
// are value_limits' table, which the design reader and Apply judge a scan
// by too.
std::optional<std::string> ScanValueRefusal(const std::string& text, Bounded own) {
  const std::optional<float> v = ReadSingleBox(text);
  const std::optional<SweptField> swept =
      SweptFieldOf(Run.ParamPlotType, Run.ParamIndex, Run.RunMethod);
  if (swept && swept->unit == ScanUnit::Damping && !Cgs()) {
    // Typed in GHz/(kA/m): judged there, against the limit as the dynamic
    // properties dialog shows it (its product with 1/(4 pi) may round a
    // hair past 1000 GHz/Oe).
    const float shown = static_cast<float>(LimitOf(Quantity::Damping).limit) * SiEntryFactor();
    if (v && std::fabs(*v) <= shown) return std::nullopt;
    const std::string limit = NumberText(shown);
    const bool number = v.has_value() || StrictNumberForm(text);
    return NamingTyped(std::string(FieldOf(swept->field).name) +
                           (number ? " must lie between -" : " must be a number between -") +
                           limit + " and " + limit + " GHz/(kA/m).",
                       text);
  }
  const Bounded judged = swept ? swept->field : own;
  // A number past the single range ("1e999") is refused as past the limit.
  if (!v) return UnreadRefusal(judged, text, CGSUnits);
  const double held = swept ? SweptHeldValue(*swept, *v, CGSUnits) : static_cast<double>(*v);
  if (std::optional<std::string> refusal = TypedLimitRefusal(judged, held, CGSUnits, text))
    return refusal;
  return TypedLimitRefusal(own, *v, CGSUnits, text);
}

// The start or end box left: a value taken goes into `value` and its text
// stays as typed.  A text refused (no number, an empty box, a value past
// the range) is said in a message naming it and the range; the value stays
// and the box shows it again.  A box left as it shows its value takes
// nothing and refuses nothing (a design file may hold a value the box
// would not take; Apply says so).
bool LeaveStartOrEndBox(const std::string& text, float& value, std::string& shown, Bounded own) {
  if (text == NumberText(value)) {
    shown = text;
    return true;
  }
  if (const std::optional<std::string> refusal = ScanValueRefusal(text, own)) {
    ShowEntryRefusal(*refusal);
    shown = NumberText(value);
    return false;
  }
  value = *ReadSingleBox(text);
  shown = text;
  return true;
}

}  // namespace

bool LeavePSStartBox(const std::string& text) {
  return LeaveStartOrEndBox(text, Run.ParamStart, PSFrame.startText, Bounded::ParamStart);
}

bool LeavePSEndBox(const std::string& text) {
  return LeaveStartOrEndBox(text, Run.ParamEnd, PSFrame.endText, Bounded::ParamEnd);
}

namespace {

// The scan's element moved to index `element` of group `group`: the
// element named in ParamName (" (element 3 )") follows it, so the surfaces
// of the next run name the element they sweep.
void ScanTargetMoved(int group, int element) {
  if (element != Run.ParamElement) {
    const std::string suffix = " (element " + std::to_string(Run.ParamElement) + " )";
    std::string& name = Run.ParamName;
    if (name.size() >= suffix.size() && name.ends_with(suffix))
      name.replace(name.size() - suffix.size(), suffix.size(),
                   " (element " + std::to_string(element) + " )");
  }
  Run.ParamGroup = static_cast<int16_t>(group);
  Run.ParamElement = static_cast<int16_t>(element);
}

// The scan's element is gone: an element-property scan is cleared and the
// notice returned (`why` says what was deleted); otherwise the target is
// reset quietly.
std::optional<std::string> ScanTargetDeleted(const std::string& title, const char* why) {
  const bool sweeps = Run.ParamScanOn != 0 && Run.ParamPlotType == 0;
  const std::string name = Run.ParamName;
  Run.ParamGroup = 0;
  Run.ParamElement = 0;
  if (!sweeps) return std::nullopt;
  Run.ParamScanOn = 0;
  return "The parametric scan swept \"" + name + "\" of group '" + title + "', " + why +
         ": the scan is cleared (\"Generate parametric data\" is off).";
}

}  // namespace

std::optional<std::string> ScanGroupDeleted(int deleted, const std::string& title) {
  if (deleted < 0 || Run.ParamGroup < deleted) return std::nullopt;
  if (Run.ParamGroup == deleted) return ScanTargetDeleted(title, "which is deleted");
  ScanTargetMoved(Run.ParamGroup - 1, Run.ParamElement);
  return std::nullopt;
}

std::optional<std::string> ScanGroupElementsStored(int group, const std::vector<int>& newIndexOf,
                                                   const std::string& title) {
  // An index the group did not hold (a design file may name one) stays.
  if (group != Run.ParamGroup || Run.ParamElement < 0 ||
      Run.ParamElement >= static_cast<int>(newIndexOf.size()))
    return std::nullopt;
  const int now = newIndexOf[static_cast<std::size_t>(Run.ParamElement)];
  if (now < 0) return ScanTargetDeleted(title, "whose element it sweeps is deleted");
  ScanTargetMoved(group, now);
  return std::nullopt;
}

}  // namespace qv
