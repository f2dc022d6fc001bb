// Shared steps of the editor window tests: a clean program with no editor
// session, typing into a box as a user does, and answering a modal dialog
// a button opens.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "editors/editor_state.h"
#include "editors/element_session.h"
#include "editors/group_session.h"
#include "screenshot.h"
#include "support/clean_program.h"

namespace qv::test {

inline void CleanEditorProgram() {
  ResetProgram();
  ResetEditorState();
  GroupEdit = GroupSession{};
  ElemEdit = ElementSession{};
}

// Replaces the text of a box as a user does: select all, delete, type.
inline void Type(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, text);
}

// Clicks `button` and runs `action` on the modal dialog it opens, checked
// to be of class `name`; true when the dialog opened and closed.
inline bool ClickAndAnswer(QPushButton* button, const QString& name,
                           std::function<void(QDialog*)> action) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    seen = d->objectName() == name;
    QApplication::setActiveWindow(d);
    (void)QTest::qWaitForWindowActive(d);
    if (seen) {
      qv::test::SaveScreenshot(*d, name + "_opened");
      action(d);
    }
    if (d->isVisible()) d->reject();  // never leaves a dialog open
  });
  button->click();
  return seen && QApplication::activeModalWidget() == nullptr;
}

// Runs `action` on the modal dialog of class T that `open` opens; the
// dialog is rejected afterwards if it is still open.  True when it opened.
template <class T>
bool InModal(const std::function<void()>& open, const std::function<void(T&)>& action) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    seen = true;
    QApplication::setActiveWindow(d);
    action(*d);
    if (d->isVisible()) d->reject();
  });
  open();
  return seen;
}

}  // namespace qv::test
