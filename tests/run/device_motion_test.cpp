// Device motion: static and dynamic steps, the current ramp, time-driven
// steps during a dynamic solve, the motion tail, the reset and the Show
// Motion preview.
#include "run/device_motion.h"

#include <algorithm>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

#include "engine/built_entries.h"
#include "engine/design_access.h"
#include "engine/parallel_tables.h"
#include "engine/table_memo.h"
#include "run/frame_recording.h"
#include "run/run_driver.h"
#include "run_fixture.h"
#include "support/table_bits.h"

namespace qv::test {
namespace {

class DeviceMotionTest : public RunTest {
 protected:
  // Group 0 with leg 0 along +x (azimuth 0, polar 90): steps, magnitude.
  void OneLegAlongX(int16_t steps, float magnitude) {
    AddGroup();
    MotionLegRec& leg = Leg(0, 0);
    leg.Azim = 0;
    leg.Polar = 90;
    leg.NumSteps = steps;
    leg.Magnitude = magnitude;
    ResetMotion();
  }
};

TEST_F(DeviceMotionTest, StaticLegOfThreeStepsMovesThirtyNanometresInALoop) {
  OneLegAlongX(3, 10);
  const float x0 = El(0, 0).AbsX;
  qv::Run.RunMethod = kRunLoop;
  qv::Run.SweepPoints = 10;
  qv::Run.LoopHMax = 100;
  qv::Run.LoopHMin = -100;
  ApplyButton_Click();
  EXPECT_FLOAT_EQ(Grp(0).OriginX, 30);
  EXPECT_NEAR(El(0, 0).AbsX - x0, 30, 1e-4);
  EXPECT_NEAR(El(0, 0).AbsY, 0, 1e-4);
  EXPECT_FLOAT_EQ(Grp(0).Distance, 30);
  // The recorders appended one distance row per step and one field row
  // per sweep point.
  ASSERT_EQ(Grp(0).NumPosPts, 3);
  for (int r = 1; r <= 3; ++r) EXPECT_FLOAT_EQ(Grp(0).PosTable(1, r), 10.0f * r);
  ASSERT_EQ(Grp(0).NumFieldPts, 10);
  EXPECT_NEAR(Grp(0).FieldTable(2, 1), 60 * 4 * std::numbers::pi, 1e-3);  // Oe
  EXPECT_NEAR(Grp(0).FieldTable(2, 10), 100 * 4 * std::numbers::pi, 1e-3);
  EXPECT_GT(Grp(0).CurLeg, Grp(0).LastLeg);
  EXPECT_EQ(MoveAllGroups(0), 0);  // finished groups do not move
}

TEST_F(DeviceMotionTest, LegOfZeroStepsMakesOneStepWithoutADistancePoint) {
  OneLegAlongX(0, 5);
  GeometryChanged = 0;
  EXPECT_EQ(MoveGroupStatic(0), 1);
  EXPECT_EQ(Grp(0).PosPending, 0);
  EXPECT_EQ(GeometryChanged, -1);  // the elements moved: the tables must follow
  EXPECT_FLOAT_EQ(Grp(0).OriginX, 5);
  EXPECT_EQ(MoveGroupStatic(0), 0);
  // The default leg (0 steps, no magnitude) passes on without moving.
  ResetMotion();
  Leg(0, 0).Magnitude = 0;
  GeometryChanged = 0;
  EXPECT_EQ(MoveGroupStatic(0), 0);
  EXPECT_EQ(GeometryChanged, 0);
  EXPECT_GT(Grp(0).CurLeg, Grp(0).LastLeg);
}

TEST_F(DeviceMotionTest, DynamicRampSetsTheCurrentAfterEachStepButTheLast) {
  AddGroup();
  SetCalcMethod(kCalcDynamic);
  MotionLegRec& leg = Leg(0, 0);
  leg.NumSteps = 5;
  leg.Magnitude = 1;
  leg.StepTime = 2;
  leg.RampOn = 1;
  leg.RampStart = 0;
  leg.RampEnd = 10;
  ResetMotion();
  std::vector<float> current;
  float dtMax = 0;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(MoveGroupDynamic(0, dtMax), 1);
    current.push_back(Grp(0).CommonCurrent);
  }
  EXPECT_EQ(current, (std::vector<float>{2, 4, 6, 8, 8}));
  EXPECT_FLOAT_EQ(El(0, 0).Current, 8);  // the common circuit's element follows
  EXPECT_FLOAT_EQ(dtMax, 2);
  EXPECT_FLOAT_EQ(Grp(0).Distance, 10);
  EXPECT_EQ(MoveGroupDynamic(0, dtMax), 0);
}

TEST_F(DeviceMotionTest, MotionTailOfADynamicRunAdvancesTimeByTheLongestStep) {
  AddGroup();
  AddGroup();
  SetCalcMethod(kCalcDynamic);
  for (int g = 0; g < 2; ++g) {
    Leg(g, 0).NumSteps = 2;
    Leg(g, 0).Magnitude = 1;
    Leg(g, 0).StepTime = g == 0 ? 3 : 7;
  }
  ResetMotion();
  SimTime = 0;
  EXPECT_EQ(MoveAllGroups(1), 1);
  EXPECT_FLOAT_EQ(SimTime, 7);
  EXPECT_FLOAT_EQ(Leg(0, 0).StartTime, 7);
  EXPECT_EQ(MoveAllGroups(0), 1);  // a sweep point's step leaves the time
  EXPECT_FLOAT_EQ(SimTime, 7);
}

TEST_F(DeviceMotionTest, TimedStepsBecomeDueOnlyAfterMoreThanOneStepTime) {
  AddGroup();
  SetCalcMethod(kCalcDynamic);
  Leg(0, 0).NumSteps = 3;
  Leg(0, 0).Magnitude = 1;
  Leg(0, 0).StepTime = 1;
  MotionLegRec& second = AddLeg(0);
  second.NumSteps = 2;
  second.Magnitude = 10;
  second.StepTime = 2;
  ResetMotion();
  Grp(0).Plots[kPlotMxVsDist].CalcOn = 1;
  struct Case {
    float t;
    int16_t moved;
    float distance;
    int32_t leg;
    int32_t stepsLeft;
  };
  // 1.5 ns: one step; 3.2 ns: the other two, then the second leg starts at
  // 3 ns; 5.5 ns: more than one of its 2-ns steps has passed; 9 ns: the last.
  const Case cases[] = {{0.5f, 0, 0, 0, 3},   {1.0f, 0, 0, 0, 3},  {1.5f, 1, 1, 0, 2},
                        {3.2f, 1, 3, 1, 2},   {5.5f, 1, 23, 1, 1}, {9.0f, 1, 43, 2, 1},
                        {20.0f, 0, 43, 2, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(StepGroupsDyn(c.t), c.moved) << c.t;
    EXPECT_FLOAT_EQ(Grp(0).Distance, c.distance) << c.t;
    EXPECT_EQ(Grp(0).CurLeg, c.leg) << c.t;
    if (c.leg <= Grp(0).LastLeg) {
      EXPECT_EQ(Grp(0).StepsLeft, c.stepsLeft) << c.t;
    }
  }
  // One call takes one step: the two steps due at 3.2 ns took two calls,
  // and each step left its own distance point.
  std::vector<float> distances;
  for (int32_t r = 1; r <= Grp(0).NumPosPts; ++r) distances.push_back(Grp(0).PosTable(1, r));
  EXPECT_EQ(distances, (std::vector<float>{1, 2, 3, 23, 43}));
  EXPECT_EQ(MoveGroupToTime(0, 100), 0);
}

// Every motion step of a dynamic run leaves its distance point, also the
// steps a solve makes as time passes, several due together and those
// across a leg change: one group moving along two legs, in runs whose
// solves last many steps (a reversing field, a fixed time step), Single
// and Loop, with and without recording.  The distances go up by one step
// length per row; with recording every row has a frame of its own.
TEST_F(DeviceMotionTest, EveryDynamicStepRecordsItsDistancePoint) {
  struct Case {
    const char* name;
    int16_t method;
    float stepTime;   // ns, both legs
    int16_t steps[2]; // of each leg
    float maxNs;      // the solver's time limit per solve
    bool record;
  };
  const Case cases[] = {
      {"Single, 1-ns steps", kRunSingle, 1, {8, 8}, 6, false},
      {"Loop, 1-ns steps", kRunLoop, 1, {8, 8}, 6, false},
      {"Loop, 2-ns steps", kRunLoop, 2, {8, 8}, 6, false},
      {"Loop, steps due together", kRunLoop, 1, {3, 5}, 12, false},
      {"Loop, one-step legs", kRunLoop, 1, {1, 1}, 6, false},
      {"Loop recorded", kRunLoop, 1, {8, 8}, 6, true},
      {"Single recorded", kRunSingle, 1, {4, 4}, 6, true},
  };
  for (const Case& c : cases) {
    Clean();
    InstallRunControl();
    AddGroup();
    SetCalcMethod(kCalcDynamic);
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = 0.002f;
    ProbDef.MaxTimeNs = c.maxNs;
    El(0, 0).Damping = 0.05f;
    El(0, 0).Ms = 800;
    const float speed[2] = {5, 3};  // m/s: 5 nm per ns, then 3
    for (int l = 0; l < 2; ++l) {
      MotionLegRec& leg = l == 0 ? Leg(0, 0) : AddLeg(0);
      leg.NumSteps = c.steps[l];
      leg.StepTime = c.stepTime;
      leg.Magnitude = speed[l];
      leg.Polar = 90;
    }
    ResetMotion();
    Grp(0).Plots[kPlotMxVsDist].CurveOn = 1;
    qv::Run.RunMethod = c.method;
    qv::Run.SweepPoints = 4;
    qv::Run.LoopHMax = 80;
    qv::Run.LoopHMin = -80;
    qv::Run.FieldMag = 80;  // Single: against the magnetization
    qv::Run.FieldAzim = Pi;
    qv::Run.FieldPolar = Pi / 2;
    // Record pressed at the first redraw it is enabled for.
    RunUi.DrawDevice = [&] {
      if (c.record && RunControls.recordEnabled && ProbDef.RecordingOn == 0) SScmdRecord_Click();
    };
    ASSERT_EQ(ApplyButton_Click(), RunEnd::Completed) << c.name;
    const GroupRec& g = Grp(0);
    const int total = c.steps[0] + c.steps[1];
    ASSERT_EQ(g.NumPosPts, total) << c.name;
    float expected = 0;
    for (int r = 1; r <= total; ++r) {
      expected += (r <= c.steps[0] ? speed[0] : speed[1]) * c.stepTime;
      EXPECT_FLOAT_EQ(g.PosTable(1, r), expected) << c.name << " row " << r;
    }
    if (c.record) {
      int flagged = 0;
      for (int32_t k = FrameFirst; k <= FrameLast; ++k) flagged += g.FrameFlags[static_cast<std::size_t>(k)].PosPt;
      EXPECT_EQ(flagged, g.PosLast - g.PosFirst) << c.name;
      EXPECT_GT(g.PosLast - g.PosFirst, 0) << c.name;
    }
  }
}

// A dynamic Single whose solve outlasts the motion: a cube (its self field
// along M exerts no torque) precessing in 100 Oe along z at damping
// 0.002 GHz/Oe, its
// group moving 20 steps of 1 ns.  The solver's steps end where a motion
// step falls due, so every distance row holds the magnetization of its own
// step's time, as the fine integration has it there, on the default
// method and on user steps of 5 ns (five motion steps each).
TEST_F(DeviceMotionTest, DistanceRowsFollowTheMotionStepByStep) {
  for (const int16_t method : {0, 1}) {
    Clean();
    InstallRunControl();
    AddGroup();
    SetCalcMethod(kCalcDynamic);
    CGSUnits = PrevCGSUnits = 1;
    HToOe = 1;
    ProbDef.IterMethod = method;
    ProbDef.TimeStepNs = 5;
    ProbDef.MaxTimeNs = 30;
    ProbDef.DynConvTol = 0.01f;
    ElemRec& e = El(0, 0);
    e.Length = e.Width = e.Thickness = 10;
    e.Ms = 800;
    e.Damping = 0.002f;
    e.Mx = 1, e.My = 0, e.Mz = 0;
    MotionLegRec& leg = Leg(0, 0);
    leg.NumSteps = 20;
    leg.StepTime = 1;
    leg.Magnitude = 1;
    leg.Polar = 90;
    ResetMotion();
    for (const int p : {kPlotMxVsDist, kPlotMyVsDist, kPlotMzVsDist}) Grp(0).Plots[p].CurveOn = 1;
    qv::Run.RunMethod = kRunSingle;
    qv::Run.FieldMag = 100;
    qv::Run.FieldAzim = 0;
    qv::Run.FieldPolar = 0;
    ASSERT_EQ(ApplyButton_Click(), RunEnd::Completed) << method;
    const GroupRec& g = Grp(0);
    ASSERT_EQ(g.NumPosPts, 20) << method;
    // The fine integration: the precession about z, damped toward it.
    const double gamma = 8793311.0 * 2 * 100 * 1e-9, alpha = 1e9 * 0.002 * 100 * 1e-9;  // per ns
    for (int r = 1; r <= 20; ++r) {
      const double t = r;                                        // ns: the time its step fell due
      const double theta = 2 * std::atan(std::exp(-alpha * t));  // from +z
      const double phi = -gamma * t;                             // clockwise seen from +z
      const double want[3] = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                              std::cos(theta)};
      for (int c = 0; c < 3; ++c) {
        // Average M (kA/m) over Ms.
        EXPECT_NEAR(g.PosTable(4 + c, r) / 800, want[c], 1e-3)
            << method << ", row " << r << ", M" << c;
      }
    }
  }
}

TEST_F(DeviceMotionTest, LegWhoseStepTimeRoundsToZeroIsNotTimed) {
  AddGroup();
  SetCalcMethod(kCalcDynamic);
  Leg(0, 0).NumSteps = 3;
  Leg(0, 0).Magnitude = 1;
  Leg(0, 0).StepTime = 0.5;  // rounds to 0 (half to even)
  ResetMotion();
  EXPECT_EQ(MoveGroupToTime(0, 100), 0);
  EXPECT_EQ(StepGroupsDyn(100), 0);
}

TEST_F(DeviceMotionTest, ResetPutsGroupsBackButKeepsTheDistance) {
  OneLegAlongX(3, 10);
  MoveGroupStatic(0);
  MoveGroupStatic(0);
  GeometryChanged = 0;
  ResetMotion();
  EXPECT_FLOAT_EQ(Grp(0).OriginX, 0);
  EXPECT_FLOAT_EQ(El(0, 0).AbsX, 0);
  EXPECT_EQ(Grp(0).StepsLeft, 3);
  EXPECT_EQ(Grp(0).CurLeg, 0);
  EXPECT_FLOAT_EQ(Grp(0).Distance, 20);
  EXPECT_EQ(GeometryChanged, -1);
}

TEST_F(DeviceMotionTest, ShowMotionPlaysTheLegsAndEndsAtTheStart) {
  OneLegAlongX(4, 10);
  std::vector<float> seen;
  RunUi.DrawDevice = [&] { seen.push_back(Grp(0).OriginX); };
  ShowMotionClick();
  EXPECT_EQ(seen, (std::vector<float>{0, 10, 20, 30, 40, 0}));
  EXPECT_EQ(ShowMotionState, 0);
  EXPECT_FLOAT_EQ(Grp(0).Distance, 0);
  EXPECT_EQ(Grp(0).PosPending, 0);
  EXPECT_EQ(host.statuses.front(), "Replaying defined motions...");
  EXPECT_EQ(host.Status(), "Done");
}

TEST_F(DeviceMotionTest, SecondPressEndsThePreviewAfterTheCurrentStep) {
  OneLegAlongX(10, 10);
  std::vector<int> states;
  RunUi.ShowMotionChanged = [&] { states.push_back(ShowMotionState); };
  host.AtPump(2, [] { ShowMotionClick(); });
  ShowMotionClick();
  EXPECT_EQ(host.pumps, 2);
  EXPECT_EQ(states, (std::vector<int>{1, -1, 0}));
  EXPECT_FLOAT_EQ(Grp(0).OriginX, 0);
  EXPECT_EQ(host.statuses, (std::vector<std::string>{"Replaying defined motions...",
                                                     "Terminating motion replay...", "Done"}));
}

TEST_F(DeviceMotionTest, ErrorInThePreviewPutsTheButtonBack) {
  OneLegAlongX(10, 10);
  std::vector<int> states;
  RunUi.ShowMotionChanged = [&] { states.push_back(ShowMotionState); };
  host.AtPump(3, [] { throw std::runtime_error("window gone"); });
  EXPECT_THROW(ShowMotionClick(), std::runtime_error);
  EXPECT_EQ(ShowMotionState, 0);
  EXPECT_EQ(states.back(), 0);
  EXPECT_FLOAT_EQ(Grp(0).OriginX, 0);
}

TEST_F(DeviceMotionTest, ApplyDuringThePreviewEndsItThenRuns) {
  OneLegAlongX(10, 10);
  qv::Run.RunMethod = kRunSingle;
  RunEnd pressed = RunEnd::Completed;
  host.AtPump(2, [&] { pressed = ApplyButton_Click(); });
  ShowMotionClick();
  EXPECT_EQ(pressed, RunEnd::StopSent);
  const auto& s = host.statuses;
  const auto done = std::find(s.begin(), s.end(), "Done");
  ASSERT_NE(done, s.end());
  EXPECT_NE(std::find(s.begin(), done, "Terminating motion replay..."), done);
  EXPECT_NE(std::find(done, s.end(), "Simulation Running..."), s.end());
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_EQ(ShowMotionState, 0);
  EXPECT_FLOAT_EQ(Grp(0).OriginX, 100);  // the run's motion tail ran the whole leg
  EXPECT_EQ(RunState, kIdle);
}

TEST_F(DeviceMotionTest, StopInTheMotionTailEndsItAfterTheSolve) {
  OneLegAlongX(5, 10);
  qv::Run.RunMethod = kRunSingle;
  int tailSteps = 0;
  RunUi.DispParam = [&] {
    // The Single point's read-out comes before the tail; the press lands in
    // the tail's second step.
    if (++tailSteps == 3) ApplyButton_Click();
  };
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Stopped);
  EXPECT_FLOAT_EQ(Grp(0).OriginX, 30);  // the step after the press was solved, then the tail ended
  // The Single branch finishes, and the status still says how the run ended.
  EXPECT_EQ(host.Status(), "Run terminated...");
  EXPECT_EQ(RunState, kIdle);
}

// The default leg moves nothing: a static Single run solves its point
// once and its motion tail takes no step; the solved point still enables
// "&Save Calculation results...".  A real leg after it still runs in the
// tail.
TEST_F(DeviceMotionTest, DefaultLegGivesTheTailNoStepButLaterLegsRun) {
  AddGroup();
  qv::Run.RunMethod = kRunSingle;
  int solves = 0;
  RunUi.DispParam = [&] { ++solves; };  // once after the point, once per tail step
  ApplyButton_Click();
  EXPECT_EQ(solves, 1);
  EXPECT_TRUE(RunControls.saveCalcResEnabled);
  EXPECT_FLOAT_EQ(Grp(0).OriginX, 0);

  MotionLegRec& leg = AddLeg(0);
  leg.Polar = 90;
  leg.NumSteps = 3;
  leg.Magnitude = 10;
  solves = 0;
  ApplyButton_Click();
  EXPECT_EQ(solves, 4);
  EXPECT_FLOAT_EQ(Grp(0).OriginX, 30);
  EXPECT_EQ(Grp(0).NumPosPts, 3);
  EXPECT_TRUE(RunControls.saveCalcResEnabled);
}

// --- The tables of a motion run -------------------------------------------

// One element of the motion device: group, type, edges and place (nm),
// current axis.
struct Piece {
  int group;
  int16_t type;
  float L, W, T, x, y, z;
  int16_t axis;
};

// Every magnet type, currents along every axis, each current-carrying
// element alongside others (so that the current kernels count): elements 0
// to 2 in group 0, 3 to 6 in group `second` (0 or 1).
std::vector<Piece> MotionDevice(int second) {
  return {{0, kMagnetic, 40, 20, 5, 0, 0, 0, 0},          {0, kSoftMagnet, 30, 30, 5, 50, 0, 0, 1},
          {0, kFixedMagnet, 40, 20, 5, 0, 30, 0, 0},      {second, kNonmagnetic, 40, 20, 3, 0, 60, 0, 0},
          {second, kMagnetic, 40, 20, 5, 0, 90, 0, 2},    {second, kMagnetic, 20, 20, 20, 60, 40, -5, 2},
          {second, kSoftMagnet, 40, 20, 5, 0, 120, 0, 0}};
}

// The pieces placed through relative origins (groups at the origin), each
// shifted by `shift` nm; the last group gets the leg (azim, polar degrees,
// magnitude nm) of `steps` steps.
void BuildMotionDevice(const std::vector<Piece>& pieces, float shift, float azim, float polar,
                       float magnitude, int16_t steps) {
  ProbDef.Groups.clear();
  ProbDef.NumGroups = 0;
  float X = 0, Y = 0, Z = 0;
  for (const Piece& p : pieces) {
    while (p.group >= ProbDef.NumGroups) {
      GroupRec g;
      NewGroup(g);
      g.Elements.clear();
      g.NumElems = 0;
      AppendGroup(ProbDef, g);
    }
    GroupRec& g = ProbDef.Groups[static_cast<std::size_t>(p.group)];
    ElemRec e = NewElement(g);
    e.MagnetType = p.type;
    e.Length = p.L, e.Width = p.W, e.Thickness = p.T;
    e.PrevLength = e.PrevWidth = e.PrevThickness = -10;
    e.Ms = p.type == kNonmagnetic ? 0.0f : 800.0f;
    e.Mx = p.type == kNonmagnetic ? 0.0f : 1.0f, e.My = 0, e.Mz = 0;
    e.CurAxis = p.axis;
    e.RelX = p.x + shift - X, e.RelY = p.y + shift - Y, e.RelZ = p.z + shift - Z;
    X = p.x + shift, Y = p.y + shift, Z = p.z + shift + p.T;
    g.Elements.push_back(e);
    g.NumElems = static_cast<int16_t>(g.Elements.size());
  }
  MotionLegRec& leg = ProbDef.Groups.back().Legs[0];
  leg.Azim = azim, leg.Polar = polar, leg.Magnitude = magnitude, leg.NumSteps = steps;
  GeometryChanged = -1;
}

enum BuildMode { kPlainBuild, kThreadedBuild, kSharedBuild };
const char* const kBuildNames[] = {"plain", "threaded", "shared"};

void SetBuild(BuildMode mode) {
  TableSpeed = TableSpeedSettings{};
  TableSpeed.enabled = mode != kPlainBuild;
  TableSpeed.threads = 8;
  TableSpeed.minParallelFaceEvals = 0;  // threads whatever the amount of work
  TableSpeed.minParallelKernelPairs = 0;
  TableSpeed.shareIdentical = mode == kSharedBuild;
}

struct MotionRun {
  std::vector<TableSnapshot> steps;  // after the Single point, then after every step
  std::vector<long> entries, kernels;  // computed on this thread since the previous snapshot
};

// A static Single with its motion tail, the tables and directions taken
// after the point and after every step.  fromScratch: before every step
// every note and the memo are dropped, so that the step's update computes
// every entry and kernel (a full rebuild).
MotionRun RunMotion(const std::vector<Piece>& pieces, float shift, float azim, float polar,
                    float magnitude, BuildMode mode, bool fromScratch) {
  ForgetBuiltEntries();
  ClearTableMemo();
  SetBuild(mode);
  BuildMotionDevice(pieces, shift, azim, polar, magnitude, 6);
  qv::Run.RunMethod = kRunSingle;
  MotionRun r;
  TableBuildCounts last = TableCounts;
  RunUi.DispParam = [&] {
    TableSnapshot s = TakeTableSnapshot();
    for (const GroupRec& g : ProbDef.Groups) {
      for (const ElemRec& e : g.Elements) {
        for (float f : {e.Mx, e.My, e.Mz}) PutBits(s.emplace_back(), f);
      }
    }
    r.steps.push_back(std::move(s));
    r.entries.push_back(TableCounts.interactionEntries - last.interactionEntries);
    r.kernels.push_back(TableCounts.currentKernels - last.currentKernels);
    last = TableCounts;
    if (fromScratch) {
      ForgetBuiltEntries();
      ClearTableMemo();
    }
  };
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
  RunUi.DispParam = nullptr;
  TableSpeed = TableSpeedSettings{};
  return r;
}

// Every step of a motion run stores the tables of a full rebuild, bit for
// bit, in every build; a step computes only the pairs whose relative
// geometry it changed.
TEST_F(DeviceMotionTest, EveryStepsTablesAreThoseOfAFullRebuild) {
  struct Case {
    const char* name;
    int second;                           // the group of elements 3 to 6, which moves
    float shift, azim, polar, magnitude;  // start shift; leg: degrees, nm per step
    long entriesPerStep;                  // interaction entries computed per step, -1: not fixed
  } cases[] = {
      // Rigid moves on the nm grid change no offset.  (A cell centre of a
      // current kernel may still round differently after a step: then that
      // kernel is computed again.)
      {"one group, 1 nm along x", 0, 0, 0, 90, 1, 0},
      // Off the grid some offsets round differently after a step: those
      // pairs are computed again.
      {"one group, 0.3 nm slanted, off the grid", 0, 0.137f, 33, 71, 0.3f, -1},
      // Solved targets 0, 1 x magnetized sources 4, 5, 6, and 4, 5, 6 x 0, 1, 2.
      {"two groups, the second 1 nm along x", 1, 0, 0, 90, 1, 2 * 3 + 3 * 3},
      {"two groups, the second 0.3 nm slanted, off the grid", 1, 0.137f, 33, 71, 0.3f, -1},
  };
  auto total = [](const std::vector<long>& v) { return std::accumulate(v.begin() + 1, v.end(), 0L); };
  for (const Case& c : cases) {
    const std::vector<Piece> pieces = MotionDevice(c.second);
    const MotionRun reference =
        RunMotion(pieces, c.shift, c.azim, c.polar, c.magnitude, kPlainBuild, true);
    ASSERT_EQ(reference.steps.size(), 7u) << c.name;  // the point and 6 steps
    for (BuildMode mode : {kPlainBuild, kThreadedBuild, kSharedBuild}) {
      const std::string what = std::string(c.name) + ", " + kBuildNames[mode];
      const MotionRun run = RunMotion(pieces, c.shift, c.azim, c.polar, c.magnitude, mode, false);
      ASSERT_EQ(run.steps.size(), reference.steps.size()) << what;
      for (std::size_t s = 0; s < run.steps.size(); ++s) {
        EXPECT_TRUE(run.steps[s] == reference.steps[s]) << what << ", step " << s;
      }
      const MotionRun scratch =
          RunMotion(pieces, c.shift, c.azim, c.polar, c.magnitude, mode, true);
      EXPECT_TRUE(scratch.steps == reference.steps) << what << ", rebuilt at every step";
      if (mode != kPlainBuild) continue;
      // What the steps computed, against the rebuilds.
      for (std::size_t s = 1; s < run.steps.size(); ++s) {
        if (c.entriesPerStep >= 0) {
          EXPECT_EQ(run.entries[s], c.entriesPerStep) << what << ", step " << s;
        }
        EXPECT_LT(run.entries[s], reference.entries[s]) << what << ", step " << s;
      }
      if (c.entriesPerStep >= 0) {
        EXPECT_LT(total(run.kernels), total(reference.kernels)) << what;
      }
    }
  }
}

}  // namespace
}  // namespace qv::test
