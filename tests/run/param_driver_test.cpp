#include "run/param_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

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
};

TEST_F(ParamDriverTest, ScansStepEvenlyAndEachStartsFromTheSavedDesign) {
  qv::Run.ScanCount = 3;
  qv::Run.ParamStart = 0;
  qv::Run.ParamEnd = 10;
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Completed);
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
  EXPECT_EQ(ApplyButton_Click(), RunEnd::Stopped);
  EXPECT_EQ(MsOfScans(), (std::vector<float>{10, 20}));
  EXPECT_EQ(El(0, 0).Ms, 20);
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

}  // namespace
}  // namespace qv::test
