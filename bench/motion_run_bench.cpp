// Whole static Single runs with device motion as Apply runs them (run
// driver, static solver, table updates, the motion tail), side by side in
// one run.  The device: 50 Magnetic Permalloy elements of 60 x 30 x 10 nm
// (18 x 9 x 3 samples each) in one plane, a 10 x 5 array with 20 nm gaps,
// current axes along x.  Each run opens the design afresh (made in memory,
// written as File Save writes it and read as File Open reads it, the memo
// emptied and nothing noted), outside the timed part.
//
// BM_MovingGroupRun: the 50 elements in one group that moves rigidly along
// +x in `steps` steps of 1 nm (0: the default leg, no motion).  A rigid
// move changes no pair's relative geometry, so after the first build a
// step computes no interaction entry and no current kernel.
//
// BM_TwoGroupRun: the first `moving` elements in running order form a
// group that moves 20 steps of 1 nm along +x, the other 50 - moving a group
// that stays: a step computes the interaction entries of the pairs across
// the groups (straddling_pairs = 2 moving (50 - moving)) and keeps the rest.
//
// mode: 0 the plain single-threaded build (no memo, as the reference for
// bit-identity), 1 one thread (the program's build on one thread), 2 all
// cores sharing identical entries.
// Counters: base_ms = the same design's run without motion (untimed, beside
// every timed run); ratio = run time / base_ms; per_step_ms = (run time -
// base_ms) / steps; entries_per_step and kernels_per_step = interaction
// entries and current kernels computed per step (any thread), beyond those
// of the run without motion.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/design_commands.h"
#include "engine/built_entries.h"
#include "engine/design_access.h"
#include "engine/device_preprocess.h"
#include "engine/parallel_tables.h"
#include "engine/table_memo.h"
#include "engine/run_control.h"
#include "made_designs.h"
#include "model/design_file.h"
#include "model/program_state.h"
#include "run/run_commands.h"

namespace qv {
namespace {

constexpr int kElements = 50;
constexpr int kColumns = 10;
constexpr float kL = 60, kW = 30, kT = 10, kGap = 20;  // nm

// The array in two groups: elements 0 .. moving - 1 in the first (which
// moves `steps` steps of 1 nm along +x), the rest in the second (which
// stays); moving = 50 makes one group.
void MakeDevice(int moving, int steps) {
  bench::NewDesignOfGroups(moving < kElements ? 2 : 1);
  if (steps > 0) {
    MotionLegRec& leg = ProbDef.Groups[0].Legs[0];
    leg.Azim = 0;
    leg.Polar = 90;
    leg.Magnitude = 1;  // nm per step
    leg.NumSteps = static_cast<int16_t>(steps);
  }
  // Relative origins from the places: each element steps from the
  // previous one's corner, back down by its thickness (elements stack
  // along z).
  float X = 0, Y = 0, Z = 0;
  for (int i = 0; i < kElements; ++i) {
    GroupRec& g = ProbDef.Groups[i < moving ? 0 : 1];
    ElemRec e = NewElement(g);
    bench::SetPermalloy(e, kL, kW, kT);
    const float x = static_cast<float>(i % kColumns) * (kL + kGap);
    const float y = static_cast<float>(i / kColumns) * (kW + kGap);
    e.RelX = x - X;
    e.RelY = y - Y;
    e.RelZ = 0 - Z;
    X = x, Y = y, Z = kT;
    g.Elements.push_back(e);
    g.NumElems = static_cast<int16_t>(g.Elements.size());
  }
  ProbDef.CalcMethod = kCalcStatic;
  Run.RunMethod = kRunSingle;
  Run.SingleHSet = 10;  // kA/m along x
  Run.SingleAzimDegSet = 0;
  Run.SinglePolarDegSet = 90;
}

// Makes the device, saves it in memory and opens it as File Open does.
bool OpenDevice(int moving, int steps) {
  MakeDevice(moving, steps);
  GeometryChanged = -1;
  PlaceElements();
  RecalcGroupData();
  const DesignWriteResult written = WriteDesignFile(CaptureDesignFileData());
  if (!written.ok) return false;
  DesignFileData data = CaptureDesignFileData();
  const DesignReadResult read = ReadDesignFile(written.bytes, data);
  if (!read.MainPartRead()) return false;
  OpenReadDesign("", data, read);
  return true;
}

void SetMode(int mode) {
  TableSpeed = TableSpeedSettings{};
  TableSpeed.enabled = mode != 0;
  TableSpeed.threads = mode == 1 ? 1 : 0;
}

// What one run computed: interaction entries and current kernels, on this
// thread and on the workers (memo hits counted once, where computed).
struct Computed {
  long entries = 0, kernels = 0;
};
Computed ComputedSoFar() {
  return {TableCounts.interactionEntries - SpeedCounts.interactionsReused +
              SpeedCounts.interactionsComputed,
          TableCounts.currentKernels - SpeedCounts.kernelsReused + SpeedCounts.kernelsComputed};
}

using Clock = std::chrono::steady_clock;

// Opens the design afresh (memo emptied, nothing noted) and runs it by
// Apply; the run's wall time (ms) and what it computed.
double RunOnce(int moving, int steps, Computed& computed, bool& ok) {
  ClearTableMemo();
  ForgetBuiltEntries();
  ok = OpenDevice(moving, steps);
  if (!ok) return 0;
  const Computed before = ComputedSoFar();
  const Clock::time_point t0 = Clock::now();
  benchmark::DoNotOptimize(ApplyButton_Click());
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  const Computed after = ComputedSoFar();
  computed = {after.entries - before.entries, after.kernels - before.kernels};
  return ms;
}

// Times the run with `steps` motion steps; beside each, untimed, the same
// design without motion (base_ms), so that the counters compare them.
void TimeRuns(benchmark::State& state, int moving, int steps) {
  SetMode(static_cast<int>(state.range(1)));
  InstallRunControl();
  double base = 0, run = 0;
  Computed first, all;
  for (auto _ : state) {
    state.PauseTiming();
    bool ok = false;
    base += RunOnce(moving, 0, first, ok);
    if (ok) {
      state.ResumeTiming();
      run += RunOnce(moving, steps, all, ok);
      state.PauseTiming();
    }
    if (!ok) {
      state.SkipWithError("the design cannot be written and opened");
      break;
    }
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["base_ms"] = base / runs;
  state.counters["ratio"] = base > 0 ? run / base : 0;
  if (steps > 0) {
    state.counters["per_step_ms"] = (run - base) / runs / steps;
    state.counters["entries_per_step"] =
        static_cast<double>(all.entries - first.entries) / steps;
    state.counters["kernels_per_step"] =
        static_cast<double>(all.kernels - first.kernels) / steps;
  }
  TableSpeed = TableSpeedSettings{};
}

void BM_MovingGroupRun(benchmark::State& state) {
  TimeRuns(state, kElements, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_MovingGroupRun)
    ->ArgNames({"steps", "mode"})
    ->ArgsProduct({{0, 200}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TwoGroupRun(benchmark::State& state) {
  const int moving = static_cast<int>(state.range(0));
  TimeRuns(state, moving, 20);
  state.counters["straddling_pairs"] = 2.0 * moving * (kElements - moving);
}
BENCHMARK(BM_TwoGroupRun)
    ->ArgNames({"moving", "mode"})
    ->ArgsProduct({{1, 5, 10, 25}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qv
