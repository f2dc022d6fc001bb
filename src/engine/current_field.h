// Overlap lists and the current-field kernel: how much of each element
// lies alongside every other element's conductor, and the field one mA in
// that conductor produces at each solved element (kA/m per mA).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/elements.h"
#include "engine/run_control.h"
#include "model/element.h"

namespace qv {

// Cell-grid rule of the current kernel for edges (Lx, Ly, Lz) (nm, usable
// edges only): per axis the ratio t = 3 x edge / smallest edge, capped at
// 11, and the cell count n = t rounded half to even.  Observer cells are
// edge / n wide, source cells edge / t.
struct CellGrid {
  std::array<float, 3> t{};    // unrounded, capped ratio per axis x, y, z
  std::array<int16_t, 3> n{};  // cell counts per axis
};
CellGrid CurrentCellGrid(float Lx, float Ly, float Lz);

// Field per mA (kA/m per mA) at the observer from a current along the
// source's axis (0 x, 1 y, 2 z), for the overlap fraction O of the
// observer's entry: k O / N / M times the sum over the M source cells and
// N observer cells of the cross-section of (d x a) / |d|^2, k = 1000 / (2
// pi).  Pairs of coinciding cell centres add nothing.  afterPair runs after
// every cell pair.
std::array<float, 3> CurrentFieldPerMa(const BoxGeometry& observer, const BoxGeometry& source,
                                       int axis, float overlap,
                                       const std::function<void()>& afterPair);

// Rebuilds the overlap list of every element: one entry per element of the
// design in running order with its overlap fraction along that element's
// current axis and a zero field per current.
void CalcOverlapLists();

// The cross-section of a current along axis 0 x, 1 y, 2 z: the axes (u,
// v) perpendicular to it, (y, z), (x, z) or (x, y).
struct CrossSection {
  std::size_t u = 1, v = 2;
};
inline CrossSection CrossSectionOf(int axis) {
  return {static_cast<std::size_t>(axis == 0 ? 1 : 0), static_cast<std::size_t>(axis == 2 ? 1 : 2)};
}

// The kernel one entry of an observer's current table needs: the boxes,
// the source's current axis and the entry's overlap fraction.
struct KernelInputs {
  BoxGeometry observer, source;
  int axis = 0;
  float overlap = 0;
};

// Whether entry `entry` of the list of element (group, elem), the
// observer with box `observer`, needs a kernel, filling `in` when it does:
// not for its own entry, a zero overlap, a source that names no element of
// the design, or an observer or source without usable edges.  Every other
// entry's field per mA is +0.  The one rule of the plain build
// (CalcCurrentFieldTable) and of the parallel one.
bool KernelInputsOf(int group, int elem, const BoxGeometry& observer, const OverlapEntry& entry,
                    KernelInputs& in);

// Whether the kernel of `now` computes exactly the cell-centre differences
// of the kernel of `was`, and so stores the same bits: the same axis,
// overlap and edges (compared as bits), and both boxes moved by one
// displacement along each cross-section axis that moves every cell centre
// of both exactly by it (a rigid move of the pair on which no centre
// rounds differently).  Never for boxes without usable edges.
bool SameCellDifferences(const KernelInputs& was, const KernelInputs& now);

// Fills the field per current of every entry of the list of element
// (group, elem) except its own, for a Magnetic or Soft Magnet element.
// Pumps events after every cell pair and waits while paused; it does not
// test for a stop itself (Done always).
Outcome CalcCurrentFieldTable(int group, int elem);

}  // namespace qv
