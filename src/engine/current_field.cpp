#include "engine/current_field.h"

#include <cmath>
#include <vector>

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

std::array<float, 3> CurrentFieldPerMa(const BoxGeometry& observer, const BoxGeometry& source,
                                       int axis, float overlap,
                                       const std::function<void()>& afterPair) {
  std::array<float, 3> h{};
  if (!HasUsableEdges(observer) || !HasUsableEdges(source)) return h;
  // Cross-section coordinates (u, v) perpendicular to the current axis.
  const CrossSection cs = CrossSectionOf(axis);
  const std::size_t su = cs.u, sv = cs.v;

  const CellGrid og = CurrentCellGrid(observer.size[0], observer.size[1], observer.size[2]);
  const CellGrid sg = CurrentCellGrid(source.size[0], source.size[1], source.size[2]);
  const int nu = og.n[su], nv = og.n[sv];
  const float cu = observer.size[su] / static_cast<float>(nu);
  const float cv = observer.size[sv] / static_cast<float>(nv);
  const int mu = sg.n[su], mv = sg.n[sv];
  const float du_src = source.size[su] / sg.t[su];
  const float dv_src = source.size[sv] / sg.t[sv];

  float S1 = 0, S2 = 0;
  for (int q1 = 0; q1 < mu; ++q1) {
    const float uSrc = source.origin[su] + (static_cast<float>(q1) + 0.5f) * du_src;
    for (int q2 = 0; q2 < mv; ++q2) {
      const float vSrc = source.origin[sv] + (static_cast<float>(q2) + 0.5f) * dv_src;
      for (int p1 = 0; p1 < nu; ++p1) {
        const float uObs = observer.origin[su] + (static_cast<float>(p1) + 0.5f) * cu;
        for (int p2 = 0; p2 < nv; ++p2) {
          const float vObs = observer.origin[sv] + (static_cast<float>(p2) + 0.5f) * cv;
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
  std::vector<OverlapEntry> list = e->Overlaps;
  const long n = OneBasedHeld(e->NumOverlaps, list);
  for (long i = 1; i <= n; ++i) {
    OverlapEntry& entry = list[static_cast<std::size_t>(i)];
    entry.HPerMaX = entry.HPerMaY = entry.HPerMaZ = 0;
    KernelInputs k;
    if (!KernelInputsOf(group, elem, observer, entry, k)) continue;
    const std::array<float, 3> h =
        MemoCurrentFieldPerMa(k.observer, k.source, k.axis, k.overlap, [] { PumpEvents(); });
    entry.HPerMaX = h[0];
    entry.HPerMaY = h[1];
    entry.HPerMaZ = h[2];
  }
  ElemRec* target = ElemAt(group, elem);
  if (!target) return Outcome::Done;
  target->Overlaps = std::move(list);
  ++TableCounts.currentTables;
  return Outcome::Done;
}

}  // namespace qv
