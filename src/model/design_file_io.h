// The two value streams of the design file, with one interface, so that a
// single walk over each record serves both the writer and the reader
// (design_file.cpp).  Each takes its value by reference: the writer writes
// it, the reader reads into it.  Internal to the design-file code.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/design.h"
#include "model/element.h"
#include "model/number_format.h"
#include "model/run_settings.h"
#include "model/text_io.h"
#include "model/value_limits.h"

namespace qv {
struct DesignFileData;
}

namespace qv::design_file {

// Plot kinds in the file's wanted-flag order and window-layout order.
inline constexpr std::array<int, 17> kFlagOrder = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 3, 12, 4, 13, 14, 15, 16};
inline constexpr std::array<int, 14> kLayoutOrder = {0, 4, 3, 2, 1, 9, 10, 11, 14, 15, 16, 13, 12, 5};
// Versions -4 and -10 carry the flags and bounds of all 17 plots in the
// group section; the others leave out the Mx, My and Mz vs time plots (6,
// 7 and 8).
inline bool FullPlots(int16_t version) { return version == -4 || version == -10; }
inline bool GroupSectionHasPlot(int16_t version, int kind) {
  return FullPlots(version) || kind < 6 || kind > 8;
}

// The number text of a general-number setting: a value that a 32-bit float
// holds exactly with 7 digits, any other with 15.
inline std::string GeneralText(double v) {
  const auto f = static_cast<float>(v);
  return static_cast<double>(f) == v ? FormatGeneral(f) : FormatGeneral(v);
}

// The parts of the trailing sections, in file order (the permeabilities,
// parametric blocks and surfaces of section -22 alternate group by group),
// for the notice of a file that ends inside one.
namespace parts {
enum TrailingPartIndex : int {
  kIterationPart,      // section -20
  kRampsPart,          // section -21
  kSweepPart,          // section -22: sweep, pulse and scan mode settings
  kGroupSettingsPart,  // section -22: permeabilities and parametric blocks
  kSurfacePart,        // section -22: one surface block
  kLayoutsPart,        // the window layouts
};
}  // namespace parts
using namespace parts;

// True when s holds blanks and line ends at most (spaces, tabs, CR, LF).
inline bool Blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// A count as the file's 16-bit counts can hold it.
inline int16_t ClampCount(long n) { return static_cast<int16_t>(std::clamp<long>(n, 0, 32767)); }

// Where the walk is, for naming a value in a message: the part of the file
// and the group, element and entry (from 0; -1 none) it belongs to.
struct WalkPlace {
  const char* part = "header";
  int group = -1, elem = -1, entry = -1;
};
// "element 2 ("Free layer") of group 1 ("Sensor")", "motion leg 1 of group
// 1 ("Sensor")", "recorded frame 3", ...: the place as a message names it
// (numbers from 1), with the names the design gives.
std::string PlaceText(const WalkPlace& place, const ProbDefRec& design);

class FileWriter {
 public:
  static constexpr bool kReading = false;
  int16_t version = -10;

  bool ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  void Fail(const char* what) {
    if (error_.empty()) error_ = what;
  }
  // The reader's checks; the writer has nothing to check.
  bool Room(long long, long long) { return true; }
  bool Check(bool, const char*) { return true; }
  // The reader's stop at a section boundary: the writer writes every section.
  bool EndsHere() { return false; }
  void SectionMarker(int16_t marker) { w.NumLine(marker); }
  // The reader's note of the part of the trailing sections it reads.
  void TrailingPart(int) {}
  // The entries of a count just written: the reader names the count when
  // the file ends inside them.
  struct NoEntries {
    void At(long) {}
  };
  NoEntries Entries(const char*, long, std::size_t = 0) { return {}; }
  std::size_t CountStart() const { return 0; }

  void I16(int16_t& v) { w.NumLine(v); }
  void I32(int32_t& v) { w.NumLine(v); }
  void F32(float& v) {
    w.NumLine(v);
    NameNonFinite(v, nullptr);
  }
  void F64(double& v) {
    w.NumLine(v);
    NameNonFinite(v, nullptr);
  }
  // A value the reader checks against its limit, or one named for the
  // writer's notes.
  void F32(float& v, Bounded b) {
    w.NumLine(v);
    NameNonFinite(v, FieldOf(b).name);
  }
  void F64(double& v, Bounded b) {
    w.NumLine(v);
    NameNonFinite(v, FieldOf(b).name);
  }
  void F32(float& v, const char* name) {
    w.NumLine(v);
    NameNonFinite(v, name);
  }
  void Flag(int16_t& v) { w.FlagLine(v); }
  void RawFlag(int16_t& v) { w.RawFlagLine(v); }
  // Written as the raw value, read back as a flag.
  void RawFlagReadAsFlag(int16_t& v) { w.RawFlagLine(v); }
  void Line(std::string& v) { w.TextLine(v); }
  template <std::size_t N>
  void Fixed(FixedText<N>& v) {
    w.FixedLine(v.str(), N);
  }
  // Written as a fixed text, read back as an item (blanks dropped).
  template <std::size_t N>
  void FixedReadAsItem(FixedText<N>& v) {
    w.FixedLine(v.str(), N);
  }
  // A setting holding a general number: a value that a 32-bit float holds
  // exactly is written with 7 digits, any other with 15 (GeneralText).
  void Setting(double& v, Bounded b) {
    WriteGeneral(v);
    w.EndLine();
    NameNonFinite(v, FieldOf(b).name);
  }
  void Setting(std::optional<double>& v, Bounded b) {
    if (v) WriteGeneral(*v);
    w.EndLine();
    if (v) NameNonFinite(*v, FieldOf(b).name);
  }
  void SettingI16(int16_t& v) { w.NumLine(v); }
  // Three numbers on one line (a surface point).
  void Point(float& x, float& y, float& z) {
    w.Num(x).Num(y).Num(z).EndLine();
    for (float v : {x, y, z}) NameNonFinite(v, "surface point");
  }

  PrintWriter w;
  WalkPlace place;
  const ProbDefRec* design = nullptr;  // for the names of the places

 private:
  // The number just written was not finite: its note gets the value's
  // name and place.
  void NameNonFinite(double v, const char* name) {
    if (std::isfinite(v) || design == nullptr) return;
    std::string text = name != nullptr ? std::string(name) + " of " : std::string();
    w.NameLastNonFinite(text + PlaceText(place, *design));
  }
  void WriteGeneral(double v) {
    const auto f = static_cast<float>(v);
    if (static_cast<double>(f) == v) {
      w.Num(f);
    } else {
      w.Num(v);
    }
  }
  std::string error_;
};

class FileReader {
 public:
  static constexpr bool kReading = true;
  int16_t version = -10;

  // The writer ends every line with CR LF: a last line without its line
  // end is a cut line, and nothing is read from it unless `takeLastLine`
  // (the design reader reads such a file again taking the line, and keeps
  // that reading when the line was the file's very last value).
  FileReader(std::string_view bytes, bool takeLastLine) : r(bytes) {
    if (!takeLastLine) r.HoldBackUnendedLine();
  }

  // A file written in parametric-scan mode holds no recording section,
  // whatever its recording state says: read it so (the recording state
  // then becomes 0).
  bool recordingLeftOut = false;
  // The recording section was begun.
  bool recordingBegun = false;

  bool ok() const { return !r.Failed(); }
  const std::string& Error() const { return r.Error(); }
  void Fail(const char* what) { r.Fail(what); }
  // False (and failed) when the rest of the file cannot hold `count`
  // entries of at least `valuesEach` values: every value takes at least
  // two bytes (one character and its delimiter), the last one at least one.
  bool Room(long long count, long long valuesEach) {
    if (!ok()) return false;
    if (count < 0) return r.Fail("Negative count");
    if (valuesEach < 1) valuesEach = 1;
    const auto left = static_cast<long long>(r.BytesLeft()) + 1;
    if (count > left / (2 * valuesEach)) {
      tooLargeAt = r.ItemStart();
      return r.FailEndedEarly("Count larger than the rest of the file");
    }
    return true;
  }
  bool Check(bool condition, const char* what) {
    if (!ok()) return false;
    if (!condition) return r.Fail(what);
    return true;
  }
  // After the last window layout: blanks and line ends at most (else the
  // counts before disagree with what the file holds), naming the first
  // line that has no place in the design.
  void ExpectEnd() {
    if (!ok()) return;
    r.TakeHeldBackLine();
    r.ExpectEnd("Data after the last window layout");
  }
  // At the boundary before a section (the -20, -21 and -22 markers, the
  // window layouts): true when the file ends here, blanks and line ends at
  // most, as a file of an older version ends; the reading stops there
  // quietly.  A cut line left there (a last line without its line end) is
  // the start of that section: the file ends early inside it.
  bool EndsHere() {
    if (!ok() || !Blank(r.Rest())) return false;
    if (!Blank(r.HeldBack())) return r.FailEndedAtHeldBackLine();
    endedAtBoundary = true;
    return true;
  }
  // A section marker, alone on its line: the writer writes no other value
  // there, so another (a swapped line, a count that slid the values) is a
  // damaged file, refused naming the line where the marker must stand.
  // Blank lines there with more after them are refused naming the first
  // line that holds something, or the blank line when that is the marker.
  void SectionMarker(int16_t marker) {
    if (!ok()) return;
    const auto readMarker = [marker](TextReader& probe) {
      int16_t read = 0;
      return probe.ReadInt16(read) && read == marker && probe.ItemEndedLine();
    };
    TextReader probe = r;
    if (readMarker(probe)) {
      r = probe;
      trustedFrom = r.LineNumber();
      trustedPart = trailingPart;
      return;
    }
    const std::string what = "Section marker " + std::to_string(marker) + " expected";
    TextReader data = r;
    data.SkipBlankLines();
    const std::size_t dataLine = data.LineNumber();
    if (data.Position() == r.Position() || readMarker(data)) {
      r.FailAtNextLine(what.c_str());
    } else {
      r.FailAtLine(what.c_str(), dataLine);
    }
  }
  // The part of the trailing sections read from here on, for the notice
  // of a file that ends inside it (design_file_read.cpp): the part where
  // the reading stopped stays.
  void TrailingPart(int part) {
    if (!ok()) return;
    trailingPart = part;
    partsMet |= 1u << part;
  }
  int trailingPart = 0;
  unsigned partsMet = 1;  // the parts entered, by bit
  // The last section marker read, the one place of the trailing sections
  // where the reading knows it stands where the writer wrote: the line
  // after it and its part.  A file that ends early may have lost a line
  // anywhere after it rather than its end, and the notice says so.
  std::size_t trustedFrom = 0;
  int trustedPart = 0;
  // The reading stopped at a section boundary (EndsHere).
  bool endedAtBoundary = false;

  // The counts whose entries are being read, innermost last: when the
  // file ends inside the entries of a count of which it holds one entry at
  // least, the reading names that count on its line (the outermost such,
  // and the ones inside it), not the place where the data ran out.
  struct Counted {
    const char* noun;
    long count = 0;
    long entry = 0;
    std::size_t start = 0;  // position of the count in the file
  };
  class EntryScope {
   public:
    EntryScope(FileReader& io, const char* noun, long count, std::size_t start) : io_(io) {
      io_.counted_.push_back({noun, count, 0, start});
    }
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;
    ~EntryScope() {
      const Counted c = io_.counted_.back();
      io_.counted_.pop_back();
      if (!io_.ok() && io_.r.EndedEarly() && c.entry >= 2) io_.blamed.push_back(c);
    }
    // Entry k (from 1) of the count is read.
    void At(long k) { io_.counted_.back().entry = k; }

   private:
    FileReader& io_;
  };
  // The entries of the count just read (or of the count at `start`).
  EntryScope Entries(const char* noun, long count, std::size_t start = 0) {
    return EntryScope(*this, noun, count, start != 0 ? start : r.ItemStart());
  }
  // Where the count just read starts.
  std::size_t CountStart() const { return r.ItemStart(); }
  // The counts blamed for the end of the data, innermost first: those
  // whose entries the file ends inside, past their first entry.
  std::vector<Counted> blamed;
  // Where the count stands that the rest of the file could not hold (Room).
  std::optional<std::size_t> tooLargeAt;
  // A count of a surface block, alone on its line as the writer writes it:
  // one sharing its line with more numbers stands where points are.
  void CountLine(int16_t& v) {
    if (r.ReadInt16(v) && !r.ItemEndedLine()) r.Fail("Count expected: one number on its line");
  }

  void I16(int16_t& v) { r.ReadInt16(v); }
  void I32(int32_t& v) { r.ReadInt32(v); }
  void F32(float& v) { r.ReadFloat(v); }
  void F64(double& v) { r.ReadDouble(v); }
  // A value past its limit refuses the design (wherever it stands, in the
  // main or the trailing part), with the reason and its line.
  void F32(float& v, Bounded b) {
    std::optional<double> tooLarge;
    if (r.ReadFloat(v, &tooLarge)) {
      Limit(b, AsWritten(FormatGeneral(v)));
    } else if (tooLarge) {
      Limit(b, *tooLarge);  // past the float range, so past the limit
    }
  }
  void F64(double& v, Bounded b) {
    if (r.ReadDouble(v)) Limit(b, AsWritten(FormatGeneral(v)));
  }
  // A value of a field that cannot be negative where it is used: unless
  // `used`, a negative one is judged by its magnitude only and kept.
  void F32AnySignUnless(float& v, Bounded b, bool used) {
    std::optional<double> tooLarge;
    if (r.ReadFloat(v, &tooLarge)) {
      const double written = AsWritten(FormatGeneral(v));
      if (used || written >= 0) {
        Limit(b, written);
      } else if (!ReadableValue(b, -written, cgsUnits)) {
        valueRefused = true;
        r.Fail(OutOfRangeReason(b, written, cgsUnits, true).c_str());
      }
    } else if (tooLarge) {
      Limit(b, *tooLarge);
    }
  }
  void F32(float& v, const char*) { r.ReadFloat(v); }
  void Flag(int16_t& v) { r.ReadFlag(v); }
  void RawFlag(int16_t& v) { r.ReadRawFlag(v); }
  void RawFlagReadAsFlag(int16_t& v) { r.ReadFlag(v); }
  void Line(std::string& v) { r.ReadLine(v); }
  template <std::size_t N>
  void Fixed(FixedText<N>& v) {
    std::string s;
    if (r.ReadFixed(s, N)) v = s;
  }
  // The whole line with its leading and trailing blanks dropped, cut or
  // padded to N.  (The whole line rather than a comma-delimited item, so
  // that a text holding a comma can never shift the values after it.)
  template <std::size_t N>
  void FixedReadAsItem(FixedText<N>& v) {
    std::string s;
    if (!r.ReadLine(s)) return;
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t");
    v = b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
  }
  void Setting(double& v, Bounded b) {
    if (r.ReadSetting(v)) Limit(b, AsWritten(GeneralText(v)));
  }
  void Setting(std::optional<double>& v, Bounded b) {
    if (r.ReadSetting(v) && v) Limit(b, AsWritten(GeneralText(*v)));
  }
  // An integer setting: unset reads as 0.
  void SettingI16(int16_t& v) {
    double d = 0;
    if (!r.ReadSetting(d)) return;
    auto i = RoundToInt16Checked(d);
    if (i) v = *i;
  }
  // A surface point: three numbers on one line, as the writer writes it.
  // A line of another number of values is no point: the block's counts
  // disagree with the points it holds.
  void Point(float& x, float& y, float& z) {
    const char* what = "Surface point expected: three numbers on one line";
    if (!r.ReadFloat(x)) return;
    if (r.ItemEndedLine()) return (void)r.Fail(what);
    if (!r.ReadFloat(y)) return;
    if (r.ItemEndedLine()) return (void)r.Fail(what);
    if (r.ReadFloat(z) && !r.ItemEndedLine()) r.Fail(what);
  }

  // The line the next value stands on.
  size_t NextLine() const { return r.LineNumber(); }
  // A parametric scan's start or end value v (`end`: ParamStart or
  // ParamEnd), read from `line`, judged once the scan's parameter is known:
  // past the limit of the field the scan writes it into, it refuses the
  // design with the reason and that line.
  void ScanEnd(Bounded end, float v, size_t line, const RunSettings& run, int16_t calcMethod) {
    if (!ok()) return;
    const std::optional<std::string> refusal =
        ScanEndRefusal(end, AsWritten(FormatGeneral(v)), run.ParamPlotType, run.ParamIndex,
                       run.RunMethod, calcMethod == kCalcDynamic, cgsUnits);
    if (!refusal) return;
    valueRefused = true;
    r.FailAtLine(refusal->c_str(), line);
  }

  // The scan's start and end held once the reading has stopped, judged
  // with the parameter then in force (a file cut inside a parametric block
  // pairs the ends just read with the parameter read before, and the next
  // save writes them so): the reason, with the end's line, when one is
  // refused; nothing when both are taken.
  std::optional<std::string> HeldScanEndsRefused(const RunSettings& run, int16_t calcMethod) const {
    const std::pair<Bounded, float> ends[] = {{Bounded::ParamStart, run.ParamStart},
                                              {Bounded::ParamEnd, run.ParamEnd}};
    for (int k = 0; k < 2; ++k) {
      const std::optional<std::string> refusal =
          ScanEndRefusal(ends[k].first, AsWritten(FormatGeneral(ends[k].second)), run.ParamPlotType,
                         run.ParamIndex, run.RunMethod, calcMethod == kCalcDynamic, cgsUnits);
      if (!refusal) continue;
      const size_t line = scanEndLines[static_cast<size_t>(k)];
      return *refusal + (line > 0 ? " (line " + std::to_string(line) + ")" : std::string());
    }
    return std::nullopt;
  }
  // The lines the last scan start and end read stand on (0: none read).
  std::array<size_t, 2> scanEndLines{};

  TextReader r;
  WalkPlace place;
  // The unit system of the design (known from the unit flag on): the
  // limits of the settings held in display units depend on it.
  int16_t cgsUnits = 0;
  // A value was refused for its limit: the whole design is refused.
  bool valueRefused = false;

 private:
  // A value is judged as the writer writes it (7 or 15 digits), so that a
  // design read is judged alike when it is written and read again.
  static double AsWritten(const std::string& text) { return ParseNumberForm(text).value_or(0); }
  void Limit(Bounded b, double v) {
    if (ReadableValue(b, v, cgsUnits)) return;
    valueRefused = true;
    r.Fail(OutOfRangeReason(b, v, cgsUnits).c_str());
  }
  std::optional<int16_t> RoundToInt16Checked(double d) {
    auto v = RoundToInt16(d);
    if (!v) r.Fail("Overflow");
    return v;
  }
  std::vector<Counted> counted_;
};

// The header, groups, recording state and section and unit flag
// (design_file.cpp), for the reader (design_file_read.cpp).
void WalkMainPart(FileReader& io, DesignFileData& d);
// The trailing sections (design_file_trailing.cpp).
void WalkTrailingPart(FileWriter& io, DesignFileData& d);
void WalkTrailingPart(FileReader& io, DesignFileData& d);

}  // namespace qv::design_file
