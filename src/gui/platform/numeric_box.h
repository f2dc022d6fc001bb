// The numeric text box.  Its key class (the core's BoxKeys) decides which
// typed characters it takes: any key, or digits, backspace and "." (and "-"
// where negative values are allowed), every other character dropped with a
// beep.  Text that enters it otherwise (Ctrl+V, Shift+Insert, the context
// menu's Paste, a drop, the middle button's selection, an input method)
// passes the same filter whole or is refused with a beep (TextPasses).  Its
// leave mode decides what happens when the focus leaves it: the text stays
// as typed; the value is shown again in the box's fixed format picture (an
// empty box shows 0 in that format); one of the element editor's rules
// (an empty box becomes "0.0", a lone "-" keeps the focus without a beep, a
// text that is not a number beeps, keeps the typed text and the focus); or
// the owner's own check (SetLeaveCheck).
// Either way `left` is emitted, where the owning dialog checks the entry.
// What counts as leaving is LeavesBox's rule (box_leaving.h): the focus
// moving to another control of the window, not to another window or a
// pop-up, nor the window closing.  `focusLost` follows every loss of the
// focus, for a window that acts on those too.  A text the program puts in
// (setText) shows from its start: the cursor goes to position 0.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

#include "editors/field_rules.h"

namespace qv::gui {

enum class LeaveMode {
  KeepText,      // the text stays as typed
  Picture,       // lenient value in the leave picture ("" shows 0)
  Template,      // "" -> "0.0"; "-" keeps the focus; else strict "######0.0#", a failure beeps
  Reformat,      // strict "######0.0#"; a failure (also "") beeps and keeps the focus
  NumberOrZero,  // not a number: beep, keep the text and the focus; a number stays as typed
};

class NumericBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumericBox(BoxKeys keys = BoxKeys::Unsigned, QWidget* parent = nullptr);

  BoxKeys keyClass() const { return keys_; }
  // Reformat on leaving with this picture ("######0.0#"); "" keeps the text.
  void SetLeavePicture(std::string picture) {
    picture_ = std::move(picture);
    mode_ = picture_.empty() ? LeaveMode::KeepText : LeaveMode::Picture;
  }
  const std::string& leavePicture() const { return picture_; }
  void SetLeaveMode(LeaveMode mode) { mode_ = mode; }
  LeaveMode leaveMode() const { return mode_; }
  // Selects the whole text when the box is entered.
  void SetSelectOnEntry(bool on) { selectOnEntry_ = on; }
  // The owner's own leave rule in place of the leave mode: given the text
  // typed, it returns the box's text afterwards and whether the focus goes
  // back (it has said and beeped what it refused).
  void SetLeaveCheck(std::function<LeaveOutcome(const std::string&)> check) {
    leaveCheck_ = std::move(check);
  }
  // Applies the leave rule now (as leaving the box does).  False when the
  // rule keeps the focus in the box (it is given back at once).
  bool ApplyLeaveRule();
  // The last leave rule refused the text (the focus went back to the box);
  // false again once a leave rule took the text.
  bool refused() const { return refused_; }

 signals:
  void left();       // the box was left (LeavesBox), after its leave rule
  void focusLost();  // any loss of the focus, after `left`

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Inserts text at the cursor (over the selection) when the key filter
  // passes it; beeps otherwise.
  void InsertChecked(const QString& text);

  BoxKeys keys_;
  std::string picture_;
  LeaveMode mode_ = LeaveMode::KeepText;
  bool selectOnEntry_ = false;
  bool refused_ = false;
  bool userEdit_ = false;  // the text change under way is the user's
  std::function<LeaveOutcome(const std::string&)> leaveCheck_;
};

}  // namespace qv::gui
