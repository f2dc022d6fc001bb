// A small pool of worker threads for the table builds, and the runner that
// spreads independent units of work over it while the calling thread keeps
// the window live (pumps events, honours pause and stop).
//
// Workers never touch the design or any program-wide state: a unit works
// on inputs copied before the run and writes only its own result slot.
// Everything that reads RunState / PauseFlag or calls the host stays on the
// calling thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class WorkPool {
 public:
  explicit WorkPool(int threads);
  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  int Size() const { return static_cast<int>(threads_.size()); }

  // Runs body once on each of `workers` threads (1 .. Size()) and returns
  // at once; body must not throw.  One job at a time.
  void Start(std::function<void()> body, int workers);
  // Waits up to timeout for every worker of the started job to return;
  // true when they all have (or nothing was started).
  bool WaitFor(std::chrono::microseconds timeout);

 private:
  void Loop(int index);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::function<void()> body_;
  long generation_ = 0;
  int wanted_ = 0;   // workers that take part in the current job
  int running_ = 0;  // of them, still running
  bool quit_ = false;
};

// The pool shared by the table builds: one worker per hardware thread.
WorkPool& SharedWorkPool();

// Number of hardware threads (at least 1).
int HardwareThreads();

// Result of a run of units: which ones completed, and whether a stop or
// next-scan request ended the run early.
struct UnitRun {
  std::vector<char> done;  // 1 for every unit that ran to its end
  bool stopped = false;
};

// Runs unit(i) for i = 0 .. count - 1 on up to `threads` workers, handing
// out units in index order.  The calling thread pumps events (host
// DoEvents) at least every `pumpInterval` until every unit is done; while
// PauseFlag is 1 it waits for events and the workers hold between units;
// on RunState 2 or 3 the workers finish the unit they are in and take no
// more.  It pumps once before any unit starts, so a stop already pending
// (or requested at that pump) runs no unit at all.  An exception thrown by
// a unit, or by the host while pumping, stops the run and is rethrown here
// after every worker returned.  A run started from a pump of another run
// does its units on the calling thread, pumping before each unit and
// honouring pause and stop there.
UnitRun RunUnitsWhilePumping(long count, int threads, const std::function<void(long)>& unit,
                             std::chrono::microseconds pumpInterval = std::chrono::milliseconds(4));

}  // namespace qv
