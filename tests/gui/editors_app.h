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
#include "scripted_qt_host.h"

namespace qv::test {

template <class Host = ScriptedQtHost>
struct EditorsApp {
  Host host;
  gui::MainWindow w;
  EditorsApp() {
    w.BindHost(host);
    w.resize(1280, 900);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
  }
  gui::ProbDefWindow& prob() { return *w.editors().problem; }
  gui::GroupEditorWindow& film() { return *w.editors().group; }
  gui::ElementEditorWindow& layer() { return *w.editors().element; }
};

}  // namespace qv::test
