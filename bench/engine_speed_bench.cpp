// Speed of the parallel, memoised table builds against the plain
// single-threaded build, side by side in one run:
// - the full interaction build of the reference device (64 Magnetic
//   Permalloy elements of 1000 x 500 x 20 nm, an 8 x 8 array with 200 nm
//   gaps in one plane, one group) through UpdateTables with
//   GeometryChanged set: plain, all cores computing every entry, and all
//   cores sharing identical entries;
// - one static motion step (50 nm along x) of one group of a two-group
//   version of the device (rows 0-3 and rows 4-7): counts the straddling
//   pairs and the computations actually done;
// - in every case the longest gap between two event pumps (ms), measured
//   from the start of UpdateTables to its end by a host that only counts.
// - the full plain build of the reference device (factors, field tables,
//   interaction lists, overlaps), single-threaded, with the scalar face
//   kernel (kernel:0) and the vector one (kernel:1);
// Counters: face_evals = face evaluations performed per second;
// equiv_face_evals = face evaluations of the plain build per second of this
// build.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <vector>

#include "reference_device.h"
#include "engine/built_entries.h"
#include "engine/design_access.h"
#include "engine/device_preprocess.h"
#include "engine/face_kernel.h"
#include "engine/parallel_tables.h"
#include "engine/table_memo.h"
#include "engine/table_update.h"
#include "engine/work_pool.h"
#include "model/design.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

// A host that pumps nothing and records the longest time between pumps.
class CountingHost final : public Host {
 public:
  void Begin() {
    last_ = Clock::now();
    maxGap_ = 0;
    pumps_ = 0;
  }
  double End() {
    Note();
    return maxGap_;
  }
  long Pumps() const { return pumps_; }
  void DoEvents() override {
    ++pumps_;
    Note();
  }
  void WaitEvents() override { DoEvents(); }
  void Beep() override {}
  void ShowStatus(std::string_view) override {}
  std::string Status() const override { return {}; }
  MsgResult MsgBox(std::string_view, std::string_view, MsgIcon, MsgButtons, int) override {
    return MsgResult::Ok;
  }
  std::string InputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> OpenFileName(const FileRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFileName(const FileRequest&) override { return std::nullopt; }

 private:
  void Note() {
    const Clock::time_point now = Clock::now();
    maxGap_ = std::max(maxGap_, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
  }
  Clock::time_point last_;
  double maxGap_ = 0;
  long pumps_ = 0;
};



// The 8 x 8 array; rows 4-7 form a second group when groups == 2.  Every
// element steps back down by the previous thickness (they stack along z)
// and across to its place; the second group starts where the first ended.
void ReferenceDevice(int groups) {
  ProbDef = ProbDefRec{};
  ProbDef.Groups.resize(static_cast<std::size_t>(groups));
  ProbDef.NumGroups = static_cast<int16_t>(groups);
  for (int row = 0; row < 8; ++row) {
    GroupRec& g = ProbDef.Groups[groups == 2 && row >= 4 ? 1 : 0];
    for (int col = 0; col < 8; ++col) {
      ElemRec e;
      bench::SetReferenceCell(e, row, col);
      e.HDir3 = 1.0f;
      e.CurCommon = -1;
      g.Elements.push_back(e);
    }
  }
  for (GroupRec& g : ProbDef.Groups) g.NumElems = static_cast<int16_t>(g.Elements.size());
  PlaceElements();
  RecalcGroupData();
  RunState = kRunning;
  PauseFlag = 0;
  DynamicCalc = 0;
}

enum Mode { kPlain = 0, kAllCores = 1, kAllCoresShared = 2 };

void SetMode(int mode) {
  TableSpeed = TableSpeedSettings{};
  TableSpeed.enabled = mode != kPlain;
  TableSpeed.shareIdentical = mode == kAllCoresShared;
}

// Face evaluations of one plain full interaction build of the device.
constexpr double kPlainFaceEvals = 64.0 * 63.0 * 6.0 * (100 * 75 * 1);

void BM_ReferenceFullBuild(benchmark::State& state) {
  CountingHost host;
  Host* previous = SetHost(&host);
  SetMode(static_cast<int>(state.range(0)));
  ReferenceDevice(1);
  UpdateTables();  // factors and field tables once; the builds below redo the lists
  double gap = 0;
  long long faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearTableMemo();
    ForgetBuiltEntries();  // a full build: no entry is known
    GeometryChanged = -1;
    const long long before = TableCounts.faceEvaluations;
    const long long beforeSpeed = SpeedCounts.faceEvaluations;
    state.ResumeTiming();
    host.Begin();
    UpdateTables();
    gap = std::max(gap, host.End());
    faces += state.range(0) == kPlain ? TableCounts.faceEvaluations - before
                                      : SpeedCounts.faceEvaluations - beforeSpeed;
  }
  state.counters["face_evals"] = benchmark::Counter(static_cast<double>(faces),
                                                    benchmark::Counter::kIsRate);
  state.counters["equiv_face_evals"] = benchmark::Counter(
      kPlainFaceEvals * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["max_gap_ms"] = gap;
  state.counters["threads"] = state.range(0) == kPlain ? 1 : TableThreads();
  state.counters["pumps"] = static_cast<double>(host.Pumps());
  SetHost(previous);
  TableSpeed = TableSpeedSettings{};
}
BENCHMARK(BM_ReferenceFullBuild)
    ->ArgName("mode")  // 0 plain single-threaded, 1 all cores, 2 all cores sharing
    ->Arg(kPlain)
    ->Arg(kAllCores)
    ->Arg(kAllCoresShared)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// The full plain single-threaded build of a freshly placed reference
// device with each face kernel.  The vector run then builds the device
// once more with the scalar kernel (untimed) and counts the stored floats
// of the interaction lists and factors that differ between the two
// (differing_floats) with their largest relative deviation (max_rel_dev).
void BM_FaceKernel(benchmark::State& state) {
  CountingHost host;
  Host* previous = SetHost(&host);
  SetMode(kPlain);
  const auto kernel = static_cast<FaceKernel>(state.range(0));
  TableSpeed.kernel = kernel;
  long long faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ReferenceDevice(1);
    const long long before = TableCounts.faceEvaluations;
    state.ResumeTiming();
    UpdateTables();
    faces += TableCounts.faceEvaluations - before;
  }
  state.counters["face_evals"] =
      benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsRate);
  state.counters["isa"] = static_cast<double>(IsaOf(kernel));  // 0 scalar, 1 AVX2, 2 AVX-512
  if (kernel == FaceKernel::Vector) {
    std::vector<float> vec;
    auto collect = [](std::vector<float>& out) {
      for (const ElemRec& e : ProbDef.Groups[0].Elements) {
        out.insert(out.end(), {e.Nx, e.Ny, e.Nz});
        for (const InteractionEntry& i : e.Interactions) out.insert(out.end(), i.Coef.begin(), i.Coef.end());
      }
    };
    collect(vec);
    TableSpeed.kernel = FaceKernel::Scalar;
    ReferenceDevice(1);
    UpdateTables();
    std::vector<float> scalar;
    collect(scalar);
    double differing = 0, maxRel = 0;
    for (std::size_t i = 0; i < vec.size() && i < scalar.size(); ++i) {
      if (std::bit_cast<uint32_t>(vec[i]) == std::bit_cast<uint32_t>(scalar[i])) continue;
      ++differing;
      if (scalar[i] != 0) {
        maxRel = std::max(maxRel, std::fabs(static_cast<double>(vec[i]) - scalar[i]) /
                                      std::fabs(static_cast<double>(scalar[i])));
      }
    }
    state.counters["compared_floats"] = static_cast<double>(vec.size());
    state.counters["differing_floats"] = differing;
    state.counters["max_rel_dev"] = maxRel;
  }
  SetHost(previous);
  TableSpeed = TableSpeedSettings{};
}
BENCHMARK(BM_FaceKernel)
    ->ArgName("kernel")  // 0 scalar, 1 vector
    ->Arg(static_cast<int>(FaceKernel::Scalar))
    ->Arg(static_cast<int>(FaceKernel::Vector))
    ->Unit(benchmark::kSecond)
    ->Iterations(1);  // rates per second of this thread's CPU time: one thread, shared cores

// One static motion step of group 1 after a completed build (memo filled
// by it); GeometryChanged is set by the step, as every motion step does.
void BM_TwoGroupMotionStep(benchmark::State& state) {
  CountingHost host;
  Host* previous = SetHost(&host);
  SetMode(static_cast<int>(state.range(0)));
  double gap = 0;
  long computed = 0, entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearTableMemo();
    ForgetBuiltEntries();
    ReferenceDevice(2);
    UpdateTables();
    for (ElemRec& e : ProbDef.Groups[1].Elements) e.AbsX += 50.0f;
    RecalcGroupData();
    GeometryChanged = -1;
    const long c0 = SpeedCounts.interactionsComputed;
    const long e0 = TableCounts.interactionEntries;
    const long long f0 = TableCounts.faceEvaluations;
    state.ResumeTiming();
    host.Begin();
    UpdateTables();
    gap = std::max(gap, host.End());
    state.PauseTiming();
    computed = SpeedCounts.interactionsComputed - c0;
    entries = TableCounts.interactionEntries - e0;
    if (state.range(0) == kPlain) computed = static_cast<long>((TableCounts.faceEvaluations - f0) / (6 * 7500));
    state.ResumeTiming();
  }
  // Entries pairing an element of group 1 with one of group 0, both ways.
  state.counters["straddling_pairs"] = 2.0 * 32 * 32;
  state.counters["computed"] = static_cast<double>(computed);
  state.counters["entries_rebuilt"] = static_cast<double>(entries);
  state.counters["max_gap_ms"] = gap;
  SetHost(previous);
  TableSpeed = TableSpeedSettings{};
}
BENCHMARK(BM_TwoGroupMotionStep)
    ->ArgName("mode")
    ->Arg(kPlain)
    ->Arg(kAllCores)
    ->Arg(kAllCoresShared)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace qv
