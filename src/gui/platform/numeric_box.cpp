#include "gui/platform/numeric_box.h"

#include <QKeyEvent>
#include <QTimer>

#include "editors/field_rules.h"
#include "model/number_format.h"
#include "ui/host.h"

namespace qv::gui {

bool KeyAccepted(KeyClass keys, QChar c) {
  if (keys == KeyClass::AnyKey) return true;
  if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;  // backspace and other control keys
  if (c >= '0' && c <= '9') return true;
  if (c == '.') return true;
  return keys == KeyClass::Signed && c == '-';
}

NumericBox::NumericBox(KeyClass keys, QWidget* parent) : QLineEdit(parent), keys_(keys) {}

void NumericBox::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Keys without a character (arrows, Delete, Home) edit as usual.
  if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    for (QChar c : text) {
      if (!KeyAccepted(keys_, c)) {
        host().Beep();
        event->accept();
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(event);
}

bool NumericBox::ApplyLeaveRule() {
  const std::string typed = text().toStdString();
  LeaveRule rule = LeaveRule::None;
  switch (mode_) {
    case LeaveMode::KeepText:
      return true;
    case LeaveMode::Picture:
      if (picture_.empty()) return true;
      setText(QString::fromStdString(FormatPicture(LenientReading(typed), picture_)));
      return true;
    case LeaveMode::Template:
      rule = LeaveRule::Template;
      break;
    case LeaveMode::Reformat:
      rule = LeaveRule::Reformat;
      break;
    case LeaveMode::NumberOrZero:
      rule = LeaveRule::NumberOrZero;
      break;
  }
  const LeaveOutcome out = LeaveBox(rule, typed);
  if (out.text != typed) setText(QString::fromStdString(out.text));
  if (out.beep) host().Beep();
  if (out.refocus) {
    // Given back once the focus change that left the box has finished.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    return false;
  }
  return true;
}

void NumericBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (selectOnEntry_) deselect();
  ApplyLeaveRule();
  emit left();
}

void NumericBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (selectOnEntry_)
    QTimer::singleShot(0, this, [this] {
      if (hasFocus()) selectAll();
    });
}

}  // namespace qv::gui
