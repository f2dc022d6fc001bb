// The simulation settings dialog's logic: strict readings with their reset
// texts, the run-method list, Cancel restoring every value at its
// precision, and OK's transfer.
#include "run/sim_dialog.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "model/design_file.h"
#include "run/calc_preferences.h"
#include "run/param_setup.h"

#include "run_fixture.h"

namespace qv::test {
namespace {

class SimDialogTest : public RunTest {};

// A text a box does not take is refused with a message naming the setting,
// its range and the text typed, and the box shows the value held before
// again (the reset text "0" would be stored at the next leave).
TEST_F(SimDialogTest, BoxesReadStrictlyAndKeepTheValueOnFailure) {
  qv::Run.RunMethod = kRunLoop;
  OpenSettingsDialog();
  qv::Run.LoopHMaxSet = 80;
  EXPECT_EQ(LeaveSimBox(SimBox::MaxField, "abc"), std::optional<std::string>("80"));
  EXPECT_EQ(qv::Run.LoopHMaxSet, 80);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages.back().text,
            "Maximum field must be a number between -7.957E+07 and 7.957E+07 kA/m, not \"abc\".");
  EXPECT_EQ(LeaveSimBox(SimBox::MaxField, " 12.5 "), std::nullopt);
  EXPECT_EQ(qv::Run.LoopHMaxSet, 12.5);
  EXPECT_EQ(LeaveSimBox(SimBox::MaxField, "12abc"), std::optional<std::string>("12.5"));
  // The numbers of points and sweeps are whole numbers from the least that
  // means something (a Loop of one point has none) to 32767: a fraction or
  // a negative count is refused, where it was rounded ("2.5" gave 2) or
  // taken as its absolute value ("-7" gave 7).
  struct Case {
    int16_t method;
    SimBox box;
    const char* text;
    const char* said;  // nothing: taken
  };
  const Case cases[] = {
      {kRunLoop, SimBox::NoDataPoints, "32768",
       "Number of points must be a whole number between 2 and 32767, not \"32768\"."},
      {kRunLoop, SimBox::NoDataPoints, "1",
       "Number of points must be a whole number between 2 and 32767, not \"1\"."},
      {kRunLoop, SimBox::NoDataPoints, "2.5",
       "Number of points must be a whole number between 2 and 32767, not \"2.5\"."},
      {kRunLoop, SimBox::NoDataPoints, "-7",
       "Number of points must be a whole number between 2 and 32767, not \"-7\"."},
      {kRunLoop, SimBox::NoDataPoints, "2", nullptr},
      {kRunLoop, SimBox::NoDataPoints, "32767", nullptr},
      {kRunRotation, SimBox::NoDataPoints, "0",
       "Number of points must be a whole number between 1 and 32767, not \"0\"."},
      {kRunRotation, SimBox::NoDataPoints, "1", nullptr},
      {kRunLoop, SimBox::NumSweeps, "-12.6",
       "Number of sweeps must be a whole number between 0 and 32767 (0 runs no scan), not "
       "\"-12.6\"."},
      {kRunLoop, SimBox::NumSweeps, "0", nullptr},
  };
  for (const Case& c : cases) {
    qv::Run.RunMethod = c.method;
    qv::Run.LoopPointsSet = 10, qv::Run.RotPointsSet = 10, qv::Run.ScanCount = 4;
    const std::size_t said = host.messages.size();
    const std::optional<std::string> shown = LeaveSimBox(c.box, c.text);
    const double held = c.box == SimBox::NumSweeps ? qv::Run.ScanCount
                        : c.method == kRunLoop     ? qv::Run.LoopPointsSet
                                                   : qv::Run.RotPointsSet;
    if (c.said == nullptr) {
      EXPECT_EQ(shown, std::nullopt) << c.text;
      EXPECT_EQ(host.messages.size(), said) << c.text;
      EXPECT_EQ(held, std::stod(c.text)) << c.text;
      continue;
    }
    EXPECT_EQ(shown, std::optional<std::string>(c.box == SimBox::NumSweeps ? "4" : "10")) << c.text;
    ASSERT_EQ(host.messages.size(), said + 1) << c.text;
    EXPECT_EQ(host.messages.back().text, c.said);
    EXPECT_EQ(held, c.box == SimBox::NumSweeps ? 4 : 10) << c.text;
  }
  qv::Run.ScanCount = 4;
  EXPECT_EQ(LeaveSimBox(SimBox::NumSweeps, "abc"), std::optional<std::string>("4"));
  // A Field Pulse of 0 points runs with one, which the range says.
  qv::Run.RunMethod = kRunFieldPulse;
  EXPECT_EQ(LeaveSimBox(SimBox::NoDataPoints, "0"), std::nullopt);
  EXPECT_EQ(qv::Run.PulsePoints, 1);
  EXPECT_EQ(LeaveSimBox(SimBox::NoDataPoints, "-1"), std::optional<std::string>("1"));
  EXPECT_EQ(host.messages.back().text,
            "Number of points must be a whole number between 0 and 32767 (0 gives one point over "
            "the whole "
            "pulse), not \"-1\".");
  // A pulse time cannot be negative where it is typed; 0 is taken.
  qv::Run.PulseRiseTime = 2;
  EXPECT_EQ(LeaveSimBox(SimBox::RiseTime, "-1"), std::optional<std::string>("2"));
  EXPECT_EQ(host.messages.back().text, "Rise time must lie between 0 and 1E+09 ns, not \"-1\".");
  EXPECT_EQ(LeaveSimBox(SimBox::RiseTime, "0"), std::nullopt);
  EXPECT_EQ(qv::Run.PulseRiseTime, 0.0f);
  // A value the box shows, which it would not take typed (a design file's
  // negative count or time), is left as it is, without a word.
  qv::Run.RunMethod = kRunLoop;
  qv::Run.LoopPointsSet = -5;
  const std::size_t said = host.messages.size();
  EXPECT_EQ(LeaveSimBox(SimBox::NoDataPoints, "-5"), std::nullopt);
  EXPECT_EQ(qv::Run.LoopPointsSet, -5);
  EXPECT_EQ(host.messages.size(), said);
}

// The settings boxes refuse a value past its limit (model/value_limits.h)
// with its message: the setting keeps the value it held, whose text the box
// shows again (a box of the simulation dialog or the parametric frame), or
// the box keeps the focus (the calculation preferences).  Fields held in
// display units are bounded in oersted; a pulse amplitude, which a unit
// switch does not convert, as if it were kA/m; a scan value by the field
// its parameter sweeps.
TEST_F(SimDialogTest, BoxesRefuseValuesPastTheirLimits) {
  AddGroup();
  CalcPrefsForm prefs;
  struct Case {
    const char* what;
    std::function<void()> open;
    std::function<bool(const char*)> enter;  // true: refused
    const char* limit;                       // taken
    const char* past;
    const char* message;
    std::function<bool()> kept;
  } cases[] = {
      {"loop field in S.I.", [] { CGSUnits = 0, qv::Run.RunMethod = kRunLoop; },
       [](const char* t) { return LeaveSimBox(SimBox::MaxField, t) == std::string("7.957E+07"); },
       "7.957e7", "1e30", "Maximum field must lie between -7.957E+07 and 7.957E+07 kA/m.",
       [] { return qv::Run.LoopHMaxSet == 7.957e7f; }},
      {"loop field in C.G.S.", [] { CGSUnits = 1, qv::Run.RunMethod = kRunLoop; },
       [](const char* t) { return LeaveSimBox(SimBox::MinField, t).has_value(); }, "-1e9", "-2e9",
       "Minimum field must lie between -1E+09 and 1E+09 Oe.",
       [] { return qv::Run.LoopHMinSet == -1e9; }},
      {"pulse amplitude in C.G.S.",
       [] { SetCalcMethod(kCalcDynamic), CGSUnits = 1, qv::Run.RunMethod = kRunFieldPulse; },
       [](const char* t) { return LeaveSimBox(SimBox::MaxField, t).has_value(); }, "7.957e7", "1e9",
       "Pulse amplitude must lie between -7.957E+07 and 7.957E+07 Oe.",
       [] { return qv::Run.PulseAmplitude == 7.957e7f; }},
      {"rise time", [] { SetCalcMethod(kCalcDynamic), qv::Run.RunMethod = kRunFieldPulse; },
       [](const char* t) { return LeaveSimBox(SimBox::RiseTime, t).has_value(); }, "1e9", "1e30",
       "Rise time must lie between 0 and 1E+09 ns.", [] { return qv::Run.PulseRiseTime == 1e9f; }},
      {"single polar angle", [] { qv::Run.RunMethod = kRunSingle; },
       [](const char* t) { return LeaveSimBox(SimBox::FieldPolar, t).has_value(); }, "-720", "1e7",
       "Field polar angle must lie between -1000000 and 1000000 degrees.",
       [] { return qv::Run.SinglePolarDegSet == -720; }},
      {"swept length", [] { qv::Run.RunMethod = kRunLoop, qv::Run.ParamScanOn = 1; },
       [](const char* t) { return !LeavePSEndBox(t); }, "1e9", "2e9",
       "Element length must lie above 0 and at most 1E+09 nm.",
       [] { return qv::Run.ParamEnd == 1e9f && PSFrame.endText == "1E+09"; }},
      {"swept anisotropy field in S.I.",
       [] { CGSUnits = 0, qv::Run.RunMethod = kRunLoop, qv::Run.ParamScanOn = 1; },
       [](const char* t) { return !LeavePSStartBox(t); }, "7.957e7", "1e8",
       "Anisotropy field must lie between -7.957E+07 and 7.957E+07 kA/m (1E+09 Oe).",
       [] { return qv::Run.ParamStart == 7.957e7f; }},
      {"time step", [&] { SetCalcMethod(kCalcDynamic), prefs = LoadCalcPreferences(); },
       [&](const char* t) {
         prefs.Text(CalcPrefBox::TimeStep) = t;
         return !CalcPrefsLeaveBox(prefs, CalcPrefBox::TimeStep);
       },
       "1e9", "1e30", "Time step must lie above 0 and at most 1E+09 ns.",
       [] { return ProbDefCopy.TimeStepNs == 1e9f; }},
  };
  // The dialogs' own boxes name the text typed after the range.
  const auto says = [](const std::string& said, const char* range) {
    const std::string stem(range, std::string_view(range).size() - 1);
    return said.rfind(stem, 0) == 0;
  };
  for (const auto& c : cases) {
    Clean();
    AddGroup();
    c.open();
    OpenSettingsDialog();
    if (std::string(c.what).rfind("swept", 0) == 0) {
      qv::Run.ParamPlotType = 0;
      PSParamClick(std::string(c.what) == "swept length" ? 7 : 10);
    }
    const size_t messages = host.messages.size();
    EXPECT_FALSE(c.enter(c.limit)) << c.what;
    EXPECT_EQ(host.messages.size(), messages) << c.what;
    EXPECT_TRUE(c.enter(c.past)) << c.what;
    ASSERT_EQ(host.messages.size(), messages + 1) << c.what;
    EXPECT_TRUE(says(host.messages.back().text, c.message))
        << c.what << ": " << host.messages.back().text;
    EXPECT_TRUE(c.kept()) << c.what;
    // A number past the single range (no reading takes "1e999") is refused
    // in the same way: the value before it stays (it used to become "0").
    for (const char* huge : {"1e999", "-1e999"}) {
      EXPECT_TRUE(c.enter(huge)) << c.what << " " << huge;
      // (A swept value past every limit: the scan value's own limit speaks.)
      const std::string& said = host.messages.back().text;
      EXPECT_TRUE(says(said, c.message) || said.rfind("Parameter ", 0) == 0)
          << c.what << ": " << said;
      EXPECT_TRUE(c.kept()) << c.what << " " << huge;
    }
    EXPECT_EQ(host.messages.size(), messages + 3) << c.what;
  }
}

TEST_F(SimDialogTest, MethodListAndOpeningWithoutAChoice) {
  EXPECT_EQ(SimMethodCount(), 3);
  SetCalcMethod(kCalcDynamic);
  EXPECT_EQ(SimMethodCount(), 4);
  qv::Run.RunMethod = kRunNotChosen;
  EXPECT_EQ(OpenSettingsDialog(), 0);
  CancelSimDialog();
  EXPECT_EQ(qv::Run.RunMethod, kRunSingle);
}

// Opening shows a method of the list, and the run method is the one shown:
// a stored method the list does not hold (from a file, or Field Pulse after
// the calculation became static) opens as Single, which OK then runs.
TEST_F(SimDialogTest, OpeningSetsTheMethodItShows) {
  struct Case {
    int16_t stored;
    int16_t calc;
    int16_t shown;
  };
  for (const Case c : {Case{5, kCalcStatic, kRunSingle}, Case{-1, kCalcStatic, kRunSingle},
                       Case{kRunFieldPulse, kCalcStatic, kRunSingle},
                       Case{kRunFieldPulse, kCalcDynamic, kRunFieldPulse},
                       Case{kRunRotation, kCalcStatic, kRunRotation}}) {
    SetCalcMethod(c.calc);
    qv::Run.RunMethod = c.stored;
    EXPECT_EQ(OpenSimDialog(), c.shown) << c.stored;
    EXPECT_EQ(qv::Run.RunMethod, c.shown) << c.stored;
  }
  qv::Run.RunMethod = 5;
  qv::Run.SingleHSet = 6;
  OpenSimDialog();
  AcceptSimDialog();
  EXPECT_EQ(qv::Run.FieldMag, 6);
}

TEST_F(SimDialogTest, CancelRestoresEveryValueAtItsPrecision) {
  qv::Run.RunMethod = kRunLoop;
  qv::Run.SingleHSet = Pi;  // a double-precision value
  OpenSettingsDialog();
  qv::Run.RunMethod = kRunSingle;
  LeaveSimBox(SimBox::MaxField, "7");
  CancelSimDialog();
  EXPECT_EQ(qv::Run.RunMethod, kRunLoop);
  EXPECT_EQ(qv::Run.SingleHSet, Pi);
  // Shown as the box reads it back: single precision.
  EXPECT_EQ(SettingText(qv::Run.SingleHSet), "3.1415927");
  EXPECT_EQ(SettingText(50.0 * 12.566370964050293), "628.31854");
  EXPECT_EQ(SettingText(static_cast<double>(0.1f)), "0.1");
  EXPECT_EQ(SettingText(std::optional<double>()), "0");  // the 0 a run reads
}

TEST_F(SimDialogTest, OkInFieldPulseGivesTheTimeStepAndMarksTheDesign) {
  SetCalcMethod(kCalcDynamic);
  qv::Run.RunMethod = kRunFieldPulse;
  ProbDef.Dirty = 0;
  OpenSettingsDialog();
  LeaveSimBox(SimBox::RiseTime, "1");
  LeaveSimBox(SimBox::MinField, "2");
  LeaveSimBox(SimBox::FallTime, "1");
  LeaveSimBox(SimBox::NoDataPoints, "8");
  LeaveSimBox(SimBox::FieldPolar, "30");
  AcceptSimDialog();
  EXPECT_FLOAT_EQ(qv::Run.PulseTimeStep, 0.5f);
  EXPECT_EQ(FieldView.AzangleDeg, 30);
  EXPECT_NEAR(qv::Run.FieldPolar, Pi / 6, 1e-6);
  EXPECT_EQ(ProbDef.Dirty, -1);
}

TEST_F(SimDialogTest, OkInLoopKeepsTheMagnitudeAndUnchangedOkKeepsDirty) {
  qv::Run.RunMethod = kRunLoop;
  qv::Run.FieldMag = 3;
  qv::Run.SweepPoints = 10;  // the working values already match the entered ones
  ProbDef.Dirty = 0;
  OpenSettingsDialog();
  AcceptSimDialog();
  EXPECT_EQ(qv::Run.FieldMag, 3);
  EXPECT_EQ(ProbDef.Dirty, 0);
  EXPECT_EQ(qv::Run.SweepPoints, 10);
}

// Opening puts the chosen parameter's current value into start and end
// (both stored as 0): Cancel keeps what opening showed, and OK marks the
// design changed only when a setting the file keeps differs from it; the
// parametric ones count only while a scan is on.
TEST_F(SimDialogTest, BackupsAndTheChangedTestFollowTheWholeOpening) {
  AddGroup();
  El(0, 0).Length = 120;
  qv::Run.RunMethod = kRunLoop;
  qv::Run.ParamScanOn = 1;
  qv::Run.ParamIndex = 7;  // length
  qv::Run.SweepPoints = qv::Run.LoopPointsSet;  // OK's transfer changes nothing stored
  ProbDef.Dirty = 0;
  OpenSettingsDialog();
  EXPECT_EQ(qv::Run.ParamStart, 120);
  CancelSimDialog();
  EXPECT_EQ(qv::Run.ParamStart, 120);
  EXPECT_EQ(qv::Run.ParamEnd, 120);
  struct Case {
    void (*edit)();
    int16_t dirty;
  };
  const Case cases[] = {
      {[] {}, 0},
      {[] { PSParamClick(8); }, -1},  // the width: same value, another parameter
      {[] { LeavePSEndBox("240"); }, -1},
      {[] {
         PSCheckClick(false);
         qv::Run.ParamScanOn = 1;  // the scan back on
       },
       0},
  };
  for (const Case& c : cases) {
    El(0, 0).Width = 120;
    qv::Run.ParamIndex = 7;
    qv::Run.ParamStart = qv::Run.ParamEnd = 0;
    ProbDef.Dirty = 0;
    OpenSettingsDialog();
    c.edit();
    AcceptSimDialog();
    EXPECT_EQ(ProbDef.Dirty, c.dirty) << (&c - cases);
  }
  // With the scan off, a parameter choice is not kept in the file.
  qv::Run.ParamScanOn = 0;
  ProbDef.Dirty = 0;
  OpenSettingsDialog();
  qv::Run.ParamGroup = 3;
  AcceptSimDialog();
  EXPECT_EQ(ProbDef.Dirty, 0);
}

// The settings table says which settings the design file keeps (OK's
// changed test follows it): each row's setting changed alone changes the
// written file exactly when its kind says the file keeps it.
TEST_F(SimDialogTest, TheSettingsTableKnowsWhatTheFileKeeps) {
  AddGroup();
  for (const int16_t scanOn : {int16_t(0), int16_t(1)}) {
    for (const SimSetting& s : SimSettings()) {
      qv::Run = RunSettings{};
      qv::Run.ParamScanOn = scanOn;
      const std::string before = WriteDesignFile(CaptureDesignFileData()).bytes;
      std::visit(
          [](auto m) {
            auto& v = qv::Run.*m;
            using T = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
              v += "x";
            } else if constexpr (std::is_same_v<T, std::optional<double>>) {
              v = v.value_or(0) + 1;
            } else {
              v = static_cast<T>(v + 1);
            }
          },
          s.member);
      const bool kept = s.kind == SimKind::Entered || s.kind == SimKind::Working ||
                        (s.kind == SimKind::Scan && scanOn != 0);
      EXPECT_EQ(WriteDesignFile(CaptureDesignFileData()).bytes != before, kept)
          << s.name << " scan " << scanOn;
    }
  }
}

}  // namespace
}  // namespace qv::test
