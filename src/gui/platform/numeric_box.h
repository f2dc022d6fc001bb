// The numeric text box.  Its key class decides which typed characters it
// takes: any key, or digits, backspace and "." (and "-" where negative
// values are allowed), every other character dropped with a beep.  Its
// leave mode decides what happens when the focus leaves it: the text stays
// as typed; the value is shown again in the box's fixed format picture (an
// empty box shows 0 in that format); or one of the element editor's rules
// (an empty box becomes "0.0", a lone "-" keeps the focus without a beep, a
// text that is not a number beeps, keeps the typed text and the focus).
// Either way `left` is emitted, where the owning dialog checks the entry.
#pragma once

#include <QLineEdit>
#include <string>

namespace qv::gui {

enum class KeyClass { AnyKey, Unsigned, Signed };

enum class LeaveMode {
  KeepText,      // the text stays as typed
  Picture,       // lenient value in the leave picture ("" shows 0)
  Template,      // "" -> "0.0"; "-" keeps the focus; else strict "######0.0#", a failure beeps
  Reformat,      // strict "######0.0#"; a failure (also "") beeps and keeps the focus
  NumberOrZero,  // not a number: beep, "0", keep the focus; a number stays as typed
};

// True when the typed character is taken by a box of that key class
// (control characters such as backspace always are).
bool KeyAccepted(KeyClass keys, QChar c);

class NumericBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumericBox(KeyClass keys = KeyClass::Unsigned, QWidget* parent = nullptr);

  KeyClass keyClass() const { return keys_; }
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
  // Applies the leave rule now (as leaving the box does).  False when the
  // rule keeps the focus in the box (it is given back at once).
  bool ApplyLeaveRule();

 signals:
  void left();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  KeyClass keys_;
  std::string picture_;
  LeaveMode mode_ = LeaveMode::KeepText;
  bool selectOnEntry_ = false;
};

}  // namespace qv::gui
