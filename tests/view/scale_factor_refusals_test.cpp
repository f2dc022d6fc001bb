// The Scale Factors dialog's Apply refuses what would not draw the device:
// a scale of 0 (the device a line), an empty box, a lone "." or a value
// past the limit.  The message names the text typed and the range, the view
// keeps every value it held, and the refused box is the one returned.  Both
// ends of each range are taken.
#include <gtest/gtest.h>

#include <string>

#include "model/program_state.h"
#include "view/view_dialogs.h"
#include "view/view_state.h"
#include "view_fixture.h"

namespace qv::test {
namespace {

class ScaleFactorRefusals : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    AddGroup({Prism(0, 0, 0, 100, 50, 20)});
    View.XScale = 2;
    View.ZScale = 3;
    View.ProjAngle = 30 * Pi / 180;
  }
};

TEST_F(ScaleFactorRefusals, RefusedTextsAreNamedAndTheViewKeepsItsValues) {
  const struct {
    ScaleFactorTexts texts;
    int box;
    const char* said;
  } cases[] = {
      {{"0", "1", "45"}, 0,
       "Horizontal scale factor must lie above 0 and at most 1000000, not \"0\"."},
      {{"0.0", "1", "45"}, 0,
       "Horizontal scale factor must lie above 0 and at most 1000000, not \"0.0\"."},
      {{"", "1", "45"}, 0,
       "Horizontal scale factor must be a number above 0 and at most 1000000, not an empty box."},
      {{".", "1", "45"}, 0,
       "Horizontal scale factor must be a number above 0 and at most 1000000, not \".\"."},
      {{"1", "0", "45"}, 1,
       "Vertical scale factor must lie above 0 and at most 1000000, not \"0\"."},
      {{"1", "1e999", "45"}, 1,
       "Vertical scale factor must lie above 0 and at most 1000000, not \"1e999\"."},
      {{"1", "1000001", "45"}, 1,
       "Vertical scale factor must lie above 0 and at most 1000000, not \"1000001\"."},
      {{"1", "1", ""}, 2,
       "Oblique angle must be a number between -1000000 and 1000000 degrees, not an empty box."},
  };
  for (const auto& c : cases) {
    const std::size_t said = fake.messages.size();
    const int beeps = fake.beeps;
    EXPECT_EQ(ScaleFactorsApply(c.texts), c.box) << c.said;
    ASSERT_EQ(fake.messages.size(), said + 1) << c.said;
    EXPECT_EQ(fake.messages.back().text, c.said);
    EXPECT_EQ(fake.messages.back().title, "Warning");
    EXPECT_EQ(fake.beeps, beeps + 1);
    EXPECT_EQ(View.XScale, 2);
    EXPECT_EQ(View.ZScale, 3);
    EXPECT_DOUBLE_EQ(View.ProjAngle, 30 * Pi / 180);
    // The box refused shows the value before again.
    EXPECT_EQ(ScaleFactorsLoad(), (ScaleFactorTexts{"2", "3", "30.0"}));
  }
  EXPECT_TRUE(pic.prims.empty());  // nothing was drawn
}

TEST_F(ScaleFactorRefusals, BothEndsOfEachRangeAreTaken) {
  const struct {
    ScaleFactorTexts texts;
    double x, z, angleDeg;
  } cases[] = {
      {{"1e-6", "1000000", "0"}, 1e-6, 1e6, 0},
      {{"1000000", "0.001", "-1000000"}, 1e6, 0.001, -1e6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleFactorsApply(c.texts), std::nullopt) << c.texts[0];
    EXPECT_EQ(View.XScale, c.x);
    EXPECT_EQ(View.ZScale, c.z);
    EXPECT_DOUBLE_EQ(View.ProjAngle, c.angleDeg * Pi / 180);
  }
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_FALSE(pic.prims.empty());
}

}  // namespace
}  // namespace qv::test
