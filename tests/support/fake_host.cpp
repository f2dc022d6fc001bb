/*
 * Stands in for the program-wide host while it lives: the constructor installs it and turns off
 * clock-driven pumps, and the destructor puts both back. DoEvents, WaitEvents and WaitEventsFor
 * all end in Pump, which counts pumps, runs the actions scripted for that count and then the
 * every-pump action. Each dialog method records its request and pops the next queued answer.
 */
#include "support/fake_host.h"

#include <stdexcept>

#include "engine/run_control.h"

namespace qv::test {

// The engine pumps only where its loops pump, not also when a pump falls
// due by the clock: a scripted pump number means the same point on a slow
// machine as on a fast one.
FakeHost::FakeHost() : previousPumpDueUs_(PumpDueUs) {
  previous_ = SetHost(this);
  PumpDueUs = -1;
}

// Undoes the constructor's two steps, so hosts nested in one test restore in reverse order.
FakeHost::~FakeHost() {
  SetHost(previous_);
  PumpDueUs = previousPumpDueUs_;
}

void FakeHost::AtPump(long n, std::function<void()> action) {
  scripted_.emplace(n, std::move(action));
}

// Copying the due actions first means an action that scripts another at this same pump number does
// not run it in this pump.
void FakeHost::Pump() {
  ++pumps;
  auto [first, last] = scripted_.equal_range(pumps);
  std::vector<std::function<void()>> due;
  for (auto it = first; it != last; ++it) due.push_back(it->second);
  // Only a scripted action breaks a run of waits; the every-pump action does not, so a wait that
  // only it serves still counts toward the limit.
  if (!due.empty()) waitsInARow_ = 0;
  for (auto& action : due) action();
  if (every_) every_();
}

void FakeHost::DoEvents() {
  waitsInARow_ = 0;
  Pump();
}

void FakeHost::WaitEvents() {
  ++waits;
  // With the default limit of 100000, the 100001st wait in a row throws before it pumps.
  if (++waitsInARow_ > maxWaitsInARow) throw std::runtime_error("FakeHost: waiting forever");
  Pump();
}

MsgResult FakeHost::MsgBox(std::string_view text, std::string_view title, MsgIcon icon,
                           MsgButtons buttons, int defaultButton) {
  messages.push_back({std::string(text), std::string(title), icon, buttons, defaultButton});
  if (!answers.empty()) {
    MsgResult r = answers.front();
    answers.pop_front();
    return r;
  }
  return DefaultAnswer(buttons, defaultButton);
}

std::string FakeHost::InputBox(std::string_view prompt, std::string_view title,
                               std::string_view defaultText) {
  inputBoxes.push_back({std::string(prompt), std::string(title), std::string(defaultText)});
  // The prompt is recorded even when no input is queued, so a test can check what was asked.
  if (inputs.empty()) return {};
  std::string s = inputs.front();
  inputs.pop_front();
  return s;
}

std::optional<std::string> FakeHost::OpenFileName(const FileRequest& request) {
  openRequests.push_back(request);
  // An empty queue and a queued nullopt both answer as a cancel.
  if (openNames.empty()) return std::nullopt;
  auto name = openNames.front();
  openNames.pop_front();
  return name;
}

std::optional<std::string> FakeHost::SaveFileName(const FileRequest& request) {
  saveRequests.push_back(request);
  if (saveNames.empty()) return std::nullopt;
  auto name = saveNames.front();
  saveNames.pop_front();
  return name;
}

std::optional<int32_t> FakeHost::ChooseColor(int32_t initial) {
  colourRequests.push_back(initial);
  if (colours.empty()) return std::nullopt;
  auto c = colours.front();
  colours.pop_front();
  return c;
}

}  // namespace qv::test
