#include "engine/built_entries.h"

#include <bit>
#include <utility>

#include "engine/design_access.h"
#include "engine/parallel_tables.h"

namespace qv {
namespace {

// The notes of one target's lists; its interaction notes with the face
// kernel they were made with.
struct TargetNotes {
  FaceKernel kernel = FaceKernel::Vector;
  std::vector<BuiltEntry> entries;   // 1-based
  std::vector<BuiltKernel> kernels;  // 1-based
};
std::vector<TargetNotes> notes;  // by running index of the target

bool SameBits(const std::array<float, 19>& a, const std::array<float, 19>& b) {
  for (std::size_t m = 0; m < a.size(); ++m) {
    if (std::bit_cast<uint32_t>(a[m]) != std::bit_cast<uint32_t>(b[m])) return false;
  }
  return true;
}

// The notes of a target of the design as it is now, or nullptr.
const TargetNotes* NotesOf(int32_t target) {
  if (static_cast<int32_t>(notes.size()) != ElementCount()) return nullptr;
  if (target < 0 || static_cast<std::size_t>(target) >= notes.size()) return nullptr;
  return &notes[static_cast<std::size_t>(target)];
}

// The notes of a target, to be written: every note is dropped first when
// the element count changed.
TargetNotes* NotesToWrite(int32_t target) {
  const int32_t count = ElementCount();
  if (target < 0 || target >= count) return nullptr;
  if (static_cast<int32_t>(notes.size()) != count) notes.assign(static_cast<std::size_t>(count), {});
  return &notes[static_cast<std::size_t>(target)];
}

template <class Note>
const Note* Slot(const std::vector<Note>& list, long n) {
  if (n < 1 || static_cast<std::size_t>(n) >= list.size()) return nullptr;
  const Note& note = list[static_cast<std::size_t>(n)];
  return note.known ? &note : nullptr;
}

}  // namespace

bool BuiltFromKey(int32_t target, long n, const InteractionEntry& held, const InteractionKey& key) {
  const TargetNotes* t = NotesOf(target);
  if (!t || t->kernel != TableSpeed.kernel) return false;
  const BuiltEntry* note = Slot(t->entries, n);
  return note && note->key == key && SameBits(note->coef, held.Coef);
}

std::vector<BuiltEntry> BuiltEntriesOf(int32_t target) {
  const TargetNotes* t = NotesOf(target);
  return t && t->kernel == TableSpeed.kernel ? t->entries : std::vector<BuiltEntry>{};
}

void NoteBuiltEntries(int32_t target, std::vector<BuiltEntry> entries) {
  if (TargetNotes* t = NotesToWrite(target)) {
    t->kernel = TableSpeed.kernel;
    t->entries = std::move(entries);
  }
}

BuiltEntry NoteOf(const InteractionKey& key, const std::array<float, 19>& coef) {
  BuiltEntry b;
  b.known = true;
  b.key = key;
  b.coef = coef;
  return b;
}

bool KernelFromNote(int32_t observer, long i, const KernelInputs& in, std::array<float, 3>& h) {
  const TargetNotes* t = NotesOf(observer);
  const BuiltKernel* note = t ? Slot(t->kernels, i) : nullptr;
  if (!note || !SameCellDifferences(note->in, in)) return false;
  h = note->h;
  return true;
}

void NoteKernels(int32_t observer, std::vector<BuiltKernel> kernels) {
  if (TargetNotes* t = NotesToWrite(observer)) t->kernels = std::move(kernels);
}

void ForgetBuiltEntries() { notes.clear(); }

}  // namespace qv
