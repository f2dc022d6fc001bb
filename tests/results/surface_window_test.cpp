#include "results/surface_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "results/golden.h"
#include "results/surface_plot.h"
#include "support/file_bytes.h"
#include "support/blank_canvas.h"
#include "support/recording_canvas.h"
#include "support/temp_dir.h"
#include "surface_fixture.h"

namespace qv {
namespace {

using test::AddLoopScan;
using test::AddScan;

constexpr double kDeg = std::numbers::pi / 180;

class SurfaceWindow : public test::SurfaceTest {
 protected:
  WinHandle Make() {
    const WinHandle h = CreateSurfaceWindow();
    SurfaceFormLoad(h);
    return h;
  }
  SurfaceWindowData& W(WinHandle h) { return *FindSurfaceWindow(h); }
};

TEST_F(SurfaceWindow, StartViewAndArrowKeys) {
  const WinHandle h = Make();
  SurfaceFormState& f = W(h).Form;
  const double r = std::hypot(1.0, 1.0);
  EXPECT_FLOAT_EQ(f.ViewRadius, static_cast<float>(r));
  EXPECT_FLOAT_EQ(f.ViewAzimuth, static_cast<float>(-45 * kDeg));
  EXPECT_FLOAT_EQ(f.ViewStep, static_cast<float>(2 * kDeg));
  EXPECT_NEAR(f.ViewRadius * std::cos(f.ViewPolar), 1.0, 1e-6);  // view height 1
  EXPECT_FALSE(f.PolarEnabled);  // the parameter is not an angle

  const float polar = f.ViewPolar;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(SurfaceFormKeyDown(h, 38));
  EXPECT_NEAR(f.ViewPolar, polar - 20 * kDeg, 1e-5);
  const SurfaceControlState& c = W(h).Control;
  EXPECT_NEAR(std::sqrt(c.ViewX * c.ViewX + c.ViewY * c.ViewY + c.ViewZ * c.ViewZ), f.ViewRadius, 1e-5);
  EXPECT_TRUE(SurfaceFormKeyDown(h, 39));
  EXPECT_NEAR(f.ViewAzimuth, -43 * kDeg, 1e-6);
  EXPECT_FALSE(SurfaceFormKeyDown(h, 65));  // any other key does nothing
  EXPECT_NEAR(f.ViewAzimuth, -43 * kDeg, 1e-6);

  // On up through the pole and beyond: the view never turns NaN.
  AddLoopScan(W(h).Surface, 0, 1);
  W(h).Control.ShowAxes = true;
  for (int i = 0; i < 80; ++i) {
    SurfaceFormKeyDown(h, 38);
    test::RecordingCanvas canvas;
    DrawSurface(canvas, W(h));
    for (const auto& p : canvas.prims) ASSERT_TRUE(std::isfinite(p.x1) && std::isfinite(p.y2));
  }
  EXPECT_LT(f.ViewPolar, 0);
}

TEST_F(SurfaceWindow, SliderAndValueBoxMoveTheCut) {
  const WinHandle h = Make();
  AddScan(W(h).Surface, {{0, 0, 0}, {1, 0, 100}});  // z from 0 to 100
  for (auto [slider, text] : {std::pair<int16_t, const char*>{-10, "0"}, {0, "50"}, {10, "100"}}) {
    SurfaceSliderClick(h, slider);
    EXPECT_EQ(W(h).Form.CutValueText, text) << slider;
  }
  EXPECT_FLOAT_EQ(W(h).Control.CutPosition, 5);

  SurfaceCutValueChange(h, "62.5");
  EXPECT_FLOAT_EQ(W(h).Control.CutPosition, 1.25f);
  EXPECT_EQ(W(h).Form.SliderValue, 2);  // 2.5 rounded half to even
  EXPECT_TRUE(W(h).Form.FocusCutValue);

  SurfaceCutValueChange(h, "1e6");  // far beyond the axis: the slider stops at its end
  EXPECT_EQ(W(h).Form.SliderValue, 10);

  for (const char* bad : {"", "abc", "1e99"}) {
    const int beeps = fakeHost.beeps;
    SurfaceCutValueChange(h, bad);
    EXPECT_EQ(fakeHost.beeps, beeps + 1) << bad;
    EXPECT_EQ(W(h).Form.CutValueText, "0");
    EXPECT_FLOAT_EQ(W(h).Control.CutPosition, -5);  // value 0 is the lower bound
  }
  // "-10" typed key by key: the lone "-" stands, without a beep, and the
  // cut stays until the text is a number.
  const int beeps = fakeHost.beeps;
  for (const char* typed : {"-", "-1", "-10"}) {
    SurfaceCutValueChange(h, typed);
    EXPECT_EQ(W(h).Form.CutValueText, typed);
  }
  EXPECT_EQ(fakeHost.beeps, beeps);
  EXPECT_FLOAT_EQ(W(h).Control.CutPosition, CutPositionOf(SurfaceBounds(W(h).Surface), 0, -10.0f));
}

TEST_F(SurfaceWindow, PlaneAndCurveTypeOptions) {
  qv::Run.ParamIsAngle = -1;
  const WinHandle h = Make();
  SurfaceFormState& f = W(h).Form;
  EXPECT_TRUE(f.PolarEnabled);
  SurfacePlaneClick(h, 2);
  EXPECT_FALSE(f.PolarEnabled);  // X-Z disables Polar
  SurfaceCurveTypeClick(h, 1);
  EXPECT_EQ(f.CurvePolar, 0);  // a disabled option does nothing
  SurfacePlaneClick(h, 1);
  EXPECT_TRUE(f.PolarEnabled);
  SurfaceCurveTypeClick(h, 1);
  EXPECT_EQ(f.CurvePolar, 1);
  EXPECT_FALSE(f.XZEnabled);  // Polar disables X-Z
  SurfacePlaneClick(h, 2);
  EXPECT_EQ(W(h).Control.CutPlaneType, 1);
  SurfaceCurveTypeClick(h, 0);
  EXPECT_TRUE(f.XZEnabled);

  qv::Run.ParamIsAngle = 0;
  SurfacePlaneClick(h, 0);
  EXPECT_FALSE(f.PolarEnabled);
}

TEST_F(SurfaceWindow, TraceGraphHeadingsAndPolarPoints) {
  qv::Run.ParamIsAngle = -1;
  const WinHandle h = Make();
  SurfaceWindowData& w = W(h);
  w.xLabel = "H (kA/m)";
  w.yLabel = "Angle (deg)";
  w.zLabel = "M/Ms";
  SurfaceDisplayCurve(h);  // no scans: the heading alone
  EXPECT_EQ(w.Graph.Heading, "H (kA/m) vs. Angle (deg)");
  EXPECT_TRUE(w.Graph.X.empty());
  SurfacePlaneClick(h, 1);
  EXPECT_EQ(w.Graph.Heading, "M/Ms vs. Angle (deg)");
  SurfacePlaneClick(h, 2);
  EXPECT_EQ(w.Graph.Heading, "M/Ms vs. H (kA/m)");

  // One scan at 30 degrees crossing z = 0 at x = -2: r = -2 at a = 30.
  AddScan(w.Surface, {{-3, 30, -1}, {-1, 30, 1}});
  SurfacePlaneClick(h, 0);
  ASSERT_EQ(w.Graph.X.size(), 1u);
  EXPECT_FLOAT_EQ(w.Graph.X[0], 30);
  EXPECT_FLOAT_EQ(w.Graph.Y[0], -2);
  SurfaceCurveTypeClick(h, 1);
  // Drawn at radius 2 and 210 degrees (0 up, growing toward +abscissa).
  EXPECT_NEAR(w.Graph.X[0], 2 * std::sin(210 * kDeg), 1e-5);
  EXPECT_NEAR(w.Graph.Y[0], 2 * std::cos(210 * kDeg), 1e-5);
  EXPECT_EQ(w.Graph.LineWeight, 2);
  EXPECT_EQ(w.Graph.Colour, 255);
}

TEST_F(SurfaceWindow, TraceTypeBelongsToEachWindow) {
  qv::Run.ParamIsAngle = -1;
  const WinHandle a = Make(), b = Make();
  for (WinHandle h : {a, b}) AddScan(W(h).Surface, {{-3, 30, -1}, {-1, 30, 1}});
  SurfaceDisplayCurve(b);
  SurfaceCurveTypeClick(a, 1);
  SurfaceDisplayCurve(b);
  EXPECT_EQ(W(b).Form.CurvePolar, 0);
  EXPECT_FLOAT_EQ(W(b).Graph.X[0], 30);
  // Each window's cut-trace file is written in its own type.
  test::TempDir tmp;
  for (WinHandle h : {a, b}) {
    CurSurfaceForm = h;
    fakeHost.saveNames.push_back((tmp / "t.dat").string());
    ASSERT_TRUE(SaveSurfaceCutTrace());
    const std::string text = test::ReadFileBytes((tmp / "t.dat").string());
    EXPECT_EQ(text, CutTraceText(SurfaceCutTraceOf(W(h)), W(h).Form.CurvePolar));
    EXPECT_NE(text.find(h == a ? "\r\n 30 " : "\r\n-2 "), std::string::npos) << text;
  }
}

TEST_F(SurfaceWindow, CutTraceFileOfAWindowIsGolden) {
  const WinHandle h = Make();
  SurfaceWindowData& w = W(h);
  w.xLabel = "H (kA/m)";
  w.yLabel = "Ms (kA/m)";
  w.zLabel = "M/Ms";
  AddLoopScan(w.Surface, 0, 1);
  AddLoopScan(w.Surface, 10, 2);
  SurfaceSwitchClick(h, SurfaceSwitch::CutPlane, true);  // checked: the graph is drawn
  EXPECT_TRUE(w.Control.ShowCutPlane && w.Control.ShowCutTrace);
  EXPECT_EQ(w.Graph.X.size(), 4u);
  test::ExpectGolden("cut_trace_window_xy.dat", CutTraceText(SurfaceCutTraceOf(w), w.Form.CurvePolar));

  // An angle parameter, the Y - Z plane at x = 2.5, polar: CutPlaneTraceX
  // (the angle) first on every line.
  qv::Run.ParamIsAngle = -1;
  SurfacePlaneClick(h, 1);
  SurfaceCutValueChange(h, "2.5");
  SurfaceCurveTypeClick(h, 1);
  ASSERT_EQ(w.Form.CurvePolar, 1);
  test::ExpectGolden("cut_trace_window_yz_polar.dat", CutTraceText(SurfaceCutTraceOf(w), w.Form.CurvePolar));
}

TEST_F(SurfaceWindow, ReadoutsMenusButtonsAndClose) {
  const WinHandle h = Make();
  SurfaceCurveMouseDown(h, 1, 12.34, -5);
  EXPECT_EQ(W(h).Form.DataCoordsText, "(12.3 , -5)");
  CurSurfaceForm = kNoWindow;
  EXPECT_EQ(SurfaceGraphMouseDown(h, 2, 0, 0), SurfacePopup::Curve);
  EXPECT_EQ(CurSurfaceForm, h);
  EXPECT_EQ(SurfaceGraphMouseDown(h, 1, 1.06, 2), SurfacePopup::None);
  EXPECT_EQ(W(h).Form.DataCoordsText, "(1.1 , 2)");
  EXPECT_EQ(SurfacePlotMouseDown(h, 1), SurfacePopup::None);
  EXPECT_EQ(SurfacePlotMouseDown(h, 2), SurfacePopup::Surface);

  RunState = kIdle;  // a window read from a file: the buttons do nothing
  SurfaceNextScanClick();
  SurfaceCancelClick();
  EXPECT_EQ(RunState, kIdle);
  EXPECT_TRUE(SurfaceFormMayClose());
  RunState = kRunning;
  SurfaceNextScanClick();
  EXPECT_EQ(RunState, kNextScanRequested);
  SurfaceCancelClick();
  EXPECT_EQ(RunState, kStopRequested);
  EXPECT_FALSE(SurfaceFormMayClose());
  EXPECT_EQ(fakeHost.beeps, 1);
  RunState = kIdle;

  // Printing the clicked window's graph and surface.
  test::RecordingCanvas printer;
  EXPECT_TRUE(PrintSurfaceCutTrace(printer));
  EXPECT_TRUE(PrintSurfacePlot(printer));
  EXPECT_EQ(printer.endDocs, 2);
  // A printer that cannot start a document: the user is told.
  class DeadPrinter final : public test::BlankCanvas {
   public:
    bool BeginDoc() override { return false; }
  };
  DeadPrinter dead;
  EXPECT_FALSE(PrintSurfacePlot(dead));
  ASSERT_EQ(fakeHost.messages.size(), 1u);
  EXPECT_EQ(fakeHost.messages[0].text, "The surface could not be printed.");
  CloseSurfaceWindow(h);
  EXPECT_FALSE(PrintSurfacePlot(printer));  // gone: a beep
  EXPECT_FALSE(SaveSurfaceCutTrace());
  EXPECT_EQ(fakeHost.beeps, 3);
}

}  // namespace
}  // namespace qv
