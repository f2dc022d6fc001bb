#include "gui/platform/numeric_box.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include "gui/platform/box_leaving.h"
#include "model/number_format.h"
#include "ui/host.h"

namespace qv::gui {

namespace {

// A typed character: control keys (backspace, Enter) edit or act as usual;
// the others pass the box's key filter.
bool CharPasses(BoxKeys keys, QChar c) {
  if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
  return keys == BoxKeys::Any || (c.unicode() < 0x80 && KeyPasses(keys, c.unicode()));
}

}  // namespace

NumericBox::NumericBox(BoxKeys keys, QWidget* parent) : QLineEdit(parent), keys_(keys) {
  // A text the program puts in shows from its start (the line edit would
  // put the cursor at its end, and a value longer than the box, such as a
  // field scale after a unit switch, would show only its tail).  The
  // user's own edits announce themselves first (textEdited).
  connect(this, &QLineEdit::textEdited, this, [this] { userEdit_ = true; });
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (!userEdit_) setCursorPosition(0);
    userEdit_ = false;
  });
}

void NumericBox::InsertChecked(const QString& text) {
  const std::optional<std::string> passed = TextPasses(keys_, text.toStdString());
  if (!passed) {
    host().Beep();
    return;
  }
  insert(QString::fromStdString(*passed));
}

void NumericBox::keyPressEvent(QKeyEvent* event) {
  if (keys_ != BoxKeys::Any && event->matches(QKeySequence::Paste)) {
    if (!isReadOnly()) InsertChecked(QGuiApplication::clipboard()->text());
    event->accept();
    return;
  }
  const QString text = event->text();
  // Keys without a character (arrows, Delete, Home) edit as usual.
  if (!text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    for (QChar c : text) {
      if (!CharPasses(keys_, c)) {
        host().Beep();
        event->accept();
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(event);
}

void NumericBox::contextMenuEvent(QContextMenuEvent* event) {
  if (keys_ == BoxKeys::Any) {
    QLineEdit::contextMenuEvent(event);
    return;
  }
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The standard menu's Paste (found by its caption, in Qt's own words):
  // its own slot would insert the text unfiltered.
  const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
  for (QAction* a : menu->actions()) {
    if (!a->text().startsWith(paste)) continue;
    a->setObjectName("edit-paste");
    a->disconnect();
    connect(a, &QAction::triggered, this,
            [this] { InsertChecked(QGuiApplication::clipboard()->text()); });
  }
  menu->popup(event->globalPos());
}

void NumericBox::dropEvent(QDropEvent* event) {
  // A move of the box's own text within it passed the filter already.
  if (keys_ == BoxKeys::Any || event->source() == this || !event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  if (!isReadOnly()) {
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    InsertChecked(event->mimeData()->text());
  }
  event->acceptProposedAction();
}

void NumericBox::mouseReleaseEvent(QMouseEvent* event) {
  QClipboard* clip = QGuiApplication::clipboard();
  if (keys_ != BoxKeys::Any && event->button() == Qt::MiddleButton && clip->supportsSelection()) {
    if (!isReadOnly()) {
      setCursorPosition(cursorPositionAt(event->position().toPoint()));
      InsertChecked(clip->text(QClipboard::Selection));
    }
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void NumericBox::inputMethodEvent(QInputMethodEvent* event) {
  if (keys_ != BoxKeys::Any && !event->commitString().isEmpty() &&
      !TextPasses(keys_, event->commitString().toStdString())) {
    host().Beep();
    QInputMethodEvent ended;  // ends the composition without its text
    QLineEdit::inputMethodEvent(&ended);
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

bool NumericBox::ApplyLeaveRule() {
  refused_ = false;
  const std::string typed = text().toStdString();
  LeaveOutcome out;
  if (leaveCheck_) {
    out = leaveCheck_(typed);
  } else {
    LeaveRule rule = LeaveRule::None;
    switch (mode_) {
      case LeaveMode::KeepText:
        return true;
      case LeaveMode::Picture:
        if (picture_.empty()) return true;
        setText(QString::fromStdString(FormatPicture(LenientReadingFloat(typed), picture_)));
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
    out = LeaveBox(rule, typed);
    if (out.beep) host().Beep();
  }
  if (out.text != typed) setText(QString::fromStdString(out.text));
  if (out.refocus) {
    refused_ = true;
    // Given back once the focus change that left the box has finished.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    return false;
  }
  return true;
}

void NumericBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (selectOnEntry_) deselect();
  if (LeavesBox(*event, *this)) {
    ApplyLeaveRule();
    emit left();
  }
  emit focusLost();
}

void NumericBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (selectOnEntry_)
    QTimer::singleShot(0, this, [this] {
      if (hasFocus()) selectAll();
    });
}

}  // namespace qv::gui
