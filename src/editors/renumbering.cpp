/*
 * Keeps coupling partner indices pointing at the same partners after a group or element is deleted
 * or inserted. Each public function picks the X or G list and its count by member pointers, plus a
 * partner field: PartnerGroup for group changes, PartnerElem for element changes. DelGroup and
 * InsGroup walk every element of every group, while DelElem and AdjElem touch only the given
 * group. Deletions rebuild each list through Filter, and insertions bump indices in place.
 */
#include "editors/renumbering.h"

#include <functional>
#include <utility>

#include "model/model_ops.h"

namespace qv {

namespace {

// Rebuilds one element's list keeping the couplings for which keep() holds,
// each passed through fix(); the count follows.
template <class Rec, class Keep, class Fix>
void Filter(std::vector<Rec>& list, int16_t& count, Keep keep, Fix fix) {
  const long n = OneBasedHeld(count, list);
  // kept starts with one default slot so that index 0 stays unused and the rebuilt list keeps the
  // 1-based layout of the input.
  std::vector<Rec> kept(1);
  for (long k = 1; k <= n; ++k) {
    Rec c = list[static_cast<std::size_t>(k)];
    if (!keep(c)) continue;
    fix(c);
    kept.push_back(c);
  }
  // The count excludes the placeholder slot, and an empty result clears the vector, so an element
  // left with no couplings holds no slot 0 either.
  count = static_cast<int16_t>(kept.size() - 1);
  if (count == 0) kept.clear();
  list = std::move(kept);
}

// Group or element `gone` deleted: the couplings whose partner index
// (PartnerGroup or PartnerElem) is `gone` are dropped, those past it move
// down one.
template <class Rec>
void DropPartner(std::vector<Rec>& l, int16_t& count, int16_t Rec::*partner, int gone) {
  Filter(
      l, count, [&](const Rec& r) { return r.*partner != gone; },
      [&](Rec& r) {
        // Deleting 3 from partners 2, 3, 5 drops the 3 and leaves 2, 4.
        if (r.*partner > gone) --(r.*partner);
      });
}

// A group or element inserted at `from`: partner indices at or past it
// move up one.
template <class Rec>
void BumpPartners(std::vector<Rec>& l, long count, int16_t Rec::*partner, int from) {
  const long n = OneBasedHeld(count, l);
  for (long k = 1; k <= n; ++k) {
    int16_t& p = l[static_cast<std::size_t>(k)].*partner;
    // Uses >= so the partner already at the insertion point moves with it: inserting at 2 turns
    // partners 1, 2, 4 into 1, 3, 5.
    if (p >= from) ++p;
  }
}

template <class Rec>
void ForEachList(GroupRec& g, std::vector<Rec> ElemRec::*list, int16_t ElemRec::*count,
                 const std::function<void(std::vector<Rec>&, int16_t&)>& f) {
  // Hands f one coupling list and its count on each element of the group; the count is passed by
  // reference so that Filter can rewrite it.
  for (ElemRec& e : Elements(g)) f(e.*list, e.*count);
}

template <class Rec>
void DelGroup(ProbDefRec& d, int grpNum, std::vector<Rec> ElemRec::*list, int16_t ElemRec::*count) {
  for (GroupRec& g : Groups(d)) {
    ForEachList<Rec>(g, list, count, [grpNum](std::vector<Rec>& l, int16_t& c) {
      DropPartner(l, c, &Rec::PartnerGroup, grpNum);
    });
  }
}

template <class Rec>
void InsGroup(ProbDefRec& d, int grpNum, std::vector<Rec> ElemRec::*list, int16_t ElemRec::*count) {
  for (GroupRec& g : Groups(d)) {
    ForEachList<Rec>(g, list, count, [grpNum](std::vector<Rec>& l, int16_t& c) {
      BumpPartners(l, c, &Rec::PartnerGroup, grpNum);
    });
  }
}

template <class Rec>
void DelElem(GroupRec& g, int elem, std::vector<Rec> ElemRec::*list, int16_t ElemRec::*count) {
  ForEachList<Rec>(g, list, count, [elem](std::vector<Rec>& l, int16_t& c) {
    DropPartner(l, c, &Rec::PartnerElem, elem);
  });
}

template <class Rec>
void AdjElem(GroupRec& g, int elem, std::vector<Rec> ElemRec::*list, int16_t ElemRec::*count) {
  ForEachList<Rec>(g, list, count, [elem](std::vector<Rec>& l, int16_t& c) {
    BumpPartners(l, c, &Rec::PartnerElem, elem);
  });
}

}  // namespace

void DelRenumGrpXCoupling(ProbDefRec& d, int grpNum) {
  DelGroup(d, grpNum, &ElemRec::XCouplings, &ElemRec::NumXC);
}
void DelRenumGrpGCoupling(ProbDefRec& d, int grpNum) {
  DelGroup(d, grpNum, &ElemRec::GCouplings, &ElemRec::NumGC);
}
void InsRenumGrpXCoupling(ProbDefRec& d, int grpNum) {
  InsGroup(d, grpNum, &ElemRec::XCouplings, &ElemRec::NumXC);
}
void InsRenumGrpGCoupling(ProbDefRec& d, int grpNum) {
  InsGroup(d, grpNum, &ElemRec::GCouplings, &ElemRec::NumGC);
}
void ProcXCDelete(GroupRec& g, int elem) {
  DelElem(g, elem, &ElemRec::XCouplings, &ElemRec::NumXC);
}
void ProcGCDelete(GroupRec& g, int elem) {
  DelElem(g, elem, &ElemRec::GCouplings, &ElemRec::NumGC);
}
void ProcXCAdjust(GroupRec& g, int elem) {
  AdjElem(g, elem, &ElemRec::XCouplings, &ElemRec::NumXC);
}
void ProcGCAdjust(GroupRec& g, int elem) {
  AdjElem(g, elem, &ElemRec::GCouplings, &ElemRec::NumGC);
}
// Works on a list and count held outside any element, so the count only bounds the loop and is
// never updated.
void ShiftPartnersFrom(std::vector<XCouplingRec>& l, int count, int elem) {
  BumpPartners(l, count, &XCouplingRec::PartnerElem, elem);
}
void ShiftPartnersFrom(std::vector<GCouplingRec>& l, int count, int elem) {
  BumpPartners(l, count, &GCouplingRec::PartnerElem, elem);
}

std::string CouplingPartnerName(const GroupRec& g, int partnerElem) {
  const ElemRec* partner = ElemAt(g, partnerElem);
  return partner ? partner->Name.str() : "(missing element " + std::to_string(partnerElem) + ")";
}

}  // namespace qv
