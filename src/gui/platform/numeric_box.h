// The numeric text box.  Its key class decides which typed characters it
// takes: any key, or digits, backspace and "." (and "-" where negative
// values are allowed), every other character dropped with a beep.  Its
// leave rule decides what happens when the focus leaves it: the text stays
// as typed, or the value is shown again in the box's fixed format picture
// (an empty box shows 0 in that format).  Either way `left` is emitted,
// where the owning dialog checks the entry.
#pragma once

#include <QLineEdit>
#include <string>

namespace qv::gui {

enum class KeyClass { AnyKey, Unsigned, Signed };

// True when the typed character is taken by a box of that key class
// (control characters such as backspace always are).
bool KeyAccepted(KeyClass keys, QChar c);

class NumericBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumericBox(KeyClass keys = KeyClass::Unsigned, QWidget* parent = nullptr);

  KeyClass keyClass() const { return keys_; }
  // Reformat on leaving with this picture ("######0.0#"); "" keeps the text.
  void SetLeavePicture(std::string picture) { picture_ = std::move(picture); }
  const std::string& leavePicture() const { return picture_; }
  // Applies the leave rule now (as leaving the box does).
  void ApplyLeaveRule();

 signals:
  void left();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  KeyClass keys_;
  std::string picture_;
};

}  // namespace qv::gui
