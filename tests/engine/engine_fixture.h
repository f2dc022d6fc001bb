// Small designs for the engine tests, built directly in ProbDef.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/design.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "support/clean_program.h"

namespace qv::test {

// Appends an empty group and returns its index.
inline int AddGroup(float ox = 0, float oy = 0, float oz = 0) {
  const int g = ProbDef.NumGroups;
  ProbDef.Groups.resize(static_cast<std::size_t>(g) + 1);
  ProbDef.Groups[static_cast<std::size_t>(g)] = GroupRec{};
  ProbDef.Groups[static_cast<std::size_t>(g)].OriginX = ox;
  ProbDef.Groups[static_cast<std::size_t>(g)].OriginY = oy;
  ProbDef.Groups[static_cast<std::size_t>(g)].OriginZ = oz;
  ProbDef.NumGroups = static_cast<int16_t>(g + 1);
  return g;
}

// Appends an element of edges (L, W, T) nm at absolute origin (x, y, z)
// to group g and returns its index.  Its previous sizes are -10 nm so the
// next table update computes its factors, as for a new element.
inline int AddElem(int g, float L, float W, float T, int16_t type = kMagnetic, float x = 0,
                   float y = 0, float z = 0) {
  GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
  const int e = gr.NumElems;
  gr.Elements.resize(static_cast<std::size_t>(e) + 1);
  ElemRec& el = gr.Elements[static_cast<std::size_t>(e)];
  el = ElemRec{};
  el.Length = L;
  el.Width = W;
  el.Thickness = T;
  el.PrevLength = el.PrevWidth = el.PrevThickness = -10.0f;
  el.MagnetType = type;
  el.Ms = 800.0f;
  el.Mz = type == kNonmagnetic ? 0.0f : 1.0f;
  el.HDir1 = 1.0f;
  el.Hemisphere = 1;
  el.CurCommon = -1;
  el.Resistivity = 75.0f;
  el.AbsX = x;
  el.AbsY = y;
  el.AbsZ = z;
  gr.NumElems = static_cast<int16_t>(e + 1);
  return e;
}

inline ElemRec& El(int g, int e) {
  return ProbDef.Groups[static_cast<std::size_t>(g)].Elements[static_cast<std::size_t>(e)];
}
inline GroupRec& Grp(int g) { return ProbDef.Groups[static_cast<std::size_t>(g)]; }

// A clean program with an empty design.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram();
    ProbDef.NumGroups = 0;
    ProbDef.Groups.clear();
  }
  void TearDown() override { ResetProgram(); }
};

// Relative closeness for the computed factors.
inline ::testing::AssertionResult Near(double actual, double expected, double rel = 1e-4) {
  const double tol = rel * std::fabs(expected) + 1e-5;
  if (std::fabs(actual - expected) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not within " << tol << " of " << expected;
}

}  // namespace qv::test
