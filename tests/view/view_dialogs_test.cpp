/*
 * Checks the Scale Factors dialog and the present dialog's logic against a fresh program from the
 * view fixture. ScaleFactorsApply returns std::nullopt once it stores and redraws, or the index of
 * the first refused box, beeping and leaving the view's scales untouched. PresentDialog keeps
 * outline and arrow colours apart, with FakeHost's queued colours standing in for the colour
 * picker.
 */
#include "view/view_dialogs.h"

#include <gtest/gtest.h>

#include "model/program_state.h"
#include "view_fixture.h"

namespace qv::test {
namespace {

class ScaleDialog : public ViewTest {};

TEST_F(ScaleDialog, LoadShowsTheViewStateAfterANewDesign) {
  EXPECT_EQ(ScaleFactorsLoad(), (ScaleFactorTexts{"1", "1", "45.0"}));
  View.ProjAngle = 30 * Pi / 180;
  View.XScale = 2.5;
  EXPECT_EQ(ScaleFactorsLoad(), (ScaleFactorTexts{"2.5", "1", "30.0"}));
}

TEST_F(ScaleDialog, ApplyStoresRedrawsAndKeepsTheViewWindow) {
  AddGroup({Prism(0, 0, 0, 100, 50, 20)});
  // A zoom Apply must leave as it is.
  ViewWin.WinLeft = -50;  // a zoom in force
  EXPECT_EQ(ScaleFactorsApply({"2", "1", "30"}), std::nullopt);
  EXPECT_EQ(View.XScale, 2);
  EXPECT_EQ(View.ZScale, 1);
  EXPECT_DOUBLE_EQ(View.ProjAngle, 30 * Pi / 180);
  EXPECT_EQ(ViewWin.WinLeft, -50);
  EXPECT_EQ(ScaleCaption(), "Scale (X:Z): 2:1");
  // Redrawn twice as wide.
  ASSERT_FALSE(pic.prims.empty());
  // A Clear as the first primitive shows a full redraw started.
  EXPECT_EQ(pic.prims[0].kind, Primitive::Clear);
  // Length 100 times XScale 2 puts corner 1 at 200.
  EXPECT_FLOAT_EQ(Elem(0, 0).CornerX[1], 200);
  EXPECT_EQ(ScaleFactorsLoad()[2], "30.0");
}

TEST_F(ScaleDialog, ApplyWithANonNumberBeepsAndStoresNothing) {
  struct Case {
    ScaleFactorTexts texts;
    int bad;
  } cases[] = {
      {{"", "1", "45"}, 0}, {{"1", "1..2", "45"}, 1}, {{"1", "1", "4a"}, 2}, {{"2", "3", "."}, 2}};
  for (const Case& c : cases) {
    const int beeps = fake.beeps;
    EXPECT_EQ(ScaleFactorsApply(c.texts), c.bad);
    EXPECT_EQ(fake.beeps, beeps + 1);
    // 1 is the value a new design gives, so nothing was stored.
    EXPECT_EQ(View.XScale, 1);
    EXPECT_EQ(View.ZScale, 1);
  }
  EXPECT_TRUE(pic.prims.empty());
  // So does a number past its limit, after its message.
  const std::pair<ScaleFactorTexts, const char*> past[] = {
      {{"1e7", "1", "45"},
       "Horizontal scale factor must lie above 0 and at most 1000000, not \"1e7\"."},
      {{"1", "1", "-2e6"},
       "Oblique angle must lie between -1000000 and 1000000 degrees, not \"-2e6\"."}};
  for (const auto& [texts, message] : past) {
    // The box returned is 2 for the angle case, whose first text is "1", and 0 for the horizontal
    // one.
    EXPECT_EQ(ScaleFactorsApply(texts), texts[0] == "1" ? 2 : 0);
    ASSERT_FALSE(fake.messages.empty());
    EXPECT_EQ(fake.messages.back().text, message);
    EXPECT_EQ(View.XScale, 1);
  }
  // Blanks around a number are fine.
  EXPECT_EQ(ScaleFactorsApply({" 1.5 ", "1", "45"}), std::nullopt);
  EXPECT_EQ(View.XScale, 1.5);
}

TEST(PresentDialogLogic, ArrowColourOnlyAndTheOutlineStays) {
  FakeHost fake;
  PresentDialog d({Rgb(0, 0, 128), Rgb(255, 0, 0), 2});
  EXPECT_EQ(d.option(), 0);
  EXPECT_EQ(d.shownColor(), Rgb(0, 0, 128));
  EXPECT_EQ(d.densityIndex(), 1);
  // Option 1 shows the arrow colour; option 0 the outline.
  d.optOA_Click(1);
  EXPECT_EQ(d.shownColor(), Rgb(255, 0, 0));
  fake.colours.push_back(Rgb(10, 200, 30));
  // The picker returns the colour queued in fake.colours, and only the shown colour's field
  // changes.
  d.cmdColor_Click();
  ASSERT_EQ(fake.colourRequests.size(), 1u);
  EXPECT_EQ(fake.colourRequests[0], Rgb(255, 0, 0));  // started from the colour shown
  EXPECT_EQ(d.values().ArrowColor, Rgb(10, 200, 30));
  EXPECT_EQ(d.values().OutlineColor, Rgb(0, 0, 128));
  d.optOA_Click(0);
  EXPECT_EQ(d.shownColor(), Rgb(0, 0, 128));
}

TEST(PresentDialogLogic, CancelledColourChangesNothingAndDensityFromTheList) {
  FakeHost fake;
  PresentDialog d({Rgb(1, 2, 3), Rgb(4, 5, 6), 0});
  // The list maps index i to density i + 1, so 2 gives index 1 and 0 gives none.
  EXPECT_EQ(d.densityIndex(), -1);  // a density outside the list selects none
  d.cmdColor_Click();               // cancelled
  EXPECT_EQ(d.shownColor(), Rgb(1, 2, 3));
  EXPECT_EQ(d.values().OutlineColor, Rgb(1, 2, 3));
  d.cboArrowDensity_Click(9);
  EXPECT_EQ(d.values().ArrowDensity, 10);
  // Indexes outside the list leave the density at 10.
  d.cboArrowDensity_Click(10);  // outside the list
  d.cboArrowDensity_Click(-1);
  EXPECT_EQ(d.values().ArrowDensity, 10);
  EXPECT_EQ(d.densityIndex(), 9);
}

}  // namespace
}  // namespace qv::test
