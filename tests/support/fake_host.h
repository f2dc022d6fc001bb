// A scripted host for headless tests: records status texts, beeps and
// message boxes, answers questions and choosers from queues, and runs
// scripted actions at a given pump (to press Stop, Pause, Next Scan, ...).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/host.h"

namespace qv::test {

struct RecordedMessage {
  std::string text;
  std::string title;
  MsgIcon icon;
  MsgButtons buttons;
  int defaultButton;
};

class FakeHost final : public Host {
 public:
  FakeHost();            // installs itself as the program-wide host
  ~FakeHost() override;  // restores the previous host

  // Runs action when the pump counter reaches n (the first pump is 1).
  // Waits while paused count as pumps.
  void AtPump(long n, std::function<void()> action);
  // Runs action at every pump.
  void EveryPump(std::function<void()> action) { every_ = std::move(action); }

  // Answers for the next message boxes, input boxes and choosers; when a
  // queue is empty the default button, "" or cancel is used.
  std::deque<MsgResult> answers;
  std::deque<std::string> inputs;
  std::deque<std::optional<std::string>> openNames;
  std::deque<std::optional<std::string>> saveNames;
  // Colours the colour dialog returns (nothing: cancelled), and the
  // colours it was started from.
  std::deque<std::optional<int32_t>> colours;
  std::vector<int32_t> colourRequests;

  long pumps = 0;
  long waits = 0;
  int beeps = 0;
  std::vector<std::string> statuses;
  std::vector<RecordedMessage> messages;
  std::vector<FileRequest> openRequests, saveRequests;
  // Prompt, title and default text of every input box shown.
  struct RecordedInput {
    std::string prompt, title, defaultText;
  };
  std::vector<RecordedInput> inputBoxes;
  // A wait that was not ended by any scripted action this many times in a
  // row is a test that would hang: it throws instead.
  long maxWaitsInARow = 100000;

  void DoEvents() override;
  void WaitEvents() override;
  // Records the time asked for and pumps once, at once: no test waits.
  void WaitEventsFor(int milliseconds) override {
    waitsFor.push_back(milliseconds);
    DoEvents();
  }
  std::vector<int> waitsFor;
  void Beep() override { ++beeps; }
  void ShowStatus(std::string_view text) override { statuses.emplace_back(text); }
  std::string Status() const override { return statuses.empty() ? std::string() : statuses.back(); }
  MsgResult MsgBox(std::string_view text, std::string_view title, MsgIcon icon, MsgButtons buttons,
                   int defaultButton) override;
  std::string InputBox(std::string_view prompt, std::string_view title,
                       std::string_view defaultText) override;
  std::optional<std::string> OpenFileName(const FileRequest& request) override;
  std::optional<std::string> SaveFileName(const FileRequest& request) override;
  std::optional<int32_t> ChooseColor(int32_t initial) override;

 private:
  void Pump();
  std::multimap<long, std::function<void()>> scripted_;
  std::function<void()> every_;
  long waitsInARow_ = 0;
  Host* previous_ = nullptr;
  long previousPumpDueUs_;
};

}  // namespace qv::test
