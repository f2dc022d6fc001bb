// Many moving elements in the dynamic solver: arrays of 64 (8 x 8), 200
// (20 x 10) and 900 (30 x 30) Permalloy films of 200 x 100 x 10 nm with
// 50 nm gaps in one plane, damping 0.02 GHz/Oe, g 2, a Loop of 40 points
// between +80 and -80 kA/m along x, as Apply runs it:
//
// - BM_ArrayLoop/n/dynamic:1: the default dynamic method; dynamic:0 the
//   static method on the same design, side by side; dynamic:2 the
//   user-defined method with steps of 0.01 ns up to 2 ns a point.  The tables are built
//   before the timed part (both methods share them).  Counters: steps
//   (accepted time steps), ms_per_step (the Loop's time over its steps;
//   cpu_ms_per_step with the main thread's processor time),
//   longest_gap_ms (the longest time between two event pumps during the
//   run), settled (1 when the run ended by itself, 0 when the step cap
//   stopped it).  The 900-element dynamic Loop stops after kCapLarge
//   accepted steps: its ms_per_step is that of the first steps.
// - BM_StageFields/n/flat:0: the fields of every moving element assembled
//   element by element (AssembleDynamicField, the static solver's
//   CalcFieldTerms inside); flat:1 the same fields from the flat coupling
//   arrays (MovingCouplings::Assemble), as one stage of a step evaluates
//   them.  Counter: us_per_element.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/elements.h"
#include "engine/llg_integrator.h"
#include "engine/moving_couplings.h"
#include "engine/run_control.h"
#include "engine/table_update.h"
#include "model/design.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "pump_gaps.h"
#include "reference_device.h"
#include "run/param_setup.h"
#include "run/run_commands.h"
#include "run/sim_dialog.h"
#include "support/capped_run.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

// Processor time of the calling thread, s.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

constexpr float kLength = 200, kWidth = 100, kThickness = 10, kGap = 50;  // nm

struct Shape {
  int rows, cols;
};
// 64, 200 and 900 films; then 160, 161, 300 and 159 (either side of
// where the judgement of rest solves the whole motion densely, and of
// 160 moving elements, where it did before).
constexpr Shape kShapes[] = {{8, 8}, {10, 20}, {30, 30}, {10, 16}, {7, 23}, {15, 20}, {3, 53}};

// The array as one group, each film placed through its relative origin from
// the one before (the chain steps along a row, then back to the start of
// the next row; films stack along z, so each steps back down by the
// previous thickness).
// method: 0 static, 1 the default dynamic method, 2 the user-defined one.
void MakeArray(const Shape& shape, int method) {
  bench::EmptyDesign();
  GroupRec g;
  NewGroup(g);
  g.Title = "Array";
  g.Elements.clear();
  const float px = kLength + kGap, py = kWidth + kGap;
  float prevX = 0, prevY = 0;
  for (int r = 0; r < shape.rows; ++r) {
    for (int c = 0; c < shape.cols; ++c) {
      ElemRec e = NewElement(g);
      bench::SetPermalloy(e, kLength, kWidth, kThickness);
      e.Damping = 0.02f;
      e.GyroRatio = 2;
      const float x = static_cast<float>(c) * px, y = static_cast<float>(r) * py;
      const bool first = r == 0 && c == 0;
      e.RelX = x - prevX;
      e.RelY = y - prevY;
      e.RelZ = first ? 0.0f : -kThickness;
      prevX = x;
      prevY = y;
      g.Elements.push_back(e);
    }
  }
  g.NumElems = static_cast<int16_t>(g.Elements.size());
  AppendGroup(ProbDef, g);
  SetCalcMethod(method != 0 ? kCalcDynamic : kCalcStatic);
  ProbDef.IterMethod = method == 2 ? 1 : 0;
  ProbDef.TimeStepNs = 0.01f;
  ProbDef.MaxTimeNs = 2;
  bench::SetLoopAlongX(40, 80);
  OpenSimDialog();
  OpenParamFrame();
  SaveToBackups();
  AcceptSimDialog();
}

constexpr long kCap = 2000000;
constexpr long kCapLarge = 400;

// range(0): the shape; range(1): the method, as MakeArray takes it.
void BM_ArrayLoop(benchmark::State& state) {
  const Shape& shape = kShapes[state.range(0)];
  const int method = static_cast<int>(state.range(1));
  const bool dynamic = method != 0;
  const long cap = shape.rows * shape.cols > 320 ? kCapLarge : kCap;
  test::FakeHost host;
  PumpDueUs = kPumpDueUs;  // the program's own pumps when due
  Clock::time_point last;
  double longest = 0;
  host.EveryPump([&] {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  });
  InstallRunControl();
  long steps = 0, settled = 1;
  double seconds = 0, cpuSeconds = 0, longestOfAll = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MakeArray(shape, method);
    UpdateTables();
    const long before = DynamicCounts.acceptedSteps;
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    const double cpuStart = ThreadSeconds();
    last = start;
    longest = 0;
    const test::CappedRun run = test::ApplyCapped(cap);
    const Clock::time_point end = Clock::now();
    cpuSeconds += ThreadSeconds() - cpuStart;
    state.PauseTiming();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(end - last).count());
    longestOfAll = std::max(longestOfAll, longest);
    seconds += std::chrono::duration<double>(end - start).count();
    steps += DynamicCounts.acceptedSteps - before;
    if (!run.Ended()) settled = 0;
    state.ResumeTiming();
  }
  using C = benchmark::Counter;
  state.counters["steps"] = C(static_cast<double>(steps), C::kAvgIterations);
  if (dynamic && steps > 0) {
    state.counters["ms_per_step"] = C(1e3 * seconds / static_cast<double>(steps));
    state.counters["cpu_ms_per_step"] = C(1e3 * cpuSeconds / static_cast<double>(steps));
  }
  state.counters["longest_gap_ms"] = C(longestOfAll);
  state.counters["settled"] = C(static_cast<double>(settled));
  static const char* const kMethods[] = {" static", " dynamic", " user method"};
  state.SetLabel(std::to_string(shape.rows * shape.cols) + kMethods[method]);
  CloseAllSurfaceWindows();
}
BENCHMARK(BM_ArrayLoop)
    ->ArgNames({"shape", "dynamic"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ArrayLoop)
    ->ArgNames({"shape", "dynamic"})
    ->ArgsProduct({{3, 4, 5, 6}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The array's rows touching along x (no gap), each film exchange-coupled
// to its neighbours in the row by 100 Oe both ways, every film started
// along -x against 80 kA/m along +x: one Single point of the default
// method, capped at kCapAgainst accepted steps.  Counters: longest_gap_ms
// (the longest time between two event pumps after the first), first_gap_ms,
// steps, settled.  range(0): the shape.
constexpr long kCapAgainst = 3000;
void BM_AgainstFieldPumpGap(benchmark::State& state) {
  const Shape& shape = kShapes[state.range(0)];
  test::FakeHost host;
  PumpDueUs = kPumpDueUs;
  bench::PumpGaps gaps;
  gaps.Watch(host);
  InstallRunControl();
  long steps = 0, settled = 1;
  for (auto _ : state) {
    state.PauseTiming();
    MakeArray(shape, 1);
    GroupRec& g = ProbDef.Groups[0];
    for (int k = 0; k < static_cast<int>(g.Elements.size()); ++k) {
      ElemRec& e = g.Elements[static_cast<std::size_t>(k)];
      if (k % shape.cols != 0) e.RelX = kLength;  // touching the one before
      e.Mx = -1, e.My = 0, e.Mz = 0;
      if (k % shape.cols == 0) continue;
      for (int partner : {k - 1, k}) {
        ElemRec& holder = g.Elements[static_cast<std::size_t>(partner == k ? k - 1 : k)];
        OneBasedResize(holder.XCouplings, holder.NumXC + 1);
        ++holder.NumXC;
        XCouplingRec& c = holder.XCouplings[static_cast<std::size_t>(holder.NumXC)];
        c = NewXCoupling(static_cast<int16_t>(partner), 0);
        c.Field = 100;
        c.Plane = kPlaneYZ;
      }
    }
    CalcAllXCOverlaps();
    Run.RunMethod = kRunSingle;
    Run.FieldMag = 80;  // kA/m along +x
    Run.FieldPolar = std::acos(0.0);
    Run.FieldAzim = 0;
    GeometryChanged = -1;
    UpdateTables();
    const long before = DynamicCounts.acceptedSteps;
    state.ResumeTiming();
    gaps.Start();
    const test::CappedRun run = test::ApplyCapped(kCapAgainst);
    state.PauseTiming();
    steps += DynamicCounts.acceptedSteps - before;
    if (!run.Ended()) settled = 0;
    state.ResumeTiming();
  }
  using C = benchmark::Counter;
  state.counters["steps"] = C(static_cast<double>(steps), C::kAvgIterations);
  state.counters["longest_gap_ms"] = C(gaps.longest);
  state.counters["first_gap_ms"] = C(gaps.first);
  state.counters["settled"] = C(static_cast<double>(settled));
  state.SetLabel(std::to_string(shape.rows * shape.cols) + " coupled along x, against the field");
}
BENCHMARK(BM_AgainstFieldPumpGap)
    ->ArgName("shape")
    ->Arg(6)
    ->Arg(3)
    ->Arg(4)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// range(0): the shape; range(1): 1 the flat arrays, 0 element by element.
void BM_StageFields(benchmark::State& state) {
  const Shape& shape = kShapes[state.range(0)];
  const bool flat = state.range(1) != 0;
  test::FakeHost host;
  PumpDueUs = kPumpDueUs;  // the program's own pumps when due
  MakeArray(shape, 1);
  UpdateTables();
  // A state off the axis, so that no term is zero.
  ForEachElement([](ElemRec& e) {
    e.Mx = 0.8f, e.My = 0.6f, e.Mz = 0.0f;
    e.HApplX = 100;
  });
  const std::vector<MovingElement> moving = MovingElements();
  MovingCouplings couplings;
  couplings.Build(moving);
  couplings.Refresh();
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    if (flat) {
      couplings.Assemble();
    } else {
      for (const MovingElement& m : moving) AssembleDynamicField(*m.e);
    }
    benchmark::ClobberMemory();
  }
  const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  state.counters["us_per_element"] = benchmark::Counter(
      us / (static_cast<double>(state.iterations()) * static_cast<double>(moving.size())));
  state.SetLabel(std::to_string(moving.size()) + (flat ? " flat" : " element by element"));
}
// The flat arrays built for the moving elements (range(0): the shape).
void BM_BuildCouplings(benchmark::State& state) {
  const Shape& shape = kShapes[state.range(0)];
  test::FakeHost host;
  PumpDueUs = kPumpDueUs;  // the program's own pumps when due
  MakeArray(shape, 1);
  UpdateTables();
  const std::vector<MovingElement> moving = MovingElements();
  MovingCouplings couplings;
  for (auto _ : state) {
    couplings.Build(moving);
    couplings.Refresh();
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::to_string(moving.size()));
}
BENCHMARK(BM_BuildCouplings)->ArgName("shape")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StageFields)
    ->ArgNames({"shape", "flat"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
