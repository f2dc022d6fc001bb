// Coupling renumbering: couplings name their partner by position (group
// index, element index within the group), so deleting or inserting a group
// or an element renumbers them to keep each coupling on the same partner
// and drops those whose partner is gone.  The exchange (X) and GMR (G)
// forms are one procedure over the two lists.
#pragma once

#include <cstdint>
#include <string>

#include "model/design.h"

namespace qv {

// Group grpNum was deleted (the groups behind it already moved down):
// couplings that still name grpNum are dropped, those naming a higher
// group are lowered by one.  Every group of the design is walked.
void DelRenumGrpXCoupling(ProbDefRec& design, int grpNum);
void DelRenumGrpGCoupling(ProbDefRec& design, int grpNum);
// A group was inserted at grpNum: partner groups >= grpNum rise by one.
void InsRenumGrpXCoupling(ProbDefRec& design, int grpNum);
void InsRenumGrpGCoupling(ProbDefRec& design, int grpNum);

// Element elem of the group is about to be deleted (still in the array):
// couplings to it are dropped, partners above it lowered by one; kept
// couplings keep their order.
void ProcXCDelete(GroupRec& group, int elem);
void ProcGCDelete(GroupRec& group, int elem);
// An element was inserted at elem (the elements from elem moved up one):
// partners >= elem rise by one.
void ProcXCAdjust(GroupRec& group, int elem);
void ProcGCAdjust(GroupRec& group, int elem);

// The same shift on one working list (entries 1..count): partners >= elem
// rise by one.
void ShiftPartnersFrom(std::vector<XCouplingRec>& list, int count, int elem);
void ShiftPartnersFrom(std::vector<GCouplingRec>& list, int count, int elem);

// The name shown for a coupling's partner element: its 50-character name,
// or "(missing element n)" when the group holds no element n (possible in
// files); the coupling record is left as it is.
std::string CouplingPartnerName(const GroupRec& group, int partnerElem);

}  // namespace qv
