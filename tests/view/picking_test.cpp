#include "view/picking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/element_report.h"
#include "view/projection.h"
#include "view_fixture.h"

namespace qv::test {
namespace {

struct Band {
  double x1, y1, x2, y2;
};

struct Report {
  std::string caption, text;
  int left, top;
};

class Picking : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ResetPickState();
    PickWin.ShowBand = [this](double x1, double y1, double x2, double y2) {
      bands.push_back({x1, y1, x2, y2});
    };
    PickWin.HideBand = [this] { ++hides; };
    PickWin.SetZoomPointer = [this](bool cross) { pointers.push_back(cross); };
    ViewToResults.ShowReportText = [this](const std::string& c, const std::string& t, int l,
                                          int tp) {
      reports.push_back({c, t, l, tp});
    };
    ReportPlace.PictureRight = [] { return 700; };
    ReportPlace.ScreenHeight = [] { return 1400; };
    ViewToEditors.ElementEditorOpen = [this] { return elementEditorOpen; };
    ViewToEditors.EditGroup = [this](int16_t g) {
      edited.push_back(g);
      return editorList;
    };
    ViewToEditors.SelectElement = [this](int16_t e) { selected.push_back(e); };
    Checks.ArrowFlag = false;
    View.ViewDir = kViewFront;
  }
  void TearDown() override {
    PickWin = PickingHooks{};
    ViewToResults = ViewResultsHooks{};
    ReportPlace = ReportPlacementHooks{};
    ViewToEditors = ViewEditorHooks{};
    ResetPickState();
    ViewTest::TearDown();
  }
  // Group 0: two overlapping prisms (element 1 reaches from x = 50);
  // group 1: one prism over both.  Projected in the front view: near
  // faces from (AbsX, AbsZ) to (AbsX + Length, AbsZ + Thickness).
  void Overlapping() {
    AddGroup({Prism(0, 0, 0, 100, 50, 20), Prism(50, 0, 0, 100, 50, 20)});
    AddGroup({Prism(60, 0, 0, 20, 50, 20)});
    Elem(0, 1).Name = "second";
    Elem(1, 0).Name = "Free layer";
    ProjectDevice(kViewFront);
  }
  int Clears() const { return static_cast<int>(pic.OfKind(Primitive::Clear).size()); }
  void Click(int button, double x, double y) {
    layerpic_MouseDown(button, 0, x, y);
    layerpic_MouseUp(button, 0, x, y);
  }
  void DoubleClick(double x, double y) {
    Click(1, x, y);
    layerpic_DblClick();
    layerpic_MouseUp(1, 0, x, y);
  }

  std::vector<Band> bands;
  int hides = 0;
  std::vector<bool> pointers;
  std::vector<Report> reports;
  bool elementEditorOpen = false;
  int editorList = 2;
  std::vector<int16_t> edited, selected;
};

TEST_F(Picking, HitTestOnTheNearFaceBorderIncluded) {
  AddGroup({Prism(0, 0, 0, 100, 50, 20)});
  ProjectDevice(kViewFront);
  const ElemRec& el = Elem(0, 0);
  struct Case {
    double x, y;
    bool in;
  } cases[] = {{0, 0, true},         {100, 20, true},     {50, 10, true},
               {100.001, 10, false}, {-0.001, 10, false}, {50, 20.001, false},
               {50, -0.001, false},  {120, -10, false}};  // on the far face only
  for (const Case& c : cases) EXPECT_EQ(ElementContains(el, c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST_F(Picking, PressOutsideRedrawsOnceWithoutHandles) {
  Overlapping();
  Pick.PickedElement = 1;
  Click(1, 300, 10);
  EXPECT_EQ(Clears(), 1);
  EXPECT_TRUE(pic.OfKind(Primitive::FilledBox).empty());
  EXPECT_EQ(Pick.PickedElement, 0);
  EXPECT_TRUE(reports.empty());
  // A right press on empty surface redraws only.
  pic.Forget();
  Click(2, 300, 10);
  EXPECT_EQ(Clears(), 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(Picking, PressMarksFourBlackHandlesAfterOneRedraw) {
  AddGroup({Prism(0, 0, 0, 100, 50, 20)});
  ProjectDevice(kViewFront);
  Click(1, 10, 10);
  EXPECT_EQ(Clears(), 1);
  const auto boxes = pic.OfKind(Primitive::FilledBox);
  ASSERT_EQ(boxes.size(), 4u);
  // 1/40 of the 800 x 600 window: 20 x 15, centred on corners 0, 1, 5, 6.
  const double cx[4] = {0, 100, 100, 0}, cy[4] = {0, 0, 20, 20};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(boxes[i].fore, Rgb(0, 0, 0));
    EXPECT_NEAR(boxes[i].x1, cx[i] - 10, 1e-9);
    EXPECT_NEAR(boxes[i].y1, cy[i] - 7.5, 1e-9);
    EXPECT_NEAR(boxes[i].x2, cx[i] + 10, 1e-9);
    EXPECT_NEAR(boxes[i].y2, cy[i] + 7.5, 1e-9);
  }
  // The boxes come after the redraw.
  EXPECT_EQ(pic.prims.back().kind, Primitive::FilledBox);
  EXPECT_TRUE(reports.empty());  // left press: handles only
}

TEST_F(Picking, OverlapsPickHigherGroupLowerElementDoubleClickLowerGroup) {
  Overlapping();
  // Both groups contain (70, 10): the pick takes group 1.
  EXPECT_EQ(PickAt(70, 10), (ElemRef{1, 0}));
  EXPECT_EQ(FirstAt(70, 10), (ElemRef{0, 0}));
  // Only group 0's two elements contain (55, 10): the lower element.
  EXPECT_EQ(PickAt(55, 10), (ElemRef{0, 0}));
  EXPECT_EQ(FirstAt(55, 10), (ElemRef{0, 0}));
  EXPECT_EQ(PickAt(120, 10), (ElemRef{0, 1}));

  Click(2, 70, 10);
  EXPECT_EQ(Clears(), 1);  // one redraw, whatever the number of hits
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].caption, "Group 1: Free layer" + std::string(40, ' '));
  EXPECT_EQ(reports[0].left, 700);
  EXPECT_EQ(reports[0].top, 300);
  EXPECT_EQ(reports[0].text.rfind("DESCRIPTION: Free layer", 0), 0u);
  EXPECT_EQ(Pick.PickedElement, 0);

  Click(4, 120, 10);  // middle press: handles only
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(Pick.PickedElement, 1);
}

TEST_F(Picking, ArmedRightPressStartsABandAndEitherDirectionGivesOneWindow) {
  Overlapping();
  struct Case {
    double x1, y1, x2, y2;
  } cases[] = {{-100, 50, 200, 250}, {200, 250, -100, 50}, {-100, 250, 200, 50}};
  for (const Case& c : cases) {
    bands.clear();
    hides = 0;
    pic.Forget();
    SScmdZoom_Click();
    EXPECT_EQ(Pick.ZoomState, kZoomArmed);
    layerpic_MouseDown(2, 0, c.x1, c.y1);
    EXPECT_EQ(Pick.ZoomState, kZoomDragging);
    EXPECT_TRUE(pic.prims.empty());  // no pick, no redraw
    Layerpic_MouseMove(2, 0, (c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
    layerpic_MouseUp(2, 0, c.x2, c.y2);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Pick.ZoomState, kZoomIdle);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].x1, c.x1);
    EXPECT_EQ(bands[0].x2, c.x1);  // starts without extent
    EXPECT_EQ(bands[1].x2, (c.x1 + c.x2) / 2);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(ViewWin.WinLeft, -100);
    EXPECT_EQ(ViewWin.WinRight, 200);
    EXPECT_EQ(ViewWin.WinTop, 50);
    EXPECT_EQ(ViewWin.WinBottom, 250);
    // Redrawn at the new scale; the picture itself never held the band.
    EXPECT_EQ(Clears(), 1);
    EXPECT_EQ(pic.ScaleLeft(), -100);
    EXPECT_EQ(pic.ScaleWidth(), 300);
    for (const auto& p : pic.prims) EXPECT_EQ(p.mode, DrawMode::Copy);
  }
  EXPECT_EQ(pointers.front(), true);
  EXPECT_EQ(pointers.back(), false);
}

TEST_F(Picking, BandWithoutExtentOrWithoutGroupsKeepsTheWindow) {
  Overlapping();
  const ViewWindow before = ViewWin;
  struct Case {
    double x1, y1, x2, y2;
  } cases[] = {{10, 10, 10, 10}, {10, 10, 90, 10}, {10, 10, 10, 90}};
  for (const Case& c : cases) {
    SScmdZoom_Click();
    layerpic_MouseDown(1, 0, c.x1, c.y1);
    layerpic_MouseUp(1, 0, c.x2, c.y2);
  }
  EXPECT_EQ(fake.beeps, 3);
  EXPECT_EQ(hides, 3);
  EXPECT_EQ(ViewWin.WinLeft, before.WinLeft);
  EXPECT_EQ(ViewWin.WinRight, before.WinRight);
  EXPECT_EQ(ViewWin.WinTop, before.WinTop);
  EXPECT_EQ(ViewWin.WinBottom, before.WinBottom);
  EXPECT_TRUE(pic.prims.empty());

  ProbDef = ProbDefRec{};
  SScmdZoom_Click();
  layerpic_MouseDown(1, 0, 0, 0);
  layerpic_MouseUp(1, 0, 50, 50);
  EXPECT_EQ(hides, 4);
  EXPECT_EQ(ViewWin.WinRight, before.WinRight);
  EXPECT_EQ(fake.beeps, 3);
}

TEST_F(Picking, DoubleClickOpensTheLowerGroupAndSelectsTheElement) {
  Overlapping();
  DoubleClick(120, 10);  // only group 0, element 1
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], 0);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0], 1);
  EXPECT_EQ(Pick.LayerDblClick, 0);

  DoubleClick(70, 10);  // both groups: the lower one
  ASSERT_EQ(edited.size(), 2u);
  EXPECT_EQ(edited[1], 0);
  EXPECT_EQ(selected.back(), 0);
  // The handles mark the opened element.
  const auto boxes = pic.OfKind(Primitive::FilledBox);
  ASSERT_GE(boxes.size(), 4u);
  EXPECT_EQ(boxes[boxes.size() - 3].x2, 100 + 10);  // corner 1 of element 0
}

TEST_F(Picking, DoubleClickSelectsOnlyInAnEditorOpenOnThatGroupWithTheElement) {
  Overlapping();
  editorList = -1;  // the editor did not open in Edit mode on the group
  DoubleClick(120, 10);
  editorList = 1;  // open, but its list has no element 1
  DoubleClick(120, 10);
  EXPECT_EQ(edited.size(), 2u);
  EXPECT_TRUE(selected.empty());
  DoubleClick(300, 300);  // empty surface: nothing
  EXPECT_EQ(edited.size(), 2u);
  EXPECT_EQ(fake.beeps, 0);
}

TEST_F(Picking, DoubleClickRefusedDuringARunOrWithTheElementEditorOpen) {
  Overlapping();
  RunState = kRunning;
  DoubleClick(300, 300);  // even on empty surface
  DoubleClick(70, 10);
  RunState = kIdle;
  elementEditorOpen = true;
  DoubleClick(70, 10);
  EXPECT_EQ(fake.beeps, 3);
  EXPECT_TRUE(edited.empty());
}

TEST_F(Picking, IndicesCheckedAgainAfterTheRedrawPumps) {
  Overlapping();
  // The redraw of the pick pumps events, and a handler removes group 1.
  fake.EveryPump([] {
    if (ProbDef.NumGroups == 2) {
      ProbDef.Groups.pop_back();
      ProbDef.NumGroups = 1;
    }
  });
  Click(2, 70, 10);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(pic.OfKind(Primitive::FilledBox).empty());
  EXPECT_EQ(Pick.PickedElement, 0);

  // The double click's redraw: a run starts meanwhile.
  fake.EveryPump([] { RunState = kRunning; });
  DoubleClick(120, 10);
  EXPECT_TRUE(edited.empty());
  EXPECT_GE(fake.beeps, 1);
  RunState = kIdle;
}

}  // namespace
}  // namespace qv::test
