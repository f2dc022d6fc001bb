// Table-build speed of the engine, single-threaded: the demagnetizing
// factors at the largest sample grid, and the full interaction build of the
// reference device (64 Magnetic Permalloy elements of 1000 x 500 x 20 nm
// in one plane, an 8 x 8 array with 200 nm gaps placed through relative
// origins, in one group).  The counter "face_evals" is the rate of
// closed-form face evaluations.
#include <benchmark/benchmark.h>

#include "reference_device.h"
#include "engine/demag_factors.h"
#include "engine/design_access.h"
#include "engine/device_preprocess.h"
#include "engine/face_kernel.h"
#include "engine/interaction_table.h"
#include "model/design.h"
#include "model/program_state.h"
#include "model/run_settings.h"

namespace qv {
namespace {

ElemRec Permalloy(float L, float W, float T) {
  ElemRec e;
  bench::SetPermalloy(e, L, W, T);
  return e;
}

void OneGroupDesign() {
  ProbDef = ProbDefRec{};
  ProbDef.Groups.resize(1);
  ProbDef.NumGroups = 1;
  RunState = kRunning;
  PauseFlag = 0;
}

// 100 x 100 x 3 samples: 30 000 points.
void BM_CalcDemagFactorsLargestGrid(benchmark::State& state) {
  OneGroupDesign();
  GroupRec& g = ProbDef.Groups[0];
  g.Elements = {Permalloy(1000, 1000, 30)};
  g.NumElems = 1;
  const SampleGrid grid = SampleGridRule(1000, 1000, 30);
  for (auto _ : state) {
    ProbDef.Groups[0].Elements[0].PrevLength = -10.0f;
    CalcDemagFactors(0, 0);
    benchmark::DoNotOptimize(ProbDef.Groups[0].Elements[0].Nx);
  }
  state.counters["face_evals"] = benchmark::Counter(
      6.0 * grid.Count() * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CalcDemagFactorsLargestGrid)->Unit(benchmark::kMillisecond);

// 8 x 8 elements of 1000 x 500 x 20 nm with 200 nm gaps, all in the plane
// z = 0: each element's relative origin steps back down by the previous
// thickness (elements stack along z) and across to its place in the array.
void BuildReferenceDevice() {
  OneGroupDesign();
  GroupRec& g = ProbDef.Groups[0];
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      ElemRec e;
      bench::SetReferenceCell(e, row, col);
      g.Elements.push_back(e);
    }
  }
  g.NumElems = static_cast<int16_t>(g.Elements.size());
  PlaceElements();
}

void BM_ReferenceDeviceInteractionBuild(benchmark::State& state) {
  BuildReferenceDevice();
  const long long before = TableCounts.faceEvaluations;
  for (auto _ : state) {
    GeometryChanged = -1;
    for (int e = 0; e < ProbDef.Groups[0].NumElems; ++e) CalcInteractionTable(0, e);
    benchmark::DoNotOptimize(ProbDef.Groups[0].Elements[63].Interactions[63].Coef[1]);
  }
  state.counters["face_evals"] = benchmark::Counter(
      static_cast<double>(TableCounts.faceEvaluations - before), benchmark::Counter::kIsRate);
  state.counters["entries"] = static_cast<double>(TableCounts.interactionEntries);
}
BENCHMARK(BM_ReferenceDeviceInteractionBuild)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace qv
