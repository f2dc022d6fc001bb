#include "engine/current_field.h"

#include <bit>
#include <cmath>
#include <vector>

#include "engine/built_entries.h"
#include "engine/design_access.h"
#include "engine/device_preprocess.h"
#include "engine/face_kernel.h"
#include "engine/table_memo.h"
#include "model/element.h"

namespace qv {
CellGrid CurrentCellGrid(float Lx, float Ly, float Lz) {
  CellGrid g;
  if (!EdgesUsable(Lx, Ly, Lz)) return g;
  const float m = SmallestEdge(Lx, Ly, Lz);
  const float sizes[3] = {Lx, Ly, Lz};
  for (int a = 0; a < 3; ++a) {
    float t = 3.0f * sizes[a] / m;
    if (t > 11.0f) t = 11.0f;
    g.t[static_cast<std::size_t>(a)] = t;
    g.n[static_cast<std::size_t>(a)] = static_cast<int16_t>(std::nearbyint(t));
  }
  return g;
}

namespace {

// The cells of a kernel's cross-section: counts and widths (nm) along u
// and v of the observer's cells and of the source's.
struct SectionCells {
  std::size_t su = 1, sv = 2;
  int nu = 0, nv = 0;      // observer cells
  float cu = 0, cv = 0;    // observer cell widths
  int mu = 0, mv = 0;      // source cells
  float du = 0, dv = 0;    // source cell widths (edge / unrounded ratio)
};

SectionCells SectionCellsOf(const BoxGeometry& observer, const BoxGeometry& source, int axis) {
  SectionCells c;
  const CrossSection cs = CrossSectionOf(axis);
  c.su = cs.u, c.sv = cs.v;
  const CellGrid og = CurrentCellGrid(observer.size[0], observer.size[1], observer.size[2]);
  const CellGrid sg = CurrentCellGrid(source.size[0], source.size[1], source.size[2]);
  c.nu = og.n[c.su], c.nv = og.n[c.sv];
  c.cu = observer.size[c.su] / static_cast<float>(c.nu);
  c.cv = observer.size[c.sv] / static_cast<float>(c.nv);
  c.mu = sg.n[c.su], c.mv = sg.n[c.sv];
  c.du = source.size[c.su] / sg.t[c.su];
  c.dv = source.size[c.sv] / sg.t[c.sv];
  return c;
}

// Centre of cell i of a row of cells of width w from origin o (nm, 32-bit).
inline float CellCentre(float o, int i, float w) { return o + (static_cast<float>(i) + 0.5f) * w; }

// b - a as a double when that difference is exact (TwoSum error 0).
bool ExactDifference(float a, float b, double& d) {
  const double x = b, y = -static_cast<double>(a);
  const double s = x + y;
  if (!std::isfinite(s)) return false;
  const double bb = s - x;
  d = s;
  return (x - (s - bb)) + (y - bb) == 0.0;
}

// Every centre of a row of count cells of width w moves by exactly d (nm)
// from origin o to origin o2.
bool RowMovesBy(float o, float o2, int count, float w, double d) {
  for (int i = 0; i < count; ++i) {
    double moved = 0;
    if (!ExactDifference(CellCentre(o, i, w), CellCentre(o2, i, w), moved) || moved != d) {
      return false;
    }
  }
  return true;
}

uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

bool SameBox(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return Bits(a[0]) == Bits(b[0]) && Bits(a[1]) == Bits(b[1]) && Bits(a[2]) == Bits(b[2]);
}

}  // namespace

bool SameCellDifferences(const KernelInputs& was, const KernelInputs& now) {
  if (was.axis != now.axis || Bits(was.overlap) != Bits(now.overlap)) return false;
  if (!SameBox(was.observer.size, now.observer.size) || !SameBox(was.source.size, now.source.size)) {
    return false;
  }
  if (!HasUsableEdges(now.observer) || !HasUsableEdges(now.source)) return false;
  const SectionCells c = SectionCellsOf(now.observer, now.source, now.axis);
  const struct {
    std::size_t a;
    int n, m;
    float obsWidth, srcWidth;
  } rows[2] = {{c.su, c.nu, c.mu, c.cu, c.du}, {c.sv, c.nv, c.mv, c.cv, c.dv}};
  for (const auto& r : rows) {
    // One displacement d for every centre of both boxes along this axis
    // (the origins themselves may move by less than a centre's rounding).
    double d = 0;
    if (!ExactDifference(CellCentre(was.observer.origin[r.a], 0, r.obsWidth),
                         CellCentre(now.observer.origin[r.a], 0, r.obsWidth), d)) {
      return false;
    }
    if (!RowMovesBy(was.observer.origin[r.a], now.observer.origin[r.a], r.n, r.obsWidth, d) ||
        !RowMovesBy(was.source.origin[r.a], now.source.origin[r.a], r.m, r.srcWidth, d)) {
      return false;
    }
  }
  return true;
}

std::array<float, 3> CurrentFieldPerMa(const BoxGeometry& observer, const BoxGeometry& source,
                                       int axis, float overlap,
                                       const std::function<void()>& afterPair) {
  std::array<float, 3> h{};
  if (!HasUsableEdges(observer) || !HasUsableEdges(source)) return h;
  // Cross-section coordinates (u, v) perpendicular to the current axis.
  const SectionCells c = SectionCellsOf(observer, source, axis);
  const int nu = c.nu, nv = c.nv, mu = c.mu, mv = c.mv;

  float S1 = 0, S2 = 0;
  for (int q1 = 0; q1 < mu; ++q1) {
    const float uSrc = CellCentre(source.origin[c.su], q1, c.du);
    for (int q2 = 0; q2 < mv; ++q2) {
      const float vSrc = CellCentre(source.origin[c.sv], q2, c.dv);
      for (int p1 = 0; p1 < nu; ++p1) {
        const float uObs = CellCentre(observer.origin[c.su], p1, c.cu);
        for (int p2 = 0; p2 < nv; ++p2) {
          const float vObs = CellCentre(observer.origin[c.sv], p2, c.cv);
          const float du = uSrc - uObs;
          const float dv = vSrc - vObs;
          const float r2 = du * du + dv * dv;
          if (r2 != 0.0f) {
            S1 = S1 + du / r2;
            S2 = S2 - dv / r2;
          }
          if (afterPair) afterPair();
        }
      }
    }
  }
  // Each source cell carries its share of the current: the sum over source
  // cells is divided by their number, so the field does not depend on how
  // finely the source is cut.
  const double k = 1000.0 / (2.0 * (4.0 * std::atan(1.0)));
  const double N = static_cast<double>(nu) * nv;
  const double M = static_cast<double>(mu) * mv;
  const float s1 = static_cast<float>(k * S1 * overlap / N / M);
  const float s2 = static_cast<float>(k * S2 * overlap / N / M);
  switch (axis) {
    case 0: h = {0.0f, s2, s1}; break;
    case 1: h = {-s2, 0.0f, -s1}; break;
    default: h = {s2, s1, 0.0f}; break;
  }
  return h;
}

void CalcOverlapLists() {
  const int groups = GroupCount();
  const int32_t count = ElementCount();
  for (int g = 0; g < groups; ++g) {
    for (int e = 0; e < GroupElemCount(g); ++e) {
      ElemRec& el = *ElemAt(g, e);
      std::vector<OverlapEntry> list;
      OneBasedResize(list, count);
      const BoxGeometry eb = BoxOf(el);
      const bool eUsable = HasUsableEdges(eb);
      std::size_t i = 0;
      for (int sgi = 0; sgi < groups; ++sgi) {
        for (int se = 0; se < GroupElemCount(sgi); ++se) {
          const ElemRec& s = *ElemAt(sgi, se);
          OverlapEntry& entry = list[++i];
          entry.SrcGroup = static_cast<int16_t>(sgi);
          entry.SrcElem = static_cast<int16_t>(se);
          if ((sgi == g && se == e) || !eUsable || !HasUsableEdges(s)) continue;
          const auto a = static_cast<std::size_t>(AxisOf(s.CurAxis));
          const BoxGeometry sb = BoxOf(s);
          entry.Overlap =
              IntervalOverlap(eb.origin[a], eb.size[a], sb.origin[a], sb.size[a]) / eb.size[a];
        }
      }
      el.Overlaps = std::move(list);
      el.NumOverlaps = static_cast<int16_t>(count);
    }
  }
  ++TableCounts.overlapBuilds;
}

bool KernelInputsOf(int group, int elem, const BoxGeometry& observer, const OverlapEntry& entry,
                    KernelInputs& in) {
  if (entry.SrcGroup == group && entry.SrcElem == elem) return false;
  if (entry.Overlap == 0) return false;  // no field (+0, never -0) and no cell pairs
  const ElemRec* s = ElemAt(entry.SrcGroup, entry.SrcElem);
  if (!s) return false;  // a source outside the design counts as absent
  in.observer = observer;
  in.source = BoxOf(*s);
  if (!HasUsableEdges(in.observer) || !HasUsableEdges(in.source)) return false;  // inert
  in.axis = AxisOf(s->CurAxis);
  in.overlap = entry.Overlap;
  return true;
}

Outcome CalcCurrentFieldTable(int group, int elem) {
  const ElemRec* e = ElemAt(group, elem);
  if (!e || !IsSolved(*e)) return Outcome::Done;
  const BoxGeometry observer = BoxOf(*e);
  const int32_t ri = RunningIndexOf(group, elem);
  std::vector<OverlapEntry> list = e->Overlaps;
  const long n = OneBasedHeld(e->NumOverlaps, list);
  std::vector<BuiltKernel> notes;
  OneBasedResize(notes, n);
  for (long i = 1; i <= n; ++i) {
    OverlapEntry& entry = list[static_cast<std::size_t>(i)];
    entry.HPerMaX = entry.HPerMaY = entry.HPerMaZ = 0;
    KernelInputs k;
    if (!KernelInputsOf(group, elem, observer, entry, k)) continue;
    // A pair that moved rigidly (or not at all) keeps its field per mA.
    std::array<float, 3> h{};
    if (!KernelFromNote(ri, i, k, h)) {
      h = MemoCurrentFieldPerMa(k.observer, k.source, k.axis, k.overlap, [] { PumpEvents(); });
      ++TableCounts.currentKernels;
    }
    entry.HPerMaX = h[0];
    entry.HPerMaY = h[1];
    entry.HPerMaZ = h[2];
    notes[static_cast<std::size_t>(i)] = {true, k, h};
  }
  ElemRec* target = ElemAt(group, elem);
  if (!target) return Outcome::Done;
  target->Overlaps = std::move(list);
  NoteKernels(ri, std::move(notes));
  ++TableCounts.currentTables;
  return Outcome::Done;
}

}  // namespace qv
