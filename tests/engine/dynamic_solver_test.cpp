#include "engine/dynamic_solver.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/run_control.h"
#include "solver_fixture.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::AngleDeg;

const float kPi = static_cast<float>(4.0 * std::atan(1.0));

class DynamicSolverTest : public test::SolverTest {
 protected:
  // Hook calls in order, and SimTime at every accepted step.
  std::vector<std::string> calls;
  std::vector<float> stepTimes;
  // Requests a stop after this many accepted steps (0: never).
  int stopAfter = 0;

  void RecordHooks() {
    SolverCalls.StepGroupsDyn = [this](float t) {
      calls.push_back("StepGroupsDyn");
      stepTimes.push_back(t);
      if (stopAfter > 0 && static_cast<int>(stepTimes.size()) >= stopAfter) {
        RunState = kStopRequested;
      }
    };
    SolverCalls.RecordFrame = [this] { calls.push_back("RecordFrame"); };
    SolverCalls.UpdateAllTimePlots = [this] { calls.push_back("UpdateAllTimePlots"); };
    SolverCalls.DrawDevice = [this] { calls.push_back("DrawDevice"); };
    SolverCalls.DrawAzimNew = [this] { calls.push_back("DrawAzimNew"); };
    SolverCalls.DispParam = [this] { calls.push_back("DispParam"); };
  }

  // One 10 nm cube with Ms 0 (no self or interaction field) along +x in
  // h Oe along +z: without damping it precesses for ever.
  ElemRec& Precessing(float h, float damping = 0) {
    const int g = AddGroup();
    ElemRec& e = AddElem(g, 10, 10, 10, kMagnetic, 1, 0, 0);
    e.Ms = 0;
    e.Damping = damping;
    SetField(h, 0, 0);
    BuildTables();
    RecordHooks();
    return El(0, 0);
  }

  static std::vector<float> Increments(const std::vector<float>& times) {
    std::vector<float> d;
    float last = 0;
    for (float t : times) {
      d.push_back(t - last);
      last = t;
    }
    return d;
  }
};

TEST_F(DynamicSolverTest, DeviceAtRestReturnsAfterOneStep) {
  // No field at all: every direction is a rest.  The one step is the
  // longest, 1 ns.
  ProbDef.DynConvTol = 1;
  ElemRec& e = Precessing(0, 0.01f);
  e.Mx = 0, e.Mz = 1;
  test::FakeHost fh;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged);
  EXPECT_EQ(stepTimes.size(), 1u);
  EXPECT_FLOAT_EQ(SimTime, 1.0f);
  EXPECT_EQ(fh.statuses.front(), "Simulation Running...");
}

TEST_F(DynamicSolverTest, DefaultStepFollowsThePrecessionUpToOneNanosecond) {
  // Undamped precession in 1 Oe (1.7587e7 rad/s): the first step turns the
  // element by 0.01 rad, every later one is the longest, 1 ns, and the
  // element turns exactly with the time integrated.
  Precessing(1);
  stopAfter = 8;
  test::FakeHost fh;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Stopped);
  const double rate = 8793311.0 * 2 * 1e-9;  // rad/ns
  const std::vector<float> d = Increments(stepTimes);
  ASSERT_EQ(d.size(), 8u);
  EXPECT_NEAR(d[0], 0.01 / rate, 1e-5);
  for (std::size_t i = 1; i < d.size(); ++i) EXPECT_NEAR(d[i], 1.0, 2e-6) << i;
  const ElemRec& e = El(0, 0);
  // Clockwise seen from +z: from +x toward -y.
  EXPECT_NEAR(std::atan2(-e.My, e.Mx), rate * stepTimes.back(), 1e-5);
  EXPECT_NEAR(e.Mz, 0.0f, 1e-6);
}

TEST_F(DynamicSolverTest, UserStepsAreWholeStepsWhateverTheyTurn) {
  // User steps of 1 ns in 9.924 Oe turn the element by 10 degrees each:
  // every step is one whole user step, and the element turns exactly with
  // the time integrated.
  ProbDef.IterMethod = 1;
  ProbDef.TimeStepNs = 1;
  ProbDef.MaxTimeNs = 100;
  Precessing(9.92416f);
  stopAfter = 3;
  test::FakeHost fh;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Stopped);
  EXPECT_EQ(stepTimes, (std::vector<float>{1, 2, 3}));
  const ElemRec& e = El(0, 0);
  const double rate = 8793311.0 * 2 * 9.92416 * 1e-9;  // rad/ns
  EXPECT_NEAR(std::atan2(-e.My, e.Mx), rate * 3, 1e-5);
}

TEST_F(DynamicSolverTest, UserStepEndsWhereverThePumpsFallDue) {
  // A 50 ns user step on a damped element that comes to rest in its first
  // nanoseconds: the same directions and time whether a pump falls due by
  // the clock at every step of the pair or never.
  std::vector<std::array<float, 4>> ends;
  for (long due : {-1L, 0L}) {
    Clean();
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = 50;
    ProbDef.MaxTimeNs = 200;
    ProbDef.DynConvTol = 0.01f;
    Precessing(100, 0.1f);
    test::FakeHost fh;
    PumpDueUs = due;
    EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged);
    const ElemRec& e = El(0, 0);
    ends.push_back({e.Mx, e.My, e.Mz, SimTime});
  }
  EXPECT_EQ(ends[0], ends[1]);
}

TEST_F(DynamicSolverTest, UserTimeLimitEndsAfterTheFifthStep) {
  ProbDef.IterMethod = 1;
  ProbDef.TimeStepNs = 0.25f;
  ProbDef.MaxTimeNs = 1;
  Precessing(1);
  test::FakeHost fh;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::TimeLimit);
  EXPECT_NEAR(SimTime, 1.25, 1e-6);
  EXPECT_EQ(stepTimes.size(), 5u);  // the fifth step is recorded, then the solve returns
}

TEST_F(DynamicSolverTest, NonPositiveUserStepIntegratesNothing) {
  for (float step : {0.0f, -0.25f, std::numeric_limits<float>::quiet_NaN()}) {
    Clean();
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = step;
    ProbDef.MaxTimeNs = 1;
    Precessing(100);
    calls.clear();
    SimTime = 3;
    EXPECT_EQ(RunDynamicCalc(), SolveOutcome::TimeLimit) << step;
    EXPECT_EQ(SimTime, 3.0f);
    EXPECT_EQ(El(0, 0).Mx, 1.0f);
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(DynamicSolverTest, HooksFollowEveryAcceptedStepByRunMethod) {
  const std::vector<std::string> full = {"StepGroupsDyn", "RecordFrame", "UpdateAllTimePlots",
                                         "DrawDevice"};
  const std::vector<std::string> motionOnly = {"StepGroupsDyn", "DrawDevice"};
  struct Case {
    int16_t method;
    const std::vector<std::string>* perStep;
  };
  for (const Case c : {Case{kRunSingle, &full}, Case{kRunLoop, &motionOnly},
                       Case{kRunRotation, &motionOnly}, Case{kRunNotChosen, &full}}) {
    Clean();
    calls.clear();
    stepTimes.clear();
    ProbDef.DynConvTol = 1;
    ElemRec& e = Precessing(0, 0.01f);
    e.Mx = 0, e.Mz = 1;
    qv::Run.RunMethod = c.method;
    EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged);
    EXPECT_EQ(calls, *c.perStep) << c.method;  // at rest after one step
  }
}

TEST_F(DynamicSolverTest, FieldPulseAppliesThePulseBeforeEveryStep) {
  ProbDef.DynConvTol = 1;
  ElemRec& e = Precessing(0, 0.01f);
  e.Mx = 0, e.Mz = 1;
  qv::Run.RunMethod = kRunFieldPulse;
  qv::Run.PulseAmplitude = 1;  // kA/m
  qv::Run.PulsePeakTime = 10;
  qv::Run.PulseTimeStep = 1;
  qv::Run.FieldPolar = 0;
  CGSUnits = 0;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged);
  const std::vector<std::string> step = {"DrawAzimNew", "DispParam",          "StepGroupsDyn",
                                         "RecordFrame", "UpdateAllTimePlots", "DrawDevice"};
  EXPECT_EQ(calls, step);          // along the field: at rest after one step
  EXPECT_FLOAT_EQ(SimTime, 1.0f);  // the longest step: the field holds over it
  EXPECT_EQ(qv::Run.FieldMag, 1.0);
  EXPECT_FLOAT_EQ(El(0, 0).HApplZ, 4 * kPi);  // 1 kA/m in Oe
  EXPECT_EQ(El(0, 0).HApplX, 0.0f);
  EXPECT_EQ(ProbDef.Groups[0].FieldPending, -1);
}

TEST_F(DynamicSolverTest, PulseOverAtEntryTouchesNothing) {
  Precessing(0, 0.01f);
  qv::Run.RunMethod = kRunFieldPulse;
  qv::Run.PulseAmplitude = 1;
  qv::Run.PulsePeakTime = 10;
  qv::Run.PulseTimeStep = 1;
  qv::Run.FieldMag = 5;
  SimTime = 10.5f;
  const ElemRec before = El(0, 0);
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::PulseOver);
  EXPECT_EQ(El(0, 0), before);
  EXPECT_EQ(qv::Run.FieldMag, 0.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(SimTime, 10.5f);
}

TEST_F(DynamicSolverTest, NormRejectionStepsEveryElementOnce) {
  // Two undamped elements in 100 Oe along z, one with a 34 times slower
  // precession.  The fast one's first attempt (3 rad) leaves the unit
  // sphere; the slow one's step of that attempt must not be kept, so after
  // the accepted step it has turned 1/34 of the fast one's angle.
  ProbDef.IterMethod = 1;
  ProbDef.TimeStepNs = 1.70585f;
  ProbDef.MaxTimeNs = 100;
  const int g = AddGroup();
  AddElem(g, 10, 10, 10, kMagnetic, 1, 0, 0).Ms = 0;
  ElemRec& slow = AddElem(g, 10, 10, 10, kMagnetic, 1, 0, 0, 0, 0, 10);
  slow.Ms = 0;
  slow.GyroRatio = 2.0f / 34;
  SetField(100, 0, 0);
  BuildTables();
  RecordHooks();
  stopAfter = 1;
  test::FakeHost fh;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Stopped);
  const double fast = AngleDeg(El(0, 0).Mx, El(0, 0).My, El(0, 0).Mz, 1, 0, 0);
  const double slowTurn = AngleDeg(El(0, 1).Mx, El(0, 1).My, El(0, 1).Mz, 1, 0, 0);
  ASSERT_GT(fast, 1.0);
  EXPECT_NEAR(slowTurn, fast / 34, 0.02 * fast / 34);
  // SimTime is the time integrated: the fast element turned by its rate
  // (1.7587e9 rad/s) times that time.
  EXPECT_NEAR(fast * std::numbers::pi / 180, 1.7586622 * SimTime, 1e-3);
}

TEST_F(DynamicSolverTest, DampedElementRelaxesOntoItsField) {
  const int g = AddGroup();
  ElemRec& e = AddElem(g, 10, 10, 10, kMagnetic, 1, 0, 0);  // 90 degrees from the field
  e.Damping = 0.01f;
  SetField(500, 0, 0);
  BuildTables();
  RecordHooks();
  test::FakeHost fh;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged);
  EXPECT_LT(AngleDeg(El(0, 0).Mx, El(0, 0).My, El(0, 0).Mz, 0, 0, 1), 1.0);
  ASSERT_GT(stepTimes.size(), 2u);
  for (std::size_t i = 1; i < stepTimes.size(); ++i) EXPECT_GT(stepTimes[i], stepTimes[i - 1]);
  EXPECT_EQ(SimTime, stepTimes.back());
}

TEST_F(DynamicSolverTest, ElementAgainstItsFieldIsNudgedOffIt) {
  const int g = AddGroup();
  ElemRec& e = AddElem(g, 10, 10, 10, kMagnetic, 0, 0, -1);
  e.Damping = 0.01f;
  SetField(500, 0, 0);
  BuildTables();
  RecordHooks();
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged);
  EXPECT_GT(El(0, 0).Mz, 0.999f);
}

TEST_F(DynamicSolverTest, SoftMagnetIsNotTurnedByAStaleStep) {
  // A Soft Magnet takes its direction from its permeability ("+ Infinity":
  // along the field without its self field, here the applied 1000 Oe at 45
  // degrees); its own self field of about 1450 Oe makes HEff point 55
  // degrees away, so a step length left from its time as a Magnetic
  // element must not turn it, or the run would never settle.  With
  // permeability 0 its cosine is reversed, which must not hold the run.
  for (float permeability : {2.0f, 0.0f}) {
    Clean();
    ProbDef.DynConvTol = 1;
    const int g = AddGroup();
    ElemRec& e = AddElem(g, 30, 10, 10, kSoftMagnet, 1, 0, 0);
    e.PermMode = kPermPlusInfinity;
    e.Permeability = permeability;
    e.StepN = 0.5f;
    e.AlphaN = 0, e.GammaN = 1;
    SetField(1000, 45, 0);
    BuildTables();
    EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged) << permeability;
    const ElemRec& r = El(0, 0);
    EXPECT_LT(AngleDeg(r.Mx, r.My, r.Mz, 1, 0, 1), 1.0) << permeability;
  }
}

TEST_F(DynamicSolverTest, SoftMagnetsThatCannotSettleEndTheRunNamingOne) {
  // Two "- Infinity" Soft Magnets head to tail along x in 1 Oe along +x:
  // each points against the other's field (hundreds of Oe), so both turn
  // over together at every time step, on both methods: a warning names the
  // first of them; the default method's run ends there, the user-defined
  // method's point runs to its time limit and the run goes on.
  for (const int16_t method : {0, 1}) {
    Clean();
    ProbDef.IterMethod = method;
    ProbDef.TimeStepNs = 0.01f;
    ProbDef.MaxTimeNs = 100;
    ProbDef.DynConvTol = 0.01f;
    const int g = AddGroup();
    for (float x : {0.0f, 40.0f}) {
      ElemRec& e = AddElem(g, 30, 10, 10, kSoftMagnet, 1, 0, 0, x, 0, 0);
      e.PermMode = kPermMinusInfinity;
    }
    El(g, 0).Name = "First";
    El(g, 1).Name = "Second";
    SetField(1, 90, 0);  // a start: the magnets act with no magnitude before their first answer
    BuildTables();
    test::FakeHost fh;
    EXPECT_EQ(RunDynamicCalc(), method == 0 ? SolveOutcome::Halted : SolveOutcome::TimeLimit)
        << method;
    EXPECT_EQ(TakeHaltStatus(), method == 0 ? kHaltSettleStatus : "") << method;
    ASSERT_EQ(fh.messages.size(), 1u) << method;
    EXPECT_EQ(fh.messages[0].title, "Warning") << method;
    EXPECT_NE(fh.messages[0].text.find("The Soft Magnet element \"First\" of group 1"),
              std::string::npos)
        << fh.messages[0].text;
    RunState = kIdle;
  }
}

TEST_F(DynamicSolverTest, OverlongStoredDirectionIsNormalisedFirst) {
  // A stored direction of length sqrt 2 would fail the norm check of every
  // attempt for ever.
  ProbDef.DynConvTol = 1;
  const int g = AddGroup();
  ElemRec& e = AddElem(g, 10, 10, 10, kMagnetic, 1, 0, 1);
  e.Ms = 0;
  e.Damping = 0.01f;
  SetField(100, 0, 0);
  BuildTables();
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged);
  const ElemRec& r = El(0, 0);
  EXPECT_NEAR(std::sqrt(r.Mx * r.Mx + r.My * r.My + r.Mz * r.Mz), 1.0, 1e-6);
  EXPECT_GT(r.Mz, 0.99f);
}

TEST_F(DynamicSolverTest, StopIsSeenRightAfterAnAcceptedStep) {
  Precessing(100);
  test::FakeHost fh;
  fh.AtPump(1, [] { RunState = kStopRequested; });
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Stopped);
  EXPECT_EQ(SimTime, 0.0f);      // its time is not counted
  EXPECT_LT(El(0, 0).Mx, 1.0f);  // but the step stays in the element
  EXPECT_TRUE(calls.empty());
}

TEST_F(DynamicSolverTest, PauseHoldsBetweenTimeSteps) {
  Precessing(1);
  stopAfter = 2;
  test::FakeHost fh;
  std::size_t callsWhenReleased = 99;
  fh.AtPump(1, [] { PauseFlag = 1; });
  fh.AtPump(3, [&] {
    callsWhenReleased = calls.size();
    PauseFlag = 0;
  });
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Stopped);
  EXPECT_EQ(callsWhenReleased, 0u);
  EXPECT_EQ(fh.waits, 2);
  EXPECT_EQ(stepTimes.size(), 2u);
}

// ---- User steps too long for the frozen field, numbers out of range ----

// A damped element along +x in 100 Oe along +z with a user step of
// 0.65 ns: its normalised step of 1.3 leaves the unit sphere, so every user
// step is integrated in sub-steps.
class RepeatedRejectionTest : public DynamicSolverTest {
 protected:
  ElemRec& TooLongAStep() {
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = 0.65f;
    ProbDef.MaxTimeNs = 3;
    ElemRec& e = Precessing(100, 0.02f);
    e.Name = "Free layer";
    ProbDef.Groups[0].Title = "Stack";
    return e;
  }
  static bool NamesTheElement(const test::FakeHost& fh) {
    return fh.messages.size() == 1 && fh.messages[0].title == "Warning" &&
           fh.messages[0].text.find("element \"Free layer\" of group \"Stack\"") !=
               std::string::npos;
  }
};

TEST_F(RepeatedRejectionTest, TooLongAUserStepIsIntegratedInSubSteps) {
  TooLongAStep();
  const DynamicStepCounts before = DynamicCounts;
  test::FakeHost fh;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::TimeLimit);
  // Whole user steps: the fifth passes the limit, is recorded, and ends it.
  const std::vector<float> d = Increments(stepTimes);
  ASSERT_EQ(d.size(), 5u);
  for (float step : d) EXPECT_NEAR(step, 0.65f, 1e-6);
  EXPECT_NEAR(SimTime, 5 * 0.65f, 1e-5);
  EXPECT_GT(DynamicCounts.subSteps - before.subSteps, 5);
  // The damping turns the polar angle by tan(theta / 2) = exp(-alpha' H t),
  // alpha' H = 1e9 x 0.02 x 100 / s.
  const ElemRec& e = El(0, 0);
  const double theta = AngleDeg(e.Mx, e.My, e.Mz, 0, 0, 1) * std::numbers::pi / 180;
  EXPECT_NEAR(std::tan(theta / 2), std::exp(-2.0 * SimTime), 1e-5);
  EXPECT_NEAR(std::sqrt(e.Mx * e.Mx + e.My * e.My + e.Mz * e.Mz), 1.0, 1e-6);
  EXPECT_TRUE(fh.messages.empty());
}

TEST_F(RepeatedRejectionTest, StopInsideALongSubSteppedStepPutsItsStartBack) {
  // Undamped, a 50 ns user step takes hundreds of sub-steps: the pump
  // among them takes the stop, and the step is not taken.
  TooLongAStep();
  El(0, 0).Damping = 0;
  ProbDef.TimeStepNs = 50;
  ProbDef.MaxTimeNs = 100;
  const DynamicStepCounts before = DynamicCounts;
  test::FakeHost fh;
  fh.AtPump(1, [] { RunState = kStopRequested; });
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Stopped);
  EXPECT_EQ(fh.pumps, 1);
  EXPECT_EQ(DynamicCounts.acceptedSteps, before.acceptedSteps);
  EXPECT_GT(DynamicCounts.subSteps - before.subSteps, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(SimTime, 0.0f);
  const ElemRec& e = El(0, 0);  // back at the start of the time step
  EXPECT_EQ(e.Mx, 1.0f);
  EXPECT_EQ(e.My, 0.0f);
  EXPECT_EQ(e.Mz, 0.0f);
}

TEST_F(RepeatedRejectionTest, NumbersOutOfRangeEndTheRunKeepingTheLastState) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    void (*set)(ElemRec&);
  };
  const Case cases[] = {
      {"anisotropy 1e30 Oe",
       [](ElemRec& e) { e.AnisField = 1e30f, e.AnisPolar = 90, e.AnisAzim = 0; }},
      {"pinning 1e25 Oe", [](ElemRec& e) { e.PinField = 1e25f; }},
      {"applied field 1e30 Oe", [](ElemRec& e) { e.HApplZ = 1e30f; }},
      {"applied field NaN", [](ElemRec& e) { e.HApplY = std::numeric_limits<float>::quiet_NaN(); }},
      {"damping 3e38 GHz/Oe", [](ElemRec& e) { e.Damping = 3e38f; }},
      {"g factor 3e38", [](ElemRec& e) { e.GyroRatio = 3e38f; }},
  };
  for (const bool midRun : {false, true}) {
    for (const Case& c : cases) {
      Clean();
      calls.clear();
      stepTimes.clear();
      TooLongAStep();
      float kept[3] = {1, 0, 0};
      if (midRun) {  // the value comes with the device motion after the first step
        SolverCalls.StepGroupsDyn = [&](float t) {
          stepTimes.push_back(t);
          ElemRec& e = El(0, 0);
          c.set(e);
          kept[0] = e.Mx, kept[1] = e.My, kept[2] = e.Mz;
        };
      } else {
        c.set(El(0, 0));
      }
      test::FakeHost fh;
      EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Halted) << c.what << midRun;
      EXPECT_EQ(stepTimes.size(), midRun ? 1u : 0u) << c.what;
      EXPECT_EQ(TakeHaltStatus(), kHaltRangeStatus) << c.what;
      EXPECT_TRUE(NamesTheElement(fh)) << c.what;
      const ElemRec& e = El(0, 0);
      EXPECT_EQ(e.Mx, kept[0]) << c.what << midRun;
      EXPECT_EQ(e.My, kept[1]) << c.what << midRun;
      EXPECT_EQ(e.Mz, kept[2]) << c.what << midRun;
      // The fields are those of the last finite state too.
      for (const float h : {e.HEffX, e.HEffY, e.HEffZ, e.HEffAbs, e.HAnisX, e.HPinX, e.HSumZ,
                            e.Rate, e.AlphaN, e.GammaN}) {
        EXPECT_TRUE(std::isfinite(h)) << c.what << midRun;
      }
    }
  }
  // A direction that is no number, with angles that are none either.
  Clean();
  calls.clear();
  TooLongAStep();
  El(0, 0).Mx = nan;
  El(0, 0).MagPolar = nan;
  test::FakeHost fh;
  EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Halted);
  EXPECT_EQ(TakeHaltStatus(), kHaltRangeStatus);
  EXPECT_TRUE(NamesTheElement(fh));
  EXPECT_TRUE(calls.empty());
}

TEST_F(DynamicSolverTest, DirectionThatCannotTurnStartsFromItsAngles) {
  // A zero direction would never turn, one that is no number could not be
  // stepped: both start from the element's magnetization angles (here
  // +x) and relax onto the field.
  const float inf = std::numeric_limits<float>::infinity();
  for (const float bad : {0.0f, std::numeric_limits<float>::quiet_NaN(), inf}) {
    Clean();
    ElemRec& e = Precessing(500, 0.01f);
    e.Mx = bad, e.My = 0, e.Mz = 0;
    e.MagPolar = 90, e.MagAzim = 0;
    calls.clear();
    test::FakeHost fh;
    EXPECT_EQ(RunDynamicCalc(), SolveOutcome::Converged) << bad;
    const ElemRec& r = El(0, 0);
    EXPECT_NEAR(std::sqrt(r.Mx * r.Mx + r.My * r.My + r.Mz * r.Mz), 1.0, 1e-6) << bad;
    EXPECT_LT(AngleDeg(r.Mx, r.My, r.Mz, 0, 0, 1), 1.0) << bad;
    EXPECT_TRUE(fh.messages.empty());
  }
}

}  // namespace
}  // namespace qv
