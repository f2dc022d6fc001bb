// The MDI sub-windows that show one registry of the results core (the plot
// windows, the surface windows), by the core's window handle.  The core
// creates and closes its windows; the table only holds the Qt side: a
// sub-window is added when the core's Created hook builds it, removed (hidden
// and deleted later) when the core's Closing hook destroys it, and its close
// box is filtered so that the core decides whether it closes.  It also
// remembers where the program placed each window, so that a move or resize
// the user made (or Window > Tile and Cascade) can be told from the
// program's own.
#pragma once

#include <QEvent>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "gui/platform/image_canvas.h"
#include "model/design.h"
#include "results/window_place.h"

namespace qv::gui {

// The frame of a results window: a title bar with the system menu (Move,
// Size, Close with Ctrl+F4) and the close box, no minimise or maximise
// button.  Whether it closes is the core's to say.
inline constexpr Qt::WindowFlags kResultsWindowFlags =
    Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

inline AreaRect ToAreaRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }
inline QRect ToQRect(const AreaRect& r) { return {r.left, r.top, r.width, r.height}; }

class SubWindowTable {
 public:
  // Holds sub for h; filter receives its events (the close box, moves).
  void Add(WinHandle h, QMdiSubWindow* sub, QObject* filter) {
    sub->installEventFilter(filter);
    subs_[h] = {sub, sub->geometry()};
  }
  QMdiSubWindow* Sub(WinHandle h) const {
    auto it = subs_.find(h);
    return it == subs_.end() ? nullptr : it->second.sub.data();
  }
  // The widget shown in h's sub-window, as a T (nullptr when there is none).
  template <class T>
  T* Widget(WinHandle h) const {
    QMdiSubWindow* sub = Sub(h);
    return sub ? qobject_cast<T*>(sub->widget()) : nullptr;
  }
  // Puts h's sub-window where the program places it.
  void Place(WinHandle h, const QRect& r) {
    auto it = subs_.find(h);
    if (it == subs_.end() || !it->second.sub) return;
    it->second.placed = r;
    it->second.sub->setGeometry(r);
  }
  // When `event` moves or resizes a shown sub-window of the table away from
  // where the program placed it: its handle and its new place (kept as the
  // place it now has).  Nothing for any other event.
  std::optional<std::pair<WinHandle, AreaRect>> UserChange(const QObject* watched,
                                                           const QEvent* event) {
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize) return std::nullopt;
    for (auto& [h, e] : subs_) {
      if (e.sub != watched) continue;
      if (!e.sub->isVisible() || e.sub->geometry() == e.placed) return std::nullopt;
      e.placed = e.sub->geometry();
      return std::pair{h, ToAreaRect(e.placed)};
    }
    return std::nullopt;
  }
  // Forgets h's sub-window, hides it and deletes it once control returns
  // to the event loop.  False when h has none.
  bool Remove(WinHandle h, QObject* filter) {
    auto it = subs_.find(h);
    if (it == subs_.end()) return false;
    QPointer<QMdiSubWindow> sub = it->second.sub;
    subs_.erase(it);
    if (sub) {
      sub->removeEventFilter(filter);
      sub->hide();
      // The pictures' memory serves the next windows at once.
      for (CanvasWidget* picture : sub->findChildren<CanvasWidget*>()) picture->ReleasePicture();
      sub->deleteLater();
    }
    return true;
  }
  // The handle whose sub-window is `watched`, or kNoWindow.
  WinHandle HandleOf(const QObject* watched) const {
    for (const auto& [h, e] : subs_)
      if (e.sub == watched) return h;
    return kNoWindow;
  }
  std::vector<WinHandle> Handles() const {
    std::vector<WinHandle> out;
    for (const auto& [h, e] : subs_) out.push_back(h);
    return out;
  }
  // Where the table's windows stand (hidden ones too), but `except`'s.
  std::vector<AreaRect> Places(WinHandle except = kNoWindow) const {
    std::vector<AreaRect> out;
    for (const auto& [h, e] : subs_)
      if (h != except && e.sub) out.push_back(ToAreaRect(e.sub->geometry()));
    return out;
  }
  std::size_t size() const { return subs_.size(); }

 private:
  struct Entry {
    QPointer<QMdiSubWindow> sub;
    QRect placed;  // where the program last put it
  };
  std::map<WinHandle, Entry> subs_;
};

}  // namespace qv::gui
