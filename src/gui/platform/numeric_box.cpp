#include "gui/platform/numeric_box.h"

#include <QKeyEvent>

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

void NumericBox::ApplyLeaveRule() {
  if (picture_.empty()) return;
  const double value = LenientReading(text().toStdString());
  setText(QString::fromStdString(FormatPicture(value, picture_)));
}

void NumericBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  ApplyLeaveRule();
  emit left();
}

}  // namespace qv::gui
