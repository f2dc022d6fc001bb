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
bool busy = false;

// The text goes in (readers of the label see it at once) with the label's
// own repaint held back: the frame paints it.
void WriteText(QLabel* label, const QString& text) {
  const bool held = label->testAttribute(Qt::WA_UpdatesDisabled);
  label->setAttribute(Qt::WA_UpdatesDisabled, true);
  label->setText(text);
  label->setAttribute(Qt::WA_UpdatesDisabled, held);
}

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
    bool held = false;    // a label text to write when the frame ends
    QString text;
  };

  Marked* Find(const QObject* w) {
    auto it = std::find_if(marked_.begin(), marked_.end(),
                           [w](const Marked& m) { return m.widget == w; });
    return it == marked_.end() ? nullptr : &*it;
  }

  Marked& Mark(QWidget* w, bool fit, int* paints, bool layout = false) {
    Marked* m = Find(w);
    if (!m) {
      marked_.push_back({w, fit, paints, layout, false, QString()});
      m = &marked_.back();
    } else {
      m->fit = m->fit || fit;
      m->layout = m->layout || layout;
      if (paints) m->paints = paints;
    }
    if (!frame_.isActive()) {
      const qint64 left = clock_.isValid() ? kFrame - clock_.elapsed() : 0;
      frame_.start(static_cast<int>(std::max<qint64>(0, left)));
    }
    return *m;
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
      if (m.held) WriteText(static_cast<QLabel*>(w), m.text);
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
  if (!label) return;
  PacerState* s = State();
  PacerState::Marked* m = s ? s->Find(label) : nullptr;
  if (m && m->held) {
    if (m->text == text) return;
  } else if (label->text() == text) {
    return;
  }
  if (s && enabled && busy && !s->Due()) {
    PacerState::Marked& marked = s->Mark(label, fitToText, paints);
    marked.held = true;
    marked.text = text;
    return;
  }
  if (m) m->held = false;
  WriteText(label, text);
  MarkDirty(label, fitToText, paints);
}

QString PaintPacer::LabelText(const QLabel* label) {
  if (!label) return QString();
  PacerState* s = State();
  const PacerState::Marked* m = s ? s->Find(label) : nullptr;
  return m && m->held ? m->text : label->text();
}

void PaintPacer::SetBusy(bool on) {
  busy = on;
  if (!on) PaintNow();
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
