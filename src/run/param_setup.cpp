#include "run/param_setup.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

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

int32_t GroupTotal() {
  return std::min<int32_t>(ProbDef.NumGroups, static_cast<int32_t>(ProbDef.Groups.size()));
}

ElemRec* ChosenElement() { return ElemAt(ProbDef, Run.ParamGroup, Run.ParamElement); }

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

// A list selection: skipped when the list cannot take it.
bool Select(const std::vector<std::string>& list, int& sel, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return false;
  sel = index;
  return true;
}

}  // namespace

std::vector<std::string> SysParamList() {
  std::vector<std::string> l = {
      U("Magnetization,M (emu/cc)", "Magnetization,M (kA/m)"),
      "M azimuthal orientation (Deg.)",
      "M polar orientation (Deg.)",
      "Resistivity (uOhm-cm)",
      "Relative X origin (nm)",
      "Relative Y origin (nm)",
      "Relative Z origin (nm)",
      "Length (nm)",
      "Width (nm)",
      "Thickness (nm)",
      U("Magnetic anisotroy field, Hk (Oe)", "Magnetic anisotroy field, Hk (kA/m)"),
      "Hk azimuthal orientation (Deg.)",
      "Hk polar orientation (Deg.)",
      U("Pinning field, Hp (Oe)", "Pinning field, Hp (kA/m)"),
      "Hp azimuthal orientation (Deg.)",
      "Hp polar orientation (Deg.)",
      "Relative permeability"};
  if (DynamicCalc != 0) l.push_back(U("Damping constant (GHz/Oe)", "Damping constant (GHz/kA/m)"));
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
  PSFrame.paramListEnabled = GroupTotal() > 0;
}

void LoadFieldParamList(int runMethod) {
  PSFrame.params = FieldParamList(runMethod);
  PSFrame.param = -1;
  PSFrame.paramListEnabled = GroupTotal() > 0;
  if (!PSFrame.params.empty()) PSParamClick(0);
}

void PSGroupClick(int index) {
  Run.ParamGroup = static_cast<int16_t>(index);
  PSFrame.group = index;
  PSFrame.elements.clear();
  PSFrame.element = -1;
  if (index < 0 || index >= GroupTotal()) return;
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
  ElemRec* el = ChosenElement();
  if (el == nullptr) return;
  float v = 0;
  switch (Run.ParamIndex) {
    case 0:
      SetParam("Magnetization,M", U("emu/cc", "kA/m"), U("M(emu/cc)", "M(kA/m)"), 0), v = el->Ms;
      break;
    case 1:
    case 2: {
      if (el->Mx != 0 || el->My != 0 || el->Mz != 0) {
        float magnitude = 0;
        MagToAngles(el->Mx, el->My, el->Mz, el->MagAzim, el->MagPolar, magnitude);
      }
      if (Run.ParamIndex == 1) {
        SetParam("M azimuthal orientation", "Deg.", "Azim(Deg.)", -1), v = el->MagAzim;
      } else {
        SetParam("M polar orientation", "Deg.", "Polar(Deg.)", -1), v = el->MagPolar;
      }
      break;
    }
    case 3:
      SetParam("Resistivity ", "uOhm-cm", "r(uOhm-cm)", 0), v = el->Resistivity;
      break;
    case 4:
      SetParam("Relative X origin", "nm", "Ox(nm)", 0), v = el->RelX;
      break;
    case 5:
      SetParam("Relative Y origin", "nm", "Oy(nm)", 0), v = el->RelY;
      break;
    case 6:
      SetParam("Relative Z origin", "nm", "Oz(nm)", 0), v = el->RelZ;
      break;
    case 7:
      SetParam("Length", "nm", "L(nm)", 0), v = el->Length;
      break;
    case 8:
      SetParam("Width", "nm", "W(nm)", 0), v = el->Width;
      break;
    case 9:
      SetParam("Thickness", "nm", "thk(nm)", 0), v = el->Thickness;
      break;
    case 10:
      SetParam("Magnetic anisotroy field", U("Oe", "kA/m"), U("Hk(Oe)", "Hk(kA/m)"), 0),
          v = OeToDisplay(el->AnisField, CGSUnits);
      break;
    case 11:
      SetParam("Hk azimuthal orientation", "Deg.", "Azimuth(Deg.)", -1), v = el->AnisAzim;
      break;
    case 12:
      SetParam("Hk polar orientation", "Deg.", "Polar(Deg.)", -1), v = el->AnisPolar;
      break;
    case 13:
      SetParam("Pinning field, Hp", U("Oe", "kA/m"), U("Hp(Oe)", "Hp(kA/m)"), 0),
          v = OeToDisplay(el->PinField, CGSUnits);
      break;
    case 14:
      SetParam("Hp azimuthal orientation (Deg.)", "Deg.", "Azimuth(Deg.)", -1), v = el->PinAzim;
      break;
    case 15:
      SetParam("Hp polar orientation", "Deg.", "Polar(Deg.)", -1), v = el->PinPolar;
      break;
    case 16:
      SetParam("Relative permeability", "", "Perm-ty", 0), v = el->Permeability;
      break;
    case 17:
      SetParam("Damping constant", U("GHz/Oe", "GHz/kA/m"), U("al(GHz/Oe)", "al(GHz/kA/m)"), 0),
          v = Cgs() ? el->Damping : el->Damping * SiEntryFactor();
      break;
    default:
      return;
  }
  StartAndEnd(v);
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
  if (GroupTotal() == 0) return;
  for (int32_t g = 0; g < GroupTotal(); ++g)
    PSFrame.groups.push_back(ProbDef.Groups[static_cast<std::size_t>(g)].Title);
  if (Run.ParamGroup < 0 || Run.ParamGroup >= GroupTotal()) {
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
