// Shared steps of the editor window tests: a clean program with no editor
// session, and typing into a box as a user does.
#pragma once

#include <QLineEdit>
#include <QtTest>

#include "editors/editor_state.h"
#include "editors/element_session.h"
#include "editors/group_session.h"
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

}  // namespace qv::test
