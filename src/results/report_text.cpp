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

// The name of element `index` of the group without its padding blanks; ""
// for an index outside the group.
std::string PartnerName(const GroupRec& g, int16_t index) {
  const ElemRec* partner = ElemAt(g, index);
  return partner ? TrimBlanks(partner->Name.str()) : "";
}

// "Coupled to element \"<index> - <name>, in the X-Y plane,\"" (Y-Z, Z-X;
// a plane code other than 0 and 1 reads as Z-X).
std::string CouplingPartnerText(const GroupRec& group, int16_t partner, int16_t plane) {
  return "Coupled to element \"" + FormatGeneral(static_cast<int32_t>(partner)) + " - " +
         PartnerName(group, partner) + PlaneText(plane) + "\"";
}

// ", by a field of " and the exchange field held in Oe: in S.I. the field as
// written in single precision, read back and converted in double precision
// by siFactor (1/(4 pi)), " kA/m"; in C.G.S. as held, " Oe".
std::string ExchangeFieldText(float fieldOe, bool si, float siFactor) {
  if (!si) return ", by a field of " + FormatGeneral(fieldOe) + " Oe";
  const double field = ParseNumberForm(FormatGeneral(fieldOe)).value_or(0.0);
  return ", by a field of " + FormatGeneral(field * static_cast<double>(siFactor)) + " kA/m";
}

// ", by a ratio of " and the GMR factor times 100 (single precision), " percent".
std::string GmrRatioText(float factor) {
  return ", by a ratio of " + FormatGeneral(static_cast<float>(factor * 100.0f)) + " percent";
}

// One line per coupling of the list (at most count of the entries held):
// partner and plane, then what textOf says of the coupling.
template <class Rec, class TextOf>
std::vector<std::string> CouplingLines(const GroupRec& group, int16_t count,
                                       const std::vector<Rec>& list, TextOf textOf) {
  std::vector<std::string> lines;
  const long n = OneBasedHeld(count, list);
  for (long k = 1; k <= n; ++k) {
    const Rec& c = list[static_cast<std::size_t>(k)];
    lines.push_back(CouplingPartnerText(group, c.PartnerElem, c.Plane) + textOf(c));
  }
  return lines;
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

std::vector<std::string> ExchangeCouplingLines(const GroupRec& group, const ElemRec& el, bool si,
                                               float siFactor) {
  return CouplingLines(group, el.NumXC, el.XCouplings, [si, siFactor](const XCouplingRec& c) {
    return ExchangeFieldText(c.Field, si, siFactor);
  });
}

std::vector<std::string> GmrCouplingLines(const GroupRec& group, const ElemRec& el) {
  return CouplingLines(group, el.NumGC, el.GCouplings,
                       [](const GCouplingRec& c) { return GmrRatioText(c.Factor); });
}

}  // namespace qv
