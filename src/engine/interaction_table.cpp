#include "engine/interaction_table.h"

#include <cmath>
#include <vector>

#include "engine/built_entries.h"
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

bool ComputeInteractionCoefs(const TargetSamples& target, float ox, float oy, float oz, float Lx,
                             float Ly, float Lz, const std::function<bool()>& afterRow,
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
          {cy, cyLy, cz, czLz, negX},                                  // face 1, x = 0
          {LxMinusX, negX, cz, czLz, {R::kConst, -y}},                 // face 2, y = 0
          {{R::kConst, Ly - y}, {R::kConst, -y}, cz, czLz, xMinusLx},  // face 3, x = Lx
          {X, xMinusLx, cz, czLz, cyLy},                               // face 4, y = Ly
          {cy, cyLy, X, xMinusLx, {R::kConst, z - Lz}},                // face 5, z = Lz
          {X, xMinusLx, cy, cyLy, {R::kConst, -z}},                    // face 6, z = 0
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

InteractionTarget InteractionTargetOf(const ElemRec& T, int group, int elem) {
  InteractionTarget t;
  t.usable = HasUsableEdges(T);
  t.samples = TargetSamplesOf(T.Length, T.Width, T.Thickness);
  t.x = T.AbsX, t.y = T.AbsY, t.z = T.AbsZ;
  t.px = T.PrevAbsX, t.py = T.PrevAbsY, t.pz = T.PrevAbsZ;
  t.ri = RunningIndexOf(group, elem);
  t.resized = ResizedSinceUpdate(T, t.ri);
  t.held = OneBasedHeld(T.NumInteractions, T.Interactions);
  t.rebuildAll = GeometryChanged != 0;
  return t;
}

PairInputs PairInputsOf(const InteractionTarget& t, const ElemRec& S) {
  return {t.x - S.AbsX, t.y - S.AbsY, t.z - S.AbsZ, S.Length, S.Width, S.Thickness};
}

namespace {

InteractionKey PairKeyOf(const InteractionTarget& t, const PairInputs& p) {
  return InteractionKeyOf(t.samples, p.ox, p.oy, p.oz, p.Lx, p.Ly, p.Lz);
}

}  // namespace

bool KeptByNote(const InteractionTarget& t, long n, const InteractionEntry& held,
                const ElemRec& S) {
  return HasUsableEdges(S) && BuiltFromKey(t.ri, n, held, PairKeyOf(t, PairInputsOf(t, S)));
}

bool InteractionListsCurrent() {
  if (GeometryChanged != 0) return false;
  int32_t ri = 0;
  for (int g = 0; g < GroupCount(); ++g) {
    for (int e = 0; e < GroupElemCount(g); ++e, ++ri) {
      const ElemRec& el = *ElemAt(g, e);
      if (ResizedSinceUpdate(el, ri)) return false;
      if (!std::isfinite(el.AbsX) || !std::isfinite(el.AbsY) || !std::isfinite(el.AbsZ)) {
        return false;
      }
      if (!(el.AbsX == el.PrevAbsX && el.AbsY == el.PrevAbsY && el.AbsZ == el.PrevAbsZ)) {
        return false;
      }
    }
  }
  // Nothing moved or changed size: an entry is kept exactly when it names
  // its source.  Every target's sources are the magnetized elements but
  // itself, in running order (ForEachSource): that sequence is found once,
  // and each list is compared with it (this check runs at every time step).
  struct Source {
    int g, e;
  };
  std::vector<Source> sources;
  std::vector<long> place;  // by running index: the element's place among the sources, -1 none
  for (int g = 0; g < GroupCount(); ++g) {
    for (int e = 0; e < GroupElemCount(g); ++e) {
      const ElemRec* S = ElemAt(g, e);
      const bool source = S && IsMagnetizedType(S->MagnetType);
      place.push_back(source ? static_cast<long>(sources.size()) : -1);
      if (source) sources.push_back({g, e});
    }
  }
  int32_t ti = -1;
  for (int g = 0; g < GroupCount(); ++g) {
    for (int e = 0; e < GroupElemCount(g); ++e) {
      ++ti;
      const ElemRec& T = *ElemAt(g, e);
      if (!IsSolved(T)) continue;
      if (!HasUsableEdges(T)) {
        if (!T.Interactions.empty() || T.NumInteractions != 0) return false;
        continue;
      }
      const long self = place[static_cast<std::size_t>(ti)];
      const long count = static_cast<long>(sources.size()) - (self >= 0 ? 1 : 0);
      const long held = OneBasedHeld(T.NumInteractions, T.Interactions);
      if (count != T.NumInteractions || count != held) return false;
      for (long n = 1; n <= count; ++n) {
        const Source& src = sources[static_cast<std::size_t>(self >= 0 && n > self ? n : n - 1)];
        const InteractionEntry& old = T.Interactions[static_cast<std::size_t>(n)];
        if (old.SrcGroup != src.g || old.SrcElem != src.e) return false;
      }
    }
  }
  return true;
}

Outcome CalcInteractionTable(int group, int elem) {
  const ElemRec* T = ElemAt(group, elem);
  if (!T || !IsSolved(*T)) return Outcome::Done;

  // Everything the build needs of the target, copied: events are pumped
  // while it runs and no reference into the design may survive a pump.
  const InteractionTarget t = InteractionTargetOf(*T, group, elem);
  if (!t.usable) {  // a target without usable edges has no table
    ElemRec* target = ElemAt(group, elem);
    target->Interactions.clear();
    target->NumInteractions = 0;
    return Outcome::Done;
  }

  // Inside a solve nothing has moved: find that out before copying the list.
  {
    const std::vector<InteractionEntry>& entries = T->Interactions;
    long count = 0;
    const bool allKept =
        ForEachSource(group, elem, [&](long n, int sg, int se, int32_t ri, const ElemRec& S) {
          count = n;
          return EntryKept(t, entries, n, sg, se, ri, S);
        });
    if (allKept && count == T->NumInteractions && count == t.held) return Outcome::Done;
  }

  std::vector<InteractionEntry> list = T->Interactions;
  T = nullptr;  // not valid across the pumps below
  // What each entry of the list is built from, kept with the list.
  std::vector<BuiltEntry> notes = BuiltEntriesOf(t.ri);
  long count = 0;
  const bool done =
      ForEachSource(group, elem, [&](long n, int sg, int se, int32_t ri, const ElemRec& S) {
        count = n;
        if (EntryKept(t, list, n, sg, se, ri, S)) return true;
        InteractionEntry entry;
        entry.SrcGroup = static_cast<int16_t>(sg);
        entry.SrcElem = static_cast<int16_t>(se);
        BuiltEntry note;
        if (HasUsableEdges(S)) {
          // S is not valid across the pumps of the build.
          const PairInputs p = PairInputsOf(t, S);
          if (!MemoInteractionCoefs(
                  t.samples, p.ox, p.oy, p.oz, p.Lx, p.Ly, p.Lz, [] { return PumpAndCheckStop(); },
                  entry.Coef)) {
            return false;
          }
          TableCounts.faceEvaluations += 6LL * t.samples.grid.Count();
          note = NoteOf(PairKeyOf(t, p), entry.Coef);
        }
        ++TableCounts.interactionEntries;
        if (static_cast<long>(list.size()) <= n) list.resize(static_cast<std::size_t>(n) + 1);
        list[static_cast<std::size_t>(n)] = entry;
        if (static_cast<long>(notes.size()) <= n) notes.resize(static_cast<std::size_t>(n) + 1);
        notes[static_cast<std::size_t>(n)] = note;
        return true;
      });
  if (!done) return Outcome::Stopped;
  OneBasedResize(list, count);
  OneBasedResize(notes, count);

  ElemRec* target = ElemAt(group, elem);
  if (!target) return Outcome::Stopped;
  target->Interactions = std::move(list);
  target->NumInteractions = static_cast<int16_t>(count);
  NoteBuiltEntries(t.ri, std::move(notes));
  return Outcome::Done;
}

}  // namespace qv
