#include "editors/group_session.h"

#include "editors/problem_window.h"
#include "editors_fixture.h"
#include "view/view_dialogs.h"

namespace qv::test {
namespace {

using GroupSessionTest = EditorsTest;

TEST_F(GroupSessionTest, DeletingTheLastElementDisablesTheElementCommandsAndSave) {
  bool save = true, saveAs = true;
  EditorHooks.SetSaveMenus = [&](bool s, bool a) { save = s, saveAs = a; };
  GroupRec g = MakeGroup("G", {"A"});
  AddX(g.Elements[0], 0, 0);
  EditSession(g, 0);
  EXPECT_TRUE(save);
  SelectLayer(0);
  DeleteButton_Click();  // No
  EXPECT_EQ(EditGroup.NumElems, 1);
  host.answers.push_back(MsgResult::Yes);
  DeleteButton_Click();
  EXPECT_EQ(host.messages.back().text,
            "All data in the selected item will be lost! Do you want to continue ?");
  EXPECT_EQ(EditGroup.NumElems, 0);
  EXPECT_EQ(EditGroup.Elements.size(), 1u);
  EXPECT_FALSE(GroupEdit.okEnabled || GroupEdit.deleteEnabled || GroupEdit.editEnabled ||
               GroupEdit.insertEnabled);
  EXPECT_FALSE(save || saveAs);
  EXPECT_EQ(GroupStructureChanged, -1);
  DeleteButton_Click();
  EXPECT_EQ(host.messages.back().text, "No item selected to delete");
}

// The delete confirmation dialog's Proceed removes the selected element at
// once, its couplings renumbered as Delete does (the other elements keep
// their partners).
TEST_F(GroupSessionTest, DeleteDataProceedDeletesTheSelectionWithItsRenumbering) {
  GroupRec g = MakeGroup("G", {"A", "B", "C"});
  AddX(g.Elements[2], 0, 1);  // C to B
  EditSession(g, 0);
  SelectLayer(-1);
  DeleteData_Proceed();  // nothing selected: nothing
  EXPECT_EQ(EditGroup.NumElems, 3);
  SelectLayer(0);
  RunState = kRunning;
  DeleteData_Proceed();
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(EditGroup.NumElems, 3);
  RunState = kIdle;
  DeleteData_Proceed();
  EXPECT_TRUE(host.messages.empty());  // no question: the dialog was it
  ASSERT_EQ(EditGroup.NumElems, 2);
  EXPECT_EQ(GroupEdit.layerBox.size(), 2u);
  ASSERT_EQ(EditGroup.Elements[1].NumXC, 1);
  EXPECT_EQ(EditGroup.Elements[1].XCouplings[1].PartnerElem, 0);  // B moved to 0
}

TEST_F(GroupSessionTest, CancelAsksOnlyWhenTheCopyChanged) {
  GroupRec g = MakeGroup("T", {"A"});
  EditSession(g, 0);
  EXPECT_TRUE(GroupCancel());
  EXPECT_TRUE(host.messages.empty());
  EditSession(g, 0);
  EditGroup.Modified = -1;
  EXPECT_FALSE(GroupCancel());
  EXPECT_EQ(host.messages.back().text,
            "All changes to group 'T' will be discarded! Do you want to continue ?");
  EXPECT_EQ(host.messages.back().title, "Attention!");
  EXPECT_TRUE(GroupEdit.open);
  host.answers.push_back(MsgResult::Yes);
  EXPECT_TRUE(GroupCancel());
  EXPECT_FALSE(GroupEdit.open);
  RunState = kRunning;
  EditSession(g, 0);
  EXPECT_FALSE(GroupCancel());
  EXPECT_EQ(host.beeps, 1);
  RunState = kIdle;
  // A group that holds a modified mark (design files carry one) opens
  // unchanged: Cancel right away asks nothing.  Edit and Clone alike.
  AppendGroup(ProbDef, g);
  ProbDef.Groups[0].Modified = -1;  // as a file may hold it
  host.messages.clear();
  for (bool clone : {false, true}) {
    ASSERT_TRUE(clone ? ProbCloneGroup(0) : ProbEditGroup(0));
    EXPECT_TRUE(GroupCancel());
    EXPECT_TRUE(host.messages.empty());
  }
  EXPECT_EQ(ProbDef.Groups[0].Modified, -1);  // the design keeps what it holds
}

TEST_F(GroupSessionTest, CancelGivesTheSaveMenusBackToTheDesign) {
  // The element editor's OK disables Save and Save As; a group edit that
  // ends without a store must not leave a design of groups unsavable.
  GroupRec g = MakeGroup("T", {"A"});
  AppendGroup(ProbDef, g);
  bool save = true, saveAs = false;
  EditorHooks.SetSaveMenus = [&](bool s, bool a) { save = s, saveAs = a; };
  EditSession(g, 0);
  SelectLayer(0);
  ASSERT_TRUE(EditButton_Click());
  OpenElementSession();
  ASSERT_FALSE(ElementOK());
  EXPECT_FALSE(saveAs);
  host.answers.push_back(MsgResult::Yes);
  EXPECT_TRUE(GroupCancel());
  EXPECT_TRUE(saveAs);
  EXPECT_FALSE(save);  // nothing unsaved
}

// The group editor's first load gives the device view its defaults only
// while the scales were never set: the Scale Factors dialog sets them.
TEST_F(GroupSessionTest, ViewDefaultsOnlyForScalesNeverSet) {
  View.XScale = 3;
  EditSession(MakeGroup("G", {"a"}), 0);
  EXPECT_EQ(View.XScale, 1.0);
  EXPECT_EQ(View.ProjAngle, 45 * Pi / 180);
  GroupCancel();
  ResetEditorState();
  View.ScalesSet = false;
  ASSERT_FALSE(ScaleFactorsApply({"2", "0.5", "30"}));
  EditSession(MakeGroup("G", {"a"}), 0);
  EXPECT_EQ(View.XScale, 2.0);
  EXPECT_EQ(View.ZScale, 0.5);
  EXPECT_EQ(View.ProjAngle, 30 * Pi / 180);
}

TEST_F(GroupSessionTest, CommonCurrentIsReadStrictly) {
  GroupRec g = MakeGroup("T", {"A"});
  EditSession(g, 0);
  EXPECT_FALSE(CommonCurrentLeave("2.5").beep);
  EXPECT_EQ(EditGroup.CommonCurrent, 2.5f);
  const LeaveOutcome bad = CommonCurrentLeave("2,5");
  EXPECT_TRUE(bad.beep && bad.refocus);
  EXPECT_EQ(bad.text, "2,5");
  EXPECT_EQ(EditGroup.CommonCurrent, 2.5f);
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(ProbDef.NumGroups, 1);  // a New/Edit target outside the design is appended
}

TEST_F(GroupSessionTest, StoreWithoutStructuralChangeKeepsTheRecording) {
  GroupRec g = MakeGroup("T", {"A"});
  AppendGroup(ProbDef, g);
  ProbDef.RecordingExists = -1;
  int disabled = 0;
  ModelHooks.DisableAnimationButtons = [&] { ++disabled; };
  ASSERT_TRUE(ProbEditGroup(0));
  SetCircuitType(kCircuitSerial);
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(ProbDef.RecordingExists, -1);
  EXPECT_EQ(disabled, 0);
  EXPECT_EQ(ProbDef.Groups[0].CircuitType, kCircuitSerial);
  ASSERT_TRUE(ProbEditGroup(0));
  EditGroup.OriginX = 5;  // the origin dialog's change
  GeometryChanged = 0;
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(GeometryChanged, -1);
  ModelHooks.DisableAnimationButtons = nullptr;
}

// The group stored with nothing changed (an element opened and stored
// unchanged too) keeps the recording, the animation strip and a clean
// design; a changed title marks the design changed and keeps the
// recording; a changed element drops it.
TEST_F(GroupSessionTest, StoreThatChangesNothingKeepsTheDesignClean) {
  GroupRec g = MakeGroup("T", {"A"});
  g.Elements[0].AnisField = 100;  // shown rounded in kA/m
  AppendGroup(ProbDef, g);
  ProbAccept();
  const struct Case {
    const char* name;
    const char* title;
    const char* thickness;  // typed into the element, or none
    bool dirty, recordingKept;
  } cases[] = {{"nothing changed", "T", nullptr, false, true},
               {"title changed", "T2", nullptr, true, true},
               {"element changed", "T2", "20", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbDef.RecordingExists = 1;
    ProbDef.Dirty = 0;
    int disabled = 0;
    ModelHooks.DisableAnimationButtons = [&] { ++disabled; };
    const GroupRec before = ProbDef.Groups[0];
    ASSERT_TRUE(ProbEditGroup(0));
    SelectLayer(0);
    ASSERT_TRUE(EditButton_Click());
    OpenElementSession();
    if (c.thickness) ElemEdit.form[ElemBox::Thickness] = c.thickness;
    ASSERT_FALSE(ElementOK());
    TitleChanged(c.title);
    ASSERT_TRUE(GroupOK());
    ModelHooks.DisableAnimationButtons = nullptr;
    EXPECT_EQ(ProbDef.Dirty, c.dirty ? -1 : 0);
    EXPECT_EQ(ProbDef.RecordingExists, c.recordingKept ? 1 : 0);
    EXPECT_EQ(disabled, c.recordingKept ? 0 : 1);
    if (!c.dirty) {
      EXPECT_EQ(ProbDef.Groups[0], before);
    }
    EXPECT_EQ(ProbDef.Groups[0].Elements[0].AnisField, 100.0f);
  }
  // An element changed in a session that was then cancelled counts for no
  // later session: that one, stored unchanged, keeps the recording.
  ProbDef.RecordingExists = 1;
  ProbDef.Dirty = 0;
  ASSERT_TRUE(ProbEditGroup(0));
  SelectLayer(0);
  ASSERT_TRUE(EditButton_Click());
  OpenElementSession();
  ElemEdit.form[ElemBox::Thickness] = "30";
  ASSERT_FALSE(ElementOK());
  host.answers.push_back(MsgResult::Yes);  // discard the changes
  ASSERT_TRUE(GroupCancel());
  ASSERT_TRUE(ProbEditGroup(0));
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(ProbDef.RecordingExists, 1);
  EXPECT_EQ(ProbDef.Dirty, 0);
  EXPECT_EQ(ProbDef.Groups[0].Elements[0].Thickness, 20.0f);
}

}  // namespace
}  // namespace qv::test
