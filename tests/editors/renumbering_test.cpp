#include "editors/renumbering.h"

#include "editors_fixture.h"

namespace qv::test {
namespace {

using Renumbering = EditorsTest;

int16_t XPartner(const GroupRec& g, int e, int k) {
  return g.Elements[e].XCouplings[k].PartnerElem;
}

TEST_F(Renumbering, ElementDeleteDropsAndLowers) {
  // A (0), B (1), C (2): B couples to A, C to B; deleting A.
  GroupRec g = MakeGroup("G", {"A", "B", "C"});
  AddX(g.Elements[1], 0, 0);
  AddX(g.Elements[2], 0, 1);
  AddG(g.Elements[2], 0, 1);
  ProcGCDelete(g, 0);
  ProcXCDelete(g, 0);
  EXPECT_EQ(g.Elements[1].NumXC, 0);
  EXPECT_TRUE(g.Elements[1].XCouplings.empty());
  ASSERT_EQ(g.Elements[2].NumXC, 1);
  EXPECT_EQ(XPartner(g, 2, 1), 0);
  EXPECT_EQ(g.Elements[2].GCouplings[1].PartnerElem, 0);
}

TEST_F(Renumbering, TwoCouplingsToTheDeletedElementGoKeptOnesKeepOrder) {
  GroupRec g = MakeGroup("G", {"A", "B", "C", "D"});
  AddX(g.Elements[0], 0, 1, 1);
  AddX(g.Elements[0], 0, 3, 2);
  AddX(g.Elements[0], 0, 1, 3);
  AddX(g.Elements[0], 0, 2, 4);
  AddX(g.Elements[1], 0, 0);  // the deleted element's own couplings are filtered too
  AddX(g.Elements[1], 0, 1);
  AddX(g.Elements[3], 0, 3);  // an element without couplings to B keeps its list
  ProcXCDelete(g, 1);
  ASSERT_EQ(g.Elements[0].NumXC, 2);
  EXPECT_EQ(XPartner(g, 0, 1), 2);
  EXPECT_EQ(g.Elements[0].XCouplings[1].Field, 2);
  EXPECT_EQ(XPartner(g, 0, 2), 1);
  EXPECT_EQ(g.Elements[0].XCouplings[2].Field, 4);
  EXPECT_EQ(g.Elements[1].NumXC, 1);
  EXPECT_EQ(XPartner(g, 3, 1), 2);
  EXPECT_EQ(g.Elements[2].NumXC, 0);
}

TEST_F(Renumbering, InsertRaisesPartnersAtOrAfterThePlace) {
  // A (0), B (1), A couples to B and B to A; a new element at 1.
  GroupRec g = MakeGroup("G", {"A", "N", "B"});
  AddX(g.Elements[0], 0, 1);
  AddX(g.Elements[2], 0, 0);
  AddG(g.Elements[0], 0, 1);
  ProcGCAdjust(g, 1);
  ProcXCAdjust(g, 1);
  EXPECT_EQ(XPartner(g, 0, 1), 2);
  EXPECT_EQ(g.Elements[0].GCouplings[1].PartnerElem, 2);
  EXPECT_EQ(XPartner(g, 2, 1), 0);
}

TEST_F(Renumbering, GroupDeleteLowersHigherGroupsAndDropsCouplingsToTheDeletedOne) {
  // Three groups; group 0 deleted.  A file may hold a coupling that names
  // another group: it is dropped with the group it named.
  for (int i = 0; i < 3; ++i) {
    GroupRec g = MakeGroup(std::string(1, 'G').append(std::to_string(i)), {"A", "B"});
    AddX(g.Elements[0], i, 1);
    AddG(g.Elements[1], i, 0);
    AppendGroup(ProbDef, g);
  }
  AddX(ProbDef.Groups[2].Elements[1], 0, 0);
  ProbDef.Groups.erase(ProbDef.Groups.begin());
  ProbDef.NumGroups = 2;
  DelRenumGrpGCoupling(ProbDef, 0);
  DelRenumGrpXCoupling(ProbDef, 0);
  EXPECT_EQ(ProbDef.Groups[0].Elements[0].XCouplings[1].PartnerGroup, 0);
  EXPECT_EQ(ProbDef.Groups[0].Elements[1].GCouplings[1].PartnerGroup, 0);
  EXPECT_EQ(ProbDef.Groups[1].Elements[0].XCouplings[1].PartnerGroup, 1);
  EXPECT_EQ(ProbDef.Groups[1].Elements[1].GCouplings[1].PartnerGroup, 1);
  EXPECT_EQ(ProbDef.Groups[1].Elements[1].NumXC, 0);
  InsRenumGrpXCoupling(ProbDef, 1);
  EXPECT_EQ(ProbDef.Groups[1].Elements[0].XCouplings[1].PartnerGroup, 2);
  EXPECT_EQ(ProbDef.Groups[0].Elements[0].XCouplings[1].PartnerGroup, 0);
}

TEST_F(Renumbering, PartnerOutsideTheGroupShowsByIndex) {
  GroupRec g = MakeGroup("G", {"A"});
  AddX(g.Elements[0], 0, 7);
  const GroupRec before = g;
  EXPECT_EQ(CouplingPartnerName(g, 0), g.Elements[0].Name.str());
  EXPECT_EQ(CouplingPartnerName(g, 7), "(missing element 7)");
  EXPECT_EQ(CouplingPartnerName(g, -1), "(missing element -1)");
  EXPECT_EQ(g, before);
}

}  // namespace
}  // namespace qv::test
