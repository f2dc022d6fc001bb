// A device with every magnet type for the engine tests: three groups with
// identical elements in identical arrangements, a capped sample grid, an
// inert element, exchange and GMR couplings (one to a partner outside the
// design) and currents along every axis; a fourth group holds one large
// element (100 x 100 x 3 samples).  Built directly in ProbDef, placed and
// pre-processed, tables not built.
#pragma once

#include "engine/device_preprocess.h"
#include "engine_fixture.h"
#include "model/design.h"
#include "model/program_state.h"

namespace qv::test {

// An element placed by its relative origin (rx, ry, rz) nm.
inline ElemRec& AddRelative(int g, float L, float W, float T, int16_t type, float rx, float ry,
                            float rz) {
  const int e = test::AddElem(g, L, W, T, type);
  ElemRec& el = El(g, e);
  el.RelX = rx;
  el.RelY = ry;
  el.RelZ = rz;
  return el;
}

// The fourth group's large element, whose list is built last, keeps the
// interaction pass running long enough for the stop and pause tests to
// act while workers run.
inline void MixedDevice() {
  test::AddGroup();
  ElemRec& a = AddRelative(0, 100, 100, 10, kMagnetic, 0, 0, 0);
  a.HDir1 = 0.6f, a.HDir2 = 0.8f, a.HDir3 = 0.0f;
  a.CurAxis = 0, a.Current = 2.0f, a.CurCommon = -1;
  ElemRec& b = AddRelative(0, 30, 10, 10, kSoftMagnet, 5, 5, 2);
  b.HDir1 = 0.1f, b.HDir2 = 0.2f, b.HDir3 = 0.97f;
  b.XCouplings.resize(2);
  b.XCouplings[1] = NewXCoupling(0, 0);
  b.NumXC = 1;
  b.CurAxis = 2;
  ElemRec& c = AddRelative(0, 50, 50, 5, kNonmagnetic, -10, 0, 0);
  c.CurAxis = 1, c.Current = -1.5f, c.CurCommon = -1;
  ElemRec& d = AddRelative(0, 40, 20, 10, kFixedMagnet, 20, -30, 0);
  d.GCouplings.resize(3);
  d.GCouplings[1] = NewGCoupling(0, 0);
  d.GCouplings[2] = NewGCoupling(1, 9);  // partner outside the design
  d.NumGC = 2;

  test::AddGroup(0, 0, 15);
  for (int i = 0; i < 4; ++i) {
    ElemRec& e = AddRelative(1, 60, 30, 6, kMagnetic, i == 0 ? 0.0f : 80.0f, 0, i == 0 ? 0.0f : -6.0f);
    e.HDir1 = 1.0f;
    if (i == 2) e.CurAxis = 1, e.Current = 1.0f;
  }
  AddRelative(1, 0, 30, 6, kMagnetic, 80, 0, -6);  // inert: zero edge

  test::AddGroup(-40, 20, 8);
  AddRelative(2, 20, 20, 20, kSoftMagnet, 0, 0, 0);
  ElemRec& f = AddRelative(2, 200, 100, 4, kMagnetic, 30, 0, -20);  // 100 x 75 x 1 samples
  f.CurAxis = 0, f.Current = 0.5f;
  AddRelative(2, 200, 100, 4, kMagnetic, 0, 150, -4);
  AddRelative(2, 25, 10, 10, kFixedMagnet, 0, 0, 0);

  test::AddGroup(0, 300, 0);
  AddRelative(3, 300, 300, 9, kMagnetic, 0, 0, 0);

  DynamicCalc = 0;
  PlaceElements();
  RecalcGroupData();
}

}  // namespace qv::test
