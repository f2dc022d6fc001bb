#include "results/report_text.h"

#include <algorithm>

#include "model/number_format.h"

namespace qv {

namespace {

const char* PlaneText(int16_t plane) {
  switch (CouplingPlaneOf(plane)) {
    case kPlaneXY: return ", in the X-Y plane,";
    case kPlaneYZ: return ", in the Y-Z plane,";
    default: return ", in the Z-X plane,";
  }
}

}  // namespace

std::string FieldMagnitudeText(float fieldOe, bool si, float siFactor) {
  if (!si) return FormatGeneral(fieldOe) + " Oe";
  return FormatGeneral(static_cast<float>(fieldOe * siFactor)) + " kA/m";
}

std::string DampingText(float damping, bool si, float siFactor) {
  if (!si) return "Damping Constant (GHz/Oe) =  " + FormatGeneral(damping);
  return "Damping Constant (GHz/kA/m) =  " + FormatGeneral(static_cast<float>(damping / siFactor));
}

std::string PartnerName(const GroupRec& g, int16_t index) {
  const ElemRec* partner = ElemAt(g, index);
  return partner ? TrimBlanks(partner->Name.str()) : "";
}

std::string CouplingPartnerText(const GroupRec& group, int16_t partner, int16_t plane) {
  return "Coupled to element \"" + FormatGeneral(static_cast<int32_t>(partner)) + " - " +
         PartnerName(group, partner) + PlaneText(plane) + "\"";
}

std::string ExchangeFieldText(float fieldOe, bool si, float siFactor) {
  if (!si) return ", by a field of " + FormatGeneral(fieldOe) + " Oe";
  const double field = ParseNumberForm(FormatGeneral(fieldOe)).value_or(0.0);
  return ", by a field of " + FormatGeneral(field * static_cast<double>(siFactor)) + " kA/m";
}

std::string GmrRatioText(float factor) {
  return ", by a ratio of " + FormatGeneral(static_cast<float>(factor * 100.0f)) + " percent";
}

}  // namespace qv
