#include "editors/motion_leg_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_ops.h"
#include "model/program_state.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv::test {
namespace {

class MotionLegs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    NewGroup(group);
  }
  // A leg with distinct values in every field the dialogs edit.
  static MotionLegRec Leg(float azim, int16_t steps) {
    MotionLegRec leg;
    InitMotionLeg(leg);
    leg.Azim = azim, leg.Polar = 90, leg.Magnitude = 2.5f, leg.NumSteps = steps;
    leg.StepTime = 0.25, leg.RampOn = 1, leg.RampStart = -3, leg.RampEnd = 7.5f;
    leg.StartTime = 4;
    return leg;
  }
  FakeHost fake;
  GroupRec group;
};

TEST_F(MotionLegs, ANewLegShowsZeroEverywhereAndTenNanosecondsWithTheRampOff) {
  MotionLegForm f = LoadMotionLegs(group, true);
  EXPECT_EQ(f.ShownLeg, 0);
  EXPECT_EQ(f.Entries, std::vector<std::string>{"0"});
  for (const std::string* box :
       {&f.Azim, &f.Polar, &f.Magnitude, &f.NumDispSteps, &f.CIStartVal, &f.CIEndVal})
    EXPECT_EQ(*box, "0");
  EXPECT_EQ(f.Interval, "10");
  EXPECT_FALSE(f.RampOn);

  group.Legs[0] = Leg(45, 3);
  f = LoadMotionLegs(group, true);
  AddMotionLeg(f, group);
  ASSERT_EQ(group.Legs.size(), 2u);
  EXPECT_EQ(f.ShownLeg, 1);
  EXPECT_EQ(f.Entries, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(f.Azim, "0");
  EXPECT_EQ(f.NumDispSteps, "0");
  EXPECT_EQ(f.Interval, "10");
  EXPECT_FALSE(f.RampOn);
  EXPECT_EQ(group.Legs[1].Flag, 1);
}

TEST_F(MotionLegs, ShowingALegFillsEveryBoxAndTheRampSwitch) {
  group.Legs = {Leg(45, 3), Leg(-12.75f, 8)};
  group.Legs[1].RampOn = 0;
  MotionLegForm f = LoadMotionLegs(group, true);
  EXPECT_EQ(f.Azim, "45");
  EXPECT_EQ(f.Polar, "90");
  EXPECT_EQ(f.Magnitude, "2.5");
  EXPECT_EQ(f.NumDispSteps, "3");
  EXPECT_EQ(f.Interval, "0.25");
  EXPECT_TRUE(f.RampOn);
  EXPECT_EQ(f.CIStartVal, "-3");
  EXPECT_EQ(f.CIEndVal, "7.5");
  ShowMotionLeg(f, group, 1);
  EXPECT_EQ(f.ShownLeg, 1);
  EXPECT_EQ(f.Azim, "-12.75");
  EXPECT_FALSE(f.RampOn);
  ShowMotionLeg(f, group, 5);  // not a leg: nothing changes
  EXPECT_EQ(f.ShownLeg, 1);
}

// Each box reaches its own field of the leg on display; a text that does
// not convert is said with its range and the text typed, beeps, and keeps
// the previous value, which the form's text shows again.
TEST_F(MotionLegs, LeavingABoxStoresItsFieldOrBeepsAndKeepsTheLeg) {
  group.Legs = {Leg(45, 3), Leg(10, 8)};
  MotionLegForm f = LoadMotionLegs(group, true);
  ShowMotionLeg(f, group, 1);
  struct Case {
    MotionBox box;
    const char* text;
    const char* shown;  // the form's text afterwards: as typed, or the value before
    bool ok;
  };
  const Case cases[] = {
      {MotionBox::Azim, "-30.5", "-30.5", true},
      {MotionBox::Polar, " 60 ", " 60 ", true},
      {MotionBox::Magnitude, "1e3", "1e3", true},
      {MotionBox::NumDispSteps, "2", "2", true},
      {MotionBox::Interval, "0.1", "0.1", true},
      {MotionBox::CIStartVal, "-1.25", "-1.25", true},
      {MotionBox::CIEndVal, "4", "4", true},
      {MotionBox::Azim, "abc", "-30.5", false},
      {MotionBox::Polar, "", "60", false},
      {MotionBox::Magnitude, "1.2.3", "1000", false},
      {MotionBox::NumDispSteps, "32768", "2", false},
      {MotionBox::NumDispSteps, "x", "2", false},
      {MotionBox::Interval, "-", "0.1", false},
  };
  for (const Case& c : cases) {
    const int beeps = fake.beeps;
    EXPECT_EQ(LeaveMotionBox(f, group, c.box, c.text), c.ok) << c.text;
    EXPECT_EQ(fake.beeps - beeps, c.ok ? 0 : 1) << c.text;
    EXPECT_EQ(f.Text(c.box), c.shown) << c.text;
  }
  const MotionLegRec& leg = group.Legs[1];
  EXPECT_EQ(leg.Azim, -30.5f);
  EXPECT_EQ(leg.Polar, 60.0f);
  EXPECT_EQ(leg.Magnitude, 1000.0f);
  EXPECT_EQ(leg.NumSteps, 2);
  EXPECT_EQ(leg.StepTime, 0.1);
  EXPECT_EQ(leg.RampStart, -1.25f);
  EXPECT_EQ(leg.RampEnd, 4.0f);
  EXPECT_EQ(group.Legs[0], Leg(45, 3));  // the other leg is untouched
}

// The number of steps is a whole number from 0 to 32767 (0 has its meaning
// in each kind of leg, which the message says); a fraction or a negative
// count is refused, where it was rounded ("2.5" gave 2) and taken.  A
// dynamic step lasts more than 0 ns.  A leg's own value from a design file
// that the box would not take stays while its box is left unchanged.
TEST_F(MotionLegs, StepsAreWholeNumbersFromZeroAndDurationsLieAboveZero) {
  struct Case {
    bool dynamic;
    MotionBox box;
    const char* text;
    const char* said;  // nothing: taken
  };
  const Case cases[] = {
      {false, MotionBox::NumDispSteps, "0", nullptr},
      {false, MotionBox::NumDispSteps, "32767", nullptr},
      {false, MotionBox::NumDispSteps, "-3",
       "Number of displacement steps must be a whole number between 0 and 32767 (0 makes one step "
       "without a "
       "distance point), not \"-3\"."},
      {true, MotionBox::NumDispSteps, "2.5",
       "Number of displacement steps must be a whole number between 0 and 32767 (0 ends the "
       "group's motion at "
       "this leg), not \"2.5\"."},
      {true, MotionBox::Interval, "0",
       "Motion step duration must lie above 0 and at most 1E+09 ns, not \"0\"."},
      {true, MotionBox::Interval, "-1",
       "Motion step duration must lie above 0 and at most 1E+09 ns, not \"-1\"."},
      {true, MotionBox::Interval, "1e-3", nullptr},
      {true, MotionBox::Interval, "1e9", nullptr},
  };
  for (const Case& c : cases) {
    group.Legs = {Leg(45, 3)};
    MotionLegForm f = LoadMotionLegs(group, c.dynamic);
    const std::size_t said = fake.messages.size();
    EXPECT_EQ(LeaveMotionBox(f, group, c.box, c.text), c.said == nullptr) << c.text;
    if (c.said == nullptr) {
      EXPECT_EQ(fake.messages.size(), said) << c.text;
      continue;
    }
    ASSERT_EQ(fake.messages.size(), said + 1) << c.text;
    EXPECT_EQ(fake.messages.back().text, c.said);
    EXPECT_EQ(group.Legs[0], Leg(45, 3)) << c.text;
  }
  group.Legs = {Leg(45, 3)};
  group.Legs[0].NumSteps = -3;
  group.Legs[0].StepTime = 0;
  MotionLegForm f = LoadMotionLegs(group, true);
  const std::size_t said = fake.messages.size();
  EXPECT_TRUE(LeaveMotionBox(f, group, MotionBox::NumDispSteps, f.NumDispSteps));
  EXPECT_TRUE(LeaveMotionBox(f, group, MotionBox::Interval, f.Interval));
  EXPECT_EQ(fake.messages.size(), said);
  EXPECT_EQ(group.Legs[0].NumSteps, -3);
}

TEST_F(MotionLegs, TheRampSwitchSetsTheLegOnDisplay) {
  MotionLegForm f = LoadMotionLegs(group, true);
  SetMotionRamp(f, group, true);
  EXPECT_TRUE(f.RampOn);
  EXPECT_EQ(group.Legs[0].RampOn, 1);
  SetMotionRamp(f, group, false);
  EXPECT_FALSE(f.RampOn);
  EXPECT_EQ(group.Legs[0].RampOn, 0);
}

TEST_F(MotionLegs, DeletingAsksAndShowsTheNeighbour) {
  group.Legs = {Leg(0, 1), Leg(1, 2), Leg(2, 3)};
  MotionLegForm f = LoadMotionLegs(group, false);

  fake.answers = {MsgResult::No};
  EXPECT_FALSE(DeleteMotionLeg(f, group));
  EXPECT_EQ(group.Legs.size(), 3u);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].text, "Proceed with deletion?");
  EXPECT_EQ(fake.messages[0].title, "Warning!");
  EXPECT_EQ(fake.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(fake.messages[0].defaultButton, 2);

  // Leg 0 of several: the former leg 1 is now leg 0 and shown.
  fake.answers = {MsgResult::Yes};
  EXPECT_TRUE(DeleteMotionLeg(f, group));
  ASSERT_EQ(group.Legs.size(), 2u);
  EXPECT_EQ(f.ShownLeg, 0);
  EXPECT_EQ(f.Azim, "1");
  EXPECT_EQ(f.Entries, (std::vector<std::string>{"0", "1"}));

  // The last of several: the leg before it is shown.
  ShowMotionLeg(f, group, 1);
  fake.answers = {MsgResult::Yes};
  EXPECT_TRUE(DeleteMotionLeg(f, group));
  ASSERT_EQ(group.Legs.size(), 1u);
  EXPECT_EQ(f.ShownLeg, 0);
  EXPECT_EQ(f.Azim, "1");
  EXPECT_EQ(f.Entries, std::vector<std::string>{"0"});

  // The only leg: one leg with the default values stays.
  fake.answers = {MsgResult::Yes};
  EXPECT_TRUE(DeleteMotionLeg(f, group));
  ASSERT_EQ(group.Legs.size(), 1u);
  MotionLegRec fresh = group.Legs[0];
  InitMotionLeg(fresh);
  EXPECT_EQ(group.Legs[0], fresh);
  EXPECT_EQ(group.Legs[0].NumSteps, 0);
  EXPECT_EQ(f.Azim, "0");
  EXPECT_EQ(f.Interval, "10");
}

TEST_F(MotionLegs, CancelRestoresExactlyTheLegsFoundAtOpening) {
  group.Legs = {Leg(0, 1), Leg(1, 2)};
  const std::vector<MotionLegRec> before = group.Legs;
  MotionLegForm f = LoadMotionLegs(group, true);
  AddMotionLeg(f, group);
  ASSERT_TRUE(LeaveMotionBox(f, group, MotionBox::Azim, "77"));
  ShowMotionLeg(f, group, 0);
  fake.answers = {MsgResult::Yes};
  DeleteMotionLeg(f, group);
  ASSERT_TRUE(LeaveMotionBox(f, group, MotionBox::Interval, "3"));
  SetMotionRamp(f, group, false);
  const int16_t dirty = ProbDef.Dirty;
  CancelMotionLegs(f, group);
  EXPECT_EQ(group.Legs, before);
  EXPECT_EQ(group.Modified, 0);
  EXPECT_EQ(ProbDef.Dirty, dirty);
}

// OK sets the motion counters; it marks the group and the design changed
// only when a leg differs from the legs at opening.
TEST_F(MotionLegs, OkSetsTheMotionCountersAndMarksOnlyAChange) {
  for (const bool addLeg : {false, true}) {
    SCOPED_TRACE(addLeg ? "a leg added" : "nothing changed");
    group.Legs = {Leg(0, 5), Leg(1, 2), Leg(2, 9)};
    group.NumElems = 1;
    group.Elements.assign(1, ElemRec{});
    group.Modified = 0;
    group.StepsLeft = 1;
    ProbDef.Dirty = 0;
    MotionLegForm f = LoadMotionLegs(group, false);
    if (addLeg) AddMotionLeg(f, group);
    AcceptMotionLegs(f, group);
    EXPECT_EQ(group.StepsLeft, 5);
    EXPECT_EQ(group.LastLeg, addLeg ? 3 : 2);
    EXPECT_EQ(group.Modified, addLeg ? -1 : 0);
    EXPECT_EQ(ProbDef.Dirty, addLeg ? -1 : 0);
  }

  // A group without elements is marked modified, the design is not.
  GroupRec empty;
  NewGroup(empty);
  ProbDef.Dirty = 0;
  MotionLegForm f = LoadMotionLegs(empty, false);
  AddMotionLeg(f, empty);
  AcceptMotionLegs(f, empty);
  EXPECT_EQ(empty.LastLeg, 1);
  EXPECT_EQ(empty.Modified, -1);
  EXPECT_EQ(ProbDef.Dirty, 0);
}

// The static dialog never shows the step duration or the ramp, and leaves
// them as they are.
TEST_F(MotionLegs, TheStaticDialogKeepsStepTimeAndRamp) {
  group.Legs = {Leg(0, 1)};
  MotionLegForm f = LoadMotionLegs(group, false);
  ASSERT_TRUE(LeaveMotionBox(f, group, MotionBox::Magnitude, "4"));
  AcceptMotionLegs(f, group);
  EXPECT_EQ(group.Legs[0].StepTime, 0.25);
  EXPECT_EQ(group.Legs[0].RampOn, 1);
  EXPECT_EQ(group.Legs[0].RampStart, -3.0f);
  EXPECT_EQ(group.Legs[0].StartTime, 4.0f);
}

TEST_F(MotionLegs, AGroupWithoutLegsGetsLegZero) {
  group.Legs.clear();
  MotionLegForm f = LoadMotionLegs(group, false);
  ASSERT_EQ(group.Legs.size(), 1u);
  EXPECT_EQ(f.LegsBackup.size(), 1u);
  EXPECT_EQ(f.Interval, "10");
}

}  // namespace
}  // namespace qv::test
