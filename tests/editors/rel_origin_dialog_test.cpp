/*
 * Tests the relative origin dialog, where LoadRelOrigin formats a group's origin for three boxes
 * and AcceptRelOrigin reads them back. On success Accept returns -1 and writes each value to both
 * Origin and Start. It marks the design dirty only when a value differs from Start. When a box
 * does not read, it returns that box's index, shows one "Incorrect input!" notice and leaves the
 * group unchanged.
 */
#include "editors/rel_origin_dialog.h"

#include <gtest/gtest.h>

#include "model/model_ops.h"
#include "model/program_state.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv::test {
namespace {

class RelOrigin : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a clean program with Origin and Start equal at (10, -2.5, 0) and both
    // change flags cleared.
    ResetProgram();
    NewGroup(group);
    group.OriginX = group.StartX = 10;
    group.OriginY = group.StartY = -2.5f;
    group.OriginZ = group.StartZ = 0;
    ProbDef.Dirty = 0;
    GeometryChanged = 0;
  }
  FakeHost fake;
  GroupRec group;
};

TEST_F(RelOrigin, LoadShowsTheOriginInGeneralForm) {
  group.OriginX = 12.125f;  // moved by a run: the shown value is where it stopped
  const RelOriginForm f = LoadRelOrigin(group);
  EXPECT_EQ(f.X, "12.125");
  EXPECT_EQ(f.Y, "-2.5");
  EXPECT_EQ(f.Z, "0");
}

TEST_F(RelOrigin, UnchangedValuesStillWriteOriginAndStartButMarkNothing) {
  group.OriginX = 99;  // only the accepted origin decides the design change
  const RelOriginForm f{"10", "-2.5", "0"};
  EXPECT_EQ(AcceptRelOrigin(f, group), -1);
  EXPECT_EQ(ProbDef.Dirty, 0);
  EXPECT_EQ(group.OriginX, 10.0f);
  EXPECT_EQ(group.StartX, 10.0f);
  EXPECT_EQ(group.OriginY, -2.5f);
  EXPECT_EQ(group.StartY, -2.5f);
  EXPECT_TRUE(fake.messages.empty());

  // The flag is checked again after a second Accept, where Origin and Start already hold the
  // form's values.
  GeometryChanged = 0;
  EXPECT_EQ(AcceptRelOrigin(f, group), -1);
  EXPECT_EQ(GeometryChanged, 0);  // nothing moved at all
}

TEST_F(RelOrigin, AChangeMarksTheDesignAndTheGeometry) {
  const RelOriginForm f{"-40", "-2.5", " -7.25 "};  // negatives accepted
  EXPECT_EQ(AcceptRelOrigin(f, group), -1);
  EXPECT_EQ(ProbDef.Dirty, -1);
  EXPECT_EQ(GeometryChanged, -1);
  EXPECT_EQ(group.OriginX, -40.0f);
  EXPECT_EQ(group.StartX, -40.0f);
  EXPECT_EQ(group.OriginZ, -7.25f);
  EXPECT_EQ(group.StartZ, -7.25f);
}

TEST_F(RelOrigin, ABoxThatDoesNotReadStoresNothing) {
  // bad is the index of the box that fails. The cases are an empty box, a non-numeric one, one
  // beyond float range (1e40) and one with two points. Where several boxes fail, as in the last
  // case, the first one counts.
  const struct {
    RelOriginForm form;
    int bad;
  } cases[] = {{{"", "1", "2"}, 0},
               {{"1", "abc", "2"}, 1},
               {{"1", "2", "1e40"}, 2},
               {{"1", "2", "3.3.3"}, 2},
               {{"-", "", ""}, 0}};
  for (const auto& c : cases) {
    fake.messages.clear();
    const GroupRec before = group;
    EXPECT_EQ(AcceptRelOrigin(c.form, group), c.bad);
    EXPECT_EQ(group, before);
    EXPECT_EQ(ProbDef.Dirty, 0);
    ASSERT_EQ(fake.messages.size(), 1u);
    EXPECT_EQ(fake.messages[0].text, "Incorrect input!");
    EXPECT_EQ(fake.messages[0].title, "");
    EXPECT_EQ(fake.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(fake.messages[0].buttons, MsgButtons::Ok);
  }
}

}  // namespace
}  // namespace qv::test
