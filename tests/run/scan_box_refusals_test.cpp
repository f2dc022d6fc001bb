// The parametric frame's start and end boxes: a text that is no number (an
// empty box, letters) or a value past the range of the field the chosen
// parameter sweeps is refused with a message naming the text and the range,
// in the unit the parameter list names; the value before stays and the box
// shows it again (an empty box or letters used to show "0" without a word,
// and that "0" was taken at the next leave).  The ends of each range are
// taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "run/param_setup.h"
#include "run_fixture.h"

namespace qv::test {
namespace {

class ScanBoxRefusals : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    PSFrame = ParamFrame{};
    AddGroup();
  }
  // The frame opened on a scan of the design's element (plot type 0) or of
  // a field setting (1), with parameter row `row` chosen (-1: none yet).
  static void Choose(int16_t plotType, int row, int16_t method, bool dynamic, int16_t cgs) {
    SetCalcMethod(dynamic ? kCalcDynamic : kCalcStatic);
    CGSUnits = PrevCGSUnits = cgs;
    HToOe = cgs != 0 ? 1 : OePerKAm;
    qv::Run.RunMethod = method;
    qv::Run.ParamScanOn = 1;
    qv::Run.ParamPlotType = plotType;
    qv::Run.ParamIndex = -1;
    OpenSettingsDialog();
    if (row >= 0) PSParamClick(row);
  }
};

TEST_F(ScanBoxRefusals, RefusedTextsAreNamedAndTheValueBeforeStays) {
  using Leave = bool (*)(const std::string&);
  struct Case {
    const char* what;
    std::function<void()> choose;
    Leave leave;
    const char* before;  // taken first
    const char* typed;
    const char* said;  // "" when taken
  };
  const auto length = [] { Choose(0, 7, kRunLoop, false, 0); };
  const auto anisotropy = [] { Choose(0, 10, kRunLoop, false, 0); };
  const auto dampingSI = [] { Choose(0, 17, kRunLoop, true, 0); };
  const auto dampingCGS = [] { Choose(0, 17, kRunLoop, true, 1); };
  const auto loopField = [] { Choose(1, 0, kRunLoop, false, 1); };
  const auto nothingChosen = [] { Choose(0, -1, kRunLoop, false, 0); };
  const Case cases[] = {
      {"empty end", length, LeavePSEndBox, "240", "",
       "Element length must be a number above 0 and at most 1E+09 nm, not an empty box."},
      {"letters in start", length, LeavePSStartBox, "120", "abc",
       "Element length must be a number above 0 and at most 1E+09 nm, not \"abc\"."},
      {"length 0", length, LeavePSStartBox, "120", "0",
       "Element length must lie above 0 and at most 1E+09 nm, not \"0\"."},
      {"length past", length, LeavePSEndBox, "240", "2e9",
       "Element length must lie above 0 and at most 1E+09 nm, not \"2e9\"."},
      {"length at the limit", length, LeavePSEndBox, "240", "1e9", ""},
      {"field past, S.I.", anisotropy, LeavePSStartBox, "-7.957e7", "1e8",
       "Anisotropy field must lie between -7.957E+07 and 7.957E+07 kA/m (1E+09 Oe), not "
       "\"1e8\"."},
      {"field past the single range", anisotropy, LeavePSEndBox, "7.957e7", "-1e999",
       "Anisotropy field must lie between -7.957E+07 and 7.957E+07 kA/m (1E+09 Oe), not "
       "\"-1e999\"."},
      {"damping past, S.I.", dampingSI, LeavePSEndBox, "12566.371", "20000",
       "Damping constant must lie between -12566.371 and 12566.371 GHz/(kA/m), not \"20000\"."},
      {"damping letters, S.I.", dampingSI, LeavePSStartBox, "-12566.371", "x",
       "Damping constant must be a number between -12566.371 and 12566.371 GHz/(kA/m), not "
       "\"x\"."},
      {"damping past, C.G.S.", dampingCGS, LeavePSEndBox, "1000", "1001",
       "Damping constant must lie between -1000 and 1000 GHz/Oe, not \"1001\"."},
      {"loop field past, C.G.S.", loopField, LeavePSEndBox, "-1e9", "2e9",
       "Maximum field must lie between -1E+09 and 1E+09 Oe, not \"2e9\"."},
      {"no parameter chosen yet", nothingChosen, LeavePSStartBox, "1e12", "2e12",
       "Parameter start value must lie between -1E+12 and 1E+12, not \"2e12\"."},
      {"no parameter, a lone point", nothingChosen, LeavePSEndBox, "-1e12", ".",
       "Parameter end value must be a number between -1E+12 and 1E+12, not \".\"."},
  };
  for (const Case& c : cases) {
    c.choose();
    const bool end = c.leave == &LeavePSEndBox;
    const float& held = end ? qv::Run.ParamEnd : qv::Run.ParamStart;
    const std::string& shown = end ? PSFrame.endText : PSFrame.startText;
    const std::size_t said = host.messages.size();
    ASSERT_TRUE(c.leave(c.before)) << c.what;
    ASSERT_EQ(host.messages.size(), said) << c.what;
    const float before = held;
    EXPECT_EQ(c.leave(c.typed), *c.said == '\0') << c.what;
    if (*c.said == '\0') {
      EXPECT_EQ(host.messages.size(), said) << c.what;
      EXPECT_EQ(shown, c.typed) << c.what;
      continue;
    }
    ASSERT_EQ(host.messages.size(), said + 1) << c.what;
    EXPECT_EQ(host.messages.back().text, c.said) << c.what;
    EXPECT_EQ(host.messages.back().title, "Warning") << c.what;
    EXPECT_EQ(held, before) << c.what;
    EXPECT_EQ(shown, NumberText(before)) << c.what;
    // The text the box shows again is taken as it stands, without a word.
    EXPECT_TRUE(c.leave(shown)) << c.what;
    EXPECT_EQ(host.messages.size(), said + 1) << c.what;
    EXPECT_EQ(held, before) << c.what;
  }
}

// A value a design file held that the box would not take stays as long as
// the box shows it; Apply judges it.
TEST_F(ScanBoxRefusals, AFileValueLeftAsShownIsNotRefused) {
  Choose(0, 7, kRunLoop, false, 0);
  qv::Run.ParamEnd = 5e12f;
  EXPECT_TRUE(LeavePSEndBox(NumberText(qv::Run.ParamEnd)));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(qv::Run.ParamEnd, 5e12f);
}

}  // namespace
}  // namespace qv::test
