// A clean program for the editors' tests: every program-wide value at its
// start-up value, no editor session open, no window hooks, a scripted host.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "editors/editor_state.h"
#include "editors/element_session.h"
#include "editors/group_session.h"
#include "engine/device_preprocess.h"
#include "model/model_events.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv::test {

class EditorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    ResetEditorState();
    GroupEdit = GroupSession{};
    ElemEdit = ElementSession{};
    EditorHooks = EditorWindowHooks{};
    PrevCGSUnits = CGSUnits = 0;
    HToOe = OePerKAm;
  }
  void TearDown() override {
    EditorHooks = EditorWindowHooks{};
    GroupEdit = GroupSession{};
    ElemEdit = ElementSession{};
  }

  // A group named title with elements named by names, every element a
  // default new element.
  static GroupRec MakeGroup(const std::string& title, std::initializer_list<const char*> names) {
    GroupRec g;
    NewGroup(g);
    g.Title = title;
    g.Elements.clear();
    for (const char* n : names) {
      ElemRec e = NewElement(g);
      e.Name = n;
      g.Elements.push_back(e);
      g.NumElems = static_cast<int16_t>(g.Elements.size());
    }
    if (g.Elements.empty()) g.Elements.assign(1, ElemRec{});
    return g;
  }
  static void AddX(ElemRec& e, int group, int partner, float field = 0) {
    XCouplingRec c = NewXCoupling(static_cast<int16_t>(partner), static_cast<int16_t>(group));
    c.Field = field;
    OneBasedResize(e.XCouplings, e.NumXC + 1);
    e.XCouplings[static_cast<std::size_t>(++e.NumXC)] = c;
  }
  static void AddG(ElemRec& e, int group, int partner) {
    OneBasedResize(e.GCouplings, e.NumGC + 1);
    e.GCouplings[static_cast<std::size_t>(++e.NumGC)] =
        NewGCoupling(static_cast<int16_t>(partner), static_cast<int16_t>(group));
  }
  // Opens a group session on a copy of g, as the problem window's Edit does.
  static void EditSession(const GroupRec& g, int16_t target) {
    EditGroup = g;
    CurGroup = target;
    GroupEditMode = kGroupEditEdit;
    OpenGroupSession(kGroupEditEdit, target, g.Title, g.Title);
  }

  FakeHost host;
};

}  // namespace qv::test
