// Leaving a text box, and the text boxes of a modal settings dialog.
//
// A box is left when the user moves the focus from it to another control of
// its window (Tab, a click); the focus lost to another window or to a
// pop-up (a menu, a combo's list), or taken away by the window closing (OK,
// Cancel, Esc, the close box), is no leaving (LeavesBox).  NumericBox
// applies its leave rule by it, BoxLeaving runs a dialog's checks by it.
//
// In a dialog watched by BoxLeaving, leaving runs the box's check; a
// refused text gets the focus back.
//
// A command of the dialog (OK and the like) first commits the box the focus
// is in, as leaving it would, and waits while a box holds a refused text; a
// box refused on an earlier leave whose focus is not yet back is checked
// again, so a refusal that restored the value before does not hold the
// command (one refused by the press on the command's own button waits).
// The focus moving onto Cancel leaves the box unchecked (Cancel drops what
// the dialog edits); a command still commits that box, so a value typed
// before the focus passed over Cancel is not lost.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

class QDialog;
class QFocusEvent;
class QLineEdit;
class QWidget;

namespace qv::gui {

// True when the focus-out event takes the focus from box to another
// control of the box's window (the box's window still shown); false for
// the focus lost to another window or a pop-up, or to the window closing.
bool LeavesBox(const QFocusEvent& event, const QWidget& box);

class BoxLeaving : public QObject {
 public:
  // cancel: the dialog's Cancel button (may be set later).
  explicit BoxLeaving(QDialog& dialog, QWidget* cancel = nullptr);
  void SetCancel(QWidget* cancel) { cancel_ = cancel; }

  // check: true when the box's text is taken; on false it has beeped (and
  // set the box's text as the dialog's rule says) and the box gets the
  // focus back.
  void Watch(QLineEdit* box, std::function<bool()> check);
  // Before a command: the box the focus is in (or the one left towards
  // Cancel) is checked.  False when the command must wait: a box holds a
  // refused text and has the focus back.
  bool Commit();
  // The dialog closes or shows new values: no box is held.
  void Forget();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Check(QLineEdit* box);

  QDialog& dialog_;
  QPointer<QWidget> cancel_;
  std::map<QObject*, std::function<bool()>> checks_;
  QPointer<QLineEdit> refused_;    // its text was refused; it has the focus back
  QPointer<QLineEdit> unchecked_;  // left towards Cancel without its check
};

}  // namespace qv::gui
