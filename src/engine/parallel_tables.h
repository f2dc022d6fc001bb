// Parallel table builds.  The table-update driver calls the Prepare...
// functions just before each of its passes: they find the computations
// that pass will need, by the very decisions the pass itself takes
// (DemagFactorsComputed, EntryKept and PairInputsOf, KernelInputsOf and
// KernelFromNote),
// compute those that are not in the memo on the shared worker pool while
// the calling thread keeps pumping events, and put the results into the
// memo (table_memo.h).  The pass then runs exactly as it does single-threaded
// and finds its results there, so every stored value keeps its bits: each
// accumulator is still summed by one thread in the same order.
//
// On a stop or next-scan request the workers finish the unit they are in
// and the results are put into the memo only in the order the
// single-threaded pass would have reached them, up to the first result
// that is missing; the pass then stops at that point as it would have
// single-threaded, committing nothing beyond it.
#pragma once

#include <cstdint>

#include "engine/face_kernel.h"

namespace qv {

struct TableSpeedSettings {
  bool enabled = true;  // memo and worker threads; off: the plain single-threaded build
  int threads = 0;      // worker threads; 0 = one per hardware thread; 1 = none
  // When the single-threaded pass would do less work than this it stays on
  // the calling thread: threads would cost more than they save, and small
  // builds keep their pump per row of samples / per cell pair.
  long long minParallelFaceEvals = 200000;  // face evaluations (samples x 6)
  long long minParallelKernelPairs = 50000;  // current-kernel cell pairs
  // Identical computations (same exact inputs) within a pass are done once;
  // off: each is done for every entry that needs it (to measure the threads
  // alone).  Results of earlier passes are taken from the memo either way.
  bool shareIdentical = true;
  long pumpIntervalUs = 4000;  // longest wait between two pumps while workers run, us
  // The face kernel of the demagnetizing factors and the interaction
  // coefficients, in every build, plain or parallel.  Both kernels store
  // the same bits; the vector one is several times faster.
  FaceKernel kernel = FaceKernel::Vector;
};
extern TableSpeedSettings TableSpeed;

// What the speed-ups did since the last reset: instrumentation for tests
// and benchmarks.
struct TableSpeedCounts {
  long parallelRuns = 0;          // passes that used the worker pool
  long demagComputed = 0;         // factor computations performed
  long demagReused = 0;           // memo hits
  long interactionsComputed = 0;  // coefficient sets computed (any thread)
  long interactionsReused = 0;    // memo hits
  long kernelsComputed = 0;       // current kernels computed (any thread)
  long kernelsReused = 0;         // memo hits
  long long faceEvaluations = 0;  // face evaluations performed (samples x 6)
  long long kernelPairs = 0;      // current-kernel cell pairs evaluated by workers
  long listPassesSkipped = 0;     // interaction passes found current without any test
};
extern TableSpeedCounts SpeedCounts;

// Worker threads a parallel pass would use now (1: none).
int TableThreads();

// Before the driver's first pass: the demagnetizing factors of every
// element the pass will compute.
void PrepareDemagFactors();

// Before the second pass: the interaction entries it will build.  Returns
// true when InteractionListsCurrent (the pass would keep every entry): the
// driver may then skip the per-pair reuse tests altogether.
bool PrepareInteractionLists();

// After CalcOverlapLists: the current kernels of every solved element.
void PrepareCurrentKernels();

}  // namespace qv
