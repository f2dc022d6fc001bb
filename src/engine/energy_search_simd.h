// The vector stages of the static solver's energy search, written once
// over an instruction-set type O and instantiated by energy_search_avx2.cpp
// and energy_search_avx512.cpp, each compiled for its own instruction set.
// Everything here has internal linkage and uses no library code, so that
// no function compiled for one instruction set can be picked by the linker
// for a caller built for another.  Include only from those two files,
// inside no namespace.
//
// O provides: kLanes (floats per vector), the float vector VF and its lane
// mask MF; Set1, Add, Sub, Mul, Lt and Le (ordered: false when either side
// is NaN), And, Select (mask, if set, if clear), Store; FirstLanes(n) (the
// lanes below n), LoadFirst(p, n) (the floats p[0 .. n - 1] in the first
// lanes, zeros in the others, reading nothing beyond); MulRound(s, p) (the
// doubles s x p[lane], each rounded to float).
//
// A stage keeps, for every lane position ("slot") of a row of candidates,
// the best candidate that slot has seen under the scalar comparison (<= in
// the coarse stage, < in the analytic ones), starting from the best energy
// so far, and the row it came from.  Every slot sees its candidates in the
// scalar order, so the scalar search's choice is, among the slots' bests,
// the lowest energy, and among equal energies the one the scalar order
// reaches last (coarse) or first (analytic).
#pragma once

#include "engine/energy_search.h"

namespace qv {
namespace {

// Stores the slots' bests and picks the scalar search's choice among the
// first n slots: the lowest energy; among equal energies the one whose
// visiting position seq(slot, row) is the largest (later) or the smallest
// (earlier).  Returns the slot, -1 when no slot took a candidate; e and rows
// then hold every slot's best energy and row.
template <class O, class Seq>
int PickSlot(const typename O::VF* bestE, const typename O::VF* bestRow, int vecs, int n,
             bool later, Seq seq, float* e, float* rows) {
  for (int v = 0; v < vecs; ++v) {
    O::Store(e + v * O::kLanes, bestE[v]);
    O::Store(rows + v * O::kLanes, bestRow[v]);
  }
  int found = -1, foundSeq = 0;
  float foundE = 0;
  for (int s = 0; s < n; ++s) {
    if (rows[s] < 0) continue;
    const int q = seq(s, static_cast<int>(rows[s]));
    if (found < 0 || e[s] < foundE || (e[s] == foundE && (later ? q > foundSeq : q < foundSeq))) {
      found = s;
      foundE = e[s];
      foundSeq = q;
    }
  }
  return found;
}

// Coarse search on the tables: slot b is the polar index i0 + b (b = 0..9),
// the rows are the azimuth indices d = 0..36; the scalar order is b outer,
// d inner.  Candidates up to 1e12 count; ties go to the later node.
template <class O>
void CoarseBody(const SearchInput& in, int h, HemisphereBest& best) {
  using VF = typename O::VF;
  using MF = typename O::MF;
  constexpr int kSlots = 10;
  constexpr int kVecs = (kSlots + O::kLanes - 1) / O::kLanes;
  const int i0 = h == 1 ? 0 : 9;
  VF bestE[kVecs], bestRow[kVecs];
  MF valid[kVecs];
  for (int v = 0; v < kVecs; ++v) {
    bestE[v] = O::Set1(1e12f);
    bestRow[v] = O::Set1(-1.0f);
    valid[v] = O::FirstLanes(kSlots - v * O::kLanes);
  }
  const VF k = O::Set1(in.k), r = O::Set1(in.r);
  for (int d = 0; d <= 36; ++d) {
    const VF row = O::Set1(static_cast<float>(d));
    const float* self = in.selfEnergy + i0 + 19 * d;
    const float* proj = in.fieldProj + i0 + 19 * d;
    for (int v = 0; v < kVecs; ++v) {
      const int n = kSlots - v * O::kLanes;
      const VF S = O::LoadFirst(self + v * O::kLanes, n);
      const VF F = O::LoadFirst(proj + v * O::kLanes, n);
      const VF E = O::Sub(O::Mul(k, S), O::Mul(r, F));
      const MF take = O::And(O::Le(E, bestE[v]), valid[v]);
      bestE[v] = O::Select(take, E, bestE[v]);
      bestRow[v] = O::Select(take, row, bestRow[v]);
    }
  }
  float e[kVecs * O::kLanes], rows[kVecs * O::kLanes];
  const int found = PickSlot<O>(
      bestE, bestRow, kVecs, kSlots, true, [](int b, int d) { return b * 37 + d; }, e, rows);
  best.Emin = 1e12f;
  best.P = 10;
  best.A = 10;
  if (found >= 0) {
    best.Emin = e[found];
    best.P = 10 * (i0 + found);
    best.A = 10 * static_cast<int>(rows[found]);
  }
}

// Local search around (P0, A0) = (best.P, best.A): rows are the polar
// offsets i = -span..span (theta = P0 - i), slots the azimuth offsets j
// (phi = A0 - j), both in steps of step; at most 31 of each.  Every angle
// lies in the sine table (the caller checks).  Strictly lower energies
// win; ties keep the earlier point.
template <class O>
void RefineBody(const SearchInput& in, int span, int step, HemisphereBest& best) {
  using VF = typename O::VF;
  using MF = typename O::MF;
  constexpr int kMaxSlots = 32;
  constexpr int kMaxVecs = kMaxSlots / O::kLanes;
  const int n = 2 * span / step + 1;
  const int vecs = (n + O::kLanes - 1) / O::kLanes;
  const int P0 = best.P, A0 = best.A;

  double sinPhi[kMaxSlots], cosPhi[kMaxSlots];
  for (int s = 0; s < kMaxSlots; ++s) {
    sinPhi[s] = 0;
    cosPhi[s] = 0;
    if (s < n) {
      const int phi = A0 - (-span + s * step);
      sinPhi[s] = in.sinDeg[phi - in.trigMin];
      cosPhi[s] = in.cosDeg[phi - in.trigMin];
    }
  }
  VF bestE[kMaxVecs], bestRow[kMaxVecs];
  MF valid[kMaxVecs];
  for (int v = 0; v < kMaxVecs; ++v) {
    bestE[v] = O::Set1(best.Emin);
    bestRow[v] = O::Set1(-1.0f);
    valid[v] = O::FirstLanes(n - v * O::kLanes);
  }
  const VF kHalf = O::Set1(in.kHalf), r = O::Set1(in.r);
  const VF N2 = O::Set1(in.N2), N3 = O::Set1(in.N3), D2 = O::Set1(in.D2), D3 = O::Set1(in.D3);
  for (int row = 0; row < n; ++row) {
    const int theta = P0 - (-span + row * step);
    const double st = in.sinDeg[theta - in.trigMin];
    const float c1 = static_cast<float>(in.cosDeg[theta - in.trigMin]);
    // The first terms of the two sums, as the scalar energy forms them.
    const VF shape1 = O::Set1(in.N1 * c1 * c1);
    const VF proj1 = O::Set1(in.D1 * c1);
    const VF rowIndex = O::Set1(static_cast<float>(row));
    for (int v = 0; v < vecs; ++v) {
      const VF c2 = O::MulRound(st, sinPhi + v * O::kLanes);
      const VF c3 = O::MulRound(st, cosPhi + v * O::kLanes);
      const VF shape =
          O::Add(O::Add(shape1, O::Mul(O::Mul(N2, c2), c2)), O::Mul(O::Mul(N3, c3), c3));
      const VF proj = O::Add(O::Add(proj1, O::Mul(D2, c2)), O::Mul(D3, c3));
      const VF E = O::Sub(O::Mul(kHalf, shape), O::Mul(r, proj));
      const MF take = O::And(O::Lt(E, bestE[v]), valid[v]);
      bestE[v] = O::Select(take, E, bestE[v]);
      bestRow[v] = O::Select(take, rowIndex, bestRow[v]);
    }
  }
  float e[kMaxSlots], rows[kMaxSlots];
  const int found = PickSlot<O>(
      bestE, bestRow, kMaxVecs, n, false, [n](int j, int i) { return i * n + j; }, e, rows);
  if (found < 0) return;
  best.Emin = e[found];
  best.P = P0 - (-span + static_cast<int>(rows[found]) * step);
  best.A = A0 - (-span + found * step);
}

}  // namespace
}  // namespace qv
