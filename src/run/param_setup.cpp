#include "run/param_setup.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

#include "engine/design_access.h"
#include "model/angles.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/sim_dialog.h"

namespace qv {

ParamFrame PSFrame;

namespace {

bool Cgs() { return CGSUnits != 0; }
std::string U(const char* cgs, const char* si) { return Cgs() ? cgs : si; }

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
  PSFrame.startText = PSFrame.endText = FormatGeneral(v);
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
    {{"Magnetization,M (emu/cc)", "Magnetization,M (kA/m)"}, "Magnetization,M",
     {"emu/cc", "kA/m"}, {"M(emu/cc)", "M(kA/m)"}, 0, &ElemRec::Ms},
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
  switch (runMethod) {
    case kRunSingle:
      return {U("Field,H (Oe)", "Field,H (kA/m)"), "Azimuthal angle of field(Deg.)",
              "Polar angle of field (Deg.)"};
    case kRunLoop:
      return {U("Maximum field Hmax (Oe)", "Maximum field Hmax (kA/m)"),
              U("Minimum field Hmin (Oe)", "Minimum field Hmin (kA/m)"),
              "Azimuthal angle of field(Deg.)", "Polar angle of field (Deg.)"};
    case kRunRotation:
      return {"No. of data points",        U("Field, H (Oe)", "Field, H (kA/m)"),
              "Start Azimuth angle(Deg.)", "End Azimuth angle(Deg.)",
              "Start Polar angle (Deg.)",  "End Polar angle (Deg.)"};
    case kRunFieldPulse:
      return {U("Field amplitude Hmax (Oe)", "Field amplitude Hmax (kA/m)"),
              "Peak field duration (ns)",
              "Rise time (ns)",
              "Fall time (ns)",
              "Azimuthal angle of field(Deg.)",
              "Polar angle of field (Deg.)"};
    default:
      return {};
  }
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
  SetParam(row->name, InUnits(row->units), InUnits(row->label), row->angle);
  StartAndEnd(ElementParamValue(*el, Run.ParamIndex));
  Run.ParamName += " (element " + std::to_string(Run.ParamElement) + " )";
}

void SetFieldParamData() {
  const RunSettings& r = Run;
  const std::string h = U("Oe", "kA/m"), hl = U("H(Oe)", "H(kA/m)");
  double v = 0;
  bool known = true;
  const int i = r.ParamIndex;
  switch (r.RunMethod) {
    case kRunSingle:
      if (i == 0)
        SetParam("Field", h, hl, 0), v = r.SingleHSet;
      else if (i == 1)
        SetParam("Azimuth angle", "(Deg.)", "Azimuth(Deg.)", -1), v = r.SingleAzimDegSet;
      else if (i == 2)
        SetParam("Polar angle", "Deg.", "Polar(Deg.)", -1), v = r.SinglePolarDegSet;
      else
        known = false;
      break;
    case kRunLoop:
      if (i == 0)
        SetParam("Maximum loop field", h, hl, 0), v = r.LoopHMaxSet;
      else if (i == 1)
        SetParam("Minimum loop field", h, hl, 0), v = r.LoopHMinSet;
      else if (i == 2)
        SetParam("Loop field azimuth angle", "(Deg.)", "Azimuth(Deg.)", -1), v = r.LoopAzimDegSet;
      else if (i == 3)
        SetParam("Loop field polar angle", "Deg.", "Polar(Deg.)", -1), v = r.LoopPolarDegSet;
      else
        known = false;
      break;
    case kRunFieldPulse:
      if (i == 0)
        SetParam("Pulse field amplitude", h, hl, 0), v = r.PulseAmplitude;
      else if (i == 1)
        SetParam("Peak pulse field duration", "ns", "t(ns)", 0), v = r.PulsePeakTime;
      else if (i == 2)
        SetParam("Pulse field rise time", "ns", "t(ns)", 0), v = r.PulseRiseTime;
      else if (i == 3)
        SetParam("Pulse field fall time", "ns", "t(ns)", 0), v = r.PulseFallTime;
      else if (i == 4)
        SetParam("Pulse field azimuth angle", "Deg.", "Azimuth(Deg.)", -1), v = r.PulseAzimDeg;
      else if (i == 5)
        SetParam("Pulse field polar angle", "Deg.", "Polar(Deg.)", -1), v = r.PulsePolarDeg;
      else
        known = false;
      break;
    default:
      known = false;
      break;
  }
  if (known) {
    Run.ParamStart = Run.ParamEnd = static_cast<float>(v);
    PSFrame.startText = FormatGeneral(Run.ParamStart);
  }
  PSFrame.endText = FormatGeneral(Run.ParamEnd);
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
    PSFrame.startText = FormatGeneral(keptStart);
    PSFrame.endText = FormatGeneral(keptEnd);
  }
}

bool LeavePSStartBox(const std::string& text) {
  const std::optional<float> v = ReadSingleBox(text);
  if (!v) {
    PSFrame.startText = std::string(1, '0');
    return false;
  }
  Run.ParamStart = *v;
  PSFrame.startText = text;
  return true;
}

bool LeavePSEndBox(const std::string& text) {
  const std::optional<float> v = ReadSingleBox(text);
  if (!v) {
    PSFrame.endText = std::string(1, '0');
    return false;
  }
  Run.ParamEnd = *v;
  PSFrame.endText = text;
  return true;
}

}  // namespace qv
