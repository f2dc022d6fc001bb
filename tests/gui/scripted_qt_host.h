// A Qt host whose dialogs are scripted: events are pumped and the status
// label is written as in the program, while message boxes, input boxes and
// file choosers answer from queues and are recorded; an unscripted question
// gets the answer of its default button, as the program's host gives.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "gui/platform/qt_host.h"

namespace qv::test {

struct ShownMessage {
  std::string text, title;
  MsgIcon icon;
  MsgButtons buttons;
  int defaultButton;
};

class ScriptedQtHost final : public gui::QtHost {
 public:
  std::deque<MsgResult> answers;
  std::deque<std::optional<std::string>> openNames, saveNames;
  std::vector<ShownMessage> messages;
  std::vector<FileRequest> openRequests, saveRequests;
  std::vector<std::string> statuses;

  void ShowStatus(std::string_view text) override {
    statuses.emplace_back(text);
    QtHost::ShowStatus(text);
  }
  MsgResult MsgBox(std::string_view text, std::string_view title, MsgIcon icon, MsgButtons buttons,
                   int defaultButton) override {
    messages.push_back({std::string(text), std::string(title), icon, buttons, defaultButton});
    if (!answers.empty()) {
      const MsgResult r = answers.front();
      answers.pop_front();
      return r;
    }
    // Unscripted questions take the program's default-answer rule.
    return DefaultAnswer(buttons, defaultButton);
  }
  // Answers for the input boxes; "" (cancelled) when empty.
  std::deque<std::string> inputs;
  std::string InputBox(std::string_view, std::string_view, std::string_view) override {
    if (inputs.empty()) return {};
    std::string s = inputs.front();
    inputs.pop_front();
    return s;
  }
  std::optional<std::string> OpenFileName(const FileRequest& r) override {
    openRequests.push_back(r);
    return Take(openNames);
  }
  std::optional<std::string> SaveFileName(const FileRequest& r) override {
    saveRequests.push_back(r);
    return Take(saveNames);
  }

 private:
  static std::optional<std::string> Take(std::deque<std::optional<std::string>>& q) {
    if (q.empty()) return std::nullopt;
    auto v = q.front();
    q.pop_front();
    return v;
  }
};

}  // namespace qv::test
