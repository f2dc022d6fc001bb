// Dynamic solves to rest whose end tests/engine/dynamic_rest_table_test.cpp
// holds to the fine integration, timed.  Every solve is capped by a count
// of its accepted steps (each one DrawDevice), so that it ends even where
// the engine would run on: the counter `capped` counts the solves the cap
// stopped (0 when every one ended by itself), `converged` those that ended
// at rest (the others reached the user-defined time limit or the cap),
// `steps` the accepted steps, `sim_ns` the simulated time at the end,
// `ms_per_step` the time of a step.
//
// - BM_UnequalChain/start/user: 65 prisms 30 x 15 x 5 nm touching along x,
//   Ms alternating 800 and 1200 kA/m, exchange-coupled to each neighbour by
//   100 Oe both ways, damping 0.02 GHz/Oe: every element on +y in no field
//   (start 0, a saddle with no torque), against 3000 Oe along +x (1), or
//   from seeded directions in 450 Oe along x (2); the default method at 1
//   degree (user 0) or the user-defined one, 0.02 ns steps up to 10 ns
//   (user 1).  Capped at kChainCap steps.
// - BM_SquareFilmLoop/user: a 100 x 100 x 5 nm film (every in-plane
//   direction a rest in no field) in a 20-point Loop of +-100 Oe along x,
//   the points driven as the run control drives them (two of them exactly
//   0 Oe); the default method at 0.01 degree or the user-defined one
//   (0.05 ns steps up to 100 ns a point).  Each point capped at kPointCap.
// - BM_ArrayPumpGap/start/user: the 30 x 30 array of rest_judgement_bench
//   (1000 x 500 x 20 nm films, 200 nm gaps, damping 0.02) in 10 kA/m along
//   x, from +x (start 0, near rest: the judgement's coupled solve at every
//   step) or from seeded directions (1), by either method (the user one:
//   0.01 ns steps up to 2 ns), with the program's pumps by the clock;
//   counters max_pump_gap_ms (the longest time between two event pumps
//   after the first) and first_gap_ms (the first step with its set-up).
//   Capped at kArrayCap steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/run_control.h"
#include "engine/sim_time.h"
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

constexpr long kChainCap = 5000;
constexpr long kPointCap = 20000;
constexpr long kArrayCap = 60;

// A Magnetic element of edges (L, W, T) nm at the absolute origin (x, y,
// 0) nm, Ms kA/m, damping 0.02 GHz/Oe, g 2, along (mx, my, mz).
ElemRec Element(const GroupRec& g, float L, float W, float T, float x, float y, float ms,
                float mx, float my, float mz) {
  ElemRec e = NewElement(g);
  bench::SetPermalloy(e, L, W, T);
  e.Ms = ms;
  e.Damping = 0.02f;
  e.GyroRatio = 2;
  e.Mx = mx, e.My = my, e.Mz = mz;
  e.RelX = e.RelY = e.RelZ = 0;
  e.AbsX = x, e.AbsY = y, e.AbsZ = 0;
  return e;
}

// The design's one group with its elements, tables built.
void Install(GroupRec& g) {
  g.NumElems = static_cast<int16_t>(g.Elements.size());
  AppendGroup(ProbDef, g);
  CalcAllXCOverlaps();
  GeometryChanged = -1;
  UpdateTables();
}

void ApplyField(double hx) {
  for (ElemRec& e : ProbDef.Groups[0].Elements) {
    e.HApplX = static_cast<float>(hx);
    e.HApplY = e.HApplZ = 0;
  }
}

void SetMethod(bool user, float tolDeg, float stepNs, float maxNs) {
  ProbDef.IterMethod = user ? 1 : 0;
  ProbDef.DynConvTol = tolDeg;
  ProbDef.TimeStepNs = stepNs;
  ProbDef.MaxTimeNs = maxNs;
}

// Tallies of the capped solves of one benchmark.
struct Tally {
  long steps = 0, capped = 0, converged = 0;
  double seconds = 0, simNs = 0;

  // One solve, timed, stopped after cap accepted steps.
  void Solve(long cap) {
    long n = 0;
    bool stopped = false;
    SolverCalls.DrawDevice = [&] {
      if (++n >= cap && !stopped) stopped = true, RunState = kStopRequested;
    };
    const Clock::time_point start = Clock::now();
    converged += RunDynamicCalc() == SolveOutcome::Converged ? 1 : 0;
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    SolverCalls.DrawDevice = nullptr;
    RunState = kIdle;
    TakeHaltStatus();
    steps += n;
    capped += stopped ? 1 : 0;
    simNs = SimTime;
  }

  void Report(benchmark::State& state) const {
    using C = benchmark::Counter;
    state.counters["steps"] = C(static_cast<double>(steps), C::kAvgIterations);
    state.counters["capped"] = C(static_cast<double>(capped), C::kAvgIterations);
    state.counters["converged"] = C(static_cast<double>(converged), C::kAvgIterations);
    state.counters["sim_ns"] = C(simNs);
    if (steps > 0) state.counters["ms_per_step"] = C(1e3 * seconds / static_cast<double>(steps));
  }
};

// A direction drawn by integer arithmetic alone (z in thousandths, whole
// degrees about z), the same on every machine.
void SeededDirection(std::mt19937& rng, float m[3]) {
  const double z = static_cast<int>(rng() % 2001) / 1000.0 - 1;
  const double a = static_cast<int>(rng() % 360) * 3.14159265358979 / 180;
  const double r = std::sqrt(1 - z * z);
  m[0] = static_cast<float>(r * std::cos(a));
  m[1] = static_cast<float>(r * std::sin(a));
  m[2] = static_cast<float>(z);
}

// The chain of 65 prisms from the start of range(0).
void MakeChain(int start) {
  bench::EmptyDesign();
  GroupRec g;
  NewGroup(g);
  g.Elements.clear();
  std::mt19937 rng(9201);
  for (int i = 0; i < 65; ++i) {
    float m[3] = {0, 1, 0};
    if (start == 1) m[0] = -1, m[1] = 0;
    if (start == 2) SeededDirection(rng, m);
    ElemRec e = Element(g, 30, 15, 5, 30.0f * static_cast<float>(i), 0, i % 2 == 0 ? 800 : 1200,
                        m[0], m[1], m[2]);
    OneBasedResize(e.XCouplings, i == 0 || i == 64 ? 1 : 2);
    for (int k : {i - 1, i + 1}) {
      if (k < 0 || k > 64) continue;
      ++e.NumXC;
      XCouplingRec& c = e.XCouplings[static_cast<std::size_t>(e.NumXC)];
      c = NewXCoupling(static_cast<int16_t>(k), 0);
      c.Field = 100;
      c.Plane = kPlaneYZ;
    }
    g.Elements.push_back(e);
  }
  Install(g);
  ApplyField(start == 0 ? 0.0 : start == 1 ? 3000.0 : 450.0);
}

void BM_UnequalChain(benchmark::State& state) {
  const int start = static_cast<int>(state.range(0));
  const bool user = state.range(1) != 0;
  test::FakeHost host;
  Tally tally;
  for (auto _ : state) {
    state.PauseTiming();
    MakeChain(start);
    SetMethod(user, 1, 0.02f, 10);
    state.ResumeTiming();
    tally.Solve(kChainCap);
  }
  tally.Report(state);
  const char* const starts[] = {"on +y", "against 3000 Oe", "seeded in 450 Oe"};
  state.SetLabel(std::string("65 prisms ") + starts[start] + (user ? ", user method" : ""));
}
BENCHMARK(BM_UnequalChain)
    ->ArgNames({"start", "user"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_SquareFilmLoop(benchmark::State& state) {
  const bool user = state.range(0) != 0;
  test::FakeHost host;
  Tally tally;
  for (auto _ : state) {
    state.PauseTiming();
    bench::EmptyDesign();
    GroupRec g;
    NewGroup(g);
    g.Elements.clear();
    g.Elements.push_back(Element(g, 100, 100, 5, 0, 0, 800, 1, 0, 0));
    Install(g);
    SetMethod(user, user ? 0.1f : 0.01f, 0.05f, 100);
    state.ResumeTiming();
    // The run control's Loop: from +100 Oe down in steps of 20 Oe and back.
    float H = 100, dir = -1;
    for (int b = 1; b <= 20; ++b) {
      if (b > 10) dir = 1;
      H = H + dir * 20;
      ApplyField(H);
      tally.Solve(kPointCap);
    }
  }
  tally.Report(state);
  state.SetLabel(user ? "user method" : "default method");
}
BENCHMARK(BM_SquareFilmLoop)->ArgName("user")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The 30 x 30 array of rest_judgement_bench, from +x or seeded directions.
void MakeArray(bool random) {
  bench::EmptyDesign();
  GroupRec g;
  NewGroup(g);
  g.Elements.clear();
  std::mt19937 rng(7);
  for (int k = 0; k < 900; ++k) {
    float m[3] = {1, 0, 0};
    if (random) SeededDirection(rng, m);
    g.Elements.push_back(Element(g, 1000, 500, 20, static_cast<float>((k % 30) * 1200),
                                 static_cast<float>((k / 30) * 700), 800, m[0], m[1], m[2]));
  }
  Install(g);
  ApplyField(10 * 4 * 3.14159265358979);
}

void BM_ArrayPumpGap(benchmark::State& state) {
  const bool random = state.range(0) != 0;
  const bool user = state.range(1) != 0;
  bench::PumpGaps gaps;
  Tally tally;
  for (auto _ : state) {
    state.PauseTiming();
    test::FakeHost host;
    PumpDueUs = kPumpDueUs;  // the program's own pumps when due
    MakeArray(random);
    SetMethod(user, 0.01f, 0.01f, 2);
    gaps.Watch(host);
    state.ResumeTiming();
    gaps.Start();
    tally.Solve(kArrayCap);
  }
  tally.Report(state);
  state.counters["max_pump_gap_ms"] = gaps.longest;
  state.counters["first_gap_ms"] = gaps.first;
  state.SetLabel(std::string("900 films ") + (random ? "from seeded directions" : "from +x") +
                 (user ? ", user method" : ""));
}
BENCHMARK(BM_ArrayPumpGap)
    ->ArgNames({"start", "user"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace qv
