// A clean program with the device window's canvases bound to recording
// canvases, for the drawing tests of the device window.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "model/design.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "support/clean_program.h"
#include "support/fake_host.h"
#include "support/recording_canvas.h"
#include "view/view_state.h"

namespace qv::test {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    ResetViewState();
    DeviceWin = DeviceWindowHooks{};
    DeviceWin.Layerpic = [this] { return &pic; };
    DeviceWin.AzimView = [this] { return &azim; };
    DeviceWin.XYView = [this] { return &xy; };
    DeviceWin.PerView = [this] { return &pers; };
    // A picture of 800 x 600 units around x = 0, as after a resize.
    SetFullWindow(-400, 400, 0, 600);
  }
  void TearDown() override {
    DeviceWin = DeviceWindowHooks{};
    ResetViewState();
  }

  static void SetFullWindow(double l, double r, double t, double b) {
    ViewWin.WinLeft = ViewWin.FullWinLeft = l;
    ViewWin.WinRight = ViewWin.FullWinRight = r;
    ViewWin.WinTop = ViewWin.FullWinTop = t;
    ViewWin.WinBottom = ViewWin.FullWinBottom = b;
  }

  // Appends a group with the given elements (a blank slot 0 of an empty
  // design is reused) and returns its index.
  static int AddGroup(const std::vector<ElemRec>& elems) {
    if (ProbDef.NumGroups == 0) ProbDef.Groups.clear();
    GroupRec g;
    g.NumElems = static_cast<int16_t>(elems.size());
    g.Elements = elems;
    ProbDef.Groups.push_back(g);
    ProbDef.NumGroups = static_cast<int16_t>(ProbDef.Groups.size());
    return ProbDef.NumGroups - 1;
  }

  // A "Magnetic" prism at (x, y, z) nm of edges l, w, t nm, magnetized
  // along +x, one arrow per side.
  static ElemRec Prism(float x, float y, float z, float l, float w, float t) {
    ElemRec e;
    e.AbsX = x, e.AbsY = y, e.AbsZ = z;
    e.Length = l, e.Width = w, e.Thickness = t;
    e.MagnetType = kMagnetic;
    e.Ms = 800;
    e.Mx = 1;
    e.ArrowDensity = 1;
    e.OutlineColor = Rgb(0, 0, 128);
    e.ArrowColor = Rgb(255, 0, 0);
    return e;
  }

  static ElemRec& Elem(int g, int e) {
    return ProbDef.Groups[static_cast<std::size_t>(g)].Elements[static_cast<std::size_t>(e)];
  }

  FakeHost fake;
  RecordingCanvas pic, azim, xy, pers;
};

// Primitive comparison with a tolerance for computed coordinates.
inline void ExpectLine(const Primitive& p, double x1, double y1, double x2, double y2,
                       double tol = 1e-9) {
  EXPECT_EQ(p.kind, Primitive::Line);
  EXPECT_NEAR(p.x1, x1, tol);
  EXPECT_NEAR(p.y1, y1, tol);
  EXPECT_NEAR(p.x2, x2, tol);
  EXPECT_NEAR(p.y2, y2, tol);
}

inline void ExpectBox(const Primitive& p, double x1, double y1, double x2, double y2,
                      double tol = 1e-9) {
  EXPECT_EQ(p.kind, Primitive::Box);
  EXPECT_NEAR(p.x1, x1, tol);
  EXPECT_NEAR(p.y1, y1, tol);
  EXPECT_NEAR(p.x2, x2, tol);
  EXPECT_NEAR(p.y2, y2, tol);
}

inline void ExpectText(const Primitive& p, const char* text, double x, double y,
                       double tol = 1e-9) {
  EXPECT_EQ(p.kind, Primitive::Text);
  EXPECT_EQ(p.text, text);
  EXPECT_NEAR(p.x1, x, tol);
  EXPECT_NEAR(p.y1, y, tol);
}

}  // namespace qv::test
