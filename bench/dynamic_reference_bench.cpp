// The default dynamic method against the fine integration of the tests
// (tests/support/llg_reference.h), on one film of 100 x 50 x 10 nm (Ms 800
// kA/m, g 2, 0.01 degree) at damping 1e-4 to 1 GHz/Oe:
//
// - BM_FilmSingle: a Single of 500 Oe at 45 degrees in the plane, from M
//   along +x, as Apply runs it; BM_FilmSingleReference: the fine
//   integration of the same solve.
// - BM_FilmLoop: a Loop of 41 points between +3000 and -3000 Oe along the
//   film's length (the run takes 40, 300 Oe apart), as Apply runs it;
//   BM_FilmLoopReference: the fine integration point by point.
// - BM_ArrayLoop: the 8 x 8 array of Permalloy elements (1000 x 500 x
//   20 nm, 200 nm gaps), damping 0.02 GHz/Oe, a Loop of 40 points between
//   +80 and -80 kA/m along x.
//
// Counters: field_evals, the fields of one element assembled (the fine
// integration: one per element and stage); steps, accepted time steps;
// settled, 1 when every run ended by itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "engine/dynamic_solver.h"
#include "engine/solver_hooks.h"
#include "engine/table_update.h"
#include "model/design.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "reference_device.h"
#include "results/plot_kinds.h"
#include "run/param_setup.h"
#include "run/run_commands.h"
#include "run/run_driver.h"
#include "run/sim_dialog.h"
#include "support/capped_run.h"
#include "support/llg_reference.h"

namespace qv {
namespace {

constexpr double kDampings[] = {1e-4, 1e-3, 1e-2, 0.1, 1.0};

// The film along +x, dynamic, default method at 0.01 degree, C.G.S. units.
void Film(double damping) {
  bench::EmptyDesign();
  GroupRec g;
  NewGroup(g);
  g.Title = "Film";
  g.Elements.clear();
  ElemRec e = NewElement(g);
  e.Length = 100, e.Width = 50, e.Thickness = 10;
  e.PrevLength = e.PrevWidth = e.PrevThickness = -10.0f;
  e.MagnetType = kMagnetic;
  e.Ms = 800;
  e.Mx = 1, e.My = 0, e.Mz = 0;
  e.Damping = static_cast<float>(damping);
  e.GyroRatio = 2;
  g.Elements.push_back(e);
  g.NumElems = 1;
  g.Plots[kPlotMvsH].CalcOn = 1;
  AppendGroup(ProbDef, g);
  CGSUnits = PrevCGSUnits = 1;
  HToOe = 1;
  SetCalcMethod(kCalcDynamic);
  ProbDef.IterMethod = 0;
  ProbDef.DynConvTol = 0.01f;
}

void FilmSingle(double damping) {
  Film(damping);
  Run.RunMethod = kRunSingle;
  Run.SingleHSet = 500;
  Run.SinglePolarDegSet = 90;
  Run.SingleAzimDegSet = 45;
}

void FilmLoop(double damping) {
  Film(damping);
  bench::SetLoopAlongX(41, 3000);
}

void ArrayLoop() {
  bench::EmptyDesign();
  bench::AppendDynamicArray(0.02f);
  SetCalcMethod(kCalcDynamic);
  ProbDef.IterMethod = 0;
  bench::SetLoopAlongX(40, 80);
}

// The settings accepted as the dialog's OK does.
void Accept() {
  OpenSimDialog();
  OpenParamFrame();
  SaveToBackups();
  AcceptSimDialog();
}

constexpr long kStepCap = 2000000;

// Times Apply on the design make() builds (outside the timed part).
template <class Make>
void TimeApply(benchmark::State& state, Make make) {
  InstallRunControl();
  long settled = 0, runs = 0;
  const DynamicStepCounts before = DynamicCounts;
  for (auto _ : state) {
    state.PauseTiming();
    make();
    Accept();
    state.ResumeTiming();
    const test::CappedRun run = test::ApplyCapped(kStepCap);
    settled += run.Ended() ? 1 : 0;
    ++runs;
  }
  using C = benchmark::Counter;
  state.counters["field_evals"] =
      C(static_cast<double>(DynamicCounts.fieldEvaluations - before.fieldEvaluations),
        C::kAvgIterations);
  state.counters["steps"] =
      C(static_cast<double>(DynamicCounts.acceptedSteps - before.acceptedSteps), C::kAvgIterations);
  state.counters["settled"] = C(settled == runs ? 1 : 0);
  CloseAllSurfaceWindows();
}

void BM_FilmSingle(benchmark::State& state) {
  const double d = kDampings[state.range(0)];
  TimeApply(state, [d] { FilmSingle(d); });
  state.SetLabel("damping " + std::to_string(d));
}
BENCHMARK(BM_FilmSingle)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_FilmLoop(benchmark::State& state) {
  const double d = kDampings[state.range(0)];
  TimeApply(state, [d] { FilmLoop(d); });
  state.SetLabel("damping " + std::to_string(d));
}
BENCHMARK(BM_FilmLoop)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_ArrayLoop(benchmark::State& state) { TimeApply(state, ArrayLoop); }
BENCHMARK(BM_ArrayLoop)->Unit(benchmark::kMillisecond)->Iterations(1);

// The fine integration of the same solves: the film's tables built and its
// applied field written as Apply writes them, then each point settled from
// the last.
void TimeReference(benchmark::State& state, double damping, bool loop) {
  long evaluations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    loop ? FilmLoop(damping) : FilmSingle(damping);
    Accept();
    UpdateTables();
    test::LlgReference reference;
    state.ResumeTiming();
    if (!loop) {
      const double h = 500 / std::numbers::sqrt2;
      reference.SetApplied(h, h, 0);
      benchmark::DoNotOptimize(reference.Settle());
    } else {
      // The Loop's 40 points: 2700 Oe down to -3000 and back up to 3000,
      // 300 Oe apart, as the run sets them.
      for (int i = 0; i < 40; ++i) {
        const double h = i < 20 ? 2700 - 300.0 * i : -2700 + 300.0 * (i - 20);
        reference.SetApplied(h, 0, 0);
        benchmark::DoNotOptimize(reference.Settle());
      }
    }
    evaluations += reference.Evaluations();
  }
  state.counters["field_evals"] =
      benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
  state.SetLabel("damping " + std::to_string(damping));
}

void BM_FilmSingleReference(benchmark::State& state) {
  TimeReference(state, kDampings[state.range(0)], false);
}
BENCHMARK(BM_FilmSingleReference)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_FilmLoopReference(benchmark::State& state) {
  TimeReference(state, kDampings[state.range(0)], true);
}
BENCHMARK(BM_FilmLoopReference)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qv
