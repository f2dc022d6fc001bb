// Magnetostatic interaction table: for a solved element (the target), the
// field per unit surface charge density on each face of every other
// magnetic element (the sources), averaged over the target's sample grid.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/elements.h"
#include "engine/face_kernel.h"
#include "engine/run_control.h"
#include "engine/table_state.h"

namespace qv {

// The 18 coefficients of one source on one target, slot 0 unused:
// coef[3 (f - 1) + c], f = 1..6 in the engine-wide face order (x = 0,
// y = 0, x = Lx, y = Ly, z = Lz, z = 0), c = 1..3 for x, y, z; Oe per
// emu/cm^3.  The target's samples sit at ((k + 0.5) dx + ox, (j + 0.5) dy +
// oy, (i + 0.5) dz + oz) in the source's coordinates (nm), where (ox, oy,
// oz) is the target's origin minus the source's.  afterRow runs after every
// row of x samples; when it returns true the build is abandoned (false).
// kernel: the face kernel that evaluates the samples.
struct TargetSamples {
  SampleGrid grid;
  float dx = 0, dy = 0, dz = 0;  // nm
};
TargetSamples TargetSamplesOf(float Lx, float Ly, float Lz);

bool ComputeInteractionCoefs(const TargetSamples& target, float ox, float oy, float oz,
                             float Lx, float Ly, float Lz, const std::function<bool()>& afterRow,
                             std::array<float, 19>& coef, FaceKernel kernel);

// --- Which entries a build keeps: the one rule of the second pass of the
// table update, read by the plain build (CalcInteractionTable) and by the
// parallel one, which computes ahead what the plain build will need.

// What the reuse rule reads of the target (group, elem), copied so that
// it survives the event pumps of a build.
struct InteractionTarget {
  bool usable = false;           // usable edges; a target without them has an empty list
  TargetSamples samples;         // its sample grid
  float x = 0, y = 0, z = 0;     // AbsX, AbsY, AbsZ, nm
  float px = 0, py = 0, pz = 0;  // PrevAbsX, PrevAbsY, PrevAbsZ, nm
  bool resized = false;          // ResizedSinceUpdate
  long held = 0;                 // entries held: NumInteractions within the list, at least 0
  bool rebuildAll = false;       // GeometryChanged set: no entry is kept by its positions
  int32_t ri = 0;                // its running index
};
InteractionTarget InteractionTargetOf(const ElemRec& target, int group, int elem);

// Calls f(n, sg, se, ri, S) for every source of the list of (group, elem),
// in entry order n = 1, 2, ...: every Magnetic, Fixed Magnet or Soft
// Magnet element of the design but the target itself, groups and elements
// in index order; ri is the source's running index.  A group's element
// count is read when the walk reaches the group, and every source is
// looked up afresh, so f may pump events.  f returns false to end the
// walk, which then returns false.
template <class F>
bool ForEachSource(int group, int elem, F&& f) {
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
      if (!f(++n, g, e, ri, *S)) return false;
    }
  }
  return true;
}

// The inputs of the coefficients of source S on the target: the offset of
// the target's origin from the source's and the source's edges, nm.  An
// entry that is not kept needs them computed when S has usable edges; a
// source without them gets a zero entry.
struct PairInputs {
  float ox = 0, oy = 0, oz = 0;
  float Lx = 0, Ly = 0, Lz = 0;
};
PairInputs PairInputsOf(const InteractionTarget& t, const ElemRec& S);

// Whether entry n of the target's list (held in entries) is kept for the
// source S at (sg, se), running index ri.  The list must hold an entry n
// naming that source, and then either
// - by positions: GeometryChanged is clear, neither element changed size
//   since the last completed update, and their offset equals that of the
//   last completed update (every value compared exactly as it is); or
// - by relative geometry, whatever GeometryChanged says: S has usable
//   edges and the entry holds exactly what the engine computed from the
//   pair's relative geometry that a build would compute now (BuiltFromKey,
//   built_entries.h), so that a pair a motion step did not change keeps
//   its entry, bit for bit as a rebuild.
// (The second half, out of line: KeptByNote.)  Inline: the solver's
// passes run this test for every pair after every element.
bool KeptByNote(const InteractionTarget& t, long n, const InteractionEntry& held, const ElemRec& S);
inline bool EntryKept(const InteractionTarget& t, const std::vector<InteractionEntry>& entries,
                      long n, int sg, int se, int32_t ri, const ElemRec& S) {
  if (n > t.held) return false;
  const InteractionEntry& old = entries[static_cast<std::size_t>(n)];
  if (old.SrcGroup != sg || old.SrcElem != se) return false;
  if (!t.rebuildAll && !t.resized && !ResizedSinceUpdate(S, ri) &&
      t.x - S.AbsX == t.px - S.PrevAbsX && t.y - S.AbsY == t.py - S.PrevAbsY &&
      t.z - S.AbsZ == t.pz - S.PrevAbsZ) {
    return true;
  }
  return KeptByNote(t, n, old, S);
}

// True when the second pass would keep every list as it is, found without
// the per-pair tests: GeometryChanged is clear, no element moved (every
// position finite and equal to its recorded one, so every offset is that
// of the last update) or changed size, and every list holds its sources
// in place.  Then EntryKept holds for every entry.
bool InteractionListsCurrent();

// Builds or refreshes the list of element (group, elem) of the design: one
// entry per source (ForEachSource), kept when EntryKept says so, else
// built.  Only Magnetic and Soft Magnet targets get a list; a target
// without usable edges gets an empty one, a source without usable edges a
// zero entry.  Pumps events after every row of samples; on a stop the
// element's list stays as it was.
Outcome CalcInteractionTable(int group, int elem);

}  // namespace qv
