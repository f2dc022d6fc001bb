// What the entries of the geometry tables were built from, so that a
// table update keeps every entry whose pair's relative geometry did not
// change, bit for bit as a rebuild would store it, even when
// GeometryChanged is set.  That is what lets a motion step keep every pair
// inside a rigidly moved group and compute only the pairs whose relative
// geometry changed.
//
// Interaction entries.  The 18 coefficients of a source on a target are a
// pure function of the pair's relative geometry, the exact InteractionKey
// (the target's sample grid and steps, the offset of its origin from the
// source's, the source's edges), and of the face kernel.  The engine notes
// for every entry it stores the key and kernel it computed it with and
// the bits it stored; an entry that still holds those bits, and whose key
// a new build computes equal to the noted one, is exactly what that build
// would store.  The note is checked against the held bits, so a list that
// other code replaced (a design read from a file, an element inserted or
// deleted, an edited copy) is never trusted: a stale note simply fails.
//
// Current kernels.  The overlap lists are made anew at every geometry
// change, so a kernel's note holds its inputs and its result; a kernel
// whose inputs differ from the noted ones only by a move of the pair that
// leaves every cell-centre difference exactly as it was
// (SameCellDifferences, current_field.h) gets the noted result.
//
// Notes are held by the running index of the target (observer) and the
// entry's index; all are dropped when the design's element count changes.
// Only the calling (event-pumping) thread reads and writes them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/current_field.h"
#include "engine/table_memo.h"
#include "model/element.h"

namespace qv {

// The note of one interaction entry: the key and the coefficients stored.
struct BuiltEntry {
  bool known = false;  // false: not computed from a key (a zero entry) or not noted
  InteractionKey key;
  std::array<float, 19> coef{};
};

// Whether entry n (1-based) of the list of the target with running index
// `target` is known to hold exactly the coefficients a build from `key`
// with the current face kernel stores: the note says it was built from
// that key with that kernel, and `held` still carries the noted bits.
bool BuiltFromKey(int32_t target, long n, const InteractionEntry& held, const InteractionKey& key);

// The notes of a target's list (1-based, slot 0 unused; empty when there
// are none), to be brought up to date while the list is rebuilt.
std::vector<BuiltEntry> BuiltEntriesOf(int32_t target);

// Notes the entries of a list just committed to the target: notes[n] for
// entry n.
void NoteBuiltEntries(int32_t target, std::vector<BuiltEntry> notes);

// A note for an entry computed from key now.
BuiltEntry NoteOf(const InteractionKey& key, const std::array<float, 19>& coef);

// The note of one current kernel: its inputs and its field per mA.
struct BuiltKernel {
  bool known = false;
  KernelInputs in;
  std::array<float, 3> h{};
};

// The field per mA noted for entry i (1-based) of the overlap list of the
// observer with running index `observer`, when the noted inputs give the
// kernel of `in` exactly (SameCellDifferences); false otherwise.
bool KernelFromNote(int32_t observer, long i, const KernelInputs& in, std::array<float, 3>& h);

// Notes the kernels of a list just filled: notes[i] for entry i.
void NoteKernels(int32_t observer, std::vector<BuiltKernel> notes);

// Drops every note: the next build computes every entry and kernel again
// (a full rebuild from scratch, for benchmarks and tests).
void ForgetBuiltEntries();

}  // namespace qv
