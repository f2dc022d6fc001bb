// mutated_designs: the long robustness check.  Runs the seeded variations
// of the fixture designs (tests/support/design_mutations.h) through their
// run method, each within a budget of event pumps, and reports every one
// that hangs (no end within the watchdog's time), crashes, or leaves a
// direction or a result table cell that is not a finite number.
//
//   mutated_designs [--seeds N] [--first S] [--budget PUMPS] [--watchdog SECONDS] [--verbose]
//
// Defaults: 500 seeds from 1, a budget of 20000 pumps, 120 s per design.
// Exit status 1 when any variation failed.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/design_mutations.h"

namespace {

std::atomic<long> runningSeed{-1};
std::atomic<long> startedAt{0};

long NowSeconds() {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::steady_clock::now().time_since_epoch())
                               .count());
}

}  // namespace

int main(int argc, char** argv) {
  long seeds = 500, first = 1, budget = 20000, watchdog = 120;
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](long& v) {
      if (i + 1 < argc) v = std::atol(argv[++i]);
    };
    if (a == "--seeds")
      next(seeds);
    else if (a == "--first")
      next(first);
    else if (a == "--budget")
      next(budget);
    else if (a == "--watchdog")
      next(watchdog);
    else if (a == "--verbose")
      verbose = true;
    else {
      std::fprintf(stderr,
                   "usage: mutated_designs [--seeds N] [--first S] [--budget PUMPS] "
                   "[--watchdog SECONDS] [--verbose]\n");
      return 2;
    }
  }
  // A design that neither ends nor pumps events cannot be stopped by the
  // budget: the watchdog names its seed and ends the program.
  std::thread([watchdog] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const long seed = runningSeed.load();
      if (seed >= 0 && NowSeconds() - startedAt.load() > watchdog) {
        std::fprintf(stderr, "HANG seed %ld (no end within %ld s)\n", seed, watchdog);
        std::_Exit(1);
      }
    }
  }).detach();

  long read = 0, failed = 0;
  for (long seed = first; seed < first + seeds; ++seed) {
    const qv::test::DesignMutation m = qv::test::MutateDesign(static_cast<uint32_t>(seed));
    startedAt = NowSeconds();
    runningSeed = seed;
    const qv::test::MutationRun r = qv::test::RunMutation(m, budget);
    runningSeed = -1;
    if (r.read) ++read;
    if (!r.fault.empty()) {
      ++failed;
      std::printf("FAIL seed %ld: %s\n  %s\n", seed, r.fault.c_str(), m.description.c_str());
    } else if (verbose) {
      std::printf("seed %ld: %s, %ld pumps, \"%s\"\n  %s\n", seed, r.read ? "run" : "refused",
                  r.pumps, r.status.c_str(), m.description.c_str());
    }
    std::fflush(stdout);
  }
  std::printf("%ld variations, %ld read and run, %ld failed\n", seeds, read, failed);
  return failed == 0 ? 0 : 1;
}
