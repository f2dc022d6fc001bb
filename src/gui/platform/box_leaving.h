// Leaving the text boxes of a modal settings dialog.  A box is left when
// the user moves the focus from it to another control of the dialog (Tab,
// a click); the focus lost to another window or to a pop-up, or taken away
// by the dialog closing (OK, Cancel, Esc, the close box), is no leaving.
// Leaving runs the box's check; a refused text gets the focus back.
//
// A command of the dialog (OK and the like) first commits the box the focus
// is in, as leaving it would, and waits while a box holds a refused text.
// The focus moving onto Cancel leaves the box unchecked (Cancel drops what
// the dialog edits); a command still commits that box, so a value typed
// before the focus passed over Cancel is not lost.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>

class QDialog;
class QLineEdit;
class QWidget;

namespace qv::gui {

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
