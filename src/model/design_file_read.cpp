// Reading a design file: the version marker, the main part, then the
// trailing sections where the file holds them (the walks themselves are
// design_file.cpp and design_file_trailing.cpp, shared with the writer).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/design_file.h"
#include "model/design_file_io.h"
#include "model/number_format.h"

namespace qv {

using design_file::Blank;
using design_file::FileReader;

namespace {

// The last line of bytes when it has no line end and holds more than
// blanks: a cut line, or the file's very last value without its line end.
bool HasUnendedLastLine(std::string_view bytes) {
  TextReader cut(bytes);
  cut.HoldBackUnendedLine();
  return !Blank(cut.HeldBack());
}

// A coupling partner outside the design is kept as it is: the engine takes
// it as absent and the results skip it.  The engine's cached lists whose
// sources lie outside the design are dropped and rebuilt at the next table
// update.
void DropStaleTables(DesignFileData& d) {
  ProbDefRec& p = d.Design;
  auto inDesign = [&](int16_t g, int16_t e) { return ElemAt(p, g, e) != nullptr; };
  for (auto& g : p.Groups) {
    for (auto& e : g.Elements) {
      bool drop = false;
      for (int k = 1; k <= e.NumInteractions; ++k) {
        const auto& s = e.Interactions[static_cast<size_t>(k)];
        drop = drop || !inDesign(s.SrcGroup, s.SrcElem);
      }
      for (int k = 1; k <= e.NumOverlaps; ++k) {
        const auto& s = e.Overlaps[static_cast<size_t>(k)];
        drop = drop || !inDesign(s.SrcGroup, s.SrcElem);
      }
      if (drop) {
        e.NumInteractions = 0;
        e.Interactions.clear();
        e.NumOverlaps = 0;
        e.Overlaps.clear();
        d.GeometryChanged = -1;
      }
    }
  }
}

// The reason a main part that could not be read is refused.  When the
// file ends inside the entries of a count of which it holds one entry at
// least (a group count of 3 over two groups, an element count of 2 over
// one element and the sections after it), that count is named on its line:
// the place where the data ran out, or the shifted value that a room check
// could not fit, lies past what it counts.  The outermost such count leads;
// the counts inside it the file also ends inside follow with their lines,
// and the count a room check could not fit, since the larger count may be
// any of them (a group count raised reads the next group from what
// follows; an element count raised in the last group ends the file inside
// that group too).
std::string MainPartReason(const FileReader& io) {
  if (io.blamed.empty() || !io.r.EndedEarly()) return io.Error();
  auto entry = [&](const FileReader::Counted& c) {
    return std::string(c.noun) + " " + std::to_string(c.entry) + " of " + std::to_string(c.count);
  };
  const FileReader::Counted& outer = io.blamed.back();
  std::string reason = "Count larger than the rest of the file (line " +
                       std::to_string(io.r.LineAt(outer.start)) + "): the file ends inside " +
                       entry(outer);
  for (auto c = io.blamed.rbegin() + 1; c != io.blamed.rend(); ++c)
    reason += ", in " + entry(*c) + " counted on line " + std::to_string(io.r.LineAt(c->start));
  if (io.tooLargeAt)
    reason += ", where the count on line " + std::to_string(io.r.LineAt(*io.tooLargeAt)) +
              " is larger than the rest";
  return reason;
}

// What a file that ends inside a part of its trailing sections leaves at
// its start values, and which values it read cannot be trusted: the file
// may have lost a line (or held a count too large) anywhere after the last
// section marker read rather than its end, and every value read after that
// line would then stand a line off.  `io` is the reader where it stopped;
// without it (a cut line where the -20 marker stands) nothing was read.
std::string EarlyEndNotice(std::size_t line, int part, const FileReader* io = nullptr) {
  using namespace design_file;
  struct Part {
    const char* name;
    const char* shortName;
    const char* later;  // the parts after it, "" for none
  };
  static constexpr Part kParts[] = {
      {"the iteration settings (section -20)", "the iteration settings",
       "the motion current ramps, the sweep settings, the permeabilities and parametric settings "
       "and the window layouts"},
      {"the motion current ramps (section -21)", "the motion current ramps",
       "the sweep settings, the permeabilities and parametric settings and the window layouts"},
      {"the sweep settings (section -22)", "the sweep settings",
       "the permeabilities and parametric settings and the window layouts"},
      {"the permeabilities and parametric settings (section -22)",
       "the permeabilities and parametric settings", "the window layouts"},
      {"a surface of the parametric scan (section -22)", "the surfaces", "the window layouts"},
      {"the window layouts", "the window layouts", ""},
  };
  if (part < 0 || part > kLayoutsPart) part = 0;
  const Part& p = kParts[part];
  std::string text = "ends early, at line " + std::to_string(line) + ", inside " + p.name + ": ";
  text += part == kSurfacePart
              ? "that surface is left out; the values after it keep their start values"
              : "the values from there on keep their start values";
  if (*p.later != '\0') text += std::string(", and so do ") + p.later;
  text += ".";
  if (io == nullptr || io->trustedFrom == 0 || io->trustedFrom >= line) return text;
  // The parts read from the last marker on, in file order.
  std::vector<const char*> read;
  for (int k = io->trustedPart; k <= part; ++k)
    if ((io->partsMet >> k & 1u) != 0) read.push_back(kParts[k].shortName);
  std::string parts;
  for (std::size_t k = 0; k < read.size(); ++k)
    parts += (k == 0 ? "" : k + 1 == read.size() ? " and " : ", ") + std::string(read[k]);
  return text + " The values read from line " + std::to_string(io->trustedFrom) + " on (" + parts +
         ") cannot be trusted: the file may have lost a line among them rather than its end.";
}

// The line the reading's next value would stand on, once it stopped where
// the data ends or at a boundary (blanks and line ends at most after it):
// the line after the last value read, also when that value's line goes on
// with blanks or ends without its line end, or with a comma (" 0 ,").
std::size_t StopLine(const FileReader& io) {
  const std::size_t line = io.r.LineNumber();
  return io.r.Failed() || io.r.AtLineStart() ? line : line + 1;
}

struct Reading {
  DesignReadResult result;
  // The reading ran out of data (in the main part, or inside a part of the
  // trailing sections): a line held back might have held what was missing.
  bool endedEarly = false;
  bool recordingBegun = false;
  // Nothing is left unread: read whole, or ended at a section boundary.
  bool Complete() const { return result.MainPartRead() && result.notice.empty(); }
};

// One reading of a file whose version marker was accepted.  `takeLastLine`:
// a last line without its line end is read as any other.
Reading ReadOnce(std::string_view bytes, int16_t version, bool recordingLeftOut, bool takeLastLine,
                 DesignFileData& d) {
  Reading reading;
  DesignReadResult& result = reading.result;
  result.version = version;
  FileReader io(bytes, takeLastLine);
  io.version = version;
  io.recordingLeftOut = recordingLeftOut;
  double marker = 0;
  io.r.ReadNumber(marker);
  design_file::WalkMainPart(io, d);
  reading.recordingBegun = io.recordingBegun;
  if (!io.ok()) {
    result.outcome = DesignReadOutcome::kMainPartFailed;
    result.error = MainPartReason(io);
    reading.endedEarly = io.r.EndedEarly();
    return reading;
  }
  DropStaleTables(d);

  // An older file ends after its main part: blanks and line ends at most.
  // Anything else there must be the marker -20 on its line: a file whose
  // counts slid its values (a damaged count, a wrong version marker) or
  // that holds data after its end is refused, naming the line where the
  // marker must stand.  Read as the end of an older file, it dropped its
  // trailing settings, and at times part of its design, without a word.
  if (io.EndsHere() || !io.ok()) {
    result.outcome = DesignReadOutcome::kOlderLayout;
    result.stopLine = StopLine(io);
    if (!io.ok()) {  // a cut line where the marker stands
      result.error = io.Error();
      result.notice = EarlyEndNotice(result.stopLine, design_file::kIterationPart);
      reading.endedEarly = true;
    }
    return reading;
  }
  io.SectionMarker(kTrailingMarker20);
  if (!io.ok()) {
    result.outcome = DesignReadOutcome::kMainPartFailed;
    result.error = io.Error();
    return reading;
  }
  design_file::WalkTrailingPart(io, d);
  if (!io.endedAtBoundary) io.ExpectEnd();
  // A value past its limit refuses the whole design, in the trailing part
  // too: read on, the engine would compute with it.  So does a value that
  // is there but cannot be read (not a number, past its type's range, a
  // section marker that is another number): the settings after it would
  // be lost, and the next save would write them so.  A file that ends
  // inside a part of these sections is read with what it holds, and the
  // notice says where it stopped.
  if (io.ok()) {
    result.outcome =
        io.endedAtBoundary ? DesignReadOutcome::kTrailingStopped : DesignReadOutcome::kRead;
    if (io.endedAtBoundary) result.stopLine = StopLine(io);
  } else if (io.r.EndedEarly() && !io.valueRefused) {
    result.outcome = DesignReadOutcome::kTrailingStopped;
    result.error = io.Error();
    result.stopLine = StopLine(io);
    result.notice = EarlyEndNotice(result.stopLine, io.trailingPart, &io);
    reading.endedEarly = true;
  } else {
    result.outcome = DesignReadOutcome::kMainPartFailed;
    result.error = io.Error();
  }
  // The scan's ends as the next save writes them are judged as the reader
  // of that file will judge them.
  if (result.outcome != DesignReadOutcome::kMainPartFailed && d.Run.ParamScanOn != 0) {
    if (std::optional<std::string> refusal = io.HeldScanEndsRefused(d.Run, d.Design.CalcMethod)) {
      result.outcome = DesignReadOutcome::kMainPartFailed;
      result.error = *refusal;
      result.notice.clear();
      reading.endedEarly = false;
    }
  }
  return reading;
}

// The writer ends every line with CR LF, so a last line without its line
// end is first taken as cut: nothing is read from it (a Single field
// " 12.5 " cut to " 1" would open as 1).  When the file then ends early,
// it is read again with that line, and that reading is kept when the line
// held the file's very last value: the reading then ends where the file
// ends, at a section boundary or after the last window layout (an editor
// dropped the final line end).
Reading ReadAcceptedFile(std::string_view bytes, int16_t version, bool recordingLeftOut,
                         DesignFileData& d) {
  const bool unended = HasUnendedLastLine(bytes);
  DesignFileData base;
  if (unended) base = d;
  Reading first = ReadOnce(bytes, version, recordingLeftOut, false, d);
  if (!unended || !first.endedEarly) return first;
  Reading taken = ReadOnce(bytes, version, recordingLeftOut, true, base);
  if (!taken.Complete()) return first;
  d = std::move(base);
  return taken;
}

}  // namespace

DesignReadResult ReadDesignFile(std::string_view bytes, DesignFileData& d) {
  // A DOS end-of-file byte after the last line ends the file, with the
  // blanks and line ends an editor or a copy may have put after it.
  if (const std::size_t last = bytes.find_last_not_of(" \t\r\n");
      last != std::string_view::npos && bytes[last] == '\x1a')
    bytes = bytes.substr(0, last);
  DesignReadResult result;
  TextReader first(bytes);
  double marker = 0;
  if (!first.ReadNumber(marker)) {
    result.error = first.Error();
    result.outcome = first.AtEnd() && Blank(bytes) ? DesignReadOutcome::kMainPartFailed
                                                   : DesignReadOutcome::kWrongFormat;
    return result;
  }
  auto version = RoundToInt16(marker);
  if (!version || !IsAcceptedDesignVersion(*version)) {
    result.outcome = DesignReadOutcome::kWrongFormat;
    result.error = "Wrong input file format!";
    return result;
  }
  // The reader makes the group array afresh: the groups held before carry
  // nothing into the reading (and a second reading copies no old design).
  d.Design.Groups.clear();

  // The frames and counters a file without a recording section leaves as
  // they were, for a second reading.
  const auto frames = d.Design.FrameFields;
  const int32_t counters[] = {d.ReplayFrame, d.FrameFirst, d.FrameLast, d.FrameCount};
  Reading asSaved = ReadAcceptedFile(bytes, *version, false, d);
  if (asSaved.result.MainPartRead() || !asSaved.recordingBegun) return std::move(asSaved.result);

  // A file saved in parametric-scan mode after a recorded run says that a
  // recording exists but holds none.  It is taken so when it then reads
  // whole, in parametric-scan mode.
  d.Design.FrameFields = frames;
  d.ReplayFrame = counters[0], d.FrameFirst = counters[1], d.FrameLast = counters[2],
  d.FrameCount = counters[3];
  Reading leftOut = ReadAcceptedFile(bytes, *version, true, d);
  if (leftOut.result.outcome == DesignReadOutcome::kRead && d.Run.ParamScanOn != 0)
    return std::move(leftOut.result);
  return std::move(asSaved.result);
}

}  // namespace qv
