// Small groups for the results tests: elements set field by field.
#pragma once

#include "model/design.h"
#include "model/model_ops.h"

namespace qv::test {

// An element of 100 x 100 x 10 nm on the common circuit, current along x.
inline ElemRec Prism(int16_t type, float ms, float mx, float my, float mz) {
  ElemRec e;
  e.Length = 100;
  e.Width = 100;
  e.Thickness = 10;
  e.MagnetType = type;
  e.Ms = ms;
  e.Mx = mx;
  e.My = my;
  e.Mz = mz;
  e.CurCommon = -1;
  e.CurAxis = 0;
  e.CurShare = 1;
  return e;
}

inline void AddGmrCoupling(ElemRec& e, int16_t partner, float factor) {
  GCouplingRec c;
  c.PartnerElem = partner;
  c.Factor = factor;
  c.Ratio = 100;
  c.Active = 1;
  ++e.NumGC;
  OneBasedResize(e.GCouplings, e.NumGC);
  e.GCouplings[static_cast<size_t>(e.NumGC)] = c;
}

inline GroupRec GroupOf(std::initializer_list<ElemRec> elems) {
  GroupRec g;
  NewGroup(g);
  g.Elements.assign(elems.begin(), elems.end());
  g.NumElems = static_cast<int16_t>(g.Elements.size());
  g.TimeTable.Recreate(kTimeTableCols, 0);
  return g;
}

}  // namespace qv::test
