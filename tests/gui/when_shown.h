// Runs a check on a top-level window as soon as it shows: a timer that
// looks for it every 10 ms (a modal dialog's own event loop runs the
// timer), so that a test waits for the window, not for a fixed time.
#pragma once

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qv::test {

// Calls f on the first visible top-level window of type T, once it shows.
template <class T>
void WhenShown(std::function<void(T*)> f) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, f] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* w = qobject_cast<T*>(top);
      if (!w || !w->isVisible()) continue;
      timer->stop();
      timer->deleteLater();
      f(w);
      return;
    }
  });
  timer->start();
}

}  // namespace qv::test
