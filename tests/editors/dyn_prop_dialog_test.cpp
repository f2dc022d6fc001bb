#include "editors/dyn_prop_dialog.h"

#include <gtest/gtest.h>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv::test {
namespace {

class DynProp : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgram(); }
  FakeHost fake;
};

TEST_F(DynProp, SiShowsTimesFourPiAndReadsBack) {
  CGSUnits = 0;
  DynamicProps v{1.0f, 1};
  DynPropForm f = LoadDynProp(v);
  EXPECT_FALSE(f.ShowCgsLabel);
  // The shortest text of the float shown reads back as the same damping.
  EXPECT_EQ(f.DampConst, "12.566371");
  EXPECT_EQ(f.GyroIndex, 1);
  ASSERT_TRUE(AcceptDynProp(f, v));
  EXPECT_EQ(v.Damping, 1.0f);
  EXPECT_EQ(v.GyroRatio, 1.0f);
}

// The limits are those of the stored GHz/Oe value, shown in the display
// unit: a number typed beyond them (past the single range too) is refused
// with a "Warning" naming it and the range, a beep, the damping held before
// kept and shown in the box again, as every other box refuses a value past
// its limit (it used to be limited and stored: "1e999" stored 12566.371
// GHz/(kA/m)).  The limit shown itself is taken without a word, though its
// product with the unit factor rounds past 1000.
TEST_F(DynProp, ADampingBeyondTheLimitsIsRefusedAndTheOneBeforeKept) {
  const struct {
    int16_t cgs;
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {{1, "1500", nullptr},       {1, "-1500", nullptr},    {0, "1500", "119.3662"},
               {0, "-20000", nullptr},     {0, "12566.371", "1000"}, {1, "1e40", nullptr},
               {0, "-1e999", nullptr},     {1, "0.5", "0.5"},        {1, "1000", "1000"},
               {0, "-12566.371", "-1000"}, {0, "12566.372", nullptr}};
  for (const auto& c : cases) {
    CGSUnits = c.cgs;
    DynamicProps v{0.25f, 1};
    DynPropForm f = LoadDynProp(v);
    const std::string shown = f.DampConst;
    f.DampConst = c.typed;
    f.GyroIndex = 2;
    const std::size_t said = fake.messages.size();
    const int beeps = fake.beeps;
    EXPECT_EQ(AcceptDynProp(f, v), c.stored != nullptr) << c.typed;
    if (c.stored != nullptr) {
      EXPECT_EQ(NumberText(v.Damping), c.stored) << c.typed;
      EXPECT_EQ(fake.messages.size(), said) << c.typed;
      continue;
    }
    EXPECT_EQ(v.Damping, 0.25f) << c.typed;
    EXPECT_EQ(v.GyroRatio, 1.0f) << c.typed;
    EXPECT_EQ(f.DampConst, shown) << c.typed;
    EXPECT_EQ(fake.beeps, beeps + 1) << c.typed;
    ASSERT_EQ(fake.messages.size(), said + 1) << c.typed;
    EXPECT_EQ(fake.messages.back().title, "Warning");
  }
  EXPECT_EQ(fake.messages.back().text,
            "Damping constant must lie between -12566.371 and 12566.371 GHz/(kA/m), not "
            "\"12566.372\".");
  EXPECT_EQ(fake.messages.front().text,
            "Damping constant must lie between -1000 and 1000 GHz/Oe, not \"1500\".");
}

TEST_F(DynProp, ANewElementOpensWithZeroAndRatioTwo) {
  const DynPropForm f = LoadDynProp(DynamicProps{});
  EXPECT_EQ(f.DampConst, "0");
  EXPECT_EQ(f.GyroIndex, 2);
}

// A text that is not a number is refused whole: neither damping nor ratio
// changes, so no half-applied value reaches the element editor, and the
// box shows the damping held before.
TEST_F(DynProp, ADampingThatDoesNotReadBeepsAndChangesNothing) {
  CGSUnits = 1;
  for (const char* text : {"", "abc", "1.2.3", "-"}) {
    DynamicProps v{3.0f, 0};
    DynPropForm f = LoadDynProp(v);
    f.DampConst = text;
    f.GyroIndex = 2;
    const int beeps = fake.beeps;
    EXPECT_FALSE(AcceptDynProp(f, v)) << text;
    EXPECT_EQ(fake.beeps, beeps + 1);
    EXPECT_EQ(v.Damping, 3.0f);
    EXPECT_EQ(v.GyroRatio, 0.0f);
    EXPECT_EQ(f.DampConst, "3");
  }
  EXPECT_EQ(fake.messages.back().text,
            "Damping constant must be a number between -1000 and 1000 GHz/Oe, not \"-\".");
}

// The form keeps the unit system it opened with: a switch of the display
// units in between cannot change the stored value by 4 pi.
TEST_F(DynProp, OkReadsWithTheUnitsOfTheOpening) {
  CGSUnits = 1;
  DynamicProps v{2.0f, 2};
  DynPropForm f = LoadDynProp(v);
  CGSUnits = 0;
  ASSERT_TRUE(AcceptDynProp(f, v));
  EXPECT_EQ(v.Damping, 2.0f);
}

TEST_F(DynProp, RatiosRoundHalfToEvenAndUnknownOnesSelectNothing) {
  EXPECT_EQ(LoadDynProp({0, 0.5f}).GyroIndex, 0);
  EXPECT_EQ(LoadDynProp({0, 1.5f}).GyroIndex, 2);
  EXPECT_EQ(LoadDynProp({0, 3}).GyroIndex, -1);
  EXPECT_EQ(LoadDynProp({0, -1}).GyroIndex, -1);
  DynamicProps v{0, 7};
  DynPropForm f = LoadDynProp(v);
  ASSERT_TRUE(AcceptDynProp(f, v));
  EXPECT_EQ(v.GyroRatio, 7.0f);  // kept as found when no entry is chosen
}

TEST_F(DynProp, TheButtonFollowsTheCalculationMethod) {
  SetCalcMethod(kCalcStatic);
  EXPECT_FALSE(DynamicPropertiesEnabled());
  SetCalcMethod(kCalcDynamic);
  EXPECT_TRUE(DynamicPropertiesEnabled());
}

}  // namespace
}  // namespace qv::test
