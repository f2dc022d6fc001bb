/*
 * Keeps the program-wide host and the status-line rules that sit in front of every host. A silent
 * host is installed until SetHost names another, and SetHost(nullptr) puts it back. SetStatus
 * first passes its text through Shown, which swaps a per-step progress text for the run's activity
 * while one is set. It then either shows that text or, while HoldStatus is in force, only keeps it
 * for ReleaseStatus to return.
 */
#include "ui/host.h"

#include <algorithm>
#include <utility>

namespace qv {
namespace {

// Host used before any other is installed: it answers each message box with its default button,
// returns "" from input boxes, cancels file choosers and keeps the last status text so that
// Status() reads it back.
class SilentHost final : public Host {
 public:
  void DoEvents() override {}
  void WaitEvents() override {}
  void Beep() override {}
  std::string Status() const override { return status_; }
  MsgResult MsgBox(std::string_view, std::string_view, MsgIcon, MsgButtons buttons,
                   int defaultButton) override {
    return DefaultAnswer(buttons, defaultButton);
  }
  std::string InputBox(std::string_view, std::string_view, std::string_view) override { return {}; }
  std::optional<std::string> OpenFileName(const FileRequest&) override { return std::nullopt; }
  std::optional<std::string> SaveFileName(const FileRequest&) override { return std::nullopt; }

 private:
  void ShowStatus(std::string_view text) override { status_ = text; }
  std::string status_;
};

SilentHost silent;
Host* current = &silent;

// The hold of the status line, for whichever host is installed.
bool statusHeld = false;
std::optional<std::string> heldStatus;

// What the active run is doing; "" between runs.
std::string runActivity;

// A step's progress text stands for the run's activity while one is set.
std::string_view Shown(std::string_view text) {
  // With no run activity, every text passes through unchanged.
  if (runActivity.empty()) return text;
  const bool step = std::find(std::begin(kStepProgressTexts), std::end(kStepProgressTexts), text) !=
                    std::end(kStepProgressTexts);
  // The view points into runActivity and stays valid only until SetRunActivity changes it;
  // SetStatus uses or copies it at once.
  return step ? std::string_view(runActivity) : text;
}

}  // namespace

MsgResult DefaultAnswer(MsgButtons buttons, int defaultButton) {
  switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    // Any defaultButton other than 2 gives the first button's answer, so 0 or 3 on OkCancel
    // answers Ok.
    case MsgButtons::OkCancel: return defaultButton == 2 ? MsgResult::Cancel : MsgResult::Ok;
    case MsgButtons::YesNo: return defaultButton == 2 ? MsgResult::No : MsgResult::Yes;
    case MsgButtons::YesNoCancel:
      return defaultButton == 3 ? MsgResult::Cancel
                                : (defaultButton == 2 ? MsgResult::No : MsgResult::Yes);
    case MsgButtons::RetryCancel: return defaultButton == 2 ? MsgResult::Cancel : MsgResult::Retry;
  }
  // Reached only for a value outside the enum.
  return MsgResult::Ok;
}

void Host::SetStatus(std::string_view written) {
  const std::string_view text = Shown(written);
  // Held, each text replaces the one kept before; the label is not touched.
  if (statusHeld) {
    heldStatus = std::string(text);
    return;
  }
  ShowStatus(text);
}

void HoldStatus() {
  statusHeld = true;
  // Dropping any earlier text makes ReleaseStatus return only what was written during this hold.
  heldStatus.reset();
}

std::optional<std::string> ReleaseStatus() {
  statusHeld = false;
  std::optional<std::string> last = std::move(heldStatus);
  heldStatus.reset();
  return last;
}

bool StatusHeld() { return statusHeld; }

void SetRunActivity(std::string_view text) { runActivity = text; }
const std::string& RunActivity() { return runActivity; }

Host& host() { return *current; }

Host* SetHost(Host* h) {
  // The silent host comes back as nullptr, so a caller that restores with SetHost(previous)
  // reinstates the silent host.
  Host* previous = current == &silent ? nullptr : current;
  current = h ? h : &silent;
  return previous;
}

}  // namespace qv
