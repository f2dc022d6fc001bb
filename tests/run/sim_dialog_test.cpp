// The simulation settings dialog's logic: strict readings with their reset
// texts, the run-method list, Cancel restoring every value at its
// precision, and OK's transfer.
#include "run/sim_dialog.h"

#include <type_traits>
#include <variant>

#include "model/design_file.h"
#include "run/param_setup.h"

#include "run_fixture.h"

namespace qv::test {
namespace {

class SimDialogTest : public RunTest {};

TEST_F(SimDialogTest, BoxesReadStrictlyAndResetOnFailure) {
  qv::Run.RunMethod = kRunLoop;
  OpenSettingsDialog();
  EXPECT_EQ(LeaveSimBox(SimBox::MaxField, "abc"), std::optional<std::string>("0"));
  EXPECT_EQ(qv::Run.LoopHMaxSet, 0);
  EXPECT_EQ(LeaveSimBox(SimBox::MaxField, " 12.5 "), std::nullopt);
  EXPECT_EQ(qv::Run.LoopHMaxSet, 12.5);
  EXPECT_EQ(LeaveSimBox(SimBox::MaxField, "12abc"), std::optional<std::string>("0"));
  struct Case {
    const char* text;
    std::optional<int16_t> points;
  };
  // The text's own value is rounded, not a single-precision copy of it.
  for (const Case c : {Case{"2.5", 2}, Case{"3.5", 4}, Case{"-7", 7}, Case{"2.5000001", 3},
                       Case{"-2.5000001", 3}, Case{"32767.4", 32767}, Case{"40000", std::nullopt},
                       Case{"-32768", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(ReadPointsBox(c.text), c.points) << c.text;
  }
  EXPECT_EQ(ReadSweepsBox("-12.6"), std::optional<int16_t>(13));
  EXPECT_EQ(ReadSweepsBox("0.4"), std::optional<int16_t>(0));
  EXPECT_EQ(LeaveSimBox(SimBox::NumSweeps, "abc"), std::optional<std::string>("10"));
  qv::Run.RunMethod = kRunFieldPulse;
  LeaveSimBox(SimBox::NoDataPoints, "0");
  EXPECT_EQ(qv::Run.PulsePoints, 1);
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
  EXPECT_EQ(SettingText(std::optional<double>()), "");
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
