// The field-sequence driver: the points of Loop, Rotation and Field Pulse,
// the applied field written into the elements, the stop and pause paths,
// and the interface states around a run.
#include "run/run_driver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "run/frame_recording.h"
#include "run/run_state.h"
#include "run_fixture.h"

namespace qv::test {
namespace {

class RunDriverTest : public RunTest {
 protected:
  // The working field magnitude at every field-view redraw: once per sweep
  // point before its solve, and once more after the sweep.
  std::vector<double> shown;
  void WatchFieldViews() {
    RunUi.DrawAzimNew = [this] { shown.push_back(qv::Run.FieldMag); };
  }
  std::vector<double> Points() const {
    std::vector<double> p = shown;
    if (!p.empty()) p.pop_back();
    return p;
  }
  bool Saw(const std::string& status) const {
    return std::find(host.statuses.begin(), host.statuses.end(), status) != host.statuses.end();
  }
};

TEST_F(RunDriverTest, LoopGoesFromMaximumToMinimumAndBack) {
  AddGroup();
  WatchFieldViews();
  qv::Run.RunMethod = kRunLoop;
  qv::Run.SweepPoints = 10;
  qv::Run.LoopHMax = 100;
  qv::Run.LoopHMin = -100;
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
  EXPECT_EQ(Points(), (std::vector<double>{60, 20, -20, -60, -100, -60, -20, 20, 60, 100}));
  EXPECT_EQ(qv::Run.SweepSteps, 10);
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_TRUE(RunControls.saveCalcResEnabled);
}

TEST_F(RunDriverTest, LoopPointCountIsTwiceTheRoundedHalf) {
  AddGroup();
  WatchFieldViews();
  qv::Run.RunMethod = kRunLoop;
  qv::Run.LoopHMax = 10;
  qv::Run.LoopHMin = -10;
  struct Case {
    double n;
    double steps;
  };
  for (const Case c : {Case{5, 4}, Case{7, 8}, Case{1, 0}, Case{0, 0}, Case{2.5, 2}}) {
    shown.clear();
    qv::Run.SweepPoints = c.n;
    ApplyButton_Click();
    EXPECT_EQ(qv::Run.SweepSteps, c.steps) << c.n;
    // The default leg (0 steps, no displacement) gives the motion tail no
    // step: the field views show the sweep points only.
    EXPECT_EQ(Points().size(), c.steps) << c.n;
    EXPECT_EQ(host.Status(), "Ready") << c.n;
  }
}

TEST_F(RunDriverTest, RotationStepsBothAnglesFromOneStepPastTheStart) {
  AddGroup();
  std::vector<double> azim, polar;
  RunUi.DrawAzimNew = [&] {
    azim.push_back(qv::Run.FieldAzim * 180 / Pi);
    polar.push_back(qv::Run.FieldPolar * 180 / Pi);
  };
  qv::Run.RunMethod = kRunRotation;
  qv::Run.SweepPoints = 4;
  qv::Run.FieldMag = 1;
  qv::Run.RotAzimStart = 0;
  qv::Run.RotAzimEnd = 90;
  qv::Run.RotPolarStart = qv::Run.RotPolarEnd = 90;
  ApplyButton_Click();
  ASSERT_EQ(azim.size(), 5u);  // four points and the redraw after the sweep
  const double want[] = {22.5, 45, 67.5, 90};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(azim[static_cast<std::size_t>(i)], want[i], 1e-5);
    // The start angles are taken in single precision.
    EXPECT_NEAR(polar[static_cast<std::size_t>(i)], 90, 1e-5);
  }
  EXPECT_NEAR(El(0, 0).HApplX, 0, 1e-5);
  EXPECT_NEAR(El(0, 0).HApplY, 4 * std::numbers::pi, 1e-5);
}

TEST_F(RunDriverTest, AppliedFieldIsInOerstedInEveryElement) {
  AddGroup();
  AddGroup();
  qv::Run.RunMethod = kRunNotChosen;  // runs as Single
  qv::Run.FieldMag = 1;
  qv::Run.FieldPolar = Pi / 2;
  qv::Run.FieldAzim = 0;
  ApplyButton_Click();
  for (int g = 0; g < 2; ++g) {
    EXPECT_NEAR(El(g, 0).HApplX, 12.566, 1e-3);
    EXPECT_NEAR(El(g, 0).HApplZ, 0, 1e-5);
    EXPECT_EQ(Grp(g).FieldPending, 0);  // a Single point sets no pending flag
  }
  CGSUnits = 1;
  ApplyButton_Click();
  EXPECT_FLOAT_EQ(El(0, 0).HApplX, 1);
}

TEST_F(RunDriverTest, UnknownRunMethodOnlyShowsReadyAndUnlocks) {
  AddGroup();
  WatchFieldViews();
  qv::Run.RunMethod = 7;
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_EQ(RunControls.applyCaption, "&Apply");
  EXPECT_FALSE(RunControls.recordEnabled);
}

TEST_F(RunDriverTest, SecondApplyStopsTheRunAndUnlocksAtItsEnd) {
  AddGroup();
  WatchFieldViews();
  qv::Run.RunMethod = kRunLoop;
  qv::Run.SweepPoints = 10;
  qv::Run.LoopHMax = 100;
  qv::Run.LoopHMin = -100;
  RunEnd nested = RunEnd::Completed;
  RunControlState during;
  // The third point's field-view redraw pumps; the press lands there.
  RunUi.DispParam = [&] {
    if (shown.size() == 3) {
      nested = ApplyButton_Click();
      during = RunControls;
      EXPECT_EQ(RunState, kStopRequested);
    }
  };
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Stopped);
  EXPECT_EQ(nested, RunEnd::StopSent);
  EXPECT_EQ(during.applyCaption, "&Cancel");  // still locked until the driver ends
  EXPECT_FALSE(during.pauseEnabled);
  EXPECT_TRUE(during.problemWindowLocked);
  EXPECT_EQ(shown.size(), 3u);  // no further point
  const auto kill = std::find(host.statuses.begin(), host.statuses.end(), "Kill signal sent...");
  ASSERT_NE(kill, host.statuses.end());
  EXPECT_NE(std::find(kill, host.statuses.end(), "Run terminated..."), host.statuses.end());
  EXPECT_EQ(host.Status(), "Run terminated...");
  EXPECT_EQ(RunState, kIdle);
  EXPECT_EQ(RunControls.applyCaption, "&Apply");
  EXPECT_TRUE(RunControls.modifyEnabled);
  EXPECT_TRUE(RunControls.fieldControlsEnabled);
  EXPECT_FALSE(RunControls.problemWindowLocked);
  EXPECT_FALSE(RunControls.busyCursor);
}

TEST_F(RunDriverTest, StopDuringTheTableBuildSolvesNoPoint) {
  AddGroup();
  WatchFieldViews();
  qv::Run.RunMethod = kRunLoop;
  qv::Run.SweepPoints = 10;
  host.AtPump(1, [] { ApplyButton_Click(); });
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Stopped);
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(Saw("Simulation Running..."));
  EXPECT_TRUE(Saw("Updating tables..."));
  EXPECT_EQ(host.Status(), "Run terminated...");
  EXPECT_EQ(RunState, kIdle);
  EXPECT_EQ(RunControls.applyCaption, "&Apply");
  EXPECT_FALSE(RunControls.problemWindowLocked);
}

TEST_F(RunDriverTest, PauseThenContinueRestoresTheExactStatus) {
  AddGroup();
  qv::Run.RunMethod = kRunLoop;
  qv::Run.SweepPoints = 4;
  qv::Run.LoopHMax = 50;
  qv::Run.LoopHMin = -50;
  std::string before;
  RunControlState paused;
  host.AtPump(3, [&] {
    before = host.Status();
    SScmdPause_Click();
    paused = RunControls;
  });
  host.AtPump(6, [] { SScmdPause_Click(); });  // a wait of the pause
  ApplyButton_Click();
  EXPECT_GT(host.waits, 0);  // the run held in the pause wait
  EXPECT_FALSE(paused.applyEnabled);
  EXPECT_EQ(paused.pauseCaption, "&Continue");
  const auto p = std::find(host.statuses.begin(), host.statuses.end(), "Paused...");
  ASSERT_NE(p, host.statuses.end());
  ASSERT_NE(p + 1, host.statuses.end());
  EXPECT_EQ(*(p + 1), before);
  EXPECT_TRUE(RunControls.applyEnabled);
  EXPECT_EQ(RunControls.pauseCaption, "&Pause");
  EXPECT_EQ(host.Status(), "Ready");
}

// Pause pressed where the run still writes its status before it reaches a
// pause wait: in a static Loop between two points, and in a dynamic run in
// the redraw after a time step, whose next step updates the tables first
// ("Updating tables...", "Ready").  The status line shows "Paused..." in
// every wait of the pause, Continue shows exactly the text shown before,
// and the run ends with "Ready".
TEST_F(RunDriverTest, PausedRunShowsPausedUntilContinue) {
  struct Case {
    const char* name;
    bool dynamic;
    int16_t method;
  };
  const Case cases[] = {{"static Loop", false, kRunLoop},
                        {"dynamic Single", true, kRunSingle},
                        {"dynamic Loop", true, kRunLoop}};
  for (const Case& c : cases) {
    Clean();
    InstallRunControl();
    AddGroup();
    if (c.dynamic) {
      SetCalcMethod(kCalcDynamic);
      ProbDef.IterMethod = 1;  // user-defined steps: a run of fixed length
      ProbDef.TimeStepNs = 0.002f;
      ProbDef.MaxTimeNs = 0.2f;
      El(0, 0).Damping = 0.05f;
      El(0, 0).Ms = 800;
      El(0, 0).Mx = 0.8f, El(0, 0).My = 0.6f;  // off its rest: the run takes many steps
    }
    qv::Run.RunMethod = c.method;
    qv::Run.SweepPoints = 4;
    qv::Run.LoopHMax = 50;
    qv::Run.LoopHMin = -50;
    qv::Run.FieldMag = 50;  // the Single field, against the magnetization
    qv::Run.FieldAzim = Pi;
    qv::Run.FieldPolar = Pi / 2;
    host.statuses.clear();
    host.waits = 0;
    std::string before;
    std::vector<std::string> duringWaits;
    int redraw = 0;
    bool pressed = false;
    const auto press = [&] {
      if (pressed) return;
      pressed = true;
      before = host.Status();
      SScmdPause_Click();
      // Continue from the third wait of the pause.
      const long waitsAt = host.waits;
      host.EveryPump([&, waitsAt] {
        if (PauseFlag == 1 && host.waits > waitsAt) duringWaits.push_back(host.Status());
        if (PauseFlag == 1 && host.waits >= waitsAt + 3) SScmdPause_Click();
      });
    };
    RunUi.DrawDevice = [&] {
      if (c.dynamic && ++redraw == 5) press();
    };
    if (!c.dynamic) host.AtPump(host.pumps + 3, press);
    EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed) << c.name;
    host.EveryPump(nullptr);
    ASSERT_TRUE(pressed) << c.name;
    ASSERT_FALSE(duringWaits.empty()) << c.name;  // the run held in the pause wait
    for (const std::string& shown : duringWaits) EXPECT_EQ(shown, "Paused...") << c.name;
    const auto p = std::find(host.statuses.begin(), host.statuses.end(), "Paused...");
    ASSERT_NE(p, host.statuses.end()) << c.name;
    ASSERT_NE(p + 1, host.statuses.end()) << c.name;
    EXPECT_EQ(*(p + 1), before) << c.name;
    EXPECT_EQ(host.Status(), "Ready") << c.name;
    EXPECT_FALSE(StatusHeld()) << c.name;
  }
}

// A pause pressed in a run's last pump: the run ends while paused, and the
// status line shows the text it ended with.
TEST_F(RunDriverTest, PausePressedInTheLastPumpDoesNotLeaveApplyDead) {
  AddGroup();
  qv::Run.RunMethod = kRunLoop;
  qv::Run.SweepPoints = 2;
  int dispCalls = 0;
  // DispParam is the last pump of a Loop without motion (after the sweep).
  RunUi.DispParam = [&] {
    if (++dispCalls == 3) SScmdPause_Click();
  };
  ApplyButton_Click();
  EXPECT_EQ(PauseFlag, 0);
  EXPECT_TRUE(RunControls.applyEnabled);
  EXPECT_EQ(RunControls.pauseCaption, "&Pause");
  EXPECT_FALSE(RunControls.pauseEnabled);
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_FALSE(StatusHeld());
}

TEST_F(RunDriverTest, EveryRunStartsAtTimeZeroWithFreshLegTimes) {
  AddGroup();
  Leg(0, 0).StartTime = 55;
  SimTime = 123;
  qv::Run.RunMethod = kRunSingle;  // static: the time is reset all the same
  ApplyButton_Click();
  EXPECT_EQ(SimTime, 0);
  EXPECT_EQ(Leg(0, 0).StartTime, 0);
}

TEST_F(RunDriverTest, FieldPulseWithoutStoredTimeStepTakesTheDialogStep) {
  AddGroup();
  SetCalcMethod(kCalcDynamic);
  qv::Run.RunMethod = kRunFieldPulse;
  qv::Run.FieldPolar = Pi / 2;
  qv::Run.PulseAmplitude = 5;
  qv::Run.PulseRiseTime = 1;
  qv::Run.PulsePeakTime = 2;
  qv::Run.PulseFallTime = 1;
  qv::Run.PulsePoints = 0;       // as read from a file: the transfer uses at least 1
  qv::Run.PulseTimeStep = 0;     // not stored in the design file
  Grp(0).Plots[kPlotMvsTime].CalcOn = 1;  // M vs time computed
  El(0, 0).Mx = 0.8f, El(0, 0).My = 0.6f;  // off its rest: undamped, it never settles
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
  EXPECT_FLOAT_EQ(qv::Run.PulseTimeStep, 4);
  EXPECT_GT(SimTime, 4);  // ran through the whole pulse
  // The time table holds the solver's steps through the pulse, in 0.01 ns,
  // up to the last point (the pulse step is added after it).
  ASSERT_GT(Grp(0).NumTimePts, 1);
  EXPECT_NEAR(Grp(0).TimeTable(1, Grp(0).NumTimePts), (SimTime - 4) * 100, 0.01);
  EXPECT_EQ(host.Status(), "Ready");
}

TEST_F(RunDriverTest, FieldPulseEndsWhenAPointLeavesTheTimeUnchanged) {
  AddGroup();
  SetCalcMethod(kCalcDynamic);
  ProbDef.IterMethod = 1;  // user-defined with no time step: the solver integrates nothing
  ProbDef.TimeStepNs = 0;
  qv::Run.RunMethod = kRunFieldPulse;
  qv::Run.PulseAmplitude = 5;
  // The step taken as the dialog would, (rise + peak + fall) / points,
  // rounds to 0 ns: the time could never pass the pulse.
  qv::Run.PulseRiseTime = 1e-45f;
  qv::Run.PulsePoints = 10;
  qv::Run.PulseTimeStep = 0;
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
  EXPECT_EQ(qv::Run.PulseTimeStep, 0);
  EXPECT_EQ(SimTime, 0);
  EXPECT_EQ(RunState, kIdle);
}

TEST_F(RunDriverTest, RecordedRunLeavesAFrameRangeAndTheReplayButtons) {
  AddGroup();
  SetSixPointLoop();
  int points = 0;
  RunUi.DispParam = [&] {
    if (++points == 1 && RunControls.recordEnabled) SScmdRecord_Click();
  };
  ApplyButton_Click();
  EXPECT_EQ(FrameFirst, 1);
  // Six sweep points and the one step of the default leg in the tail (the
  // first point's own step used it up, so the tail only completes).
  EXPECT_EQ(FrameLast, 6);
  EXPECT_EQ(FrameCount, 6);
  EXPECT_EQ(ProbDef.RecordingOn, 0);
  EXPECT_EQ(ProbDef.RecordingExists, 1);
  EXPECT_TRUE(RunControls.replayCancelEnabled);
  EXPECT_TRUE(RunControls.forwardPlayEnabled);
  EXPECT_FALSE(RunControls.backPlayEnabled);
  EXPECT_FALSE(RunControls.recordEnabled);
  EXPECT_EQ(RunControls.recordCaption, "&Record");
  ASSERT_EQ(ProbDef.FrameFields.size(), 7u);
  EXPECT_FLOAT_EQ(ProbDef.FrameFields[1].HMag, 10);
  EXPECT_FLOAT_EQ(ProbDef.FrameFields[6].HMag, 30);
  EXPECT_EQ(El(0, 0).Snapshots.size(), 7u);
}

TEST_F(RunDriverTest, RunWithoutRecordingKeepsTheReplayButtonsOff) {
  AddGroup();
  qv::Run.RunMethod = kRunSingle;
  ApplyButton_Click();
  EXPECT_EQ(ProbDef.RecordingExists, 0);
  EXPECT_FALSE(RunControls.replayCancelEnabled);
  EXPECT_FALSE(RunControls.forwardPlayEnabled);
  EXPECT_TRUE(RunControls.saveMenusEnabled);
  EXPECT_EQ(ReplayInit, 0);
  EXPECT_EQ(PlotsReinitPending, -1);
}

// A run changes what the design file keeps: completed, stopped at a point
// or stopped while the tables were built, it marks a saved design changed.
// An empty design has nothing to change and stays clean.
TEST_F(RunDriverTest, EveryRunMarksTheDesignChanged) {
  enum class Way { Completed, StoppedAtAPoint, StoppedInTheTableBuild, EmptyDesign };
  for (const Way way : {Way::Completed, Way::StoppedAtAPoint, Way::StoppedInTheTableBuild, Way::EmptyDesign}) {
    SCOPED_TRACE(static_cast<int>(way));
    Clean();
    InstallRunControl();
    if (way != Way::EmptyDesign) AddGroup();
    SetSixPointLoop();
    int points = 0;
    RunUi.DispParam = [&] {
      if (++points == 2 && way == Way::StoppedAtAPoint) ApplyButton_Click();
    };
    if (way == Way::StoppedInTheTableBuild) host.AtPump(host.pumps + 1, [] { ApplyButton_Click(); });
    ProbDef.Dirty = 0;  // as saved
    const RunEnd end = ApplyButton_Click();
    RunUi.DispParam = nullptr;
    EXPECT_EQ(end, way == Way::Completed || way == Way::EmptyDesign ? RunEnd::Completed : RunEnd::Stopped);
    EXPECT_EQ(ProbDef.Dirty, way == Way::EmptyDesign ? 0 : -1);
  }
}

TEST_F(RunDriverTest, ErrorDuringARunUnlocksTheInterface) {
  AddGroup();
  qv::Run.RunMethod = kRunLoop;
  qv::Run.SweepPoints = 4;
  host.maxWaitsInARow = 3;
  host.AtPump(2, [] { SScmdPause_Click(); });  // paused, and nothing ever continues
  EXPECT_THROW(ApplyButton_Click(), std::runtime_error);
  EXPECT_EQ(RunState, kIdle);
  EXPECT_EQ(PauseFlag, 0);
  EXPECT_EQ(RunControls.applyCaption, "&Apply");
  EXPECT_TRUE(RunControls.applyEnabled);
  EXPECT_FALSE(RunControls.problemWindowLocked);
}

}  // namespace
}  // namespace qv::test
