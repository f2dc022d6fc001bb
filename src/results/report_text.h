// The texts that the group report and the element report share: a field
// magnitude in the display unit, the lines of an element's exchange and GMR
// couplings and the damping constant, written the same way in both.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"

namespace qv {

// A field held in Oe in the display unit: times siFactor (1/(4 pi)) at
// single precision and " kA/m" in S.I., as held and " Oe" in C.G.S.
std::string FieldMagnitudeText(float fieldOe, bool si, float siFactor);

// "Damping Constant (GHz/kA/m) =  " and the damping held per Oe divided by
// siFactor (single precision) in S.I.; "Damping Constant (GHz/Oe) =  " and
// the damping as held in C.G.S.
std::string DampingText(float damping, bool si, float siFactor);

// The lines of an element's exchange couplings (at most NumXC of the
// entries held): "Coupled to element \"<index> - <name>, in the X-Y
// plane,\"" (Y-Z, Z-X; a plane code other than 0 and 1 reads as Z-X; the
// name without its padding blanks, "" for a partner outside the group),
// then ", by a field of " and the field held in Oe: in S.I. as written in
// single precision, read back and converted in double precision by siFactor
// (1/(4 pi)), " kA/m"; in C.G.S. as held, " Oe".  None for an element
// without couplings.
std::vector<std::string> ExchangeCouplingLines(const GroupRec& group, const ElemRec& el, bool si,
                                               float siFactor);
// The lines of an element's GMR couplings (at most NumGC): partner and
// plane as above, then ", by a ratio of " and the factor times 100 (single
// precision), " percent".
std::vector<std::string> GmrCouplingLines(const GroupRec& group, const ElemRec& el);

}  // namespace qv
