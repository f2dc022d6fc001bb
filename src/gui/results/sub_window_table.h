// The MDI sub-windows that show one registry of the results core (the plot
// windows, the surface windows), by the core's window handle.  The core
// creates and closes its windows; the table only holds the Qt side: a
// sub-window is added when the core's Created hook builds it, removed (hidden
// and deleted later) when the core's Closing hook destroys it, and its close
// box is filtered so that the core decides whether it closes.
#pragma once

#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <map>
#include <vector>

#include "model/design.h"

namespace qv::gui {

class SubWindowTable {
 public:
  // Holds sub for h; filter receives its events (the close box).
  void Add(WinHandle h, QMdiSubWindow* sub, QObject* filter) {
    sub->installEventFilter(filter);
    subs_[h] = sub;
  }
  QMdiSubWindow* Sub(WinHandle h) const {
    auto it = subs_.find(h);
    return it == subs_.end() ? nullptr : it->second.data();
  }
  // The widget shown in h's sub-window, as a T (nullptr when there is none).
  template <class T>
  T* Widget(WinHandle h) const {
    QMdiSubWindow* sub = Sub(h);
    return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
  }
  // Forgets h's sub-window, hides it and deletes it once control returns
  // to the event loop.  False when h has none.
  bool Remove(WinHandle h, QObject* filter) {
    auto it = subs_.find(h);
    if (it == subs_.end()) return false;
    QPointer<QMdiSubWindow> sub = it->second;
    subs_.erase(it);
    if (sub) {
      sub->removeEventFilter(filter);
      sub->hide();
      sub->deleteLater();
    }
    return true;
  }
  // The handle whose sub-window is `watched`, or kNoWindow.
  WinHandle HandleOf(const QObject* watched) const {
    for (const auto& [h, sub] : subs_)
      if (sub == watched) return h;
    return kNoWindow;
  }
  std::vector<WinHandle> Handles() const {
    std::vector<WinHandle> out;
    for (const auto& [h, sub] : subs_) out.push_back(h);
    return out;
  }
  std::size_t size() const { return subs_.size(); }

 private:
  std::map<WinHandle, QPointer<QMdiSubWindow>> subs_;
};

}  // namespace qv::gui
