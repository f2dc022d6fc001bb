// The Qt implementation of the platform services: event pumping, the wait
// while a calculation is paused, beeps, the device window's status label,
// message and input boxes and the file choosers.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "gui/platform/paint_pacer.h"
#include "ui/host.h"

class QLabel;
class QWidget;

namespace qv::gui {

enum class ChooserMode;  // file_dialog.h

// "Micromagnetics Data (*.zel)|*.zel|All Files (*.*)|*.*" (description and
// pattern pairs) or a Qt filter as it stands, to a Qt name filter.
QString QtFilter(const std::string& filter);

class QtHost : public Host {
 public:
  QtHost();
  ~QtHost() override;

  // The status label lives in the device window, which is created on its
  // first use: the provider creates it when needed and returns its label.
  void SetStatusLabelProvider(std::function<QLabel*()> provider) { labelProvider_ = std::move(provider); }
  // Parent of the message boxes and choosers.
  void SetDialogParent(QWidget* parent) { parent_ = parent; }

  // Serves the pending events (the window system's, the posted ones, the
  // timers) when the last serving is at least kServeIntervalUs ago, and
  // returns at once otherwise: a run pumps at every point and time step,
  // tens of thousands of times a second, while a pass of the event
  // dispatcher costs microseconds (and wakes it for every event posted
  // since the pass before).
  void DoEvents() override;
  static constexpr long kServeIntervalUs = 1000;
  // Paints what the frame clock holds, then blocks until an event came.
  void WaitEvents() override;
  void WaitEventsFor(int milliseconds) override;
  void Beep() override;
  // Writes the text into the label when it changed and paints it by the
  // frame clock (PaintPacer): at once when no frame was painted within the
  // last display frame, else when the frame ends (a timer, served by the
  // run's pumps or the event loop), so the last text of a burst is always
  // shown.  A static solve writes "Updating tables..." and "Ready" for every
  // element of every pass, tens of thousands of times in a Loop, far more
  // often than a screen shows.
  void ShowStatus(std::string_view text) override;
  static constexpr int kStatusFrameMs = PaintPacer::kFrameMs;
  std::string Status() const override { return status_; }

  MsgResult MsgBox(std::string_view text, std::string_view title, MsgIcon icon,
                   MsgButtons buttons = MsgButtons::Ok, int defaultButton = 1) override;
  std::string InputBox(std::string_view prompt, std::string_view title,
                       std::string_view defaultText) override;
  std::optional<std::string> OpenFileName(const FileRequest& request) override;
  std::optional<std::string> SaveFileName(const FileRequest& request) override;
  // QColorDialog started from the colour; nothing when cancelled.
  std::optional<int32_t> ChooseColor(int32_t initial) override;

  // Repaints of the status label so far (for tests).
  int statusRepaints() const { return repaints_; }
  int beeps() const { return beeps_; }

 private:
  // Every Open, Save As and print-to-file choice: Qt's file dialog with
  // widgets and name-only icons (file_dialog.h).
  std::optional<std::string> ChooseFile(ChooserMode mode, const FileRequest& request);

 protected:
  // One pass of the event dispatcher over every pending event.
  virtual void ServeEvents();

 private:
  std::function<QLabel*()> labelProvider_;
  QPointer<QWidget> parent_;
  // The status texts written last, as the label shows them: a static
  // solve alternates between a few texts hundreds of times a point.
  const QString& StatusText(std::string_view text);
  std::array<std::pair<std::string, QString>, 4> recentTexts_;
  size_t recentNext_ = 0;
  std::string status_;
  QElapsedTimer sinceServe_;
  int repaints_ = 0;
  int beeps_ = 0;
  Host* previous_ = nullptr;
};

}  // namespace qv::gui
