// One frame clock for every window picture and label that changes while a
// computation runs.  A run redraws the device, the field views, the
// read-outs and its plots at every point and every time step, far more
// often than a screen shows: the drawing lands in the pictures at once
// (ImageCanvas), and the widgets that changed are painted together at most
// once a display frame (kFrameMs) with their latest state.
//
// The rule: a change marks its widget; the marked widgets are painted when
// the frame ends (a timer, served by the run's event pumps or the event
// loop), or at once where a caller asks for it (PaintNow: the end of a run,
// a pause, a status text that must show during a long computation).  A
// widget that is hidden or wholly covered is not painted; Qt paints it
// when it comes into view.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace qv::gui {

class PaintPacer {
 public:
  static constexpr int kFrameMs = 15;

  // Whether the pictures and read-outs are paced (the default).  Off, every
  // drawing call draws into its picture at once and schedules a repaint,
  // and each read-out is repainted when it is written, as without a frame
  // clock; the final pictures are the same either way.
  static bool Enabled();
  static void SetEnabled(bool on);

  // The widget changed: it is painted when the frame ends; fitToText sizes
  // a label to its text first.  *paints, when given, counts each paint of
  // the widget through the frame clock.
  static void MarkDirty(QWidget* widget, bool fitToText = false, int* paints = nullptr);
  // Writes a label's text without painting it now: the label is marked as
  // above (a text that did not change marks nothing).  The text goes into
  // the label at once, except while a run keeps the program busy and the
  // frame is not due: then it is held and written when the frame ends (a
  // run writes the status and the read-outs thousands of times a second).
  static void SetLabelText(QLabel* label, const QString& text, bool fitToText = false,
                           int* paints = nullptr);
  // The label's text as it will be shown: a held text, else its own.
  static QString LabelText(const QLabel* label);
  // While busy (a run locks the program), label texts may be held for the
  // frame; the end of the busy time writes and paints them.
  static void SetBusy(bool busy);
  // A label that sizes to its text asks its parent to lay its children out
  // again at every text change (a posted LayoutRequest), which an MDI
  // sub-window answers by measuring its title bar.  Called for a window's
  // base widget after it went into its sub-window, the requests to it are
  // held and sent on once a frame.
  static void PaceLayoutRequests(QWidget* widget);
  // True when the last frame was painted at least a frame ago (or never).
  static bool FrameDue();
  // Paints every marked widget now and starts a new frame.
  static void PaintNow();
  // Frames painted so far.
  static int Frames();
};

}  // namespace qv::gui
