// How the engine reads an element of the design: the roles its magnet type
// gives it, the magnetization it acts with, its box and current axis, and
// the walk over every element in running order.  Every table routine and
// both solvers read elements through these, so each reading is written
// once.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/design_access.h"
#include "engine/face_kernel.h"
#include "model/element.h"

namespace qv {

// Solved by the solvers and given the per-element tables (demagnetizing
// factors, field projections, interaction list, current kernel): Magnetic
// and Soft Magnet.
constexpr bool IsSolvedType(int16_t t) { return t == kMagnetic || t == kSoftMagnet; }
inline bool IsSolved(const ElemRec& e) { return IsSolvedType(e.MagnetType); }

// Magnetized: Magnetic, Fixed Magnet or Soft Magnet (never Nonmagnetic, nor
// a type no element can have).  The sources of the interaction lists, and
// the elements the GMR and AMR scales count.
constexpr bool IsMagnetizedType(int16_t t) {
  return t == kMagnetic || t == kFixedMagnet || t == kSoftMagnet;
}

// The magnetization magnitude the element acts and is solved with
// (kA/m = emu/cm^3): SoftMs for a Soft Magnet (set by its permeability),
// else Ms.
inline float ActingMs(const ElemRec& e) { return e.MagnetType == kSoftMagnet ? e.SoftMs : e.Ms; }

// The change of a Soft Magnet's magnitude since the last pass or time
// step, relative to Ms: |(SoftMs - PrevSoftMs) / Ms|, 0 when Ms is 0.
inline float SoftMsChange(const ElemRec& e) {
  return e.Ms == 0 ? 0.0f : std::fabs((e.SoftMs - e.PrevSoftMs) / e.Ms);
}

// The axis a stored CurAxis means: 1 y, 2 z, any other value x (0 x, 1 y,
// 2 z).
constexpr int AxisOf(int16_t curAxis) { return curAxis == 1 ? 1 : (curAxis == 2 ? 2 : 0); }

// The box of one element, or of a conductor or observer of the current
// kernel: origin (AbsX, AbsY, AbsZ) and edges (Length, Width, Thickness)
// along x, y, z, nm.
struct BoxGeometry {
  std::array<float, 3> origin{};
  std::array<float, 3> size{};
};
inline BoxGeometry BoxOf(const ElemRec& e) {
  return {{e.AbsX, e.AbsY, e.AbsZ}, {e.Length, e.Width, e.Thickness}};
}

// Every edge positive and finite (EdgesUsable): an element with any other
// edge is inert, with no tables and zero factors, overlaps and shares.
inline bool HasUsableEdges(const ElemRec& e) { return EdgesUsable(e.Length, e.Width, e.Thickness); }
inline bool HasUsableEdges(const BoxGeometry& b) {
  return EdgesUsable(b.size[0], b.size[1], b.size[2]);
}

// Calls f(ElemRec&) for every element of the design, group by group and
// element by element in index order.  f holds a reference into the design:
// it must not pump events (nor change the element set).
template <class F>
void ForEachElement(F&& f) {
  for (GroupRec& g : Groups(ProbDef)) {
    for (ElemRec& e : Elements(g)) f(e);
  }
}

}  // namespace qv
