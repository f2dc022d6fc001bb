#include "gui/platform/box_leaving.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace qv::gui {

bool LeavesBox(const QFocusEvent& event, const QWidget& box) {
  const Qt::FocusReason reason = event.reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
  // A window that was shown and is no longer is closing; a box never shown
  // in a window (one on its own) has none to close.
  const QWidget& window = *box.window();
  return window.isVisible() || !window.testAttribute(Qt::WA_WState_ExplicitShowHide);
}

BoxLeaving::BoxLeaving(QDialog& dialog, QWidget* cancel)
    : QObject(&dialog), dialog_(dialog), cancel_(cancel) {}

void BoxLeaving::Watch(QLineEdit* box, std::function<bool()> check) {
  checks_[box] = std::move(check);
  box->installEventFilter(this);
}

bool BoxLeaving::Check(QLineEdit* box) {
  const auto it = checks_.find(box);
  if (it == checks_.end()) return true;
  if (unchecked_ == box) unchecked_ = nullptr;
  if (it->second()) {
    if (refused_ == box) refused_ = nullptr;
    return true;
  }
  refused_ = box;
  // Back into the box once the focus change that left it is over.
  QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
  return false;
}

bool BoxLeaving::Commit() {
  QWidget* focused = dialog_.focusWidget();
  // A box refused when it was left is on its way back (the focus is still
  // where the leave took it).  When the command's own button took the focus,
  // the refusal came from this very press and has just been told: the
  // command waits.  A refusal before it is checked again: one that put the
  // value before back into the box has left a text that is taken, and the
  // command goes on; a text still refused keeps the command waiting.
  if (refused_ != nullptr && refused_ != focused && refused_ != unchecked_) {
    if (qobject_cast<QAbstractButton*>(focused) != nullptr) {
      refused_->setFocus(Qt::OtherFocusReason);
      return false;
    }
    if (!Check(refused_)) return false;
  }
  if (unchecked_ != nullptr && unchecked_ != focused && !Check(unchecked_)) return false;
  auto* box = qobject_cast<QLineEdit*>(focused);
  return box == nullptr || Check(box);
}

void BoxLeaving::Forget() {
  refused_ = nullptr;
  unchecked_ = nullptr;
}

bool BoxLeaving::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::FocusOut || checks_.count(watched) == 0) return false;
  auto* box = static_cast<QLineEdit*>(watched);
  if (!LeavesBox(*static_cast<QFocusEvent*>(event), *box)) return false;
  if (cancel_ != nullptr && QApplication::focusWidget() == cancel_) {
    unchecked_ = box;
    return false;
  }
  Check(box);
  return false;
}

}  // namespace qv::gui
