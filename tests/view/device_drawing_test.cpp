/*
 * Checks DrawDevice on the recording picture and on printers: the order and colours of element
 * outlines, overlays chosen by the menu check marks, the one-time widening for coordinate axes,
 * the printed title band, and how a printer that cannot start or fails mid-page is handled
 * compared with a failing screen. It also checks the device-window hook, the argument-free
 * DrawDevice and SyncShowMenus.
 */
#include "view/device_drawing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/palette.h"
#include "view_fixture.h"

namespace qv::test {
namespace {

// A printer whose document may fail to start or fail at the n-th line.
class TestPrinter final : public Canvas {
 public:
  // Returned by BeginDoc; false simulates a printer that cannot start a document.
  bool startOk = true;
  // DoLine counts from 1 and throws CanvasError when the count equals this, so 0 never matches.
  int failAtLine = 0;  // 0: never
  int lines = 0, texts = 0, begun = 0, ended = 0, aborted = 0;

  double TextWidth(std::string_view t) const override { return 0.01 * static_cast<double>(t.size()); }
  // A fiftieth of the scale height, whatever its sign.
  double TextHeight(std::string_view) const override { return std::fabs(ScaleHeight()) / 50; }
  double DeviceWidth() const override { return 1000; }
  double DeviceHeight() const override { return 1000; }
  bool BeginDoc() override { ++begun; return startOk; }
  void EndDoc() override { ++ended; }
  void AbortDoc() override { ++aborted; }

 protected:
  void DoLine(double, double, double, double) override {
    if (++lines == failAtLine) throw CanvasError("The printer went off line.");
  }
  void DoPoint(double, double) override {}
  void DoBox(double, double, double, double, bool) override {}
  void DoArc(double, double, double, double, double) override {}
  void DoText(double, double, std::string_view) override { ++texts; }
  void DoClear() override {}
};

class Drawing : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    Checks = MenuChecks{};
    Checks.ArrowFlag = false;
  }
};

TEST_F(Drawing, OneElementOutlineGolden) {
  AddGroup({Prism(0, 0, 0, 100, 50, 20)});
  DrawDevice(pic, kViewFront, 0);
  // DrawDevice pumps host events once per drawing.
  EXPECT_EQ(fake.pumps, 1);
  // The 50-nm depth edge is drawn at 45 degrees, shifting the far face right by dx.
  const double dx = 50 * std::cos(std::numbers::pi / 4);
  const auto& p = pic.prims;
  ASSERT_EQ(p.size(), 7u);
  EXPECT_EQ(p[0].kind, Primitive::Clear);
  ExpectBox(p[1], dx, -35, 100 + dx, -15, 1e-4);  // far face, corner 3 to 4
  ExpectBox(p[2], 0, 0, 100, 20);                  // near face, corner 0 to 5
  ExpectLine(p[3], dx, -35, 0, 0, 1e-4);           // 3-0
  ExpectLine(p[4], 100, 0, 100 + dx, -35, 1e-4);   // 1-2
  ExpectLine(p[5], 0, 20, dx, -15, 1e-4);          // 6-7
  ExpectLine(p[6], 100, 20, 100 + dx, -15, 1e-4);  // 5-4
  for (std::size_t i = 1; i < p.size(); ++i) EXPECT_EQ(p[i].fore, Rgb(0, 0, 128));
  // A screen drawing refreshes the picture and never ends a document.
  EXPECT_EQ(pic.refreshes, 1);
  EXPECT_EQ(pic.endDocs, 0);
  // The scale follows the window -400..400 by 0..600.
  EXPECT_EQ(pic.ScaleLeft(), -400);
  EXPECT_EQ(pic.ScaleHeight(), 600);
}

TEST_F(Drawing, ElementZeroIsDrawnLastAndLaterGroupsOnTop) {
  ElemRec a = Prism(0, 0, 0, 100, 50, 20), b = Prism(20, 0, 0, 100, 50, 20),
          c = Prism(0, 0, 40, 10, 10, 10);
  a.OutlineColor = 1, b.OutlineColor = 2, c.OutlineColor = 3;
  AddGroup({a, b});
  AddGroup({c});
  DrawDevice(pic, kViewFront, 0);
  const auto boxes = pic.OfKind(Primitive::Box);
  // Two boxes per element, so indices 0, 2 and 4 are the first box of each element.
  ASSERT_EQ(boxes.size(), 6u);
  // The fore colour is the raw OutlineColor value.
  EXPECT_EQ(boxes[0].fore, 2);  // group 0, element 1 first
  EXPECT_EQ(boxes[2].fore, 1);  // then element 0
  EXPECT_EQ(boxes[4].fore, 3);  // then group 1
}

TEST_F(Drawing, OverlaysFollowTheCheckMarksNotTheStoredSwitches) {
  ElemRec e = Prism(0, 0, 0, 100, 50, 20);
  e.PinField = 10, e.PinPolar = 90;
  e.AnisField = 10;
  AddGroup({e});
  // The stored switches say the opposite of the check marks set below, so any overlay drawn must
  // come from Checks.
  ShowArrows = 0, ShowPinning = 1, ShowAniso = 1;

  Checks.ArrowFlag = true;
  DrawDevice(pic, kViewFront, 0);
  // Four depth edges plus two head strokes and a shaft.
  EXPECT_EQ(pic.OfKind(Primitive::Line).size(), 4u + 3u);  // outline + one arrow

  pic.Forget();
  Checks = MenuChecks{};
  Checks.ArrowFlag = false, Checks.PinHFlag = true, Checks.UniMAFlag = true;
  DrawDevice(pic, kViewFront, 0);
  const auto lines = pic.OfKind(Primitive::Line);
  // The anisotropy axis is two arrows of three lines each, one per direction.
  ASSERT_EQ(lines.size(), 4u + 3u + 6u);
  // Index 6 is the shaft of the pinning arrow, after four outline lines and two head strokes.
  EXPECT_EQ(lines[6].fore, PaletteColour(11));   // pinning arrow
  EXPECT_EQ(lines[12].fore, PaletteColour(14));  // anisotropy axis
}

TEST_F(Drawing, CoordinateAxesWidenOnceBeforeDrawingSoAllElementsShareOneScale) {
  SetFullWindow(0, 100, 0, 80);
  AddGroup({Prism(10, 0, 0, 20, 10, 10), Prism(40, 0, 0, 20, 10, 10), Prism(70, 0, 0, 5, 5, 5)});
  Checks.CoAxFlag = true;
  DrawDevice(pic, kViewFront, 0);
  // As in the overlay tests, qx = 25 and qy = 20 widen the left to -37.5 and the top to -30.
  EXPECT_DOUBLE_EQ(ViewWin.WinLeft, -37.5);
  EXPECT_DOUBLE_EQ(pic.ScaleLeft(), -37.5);
  EXPECT_DOUBLE_EQ(pic.ScaleTop(), -30);
  // Three elements, three identical sets of axes measured on the widened
  // window (qx = 137.5 / 4).
  const auto texts = pic.OfKind(Primitive::Text);
  // Each set of axes writes four texts: the origin and three axis letters.
  ASSERT_EQ(texts.size(), 12u);
  for (int i = 4; i < 12; ++i)
    EXPECT_EQ(texts[static_cast<std::size_t>(i)].x1, texts[static_cast<std::size_t>(i % 4)].x1);
  // The origin label sits a tenth of qx to the left.
  EXPECT_DOUBLE_EQ(texts[0].x1, -137.5 / 4 / 10);

  // The next redraw leaves the window, and the printer gets the same one.
  TestPrinter printer;
  // Flag 1 prints; the window is not widened a second time.
  DrawDevice(printer, kViewFront, 1);
  EXPECT_DOUBLE_EQ(ViewWin.WinLeft, -37.5);
  EXPECT_DOUBLE_EQ(printer.ScaleLeft(), -37.5);
  EXPECT_DOUBLE_EQ(printer.ScaleLeft() + printer.ScaleWidth(), 100);
}

TEST_F(Drawing, PrintedPageHasTheTitleBand) {
  GroupTitleText = "Spin valve";
  // The caption comes from this hook, not from the view passed to DrawDevice.
  DeviceWin.CurrentViewCaption = [] { return std::string("Z-Y Right View"); };
  AddGroup({Prism(0, 0, 0, 100, 50, 20)});
  RecordingCanvas printer;
  printer.SetDeviceSize(1000, 1100);
  DrawDevice(printer, kViewFront, 1);
  // The window 0..600 with a band of 60 above it.
  EXPECT_EQ(printer.ScaleLeft(), -400);
  // The band of 60 sits above the window top of 0.
  EXPECT_DOUBLE_EQ(printer.ScaleTop(), -60);
  EXPECT_DOUBLE_EQ(printer.ScaleHeight(), 660);
  const auto t = printer.OfKind(Primitive::Text);
  ASSERT_EQ(t.size(), 3u);
  ExpectText(t[0], "Spin valve", -400, -30);
  EXPECT_EQ(t[1].text, "Z-Y Right View");
  EXPECT_EQ(t[2].text, "Scale (X:Z): 1:1");
  EXPECT_EQ(t[1].x1, -400);
  EXPECT_GT(t[1].y1, t[0].y1);
  // The three texts run down the page in order.
  EXPECT_GT(t[2].y1, t[1].y1);
  EXPECT_TRUE(printer.OfKind(Primitive::Clear).empty());  // paper is not cleared
  EXPECT_EQ(printer.OfKind(Primitive::Box).size(), 2u);
  EXPECT_EQ(printer.endDocs, 1);
  // The picture is refreshed without anything being drawn on it.
  EXPECT_EQ(pic.refreshes, 1);  // the picture is refreshed after printing too
  EXPECT_TRUE(pic.prims.empty());
  EXPECT_TRUE(fake.messages.empty());
}

TEST_F(Drawing, EmptyDesignClearsThePictureAndPrintsOnlyTheBand) {
  DrawDevice(pic, kViewFront, 0);
  ASSERT_EQ(pic.prims.size(), 1u);
  EXPECT_EQ(pic.prims[0].kind, Primitive::Clear);
  EXPECT_EQ(pic.refreshes, 1);

  RecordingCanvas printer;
  DrawDevice(printer, kViewFront, 1);
  const auto t = printer.OfKind(Primitive::Text);
  ASSERT_EQ(t.size(), 3u);
  // The group title is empty.
  EXPECT_EQ(t[0].text, "");  // the group editor was never used
  EXPECT_EQ(t[1].text, "Z-X Front View");
  // Only the three band texts reach the paper.
  EXPECT_EQ(printer.prims.size(), 3u);
  EXPECT_EQ(printer.endDocs, 1);
}

TEST_F(Drawing, FirstDrawingShowsTheDeviceWindowOnce) {
  int shown = 0;
  // Called only while View.DeviceWindowShown is 0; the drawing then sets it to 1.
  DeviceWin.ShowDeviceWindow = [&] { ++shown; };
  DrawDevice(pic, kViewFront, 0);
  DrawDevice(pic, kViewFront, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(View.DeviceWindowShown, 1);
  View.DeviceWindowShown = 0;  // closed: printing shows it again
  RecordingCanvas printer;
  DrawDevice(printer, kViewFront, 1);
  EXPECT_EQ(shown, 2);
}

TEST_F(Drawing, PrinterThatCannotStartShowsAMessage) {
  AddGroup({Prism(0, 0, 0, 100, 50, 20)});
  TestPrinter printer;
  printer.startOk = false;
  // BeginDoc fails, so nothing is drawn and the document is neither ended nor aborted.
  DrawDevice(printer, kViewFront, 1);
  EXPECT_EQ(printer.texts, 0);
  EXPECT_EQ(printer.ended, 0);
  EXPECT_EQ(printer.aborted, 0);
  ASSERT_EQ(fake.messages.size(), 1u);
  EXPECT_EQ(fake.messages[0].icon, MsgIcon::Exclamation);
  EXPECT_NE(fake.messages[0].text.find("could not be printed"), std::string::npos);
}

TEST_F(Drawing, PrintingFailingPartWayAbortsTheDocument) {
  AddGroup({Prism(0, 0, 0, 100, 50, 20), Prism(0, 0, 20, 100, 50, 20)});
  TestPrinter printer;
  // The second line throws part-way through the first element.
  printer.failAtLine = 2;
  DrawDevice(printer, kViewFront, 1);
  EXPECT_EQ(printer.lines, 2);  // the drawing stopped at the failure
  EXPECT_EQ(printer.ended, 0);
  EXPECT_EQ(printer.aborted, 1);
  ASSERT_EQ(fake.messages.size(), 1u);
  // The message carries the CanvasError text.
  EXPECT_NE(fake.messages[0].text.find("The printer went off line."), std::string::npos);
  // Unlike a successful print, a failed one leaves the picture unrefreshed.
  EXPECT_EQ(pic.refreshes, 0);
}

TEST_F(Drawing, ScreenFailureEndsTheRedrawQuietly) {
  AddGroup({Prism(0, 0, 0, 100, 50, 20), Prism(0, 0, 20, 100, 50, 20)});
  TestPrinter screen;  // used as a screen surface that fails
  screen.failAtLine = 1;
  // Binding the failing surface as the picture makes this a screen drawing.
  DeviceWin.Layerpic = [&]() -> Canvas* { return &screen; };
  DrawDevice(screen, kViewFront, 0);
  EXPECT_EQ(screen.lines, 1);
  // A screen failure gives no message and aborts no document.
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_EQ(screen.aborted, 0);
}

TEST_F(Drawing, DrawDeviceAloneDrawsOnThePictureInTheCurrentView) {
  AddGroup({Prism(0, 0, 0, 100, 50, 20)});
  View.ViewDir = kViewBack;
  // Without arguments the picture comes from DeviceWin.Layerpic and the view from View.ViewDir.
  DrawDevice();
  EXPECT_FLOAT_EQ(Elem(0, 0).CornerX[0], -100);  // mirrored in the back view
  EXPECT_EQ(pic.OfKind(Primitive::Box).size(), 2u);
  DeviceWin.Layerpic = nullptr;
  // With Layerpic unbound this call returns without drawing.
  DrawDevice();  // no window bound: nothing happens
}

TEST_F(Drawing, GroupCountBeyondTheArraysIsNotIndexed) {
  AddGroup({Prism(0, 0, 0, 10, 10, 10)});
  // The counts exceed what is stored; the drawing still covers the one stored element, giving two
  // boxes.
  ProbDef.NumGroups = 5;
  ProbDef.Groups[0].NumElems = 9;
  DrawDevice(pic, kViewFront, 0);
  EXPECT_EQ(pic.OfKind(Primitive::Box).size(), 2u);
}

TEST_F(Drawing, SyncShowMenusSetsTheCheckMarksFromTheStoredSwitches) {
  int changed = 0;
  DeviceWin.ChecksChanged = [&] { ++changed; };
  // Any nonzero switch sets its check mark, so -1 and 2 both count as on.
  ShowArrows = 0, ShowCircuits = 1, ShowPinning = 0, ShowAniso = -1, ShowAxes = 2;
  SyncShowMenus();
  EXPECT_FALSE(Checks.ArrowFlag);
  EXPECT_TRUE(Checks.CurrentFlag);
  EXPECT_FALSE(Checks.PinHFlag);
  EXPECT_TRUE(Checks.UniMAFlag);
  EXPECT_TRUE(Checks.CoAxFlag);
  // ChecksChanged runs once for the whole update.
  EXPECT_EQ(changed, 1);
  EXPECT_TRUE(pic.prims.empty());  // no redraw
}

}  // namespace
}  // namespace qv::test
