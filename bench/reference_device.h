// The reference device of the engine benchmarks: 64 Magnetic Permalloy
// elements of 1000 x 500 x 20 nm in one plane, an 8 x 8 array with 200 nm
// gaps, placed through relative origins.
#pragma once

#include "engine/sim_time.h"
#include "model/design.h"
#include "model/element.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"

namespace qv::bench {

inline constexpr float kRefLength = 1000;   // nm
inline constexpr float kRefWidth = 500;     // nm
inline constexpr float kRefThickness = 20;  // nm
inline constexpr float kRefGap = 200;       // nm

// A new Magnetic Permalloy element of edges (L, W, T) nm (Ms 800 kA/m,
// resistivity 75 micro-ohm-cm) along +x, whose factors the next table
// update computes.
inline void SetPermalloy(ElemRec& e, float L, float W, float T) {
  e.Length = L;
  e.Width = W;
  e.Thickness = T;
  e.PrevLength = e.PrevWidth = e.PrevThickness = -10.0f;
  e.MagnetType = kMagnetic;
  e.Material = "Permalloy";
  e.Ms = 800.0f;
  e.Resistivity = 75.0f;
  e.Mx = 1.0f, e.My = 0.0f, e.Mz = 0.0f;
}

// Gives e the reference size and material and the relative origin of the
// cell (row, col).  Elements are added in row order; each steps across to
// its place from the previous cell and back down by the previous thickness
// (elements stack along z).  The chain of relative origins starts at
// (0, 0) with cell (0, 0), and starts again at (0, chainStartRow · pitch)
// with the first cell of chainStartRow (the first element of a second
// group); -1 for one chain.
inline void SetReferenceCell(ElemRec& e, int row, int col, int chainStartRow = -1) {
  SetPermalloy(e, kRefLength, kRefWidth, kRefThickness);

  const float pitchX = kRefLength + kRefGap, pitchY = kRefWidth + kRefGap;
  const float x = static_cast<float>(col) * pitchX;
  const float y = static_cast<float>(row) * pitchY;
  const bool chainStart = col == 0 && (row == 0 || row == chainStartRow);
  float prevX = 0, prevY = 0;
  if (chainStart) {
    prevY = row == 0 ? 0.0f : static_cast<float>(row) * pitchY;
  } else if (col > 0) {
    prevX = static_cast<float>(col - 1) * pitchX;
    prevY = y;
  } else {
    prevX = static_cast<float>(7) * pitchX;
    prevY = static_cast<float>(row - 1) * pitchY;
  }
  e.RelX = x - prevX;
  e.RelY = y - prevY;
  e.RelZ = chainStart ? 0.0f : -kRefThickness;
}

// A new design without groups, its surface windows closed, the simulated
// time at 0.
inline void EmptyDesign() {
  CloseAllSurfaceWindows();
  NewProblem(ProbDef);
  ProbDef.Groups.clear();
  ProbDef.NumGroups = 0;
  SimTime = 0;
}

// A Loop as entered: points from +h to -h (in the entry unit) along x.
inline void SetLoopAlongX(int16_t points, double h) {
  Run.RunMethod = kRunLoop;
  Run.LoopPointsSet = points;
  Run.LoopHMaxSet = h;
  Run.LoopHMinSet = -h;
  Run.LoopPolarDegSet = 90;
  Run.LoopAzimDegSet = 0;
}

// The 8 x 8 array appended to the design as one group titled "Array", its
// elements dynamic with damping d GHz/Oe and g-factor 2.
inline void AppendDynamicArray(float damping) {
  GroupRec g;
  NewGroup(g);
  g.Title = "Array";
  g.Elements.clear();
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      ElemRec e = NewElement(g);
      SetReferenceCell(e, row, col);
      e.Damping = damping;
      e.GyroRatio = 2;
      g.Elements.push_back(e);
    }
  }
  g.NumElems = 64;
  AppendGroup(ProbDef, g);
}

}  // namespace qv::bench
