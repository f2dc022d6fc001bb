/*
 * Tests the shields dialog, which has a top and a bottom distance box. Leaving a box rewrites a
 * readable number with one or two decimals, or beeps and keeps the text. The key filter admits
 * digits, the point and backspace, and refuses pasted text that holds anything else. LoadShields
 * builds the form from TopShieldOn, TopShieldDist and their bottom counterparts. OK stores both
 * distances even for an unchecked shield, and the same values a second time leave the design
 * clean.
 */
#include "editors/shields_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "model/program_state.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv::test {
namespace {

class Shields : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgram(); }
  FakeHost fake;
};

TEST_F(Shields, LeavingABoxReformatsOrBeepsAndKeepsTheText) {
  // Worked cases: 3.14159 becomes 3.14 and 0.125 rounds up to 0.13, empty becomes 0.0 and 007
  // becomes 7.0. Two points or a lone point fail.
  const struct {
    const char* typed;
    const char* shown;
    bool ok;
  } cases[] = {{"5", "5.0", true},        {"12.5", "12.5", true}, {"3.14159", "3.14", true},
               {"", "0.0", true},         {"007", "7.0", true},   {"0.125", "0.13", true},
               {"1.2.3", "1.2.3", false}, {".", ".", false}};
  for (const auto& c : cases) {
    std::string text = c.typed;
    const int beeps = fake.beeps;
    EXPECT_EQ(LeaveShieldBox(text), c.ok) << c.typed;
    EXPECT_EQ(text, c.shown) << c.typed;
    EXPECT_EQ(fake.beeps - beeps, c.ok ? 0 : 1) << c.typed;
  }
}

TEST_F(Shields, TheKeyFilterTakesDigitsPointAndBackspaceOnly) {
  // 8 is the backspace key code; the sign, exponent, comma and space keys are refused.
  for (int k : {int{'0'}, int{'9'}, int{'.'}, 8}) EXPECT_TRUE(KeyPasses(kShieldDistanceKeys, k)) << k;
  for (int k : {'-', '+', 'e', ',', ' '}) EXPECT_FALSE(KeyPasses(kShieldDistanceKeys, k)) << k;
  // A pasted negative distance is refused like the typed minus.
  EXPECT_EQ(TextPasses(kShieldDistanceKeys, "-25"), std::nullopt);
  EXPECT_EQ(TextPasses(kShieldDistanceKeys, "25.5"), std::optional<std::string>("25.5"));
}

TEST_F(Shields, LoadShowsIncludedShieldsWithTheirDistance) {
  ShieldsForm f = LoadShields();
  // A fresh program has both shields off, their boxes disabled and showing 0.0.
  EXPECT_FALSE(f.IncludeTop || f.TopEnabled || f.IncludeBottom || f.BottomEnabled);
  EXPECT_EQ(f.TopDist, "0.0");
  EXPECT_EQ(f.BottomDist, "0.0");

  TopShieldOn = -1;
  TopShieldDist = 25.5;
  BottomShieldOn = 0;
  BottomShieldDist = 40;
  f = LoadShields();
  EXPECT_TRUE(f.IncludeTop && f.TopEnabled);
  EXPECT_EQ(f.TopDist, "25.5");
  // An unchecked shield's box shows 0.0 even though a distance of 40 is stored.
  EXPECT_FALSE(f.IncludeBottom || f.BottomEnabled);
  EXPECT_EQ(f.BottomDist, "0.0");
}

TEST_F(Shields, CheckingAShieldEnablesItsBox) {
  ShieldsForm f = LoadShields();
  // The return value follows the checked state, and only the clicked side's box is enabled or
  // disabled.
  EXPECT_TRUE(IncludeShieldClicked(f, ShieldSide::Bottom, true));
  EXPECT_TRUE(f.IncludeBottom && f.BottomEnabled);
  EXPECT_FALSE(f.TopEnabled);
  EXPECT_FALSE(IncludeShieldClicked(f, ShieldSide::Bottom, false));
  EXPECT_FALSE(f.IncludeBottom || f.BottomEnabled);
}

TEST_F(Shields, OkStoresBothDistancesWhetherIncludedOrNot) {
  ProbDef.Dirty = 0;
  ShieldsForm f = LoadShields();
  IncludeShieldClicked(f, ShieldSide::Top, true);
  f.TopDist = "12.5";
  f.BottomDist = "7.0";  // typed before the shield was unchecked
  AcceptShields(f);
  EXPECT_EQ(TopShieldOn, -1);
  EXPECT_EQ(TopShieldDist, 12.5);
  EXPECT_EQ(BottomShieldOn, 0);
  EXPECT_EQ(BottomShieldDist, 7.0);
  // Only the included top shield brings its notice; the bottom one, left off, does not.
  EXPECT_TRUE(TopShieldNoticeShown());
  EXPECT_FALSE(BottomShieldNoticeShown());
  EXPECT_EQ(ProbDef.Dirty, -1);

  // The same values again are no change of the design.
  ProbDef.Dirty = 0;
  AcceptShields(f);
  EXPECT_EQ(ProbDef.Dirty, 0);
}

TEST_F(Shields, OkTakesTheLeadingNumberOfABox) {
  ShieldsForm f = LoadShields();
  f.TopDist = "3.5.1";  // left unformatted: the leading number counts
  // A lone point has no leading number, so the bottom distance is stored as 0.
  f.BottomDist = std::string(1, '.');
  AcceptShields(f);
  EXPECT_EQ(TopShieldDist, 3.5);
  EXPECT_EQ(BottomShieldDist, 0.0);
}

}  // namespace
}  // namespace qv::test
