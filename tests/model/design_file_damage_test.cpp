// Damaged design files and the sound files that look like them.  A file
// whose counts slid its values, or whose markers stand elsewhere, is
// refused naming the line where the damage shows; a file that ends inside
// a part of its trailing sections opens with a notice naming the line
// where the reading stopped; one that ends at a section boundary, as an
// older version does, opens quietly; a final DOS end-of-file byte (with
// line ends after it or not), a last value without its line end and blank
// lines after a file cut short are read as the file without them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/design_file.h"
#include "model/design_file_rich.h"
#include "model/program_state.h"
#include "support/clean_program.h"
#include "support/design_lines.h"
#include "support/stored_design.h"

namespace qv {
namespace {

using test::FirstLines;
using test::FixtureDesignText;
using test::LinesOf;
using test::Swapped;
using test::Unended;
using test::WithLine;
using test::WithoutLine;

DesignReadResult Read(std::string_view bytes, DesignFileData& d) {
  d = OpeningBase();
  return ReadDesignFile(bytes, d);
}

// Line n written twice.
std::string Doubled(const std::string& bytes, size_t n) {
  const std::string line = test::BareLines(bytes).at(n - 1);
  return WithLine(bytes, n, line + "\r\n" + line);
}

// Lines n and n + 1 joined into one line.
std::string JoinedWithNext(const std::string& bytes, size_t n) {
  const std::vector<std::string> lines = test::BareLines(bytes);
  return WithLine(WithoutLine(bytes, n + 1), n, lines.at(n - 1) + lines.at(n));
}

// A blank line put before line n.
std::string BlankBefore(const std::string& bytes, size_t n) {
  return WithLine(bytes, n, "\r\n" + test::BareLines(bytes).at(n - 1));
}

class DesignFileDamage : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetProgram(); }
  void TearDown() override { CloseAllSurfaceWindows(); }
};

// small_v10.zel (one group of two elements with a recording): the unit
// flag on line 3483, the markers -20, -21 and -22 on lines 3484, 3497 and
// 3508, the field table's point count on line 3421.  Each of these used to
// open "completed": as an older file with its trailing sections (and at
// times elements) dropped, in C.G.S. units with no run method chosen, or
// with a marker taken as a value and the values after it shifted.
TEST_F(DesignFileDamage, DamagedFilesAreRefusedNamingTheirLine) {
  const std::string small = FixtureDesignText("small_v10.zel");
  const std::string spin = FixtureDesignText("spin_valve_editors.zel");
  const std::string older = FixtureDesignText("older_v10.zel");
  const std::string accepted = FixtureDesignText("accepted_values_v10.zel");
  const std::string parametric = FixtureDesignText("parametric_v10.zel");
  const struct {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      // Read as -11 (no flags and bounds of plots 6 to 8), the -10 file
      // came back with none of its 3 elements.
      {"a -10 file marked -11", WithLine(spin, 1, " -11 "),
       "Section marker -20 expected (line 111)"},
      // "-20" was read as the unit flag: C.G.S., and no trailing settings.
      {"the unit flag left out", WithoutLine(small, 3483),
       "Section marker -20 expected (line 3484)"},
      {"3 field points counted as 2", WithLine(small, 3421, " 2 "),
       "Section marker -20 expected (line 3477)"},
      {"3 field points counted as 4", WithLine(small, 3421, " 4 "),
       "Section marker -20 expected (line 3491)"},
      // One group more than the file holds reads the sections after the
      // group as a group.
      {"small_v10.zel with 2 groups", WithLine(small, 2, " 2 "),
       "Section marker -20 expected (line 3358)"},
      {"data after an older file's unit flag", older + " 5 \r\n",
       "Section marker -20 expected (line 3484)"},
      {"a text after an older file's unit flag", older + "abc\r\n",
       "Section marker -20 expected (line 3484)"},
      // The markers -21 and -22: another number there is damage.
      {"-21 and the value before it swapped", Swapped(small, 3496, 3497),
       "Section marker -21 expected (line 3497)"},
      {"-22 and the value before it swapped", Swapped(small, 3507, 3508),
       "Section marker -22 expected (line 3508)"},
      {"-21 holding 7", WithLine(small, 3497, " 7 "), "Section marker -21 expected (line 3497)"},
      {"-22 holding -21", WithLine(small, 3508, "-21 "), "Section marker -22 expected (line 3508)"},
      {"-21 sharing its line", WithLine(small, 3497, "-21  2 "),
       "Section marker -21 expected (line 3497)"},
      // A count larger than what follows names its own line, not only the
      // place the data ran out (here a shifted value read as a count, on
      // line 4710, which the message named alone).
      {"spin_valve_editors.zel with 2 groups", WithLine(spin, 2, " 2 "),
       "Count larger than the rest of the file (line 2): the file ends inside group 2 of 2, where "
       "the count on line 4710 is larger than the rest"},
      {"30 field points", WithLine(small, 3421, " 30 "),
       "Count larger than the rest of the file (line 3421): the file ends inside field table "
       "row 25 of 30"},
      // After an older file only blanks and line ends may follow: data
      // after a blank line is named on its own line; a blank line before
      // the marker where the marker must stand.
      {"a blank line, then data, after an older file", older + "\r\n 5 \r\n",
       "Section marker -20 expected (line 3485)"},
      {"blank lines, then a text, after an older file", older + " \r\n\r\nabc\r\n",
       "Section marker -20 expected (line 3486)"},
      {"a blank line before the -20 marker", BlankBefore(small, 3484),
       "Section marker -20 expected (line 3484)"},
      {"a blank line before the -22 marker", BlankBefore(small, 3508),
       "Section marker -22 expected (line 3508)"},
      // Blank lines only are an empty file (they were taken for another
      // format).
      {"a file of blank lines", " \r\n\r\n\t\r\n", "Input past end of file (line 1)"},
      // Section -22: the scan mode decides whether parametric blocks
      // follow.  With its Single field written twice, every value after it
      // slid a line: the scan mode read the pulse point count (10) and a
      // parametric block was made up from the permeabilities and the
      // window layouts (the run method became "Single" for "not chosen").
      {"spin_valve_editors.zel with line 4726 written twice", Doubled(spin, 4726),
       "Parametric-scan mode out of range (line 4748)"},
      {"a scan mode of 2", WithLine(small, 3531, " 2 "),
       "Parametric-scan mode out of range (line 3531)"},
      {"a scan mode of -2", WithLine(small, 3531, "-2 "),
       "Parametric-scan mode out of range (line 3531)"},
      // The parametric block's wanted-plot flags are the group section's
      // again: without one of them, the GMR vs position surface read as
      // not wanted and the layouts a line early, and the file opened whole.
      {"accepted_values_v10.zel without line 3288", WithoutLine(accepted, 3288),
       "Wanted-plot flag differs from the group section's (line 3288)"},
      {"parametric_v10.zel with line 3316 written twice", Doubled(parametric, 3316),
       "Wanted-plot flag differs from the group section's (line 3317)"},
      {"parametric_v10.zel with line 3327 written twice", Doubled(parametric, 3327),
       "Wanted-plot flag differs from the group section's (line 3328)"},
  };
  for (const auto& c : cases) {
    DesignFileData back;
    const DesignReadResult r = Read(c.bytes, back);
    EXPECT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed) << c.what;
    EXPECT_EQ(r.error, c.error) << c.what;
  }
  // The scan mode's true as the program's flags hold it (-1) opens as 1
  // does, and is kept.
  ASSERT_EQ(test::BareLines(parametric).at(3293), " 1 ");
  DesignFileData back;
  const DesignReadResult r = Read(WithLine(parametric, 3294, "-1 "), back);
  EXPECT_EQ(r.outcome, DesignReadOutcome::kRead) << r.error;
  EXPECT_EQ(back.Run.ParamScanOn, -1);
  EXPECT_EQ(back.Surfaces.size(), 1u);
}

// accepted_values_v10.zel's parametric block from its parameter index
// (line 3274) to its last wanted-plot flag that is set (line 3288): each
// line left out, written twice or joined with the next is refused on the
// line where the damage shows (a text where a number stands, or the first
// flag that differs from the group section's).  They used to open whole,
// the GMR vs position surface dropped or a surface block made up.
TEST_F(DesignFileDamage, ADamagedParametricBlockIsRefusedNamingItsLine) {
  const std::string accepted = FixtureDesignText("accepted_values_v10.zel");
  const struct {
    size_t line;
    size_t leftOut, twice, joined;  // the line named; 0: reads as the intact file
  } cases[] = {
      {3274, 3274, 3276, 3277}, {3275, 3277, 3276, 3277}, {3276, 3277, 3277, 0},
      {3277, 3277, 3278, 0},    {3278, 3287, 3288, 0},    {3279, 3287, 3288, 0},
      {3280, 3287, 3288, 0},    {3281, 3287, 3288, 0},    {3282, 3287, 3288, 0},
      {3283, 3287, 3288, 0},    {3284, 3287, 3288, 0},    {3285, 3287, 3288, 0},
      {3286, 3287, 3288, 0},    {3287, 3287, 3288, 0},    {3288, 3288, 3289, 0},
  };
  DesignFileData intact;
  ASSERT_EQ(Read(accepted, intact).outcome, DesignReadOutcome::kRead);
  const std::string saved = WriteDesignFile(intact).bytes;
  for (const auto& c : cases) {
    const std::pair<std::string, size_t> damaged[] = {{WithoutLine(accepted, c.line), c.leftOut},
                                                      {Doubled(accepted, c.line), c.twice},
                                                      {JoinedWithNext(accepted, c.line), c.joined}};
    for (const auto& [bytes, named] : damaged) {
      DesignFileData back;
      const DesignReadResult r = Read(bytes, back);
      if (named == 0) {  // two numbers on one line read as on two
        EXPECT_EQ(r.outcome, DesignReadOutcome::kRead) << c.line;
        EXPECT_TRUE(WriteDesignFile(back).bytes == saved) << c.line;
        continue;
      }
      EXPECT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed) << c.line << " named " << named;
      const std::string line = "(line " + std::to_string(named) + ")";
      EXPECT_TRUE(r.error.ends_with(line)) << c.line << ": " << r.error << ", not " << line;
    }
  }
}

// In a file of two groups the count the file ends inside may be the
// group count or one inside the last group: each is named on its line.
TEST_F(DesignFileDamage, ACountInsideTheLastGroupIsNamedBesideTheGroupCount) {
  DesignFileData d;
  ASSERT_EQ(Read(FixtureDesignText("spin_valve_editors.zel"), d).outcome, DesignReadOutcome::kRead);
  d.Design.Groups.push_back(d.Design.Groups[0]);
  d.Design.Groups[1].Title = "Second stack";
  d.Design.NumGroups = 2;
  const DesignWriteResult w = WriteDesignFile(d);
  ASSERT_TRUE(w.ok);
  const std::vector<std::string> lines = LinesOf(w.bytes);
  size_t title = 0;
  while (title < lines.size() && lines[title] != "Second stack\r\n") ++title;
  ASSERT_LT(title, lines.size());
  // The element count stands 102 lines after the title (line 121 of the
  // fixture, whose title is on line 19).
  const size_t count = title + 1 + 102;
  ASSERT_EQ(lines[count - 1], " 3 \r\n");
  DesignFileData back;
  const DesignReadResult r = Read(WithLine(w.bytes, count, " 9 "), back);
  EXPECT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed);
  EXPECT_EQ(r.error,
            "Count larger than the rest of the file (line 2): the file ends inside group 2 of 2, "
            "where the count on line " +
                std::to_string(count) + " is larger than the rest");
  // Cut inside the last element of the second group: both counts.
  const DesignReadResult cut = Read(FirstLines(w.bytes, count + 3160), back);
  EXPECT_EQ(cut.error,
            "Count larger than the rest of the file (line 2): the file ends inside group 2 of 2, "
            "in element 3 of 3 counted on line " +
                std::to_string(count));
  // One group: the element count alone.
  const std::string spin = FixtureDesignText("spin_valve_editors.zel");
  EXPECT_EQ(Read(WithLine(spin, 121, " 9 "), back).error,
            "Count larger than the rest of the file (line 121)");
}

// A file that ends inside a part of its trailing sections (a cut file, or
// a count there that made the reading run past the file's end) opens with
// what it holds and a notice naming the line where the reading stopped and
// what keeps its start value; it used to open without a word, and the next
// Save wrote the start values.
TEST_F(DesignFileDamage, AFileEndingInsideASectionOpensWithANoticeNamingItsLine) {
  const std::string small = FixtureDesignText("small_v10.zel");
  const std::string parametric = FixtureDesignText("parametric_v10.zel");
  const DesignFileData start = OpeningBase();
  using D = DesignFileData;
  const struct {
    const char* what;
    std::string bytes;
    DesignReadOutcome outcome;
    size_t line;                         // where the reading stopped
    const char* part;                    // the notice's part
    std::function<bool(const D&)> read;  // what the file held and what keeps its start value
  } cases[] = {
      {"cut in the field conditioning", FirstLines(small, 3490),
       DesignReadOutcome::kTrailingStopped, 3491, "the iteration settings (section -20)",
       [&](const D& d) {
         return d.Design.IterMethod == 1 && d.Run.SingleHSet == start.Run.SingleHSet;
       }},
      {"cut in the ramps", FirstLines(small, 3500), DesignReadOutcome::kTrailingStopped, 3501,
       "the motion current ramps (section -21)",
       [](const D& d) {
         const auto& legs = d.Design.Groups[0].Legs;
         return legs[0].RampStart == 1 && legs[0].RampEnd == 0 && legs[1].RampOn == 0;
       }},
      {"cut in the Loop settings", FirstLines(small, 3515), DesignReadOutcome::kTrailingStopped,
       3516, "the sweep settings (section -22)",
       [&](const D& d) {
         return d.Run.LoopPolarDegSet == 90 && d.Run.LoopAzimDegSet == start.Run.LoopAzimDegSet;
       }},
      {"a Single field cut to \" 1\"", FirstLines(small, 3508) + " 1",
       DesignReadOutcome::kTrailingStopped, 3509, "the sweep settings (section -22)",
       [&](const D& d) { return d.Run.SingleHSet == start.Run.SingleHSet; }},
      {"cut in the permeabilities", FirstLines(small, 3535), DesignReadOutcome::kTrailingStopped,
       3536, "the permeabilities and parametric settings (section -22)",
       [](const D& d) {
         const auto& e = d.Design.Groups[0].Elements;
         return e[0].Permeability == 1000 && e[1].Permeability == ElemRec{}.Permeability;
       }},
      {"cut in the window layouts", FirstLines(small, 3560), DesignReadOutcome::kTrailingStopped,
       3561, "the window layouts",
       [](const D& d) {
         const auto& p = d.Design.Groups[0].Plots;
         return p[0].WinWidth == 4800 && p[kPlotMvsTime].WinHeight == 0;
       }},
      {"a -20 marker cut to \"-2\"", FirstLines(small, 3483) + "-2",
       DesignReadOutcome::kOlderLayout, 3484, "the iteration settings (section -20)",
       [&](const D& d) {
         return d.Design.IterMethod == start.Design.IterMethod && d.CGSUnits == 0;
       }},
      {"a -21 marker cut to \"-2\"", FirstLines(small, 3496) + "-2",
       DesignReadOutcome::kTrailingStopped, 3497, "the motion current ramps (section -21)",
       [](const D& d) { return d.Design.IterMethod == 1; }},
      {"cut in a surface", FirstLines(parametric, 3340), DesignReadOutcome::kTrailingStopped, 3341,
       "a surface of the parametric scan (section -22)",
       [](const D& d) { return d.Surfaces.empty() && d.Run.ParamName == "Magnetization,M"; }},
      // The M vs H surface of 2 scans said to have 3: the third scan's
      // count is the next block's 0, and the window layouts read a line
      // late, to one line past the file's end.
      {"2 surface scans counted as 3", WithLine(parametric, 3333, " 3 "),
       DesignReadOutcome::kTrailingStopped, 3403, "the window layouts",
       [](const D& d) {
         return d.Surfaces.at({0, kPlotMvsH}).Surface.NumScans() == 3;
       }},
  };
  for (const auto& c : cases) {
    DesignFileData back;
    const DesignReadResult r = Read(c.bytes, back);
    EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.error;
    EXPECT_EQ(r.stopLine, c.line) << c.what;
    const std::string said =
        "ends early, at line " + std::to_string(c.line) + ", inside " + c.part + ": ";
    EXPECT_EQ(r.notice.substr(0, said.size()), said) << c.what << ": " << r.notice;
    EXPECT_TRUE(c.read(back)) << c.what;
  }
  // What keeps its start value is named: the rest of the part, and the
  // parts after it; and what was read that cannot be trusted: the values
  // after the last section marker, among which a line may be missing
  // rather than the file's end.
  DesignFileData back;
  EXPECT_EQ(
      Read(FirstLines(small, 3500), back).notice,
      "ends early, at line 3501, inside the motion current ramps (section -21): the values from "
      "there on keep their start values, and so do the sweep settings, the permeabilities and "
      "parametric settings and the window layouts. The values read from line 3498 on (the motion "
      "current ramps) cannot be trusted: the file may have lost a line among them rather than "
      "its end.");
  EXPECT_EQ(
      Read(FirstLines(parametric, 3340), back).notice,
      "ends early, at line 3341, inside a surface of the parametric scan (section -22): that "
      "surface is left out; the values after it keep their start values, and so do the window "
      "layouts. The values read from line 3272 on (the sweep settings, the permeabilities and "
      "parametric settings and the surfaces) cannot be trusted: the file may have lost a line "
      "among them rather than its end.");
  EXPECT_EQ(
      Read(FirstLines(small, 3560), back).notice,
      "ends early, at line 3561, inside the window layouts: the values from there on keep their "
      "start values. The values read from line 3509 on (the sweep settings, the permeabilities "
      "and parametric settings and the window layouts) cannot be trusted: the file may have "
      "lost a line among them rather than its end.");
  // Nothing read after the marker: nothing to distrust.
  EXPECT_EQ(Read(FirstLines(small, 3497), back).notice,
            "ends early, at line 3498, inside the motion current ramps (section -21): the values "
            "from there on keep their start values, and so do the sweep settings, the "
            "permeabilities and parametric settings and the window layouts.");
  // spin_valve_editors.zel without its run method (line 4740): every value
  // after it slid a line, the pulse's first value read as the run method
  // ("Single" for "not chosen"), and the notice named the file's end only.
  const DesignReadResult lost =
      Read(WithoutLine(FixtureDesignText("spin_valve_editors.zel"), 4740), back);
  EXPECT_EQ(lost.outcome, DesignReadOutcome::kTrailingStopped);
  EXPECT_EQ(back.Run.RunMethod, kRunSingle);
  EXPECT_EQ(lost.notice,
            "ends early, at line 4816, inside the window layouts: the values from there on keep "
            "their start values. The values read from line 4726 on (the sweep settings, the "
            "permeabilities and parametric settings and the window layouts) cannot be trusted: "
            "the file may have lost a line among them rather than its end.");
}

// A file that ends at the boundary before a section, as a file of an older
// version ends, opens quietly with what it holds; so does one with blanks
// and line ends after that place.
TEST_F(DesignFileDamage, AFileEndingAtASectionBoundaryOpensQuietly) {
  const std::string small = FixtureDesignText("small_v10.zel");
  const std::string three = FixtureDesignText("small_v3.zel");
  const struct {
    const char* what;
    std::string bytes;
    DesignReadOutcome outcome;
    size_t line;  // where the reading stopped
  } cases[] = {
      {"after the unit flag", FirstLines(small, 3483), DesignReadOutcome::kOlderLayout, 3484},
      {"after the unit flag, with blank lines", FirstLines(small, 3483) + " \r\n\t\r\n\r\n",
       DesignReadOutcome::kOlderLayout, 3484},
      {"before -21", FirstLines(small, 3496), DesignReadOutcome::kTrailingStopped, 3497},
      {"before -22", FirstLines(small, 3507), DesignReadOutcome::kTrailingStopped, 3508},
      {"before the window layouts", FirstLines(small, 3539), DesignReadOutcome::kTrailingStopped,
       3540},
      {"after the last window layout", small, DesignReadOutcome::kRead, 0},
      {"a -3 file after its recording", FirstLines(three, 3452), DesignReadOutcome::kOlderLayout,
       3453},
      // The reading stopped after the unit flag's line, which a comma ends.
      {"an older file whose unit flag ends in a comma",
       WithLine(FirstLines(small, 3483), 3483, " 0 ,"), DesignReadOutcome::kOlderLayout, 3484},
      {"the same without its last line end",
       Unended(WithLine(FirstLines(small, 3483), 3483, " 0 ,")), DesignReadOutcome::kOlderLayout,
       3484},
  };
  for (const auto& c : cases) {
    DesignFileData back;
    const DesignReadResult r = Read(c.bytes, back);
    EXPECT_EQ(r.outcome, c.outcome) << c.what << ": " << r.error;
    EXPECT_EQ(r.stopLine, c.line) << c.what;
    EXPECT_EQ(r.notice, "") << c.what;
  }
}

// The design read from bytes, installed as Open installs it, and saved.
struct SavedReading {
  DesignReadResult read;
  std::string saved;
};
SavedReading SavedAfterReading(const std::string& bytes) {
  DesignFileData back;
  SavedReading s;
  s.read = Read(bytes, back);
  if (s.read.MainPartRead()) {
    ApplyDesignFileData(back, s.read.TrailingRead());
    s.saved = WriteDesignFile(CaptureDesignFileData()).bytes;
  }
  CloseAllSurfaceWindows();
  return s;
}

// The variant reads as the file it stands for: the same outcome, stop
// line and notice, and a Save writes the same bytes.
void ExpectReadAsIntact(const std::string& intact, const std::string& variant,
                        const std::string& what) {
  const SavedReading a = SavedAfterReading(intact), b = SavedAfterReading(variant);
  ASSERT_TRUE(a.read.MainPartRead()) << what << ": " << a.read.error;
  EXPECT_EQ(b.read.outcome, a.read.outcome) << what << ": " << b.read.error;
  EXPECT_EQ(b.read.stopLine, a.read.stopLine) << what;
  EXPECT_EQ(b.read.notice, a.read.notice) << what;
  EXPECT_TRUE(b.saved == a.saved) << what;
}

// A text with LF line ends and blanks and tabs around every number.
std::string Loosened(const std::string& bytes) {
  std::string out;
  for (std::string line : LinesOf(bytes)) {
    line.erase(line.find_last_not_of("\r\n") + 1);
    const bool number = line.find_first_not_of(" -+.0123456789E") == std::string::npos &&
                        line.find_first_of("0123456789") != std::string::npos;
    out += (number ? "\t " + line + " \t" : line) + "\n";
  }
  return out;
}

// Sound files read, install and save as the intact files they stand for:
// a final DOS end-of-file byte (after blanks and line ends, and with
// blanks and line ends after it) ends the file, the file's very last
// value may lack its line end (a -3 or -4 file whose recording's last
// time-table value ends it too), LF line ends, blanks and tabs around the
// numbers read as written, and blank lines after a file cut short read as
// its end.  The byte used to be refused after a whole file ("Data after
// the last window layout (line 3596)"), with CR LF after it too; the -3
// file without its last line end failed ("Input past end of file (line
// 3452)"); a cut file with a blank line after it was refused ("Type
// mismatch: a number was expected (line 3491)") where without it it
// opened with its notice.
TEST_F(DesignFileDamage, SoundVariantsReadAndSaveAsTheIntactFile) {
  const std::string small = FixtureDesignText("small_v10.zel");
  const std::string older = FixtureDesignText("older_v10.zel");
  const std::string parametric = FixtureDesignText("parametric_v10.zel");
  const std::string three = FirstLines(FixtureDesignText("small_v3.zel"), 3452);
  const std::string four = FirstLines(FixtureDesignText("small_v4.zel"), 3482);
  const struct {
    const char* what;
    std::string intact, variant;
    DesignReadOutcome outcome;  // of the intact file
  } cases[] = {
      {"a whole file with the byte", small, small + "\x1a", DesignReadOutcome::kRead},
      {"a whole file, blank lines and the byte", small, small + " \r\n\r\n\x1a",
       DesignReadOutcome::kRead},
      {"a whole file, the byte and CR LF", small, small + "\x1a\r\n", DesignReadOutcome::kRead},
      {"a whole file, the byte and blank lines", small, small + "\x1a \r\n\t\r\n",
       DesignReadOutcome::kRead},
      {"an older file with the byte", older, older + "\x1a", DesignReadOutcome::kOlderLayout},
      {"an older file, the byte and CR LF", older, older + "\x1a\r\n",
       DesignReadOutcome::kOlderLayout},
      {"a -3 file ending in its recording, no last line end", three, Unended(three),
       DesignReadOutcome::kOlderLayout},
      {"a -4 file ending in its recording, no last line end", four, Unended(four),
       DesignReadOutcome::kOlderLayout},
      {"a -4 file ending in its recording, with the byte", four, four + "\x1a",
       DesignReadOutcome::kOlderLayout},
      {"a whole file without its last line end", small, Unended(small), DesignReadOutcome::kRead},
      {"an older file without its last line end", older, Unended(older),
       DesignReadOutcome::kOlderLayout},
      {"an older file whose unit flag ends in a comma", older, WithLine(older, 3483, " 0 ,"),
       DesignReadOutcome::kOlderLayout},
      {"a whole file, LF ends, blanks and tabs", small, Loosened(small), DesignReadOutcome::kRead},
      {"a parametric file, LF ends, blanks and tabs", parametric, Loosened(parametric),
       DesignReadOutcome::kRead},
      {"an older file, LF ends, blanks and tabs", older, Loosened(older),
       DesignReadOutcome::kOlderLayout},
      // Files that end early: they open with their notice, blank lines
      // after them or not.
      {"cut in the field conditioning, a blank line", FirstLines(small, 3490),
       FirstLines(small, 3490) + "\r\n", DesignReadOutcome::kTrailingStopped},
      {"the -20 marker alone, a blank line", FirstLines(small, 3484),
       FirstLines(small, 3484) + "\r\n", DesignReadOutcome::kTrailingStopped},
      {"cut in a parametric block's texts, blank lines", FirstLines(parametric, 3312),
       FirstLines(parametric, 3312) + " \r\n\r\n\t\r\n", DesignReadOutcome::kTrailingStopped},
      {"cut before the Rotation field, blank lines and the byte", FirstLines(small, 3518),
       FirstLines(small, 3518) + "\r\n\r\n\x1a\r\n", DesignReadOutcome::kTrailingStopped},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SavedAfterReading(c.intact).read.outcome, c.outcome) << c.what;
    ExpectReadAsIntact(c.intact, c.variant, c.what);
  }
  // The byte ends the file: data after it is data after the end.
  DesignFileData back;
  EXPECT_EQ(Read(small + "\x1a 5 \r\n", back).error,
            "Data after the last window layout (line 3596)");
}

// A file cut short at any line from its unit flag on, with blank lines
// after it, reads as the cut file: 97 of the 111 cut points of
// small_v10.zel and 134 of the 155 of parametric_v10.zel were refused.
TEST_F(DesignFileDamage, BlankLinesAfterAnyCutReadAsTheCut) {
  const struct {
    const char* name;
    size_t unitFlag;
  } fixtures[] = {{"small_v10.zel", 3483}, {"parametric_v10.zel", 3246}};
  for (const auto& f : fixtures) {
    const std::string text = FixtureDesignText(f.name);
    ASSERT_EQ(test::BareLines(text).at(f.unitFlag), "-20 ") << f.name;
    const size_t lines = LinesOf(text).size();
    for (size_t n = f.unitFlag; n < lines; ++n) {
      const std::string cut = FirstLines(text, n);
      const std::string what = std::string(f.name) + " cut after line " + std::to_string(n);
      ExpectReadAsIntact(cut, cut + "\r\n", what);
      ExpectReadAsIntact(cut, cut + " \r\n\t\r\n\r\n", what + ", blank lines");
    }
  }
}

// Every file the program writes opens as saved: whole, with no notice, and
// it saves to the same bytes again; the older versions the writer can
// write for fixtures read whole too.
TEST_F(DesignFileDamage, EveryFileTheProgramWritesOpensAsSaved) {
  std::vector<std::pair<const char*, DesignFileData>> designs;
  DesignFileData recording = test::RichDesign();
  recording.Run.ParamScanOn = 0;
  designs.emplace_back("recording", recording);
  DesignFileData parametric = test::RichDesign();
  test::AddRichSurfaces(parametric);
  designs.emplace_back("parametric", parametric);
  DesignFileData none = OpeningBase();
  none.Design.NumGroups = 0;
  none.Design.Groups.clear();
  designs.emplace_back("no group", none);
  DesignFileData empty = recording;
  empty.Design.RecordingExists = 0;
  for (GroupRec& g : empty.Design.Groups) g.NumElems = 0, g.Elements.clear();
  designs.emplace_back("groups without elements", empty);
  for (const auto& [what, d] : designs) {
    for (int16_t version : {-10, -3, -4, -11, -20, -21, -22}) {
      const DesignWriteResult w = WriteDesignFileAsVersion(d, version);
      ASSERT_TRUE(w.ok) << what;
      DesignFileData back;
      const DesignReadResult r = Read(w.bytes, back);
      ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << what << " " << version << ": " << r.error;
      EXPECT_EQ(r.stopLine, 0u);
      EXPECT_EQ(r.notice, "");
      ApplyDesignFileData(back, true);
      const std::string again = WriteDesignFile(CaptureDesignFileData()).bytes;
      CloseAllSurfaceWindows();
      if (version == kDesignVersionWritten) {
        EXPECT_TRUE(again == w.bytes) << what;
      }
    }
  }
}

}  // namespace
}  // namespace qv
