#include "engine/work_pool.h"

#include <atomic>
#include <exception>

#include "engine/run_control.h"
#include "model/run_settings.h"

namespace qv {

WorkPool::WorkPool(int threads) {
  if (threads < 1) threads = 1;
  threads_.reserve(static_cast<std::size_t>(threads));
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Loop(i); });
}

WorkPool::~WorkPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkPool::Start(std::function<void()> body, int workers) {
  if (workers < 1) workers = 1;
  if (workers > Size()) workers = Size();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });  // one job at a time
    body_ = std::move(body);
    wanted_ = workers;
    running_ = workers;
    ++generation_;
  }
  wake_.notify_all();
}

bool WorkPool::WaitFor(std::chrono::microseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return done_.wait_for(lock, timeout, [this] { return running_ == 0; });
}

void WorkPool::Loop(int index) {
  long seen = 0;
  for (;;) {
    std::function<void()> body;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
      if (quit_) return;
      seen = generation_;
      if (index >= wanted_) continue;  // not part of this job
      body = body_;
    }
    body();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      --running_;
    }
    done_.notify_all();
  }
}

int HardwareThreads() {
  // Asked once: the library reads the count from the system at every call,
  // and the table updates ask for it several times per solved element.
  static const int threads = [] {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
  }();
  return threads;
}

WorkPool& SharedWorkPool() {
  static WorkPool pool(HardwareThreads());
  return pool;
}

UnitRun RunUnitsWhilePumping(long count, int threads, const std::function<void(long)>& unit,
                             std::chrono::microseconds pumpInterval) {
  UnitRun run;
  run.done.assign(count > 0 ? static_cast<std::size_t>(count) : 0, 0);
  // The first pump comes before any work, as in the single-threaded build
  // whose first unit also ends in a pump.
  PumpEvents();
  if (StopRequested()) {
    run.stopped = true;
    return run;
  }
  if (count <= 0) return run;

  // A run started from inside a pump of another run (an event handler
  // building tables) works on the calling thread: the pool is busy with
  // the outer run, whose workers may be held by a pause.  It still pumps
  // before every unit, waits while paused and ends on a stop or next-scan
  // request, so it can be paused and stopped like any other build.
  static bool running = false;
  if (running) {
    for (long i = 0; i < count; ++i) {
      PumpEvents();
      if (StopRequested()) {
        run.stopped = true;
        return run;
      }
      unit(i);
      run.done[static_cast<std::size_t>(i)] = 1;
    }
    return run;
  }
  struct Flag {
    bool& f;
    explicit Flag(bool& flag) : f(flag) { f = true; }
    ~Flag() { f = false; }
  } flag(running);

  std::atomic<long> next{0};
  std::atomic<bool> stop{false};
  std::atomic<bool> pause{false};
  std::mutex holdMutex;
  std::condition_variable hold;
  std::mutex errorMutex;
  std::exception_ptr error;
  char* done = run.done.data();

  auto body = [&] {
    for (;;) {
      if (pause.load()) {
        std::unique_lock<std::mutex> lock(holdMutex);
        hold.wait(lock, [&] { return !pause.load() || stop.load(); });
      }
      if (stop.load()) return;
      const long i = next.fetch_add(1);
      if (i >= count) return;
      try {
        unit(i);
        done[i] = 1;  // published to the caller by the pool's completion lock
      } catch (...) {
        std::lock_guard<std::mutex> lock(errorMutex);
        if (!error) error = std::current_exception();
        stop.store(true);
        return;
      }
    }
  };

  WorkPool& pool = SharedWorkPool();
  int workers = threads < 1 ? pool.Size() : threads;
  if (workers > pool.Size()) workers = pool.Size();
  if (static_cast<long>(workers) > count) workers = static_cast<int>(count);
  pool.Start(body, workers);

  auto requestStop = [&] {
    {
      std::lock_guard<std::mutex> lock(holdMutex);
      stop.store(true);
      pause.store(false);
    }
    hold.notify_all();
  };
  try {
    while (!pool.WaitFor(pumpInterval)) {
      PumpOnce();
      if (PauseFlag == 1) {
        pause.store(true);
        WaitWhilePaused();
        {
          std::lock_guard<std::mutex> lock(holdMutex);
          pause.store(false);
        }
        hold.notify_all();
      }
      if (StopRequested() && !stop.load()) requestStop();
    }
  } catch (...) {
    // The workers use this frame's locals: let them finish their units
    // before the exception leaves it.
    requestStop();
    while (!pool.WaitFor(std::chrono::milliseconds(50))) {
    }
    throw;
  }
  if (error) std::rethrow_exception(error);
  run.stopped = stop.load();
  if (run.stopped) {
    // A stop that came after the last unit finished ended nothing.
    bool all = true;
    for (char d : run.done) all = all && d != 0;
    if (all) run.stopped = StopRequested();
  }
  return run;
}

}  // namespace qv
