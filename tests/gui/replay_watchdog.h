// Ends a replay that goes on past `ms` milliseconds, so that a test which
// expects an edit or a command to end it fails rather than hangs: the test
// checks fired() after its play press returns.
#pragma once

#include <QObject>
#include <QTimer>

#include "run/replay.h"

namespace qv::test {

class ReplayWatchdog {
 public:
  explicit ReplayWatchdog(int ms) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      fired_ = true;
      EndReplay();
    });
    timer_.start(ms);
  }
  bool fired() const { return fired_; }

 private:
  QTimer timer_;
  bool fired_ = false;
};

}  // namespace qv::test
