// The main window with its editors for the editor window tests: a host of
// the test's kind bound to it, shown at 1280 x 900, and the three editor
// windows by their names.
#pragma once

#include <QtTest>

#include "gui/app/main_window.h"
#include "gui/editors/editor_windows.h"
#include "gui/editors/element_editor_window.h"
#include "gui/editors/group_editor_window.h"
#include "gui/editors/problem_window.h"
#include "main_window_fixture.h"
#include "scripted_qt_host.h"

namespace qv::test {

template <class Host = ScriptedQtHost>
struct EditorsApp : ShownMainWindow<Host> {
  using ShownMainWindow<Host>::w;
  EditorsApp() : ShownMainWindow<Host>(1280, 900) { QVERIFY(QTest::qWaitForWindowExposed(&w)); }
  gui::ProbDefWindow& prob() { return *w.editors().problem; }
  gui::GroupEditorWindow& film() { return *w.editors().group; }
  gui::ElementEditorWindow& layer() { return *w.editors().element; }
};

}  // namespace qv::test
