// The platform services the core needs: event pumping, the status line,
// beeps, message and input boxes and file-name choosers.  The GUI installs
// a Qt implementation at start-up; tests install a scripted fake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

// File chooser request: caption, filter ("Micromagnetics Data (*.zel)"),
// default extension without the dot ("zel") and the initial file name.
struct FileRequest {
  std::string title;
  std::string filter;
  std::string defaultExt;
  std::string initialName;
};

class Host {
 public:
  virtual ~Host() = default;

  // Processes the window events that are pending now, once, and returns.
  virtual void DoEvents() = 0;
  // Blocks until at least one event arrived and was processed (used while
  // a computation is paused, so that pausing does not spin).
  virtual void WaitEvents() = 0;
  // Processes window events as they come for about `milliseconds` ms and
  // returns (a paced animation waits so without blocking the windows).  The
  // base form pumps once and returns at once: hosts without a clock of
  // their own, such as the test hosts, never hold a computation up.
  virtual void WaitEventsFor(int milliseconds) {
    (void)milliseconds;
    DoEvents();
  }
  virtual void Beep() = 0;
  // Sets the device window's status label and repaints it (a window host
  // may hold the paint for the rest of a display frame).  While
  // the status line is held (HoldStatus) the text is only kept, as the last
  // one written, and the label keeps what it shows.
  void SetStatus(std::string_view text);
  // A read-out the user asked for (a plot's values under the mouse), and
  // the text it covered put back: shown at once, also while held.
  void ShowReadout(std::string_view text) { ShowStatus(text); }
  // The text the label shows.
  virtual std::string Status() const = 0;

  // defaultButton: 1 for the first button, 2 for the second, 3 for the third.
  virtual MsgResult MsgBox(std::string_view text, std::string_view title, MsgIcon icon,
                           MsgButtons buttons = MsgButtons::Ok, int defaultButton = 1) = 0;
  // Yes/No question with the question icon and No as the default button.
  bool AskYesNo(std::string_view text, std::string_view title) {
    return MsgBox(text, title, MsgIcon::Question, MsgButtons::YesNo, 2) == MsgResult::Yes;
  }
  // The text typed, or "" when the user cancelled.
  virtual std::string InputBox(std::string_view prompt, std::string_view title,
                               std::string_view defaultText) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> OpenFileName(const FileRequest& request) = 0;
  virtual std::optional<std::string> SaveFileName(const FileRequest& request) = 0;
  // The standard colour dialog, started from initial (0x00BBGGRR): the
  // colour chosen, or nothing when the user cancelled.  A host without a
  // colour dialog cancels.
  virtual std::optional<int32_t> ChooseColor(int32_t /*initial*/) { return std::nullopt; }

 protected:
  // Writes text into the host's status label (SetStatus, ShowReadout).
  virtual void ShowStatus(std::string_view text) = 0;
};

// The status line held: a paused run keeps "Paused..." shown until it is
// continued, whatever its loops write before they reach their pause wait
// (the tables' "Updating tables..." and "Ready" of a dynamic step).  Held,
// SetStatus keeps the last text written without showing it.
void HoldStatus();
// Ends the hold; returns the last text written while held, if any (it is
// not shown: the caller shows what is due).
std::optional<std::string> ReleaseStatus();
bool StatusHeld();

// What a run is doing, for the status line while it is active ("Simulation
// Running...", "Simulation Running... scan 2 of 4", "Kill signal sent...").
// While one is set, the texts the table update and the solvers write at
// every step (kStepProgressTexts) show it instead: the line says what the
// run does, rather than "Ready" between two steps or a frozen "Updating
// tables..." while the solver goes on, and does not flicker between them.
// Every other text (a stop, a pause, a warning's status, a read-out) shows
// as written.  "" ends it.
void SetRunActivity(std::string_view text);
const std::string& RunActivity();
inline constexpr std::string_view kStepProgressTexts[] = {"Updating tables...", "Ready",
                                                          "Simulation Running..."};

// The answer of a message box closed with its default button (1, 2 or 3).
MsgResult DefaultAnswer(MsgButtons buttons, int defaultButton);

// The program-wide host.  Before one is installed a silent host is used that
// pumps nothing, answers every question with its default button and cancels
// every chooser.
Host& host();
// Installs h (not owned) and returns the previous one; nullptr restores the
// silent host.
Host* SetHost(Host* h);

}  // namespace qv
