// Logic of the "Relative origin" dialog (frmRelOrigin): the displacement,
// nm, of a group's origin from where the previous group ends, edited on
// the group editor's working copy.  OK makes the typed displacement both
// the group's origin and its accepted origin (the start of every run's
// motion); element positions follow when the problem is accepted.
#pragma once

#include <string>

#include "model/design.h"

namespace qv {

struct RelOriginForm {
  std::string X, Y, Z;  // txtX, txtY, txtZ, nm
};

// The boxes from the group's origin in general text form.
RelOriginForm LoadRelOrigin(const GroupRec& group);
// OK: the three texts read strictly as single-precision numbers (negatives
// allowed).  When one of them does not read, the message "Incorrect
// input!" is shown, nothing is stored and the index (0 x, 1 y, 2 z) of the
// first bad box is returned.  Otherwise origin and accepted origin := the
// values; the design is marked changed when they differ from the accepted
// origin, and the engine's geometry marked changed when they differ from
// the origin or the accepted origin; -1 is returned.
int AcceptRelOrigin(const RelOriginForm& form, GroupRec& group);

inline constexpr const char* kIncorrectInputText = "Incorrect input!";

}  // namespace qv
