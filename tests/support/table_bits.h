// Every value the table builds and the pre-processing store, as bits: for
// comparing two builds bit for bit.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "model/design.h"
#include "model/program_state.h"

namespace qv::test {

inline void PutBits(std::vector<uint32_t>& out, float f) { out.push_back(std::bit_cast<uint32_t>(f)); }
inline void PutBits(std::vector<uint32_t>& out, int v) { out.push_back(static_cast<uint32_t>(v)); }

// The tables of one element (factors, shape energy, field projections,
// interaction and overlap lists), the Prev fields and the pre-processing's
// values.
inline std::vector<uint32_t> ElementBits(const ElemRec& e) {
  std::vector<uint32_t> b;
  for (float f : {e.Nx, e.Ny, e.Nz, e.PrevLength, e.PrevWidth, e.PrevThickness, e.PrevMs,
                  e.PrevHDir1, e.PrevHDir2, e.PrevHDir3, e.PrevAbsX, e.PrevAbsY, e.PrevAbsZ,
                  e.CurShare, e.VolFraction}) {
    PutBits(b, f);
  }
  PutBits(b, e.Hemisphere);
  PutBits(b, e.PrevCurAxis);
  for (float f : e.SelfEnergy.v) PutBits(b, f);
  for (float f : e.FieldProj.v) PutBits(b, f);
  PutBits(b, e.NumInteractions);
  PutBits(b, static_cast<int>(e.Interactions.size()));
  for (const InteractionEntry& i : e.Interactions) {
    PutBits(b, i.SrcGroup);
    PutBits(b, i.SrcElem);
    for (float f : i.Coef) PutBits(b, f);
  }
  PutBits(b, e.NumOverlaps);
  PutBits(b, static_cast<int>(e.Overlaps.size()));
  for (const OverlapEntry& o : e.Overlaps) {
    PutBits(b, o.SrcGroup);
    PutBits(b, o.SrcElem);
    for (float f : {o.Overlap, o.HPerMaX, o.HPerMaY, o.HPerMaZ}) PutBits(b, f);
  }
  for (const XCouplingRec& c : e.XCouplings) PutBits(b, c.Overlap);
  for (const GCouplingRec& c : e.GCouplings) PutBits(b, c.Factor);
  return b;
}

using TableSnapshot = std::vector<std::vector<uint32_t>>;  // one per element, running order

// Every element's ElementBits, each group's scales and GeometryChanged.
inline TableSnapshot TakeTableSnapshot() {
  TableSnapshot s;
  for (const GroupRec& g : ProbDef.Groups) {
    for (const ElemRec& e : g.Elements) s.push_back(ElementBits(e));
    std::vector<uint32_t> group;
    PutBits(group, g.MScale);
    PutBits(group, g.GmrScale);
    PutBits(group, g.AmrScale);
    s.push_back(group);
  }
  PutBits(s.emplace_back(), static_cast<int>(GeometryChanged));
  return s;
}

}  // namespace qv::test
