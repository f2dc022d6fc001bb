// The start of a dynamic run: the time from the call of the dynamic solver
// to its first accepted time step, on a small Single (one 100 x 50 x 5 nm
// film of Ms 800 kA/m, damping 0.02, started 30 degrees off its easy axis
// in no field, its tables built beforehand), on the default method (range
// 0) and the user-defined one (range 1, 0.01 ns steps).  The solve is
// stopped at that step.  first_ms is the benchmark's first start (for the
// benchmark run first, the first start in the process: what a run started
// after the program opened waits), the timed figure the mean of the starts
// after it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "engine/dynamic_solver.h"
#include "engine/solver_hooks.h"
#include "engine/table_update.h"
#include "model/design.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

void BuildFilm(int16_t method) {
  ResetProgramState();
  ProbDef.NumGroups = 1;
  ProbDef.Groups.assign(1, GroupRec{});
  GroupRec& g = ProbDef.Groups[0];
  g.NumElems = 1;
  g.Elements.assign(1, ElementStartValues());  // Magnetic, Ms 800 kA/m, g 2
  ElemRec& e = g.Elements[0];
  e.Length = 100, e.Width = 50, e.Thickness = 5;
  e.Mx = static_cast<float>(std::cos(0.5236)), e.My = static_cast<float>(std::sin(0.5236));
  e.Mz = 0;
  e.Damping = 0.02f;
  ProbDef.DynConvTol = 0.01f;
  ProbDef.IterMethod = method;
  ProbDef.TimeStepNs = 0.01f;
  ProbDef.MaxTimeNs = 100;
  Run.RunMethod = kRunSingle;
  UpdateTables();
  SimTime = 0;
}

// Seconds from the call to the first accepted time step.
double TimeToFirstStep() {
  Clock::time_point first{};
  SolverCalls.DrawDevice = [&] {
    if (first == Clock::time_point{}) first = Clock::now();
    RunState = kStopRequested;
  };
  RunState = kRunning;
  const Clock::time_point start = Clock::now();
  RunDynamicCalc();
  RunState = kIdle;
  SolverCalls.DrawDevice = nullptr;
  return std::chrono::duration<double>(first - start).count();
}

void BM_DynamicRunStart(benchmark::State& state) {
  const auto method = static_cast<int16_t>(state.range(0));
  BuildFilm(method);
  state.counters["first_ms"] = 1e3 * TimeToFirstStep();
  for (auto _ : state) {
    BuildFilm(method);
    state.SetIterationTime(TimeToFirstStep());
  }
  state.SetLabel(method == 0 ? "default method" : "user-defined method, 0.01 ns steps");
}
BENCHMARK(BM_DynamicRunStart)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
}  // namespace qv
