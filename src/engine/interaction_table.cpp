#include "engine/interaction_table.h"

#include <vector>

#include "engine/elements.h"
#include "engine/table_memo.h"
#include "engine/table_state.h"
#include "model/element.h"
#include "model/program_state.h"

namespace qv {
namespace {

// One signed term added to a coefficient's running sum (32-bit).
inline void Add(float& s, float v) { s = s + v; }

}  // namespace

TargetSamples TargetSamplesOf(float Lx, float Ly, float Lz) {
  TargetSamples t;
  t.grid = SampleGridRule(Lx, Ly, Lz);
  if (t.grid.Count() == 0) return t;
  t.dx = Lx / static_cast<float>(t.grid.nx);
  t.dy = Ly / static_cast<float>(t.grid.ny);
  t.dz = Lz / static_cast<float>(t.grid.nz);
  return t;
}

bool ComputeInteractionCoefs(const TargetSamples& target, float ox, float oy, float oz,
                             float Lx, float Ly, float Lz, const std::function<bool()>& afterRow,
                             std::array<float, 19>& coef, FaceKernel kernel) {
  std::array<float, 19> sum{};
  const SampleGrid& g = target.grid;
  const VectorIsa isa = IsaOf(kernel);
  // One row of x samples at a time: the six faces' coordinates of every
  // sample of the row (face after face; x = (k + 0.5) dx + ox), their
  // terms in one batch, then the additions in sample order.
  const long n = g.nx;
  FaceBatchBuffers row(6 * n);
  const FaceBatch batch = row.View();
  for (int i = 0; i < g.nz; ++i) {
    const float z = (static_cast<float>(i) + 0.5f) * target.dz + oz;
    for (int j = 0; j < g.ny; ++j) {
      const float y = (static_cast<float>(j) + 0.5f) * target.dy + oy;
      using R = RowInput;
      const R X{R::kX, 0}, negX{R::kNegX, 0}, xMinusLx{R::kXMinusC, Lx}, LxMinusX{R::kCMinusX, Lx};
      const R cy{R::kConst, y}, cyLy{R::kConst, y - Ly}, cz{R::kConst, z}, czLz{R::kConst, z - Lz};
      const RowFace faces[6] = {
          {cy, cyLy, cz, czLz, negX},                               // face 1, x = 0
          {LxMinusX, negX, cz, czLz, {R::kConst, -y}},              // face 2, y = 0
          {{R::kConst, Ly - y}, {R::kConst, -y}, cz, czLz, xMinusLx},  // face 3, x = Lx
          {X, xMinusLx, cz, czLz, cyLy},                            // face 4, y = Ly
          {cy, cyLy, X, xMinusLx, {R::kConst, z - Lz}},             // face 5, z = Lz
          {X, xMinusLx, cy, cyLy, {R::kConst, -z}},                 // face 6, z = 0
      };
      FillFaceRow(isa, n, target.dx, ox, faces, 6, batch);
      FaceTermsBatch(isa, 6 * n, batch);
      const float* Lp = batch.Lp;
      const float* Lq = batch.Lq;
      const float* W = batch.W;
      for (long k = 0; k < n; ++k) {
        long f = k;  // face 1
        Add(sum[1], -W[f]);
        Add(sum[2], Lq[f]);
        Add(sum[3], Lp[f]);
        f += n;  // face 2
        Add(sum[4], -Lq[f]);
        Add(sum[5], -W[f]);
        Add(sum[6], Lp[f]);
        f += n;  // face 3
        Add(sum[7], W[f]);
        Add(sum[8], -Lq[f]);
        Add(sum[9], Lp[f]);
        f += n;  // face 4
        Add(sum[10], Lq[f]);
        Add(sum[11], W[f]);
        Add(sum[12], Lp[f]);
        f += n;  // face 5
        Add(sum[13], Lp[f]);
        Add(sum[14], Lq[f]);
        Add(sum[15], W[f]);
        f += n;  // face 6
        Add(sum[16], Lq[f]);
        Add(sum[17], Lp[f]);
        Add(sum[18], -W[f]);
      }
      if (afterRow && afterRow()) return false;
    }
  }
  const float count = static_cast<float>(g.Count());
  coef[0] = 0;
  for (int m = 1; m <= 18; ++m) {
    coef[static_cast<std::size_t>(m)] = sum[static_cast<std::size_t>(m)] / count;
  }
  return true;
}

Outcome CalcInteractionTable(int group, int elem) {
  const ElemRec* T = ElemAt(group, elem);
  if (!T || !IsSolved(*T)) return Outcome::Done;

  // Everything the build needs of the target, copied: events are pumped
  // while it runs and no reference into the design may survive a pump.
  const float tx = T->AbsX, ty = T->AbsY, tz = T->AbsZ;
  const float tpx = T->PrevAbsX, tpy = T->PrevAbsY, tpz = T->PrevAbsZ;
  const bool usable = EdgesUsable(T->Length, T->Width, T->Thickness);
  const bool targetResized = !SameSize(T->Length, T->PrevLength) ||
                             !SameSize(T->Width, T->PrevWidth) ||
                             !SameSize(T->Thickness, T->PrevThickness);
  const TargetSamples samples = TargetSamplesOf(T->Length, T->Width, T->Thickness);
  long oldCount = T->NumInteractions;
  if (oldCount > OneBasedCount(T->Interactions)) oldCount = OneBasedCount(T->Interactions);
  if (oldCount < 0) oldCount = 0;
  const bool rebuildAll = GeometryChanged != 0;
  if (!usable) {  // a target without usable edges has no table
    ElemRec* target = ElemAt(group, elem);
    target->Interactions.clear();
    target->NumInteractions = 0;
    return Outcome::Done;
  }

  int32_t targetIndex = -1;
  {
    int32_t ri = 0;
    for (int g = 0; g < GroupCount() && targetIndex < 0; ++g) {
      for (int e = 0; e < GroupElemCount(g); ++e, ++ri) {
        if (g == group && e == elem) {
          targetIndex = ri;
          break;
        }
      }
    }
  }
  const bool targetPending = targetResized || SizeChangePending(targetIndex);

  // The reuse test of one entry: same source, no size change of either
  // element, and the same offset as at the last completed update.
  auto reusable = [&](long n, int g, int e, int32_t ri, const ElemRec& S,
                      const std::vector<InteractionEntry>& entries) {
    if (rebuildAll || n > oldCount) return false;
    const InteractionEntry& old = entries[static_cast<std::size_t>(n)];
    return old.SrcGroup == g && old.SrcElem == e && !targetPending && !SizeChangePending(ri) &&
           tx - S.AbsX == tpx - S.PrevAbsX && ty - S.AbsY == tpy - S.PrevAbsY &&
           tz - S.AbsZ == tpz - S.PrevAbsZ && SameSize(S.Length, S.PrevLength) &&
           SameSize(S.Width, S.PrevWidth) && SameSize(S.Thickness, S.PrevThickness);
  };

  // Inside a solve nothing has moved: find that out before copying the list.
  {
    long n = 0;
    int32_t ri = -1;
    bool allKept = true;
    const std::vector<InteractionEntry>& entries = T->Interactions;
    for (int g = 0; g < GroupCount() && allKept; ++g) {
      for (int e = 0; e < GroupElemCount(g) && allKept; ++e) {
        ++ri;
        if (g == group && e == elem) continue;
        const ElemRec* S = ElemAt(g, e);
        if (!IsMagnetizedType(S->MagnetType)) continue;
        ++n;
        allKept = reusable(n, g, e, ri, *S, entries);
      }
    }
    if (allKept && n == T->NumInteractions && n == oldCount) return Outcome::Done;
  }

  std::vector<InteractionEntry> list = T->Interactions;
  T = nullptr;  // not valid across the pumps below
  long n = 0;
  int32_t ri = -1;
  const int groups = GroupCount();
  for (int g = 0; g < groups; ++g) {
    const int elems = GroupElemCount(g);
    for (int e = 0; e < elems; ++e) {
      ++ri;
      if (g == group && e == elem) continue;
      const ElemRec* S = ElemAt(g, e);
      if (!S || !IsMagnetizedType(S->MagnetType)) continue;
      ++n;
      if (reusable(n, g, e, ri, *S, list)) continue;
      InteractionEntry entry;
      entry.SrcGroup = static_cast<int16_t>(g);
      entry.SrcElem = static_cast<int16_t>(e);
      if (EdgesUsable(S->Length, S->Width, S->Thickness)) {
        const float ox = tx - S->AbsX, oy = ty - S->AbsY, oz = tz - S->AbsZ;
        const float Lx = S->Length, Ly = S->Width, Lz = S->Thickness;
        S = nullptr;  // not valid across the pumps below
        if (!MemoInteractionCoefs(samples, ox, oy, oz, Lx, Ly, Lz,
                                     [] { return PumpAndCheckStop(); }, entry.Coef)) {
          return Outcome::Stopped;
        }
        TableCounts.faceEvaluations += 6LL * samples.grid.Count();
      }
      ++TableCounts.interactionEntries;
      if (static_cast<long>(list.size()) <= n) list.resize(static_cast<std::size_t>(n) + 1);
      list[static_cast<std::size_t>(n)] = entry;
    }
  }
  OneBasedResize(list, n);

  ElemRec* target = ElemAt(group, elem);
  if (!target) return Outcome::Stopped;
  target->Interactions = std::move(list);
  target->NumInteractions = static_cast<int16_t>(n);
  return Outcome::Done;
}

}  // namespace qv
