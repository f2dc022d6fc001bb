/*
 * Tests the editors' field rules as direct calls that need no fixture. LeaveBox returns the text
 * shown, whether to beep and whether focus returns for a box left with some text. KeysOf and
 * KeyPasses filter single keystrokes per box, and TextPasses applies a filter to a whole pasted
 * string, giving the text kept or nothing. PresetOf maps exact material names to preset field
 * texts.
 */
#include "editors/field_rules.h"

#include <gtest/gtest.h>

#include "model/element.h"

namespace qv {
namespace {

TEST(FieldRules, LeaveRulesOfTheBoxes) {
  struct Case {
    ElemBox box;
    const char* typed;
    const char* shown;
    bool beep, refocus;
  };
  // The rules differ per box: Thickness fills an empty box with "0.0" and rounds "12.345" to two
  // decimals, a lone "-" in x returns focus without a beep, txtPerm refuses empty text with a beep
  // but keeps "2.50" as typed, and txtAmrRatio takes "junk" with neither beep nor refocus.
  const Case cases[] = {
      {ElemBox::Thickness, "", "0.0", false, false},
      {ElemBox::Thickness, "12.345", "12.35", false, false},
      {ElemBox::z, "-7", "-7.0", false, false},
      {ElemBox::x, "-", "-", false, true},
      {ElemBox::x, "1.2.3", "1.2.3", true, true},
      {ElemBox::Length, "5-", "5-", true, true},
      {ElemBox::POrientation, "", "", true, true},
      {ElemBox::POrientation, "1e3", "1000.0", false, false},
      {ElemBox::txtPerm, "abc", "abc", true, true},
      {ElemBox::txtPerm, "", "", true, true},
      {ElemBox::txtPerm, "2.50", "2.50", false, false},
      {ElemBox::txtAmrRatio, "junk", "junk", false, false},
  };
  for (const Case& c : cases) {
    const LeaveOutcome out = LeaveBox(c.box, c.typed);
    EXPECT_EQ(out.text, c.shown) << c.typed;
    EXPECT_EQ(out.beep, c.beep) << c.typed;
    EXPECT_EQ(out.refocus, c.refocus) << c.typed;
  }
}

TEST(FieldRules, KeyFilters) {
  // Length refuses letters and '-' yet passes '.' and key 8 (backspace); x passes '-', while
  // UMagnitude does not.
  EXPECT_FALSE(KeyPasses(KeysOf(ElemBox::Length), 'a'));
  EXPECT_FALSE(KeyPasses(KeysOf(ElemBox::Length), '-'));
  EXPECT_TRUE(KeyPasses(KeysOf(ElemBox::Length), '.'));
  EXPECT_TRUE(KeyPasses(KeysOf(ElemBox::Length), 8));
  EXPECT_TRUE(KeyPasses(KeysOf(ElemBox::x), '-'));
  EXPECT_FALSE(KeyPasses(KeysOf(ElemBox::UMagnitude), '-'));
  EXPECT_TRUE(KeyPasses(KeysOf(ElemBox::POrientation), 'e'));
  // Length selects its text on entry, POrientation does not.
  EXPECT_TRUE(SelectsOnEntry(ElemBox::Length));
  EXPECT_FALSE(SelectsOnEntry(ElemBox::POrientation));
}

// Pasted and dropped text passes the key filter of its box whole, or not
// at all.
TEST(FieldRules, PastedTextPassesTheKeyFilterOrIsRefused) {
  struct Case {
    BoxKeys keys;
    const char* text;
    // The text the box holds after the paste, or nullopt when the paste is refused whole.
    std::optional<std::string> kept;
  };
  // Unsigned strips outer spaces and line ends (" 12.5\r\n" gives "12.5") but refuses an inner
  // space, a sign, an exponent, a backspace and a two-byte UTF-8 character; Any keeps " -x "
  // untouched.
  for (const Case& c : {Case{BoxKeys::Unsigned, "12.5", "12.5"},
                        Case{BoxKeys::Unsigned, " 12.5\r\n", "12.5"},
                        Case{BoxKeys::Unsigned, "-5", std::nullopt},
                        Case{BoxKeys::Unsigned, "1e3", std::nullopt},
                        Case{BoxKeys::Unsigned, "1 2", std::nullopt},
                        Case{BoxKeys::Unsigned, "\b", std::nullopt},
                        Case{BoxKeys::Unsigned, "\xc2\xb5", std::nullopt},
                        Case{BoxKeys::Signed, "-5", "-5"},
                        Case{BoxKeys::Signed, "5,0", std::nullopt},
                        Case{BoxKeys::Any, " -x ", " -x "}}) {
    EXPECT_EQ(TextPasses(c.keys, c.text), c.kept) << c.text;
  }
}

TEST(FieldRules, MaterialPresets) {
  auto copper = PresetOf("Copper");
  ASSERT_TRUE(copper);
  EXPECT_EQ(copper->magnetization, "0.0");
  EXPECT_EQ(copper->resistivity, "21.0");
  EXPECT_EQ(copper->magnetType, kNonmagnetic);
  EXPECT_FALSE(copper->gmrEnabled);
  auto permalloy = PresetOf("Permalloy");
  ASSERT_TRUE(permalloy);
  EXPECT_EQ(permalloy->magnetization, "800.0");
  EXPECT_EQ(permalloy->resistivity, "75.0");
  EXPECT_EQ(permalloy->magnetType, kMagnetic);
  EXPECT_EQ(PresetOf("Cobalt")->magnetization, "1300.0");
  // An unknown name gives an empty result, so the material boxes get no preset.
  EXPECT_FALSE(PresetOf("Other"));
  EXPECT_FALSE(PresetOf("copper"));  // compared exactly
}

}  // namespace
}  // namespace qv
