// The editors' entry rules and the value limits (model/value_limits.h): a
// value past its field's limit is refused where it is typed, with its
// message naming the text typed, a beep and the focus back, and the value
// held before stays; the limit itself is taken.
#include <functional>
#include <string>

#include "editors/motion_leg_editor.h"
#include "editors/rel_origin_dialog.h"
#include "editors/shields_editor.h"
#include "editors_fixture.h"
#include "model/number_format.h"

namespace qv::test {
namespace {

using B = ElemBox;

class EntryLimits : public EditorsTest {
 protected:
  // An element editor session on element 0 of a group of two, in S.I.
  void OpenElement() {
    GroupRec g = MakeGroup("G", {"A", "B"});
    AddX(g.Elements[0], 0, 1, 100);
    EditSession(g, 0);
    SelectLayer(0);
    AddingElement = InsertingElement = 0;
    EditingElement = -1;
    OpenElementSession();
  }
  // Leaves box b with text: whether it was refused (beep, focus back).
  bool LeaveWith(B b, const std::string& text) {
    ElemEdit.form[b] = text;
    const LeaveOutcome out = LeaveElemBox(b);
    EXPECT_EQ(out.beep, out.refocus);
    EXPECT_EQ(ElemEdit.form[b], out.text);
    return out.refocus;
  }
};

TEST_F(EntryLimits, ValuesPastTheirLimitsAreRefusedWithTheirMessage) {
  MotionLegForm legs;
  ShieldsForm shields;
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<bool(const char*)> enter;  // true: refused
    const char* past;                        // a text past the limit
    const char* message;
    const char* limit;  // a text at (or just inside) the limit: taken
    std::function<bool()> kept;  // after the refusal: the value held before stays
    bool beeps = true;  // the group origin's OK answers with its message alone
  } cases[] = {
      {"element length", [&] { OpenElement(); },
       [&](const char* t) { return LeaveWith(B::Length, t); }, "3e38",
       "Element length must lie above 0 and at most 1E+09 nm, not \"3e38\".", "1e9",
       [&] { return !ElementOK() && EditGroup.Elements[0].Length == 1e9f; }},
      // An edge of 0 would leave the element out of the run without a word.
      {"element width 0", [&] { OpenElement(); },
       [&](const char* t) { return LeaveWith(B::GWidth, t); }, "0",
       "Element width must lie above 0 and at most 1E+09 nm, not \"0\".", "0.5",
       [&] { return !ElementOK() && EditGroup.Elements[0].Width == 0.5f; }},
      {"magnetization", [&] { OpenElement(); },
       [&](const char* t) { return LeaveWith(B::Magnetization, t); }, "-2e7",
       "Magnetization must lie between -1E+07 and 1E+07 kA/m, not \"-2e7\".", "-800",
       [&] { return !ElementOK() && EditGroup.Elements[0].Ms == -800.0f; }},
      {"resistivity", [&] { OpenElement(); },
       [&](const char* t) { return LeaveWith(B::Resistivity, t); }, "2e12",
       "Resistivity must lie between 0 and 1E+12 micro-ohm cm, not \"2e12\".", "0",
       [&] { return !ElementOK() && EditGroup.Elements[0].Resistivity == 0; }},
      // Typed in kA/m, stored and bounded in oersted.
      {"anisotropy field in S.I.", [&] { OpenElement(); },
       [&](const char* t) { return LeaveWith(B::UMagnitude, t); }, "1e8",
       "Anisotropy field must lie between -7.957E+07 and 7.957E+07 kA/m (1E+09 Oe), not \"1e8\".",
       "7.957e7",
       [&] { return !ElementOK() && EditGroup.Elements[0].AnisField == DisplayToOe(7.957e7f, 0); }},
      // A box without a leave rule of its own is bounded when it is left.
      {"magnetization polar angle", [&] { OpenElement(); },
       [&](const char* t) { return LeaveWith(B::txtMagPolar, t); }, "1e7",
       "Magnetization polar angle must lie between -1000000 and 1000000 degrees, not \"1e7\".",
       "720", [&] { return !ElementOK() && EditGroup.Elements[0].MagPolar == 720; }},
      // The coupling box commits its value on leaving: a refused one is not.
      {"exchange field", [&] { OpenElement(); },
       [&](const char* t) { return LeaveWith(B::UpperField, t); }, "1e30",
       "Exchange coupling field must lie between -7.957E+07 and 7.957E+07 kA/m (1E+09 Oe), not "
       "\"1e30\".",
       "-5e7", [&] { return EditXCouplings[1].Field == DisplayToOe(-5e7f, 0); }},
      {"common current", [&] { EditSession(MakeGroup("G", {"A"}), 0); },
       [&](const char* t) { return CommonCurrentLeave(t).refocus; }, "1e30",
       "Common current must lie between -1E+09 and 1E+09 mA, not \"1e30\".", "1e9",
       [&] { return EditGroup.CommonCurrent == 1e9f; }},
      {"motion leg magnitude", [&] { legs = LoadMotionLegs(EditGroup = MakeGroup("G", {"A"}), true); },
       [&](const char* t) { return !LeaveMotionBox(legs, EditGroup, MotionBox::Magnitude, t); },
       "3e38",
       "Motion magnitude must lie between -1E+09 and 1E+09 nm per step or m/s, not \"3e38\".",
       "1e9", [&] { return EditGroup.Legs[0].Magnitude == 1e9f; }},
      {"motion step duration",
       [&] { legs = LoadMotionLegs(EditGroup = MakeGroup("G", {"A"}), true); },
       [&](const char* t) { return !LeaveMotionBox(legs, EditGroup, MotionBox::Interval, t); },
       "1e300", "Motion step duration must lie above 0 and at most 1E+09 ns, not \"1e300\".", "5e8",
       [&] { return EditGroup.Legs[0].StepTime == 5e8; }},
      {"current ramp", [&] { legs = LoadMotionLegs(EditGroup = MakeGroup("G", {"A"}), true); },
       [&](const char* t) { return !LeaveMotionBox(legs, EditGroup, MotionBox::CIEndVal, t); },
       "-1e30", "Current ramp end value must lie between -1E+09 and 1E+09 mA, not \"-1e30\".",
       "-1e9", [&] { return EditGroup.Legs[0].RampEnd == -1e9f; }},
      {"shield distance", [&] { shields = LoadShields(); },
       [&](const char* t) {
         std::string text = t;
         return !LeaveShieldBox(text, ShieldSide::Bottom);
       },
       "2e9", "Bottom shield distance must lie between -1E+09 and 1E+09 nm, not \"2e9\".", "1e9",
       [] { return true; }},
      {"group origin", [&] { EditGroup = MakeGroup("G", {"A"}); },
       [&](const char* t) {
         return AcceptRelOrigin({"0", t, "0"}, EditGroup) == 1;
       },
       "1e10", "Group Y origin must lie between -1E+09 and 1E+09 nm, not \"1e10\".", "-1e9",
       [&] { return EditGroup.StartY == -1e9f; }, false},
  };
  for (const auto& c : cases) {
    c.open();
    const size_t messages = host.messages.size();
    const int beeps = host.beeps;
    EXPECT_FALSE(c.enter(c.limit)) << c.what;
    EXPECT_EQ(host.messages.size(), messages) << c.what;
    EXPECT_TRUE(c.enter(c.past)) << c.what;
    ASSERT_EQ(host.messages.size(), messages + 1) << c.what;
    EXPECT_EQ(host.messages.back().text, c.message) << c.what;
    EXPECT_EQ(host.messages.back().title, "Warning") << c.what;
    EXPECT_EQ(host.beeps > beeps, c.beeps) << c.what;
    EXPECT_TRUE(c.kept()) << c.what;
    if (ElemEdit.open) ElementCancel();
  }
}

}  // namespace
}  // namespace qv::test
