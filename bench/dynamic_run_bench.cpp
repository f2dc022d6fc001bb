// Whole dynamic runs of the fixture designs as Apply runs them (run
// driver, dynamic solver, table updates, motion and time tables), with
// the design's user-defined time step set to 0.01 ns (as stored), 0.05,
// 0.1, 0.3 and 1 ns, and 1000 ns: small_v10.zel (a Loop of two elements)
// and parametric_v10.zel (its two scans).  Steps the frozen field cannot
// follow are integrated in sub-steps: these runs time them.  The design is
// opened afresh outside the timed part of every iteration; the counters
// give the accepted time steps, the norm-rejected attempts and the steps
// integrated in sub-steps per run.
//
// BM_DefaultMethodRun: the default (adaptive) method on the damped
// element of small_v10.zel as a Single at the convergence tolerances 0.01,
// 0.05 and 1 degree, and older_v10.zel as stored (its default method, a
// Loop).  A run that has not ended after kStepCap accepted time steps is
// stopped there; the counters give the accepted steps, whether the run
// ended by itself (settled 1) and the simulated time (ns).
//
// BM_ShortPulse: small_v10.zel as a Field Pulse of 50 points whose rise and
// fall last 1e-9 ns, far shorter than its stored 0.01 ns user step, on the
// user-defined method (range 1) and on the default one (range 0): the pulse
// bounds the steps only where its field changes.  The counters as above,
// the pair's steps within user steps too.
//
// BM_StrongPulse: the same design as a Field Pulse of 7.9E+07 kA/m in
// 0.01 ns user steps, 30 to 300 points: the cost of a step of the pair
// where the field holds every step short (us_per_sub_step).
//
// BM_NearlyUndamped: small_v10.zel as a Single with every element's damping
// set to 2e-2, 1e-3, 1e-4, 1e-5, 1e-7 or 1e-9 GHz/Oe (range 0 to 5), on the
// default method at 0.05 degree capped as above, and without damping on
// 0.1 ns user steps for 100 ns (range 6): the cost of steps that damp no
// precession faster than a tenth of its damping.  steps_per_ns gives the
// accepted steps (the pair's steps on the user method) per simulated ns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "app/design_commands.h"
#include "engine/dynamic_solver.h"
#include "engine/sim_time.h"
#include "engine/solver_hooks.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "run/param_setup.h"
#include "run/run_commands.h"
#include "run/sim_dialog.h"
#include "support/capped_run.h"

namespace qv {
namespace {

const char* const kDesigns[] = {"small_v10.zel", "parametric_v10.zel"};

// Opens the fixture as File Open does, changes its settings by set(), and
// accepts the run settings as the simulation dialog's OK does.
bool OpenAndSet(const char* name, const std::function<void()>& set) {
  CloseAllSurfaceWindows();
  DesignPath = std::string(QV_FIXTURES_DIR) + "/design/" + name;
  if (!OpenFileProc().MainPartRead()) return false;
  SetCalcMethod(ProbDef.CalcMethod);
  set();
  OpenSimDialog();
  OpenParamFrame();
  SaveToBackups();
  AcceptSimDialog();
  return true;
}

// The fixture with the user time step `stepNs`.
bool OpenWithStep(const char* name, float stepNs) {
  return OpenAndSet(name, [stepNs] {
    ProbDef.IterMethod = 1;
    ProbDef.TimeStepNs = stepNs;
  });
}

// range(0): the design; range(1): the user time step in ps.
void BM_DynamicRunUserStep(benchmark::State& state) {
  const char* name = kDesigns[state.range(0)];
  const float stepNs = static_cast<float>(state.range(1)) / 1000.0f;
  InstallRunControl();
  const DynamicStepCounts before = DynamicCounts;
  for (auto _ : state) {
    state.PauseTiming();
    if (!OpenWithStep(name, stepNs)) {
      state.SkipWithError("the fixture cannot be read");
      break;
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(ApplyButton_Click());
  }
  state.SetLabel(name);
  state.counters["steps"] =
      benchmark::Counter(static_cast<double>(DynamicCounts.acceptedSteps - before.acceptedSteps),
                         benchmark::Counter::kAvgIterations);
  state.counters["error_rejections"] = benchmark::Counter(
      static_cast<double>(DynamicCounts.errorRejections - before.errorRejections),
      benchmark::Counter::kAvgIterations);
  state.counters["sub_steps"] =
      benchmark::Counter(static_cast<double>(DynamicCounts.subSteps - before.subSteps),
                         benchmark::Counter::kAvgIterations);
  CloseAllSurfaceWindows();
}
BENCHMARK(BM_DynamicRunUserStep)
    ->ArgNames({"design", "step_ps"})
    ->ArgsProduct({{0, 1}, {10, 50, 100, 300, 1000, 1000000}})
    ->Unit(benchmark::kMillisecond);

constexpr long kStepCap = 100000;

// The capped runs of one benchmark: accepted steps, runs that ended by
// themselves, simulated time (ns).
struct CappedTally {
  long steps = 0, settled = 0;
  double simTime = 0;

  // Apply, timed, stopped after kStepCap accepted steps.
  void Run(benchmark::State& state) {
    state.ResumeTiming();
    const test::CappedRun run = test::ApplyCapped(kStepCap);
    state.PauseTiming();
    steps += run.steps;
    settled += run.capped ? 0 : 1;
    simTime += SimTime;
    state.ResumeTiming();
  }

  void Report(benchmark::State& state) const {
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.counters["settled"] =
        benchmark::Counter(static_cast<double>(settled), benchmark::Counter::kAvgIterations);
    state.counters["sim_ns"] = benchmark::Counter(simTime, benchmark::Counter::kAvgIterations);
  }
};

// range(0): 0, 1, 2 small_v10.zel as a default-method Single at 0.01,
// 0.05 and 1 degree; 3 older_v10.zel as stored.
void BM_DefaultMethodRun(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const float tolerances[] = {0.01f, 0.05f, 1.0f};
  InstallRunControl();
  CappedTally tally;
  for (auto _ : state) {
    state.PauseTiming();
    const bool opened = OpenAndSet(which < 3 ? "small_v10.zel" : "older_v10.zel", [&] {
      if (which >= 3) return;
      ProbDef.IterMethod = 0;
      ProbDef.DynConvTol = tolerances[which];
      Run.RunMethod = kRunSingle;
    });
    if (!opened) {
      state.SkipWithError("the fixture cannot be read");
      break;
    }
    tally.Run(state);
  }
  const char* labels[] = {"small_v10 Single 0.01 deg", "small_v10 Single 0.05 deg",
                          "small_v10 Single 1 deg", "older_v10 Loop"};
  state.SetLabel(labels[which]);
  tally.Report(state);
  CloseAllSurfaceWindows();
}
BENCHMARK(BM_DefaultMethodRun)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ShortPulse(benchmark::State& state) {
  const bool user = state.range(0) == 1;
  InstallRunControl();
  const DynamicStepCounts before = DynamicCounts;
  CappedTally tally;
  for (auto _ : state) {
    state.PauseTiming();
    const bool opened = OpenAndSet("small_v10.zel", [user] {
      ProbDef.IterMethod = user ? 1 : 0;
      Run.RunMethod = kRunFieldPulse;
      Run.PulseRiseTime = 1e-9f;
      Run.PulseFallTime = 1e-9f;
      Run.PulsePoints = 50;
    });
    if (!opened) {
      state.SkipWithError("the fixture cannot be read");
      break;
    }
    tally.Run(state);
  }
  state.SetLabel(user ? "small_v10 pulse, 0.01 ns user steps" : "small_v10 pulse, default method");
  tally.Report(state);
  state.counters["sub_steps"] =
      benchmark::Counter(static_cast<double>(DynamicCounts.subSteps - before.subSteps),
                         benchmark::Counter::kAvgIterations);
  CloseAllSurfaceWindows();
}
BENCHMARK(BM_ShortPulse)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

// small_v10.zel as a Field Pulse of 7.9E+07 kA/m (1, 1 and 1 ns) in 0.01 ns
// user steps, of 30, 100 and 300 points: the field turns each element about
// 1e7 radians a nanosecond, so that every step of the pair is short and
// its cost should be that of its fields; us_per_sub_step says what it is.
void BM_StrongPulse(benchmark::State& state) {
  const auto points = static_cast<int16_t>(state.range(0));
  InstallRunControl();
  const DynamicStepCounts before = DynamicCounts;
  CappedTally tally;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool opened = OpenAndSet("small_v10.zel", [points] {
      ProbDef.IterMethod = 1;
      ProbDef.TimeStepNs = 0.01f;
      ProbDef.MaxTimeNs = 1e6f;
      Run.RunMethod = kRunFieldPulse;
      Run.PulseAmplitude = 7.9e7f;
      Run.PulseRiseTime = Run.PulsePeakTime = Run.PulseFallTime = 1;
      Run.PulsePoints = points;
    });
    if (!opened) {
      state.SkipWithError("the fixture cannot be read");
      break;
    }
    const auto start = std::chrono::steady_clock::now();
    tally.Run(state);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  tally.Report(state);
  const auto subSteps = static_cast<double>(DynamicCounts.subSteps - before.subSteps);
  state.counters["sub_steps"] = subSteps;
  state.counters["us_per_sub_step"] = subSteps > 0 ? 1e6 * seconds / subSteps : 0;
  CloseAllSurfaceWindows();
}
BENCHMARK(BM_StrongPulse)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NearlyUndamped(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  const float dampings[] = {2e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-7f, 1e-9f, 0.0f};
  const bool user = which == 6;
  InstallRunControl();
  const DynamicStepCounts before = DynamicCounts;
  CappedTally tally;
  for (auto _ : state) {
    state.PauseTiming();
    const bool opened = OpenAndSet("small_v10.zel", [&] {
      ProbDef.IterMethod = user ? 1 : 0;
      ProbDef.DynConvTol = 0.05f;
      ProbDef.TimeStepNs = 0.1f;
      ProbDef.MaxTimeNs = 100;
      Run.RunMethod = kRunSingle;
      for (GroupRec& g : ProbDef.Groups) {
        for (ElemRec& e : g.Elements) {
          if (e.Damping > 0) e.Damping = dampings[which];
        }
      }
    });
    if (!opened) {
      state.SkipWithError("the fixture cannot be read");
      break;
    }
    tally.Run(state);
  }
  char label[64];
  std::snprintf(label, sizeof label, "small_v10 Single, damping %g%s",
                static_cast<double>(dampings[which]), user ? ", 0.1 ns user steps" : "");
  state.SetLabel(label);
  tally.Report(state);
  const auto subSteps = static_cast<double>(DynamicCounts.subSteps - before.subSteps);
  const double steps = user ? subSteps : static_cast<double>(tally.steps);
  state.counters["steps_per_ns"] = tally.simTime > 0 ? steps / tally.simTime : 0;
  CloseAllSurfaceWindows();
}
BENCHMARK(BM_NearlyUndamped)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qv
