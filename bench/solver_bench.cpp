// Solver speed: one static solve and a 200-point field loop on the
// reference device (64 Magnetic Permalloy elements of 1000 x 500 x 20 nm,
// an 8 x 8 array with 200 nm gaps in one plane, placed through relative
// origins, in one group), and a dynamic relaxation of a spin valve (free
// layer, nonmagnetic spacer, pinned layer; 100 x 50 nm, 3, 2 and 3 nm
// thick) released at 90 degrees to its field (it settles antiparallel to
// the pinned layer in about 240 steps).  The tables are built once,
// outside the timed loops; the counters give the time per solved point and
// per accepted time step.  The static benchmarks run with the scalar
// energy search (kernel:0) and the vector one (kernel:1).
#include <benchmark/benchmark.h>

#include <cmath>

#include "reference_device.h"
#include "engine/device_preprocess.h"
#include "engine/dynamic_solver.h"
#include "engine/energy_search.h"
#include "engine/solver_hooks.h"
#include "engine/static_solver.h"
#include "engine/table_update.h"
#include "model/design.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"

namespace qv {
namespace {

ElemRec Layer(float L, float W, float T, int16_t type, float mx, float my) {
  ElemRec e;
  e.Length = L, e.Width = W, e.Thickness = T;
  e.PrevLength = e.PrevWidth = e.PrevThickness = -10.0f;
  e.MagnetType = type;
  e.Material = "Permalloy";
  e.Ms = type == kNonmagnetic ? 0.0f : 800.0f;
  e.Resistivity = 75.0f;
  e.Mx = mx, e.My = my;
  e.HDir1 = 1;
  e.Hemisphere = 1;
  e.CurCommon = -1;
  e.PinPolar = 90;
  e.GyroRatio = 2;
  return e;
}

void OneGroupDesign(int16_t dynamic) {
  NewProblem(ProbDef);
  ProbDef.Groups.assign(1, GroupRec{});
  ProbDef.NumGroups = 1;
  ProbDef.CalcMethod = dynamic ? kCalcDynamic : kCalcStatic;
  DynamicCalc = dynamic;
  GeometryChanged = -1;
  RunState = kRunning;
  PauseFlag = 0;
}

// Applied field h (Oe) along x in every element.
void FieldAlongX(float h) {
  for (ElemRec& e : ProbDef.Groups[0].Elements) {
    e.HApplX = h;
    e.HApplY = e.HApplZ = 0;
  }
}

const ProbDefRec& ReferenceDevice() {
  static const ProbDefRec device = [] {
    OneGroupDesign(0);
    GroupRec& g = ProbDef.Groups[0];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        ElemRec e = Layer(bench::kRefLength, bench::kRefWidth, bench::kRefThickness, kMagnetic, 1, 0);
        bench::SetReferenceCell(e, row, col);
        g.Elements.push_back(e);
      }
    }
    g.NumElems = static_cast<int16_t>(g.Elements.size());
    PlaceElements();
    RecalcGroupData();
    UpdateTables();
    return ProbDef;
  }();
  return device;
}

const ProbDefRec& SpinValve() {
  static const ProbDefRec device = [] {
    OneGroupDesign(-1);
    GroupRec& g = ProbDef.Groups[0];
    ElemRec free = Layer(100, 50, 3, kMagnetic, 0, 1);  // at 90 degrees to the field
    free.Damping = 0.02f;
    ElemRec spacer = Layer(100, 50, 2, kNonmagnetic, 0, 0);
    ElemRec pinned = Layer(100, 50, 3, kMagnetic, 1, 0);
    pinned.PinField = 500;  // Oe along +x
    pinned.Damping = 0.02f;
    g.Elements = {free, spacer, pinned};
    g.NumElems = 3;
    // 0.1 degree: with the default 0.01 degree the strongly coupled thin
    // layers jitter at the step ceiling for about 1.7 million steps before
    // they happen to settle.
    ProbDef.DynConvTol = 0.1f;
    PlaceElements();
    RecalcGroupData();
    UpdateTables();
    return ProbDef;
  }();
  return device;
}

// kernel:0 runs the energy searches on the scalar kernel, kernel:1 on the
// vector one; the counter isa says which instruction set that was (0
// scalar, 1 AVX2, 2 AVX-512).
void UseSearchKernel(benchmark::State& state) {
  SolverSpeed.kernel = state.range(0) == 0 ? SearchKernel::Scalar : SearchKernel::Vector;
  state.counters["isa"] = static_cast<double>(IsaOf(SolverSpeed.kernel));
}

void BothKernels(benchmark::internal::Benchmark* b) {
  b->ArgName("kernel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

void BM_StaticSolveReferenceDevice(benchmark::State& state) {
  const ProbDefRec& device = ReferenceDevice();
  UseSearchKernel(state);
  for (auto _ : state) {
    state.PauseTiming();
    ProbDef = device;
    FieldAlongX(-100);
    state.ResumeTiming();
    RunStaticCalc();
    benchmark::DoNotOptimize(ProbDef.Groups[0].Elements[0].Mx);
  }
  state.counters["per_point"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SolverSpeed = SolverSpeedSettings{};
}
BENCHMARK(BM_StaticSolveReferenceDevice)->Apply(BothKernels);

// 100 points from +400 to -400 Oe along x and 100 back: the array
// switches on the way down and again on the way up.
void BM_StaticFieldLoopReferenceDevice(benchmark::State& state) {
  const ProbDefRec& device = ReferenceDevice();
  UseSearchKernel(state);
  constexpr int kPoints = 200;
  for (auto _ : state) {
    state.PauseTiming();
    ProbDef = device;
    state.ResumeTiming();
    for (int p = 0; p < kPoints; ++p) {
      const int q = p < kPoints / 2 ? p : kPoints - 1 - p;
      FieldAlongX(400.0f - 800.0f * static_cast<float>(q) / (kPoints / 2 - 1));
      RunStaticCalc();
    }
    benchmark::DoNotOptimize(ProbDef.Groups[0].Elements[0].Mx);
  }
  state.counters["per_point"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kPoints,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SolverSpeed = SolverSpeedSettings{};
}
BENCHMARK(BM_StaticFieldLoopReferenceDevice)->Apply(BothKernels);

void BM_DynamicRelaxSpinValve(benchmark::State& state) {
  const ProbDefRec& device = SpinValve();
  long steps = 0;
  ResetSolverHooks();
  SolverCalls.StepGroupsDyn = [&steps](float) { ++steps; };
  for (auto _ : state) {
    state.PauseTiming();
    ProbDef = device;
    DynamicCalc = -1;
    FieldAlongX(50);
    SimTime = 0;
    state.ResumeTiming();
    RunDynamicCalc();
    benchmark::DoNotOptimize(ProbDef.Groups[0].Elements[0].My);
  }
  ResetSolverHooks();
  state.counters["steps"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
  state.counters["per_step"] = benchmark::Counter(
      static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DynamicRelaxSpinValve)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
