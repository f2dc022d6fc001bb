#include "run/param_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/device_preprocess.h"
#include "model/design_file.h"
#include "model/number_format.h"
#include "model/surface_data.h"
#include "results/surface_window.h"
#include "run/param_setup.h"
#include "run/run_commands.h"
#include "run/run_fixture.h"
#include "run/run_hooks.h"

namespace qv::test {
namespace {

// A Loop of four points per scan sweeping the first element's Ms; every
// field point is seen with the Ms it ran with and the run state.
class ParamDriverTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    AddGroup();
    El(0, 0).Ms = 800;
    qv::Run.ParamScanOn = 1;
    qv::Run.ParamPlotType = 0;
    qv::Run.ParamIndex = 0;
    qv::Run.RunMethod = kRunLoop;
    qv::Run.LoopPointsSet = 4;
    qv::Run.LoopHMax = 100;
    qv::Run.LoopHMin = -100;
    RunUi.DrawAzimNew = [this] {
      if (RunState == kIdle) idleDuringRun = true;
      const float ms = El(0, 0).Ms;
      if (scans.empty() || scans.back().ms != ms) scans.push_back({ms, 0});
      ++scans.back().points;
      if (onPoint) onPoint();
    };
  }
  struct Scan {
    float ms;
    int points;
  };
  std::vector<float> MsOfScans() const {
    std::vector<float> v;
    for (const Scan& s : scans) v.push_back(s.ms);
    return v;
  }
  std::vector<Scan> scans;
  bool idleDuringRun = false;
  std::function<void()> onPoint;

  // Group 0 as a stack of three 100 x 50 x 10 nm elements on the common
  // circuit along x, 10 uOhm-cm each: 0 and 2 Magnetic along +x with GMR
  // couplings to 1, a Fixed Magnet along -x (ratios 100 and 50 %).
  // Placed and derived as the problem window's Accept leaves a design.
  static void SpinValveStack() {
    ElemRec free = El(0, 0);
    free.Resistivity = 10;
    ElemRec fixed = free;
    fixed.MagnetType = kFixedMagnet;
    fixed.Mx = -1;
    Grp(0).Elements = {free, fixed, free};
    Grp(0).NumElems = 3;
    for (const auto& [e, ratio] : {std::pair<int, float>{0, 100}, {2, 50}}) {
      GCouplingRec c = NewGCoupling(1, 0);
      c.Ratio = ratio;
      El(0, e).GCouplings = {GCouplingRec{}, c};
      El(0, e).NumGC = 1;
    }
    PlaceElements();
    RecalcGroupData();
  }
  // A dynamic calculation of at most maxNs in steps of stepNs.
  static void ShortDynamicCalc(float stepNs = 0.05f, float maxNs = 2) {
    SetCalcMethod(kCalcDynamic);
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = stepNs;
    ProbDef.MaxTimeNs = maxNs;
  }
  // The points of scan s of group 0's surface of plot kind k.
  static const std::vector<SurfacePoint>& SurfaceScan(int kind, int16_t s) {
    return FindSurfaceWindow(Grp(0).Plots[static_cast<std::size_t>(kind)].SurfWin)->Surface.Scan(s);
  }
};

TEST_F(ParamDriverTest, ScansStepEvenlyAndEachStartsFromTheSavedDesign) {
  qv::Run.ScanCount = 3;
  qv::Run.ParamStart = 0;
  qv::Run.ParamEnd = 10;
  ProbDef.Dirty = 0;
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
  // The surfaces and the last scan's settings are the file's to keep.
  EXPECT_EQ(ProbDef.Dirty, -1);
  EXPECT_EQ(MsOfScans(), (std::vector<float>{0, 5, 10}));
  for (const Scan& s : scans) EXPECT_EQ(s.points, 4);
  EXPECT_EQ(qv::Run.ParamStep, 5);
  EXPECT_EQ(qv::Run.ParamValue, 10);
  EXPECT_EQ(qv::Run.SweepSteps, 4);
  EXPECT_EQ(El(0, 0).Ms, 800);  // the deep copy is back after the last scan
  EXPECT_EQ(host.Status(), "Ready");
  EXPECT_TRUE(RunControls.saveCalcResEnabled);
  EXPECT_EQ(RunState, kIdle);
}

// Apply judges a scan's start and end by the field the scan writes them
// into, in that field's unit (they may have been entered under another run
// method or unit system): past it, a "Warning" says why and nothing runs.
// The step and the values between taken ends are never judged.
TEST_F(ParamDriverTest, ApplyRefusesEndsPastTheSweptFieldsLimitButNeverTheStep) {
  struct Case {
    const char* what;
    int16_t plotType, index, method, cgs;
    float start, end;
    const char* refusal;  // nullptr: the scan runs
  } cases[] = {
      {"Loop maximum field, S.I.", 1, 0, kRunLoop, 0, 0, 1e8f,
       "Parameter end value out of range: 1E+08 (Maximum field: at most 7.957E+07 kA/m)."},
      {"Single field, C.G.S.", 1, 0, kRunSingle, 1, -2e9f, 0,
       "Parameter start value out of range: -2E+09 (Field: at most 1E+09 Oe)."},
      {"pulse amplitude", 1, 0, kRunFieldPulse, 1, 0, 1e11f,
       "Parameter end value out of range: 1E+11 (Pulse amplitude: at most 7.957E+07 Oe)."},
      {"element length", 0, 7, kRunLoop, 0, 1000, 5e9f,
       "Parameter end value out of range: 5E+09 (Element length: at most 1E+09 nm)."},
      {"anisotropy field in kA/m", 0, 10, kRunLoop, 0, 0, 1e8f,
       "Parameter end value out of range: 1E+08 (Anisotropy field: at most 7.957E+07 kA/m)."},
      {"a scan that names no field", 1, 9, kRunLoop, 0, 0, 2e12f,
       "Parameter end value out of range: 2E+12 (at most 1E+12)."},
      // Steps of 2e9 nm and 2e6 degrees, past the fields' limits, from
      // ends at them.
      {"relative origin at its limits", 0, 4, kRunLoop, 0, -1e9f, 1e9f, nullptr},
      {"Single azimuth at its limits", 1, 1, kRunSingle, 0, -1e6f, 1e6f, nullptr},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    scans.clear();
    CGSUnits = c.cgs;
    qv::Run.ParamPlotType = c.plotType, qv::Run.ParamIndex = c.index;
    qv::Run.RunMethod = c.method;
    qv::Run.ParamStart = c.start, qv::Run.ParamEnd = c.end;
    qv::Run.ScanCount = 2;
    const RunEnd end = ApplyButton_Click();
    EXPECT_EQ(RunState, kIdle) << c.what;
    if (c.refusal == nullptr) {
      EXPECT_EQ(end, RunEnd::Completed) << c.what;
      EXPECT_TRUE(host.messages.empty()) << c.what;
      EXPECT_EQ(qv::Run.ParamStep, c.end - c.start) << c.what;
      continue;
    }
    EXPECT_EQ(end, RunEnd::Refused) << c.what;
    EXPECT_TRUE(scans.empty()) << c.what;
    ASSERT_EQ(host.messages.size(), 1u) << c.what;
    EXPECT_EQ(host.messages[0].text, c.refusal) << c.what;
    EXPECT_EQ(host.messages[0].title, "Warning") << c.what;
  }
}

TEST_F(ParamDriverTest, ScanCountsOfOneAndNone) {
  qv::Run.ParamStart = 20;
  qv::Run.ParamEnd = 30;
  qv::Run.ScanCount = 1;
  ApplyButton_Click();
  EXPECT_EQ(MsOfScans(), (std::vector<float>{20}));
  EXPECT_EQ(qv::Run.ParamStep, 10);
  for (const int16_t n : {0, -3}) {
    scans.clear();
    RunControls.saveCalcResEnabled = false;
    qv::Run.ScanCount = n;
    EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed) << n;
    EXPECT_TRUE(scans.empty()) << n;
    EXPECT_EQ(host.Status(), "Ready") << n;
    EXPECT_TRUE(RunControls.saveCalcResEnabled) << n;
    EXPECT_EQ(El(0, 0).Ms, 800) << n;
  }
}

TEST_F(ParamDriverTest, NextScanEndsTheScanAndTheRunGoesOn) {
  qv::Run.ScanCount = 4;
  qv::Run.ParamStart = 10;
  qv::Run.ParamEnd = 40;
  onPoint = [this] {
    if (El(0, 0).Ms == 20 && scans.back().points == 2) RunState = kNextScanRequested;
  };
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
  ASSERT_EQ(MsOfScans(), (std::vector<float>{10, 20, 30, 40}));
  EXPECT_EQ(scans[1].points, 2);
  EXPECT_EQ(scans[2].points, 4);
  EXPECT_FALSE(idleDuringRun);
  EXPECT_EQ(El(0, 0).Ms, 800);
  EXPECT_EQ(host.Status(), "Ready");
}

TEST_F(ParamDriverTest, CancelKeepsTheInterruptedScanAndItsDesign) {
  qv::Run.ScanCount = 4;
  qv::Run.ParamStart = 10;
  qv::Run.ParamEnd = 40;
  onPoint = [this] {
    if (El(0, 0).Ms == 20 && scans.back().points == 2) RunState = kStopRequested;
  };
  ProbDef.Dirty = 0;
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Stopped);
  EXPECT_EQ(MsOfScans(), (std::vector<float>{10, 20}));
  EXPECT_EQ(El(0, 0).Ms, 20);
  EXPECT_EQ(ProbDef.Dirty, -1);  // the interrupted scan's design is to be kept
  EXPECT_EQ(host.Status(), "Run terminated...");
  EXPECT_EQ(RunState, kIdle);
  EXPECT_FALSE(RunControls.saveCalcResEnabled);
}

TEST_F(ParamDriverTest, TargetOutsideTheDesignWritesNothing) {
  qv::Run.ScanCount = 2;
  qv::Run.ParamStart = 1;
  qv::Run.ParamEnd = 2;
  for (const auto& [g, e] : {std::pair<int16_t, int16_t>{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
    scans.clear();
    qv::Run.ParamGroup = g;
    qv::Run.ParamElement = e;
    EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
    EXPECT_EQ(MsOfScans(), (std::vector<float>{800})) << g << " " << e;
    EXPECT_EQ(qv::Run.ParamValue, 2);
  }
}

// A request during the motion tail of scan 2 of 4 (Single scans of a group
// moving five steps): Next Scan goes on with scan 3 and RunState never
// reads idle meanwhile; a stop ends the run with the design of scan 2.
TEST_F(ParamDriverTest, RequestsDuringTheMotionTail) {
  Leg(0, 0).NumSteps = 5;
  Leg(0, 0).Magnitude = 1;
  qv::Run.RunMethod = kRunSingle;
  qv::Run.ScanCount = 4;
  qv::Run.ParamStart = 10;
  qv::Run.ParamEnd = 40;
  for (const int16_t request : {kNextScanRequested, kStopRequested}) {
    std::vector<std::pair<float, int>> draws;  // Ms of the scan, redraws in it
    bool idle = false;
    RunUi.DrawDevice = [&] {
      const float ms = El(0, 0).Ms;
      if (ms == 800) return;  // the motion reset before the first scan
      if (RunState == kIdle) idle = true;
      if (draws.empty() || draws.back().first != ms) draws.push_back({ms, 0});
      // The first two redraws are the Single point's and the one before
      // the tail; the third is after the tail's first step.
      if (++draws.back().second == 3 && ms == 20) RunState = request;
    };
    const RunEnd end = ApplyButton_Click();
    std::vector<float> ms;
    for (const auto& d : draws) ms.push_back(d.first);
    if (request == kNextScanRequested) {
      EXPECT_EQ(end, RunEnd::Completed);
      EXPECT_EQ(ms, (std::vector<float>{10, 20, 30, 40}));
      EXPECT_LT(draws[1].second, draws[2].second);
      EXPECT_FALSE(idle);
      EXPECT_EQ(El(0, 0).Ms, 800);
      EXPECT_EQ(host.Status(), "Ready");
    } else {
      EXPECT_EQ(end, RunEnd::Stopped);
      EXPECT_EQ(ms, (std::vector<float>{10, 20}));
      EXPECT_EQ(El(0, 0).Ms, 20);
      EXPECT_EQ(host.Status(), "Run terminated...");
    }
    EXPECT_EQ(RunState, kIdle);
  }
}

// A thickness sweep of the bottom element: in every scan, static or
// dynamic, each element sits on the one below it.
TEST_F(ParamDriverTest, ThicknessSweepRestacksTheElementsInEveryScan) {
  SpinValveStack();
  qv::Run.RunMethod = kRunSingle;
  qv::Run.ParamIndex = 9;
  qv::Run.ScanCount = 3;
  qv::Run.ParamStart = 5;
  qv::Run.ParamEnd = 25;
  for (const bool dynamic : {false, true}) {
    if (dynamic) ShortDynamicCalc();
    std::vector<float> thickness;
    bool stacked = true;
    RunUi.DrawAzimNew = [&] {
      thickness.push_back(El(0, 0).Thickness);
      for (int e = 1; e < 3; ++e) stacked = stacked && El(0, e).AbsZ == El(0, e - 1).AbsZ + El(0, e - 1).Thickness;
    };
    EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
    EXPECT_EQ(thickness, (std::vector<float>{5, 15, 25})) << dynamic;
    EXPECT_TRUE(stacked) << dynamic;
  }
}

// The GMR of the saturated stack (0 and 2 along the field, 1 against it) is
// 1 - (g0 + g2) / ((2 F0 + 1) g0 + (2 F2 + 1) g2), g the current shares and
// F the GMR factors: every point of every scan has its scan's value, from
// the first point on.  A dynamic resistivity sweep changes the shares; a
// static length sweep of element 0 its share and its factor (F0 = 100 / L).
TEST_F(ParamDriverTest, GmrSurfaceFollowsTheSweptPropertyFromEachScansFirstPoint) {
  SpinValveStack();
  Grp(0).Plots[kPlotGmrVsH].CurveOn = 1;
  qv::Run.LoopPointsSet = 2;  // two points, both at 100 kA/m along +x
  qv::Run.LoopHMax = qv::Run.LoopHMin = 100;
  qv::Run.FieldPolar = Pi / 2;
  qv::Run.ScanCount = 3;
  struct Case {
    bool dynamic;
    int16_t index;
    float start, end;
    float (*gmr)(float v);
  };
  const Case cases[] = {
      {true, 3, 10, 40, [](float rho) { return 1 - (1 / rho + 0.1f) / (3 / rho + 0.2f); }},
      {false, 7, 100, 400,
       [](float len) { return 1 - (1 / len + 0.01f) / ((200 / len + 1) / len + 0.02f); }},
  };
  for (const Case& c : cases) {
    if (c.dynamic) {
      ShortDynamicCalc(0.001f, 0.02f);  // steps of about 0.02 rad at 1250 Oe
    } else {
      SetCalcMethod(kCalcStatic);
    }
    qv::Run.ParamIndex = c.index;
    qv::Run.ParamStart = c.start;
    qv::Run.ParamEnd = c.end;
    ASSERT_EQ(ApplyButton_Click(), RunEnd::Completed);
    std::vector<float> first;
    for (int scan = 1; scan <= 3; ++scan) {
      const float v = c.start + static_cast<float>(scan - 1) * (c.end - c.start) / 2;
      const std::vector<SurfacePoint>& pts = SurfaceScan(kPlotGmrVsH, scan);
      ASSERT_EQ(pts.size(), 2u) << c.index;
      // (the static solve tilts the longer element a little off the field)
      for (const SurfacePoint& p : pts) EXPECT_NEAR(p.z, c.gmr(v), 1e-4) << c.index << " " << v;
      first.push_back(pts[0].z);
    }
    EXPECT_GT(first[0], first[1]) << c.index;
    EXPECT_GT(first[1], first[2]) << c.index;
  }
}

// Two identical dynamic Single scans of a group moving 3 steps of 1 ns at
// 1 m/s: both start at 0 ns with the leg timed from 0, so both have the
// same time points and move 3 nm.
TEST_F(ParamDriverTest, IdenticalDynamicScansWithMotionAreAlike) {
  ShortDynamicCalc();
  Leg(0, 0).NumSteps = 3;
  Leg(0, 0).StepTime = 1;
  Leg(0, 0).Magnitude = 1;
  Leg(0, 0).Polar = 90;
  Grp(0).Plots[kPlotMvsTime].CurveOn = 1;
  Grp(0).Plots[kPlotMxVsDist].CurveOn = 1;
  qv::Run.RunMethod = kRunSingle;
  qv::Run.ScanCount = 2;
  qv::Run.ParamStart = qv::Run.ParamEnd = 800;
  SimTime = 7;  // whatever an earlier run left
  Leg(0, 0).StartTime = 5;
  ASSERT_EQ(ApplyButton_Click(), RunEnd::Completed);
  const std::vector<SurfacePoint>& t1 = SurfaceScan(kPlotMvsTime, 1);
  const std::vector<SurfacePoint>& t2 = SurfaceScan(kPlotMvsTime, 2);
  ASSERT_FALSE(t1.empty());
  ASSERT_EQ(t1.size(), t2.size());
  for (std::size_t i = 0; i < t1.size(); ++i) EXPECT_EQ(t1[i].x, t2[i].x) << i;
  EXPECT_EQ(SurfaceScan(kPlotMxVsDist, 1), SurfaceScan(kPlotMxVsDist, 2));
  ASSERT_EQ(SurfaceScan(kPlotMxVsDist, 2).size(), 3u);
  EXPECT_FLOAT_EQ(SurfaceScan(kPlotMxVsDist, 2).back().x, 3);
}

// Next Scan or Cancel pressed on a surface window while scan 2 of 4 redraws
// after its last test: after its last Loop point (the tail then moves
// nothing), or after the last step of its motion tail.  Next Scan ends that
// scan and scan 3 runs whole; Cancel ends the run in scan 2, whose value
// the design keeps.
TEST_F(ParamDriverTest, RequestsInTheRedrawsAfterAScansLastTest) {
  qv::Run.ScanCount = 4;
  qv::Run.ParamStart = 10;
  qv::Run.ParamEnd = 40;
  struct Case {
    bool tail;  // Single scans moving 5 steps, else 4-point Loops
    bool stop;
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
    const int kind = c.tail ? kPlotMxVsDist : kPlotMvsH;
    const std::size_t full = c.tail ? 5 : 4;
    Grp(0).Plots[static_cast<std::size_t>(kind)].CurveOn = 1;
    Leg(0, 0).NumSteps = c.tail ? 5 : 0;
    Leg(0, 0).Magnitude = c.tail ? 1 : 0;
    qv::Run.RunMethod = c.tail ? kRunSingle : kRunLoop;
    bool inRedraw = false, pressed = false, idle = false;
    RunUi.DrawDevice = [&] {
      inRedraw = true;
      host.DoEvents();  // as the device drawing does
      inRedraw = false;
    };
    host.EveryPump([&] {
      if (El(0, 0).Ms != 800 && RunState == kIdle) idle = true;
      const int32_t rows = c.tail ? Grp(0).NumPosPts : Grp(0).NumFieldPts;
      if (!inRedraw || pressed || El(0, 0).Ms != 20 || rows != static_cast<int32_t>(full)) return;
      pressed = true;
      if (c.stop) {
        SurfaceCancelClick();
      } else {
        SurfaceNextScanClick();
      }
    });
    const RunEnd end = ApplyButton_Click();
    ASSERT_TRUE(pressed) << c.tail;
    std::vector<std::size_t> sizes;
    for (int scan = 1; scan <= 4; ++scan) sizes.push_back(SurfaceScan(kind, scan).size());
    if (c.stop) {
      EXPECT_EQ(end, RunEnd::Stopped) << c.tail;
      EXPECT_EQ(sizes, (std::vector<std::size_t>{full, full, 0, 0})) << c.tail;
      EXPECT_EQ(El(0, 0).Ms, 20) << c.tail;
      EXPECT_EQ(host.Status(), "Run terminated...") << c.tail;
    } else {
      EXPECT_EQ(end, RunEnd::Completed) << c.tail;
      EXPECT_EQ(sizes, (std::vector<std::size_t>(4, full))) << c.tail;
      EXPECT_EQ(El(0, 0).Ms, 800) << c.tail;
      EXPECT_FALSE(idle) << c.tail;
      EXPECT_EQ(host.Status(), "Ready") << c.tail;
    }
    EXPECT_EQ(RunState, kIdle);
    host.EveryPump(nullptr);
    El(0, 0).Ms = 800;
    Grp(0).Plots[static_cast<std::size_t>(kind)].CurveOn = 0;
  }
}

// The anisotropy and pinning fields and the damping constant are shown as
// start value and swept in the display unit: kA/m and GHz/(kA/m) in S.I.,
// held in oersted and GHz/Oe.  Resistivity shows how the group data follow.
TEST_F(ParamDriverTest, FieldRowsAreShownAndSweptInTheDisplayUnit) {
  SetCalcMethod(kCalcDynamic);
  SpinValveStack();
  const float s = SinglePi() * 4;  // oersted per kA/m
  El(0, 0).AnisField = 10 * s;
  El(0, 0).PinField = 20 * s;
  El(0, 0).Damping = 0.5f / s;
  struct Case {
    int16_t index;
    int16_t cgs;
    float shown;  // start value shown
    float held;   // held after sweeping 100 (display unit)
    float ElemRec::*field;
  };
  const Case cases[] = {
      {10, 0, 10, 100 * s, &ElemRec::AnisField}, {13, 0, 20, 100 * s, &ElemRec::PinField},
      {17, 0, 0.5f, 100 * SiDisplayFactor(), &ElemRec::Damping},
      {13, 1, 20 * s, 100, &ElemRec::PinField},  {17, 1, 0.5f / s, 100, &ElemRec::Damping},
  };
  for (const Case& c : cases) {
    const float kept = El(0, 0).*c.field;
    CGSUnits = c.cgs;
    qv::Run.ParamIndex = c.index;
    SetSysParamData();
    EXPECT_NEAR(qv::Run.ParamStart, c.shown, 1e-5f * std::fabs(c.shown)) << c.index << " " << c.cgs;
    qv::Run.ParamStart = 100;
    PSSetSysParam(1);
    EXPECT_FLOAT_EQ(El(0, 0).*c.field, c.held) << c.index << " " << c.cgs;
    El(0, 0).*c.field = kept;
  }
  CGSUnits = 0;
  qv::Run.ParamIndex = 3;
  qv::Run.ParamStart = 40;
  PSSetSysParam(1);
  EXPECT_NEAR(El(0, 0).CurShare, 0.025f / 0.225f, 1e-6);  // the shares derived afresh
}

TEST_F(ParamDriverTest, SettersWriteElementPropertiesAndFieldSettings) {
  AddGroup();
  qv::Run.ParamStart = 30;
  qv::Run.ParamStep = 60;
  ElemRec& el = El(0, 0);
  el.Mx = 0, el.My = 1, el.Mz = 0;  // along +y: azimuth 90, polar 90
  qv::Run.ParamIndex = 2;           // M polar 30 at scan 1, azimuth kept
  PSSetSysParam(1);
  EXPECT_EQ(qv::Run.ParamValue, 30);
  EXPECT_NEAR(el.Mx, 0, 1e-6);
  EXPECT_NEAR(el.My, 0.5, 1e-6);
  EXPECT_NEAR(el.Mz, std::cos(Pi / 6), 1e-6);
  qv::Run.ParamIndex = 1;  // M azimuth 90 at scan 2, polar 30 kept
  PSSetSysParam(2);
  EXPECT_EQ(qv::Run.ParamValue, 90);
  EXPECT_NEAR(el.MagPolar, 30, 1e-4);
  EXPECT_NEAR(el.Mx, 0, 1e-6);
  EXPECT_NEAR(el.My, 0.5, 1e-6);
  qv::Run.ParamIndex = 4;  // relative x origin moves every later element
  PSSetSysParam(1);
  EXPECT_EQ(el.RelX, 30);
  EXPECT_EQ(El(1, 0).AbsX, 30);
  EXPECT_EQ(GeometryChanged, -1);
  GeometryChanged = 0;
  qv::Run.ParamIndex = 18;
  PSSetSysParam(1);
  EXPECT_EQ(GeometryChanged, 0);

  qv::Run.RunMethod = kRunLoop;
  qv::Run.ParamIndex = 1;
  PSSetFieldParam(2);
  EXPECT_EQ(qv::Run.LoopHMin, 90);
  qv::Run.ParamIndex = 3;
  PSSetFieldParam(2);
  EXPECT_NEAR(qv::Run.FieldPolar, Pi / 2, 1e-6);
  qv::Run.RunMethod = kRunFieldPulse;
  qv::Run.ParamIndex = 2;
  PSSetFieldParam(1);
  EXPECT_EQ(qv::Run.PulseRiseTime, 30);
  qv::Run.RunMethod = kRunRotation;
  qv::Run.FieldPolar = 0;
  PSSetFieldParam(2);
  EXPECT_EQ(qv::Run.FieldPolar, 0);
}

// A scan of the magnetization through 0 runs (its negative start was
// refused before anything ran), and each scan's Soft Magnet takes the
// SoftMs of its Ms's sign.  Reference: a cube's demagnetizing factors are
// 4 pi / 3 each by symmetry, so in "Normal" mode a cube of relative
// permeability mu in the field H magnetizes to chi H / (1 + 4 pi chi / 3),
// chi = (mu - 1) / (4 pi), capped at |Ms|, with the sign of Ms.
TEST_F(ParamDriverTest, AMagnetizationScanThroughZeroGivesSoftMsOfEachSign) {
  ElemRec& cube = El(0, 0);
  cube.Length = cube.Width = cube.Thickness = 100;
  cube.MagnetType = kSoftMagnet;
  cube.PermMode = kPermNormal;
  cube.Permeability = 11;
  PlaceElements();
  RecalcGroupData();
  qv::Run.RunMethod = kRunSingle;
  qv::Run.FieldMag = 2, qv::Run.FieldPolar = Pi / 2, qv::Run.FieldAzim = 0;
  qv::Run.ScanCount = 5;
  qv::Run.ParamStart = -800, qv::Run.ParamEnd = 800;
  std::vector<std::pair<float, float>> seen;  // Ms, SoftMs
  float h = 0;
  onPoint = [&] {
    seen.emplace_back(El(0, 0).Ms, El(0, 0).SoftMs);
    h = El(0, 0).HApplX;
  };
  ASSERT_EQ(ApplyButton_Click(), RunEnd::Completed);
  EXPECT_TRUE(host.messages.empty());
  ASSERT_EQ(seen.size(), 5u);
  const double chi = (11 - 1) / (4 * std::numbers::pi);
  const double m = chi * h / (1 + 4 * std::numbers::pi / 3 * chi);
  ASSERT_GT(h, 0);
  for (const auto& [ms, soft] : seen) {
    const double expected = std::copysign(std::min<double>(m, std::fabs(ms)), ms);
    EXPECT_NEAR(soft, ms == 0 ? 0 : expected, 1e-3 * m) << ms;
  }
  EXPECT_LT(seen[1].second, 0);  // -400: not capped, negative
  EXPECT_EQ(host.Status(), "Ready");
}

// 32767 scans, the largest count: the run ends "Ready" after "scan 32767
// of 32767" (a 16-bit counter went on with "scan -32768 of 32767" for
// ever), and its design saves and opens again with every scan.
TEST_F(ParamDriverTest, TheLargestScanCountEndsAndItsDesignSavesAndOpensAgain) {
  qv::Run.RunMethod = kRunSingle;
  qv::Run.ParamPlotType = 1;  // the Single field
  qv::Run.ParamIndex = 0;
  qv::Run.ScanCount = 32767;
  qv::Run.ParamStart = 0, qv::Run.ParamEnd = 10;
  Grp(0).Plots[kPlotMvsH].CurveOn = 1;
  long solved = 0;
  std::string lastActivity;
  onPoint = [&] {
    ++solved;
    lastActivity = RunActivity();
  };
  ASSERT_EQ(ApplyButton_Click(), RunEnd::Completed);
  EXPECT_EQ(solved, 32767);
  EXPECT_EQ(lastActivity, ScanActivity(32767, 32767));
  EXPECT_EQ(host.Status(), "Ready");
  const DesignWriteResult w = WriteDesignFile(CaptureDesignFileData());
  ASSERT_TRUE(w.ok) << w.error;
  DesignFileData back = CaptureDesignFileData();
  ASSERT_EQ(ReadDesignFile(w.bytes, back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Surfaces.at({0, kPlotMvsH}).Surface.NumScans(), 32767);
}

// A Loop of 32767 points fills its scan to the 32767 rows a table holds;
// the saved design opens again with them (the reader's 16-bit point
// counter read the blocks after the scan as points, and the file was
// refused).
TEST_F(ParamDriverTest, AScanOfTheLargestLoopSavesAndOpensAgain) {
  qv::Run.LoopPointsSet = 32767;
  qv::Run.ScanCount = 1;
  qv::Run.ParamStart = qv::Run.ParamEnd = 800;
  Grp(0).Plots[kPlotMvsH].CurveOn = 1;
  ASSERT_EQ(ApplyButton_Click(), RunEnd::Completed);
  ASSERT_EQ(SurfaceScan(kPlotMvsH, 1).size(), 32767u);
  const DesignWriteResult w = WriteDesignFile(CaptureDesignFileData());
  ASSERT_TRUE(w.ok) << w.error;
  DesignFileData back = CaptureDesignFileData();
  ASSERT_EQ(ReadDesignFile(w.bytes, back).outcome, DesignReadOutcome::kRead);
  const SurfaceData& surface = back.Surfaces.at({0, kPlotMvsH}).Surface;
  ASSERT_EQ(surface.NumScans(), 1);
  const std::vector<SurfacePoint>& run = SurfaceScan(kPlotMvsH, 1);
  ASSERT_EQ(surface.Scan(1).size(), run.size());
  for (size_t i = 0; i < run.size(); i += 4096) {  // as written, to 7 digits
    const SurfacePoint& p = surface.Scan(1)[i];
    EXPECT_NEAR(p.x, run[i].x, 1e-6 * std::fabs(run[i].x)) << i;
    EXPECT_NEAR(p.z, run[i].z, 1e-6 * std::fabs(run[i].z)) << i;
  }
}
}  // namespace
}  // namespace qv::test
