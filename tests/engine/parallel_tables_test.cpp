// The parallel, memoised table builds store exactly the bits of the plain
// single-threaded build, keep pumping while workers run, hold the workers
// while paused, and on a stop commit no more than a single-threaded build
// would have.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/design_access.h"
#include "engine/face_kernel.h"
#include "engine/device_preprocess.h"
#include "engine/direction_grid.h"
#include "engine/parallel_tables.h"
#include "engine/table_memo.h"
#include "engine/table_update.h"
#include "engine/work_pool.h"
#include "engine_fixture.h"
#include "mixed_device.h"
#include "model/run_settings.h"
#include "support/clean_program.h"
#include "support/fake_host.h"
#include "support/table_bits.h"

namespace qv {
namespace {

// The memo and the speed settings are program-wide engine state.
const bool registered = (test::AddProgramReset([] {
                           ClearTableMemo();
                           TableSpeed = TableSpeedSettings{};
                           SpeedCounts = TableSpeedCounts{};
                         }),
                         true);

using test::El;
using test::MixedDevice;

using Snapshot = test::TableSnapshot;
Snapshot Take() { return test::TakeTableSnapshot(); }

void MoveGroup(int g, float dx, float dz) {
  for (int e = 0; e < GroupElemCount(g); ++e) {
    El(g, e).AbsX += dx;
    El(g, e).AbsZ += dz;
  }
  RecalcGroupData();
}

// A clean program with no design, set to build on 8 threads whatever the
// amount of work.
void FreshForcedParallelProgram() {
  test::ResetProgram();
  ProbDef.Groups.clear();
  ProbDef.NumGroups = 0;
  TableSpeed.threads = 8;
  TableSpeed.minParallelFaceEvals = 0;
  TableSpeed.minParallelKernelPairs = 0;
}

// A sequence of changes, each followed by a table update; a snapshot after
// each.  fast: worker threads and memo with no work threshold.
std::vector<Snapshot> RunSequence(bool fast, FaceKernel kernel = FaceKernel::Vector) {
  FreshForcedParallelProgram();
  TableSpeed.enabled = fast;
  TableSpeed.kernel = kernel;
  test::FakeHost host;
  MixedDevice();
  std::vector<Snapshot> out;
  auto step = [&] {
    EXPECT_EQ(UpdateTables(), Outcome::Done);
    out.push_back(Take());
  };
  step();                                 // full build
  step();                                 // nothing changed
  MoveGroup(1, 37.5f, 0.25f);             // motion step of one group
  GeometryChanged = -1;
  step();
  El(2, 0).Length = 27.0f;                // a resize, GeometryChanged clear
  step();
  El(1, 3).CurAxis = 2;                   // a current axis
  El(0, 1).HDir2 = 0.3f;                  // a field direction
  step();
  MoveGroup(2, -12.0f, 0.0f);             // a move, GeometryChanged clear
  step();
  El(0, 3).Width = 22.0f;                 // a Fixed Magnet's size, GeometryChanged clear
  step();
  return out;
}

TEST(ParallelTablesTest, MixedDeviceIsBitIdenticalToTheSingleThreadedBuild) {
  const std::vector<Snapshot> plain = RunSequence(false);
  const std::vector<Snapshot> fast = RunSequence(true);
  EXPECT_GT(SpeedCounts.parallelRuns, 3);
  EXPECT_GT(SpeedCounts.interactionsReused, 0);  // identical pairs shared
  EXPECT_GT(SpeedCounts.listPassesSkipped, 0);   // the unchanged second call
  ASSERT_EQ(plain.size(), fast.size());
  for (std::size_t s = 0; s < plain.size(); ++s) {
    ASSERT_EQ(plain[s].size(), fast[s].size()) << "step " << s;
    for (std::size_t e = 0; e < plain[s].size(); ++e) {
      EXPECT_EQ(plain[s][e], fast[s][e]) << "step " << s << ", record " << e;
    }
  }
  test::ResetProgram();
}

// The vector face kernel stores the bits of the scalar one in every table,
// plain and on 8 threads.
TEST(ParallelTablesTest, VectorKernelStoresTheBitsOfTheScalarKernel) {
  ASSERT_EQ(TableSpeedSettings{}.kernel, FaceKernel::Vector);
  const std::vector<Snapshot> scalar = RunSequence(false, FaceKernel::Scalar);
  for (bool fast : {false, true}) {
    const std::vector<Snapshot> vector = RunSequence(fast, FaceKernel::Vector);
    ASSERT_EQ(scalar.size(), vector.size());
    for (std::size_t s = 0; s < scalar.size(); ++s) {
      EXPECT_EQ(scalar[s], vector[s]) << (fast ? "8 threads" : "plain") << ", step " << s;
    }
  }
  test::ResetProgram();
}

TEST(ParallelTablesTest, OneThreadIsThePlainBuild) {
  const std::vector<Snapshot> plain = RunSequence(false);
  test::ResetProgram();
  ProbDef.Groups.clear();
  ProbDef.NumGroups = 0;
  test::FakeHost host;
  MixedDevice();
  TableSpeed.threads = 1;
  UpdateTables();
  EXPECT_EQ(SpeedCounts.parallelRuns, 0);
  EXPECT_EQ(SpeedCounts.interactionsReused, 0);
  EXPECT_EQ(Take(), plain[0]);
  test::ResetProgram();
}

// Element-by-element state of the design before and after a complete
// build, and a stopped parallel build in between.
TEST(ParallelTablesTest, StopCommitsOnlyAPrefixOfCompleteListsAndTheNextUpdateFinishes) {
  const Snapshot complete = RunSequence(false)[0];
  FreshForcedParallelProgram();
  test::FakeHost host;
  MixedDevice();
  const Snapshot before = Take();
  // Stop at the third pump of the interaction pass (the first comes
  // before any unit starts), pumping every 50 us.
  TableSpeed.pumpIntervalUs = 50;
  int phasePumps = 0;
  host.EveryPump([&] {
    if (SpeedCounts.parallelRuns == 1 && ++phasePumps == 3) RunState = kStopRequested;
  });
  RunState = kRunning;
  ASSERT_EQ(UpdateTables(), Outcome::Stopped);
  const Snapshot stopped = Take();
  EXPECT_EQ(GeometryChanged, -1);
  // The solved targets whose lists were committed come first, in running
  // order; no list after an unfinished one.
  bool prefixEnded = false;
  for (int g = 0; g < GroupCount(); ++g) {
    for (int e = 0; e < GroupElemCount(g); ++e) {
      const ElemRec& el = El(g, e);
      if (el.MagnetType != kMagnetic && el.MagnetType != kSoftMagnet) continue;
      if (!EdgesUsable(el.Length, el.Width, el.Thickness)) continue;
      const bool done = el.NumInteractions > 0;
      if (prefixEnded) {
        EXPECT_FALSE(done) << "list committed after an unfinished one: " << g << "," << e;
      }
      if (!done) prefixEnded = true;
    }
  }
  EXPECT_TRUE(prefixEnded) << "the stop came too late to test anything";
  EXPECT_NE(stopped, before);

  host.EveryPump(nullptr);
  RunState = kRunning;
  ASSERT_EQ(UpdateTables(), Outcome::Done);
  EXPECT_EQ(Take(), complete);
  test::ResetProgram();
}

// A stop in any of the three parallel passes (factors, interaction lists,
// current kernels) leaves GeometryChanged set, and the next update ends
// with exactly the tables of an uninterrupted build.
TEST(ParallelTablesTest, StopInEveryPassIsRepairedByTheNextUpdate) {
  const Snapshot complete = RunSequence(false)[0];
  int stops = 0;
  for (long pass : {0L, 1L, 2L}) {
    FreshForcedParallelProgram();
    TableSpeed.pumpIntervalUs = 20;
    test::FakeHost host;
    MixedDevice();
    int phasePumps = 0;
    host.EveryPump([&] {
      if (SpeedCounts.parallelRuns == pass && ++phasePumps == 2) RunState = kStopRequested;
    });
    RunState = kRunning;
    if (UpdateTables() == Outcome::Stopped) {
      ++stops;
      EXPECT_EQ(GeometryChanged, -1) << "pass " << pass;
      EXPECT_NE(Take(), complete) << "pass " << pass;
    }
    host.EveryPump(nullptr);
    RunState = kRunning;
    ASSERT_EQ(UpdateTables(), Outcome::Done);
    EXPECT_EQ(Take(), complete) << "pass " << pass;
  }
  EXPECT_GE(stops, 1);
  test::ResetProgram();
}

TEST(ParallelTablesTest, PauseDuringAParallelPassHoldsAndTheBuildFinishesUnchanged) {
  const Snapshot complete = RunSequence(false)[0];
  FreshForcedParallelProgram();
  test::FakeHost host;
  MixedDevice();
  TableSpeed.pumpIntervalUs = 50;
  int phasePumps = 0;
  host.EveryPump([&] {
    if (SpeedCounts.parallelRuns == 1 && ++phasePumps == 2) PauseFlag = 1;
    if (PauseFlag == 1 && host.waits >= 5) PauseFlag = 0;
  });
  ASSERT_EQ(UpdateTables(), Outcome::Done);
  EXPECT_GE(host.waits, 5);
  EXPECT_EQ(Take(), complete);
  test::ResetProgram();
}

// The tabulated direction grid gives the bits of the expressions it
// replaces, and so do the tables built from it.
TEST(DirectionGridTest, TableHoldsTheBitsOfTheDirectExpressions) {
  const float pi = static_cast<float>(4.0 * std::atan(1.0));
  ElemRec e;
  e.MagnetType = kMagnetic;
  e.HDir1 = 0.3f, e.HDir2 = 0.5f, e.HDir3 = 0.81f;
  CalcFieldTable(e);
  for (int i = 0; i <= 18; ++i) {
    const float theta = static_cast<float>(i) * pi / 18.0f;
    for (int j = 0; j <= 36; ++j) {
      const float phi = static_cast<float>(j) * pi / 18.0f;
      const float s1 = static_cast<float>(std::sin(double{theta}) * std::cos(double{phi}));
      const float s2 = static_cast<float>(std::sin(double{theta}) * std::sin(double{phi}));
      const float s3 = static_cast<float>(std::cos(double{theta}));
      const auto n = static_cast<std::size_t>(i + 19 * j);
      const GridDirections& d = DirectionGrid();
      EXPECT_EQ(std::bit_cast<uint32_t>(d.s1[n]), std::bit_cast<uint32_t>(s1)) << i << "," << j;
      EXPECT_EQ(std::bit_cast<uint32_t>(d.s2[n]), std::bit_cast<uint32_t>(s2)) << i << "," << j;
      EXPECT_EQ(std::bit_cast<uint32_t>(d.s3[n]), std::bit_cast<uint32_t>(s3)) << i << "," << j;
      const float proj = s1 * e.HDir3 + s2 * e.HDir2 + s3 * e.HDir1;
      EXPECT_EQ(std::bit_cast<uint32_t>(e.FieldProj(i, j)), std::bit_cast<uint32_t>(proj));
    }
  }
}

// The runner itself: units in parallel, pumping meanwhile, workers held
// between units while paused, no unit started after a stop.
TEST(WorkPoolTest, RunnerPumpsHoldsOnPauseAndStopsBetweenUnits) {
  test::ResetProgram();
  test::FakeHost host;
  std::atomic<long> finished{0};
  auto unit = [&](long) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ++finished;
  };

  // Complete run.
  UnitRun all = RunUnitsWhilePumping(200, 4, unit);
  EXPECT_FALSE(all.stopped);
  EXPECT_EQ(finished.load(), 200);
  EXPECT_GT(host.pumps, 1);

  // Pause: no unit finishes between two waits once the running ones ended.
  finished = 0;
  long heldAt = -1;
  bool held = true;
  host.EveryPump([&] {
    if (PauseFlag == 0 && finished.load() > 20 && host.waits == 0) {
      PauseFlag = 1;
    }
    if (PauseFlag == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (host.waits == 2) heldAt = finished.load();
      if (host.waits > 2 && finished.load() != heldAt) held = false;
      if (host.waits >= 6) PauseFlag = 0;
    }
  });
  UnitRun paused = RunUnitsWhilePumping(200, 4, unit);
  EXPECT_FALSE(paused.stopped);
  EXPECT_GE(heldAt, 0);
  EXPECT_TRUE(held);
  EXPECT_EQ(finished.load(), 200);

  // Stop: the units in progress finish, no more start.
  finished = 0;
  host.EveryPump([&] {
    if (finished.load() >= 10) RunState = kStopRequested;
  });
  UnitRun stopped = RunUnitsWhilePumping(200, 4, unit);
  EXPECT_TRUE(stopped.stopped);
  long done = 0;
  for (char d : stopped.done) done += d;
  EXPECT_EQ(done, finished.load());
  EXPECT_LT(done, 200);

  // A stop pending before the run starts no unit.
  finished = 0;
  UnitRun none = RunUnitsWhilePumping(50, 4, unit);
  EXPECT_TRUE(none.stopped);
  EXPECT_EQ(finished.load(), 0);
  host.EveryPump(nullptr);
  test::ResetProgram();
}

TEST(WorkPoolTest, AnExceptionInAUnitReachesTheCaller) {
  test::ResetProgram();
  test::FakeHost host;
  EXPECT_THROW(RunUnitsWhilePumping(64, 4,
                                    [](long i) {
                                      if (i == 7) throw std::runtime_error("unit failed");
                                    }),
               std::runtime_error);
  // An exception from a pump waits for the workers before it leaves: every
  // unit that started has finished when the caller sees it, and none starts
  // afterwards.  Every unit holds until the pump has thrown, and the units
  // that were running then take a while longer, so a run that let the
  // exception out early would be seen.
  std::atomic<long> started{0};
  std::atomic<long> finished{0};
  std::atomic<bool> thrown{false};
  std::atomic<bool> returned{false};
  std::atomic<long> late{0};
  const auto firstPump = host.pumps;
  host.EveryPump([&] {
    if (!thrown && host.pumps >= firstPump + 3) {
      thrown = true;
      throw std::runtime_error("host failed");
    }
  });
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  EXPECT_THROW(RunUnitsWhilePumping(64, 4,
                                    [&](long) {
                                      if (returned) ++late;
                                      ++started;
                                      while (!thrown && std::chrono::steady_clock::now() < giveUp)
                                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                      ++finished;
                                    }),
               std::runtime_error);
  EXPECT_EQ(started.load(), finished.load());
  returned = true;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(late.load(), 0);
  EXPECT_EQ(started.load(), finished.load());
  host.EveryPump(nullptr);
  // The pool is usable afterwards.
  std::atomic<long> n{0};
  RunUnitsWhilePumping(16, 4, [&](long) { ++n; });
  EXPECT_EQ(n.load(), 16);
}

}  // namespace
}  // namespace qv
