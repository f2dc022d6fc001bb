#include "editors/element_session.h"

#include <cmath>

#include "editors_fixture.h"
#include "model/palette.h"

namespace qv::test {
namespace {

using B = ElemBox;

class ElementSessionTest : public EditorsTest {
 protected:
  // A group editor session on a new group, or on a copy of g.
  void NewGroupSession() {
    EditGroup = GroupRec{};
    NewGroup(EditGroup);
    OpenGroupSession(kGroupEditNew, ProbDef.NumGroups, "Device Group Editor", "G");
  }
  void Open(ElemMode mode, int selected = -1) {
    SelectLayer(selected);
    AddingElement = mode == ElemMode::Add ? -1 : 0;
    InsertingElement = mode == ElemMode::Insert ? -1 : 0;
    EditingElement = mode == ElemMode::Edit ? -1 : 0;
    OpenElementSession();
  }
  ElemRec& Elem(int i) { return EditGroup.Elements[static_cast<std::size_t>(i)]; }
};

TEST_F(ElementSessionTest, NewElementDefaultsAndTheColourCounter) {
  NewGroupSession();
  Open(ElemMode::Add);
  EXPECT_EQ(ElemEdit.form[B::LayerName], "Unnamed 1");
  EXPECT_EQ(ElemEdit.form[B::Length], "1000.0");
  EXPECT_EQ(ElemEdit.form[B::txtPinPolar], "90");
  EXPECT_EQ(ElemEdit.form[B::GMRUpper], "100.0");
  EXPECT_EQ(ElemEdit.form.material, "Permalloy");
  EXPECT_EQ(OutlineColor, PaletteColour(1));
  // Every box of a new element's form, as the window shows it.
  const std::pair<B, const char*> kShown[] = {
      {B::Length, "1000.0"},     {B::GWidth, "1000.0"},       {B::Thickness, "1000.0"},
      {B::x, "0.0"},             {B::y, "0.0"},               {B::z, "0.0"},
      {B::Magnetization, "800.0"}, {B::Resistivity, "75.0"},  {B::UOrientation, "0.0"},
      {B::AzimuthalCoord, "0.0"}, {B::UMagnitude, "0.0"},     {B::POrientation, "0.0"},
      {B::txtPinPolar, "90"},    {B::PMagnitude, "0.0"},      {B::CurrentField, "0.0"},
      {B::txtPerm, "0"},         {B::txtAmrRatio, "0.0"},     {B::txtMagAzim, "0"},
      {B::txtMagPolar, "0"},     {B::UpperField, "0.0"},      {B::GMRUpper, "100.0"},
  };
  for (const auto& [box, text] : kShown)
    EXPECT_EQ(ElemEdit.form[box], text) << "box " << static_cast<int>(box);
  EXPECT_TRUE(ElemEdit.form.gmrEnabled);
  EXPECT_FALSE(ElemEdit.form.independent);
  EXPECT_EQ(ElemEdit.form.magnetType, kMagnetic);
  EXPECT_EQ(ElemEdit.form.permOption, 0);
  EXPECT_EQ(ElemEdit.gyroRatio, 2.0f);
  EXPECT_EQ(ElemEdit.hemisphere, 1);
  EXPECT_EQ(ArrowColor, PaletteColour(kPaletteLightRed));
  EXPECT_EQ(ArrowDensity, 2);
  EXPECT_FALSE(GroupEdit.okEnabled);
  ASSERT_FALSE(ElementOK());
  EXPECT_EQ(EditGroup.NumElems, 1);
  EXPECT_EQ(Elem(0).Name.Trimmed(), "Unnamed 1");
  EXPECT_EQ(Elem(0).Ms, 800.0f);
  EXPECT_EQ(Elem(0).PinPolar, 90.0f);
  EXPECT_EQ(Elem(0).CurCommon, -1);
  EXPECT_EQ(Elem(0).OutlineColor, PaletteColour(1));
  EXPECT_EQ(Elem(0).ArrowColor, PaletteColour(kPaletteLightRed));
  EXPECT_EQ(Elem(0).PrevLength, -10.0f);
  EXPECT_EQ(Elem(0).Mz, 1.0f);
  EXPECT_TRUE(GroupEdit.okEnabled);
  EXPECT_EQ(GroupStructureChanged, -1);
  EXPECT_EQ(GroupEdit.layerBox, std::vector<std::string>{"Unnamed 1"});
  // A cancelled new element still advances the counter; the next gets 3.
  Open(ElemMode::Add);
  EXPECT_EQ(ElemEdit.form[B::LayerName], "Unnamed 2");
  ElementCancel();
  EXPECT_EQ(EditGroup.NumElems, 1);
  Open(ElemMode::Add);
  EXPECT_EQ(OutlineColor, PaletteColour(3));
  ElementCancel();
  EXPECT_EQ(ElementEditorOpen, 0);
  EXPECT_EQ(AddingElement, 0);
}

TEST_F(ElementSessionTest, InitialDirectionFromTheAngleBoxes) {
  NewGroupSession();
  Open(ElemMode::Add);
  ElemEdit.form[B::txtMagAzim] = "90";
  ElemEdit.form[B::txtMagPolar] = "90";
  ASSERT_FALSE(ElementOK());
  EXPECT_EQ(Elem(0).Mx, 0.0f);
  EXPECT_EQ(Elem(0).My, 1.0f);
  EXPECT_EQ(Elem(0).Mz, 0.0f);
  // An accepted magnetic element read with a zero magnetization takes its
  // direction from the boxes too; a nonmagnetic one is stored with none.
  Elem(0).IsNew = 0;
  Elem(0).Mx = Elem(0).My = Elem(0).Mz = 0;
  Open(ElemMode::Edit, 0);
  ElemEdit.form[B::txtMagAzim] = "0";
  ElemEdit.form[B::txtMagPolar] = "90";
  ASSERT_FALSE(ElementOK());
  EXPECT_EQ(Elem(0).Mx, 1.0f);
  Open(ElemMode::Edit, 0);
  SelectMaterial("Copper");
  ASSERT_FALSE(ElementOK());
  EXPECT_EQ(Elem(0).MagnetType, kNonmagnetic);
  EXPECT_EQ(Elem(0).Mx, 0.0f);
  EXPECT_EQ(Elem(0).Resistivity, 21.0f);
  EXPECT_EQ(Elem(0).GmrEnabled, 0);
}

TEST_F(ElementSessionTest, MaterialMagnetTypeAndPermeabilityReactions) {
  NewGroupSession();
  Open(ElemMode::Add);
  SelectMaterial("Copper");
  EXPECT_EQ(ElemEdit.form[B::Magnetization], "0.0");
  EXPECT_EQ(ElemEdit.form.magnetType, kNonmagnetic);
  EXPECT_FALSE(ElemEdit.form.magOn);
  EXPECT_FALSE(ElemEdit.form.gmrEnabled);
  SelectMaterial("Permalloy");
  EXPECT_EQ(ElemEdit.form[B::Magnetization], "800.0");
  EXPECT_EQ(ElemEdit.form[B::Resistivity], "75.0");
  EXPECT_TRUE(ElemEdit.form.magOn);
  SelectMaterial("Other");
  EXPECT_EQ(ElemEdit.form[B::Magnetization], "800.0");
  EXPECT_EQ(ElemEdit.form.material, "Other");
  SelectPermOption(kPermPlusInfinity);
  EXPECT_FALSE(ElemEdit.form.permValueOn);
  SelectMagnetType(kNonmagnetic);
  SelectMagnetType(kSoftMagnet);
  EXPECT_TRUE(ElemEdit.form.permValueOn);
  EXPECT_EQ(ElemEdit.form.permOption, kPermPlusInfinity);
}

TEST_F(ElementSessionTest, SiDisplayAndEntryOfFields) {
  GroupRec g = MakeGroup("G", {"A", "B"});
  g.Elements[0].AnisField = 100;
  AddX(g.Elements[0], 0, 1, 100);
  EditSession(g, 0);
  Open(ElemMode::Edit, 0);
  EXPECT_EQ(ElemEdit.form[B::UMagnitude], "7.958");
  EXPECT_EQ(ElemEdit.form[B::UpperField], "7.957747");
  CouplingComboClick('x', 0);
  EXPECT_EQ(ElemEdit.form[B::UpperField], "7.957747");
  ElemEdit.form[B::UpperField] = "1";
  EXPECT_FALSE(LeaveElemBox(B::UpperField).beep);
  EXPECT_NEAR(EditXCouplings[1].Field, 12.56637f, 1e-4);
  // A unit switch while the session is open does not change how it stores.
  CGSUnits = 1;
  ElemEdit.form[B::UMagnitude] = "10";
  ASSERT_FALSE(ElementOK());
  EXPECT_NEAR(Elem(0).AnisField, 125.6637f, 1e-3);
  EXPECT_NEAR(Elem(0).XCouplings[1].Field, 12.56637f, 1e-4);
  // In C.G.S. the numbers are unchanged.
  Open(ElemMode::Edit, 0);
  EXPECT_EQ(ElemEdit.form[B::UMagnitude], "125.664");
  ElementCancel();
}

// A stored element whose current flags are both 0 (its own current, not
// the group's) or both -1 keeps them through an edit that changes neither
// option; the edit of its length alone made it "Common" and gave it the
// group's current (5 mA became 2 mA).  Choosing an option stores that one.
TEST_F(ElementSessionTest, CurrentFlagsTheOptionsCannotShowStayUnlessAnOptionIsChosen) {
  const struct {
    int16_t independent, common;
    bool shown;  // btnIndependent
  } cases[] = {{0, 0, false}, {-1, -1, true}};
  for (const auto& c : cases) {
    GroupRec g = MakeGroup("G", {"A"});
    g.CommonCurrent = 2;
    ElemRec& stored = g.Elements[0];
    stored.CurIndependent = c.independent, stored.CurCommon = c.common, stored.Current = 5;
    EditSession(g, 0);
    Open(ElemMode::Edit, 0);
    EXPECT_EQ(ElemEdit.form.independent, c.shown);
    ElemEdit.form[B::Length] = "1200";
    ASSERT_FALSE(ElementOK());
    EXPECT_EQ(Elem(0).Length, 1200.0f);
    EXPECT_EQ(Elem(0).CurIndependent, c.independent);
    EXPECT_EQ(Elem(0).CurCommon, c.common);
    ASSERT_TRUE(GroupOK());
    EXPECT_EQ(ProbDef.Groups[0].Elements[0].Current, c.common != 0 ? 2.0f : 5.0f);
    // An option clicked away and back is no change either.
    EditSession(ProbDef.Groups[0], 0);
    Open(ElemMode::Edit, 0);
    SelectCurrentMode(!c.shown);
    SelectCurrentMode(c.shown);
    ASSERT_FALSE(ElementOK());
    EXPECT_EQ(Elem(0).CurIndependent, c.independent);
    // The other option chosen is stored as it reads.
    Open(ElemMode::Edit, 0);
    SelectCurrentMode(!c.shown);
    ASSERT_FALSE(ElementOK());
    EXPECT_EQ(Elem(0).CurIndependent, c.shown ? 0 : -1);
    EXPECT_EQ(Elem(0).CurCommon, c.shown ? -1 : 0);
  }
}

TEST_F(ElementSessionTest, CloneNamesAndCopies) {
  GroupRec g = MakeGroup("G", {"A"});
  g.Elements[0].Name = std::string(50, 'n');
  g.Elements[0].OutlineColor = PaletteColour(9);
  AddG(g.Elements[0], 0, 0);
  EditSession(g, 0);
  SelectLayer(0);
  ASSERT_TRUE(CloneButton_Click());
  OpenElementSession();
  const std::string expected = "Copy of " + std::string(50, 'n');
  EXPECT_EQ(ElemEdit.form[B::LayerName], expected);
  ASSERT_FALSE(ElementOK());
  EXPECT_EQ(GroupEdit.layerBox[1], expected);
  EXPECT_EQ(Elem(1).Name.str(), expected.substr(0, 50));
  EXPECT_EQ(Elem(1).OutlineColor, PaletteColour(9));
  // A name padded with blanks is shown without them and stored padded as
  // before; so is the material.
  Elem(0).Name = "Free layer";
  Elem(0).Material = "Cobalt";
  Open(ElemMode::Edit, 0);
  EXPECT_EQ(ElemEdit.form[B::LayerName], "Free layer");
  EXPECT_EQ(ElemEdit.form.material, "Cobalt");
  ASSERT_FALSE(ElementOK());
  EXPECT_EQ(Elem(0).Name.str(), "Free layer" + std::string(40, ' '));
  EXPECT_EQ(Elem(0).Material.str(), "Cobalt" + std::string(19, ' '));
  EXPECT_EQ(Elem(1).NumGC, 1);
  EXPECT_EQ(NextElementColour, 3);  // the counter advanced all the same (1 went to A)
}

TEST_F(ElementSessionTest, RefusedCloneLeavesNoPendingClone) {
  GroupRec g = MakeGroup("G", {"A"});
  EditSession(g, 0);
  SelectLayer(0);
  RunState = kRunning;
  EXPECT_FALSE(CloneButton_Click());
  RunState = kIdle;
  ASSERT_TRUE(AddButton_Click());
  OpenElementSession();
  EXPECT_EQ(ElemEdit.form[B::LayerName], "Unnamed 2");
  ElementCancel();
  EXPECT_EQ(CurrentElemMode(), ElemMode::None);
}

TEST_F(ElementSessionTest, StoreValidatesEveryBoxFirst) {
  GroupRec g = MakeGroup("G", {"A"});
  EditSession(g, 0);
  const GroupRec before = EditGroup;
  Open(ElemMode::Add);
  ElemEdit.form[B::Length] = "250";
  ElemEdit.form[B::x] = "-";
  ElemEdit.form[B::txtAmrRatio] = "1.5";
  const int beeps = host.beeps;
  EXPECT_EQ(ElementOK(), B::x);
  EXPECT_EQ(host.beeps, beeps + 1);
  EXPECT_TRUE(ElemEdit.open);
  EXPECT_EQ(EditGroup, before);
  EXPECT_EQ(CurrentElemMode(), ElemMode::Add);
  ElemEdit.form[B::x] = "";
  ElemEdit.form[B::txtPinPolar] = "9o";
  EXPECT_EQ(ElementOK(), B::txtPinPolar);
  ElemEdit.form[B::txtPinPolar] = "45";
  // A coupling field left unread in its box counts as well.
  DefineCouplingFinish('x', 0);
  ElemEdit.form[B::UpperField] = "abc";
  EXPECT_EQ(ElementOK(), B::UpperField);
  ElemEdit.form[B::UpperField] = "0";
  EXPECT_FALSE(ElementOK());
  EXPECT_EQ(Elem(1).Length, 250.0f);
  EXPECT_EQ(Elem(1).AmrRatio, 1.5f);
  EXPECT_EQ(Elem(1).PinPolar, 45.0f);
}

TEST_F(ElementSessionTest, InsertedElementKeepsItsPickedPartners) {
  // A (0), B (1); insert in front of B a new element coupled to B.
  GroupRec g = MakeGroup("G", {"A", "B"});
  AddX(g.Elements[0], 0, 1);
  EditSession(g, 0);
  Open(ElemMode::Insert, 1);
  ASSERT_TRUE(DefineCouplingBegin('x'));
  EXPECT_EQ(PickList().size(), 2u);
  DefineCouplingFinish('x', 1);
  DefineCouplingFinish('x', 0);
  ASSERT_TRUE(DefineCouplingBegin('g'));
  DefineCouplingFinish('g', 1);
  ASSERT_FALSE(ElementOK());
  ASSERT_EQ(EditGroup.NumElems, 3);
  EXPECT_EQ(GroupEdit.layerBox[1], "Unnamed 3");
  EXPECT_EQ(Elem(2).Name.Trimmed(), "B");
  EXPECT_EQ(Elem(0).XCouplings[1].PartnerElem, 2);  // A still names B
  ASSERT_EQ(Elem(1).NumXC, 2);
  EXPECT_EQ(Elem(1).XCouplings[1].PartnerElem, 2);  // the new element names B
  EXPECT_EQ(Elem(1).XCouplings[2].PartnerElem, 0);
  EXPECT_EQ(Elem(1).GCouplings[1].PartnerElem, 2);
  EXPECT_EQ(Elem(1).GCouplings[1].Ratio, 100.0f);
}

// An element opened for editing and stored unchanged keeps every value
// exactly, though the boxes show them rounded (S.I. display of fields held
// in Oe, a length with more decimals than its box, an exchange field, a
// new-element direction that a run turned): the group is not marked
// modified and its structure not changed.  A store that changes one box
// changes only that value.
TEST_F(ElementSessionTest, StoreThatChangesNoValueChangesNothing) {
  GroupRec g = MakeGroup("G", {"A", "B"});
  ElemRec& a = g.Elements[0];
  a.AnisField = 100;
  a.PinField = 30;
  a.Length = 1000.123f;
  a.Ms = 812.3456f;
  a.IsNew = -1;
  a.Mx = 0.6f, a.My = 0.8f, a.Mz = 0;  // turned by a run
  a.HDir1 = 0.25f;                     // the engine's projection direction
  AddX(a, 0, 1, 100);
  EditSession(g, 0);
  Open(ElemMode::Edit, 0);
  const ElemRec loaded = Elem(0);
  // The coupling's box left as shown commits nothing new.
  EXPECT_FALSE(LeaveElemBox(B::UpperField).beep);
  ASSERT_FALSE(ElementOK());
  EXPECT_EQ(Elem(0), loaded);
  EXPECT_EQ(EditGroup.Modified, 0);
  EXPECT_EQ(GroupStructureChanged, 0);
  EXPECT_FALSE(GroupEdit.elementsChanged);
  EXPECT_TRUE(GroupCancelProc());  // nothing to ask
  EXPECT_TRUE(host.messages.empty());

  // One box changed: that value and the field projection change, no other.
  Open(ElemMode::Edit, 0);
  ElemEdit.form[B::Thickness] = "20";
  ASSERT_FALSE(ElementOK());
  ElemRec expected = loaded;
  expected.Thickness = 20;
  expected.HDir1 = 1;
  EXPECT_EQ(Elem(0), expected);
  EXPECT_EQ(EditGroup.Modified, -1);
  EXPECT_EQ(GroupStructureChanged, -1);
}

TEST_F(ElementSessionTest, NextAndPreviousInEditMode) {
  GroupRec g = MakeGroup("G", {"A", "B", "C"});
  EditSession(g, 0);
  Open(ElemMode::Edit, 1);
  EXPECT_TRUE(ElemEdit.nextEnabled);
  EXPECT_TRUE(ElemEdit.prevEnabled);
  ElemEdit.form[B::LayerName] = "B2";
  ASSERT_FALSE(ElementNext());
  EXPECT_EQ(GroupEdit.selected, 2);
  EXPECT_EQ(ElemEdit.form[B::LayerName].substr(0, 1), "C");
  EXPECT_FALSE(ElemEdit.nextEnabled);
  EXPECT_TRUE(ElemEdit.prevEnabled);
  EXPECT_EQ(Elem(1).Name.Trimmed(), "B2");
  EXPECT_EQ(GroupEdit.layerBox[1], "B2");
  // A refused store keeps the element and the buttons.
  ElemEdit.form[B::z] = "1.2.3";
  EXPECT_EQ(ElementPrevious(), B::z);
  EXPECT_EQ(GroupEdit.selected, 2);
  EXPECT_TRUE(ElemEdit.prevEnabled);
  ElementCancel();
}

TEST_F(ElementSessionTest, CouplingDeleteShowsTheOneBefore) {
  struct Case {
    int selected;       // 0-based entry deleted
    const char* left;   // partners left
    const char* shown;  // the coupling shown afterwards
  };
  const Case cases[] = {{0, "BC", "B"}, {1, "AC", "A"}, {2, "AB", "B"}};
  for (const Case& c : cases) {
    GroupRec g = MakeGroup("G", {"A", "B", "C"});
    EditSession(g, 0);
    Open(ElemMode::Edit, 0);
    for (int16_t p = 0; p < 3; ++p) {
      ASSERT_TRUE(DefineCouplingBegin('x'));
      DefineCouplingFinish('x', p);
      CouplingPlaneClick('x', static_cast<int16_t>(p == 1 ? kPlaneYZ : kPlaneXY));
    }
    CouplingComboClick('x', c.selected);
    host.answers.push_back(MsgResult::Yes);
    DeleteCoupling('x');
    std::string left;
    for (const std::string& n : ElemEdit.x.names) left += n.substr(0, 1);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(ElemEdit.x.names[static_cast<std::size_t>(ElemEdit.x.hot - 1)].substr(0, 1), c.shown);
    EXPECT_EQ(ElemEdit.x.plane, EditXCouplings[static_cast<std::size_t>(ElemEdit.x.hot)].Plane);
    ElementCancel();
  }
  // No kept, then the only one deleted; No to the question keeps it.
  GroupRec g = MakeGroup("G", {"A"});
  EditSession(g, 0);
  Open(ElemMode::Edit, 0);
  DeleteCoupling('g');
  EXPECT_EQ(host.messages.back().text, "No group element to delete!");
  DefineCouplingFinish('g', 0);
  EXPECT_EQ(ElemEdit.form[B::GMRUpper], "100");
  DeleteCoupling('g');  // the default answer is No
  EXPECT_EQ(ElemEdit.pnumGCE, 1);
  host.answers.push_back(MsgResult::Yes);
  DeleteCoupling('g');
  EXPECT_EQ(ElemEdit.pnumGCE, 0);
  EXPECT_FALSE(ElemEdit.g.enabled);
  EXPECT_TRUE(ElemEdit.g.names.empty());
}

TEST_F(ElementSessionTest, NewCouplingsNameTheSessionsGroup) {
  GroupRec g0 = MakeGroup("G0", {"A"});
  AppendGroup(ProbDef, g0);
  GroupRec g = MakeGroup("G1", {"A", "B"});
  AppendGroup(ProbDef, g);
  EditSession(ProbDef.Groups[1], 1);
  CurGroup = 2;  // the plot drivers leave it at the group count
  Open(ElemMode::Edit, 0);
  DefineCouplingFinish('x', 1);
  ASSERT_FALSE(ElementOK());
  EXPECT_EQ(Elem(0).XCouplings[1].PartnerGroup, 1);
}

TEST_F(ElementSessionTest, NoElementToCoupleWith) {
  NewGroupSession();
  Open(ElemMode::Add);
  EXPECT_FALSE(DefineCouplingBegin('x'));
  EXPECT_EQ(host.messages.back().text, "No group element to couple with!");
  ElementCancel();
}

// The pick dialog's OK: the chosen entry, even where two elements share a
// name; a typed text names the first entry that matches it.
TEST_F(ElementSessionTest, PickedEntryIsTheChosenOne) {
  const std::vector<std::string> names{"Unnamed 2", "Unnamed 2", "Free"};
  EXPECT_EQ(PickedEntry(names, 1, "Unnamed 2"), 1);
  EXPECT_EQ(PickedEntry(names, 0, "Unnamed 2"), 0);
  EXPECT_EQ(PickedEntry(names, 2, "Unnamed 2"), 0);  // typed over the selection
  EXPECT_EQ(PickedEntry(names, -1, "Free"), 2);
  EXPECT_EQ(PickedEntry(names, 1, "free"), -1);
  EXPECT_EQ(PickedEntry({}, -1, ""), -1);
}

}  // namespace
}  // namespace qv::test
