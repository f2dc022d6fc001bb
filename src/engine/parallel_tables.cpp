/*
 * Finds the table computations a pass still needs (demagnetizing factors, interaction
 * coefficients, current kernels), runs them on the worker pool while events are pumped, and stores
 * the results in the memo. Each Prepare function first builds a Plan by walking the design in the
 * order the serial pass would. If there is too little work, or only one thread, it stops there,
 * and the serial pass then computes everything itself. Once the parallel run has ended, Publish
 * stores results so that, after a stop, the memo holds only a prefix of what the serial pass would
 * have reached.
 */
#include "engine/parallel_tables.h"

#include <chrono>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/built_entries.h"
#include "engine/current_field.h"
#include "engine/demag_factors.h"
#include "engine/elements.h"
#include "engine/face_kernel.h"
#include "engine/interaction_table.h"
#include "engine/run_control.h"
#include "engine/table_memo.h"
#include "engine/table_state.h"
#include "engine/work_pool.h"
#include "model/element.h"
#include "model/program_state.h"

namespace qv {

// Settings read by every pass here: whether to run in parallel, the thread count, whether
// identical keys share one job, the pump interval, the face kernel and the minimum work.
TableSpeedSettings TableSpeed;
// Counts are only added on the calling thread; worker lambdas never touch them.
TableSpeedCounts SpeedCounts;

namespace {

// The distinct computations a pass needs, in the order the pass reaches
// them, and for each unit of the pass (an element, a target list, an
// observer) the computations it needs, in its own order.
template <class Key, class Job>
struct Plan {
  std::vector<Job> jobs;
  std::vector<Key> keys;
  // Filled only when shareIdentical is set; otherwise the map stays empty.
  std::unordered_map<Key, long, MemoKeyHash> index;  // key -> job
  // With sharing, one job index can appear in several units.
  std::vector<std::vector<long>> perUnit;            // unit -> jobs it needs

  void BeginUnit() { perUnit.emplace_back(); }
  // Adds a computation to the current unit unless the memo has it; true
  // when the single-threaded pass would have to compute it.
  template <class FindFn>
  bool Need(const Key& key, const Job& job, FindFn inMemo) {
    // Without sharing, a key that repeats gets a job of its own each time.
    if (!TableSpeed.shareIdentical) {
      if (inMemo(key)) return false;
      perUnit.back().push_back(static_cast<long>(jobs.size()));
      jobs.push_back(job);
      keys.push_back(key);
      return true;
    }
    // A key already planned returns true again without asking the memo, so callers count its work
    // once for every unit that needs it.
    auto it = index.find(key);
    if (it == index.end()) {
      if (inMemo(key)) return false;
      it = index.emplace(key, static_cast<long>(jobs.size())).first;
      jobs.push_back(job);
      keys.push_back(key);
    }
    perUnit.back().push_back(it->second);
    return true;
  }
};

// Puts the completed results into the memo: all of them after a complete
// run; after a stop only those the single-threaded pass would have reached,
// unit by unit, up to the first missing one.
template <class PlanT, class StoreFn>
void Publish(const PlanT& plan, const UnitRun& run, StoreFn store) {
  // A complete run stores every finished job in job order; the unit lists are not needed.
  if (!run.stopped) {
    for (std::size_t j = 0; j < plan.jobs.size(); ++j) {
      if (run.done[j]) store(plan.keys[j], plan.jobs[j]);
    }
    return;
  }
  // Marks shared jobs that are already stored. Example: with units [0,1] and [1,2], and only jobs
  // 0 and 1 done, jobs 0 and 1 are stored once each; the loop then reaches job 2, which is not
  // done, and returns.
  std::vector<char> stored(plan.jobs.size(), 0);
  for (const std::vector<long>& unit : plan.perUnit) {
    for (long j : unit) {
      const auto sj = static_cast<std::size_t>(j);
      if (!run.done[sj]) return;
      if (!stored[sj]) {
        store(plan.keys[sj], plan.jobs[sj]);
        stored[sj] = 1;
      }
    }
  }
}

std::chrono::microseconds PumpInterval() {
  // A setting of zero or less becomes 1 microsecond, so the pump interval is never zero.
  return std::chrono::microseconds(TableSpeed.pumpIntervalUs > 0 ? TableSpeed.pumpIntervalUs : 1);
}

// Computes the plan's jobs on the worker pool while pumping (compute(job)
// on a worker), counts each completed one (counted(job), on this thread),
// makes room in the memo and publishes the results (store(key, job)).
template <class PlanT, class ComputeFn, class CountFn, class StoreFn>
UnitRun RunPlan(PlanT& plan, int threads, ComputeFn compute, CountFn counted,
                void (*makeRoom)(std::size_t), StoreFn store) {
  const UnitRun run = RunUnitsWhilePumping(
      static_cast<long>(plan.jobs.size()), threads,
      [&](long j) { compute(plan.jobs[static_cast<std::size_t>(j)]); }, PumpInterval());
  // Completed jobs are counted on this thread after the pool has returned, so the count lambdas
  // need no locking.
  ++SpeedCounts.parallelRuns;
  for (std::size_t j = 0; j < plan.jobs.size(); ++j) {
    if (run.done[j]) counted(plan.jobs[j]);
  }
  // Room is made for at most the planned job count before any result goes in.
  makeRoom(plan.jobs.size());
  Publish(plan, run, store);
  return run;
}

}  // namespace

int TableThreads() {
  // A disabled speed setting means one thread, and each Prepare function then leaves the work to
  // the serial pass.
  if (!TableSpeed.enabled) return 1;
  // Example: a setting of 0 or 32 on an 8-thread machine gives 8; the result is never below 1.
  int n = TableSpeed.threads <= 0 ? HardwareThreads() : TableSpeed.threads;
  if (n > HardwareThreads()) n = HardwareThreads();
  return n < 1 ? 1 : n;
}

// --- Demagnetizing factors ------------------------------------------------

namespace {
struct DemagJob {
  float Lx = 0, Ly = 0, Lz = 0;
  DemagFactors f;
};
}  // namespace

void PrepareDemagFactors() {
  const int threads = TableThreads();
  if (threads <= 1) return;
  Plan<DemagKey, DemagJob> plan;
  long long work = 0;
  ForEachElement([&](const ElemRec& el) {
    if (!DemagFactorsComputed(el)) return;
    plan.BeginUnit();
    DemagFactors unused;
    if (plan.Need(DemagKeyOf(el.Length, el.Width, el.Thickness),
                  DemagJob{el.Length, el.Width, el.Thickness, {}},
                  [&](const DemagKey& k) { return FindDemag(k, unused); })) {
      // Estimated work is six faces times the sample grid's point count, added only for keys that
      // need computing.
      work += 6LL * SampleGridRule(el.Length, el.Width, el.Thickness).Count();
    }
  });
  // Too little work to pay for threads: the serial pass computes these itself.
  if (plan.jobs.empty() || work < TableSpeed.minParallelFaceEvals) return;

  const FaceKernel kernel = TableSpeed.kernel;
  RunPlan(
      plan, threads,
      [kernel](DemagJob& job) {
        ComputeDemagFactors(job.Lx, job.Ly, job.Lz, nullptr, job.f, kernel);
      },
      [](const DemagJob& job) {
        ++SpeedCounts.demagComputed;
        SpeedCounts.faceEvaluations += 6LL * SampleGridRule(job.Lx, job.Ly, job.Lz).Count();
      },
      MakeRoomForDemag, [](const DemagKey& k, const DemagJob& job) { StoreDemag(k, job.f); });
}

// --- Interaction lists ----------------------------------------------------

namespace {

struct InteractionJob {
  TargetSamples samples;
  PairInputs in;
  std::array<float, 19> coef{};
};

}  // namespace

bool PrepareInteractionLists() {
  if (!TableSpeed.enabled) return false;
  // Returns true only here, when the lists are already current and no pass is needed at all.
  if (InteractionListsCurrent()) {
    ++SpeedCounts.listPassesSkipped;
    return true;
  }
  const int threads = TableThreads();
  if (threads <= 1) return false;

  Plan<InteractionKey, InteractionJob> plan;
  long long work = 0;
  std::array<float, 19> unused{};
  auto inMemo = [&](const InteractionKey& k) { return FindInteraction(k, unused); };
  for (int g = 0; g < GroupCount(); ++g) {
    for (int e = 0; e < GroupElemCount(g); ++e) {
      // The checks of kept entries take a while on a large device: a stop
      // leaves the plan to the serial pass, which ends on it.
      if (PumpIfDue()) return false;
      const ElemRec& T = *ElemAt(g, e);
      if (!IsSolved(T) || !HasUsableEdges(T)) continue;
      plan.BeginUnit();
      const InteractionTarget t = InteractionTargetOf(T, g, e);
      ForEachSource(g, e, [&](long n, int sg, int se, int32_t ri, const ElemRec& S) {
        // Kept entries and sources without usable edges plan no job; returning true keeps
        // ForEachSource going.
        if (EntryKept(t, T.Interactions, n, sg, se, ri, S) || !HasUsableEdges(S)) return true;
        InteractionJob job;
        job.samples = t.samples;
        job.in = PairInputsOf(t, S);
        const PairInputs& p = job.in;
        if (plan.Need(InteractionKeyOf(t.samples, p.ox, p.oy, p.oz, p.Lx, p.Ly, p.Lz), job,
                      inMemo)) {
          work += 6LL * t.samples.grid.Count();
        }
        return true;
      });
    }
  }
  if (plan.jobs.empty() || work < TableSpeed.minParallelFaceEvals) return false;

  const FaceKernel kernel = TableSpeed.kernel;
  RunPlan(
      plan, threads,
      [kernel](InteractionJob& job) {
        const PairInputs& p = job.in;
        ComputeInteractionCoefs(job.samples, p.ox, p.oy, p.oz, p.Lx, p.Ly, p.Lz, nullptr, job.coef,
                                kernel);
      },
      [](const InteractionJob& job) {
        ++SpeedCounts.interactionsComputed;
        SpeedCounts.faceEvaluations += 6LL * job.samples.grid.Count();
      },
      MakeRoomForInteractions,
      [](const InteractionKey& k, const InteractionJob& job) { StoreInteraction(k, job.coef); });
  // Always false after a run: the serial pass still builds the lists, and finds the computed
  // coefficients in the memo.
  return false;
}

// --- Current kernels ------------------------------------------------------

namespace {
struct KernelJob {
  KernelInputs in;
  std::array<float, 3> h{};
};
}  // namespace

void PrepareCurrentKernels() {
  const int threads = TableThreads();
  if (threads <= 1) return;
  Plan<KernelKey, KernelJob> plan;
  long long pairs = 0;
  std::array<float, 3> unused{};
  auto inMemo = [&](const KernelKey& k) { return FindKernel(k, unused); };
  for (int g = 0; g < GroupCount(); ++g) {
    for (int e = 0; e < GroupElemCount(g); ++e) {
      const ElemRec& el = *ElemAt(g, e);
      if (!IsSolved(el)) continue;
      // The unit opens before the edge check, so an observer that is skipped leaves an empty unit,
      // and Publish passes over it.
      plan.BeginUnit();
      const BoxGeometry observer = BoxOf(el);
      if (!HasUsableEdges(observer)) continue;
      const CellGrid og = CurrentCellGrid(observer.size[0], observer.size[1], observer.size[2]);
      const long n = OneBasedHeld(el.NumOverlaps, el.Overlaps);
      const int32_t ri = RunningIndexOf(g, e);
      for (long i = 1; i <= n; ++i) {
        KernelJob job;
        if (!KernelInputsOf(g, e, observer, el.Overlaps[static_cast<std::size_t>(i)], job.in) ||
            KernelFromNote(ri, i, job.in, job.h)) {
          continue;
        }
        const KernelInputs& k = job.in;
        if (plan.Need(KernelKeyOf(k.observer, k.source, k.axis, k.overlap), job, inMemo)) {
          const CellGrid sg = CurrentCellGrid(k.source.size[0], k.source.size[1], k.source.size[2]);
          const CrossSection cs = CrossSectionOf(k.axis);
          // The work counts cell pairs across the cross-section: observer 4 x 5 cells and source 3
          // x 2 cells give 20 x 6 = 120 pairs.
          pairs += static_cast<long long>(og.n[cs.u]) * og.n[cs.v] * sg.n[cs.u] * sg.n[cs.v];
        }
      }
    }
  }
  if (plan.jobs.empty() || pairs < TableSpeed.minParallelKernelPairs) return;

  const UnitRun run = RunPlan(
      plan, threads,
      [](KernelJob& job) {
        const KernelInputs& k = job.in;
        job.h = CurrentFieldPerMa(k.observer, k.source, k.axis, k.overlap, nullptr);
      },
      [](const KernelJob&) { ++SpeedCounts.kernelsComputed; }, MakeRoomForKernels,
      [](const KernelKey& k, const KernelJob& job) { StoreKernel(k, job.h); });
  // Kernel pairs are counted only when the run ended without a stop.
  if (!run.stopped) SpeedCounts.kernelPairs += pairs;
}

}  // namespace qv
