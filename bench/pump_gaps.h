// The gaps between the engine's event pumps as a solve runs, in ms: the
// first (from Start to the first pump, which holds the set-up of the first
// step: the flat arrays built for the tables) and the longest of the others.
#pragma once

#include <algorithm>
#include <chrono>

#include "support/fake_host.h"

namespace qv::bench {

class PumpGaps {
 public:
  using Clock = std::chrono::steady_clock;

  // Times every pump the host serves from now on.
  void Watch(test::FakeHost& host) {
    host.EveryPump([this] {
      const Clock::time_point now = Clock::now();
      const double g = std::chrono::duration<double, std::milli>(now - last_).count();
      if (pumps_++ > 0)
        longest = std::max(longest, g);
      else
        first = g;
      last_ = now;
    });
  }
  // A solve starts: the next pump is its first.
  void Start() {
    pumps_ = 0;
    last_ = Clock::now();
  }

  double first = 0;    // of the last solve
  double longest = 0;  // of every solve

 private:
  Clock::time_point last_ = Clock::now();
  long pumps_ = 0;
};

}  // namespace qv::bench
