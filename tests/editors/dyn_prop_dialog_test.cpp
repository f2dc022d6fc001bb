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

// The limits apply to the stored GHz/Oe value, after the conversion; a
// number typed beyond the limits shown (past the single range too) is
// limited with a "Warning" that says so.  The limit shown itself is taken
// without a word, though its product with the unit factor rounds past 1000.
TEST_F(DynProp, DampingIsLimitedInGigahertzPerOersted) {
  const struct {
    int16_t cgs;
    const char* typed;
    const char* stored;
    bool told;
  } cases[] = {{1, "1500", "1000", true},       {1, "-1500", "-1000", true},
               {0, "1500", "119.3662", false},  {0, "-20000", "-1000", true},
               {0, "12566.371", "1000", false}, {1, "1e40", "1000", true},
               {0, "-1e999", "-1000", true},    {1, "0.5", "0.5", false}};
  for (const auto& c : cases) {
    CGSUnits = c.cgs;
    DynamicProps v;
    DynPropForm f = LoadDynProp(v);
    EXPECT_EQ(f.ShowCgsLabel, c.cgs != 0);
    f.DampConst = c.typed;
    const std::size_t said = fake.messages.size();
    ASSERT_TRUE(AcceptDynProp(f, v)) << c.typed;
    EXPECT_EQ(NumberText(v.Damping), c.stored) << c.typed;
    ASSERT_EQ(fake.messages.size(), said + (c.told ? 1 : 0)) << c.typed;
    if (c.told) {
      EXPECT_NE(fake.messages.back().text.find(" and is limited to "), std::string::npos)
          << c.typed;
    }
  }
  EXPECT_EQ(fake.messages.back().text,
            "Damping constant \"-1e999\" lies beyond the limits -12566.371 and 12566.371 "
            "GHz/(kA/m) and is "
            "limited to -12566.371 GHz/(kA/m).");
}

TEST_F(DynProp, ANewElementOpensWithZeroAndRatioTwo) {
  const DynPropForm f = LoadDynProp(DynamicProps{});
  EXPECT_EQ(f.DampConst, "0");
  EXPECT_EQ(f.GyroIndex, 2);
}

// A text that is not a number is refused whole: neither damping nor ratio
// changes, so no half-applied value reaches the element editor.
TEST_F(DynProp, ADampingThatDoesNotReadBeepsAndChangesNothing) {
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
  }
}

// The form keeps the unit system it opened with: a switch of the display
// units in between cannot change the stored value by 4 pi.
TEST_F(DynProp, OkReadsWithTheUnitsOfTheOpening) {
  CGSUnits = 1;
  DynamicProps v{2.0f, 2};
  const DynPropForm f = LoadDynProp(v);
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
