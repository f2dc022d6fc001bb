// The judgement of rest and the event pumps of a dynamic solve on square
// arrays of Permalloy films (1000 x 500 x 20 nm, 200 nm gaps, damping
// 0.02 GHz/Oe) of 8 x 8, 14 x 14 and 30 x 30 elements:
//
// - BM_JudgeRestNearRest: one judgement at 5 degrees with every element
//   along +x in 10 kA/m along x (each film up to 30 mrad off its rest by
//   its neighbours' fields): the coupled Newton solve.
// - BM_JudgeRestFar: one judgement with the elements at random directions:
//   the cheap first test.
// - BM_DissipativeStep, BM_FieldEvaluation: the step bound of the pair and
//   one field evaluation of every element, for scale.
// - BM_DefaultMethodSteps: 20 accepted steps of a default-method Single
//   from random directions in 10 kA/m; counters: ms_per_step, the gap to
//   the first event pump (first_gap_ms: the first step with its set-up) and
//   the longest gap between two pumps after it (max_pump_gap_ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "engine/dynamic_solver.h"
#include "engine/llg_integrator.h"
#include "engine/rest_judgement.h"
#include "engine/run_control.h"
#include "engine/table_update.h"
#include "model/design.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "pump_gaps.h"
#include "reference_device.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

// An n x n array in one group, absolute origins, in 10 kA/m (Oe) along x.
void Array(int n, bool random) {
  bench::EmptyDesign();
  GroupRec g;
  NewGroup(g);
  g.Elements.clear();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, 1);
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n; ++col) {
      ElemRec e = NewElement(g);
      e.Length = 1000, e.Width = 500, e.Thickness = 20;
      e.PrevLength = e.PrevWidth = e.PrevThickness = -10.0f;
      e.MagnetType = kMagnetic;
      e.Ms = 800;
      e.Damping = 0.02f;
      e.GyroRatio = 2;
      e.Mx = 1, e.My = 0, e.Mz = 0;
      if (random) {
        const double z = 2 * u(rng) - 1, a = 2 * 3.14159265 * u(rng), r = std::sqrt(1 - z * z);
        e.Mx = static_cast<float>(r * std::cos(a));
        e.My = static_cast<float>(r * std::sin(a));
        e.Mz = static_cast<float>(z);
      }
      e.RelX = e.RelY = e.RelZ = 0;
      g.Elements.push_back(e);
    }
  }
  g.NumElems = static_cast<int16_t>(n * n);
  AppendGroup(ProbDef, g);
  // Place every element at its cell (absolute origins).
  for (int k = 0; k < n * n; ++k) {
    ElemRec& e = ProbDef.Groups[0].Elements[static_cast<std::size_t>(k)];
    e.AbsX = static_cast<float>((k % n) * 1200);
    e.AbsY = static_cast<float>((k / n) * 700);
    e.AbsZ = 0;
    e.HApplX = static_cast<float>(10 * 4 * 3.14159265);
    e.HApplY = e.HApplZ = 0;
  }
  GeometryChanged = -1;
  UpdateTables();
  for (const MovingElement& m : MovingElements()) AssembleDynamicField(*m.e);
}

void BM_JudgeRestNearRest(benchmark::State& state) {
  test::FakeHost host;
  PumpDueUs = kPumpDueUs;  // the program's own pumps when due
  Array(static_cast<int>(state.range(0)), false);
  const std::vector<MovingElement> moving = MovingElements();
  // The first call builds the judgement's arrays (and touches their memory
  // first): the timed calls find them built, as the steps of a solve do.
  RestVerdict v = JudgeRest(moving, 5 * 3.14159265 / 180);
  for (auto _ : state) v = JudgeRest(moving, 5 * 3.14159265 / 180);
  state.counters["at_rest"] = v.atRest ? 1 : 0;
  state.counters["distance_mrad"] = 1e3 * v.distance;
}
BENCHMARK(BM_JudgeRestNearRest)
    ->ArgName("n")
    ->Arg(8)
    ->Arg(14)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond);

void BM_JudgeRestFar(benchmark::State& state) {
  test::FakeHost host;
  PumpDueUs = kPumpDueUs;  // the program's own pumps when due
  Array(static_cast<int>(state.range(0)), true);
  const std::vector<MovingElement> moving = MovingElements();
  for (auto _ : state) benchmark::DoNotOptimize(JudgeRest(moving, 0.01 * 3.14159265 / 180));
}
BENCHMARK(BM_JudgeRestFar)->ArgName("n")->Arg(8)->Arg(14)->Arg(30)->Unit(benchmark::kMillisecond);

void BM_DissipativeStep(benchmark::State& state) {
  test::FakeHost host;
  PumpDueUs = kPumpDueUs;  // the program's own pumps when due
  Array(static_cast<int>(state.range(0)), true);
  const std::vector<MovingElement> moving = MovingElements();
  for (auto _ : state) benchmark::DoNotOptimize(DissipativeStep(moving, 1.0));
}
BENCHMARK(BM_DissipativeStep)
    ->ArgName("n")
    ->Arg(8)
    ->Arg(14)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond);

// One field evaluation of every moving element, for scale.
void BM_FieldEvaluation(benchmark::State& state) {
  test::FakeHost host;
  PumpDueUs = kPumpDueUs;  // the program's own pumps when due
  Array(static_cast<int>(state.range(0)), true);
  const std::vector<MovingElement> moving = MovingElements();
  for (auto _ : state) {
    for (const MovingElement& m : moving) AssembleDynamicField(*m.e);
  }
}
BENCHMARK(BM_FieldEvaluation)
    ->ArgName("n")
    ->Arg(8)
    ->Arg(14)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond);

void BM_DefaultMethodSteps(benchmark::State& state) {
  double perStep = 0;
  bench::PumpGaps gaps;
  for (auto _ : state) {
    state.PauseTiming();
    Array(static_cast<int>(state.range(0)), true);
    ProbDef.IterMethod = 0;
    ProbDef.DynConvTol = 0.01f;
    test::FakeHost host;
    PumpDueUs = kPumpDueUs;  // the program's own pumps when due
    gaps.Watch(host);
    long steps = 0;
    SolverCalls.DrawDevice = [&] {
      if (++steps >= 20) RunState = kStopRequested;
    };
    state.ResumeTiming();
    gaps.Start();
    const Clock::time_point t0 = Clock::now();
    RunDynamicCalc();
    perStep = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() /
              static_cast<double>(std::max(steps, 1L));
    state.PauseTiming();
    RunState = kIdle;
    SolverCalls = SolverHooks{};
    state.ResumeTiming();
  }
  state.counters["ms_per_step"] = perStep;
  state.counters["max_pump_gap_ms"] = gaps.longest;
  state.counters["first_gap_ms"] = gaps.first;
}
BENCHMARK(BM_DefaultMethodSteps)
    ->ArgName("n")
    ->Arg(8)
    ->Arg(14)
    ->Arg(30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace qv
