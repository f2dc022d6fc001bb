#include "gui/platform/paint_pacer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace qv::gui {

namespace {

bool enabled = true;

// The clock, the frame timer and the marked widgets; owned by the
// application object, so the timer goes before the event dispatcher does.
class PacerState : public QObject {
 public:
  explicit PacerState(QObject* parent) : QObject(parent) {
    frame_.setSingleShot(true);
    connect(&frame_, &QTimer::timeout, this, [this] { Paint(); });
  }

  struct Marked {
    QPointer<QWidget> widget;
    bool fit = false;
    int* paints = nullptr;
    bool layout = false;  // a held LayoutRequest to send on
  };

  void Mark(QWidget* w, bool fit, int* paints, bool layout = false) {
    auto it = std::find_if(marked_.begin(), marked_.end(),
                           [w](const Marked& m) { return m.widget == w; });
    if (it == marked_.end()) {
      marked_.push_back({w, fit, paints, layout});
    } else {
      it->fit = it->fit || fit;
      it->layout = it->layout || layout;
      if (paints) it->paints = paints;
    }
    if (!frame_.isActive()) {
      const qint64 left = clock_.isValid() ? kFrame - clock_.elapsed() : 0;
      frame_.start(static_cast<int>(std::max<qint64>(0, left)));
    }
  }

  bool Due() const { return !clock_.isValid() || clock_.elapsed() >= kFrame; }

  // Each marked widget that can be seen is scheduled for the next paint of
  // its window (all of them together, in one pass of the window's backing
  // store); a hidden or wholly covered one gets its paint from Qt when it
  // comes into view.
  void Paint() {
    frame_.stop();
    clock_.restart();
    ++frames_;
    std::vector<Marked> marked;
    marked.swap(marked_);
    for (const Marked& m : marked) {
      QWidget* w = m.widget;
      if (!w) continue;
      if (m.layout) {
        passing_ = true;
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(w, &request);
        passing_ = false;
        if (!m.widget) continue;
      }
      if (m.fit) w->adjustSize();
      if (!w->isVisible() || w->visibleRegion().isEmpty()) continue;
      w->update();
      if (m.paints) ++*m.paints;
    }
  }

  void PaintNow() {
    if (marked_.empty()) return;
    Paint();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  }

  int frames() const { return frames_; }

  // Holds the layout requests posted to a paced widget for the frame.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest && !passing_ && watched->isWidgetType()) {
      Mark(static_cast<QWidget*>(watched), false, nullptr, true);
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool passing_ = false;
  static constexpr qint64 kFrame = PaintPacer::kFrameMs;
  QElapsedTimer clock_;
  QTimer frame_;
  std::vector<Marked> marked_;
  int frames_ = 0;
};

PacerState* State() {
  static QPointer<PacerState> state;
  if (!state && QCoreApplication::instance()) state = new PacerState(QCoreApplication::instance());
  return state;
}

}  // namespace

bool PaintPacer::Enabled() { return enabled; }

void PaintPacer::SetEnabled(bool on) {
  if (!on) PaintNow();
  enabled = on;
}

void PaintPacer::MarkDirty(QWidget* widget, bool fitToText, int* paints) {
  if (!widget) return;
  if (PacerState* s = State()) {
    s->Mark(widget, fitToText, paints);
  } else {
    if (fitToText) widget->adjustSize();
    widget->update();
  }
}

void PaintPacer::SetLabelText(QLabel* label, const QString& text, bool fitToText, int* paints) {
  if (!label || label->text() == text) return;
  // The text goes in now (readers of the label see it at once) with the
  // label's own repaint held back: the frame paints it.
  const bool held = label->testAttribute(Qt::WA_UpdatesDisabled);
  label->setAttribute(Qt::WA_UpdatesDisabled, true);
  label->setText(text);
  label->setAttribute(Qt::WA_UpdatesDisabled, held);
  MarkDirty(label, fitToText, paints);
}

void PaintPacer::PaceLayoutRequests(QWidget* widget) {
  if (PacerState* s = State(); s && widget) widget->installEventFilter(s);
}

bool PaintPacer::FrameDue() {
  const PacerState* s = State();
  return !s || s->Due();
}

void PaintPacer::PaintNow() {
  if (PacerState* s = State()) s->PaintNow();
}

int PaintPacer::Frames() {
  const PacerState* s = State();
  return s ? s->frames() : 0;
}

}  // namespace qv::gui
