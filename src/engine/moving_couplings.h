// The couplings of the moving elements of a dynamic solve in flat arrays,
// built once per table update, and the fields of every moving element
// assembled from them at each stage of a step.
//
// The assembly is the element-by-element one (AssembleDynamicField, with
// CalcFieldTerms inside) bit for bit: every interaction entry is weighted
// with its source's face charges in the order of the target's list and in
// 32-bit floats, as there; what does not change within a time step (the
// face charges of the sources that do not move, the pinning and current
// fields, the anisotropy axes) is read once per time step (Refresh), and the
// lists are laid out so that sixteen targets are summed side by side.  No
// look-up and no allocation happens per stage.
//
// Index bases: moving element i (0-based) is the i-th element of the vector
// given to Build, in the order MovingElements() gives (running order).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/element.h"

namespace qv {

// A Magnetic element that a dynamic step moves: one with damping or
// precession.  The pointer is valid until the next event pump.
struct MovingElement {
  ElemRec* e = nullptr;
  double alpha = 0;  // a', 1/(s Oe)
  double gamma = 0;  // g', rad/(s Oe)
};

class MovingCouplings {
 public:
  using V3 = std::array<double, 3>;
  using M3 = std::array<V3, 3>;  // [row: field component x, y, z][column: direction component]

  // One moving source of a moving element: the derivative of the element's
  // effective field HEff by the source's direction (Oe per unit of the
  // direction), the interaction entries (face charges Ms (m . n) times their
  // coefficients, for every entry of that source in the list) and then the
  // exchange couplings (field times overlap, on the diagonal), each row
  // times the element's condition factor (1 - Cond) of that component.
  struct Source {
    std::size_t j = 0;  // moving element index of the source
    M3 block{};
  };

  MovingCouplings() = default;
  MovingCouplings(const MovingCouplings&) = default;
  MovingCouplings(MovingCouplings&&) = default;
  MovingCouplings& operator=(const MovingCouplings&) = default;
  MovingCouplings& operator=(MovingCouplings&&) = default;
  // Leaves its largest arrays' memory to the next Build.
  ~MovingCouplings();

  // Builds the arrays for the moving elements from the interaction lists,
  // exchange couplings, Ms and condition flags the elements hold now.
  void Build(const std::vector<MovingElement>& moving);

  // Whether the arrays were built for exactly these moving elements (the
  // same records in the same order) from the tables as they stand: no table
  // update changed an interaction list, overlap list or current kernel
  // since (TableChanges), and the moving elements' Ms, condition flags and
  // exchange couplings are those built from.
  bool Matches(const std::vector<MovingElement>& moving) const;

  // Reads what stays fixed over a time step from the design: the face
  // charges and directions of the sources that do not move, the pinning
  // and current fields and the anisotropy axes of the moving elements, and
  // FixedField.  Call after Build and at the start of every time step
  // (after the Soft Magnets took their directions); Assemble is exact only
  // while nothing but the moving directions changed since.
  void Refresh();

  // Every moving element's field terms, HDem, HEff, HEffAbs and HSum,
  // written into its record, from the directions all elements hold: the
  // same bits as AssembleDynamicField of each.
  void Assemble();

  std::size_t Size() const { return targets_.size(); }

  // The moving sources of moving element i, by ascending j.
  std::span<const Source> SourcesOf(std::size_t i) const {
    return {sources_.data() + sourceStart_[i], sources_.data() + sourceStart_[i + 1]};
  }

  // The sum of the Frobenius norms of moving element i's blocks (Oe per
  // unit of direction), in SourcesOf order: a bound on the stiffness its
  // couplings add, found once per Build (the step bound asks at every step).
  double BlockNormSum(std::size_t i) const { return blockNorms_[i]; }

  // The interaction and exchange field at moving element i of every source
  // that does not move (Fixed Magnets, Soft Magnets, Magnetic elements
  // without damping and precession), Oe, unconditioned, in double
  // precision, at the last Refresh.  With the blocks it makes the linear
  // model of the coupled field: HEff(i) = cond (terms of i alone + fixed)
  // + sum over SourcesOf(i) of block m_j.
  const V3& FixedField(std::size_t i) const { return fixed_[i]; }

  // Lanes summed side by side: targets per lane group.
  static constexpr int kLanes = 16;

 private:
  void TakeSpare();

  struct Exchange {
    uint32_t slot;
    float w;  // Field x Overlap, Oe
  };
  struct FixedEntry {  // an interaction entry whose source does not move
    uint32_t target, slot;
    std::array<float, 18> coef;
  };

  // The elements the lists name, each once: slots 0 .. n - 1 are the moving
  // elements, then the other sources and exchange partners, and last an
  // empty slot (no charge) that pads the lane groups.
  std::vector<ElemRec*> targets_;
  std::vector<int32_t> slotRunning_;  // running index of each slot's element (-1: the empty one)
  std::vector<float> charge_;         // 6 face charges per slot, emu/cm^3
  std::vector<float> dir_;            // 3 direction components per slot

  // Per lane group g: its first slot row and its number of rows; every row
  // holds 18 x kLanes coefficients (coefficient-major), kLanes source
  // slots, and whether all lanes read one slot (its index, else -1).
  std::vector<std::size_t> rowStart_;
  std::vector<float> coef_;
  std::vector<uint32_t> rowSlots_;
  std::vector<int32_t> rowUniform_;

  std::vector<std::size_t> exchangeStart_;  // per target, into exchange_
  std::vector<Exchange> exchange_;
  std::vector<FixedEntry> fixedEntries_;
  std::vector<std::size_t> sourceStart_;  // per target, into sources_
  std::vector<Source> sources_;
  std::vector<double> blockNorms_;  // per target: BlockNormSum
  std::vector<V3> fixed_;

  // Per target, set by Refresh: pinning and current terms, anisotropy axis.
  std::vector<std::array<float, 6>> constantTerms_;
  std::vector<V3> anisAxis_;
  // The current of every element (Current x CurShare, mA, by running index)
  // the current terms were formed with: they are formed again only when
  // one of them changed.
  std::vector<float> currents_;
  bool currentsHeld_ = false;

  // What Matches compares: the table changes, the design's element count,
  // and per target Ms and the condition flags; the exchange weights.
  uint64_t tableChanges_ = 0;
  int32_t elementCount_ = -1;
  std::vector<std::array<float, 4>> targetInputs_;
  std::vector<float> builtWeights_;
  bool built_ = false;
};

}  // namespace qv
