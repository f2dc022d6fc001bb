// Small devices for the solver tests, built directly in ProbDef, with
// their tables brought up to date before the solve.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/dynamic_solver.h"
#include "engine/llg_step.h"
#include "engine/solver_hooks.h"
#include "engine/table_update.h"
#include "model/design.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "support/clean_program.h"

namespace qv::test {

class SolverTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }

  static void Clean() {
    ResetProgram();
    ProbDef.NumGroups = 0;
    ProbDef.Groups.clear();
    ResetSolverHooks();
    SimTime = 0;
    StepRejected = 0;
    StepShrink = 1.0f;
  }

  static int AddGroup() {
    const int g = ProbDef.NumGroups;
    ProbDef.Groups.resize(static_cast<std::size_t>(g) + 1);
    ProbDef.NumGroups = static_cast<int16_t>(g + 1);
    return g;
  }

  // An element of edges (L, W, T) nm at absolute origin (x, y, z) nm,
  // Ms 800 kA/m, magnetized along (mx, my, mz).
  static ElemRec& AddElem(int g, float L, float W, float T, int16_t type, float mx, float my,
                          float mz, float x = 0, float y = 0, float z = 0) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    gr.Elements.resize(static_cast<std::size_t>(gr.NumElems) + 1);
    ElemRec& e = gr.Elements[static_cast<std::size_t>(gr.NumElems)];
    ++gr.NumElems;
    e.Length = L, e.Width = W, e.Thickness = T;
    e.PrevLength = e.PrevWidth = e.PrevThickness = -10.0f;
    e.MagnetType = type;
    e.Ms = 800;
    e.Mx = mx, e.My = my, e.Mz = mz;
    e.HDir1 = 1;
    e.Hemisphere = 1;
    e.CurCommon = -1;
    e.Resistivity = 75;
    e.GyroRatio = 2;
    e.PinPolar = 90;
    e.AbsX = x, e.AbsY = y, e.AbsZ = z;
    return e;
  }

  static ElemRec& El(int g, int e) {
    return ProbDef.Groups[static_cast<std::size_t>(g)].Elements[static_cast<std::size_t>(e)];
  }

  // Applied field (Oe) of magnitude h, polar angle and azimuth in degrees,
  // written into every element.
  static void SetField(float h, double polarDeg, double azimDeg) {
    const double p = polarDeg * std::numbers::pi / 180, a = azimDeg * std::numbers::pi / 180;
    for (GroupRec& g : ProbDef.Groups) {
      for (ElemRec& e : g.Elements) {
        e.HApplX = static_cast<float>(h * std::sin(p) * std::cos(a));
        e.HApplY = static_cast<float>(h * std::sin(p) * std::sin(a));
        e.HApplZ = static_cast<float>(h * std::cos(p));
      }
    }
  }

  // Builds every table of the device (before a scripted host is installed,
  // so that its pump count starts with the solve).
  static void BuildTables() { ASSERT_EQ(UpdateTables(), Outcome::Done); }
};

// Angle in degrees between two vectors.
inline double AngleDeg(double ax, double ay, double az, double bx, double by, double bz) {
  const double d = (ax * bx + ay * by + az * bz) /
                   (std::sqrt(ax * ax + ay * ay + az * az) * std::sqrt(bx * bx + by * by + bz * bz));
  return std::acos(std::fmin(1.0, std::fmax(-1.0, d))) * 180 / std::numbers::pi;
}

}  // namespace qv::test
