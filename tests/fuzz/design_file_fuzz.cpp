// Fuzz target of the design-file reader: any input is read into a scratch
// design; whatever reads is written again (as -10), and from then on the
// file must read back and write again to the same bytes.  (The first
// rewrite may differ: an older version reads with its own defaults.)  No input may crash, hang or allocate without bound
// (the reader checks every count against the bytes left).  A file that
// reads had every line holding data placed, or the reading says where it
// stopped: a reading that stops before the last window layout leaves
// nothing but blanks and line ends after its stop line, or names that line
// in its notice.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/design_file.h"
#include "model/program_state.h"
#include "support/read_placement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = (qv::ResetProgramState(), true);
  (void)initialised;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  qv::DesignFileData d = qv::CaptureDesignFileData();
  qv::DesignReadResult r = qv::ReadDesignFile(bytes, d);
  if (!r.MainPartRead()) return 0;
  if (!qv::test::PlacementFault(bytes, r).empty()) std::abort();
  qv::DesignWriteResult w = qv::WriteDesignFile(d);
  if (!w.ok) return 0;  // e.g. a point count the file's 16-bit counts cannot hold
  qv::DesignFileData again = qv::CaptureDesignFileData();
  const qv::DesignReadResult back = qv::ReadDesignFile(w.bytes, again);
  if (back.outcome != qv::DesignReadOutcome::kRead) std::abort();
  const std::string second = qv::WriteDesignFile(again).bytes;
  qv::DesignFileData third = qv::CaptureDesignFileData();
  if (qv::ReadDesignFile(second, third).outcome != qv::DesignReadOutcome::kRead) std::abort();
  if (qv::WriteDesignFile(third).bytes != second) std::abort();
  return 0;
}
