// Surface windows for the surface tests: a clean program without surface
// windows or hooks, and surfaces built from scans of points.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv::test {

class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    CloseAllSurfaceWindows();
    SurfaceHooks = SurfaceWindowHooks{};
  }
  void TearDown() override {
    CloseAllSurfaceWindows();
    SurfaceHooks = SurfaceWindowHooks{};
  }
  FakeHost fakeHost;
};

// Appends a scan of the points to the surface.
template <class Points>
inline void AddScan(SurfaceData& s, const Points& points) {
  const int16_t scan = static_cast<int16_t>(s.NumScans() + 1);
  s.SetNumScans(scan);
  s.SetCurrentScan(scan);
  for (const SurfacePoint& p : points) {
    const int16_t i = s.AddPoint();
    s.SetX(i, p.x);
    s.SetY(i, p.y);
    s.SetZ(i, p.z);
  }
}
inline void AddScan(SurfaceData& s, std::initializer_list<SurfacePoint> points) {
  AddScan<std::initializer_list<SurfacePoint>>(s, points);
}

// A hysteresis scan at parameter y: up from x = -10 to 10 with the
// magnetization switching from -a to a between 0 and 5, then down, switching
// back between 0 and -5.
inline void AddLoopScan(SurfaceData& s, float y, float a) {
  AddScan(s, {{-10, y, -a}, {-5, y, -a}, {0, y, -a}, {5, y, a}, {10, y, a},
              {10, y, a}, {5, y, a}, {0, y, a}, {-5, y, -a}, {-10, y, -a}});
}

}  // namespace qv::test
