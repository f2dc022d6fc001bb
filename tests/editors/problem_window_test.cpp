/*
 * Drives the problem window's commands through the EditorsTest fixture's fake host: new, edit,
 * clone and delete of device groups, the method and unit switches, the description box, Accept and
 * the reset of the design. Strings queued in host.inputs answer input boxes and MsgResult values
 * in host.answers answer questions. With none queued, an input box counts as cancelled and a
 * question as No. EditorHooks callbacks record what the window asks of the calculation label, the
 * device picture and the device window. Each group made by AddGroups couples to its own index, so
 * renumbering shows in PartnerGroup.
 */
#include "editors/problem_window.h"

#include "editors_fixture.h"
#include "engine/sim_time.h"
#include "results/plot_drivers.h"
#include "results/plot_window_fixture.h"
#include "view/view_state.h"

namespace qv::test {
namespace {

class ProblemWindowTest : public EditorsTest {
 protected:
  // Replaces three hooks so a test can read the last calculation label, count picture clears and
  // device window shows, and see the placement flag of the last show.
  void SetUp() override {
    EditorsTest::SetUp();
    EditorHooks.SetCalcLabel = [this](const std::string& s) { calcLabel = s; };
    EditorHooks.ClearDevicePicture = [this] { ++clears; };
    EditorHooks.ShowDeviceWindow = [this](bool place) {
      ++shows;
      placed = place;
    };
  }
  // Appends n groups named G0, G1 and so on, each of elements A and B. Element A of group i gets
  // one X coupling to element 1 of group i, stored at XCouplings[1].
  void AddGroups(int n) {
    for (int i = 0; i < n; ++i) {
      GroupRec g = MakeGroup(std::string(1, 'G').append(std::to_string(i)), {"A", "B"});
      AddX(g.Elements[0], i, 1);
      AppendGroup(ProbDef, g);
    }
  }
  std::string calcLabel;
  int clears = 0, shows = 0;
  bool placed = false;
};

TEST_F(ProblemWindowTest, NewGroupProposesTheNextNumberAndStartsFromAFreshRecord) {
  // With no input queued the name box is cancelled and no message is shown.
  EXPECT_FALSE(ProbNewGroup());  // cancelled: nothing
  EXPECT_EQ(host.messages.size(), 0u);
  AddGroups(3);
  // Serial is set on the editing record so that the later check proves a new group starts from a
  // fresh record, with the parallel circuit type.
  EditGroup.CircuitType = kCircuitSerial;
  // A blank name is treated like a cancel: the group editor does not open.
  host.inputs.push_back("  ");
  EXPECT_FALSE(ProbNewGroup());
  EXPECT_FALSE(GroupEdit.open);
  host.inputs.push_back(" Valve ");
  // The name is trimmed, and the new group's target and CurGroup are its future index, equal to
  // the group count 3.
  ASSERT_TRUE(ProbNewGroup());
  EXPECT_EQ(GroupEdit.title, "Valve");
  EXPECT_EQ(GroupEdit.target, 3);
  EXPECT_EQ(CurGroup, 3);
  EXPECT_EQ(EditGroup.CircuitType, kCircuitParallel);
  EXPECT_FALSE(GroupEdit.okEnabled);
  // The prompts: "(Noname1)" for an empty design, "(Noname4)" with three groups.
  ASSERT_GE(host.inputBoxes.size(), 3u);
  EXPECT_EQ(host.inputBoxes[0].prompt, "Enter Device Group Name:");
  EXPECT_EQ(host.inputBoxes[0].title, "Group Name definition...");
  EXPECT_EQ(host.inputBoxes[0].defaultText, "(Noname1)");
  EXPECT_EQ(host.inputBoxes[2].defaultText, "(Noname4)");
}

TEST_F(ProblemWindowTest, RefusedReopenChangesNothingOfTheOpenSession) {
  AddGroups(2);
  ASSERT_TRUE(ProbEditGroup(1));
  // Marking the session modified makes the later reopen ask the close question before it can
  // replace the session.
  EditGroup.Modified = -1;
  EditGroup.Title = "changed";
  const GroupRec copy = EditGroup;
  // The device window's double click on group 0 asks the close question: No.
  EXPECT_FALSE(ProbEditGroup(0));
  // The refusal is recorded in GroupEditorMayClose, and the session keeps its mode, target,
  // CurGroup and the edited record untouched.
  EXPECT_EQ(GroupEditorMayClose, 0);
  EXPECT_TRUE(GroupEdit.open);
  EXPECT_EQ(GroupEdit.mode, kGroupEditEdit);
  EXPECT_EQ(GroupEdit.target, 1);
  EXPECT_EQ(CurGroup, 1);
  EXPECT_EQ(EditGroup, copy);
  EXPECT_EQ(host.messages.back().title, "Attention!");
  // New and Open ask the same question and give up on No.
  EXPECT_FALSE(EditorsMayClose());
  host.answers.push_back(MsgResult::Yes);
  EXPECT_TRUE(EditorsMayClose());
  EXPECT_FALSE(GroupEdit.open);
}

TEST_F(ProblemWindowTest, EditStoresWhereTheSessionOpened) {
  AddGroups(3);
  ASSERT_TRUE(ProbEditGroup(1));
  CurGroup = 3;  // the plot drivers leave CurGroup at the group count
  TitleChanged("Renamed");
  // OK writes to the group the session opened on, Groups[1], not to CurGroup 3. It adds no group
  // and marks the design dirty.
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(ProbDef.Groups[1].Title, "Renamed");
  EXPECT_EQ(ProbDef.NumGroups, 3);
  EXPECT_EQ(ProbDef.Dirty, -1);
}

TEST_F(ProblemWindowTest, CommitKeepsTheResultsOfARunMadeWhileTheEditorWasOpen) {
  AddGroups(1);
  ASSERT_TRUE(ProbEditGroup(0));
  // live is the stored group, not the editing copy EditGroup. The field table, Mx and Distance set
  // here stand for a run's results arriving while the editor is open.
  GroupRec& live = ProbDef.Groups[0];
  live.NumFieldPts = 1;
  live.FieldTable.Recreate(kFieldTableCols, 1);
  live.FieldTable(2, 1) = 42;
  live.Elements[0].Mx = 0.5f;
  live.Distance = 7;
  TitleChanged("T");
  // OK merges only the session's edits: the run's values stay, and the new title is written next
  // to them.
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(ProbDef.Groups[0].NumFieldPts, 1);
  EXPECT_EQ(ProbDef.Groups[0].FieldTable(2, 1), 42.0f);
  EXPECT_EQ(ProbDef.Groups[0].Elements[0].Mx, 0.5f);
  EXPECT_EQ(ProbDef.Groups[0].Distance, 7.0f);
  EXPECT_EQ(ProbDef.Groups[0].Title, "T");
  // An element edited in the session is stored, even when an Accept in
  // between cleared the structure flag.
  ASSERT_TRUE(ProbEditGroup(0));
  SelectLayer(0);
  ASSERT_TRUE(EditButton_Click());
  OpenElementSession();
  ElemEdit.form[ElemBox::Length] = "250";
  ASSERT_FALSE(ElementOK());
  // Clearing the structure flag by hand stands for an Accept in between. The element's new length
  // must still reach the stored group, and the field table must stay as it was.
  GroupStructureChanged = 0;
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(ProbDef.Groups[0].Elements[0].Length, 250.0f);
  EXPECT_EQ(ProbDef.Groups[0].FieldTable(2, 1), 42.0f);
}

TEST_F(ProblemWindowTest, CloneIsStoredAsANewGroupNamingItself) {
  AddGroups(2);
  ASSERT_TRUE(ProbCloneGroup(0));
  EXPECT_EQ(GroupEdit.caption, "Copy of G0");
  EXPECT_EQ(GroupEdit.title, "Copy of G0");
  ASSERT_TRUE(GroupOK());
  ASSERT_EQ(ProbDef.NumGroups, 3);
  // The copy's coupling named its source group 0. Stored at index 2, it names itself, while G0's
  // own coupling still names 0.
  EXPECT_EQ(ProbDef.Groups[2].Elements[0].XCouplings[1].PartnerGroup, 2);
  EXPECT_EQ(ProbDef.Groups[0].Elements[0].XCouplings[1].PartnerGroup, 0);
  // A stored clone marks the geometry changed; the structure flag is back to 0 after the Accept.
  EXPECT_EQ(GeometryChanged, -1);
  EXPECT_EQ(GroupStructureChanged, 0);  // cleared by the Accept
}

TEST_F(ProblemWindowTest, MissingSelectionAndBlankTitle) {
  // An index of -1 means nothing is selected; edit and clone each refuse with their own message.
  EXPECT_FALSE(ProbEditGroup(-1));
  EXPECT_EQ(host.messages.back().text, "No device selected!");
  EXPECT_FALSE(ProbCloneGroup(-1));
  EXPECT_EQ(host.messages.back().text, "No item selected to clone!");
  AddGroups(1);
  ASSERT_TRUE(ProbEditGroup(0));
  TitleChanged("   ");
  EXPECT_FALSE(GroupOK());
  EXPECT_EQ(host.messages.back().text, "Device description needed!");
  // Unlike the new-group name, the edited title is stored as typed, blanks included.
  TitleChanged(" T ");
  ASSERT_TRUE(GroupOK());
  EXPECT_EQ(ProbDef.Groups[0].Title, " T ");
}

TEST_F(ProblemWindowTest, DeleteGroupRenumbersAndAccepts) {
  AddGroups(3);
  bool saveMenus = true;
  // The hook keeps only the first argument, which tells whether the save menus are enabled.
  EditorHooks.SetSaveMenus = [&](bool s, bool) { saveMenus = s; };
  ProbDeleteGroup(0);  // No is the default answer
  EXPECT_EQ(ProbDef.NumGroups, 3);
  host.answers.push_back(MsgResult::Yes);
  ProbDeleteGroup(0);
  ASSERT_EQ(ProbDef.NumGroups, 2);
  EXPECT_EQ(host.messages.back().text,
            "Device group 'G0' and all its components will be deleted! Do you want to continue ?");
  // The former G1 and G2 now sit at 0 and 1, and their self-couplings were lowered to those new
  // indices.
  EXPECT_EQ(ProbDef.Groups[0].Elements[0].XCouplings[1].PartnerGroup, 0);
  EXPECT_EQ(ProbDef.Groups[1].Elements[0].XCouplings[1].PartnerGroup, 1);
  EXPECT_EQ(ProbDef.Dirty, -1);
  // Two answers are queued, one for each of the next two deletions; the empty design then disables
  // the save menus and the picture is cleared.
  host.answers = {MsgResult::Yes, MsgResult::Yes};
  ProbDeleteGroup(0);
  ProbDeleteGroup(0);
  EXPECT_EQ(ProbDef.NumGroups, 0);
  EXPECT_FALSE(saveMenus);
  EXPECT_GE(clears, 1);
}

TEST_F(ProblemWindowTest, DeleteGroupRebindsThePlotWindowsOfTheGroupsAfterIt) {
  FakePlotWindows wins;
  wins.Install();
  AddGroups(3);
  // Turning on group 2's kPlotMvsTime curve makes InitAllTimePlots open a plot window for it.
  Desc(2, kPlotMvsTime).CurveOn = 1;
  InitAllTimePlots();
  const WinHandle h = Desc(2, kPlotMvsTime).PlotWin;
  ASSERT_TRUE(PlotWindowOpen(h));
  host.answers.push_back(MsgResult::Yes);
  ProbDeleteGroup(0);
  ASSERT_TRUE(PlotWindowOpen(h));
  // Deleting a group before it keeps the window open and rebinds it to the group's new index 1,
  // pointing into the shifted Groups vector.
  EXPECT_EQ(FindPlotWindow(h)->BoundGroup, 1);
  EXPECT_EQ(PlotWindowGroup(h), &ProbDef.Groups[1]);
  // Deleting the group that holds it closes the window.
  host.answers.push_back(MsgResult::Yes);
  ProbDeleteGroup(1);
  EXPECT_FALSE(PlotWindowOpen(h));
  EXPECT_EQ(wins.closed, std::vector<WinHandle>{h});
}

TEST_F(ProblemWindowTest, MethodSwitchSetsTheLabelAndTime) {
  SimTime = 3.5f;
  // Switching to dynamic resets SimTime from 3.5 to 0, and the label shows that total time. With
  // the second argument true the design is marked dirty.
  MethodSwitch(1, true);
  EXPECT_EQ(DynamicCalc, -1);
  EXPECT_EQ(ProbDef.CalcMethod, kCalcDynamic);
  EXPECT_EQ(SimTime, 0.0f);
  EXPECT_EQ(calcLabel, "[Dynamic Calculation]: Total time (0.01 ns) = 0");
  EXPECT_EQ(ProbDef.Dirty, -1);
  MethodSwitch(0);
  EXPECT_EQ(DynamicCalc, 0);
  EXPECT_EQ(calcLabel, "[Static Calculation]");
  // While a run is going the switch is refused with one beep, and DynamicCalc keeps its value.
  RunState = kRunning;
  MethodSwitch(1);
  EXPECT_EQ(DynamicCalc, 0);
  EXPECT_EQ(host.beeps, 1);
}

TEST_F(ProblemWindowTest, UnitSwitchRoundTrip) {
  qv::Run.FieldMag = 100;
  qv::Run.LoopHMaxSet = 50;
  qv::Run.RotHSet = 8;
  std::vector<double> factors;
  EditorHooks.RescaleFieldDisplays = [&](double f) { factors.push_back(f); };
  // The starting units are S.I., so switching to them converts nothing and calls no hook.
  UnitSwitch(0);  // already S.I.: nothing converted
  EXPECT_TRUE(factors.empty());
  UnitSwitch(1);
  EXPECT_EQ(HToOe, 1.0f);
  // FieldMag 100 becomes 1256.637, which is 100 times the OePerKAm factor the display hook
  // receives. In CGS mode HToOe is 1.
  EXPECT_NEAR(qv::Run.FieldMag, 1256.637, 1e-3);
  EXPECT_EQ(PrevCGSUnits, 1);
  UnitSwitch(0);
  EXPECT_EQ(HToOe, OePerKAm);
  // Converting back uses KAmPerOe, so every field setting returns to its S.I. value within
  // rounding.
  EXPECT_NEAR(qv::Run.FieldMag, 100, 1e-4);
  EXPECT_NEAR(qv::Run.LoopHMaxSet, 50, 1e-4);
  EXPECT_NEAR(*qv::Run.RotHSet, 8, 1e-5);
  // The displays take the factors the values took.
  EXPECT_EQ(factors, (std::vector<double>{OePerKAm, KAmPerOe}));
  // A unit switch leaves the design clean.
  EXPECT_EQ(ProbDef.Dirty, 0);
}

TEST_F(ProblemWindowTest, DescriptionKeepsFiftyCharactersNotBytes) {
  std::string typed;
  for (int i = 0; i < 60; ++i) typed += "\xc3\xa9";  // e acute
  // Sixty two-byte characters make 120 bytes. The description keeps the first 50 characters, 100
  // bytes, and cuts only at a character boundary.
  DescriptionChanged(typed, true);
  EXPECT_EQ(ProbDef.Desc.str().size(), 100u);
  EXPECT_EQ(ProbDef.Desc.str(), typed.substr(0, 100));
  EXPECT_EQ(ProbDef.Dirty, -1);
  ProbDef.Dirty = 0;
  // A short text is padded with blanks to 50 characters. Without the second argument true the
  // design stays clean.
  DescriptionChanged("abc");
  EXPECT_EQ(ProbDef.Desc.Trimmed(), "abc");
  EXPECT_EQ(ProbDef.Desc.str().size(), 50u);
  EXPECT_EQ(ProbDef.Dirty, 0);
}

TEST_F(ProblemWindowTest, AcceptSelectsTheFrontViewTheFirstTime) {
  // With no groups, Accept only clears the device picture and does not show the window.
  ProbAccept();
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(shows, 0);
  AddGroups(1);
  View.ViewDir = kViewBack;
  std::string caption;
  EditorHooks.SetDeviceCaption = [&](const std::string& s) { caption = s; };
  ProbDef.Desc = "Spin valve";  // padded with blanks to 50 characters
  ProbAccept();
  // The first showing of the device window switches the view to front and places the window.
  EXPECT_EQ(View.ViewDir, kViewFront);
  EXPECT_EQ(View.DeviceWindowShown, 1);
  EXPECT_TRUE(placed);
  EXPECT_EQ(caption, "Spin valve");  // the title shows no padding
  View.ViewDir = kViewBack;
  // Once the window has been shown, a later Accept keeps the view that was chosen.
  ProbAccept();
  EXPECT_EQ(View.ViewDir, kViewBack);
  RunState = kRunning;
  // A running calculation does not stop Accept from showing the window again.
  ProbAccept();
  EXPECT_EQ(shows, 2);
}

// A recording with frames to play offers Forward Play; one stopped before
// its first frame offers none.
TEST_F(ProblemWindowTest, ResetRemembersTheReplayButtonsOfARecording) {
  AddGroups(1);
  ProbDef.RecordingExists = -1;
  // Index 0 of FrameFields is unused, so size 4 holds frames 1 to 3.
  ProbDef.FrameFields.resize(4);  // frames 1 to 3
  FrameFirst = 1, FrameLast = 3;
  ProbDef.Dirty = -1;
  int enabled = 0;
  EditorHooks.EnableReplayButtons = [&] { ++enabled; };
  // Reset offers Forward Play when FrameLast reaches FrameFirst, never Back Play. It calls the
  // replay hook once and clears Dirty.
  ResetProbDef();
  EXPECT_EQ(FwdEnabled, -1);
  EXPECT_EQ(BackEnabled, 0);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(ProbDef.Dirty, 0);
  FrameLast = 0;  // stopped before the first frame
  ResetProbDef();
  EXPECT_EQ(FwdEnabled, 0);
  EXPECT_EQ(BackEnabled, 0);
}

}  // namespace
}  // namespace qv::test
