#include "model/design_file.h"

#include <gtest/gtest.h>

#include <numbers>
#include <tuple>

#include "model/design_file_rich.h"
#include "model/program_state.h"
#include "support/clean_program.h"
#include "support/design_lines.h"
#include "support/stored_design.h"

namespace qv {
namespace {

std::string Write(const DesignFileData& d) {
  DesignWriteResult w = WriteDesignFile(d);
  EXPECT_TRUE(w.ok) << w.error;
  return w.bytes;
}

// Reads bytes into a fresh snapshot of the program.
DesignReadResult Read(std::string_view bytes, DesignFileData& d) {
  d = CaptureDesignFileData();
  return ReadDesignFile(bytes, d);
}

// Compares two files line by line and names the first difference (the
// files are long: never print them whole).
::testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
  if (a == b) return ::testing::AssertionSuccess();
  size_t line = 1, i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) line += a[i++] == '\n';
  auto lineAt = [&](const std::string& s) {
    size_t start = s.rfind('\n', i == 0 ? 0 : i - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return s.substr(start, s.find('\n', start) - start);
  };
  return ::testing::AssertionFailure() << "first difference at line " << line << ": \"" << lineAt(a)
                                       << "\" vs \"" << lineAt(b) << "\"";
}

class DesignFile : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetProgram(); }
  void TearDown() override { CloseAllSurfaceWindows(); }
};

TEST_F(DesignFile, RecordingDesignWritesReadsAndWritesTheSameBytes) {
  DesignFileData rich = test::RichDesign();
  rich.Run.ParamScanOn = 0;
  const std::string first = Write(rich);
  DesignFileData back;
  DesignReadResult r = Read(first, back);
  ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << r.error;
  EXPECT_TRUE(SameBytes(Write(back), first));

  EXPECT_EQ(back.ReplayFrame, back.FrameFirst);
  EXPECT_EQ(back.FrameCount, 3);
  ASSERT_EQ(back.Design.NumGroups, 2);
  const GroupRec& g = back.Design.Groups[1];
  EXPECT_EQ(g.Title, "Group 2");
  EXPECT_EQ(g.CircuitType, 1);
  EXPECT_EQ(g.Legs.size(), 3u);
  EXPECT_EQ(g.Legs[1].RampOn, 1);
  EXPECT_EQ(g.Legs[1].RampEnd, 3.25f);
  EXPECT_EQ(g.FieldTable(7, 3), 8.5f);
  EXPECT_EQ(g.TimeTable(5, 4), 405.0f);
  EXPECT_EQ(g.TimeTable(6, 4), 0.0f);  // column 6 is not stored
  EXPECT_EQ(g.TimeCursor, 5);
  for (const auto& pd : g.Plots) EXPECT_EQ(pd.WinLoaded, 0);
  const ElemRec& a = g.Elements[0];
  EXPECT_EQ(a.Name, "Element 1.0");
  EXPECT_EQ(a.Material, "NiFe");
  EXPECT_EQ(a.XCouplings[1].Field, -150.0f);
  EXPECT_EQ(a.GCouplings[1].Ratio, 100.0f);
  EXPECT_EQ(a.GCouplings[1].Active, 0);  // not stored
  EXPECT_EQ(a.Interactions[2].Coef[18], 0.018f);
  EXPECT_EQ(a.SelfEnergy(18, 36), -12345.67f);
  EXPECT_EQ(a.FieldProj(3, 7), 1.25e-7f);
  EXPECT_EQ(a.HEffZ, 12345680.0f);  // written with 7 digits: 1.234568E+07
  EXPECT_EQ(a.Snapshots[3].Fields[17], -6.0f);
  EXPECT_EQ(a.Hemisphere, -1);
  EXPECT_EQ(a.CondY, 1);
  EXPECT_EQ(a.PermMode, 1);
  EXPECT_EQ(back.Design.FrameFields[2].HMag, 20.0f);
  EXPECT_EQ(back.Run.RotHSet, 50.0);
  EXPECT_EQ(back.Run.LoopPointsSet, 20);
  EXPECT_EQ(back.Run.LoopHMinSet, -100);
  EXPECT_DOUBLE_EQ(back.Run.FieldAzim, std::numbers::pi / 4);
  EXPECT_EQ(back.TopShieldDist, 250.0);
  EXPECT_NEAR(back.ProjAngle, 0.5, 1e-14);

  // The replay starts again at the first frame.
  rich.ReplayFrame = 3;
  ASSERT_EQ(Read(Write(rich), back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.ReplayFrame, 1);
}

TEST_F(DesignFile, ParametricDesignKeepsCommaNamesAndSurfaces) {
  DesignFileData rich = test::RichDesign();
  test::AddRichSurfaces(rich);
  const std::string first = Write(rich);
  // In parametric-scan mode no recording section is written, and the
  // recording state says so.
  DesignFileData back;
  DesignReadResult r = Read(first, back);
  ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << r.error;
  EXPECT_EQ(back.Design.RecordingExists, 0);
  EXPECT_EQ(back.Run.ParamName, "Magnetization,M");
  EXPECT_EQ(back.Run.ParamUnits, "Pinning field, Hp");
  // Only M vs H of group 0 has a surface window; the other wanted plots
  // write a scan count of 0.
  ASSERT_EQ(back.Surfaces.size(), 1u);
  const SurfaceBlock& s = back.Surfaces.at({0, kPlotMvsH});
  EXPECT_EQ(s.xLabel, "H (kA/m)");
  EXPECT_EQ(s.yLabel, "M (kA/m)");
  EXPECT_EQ(s.zLabel, "M/Ms");
  EXPECT_EQ(s.Surface.NumScans(), 2);
  EXPECT_EQ(s.Surface.Scan(2)[2], (SurfacePoint{4.5f, 200, -0.75f}));

  // Applied, the blocks become surface windows, whose own redraw hook sees
  // the data read; writing again gives the same bytes.
  std::vector<std::pair<std::string, int16_t>> redrawn;
  SurfaceHooks.Created = [&](WinHandle h) {
    FindSurfaceWindow(h)->Surface.OnRefresh = [&redrawn, h] {
      const SurfaceWindowData* w = FindSurfaceWindow(h);
      redrawn.emplace_back(w->zLabel, w->Surface.NumScans());
    };
  };
  ApplyDesignFileData(back, true);
  SurfaceHooks = {};
  EXPECT_EQ(redrawn, (std::vector<std::pair<std::string, int16_t>>{{"M/Ms", 2}}));
  EXPECT_TRUE(SameBytes(Write(CaptureDesignFileData()), first));
}

// The swept element is kept as the settings dialog last set it: a group
// list index of -1, or an element deleted since, is a setting the program
// writes and must read back.
TEST_F(DesignFile, ParametricTargetOutsideTheDesignReadsBack) {
  for (auto [group, elem] : {std::pair<int16_t, int16_t>{0, 5}, {-1, 0}, {3, 0}}) {
    DesignFileData rich = test::RichDesign();
    rich.Run.ParamGroup = group, rich.Run.ParamElement = elem;
    const std::string first = Write(rich);
    DesignFileData back;
    DesignReadResult r = Read(first, back);
    ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << group << "," << elem << ": " << r.error;
    EXPECT_EQ(back.Run.ParamGroup, group);
    EXPECT_EQ(back.Run.ParamElement, elem);
    EXPECT_EQ(back.Design.Groups[1].Plots[kPlotHzVsDist].WinLeft, 120.0f * 16);
    EXPECT_TRUE(SameBytes(Write(back), first));
  }
}

TEST_F(DesignFile, EmptyDesignAndEmptyGroup) {
  DesignFileData d = CaptureDesignFileData();
  d.Design.NumGroups = 0;
  DesignFileData back;
  ASSERT_EQ(Read(Write(d), back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Design.NumGroups, 0);
  EXPECT_TRUE(back.Design.Groups.empty());

  d.Design.NumGroups = 1;
  d.Design.Groups.assign(1, GroupRec{});  // no legs held: written as leg 0 of InitMotionLeg
  NewGroup(d.Design.Groups[0]);
  d.Design.Groups[0].Legs.clear();
  ASSERT_EQ(Read(Write(d), back).outcome, DesignReadOutcome::kRead);
  ASSERT_EQ(back.Design.Groups.size(), 1u);
  EXPECT_EQ(back.Design.Groups[0].NumElems, 0);
  EXPECT_TRUE(back.Design.Groups[0].Elements.empty());
  ASSERT_EQ(back.Design.Groups[0].Legs.size(), 1u);
  EXPECT_EQ(back.Design.Groups[0].Legs[0].StepTime, 10.0);
}

TEST_F(DesignFile, WriterNeverWritesNonFiniteNumbersOrTextLineBreaks) {
  DesignFileData rich = test::RichDesign();
  rich.Design.Groups[0].Elements[0].Ms = std::numeric_limits<float>::quiet_NaN();
  rich.Design.Groups[0].Title = "Two\r\nlines";
  rich.Design.Desc = "A\nB";
  rich.Run.ParamName = "x\ny";
  const std::string bytes = Write(rich);
  EXPECT_EQ(bytes.find("nan"), std::string::npos);
  EXPECT_EQ(bytes.find("inf"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nTwo  lines\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nx y\r\n"), std::string::npos);
  DesignFileData back;
  ASSERT_EQ(Read(bytes, back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Design.Groups[0].Title, "Two  lines");
  EXPECT_EQ(back.Design.Groups[0].Elements[0].Ms, 0.0f);
}

TEST_F(DesignFile, PointCountsBeyondSixteenBitsFailTheWrite) {
  DesignFileData rich = test::RichDesign();
  rich.Run.ParamScanOn = 0;
  rich.Design.Groups[0].NumFieldPts = 40000;
  DesignWriteResult w = WriteDesignFile(rich);
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.error, "Overflow");
}

TEST_F(DesignFile, OlderVersionsReadAsTheyAre) {
  // Lines that versions -3 and -11 lack compared with -10: per group the
  // circuit type, the flags and bounds of plots 6-8 (-3 and -11), per element
  // the AMR ratio (-3), time-table columns 3-5 per row, and the unit flag (-3).
  DesignFileData rich = test::RichDesign();
  rich.Run.ParamScanOn = 0;
  const auto ten = test::LinesWithCr(Write(rich));
  DesignWriteResult three = WriteDesignFileAsVersion(rich, -3);
  DesignWriteResult eleven = WriteDesignFileAsVersion(rich, -11);
  const size_t groups = 2, elements = 4, timeRows = 8;
  EXPECT_EQ(ten.size() - test::LinesWithCr(three.bytes).size(),
            groups * (1 + 3 + 3 * 4) + elements + timeRows * 3 + 1);
  EXPECT_EQ(ten.size() - test::LinesWithCr(eleven.bytes).size(), groups * (3 + 3 * 4) + timeRows * 3);

  DesignFileData back;
  ASSERT_EQ(Read(three.bytes, back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.CGSUnits, 1);
  for (const auto& g : back.Design.Groups) {
    EXPECT_EQ(g.CircuitType, 0);
    EXPECT_EQ(g.Plots[kPlotMxVsTime].RecXMax, 0.0f);
    EXPECT_EQ(g.TimeTable(2, 1), 102.0f);
    EXPECT_EQ(g.TimeTable(3, 1), 0.0f);
    for (const auto& e : g.Elements) EXPECT_EQ(e.AmrRatio, 0.0f);
  }
  // The leg flag is taken from the file only from -20 on.
  DesignFileData flagged = rich;
  flagged.Design.Groups[0].Legs[0].Flag = 7;
  ASSERT_EQ(Read(Write(flagged), back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Design.Groups[0].Legs[0].Flag, 1);
  ASSERT_EQ(Read(WriteDesignFileAsVersion(flagged, -20).bytes, back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Design.Groups[0].Legs[0].Flag, 7);
  EXPECT_EQ(back.Design.Groups[0].Plots[kPlotMxVsTime].RecXMax, 0.0f);
  ASSERT_EQ(Read(WriteDesignFileAsVersion(flagged, -4).bytes, back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.CGSUnits, 1);
  EXPECT_EQ(back.Design.Groups[0].Plots[kPlotMxVsTime].RecXMax, 106.0f);
}

TEST_F(DesignFile, MarkersThatAreNotAcceptedAreWrongFormat) {
  for (const char* text : {"-5 \r\n", "abc\r\n", "99999\r\n", " 1.5E+300 \r\n", "Scan 1, N = 3\r\n"}) {
    DesignFileData back;
    DesignReadResult r = Read(text, back);
    EXPECT_EQ(r.outcome, DesignReadOutcome::kWrongFormat) << text;
  }
  DesignFileData back;
  EXPECT_EQ(Read("", back).outcome, DesignReadOutcome::kMainPartFailed);
  // "-10.4" rounds to -10.
  EXPECT_EQ(Read("-10.4\r\n", back).outcome, DesignReadOutcome::kMainPartFailed);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// Replaces line `n` (from 0) after the first line equal to `anchor`.
std::string ReplaceLineAfter(std::string bytes, std::string_view anchor, int n, std::string_view with) {
  size_t at = bytes.find("\r\n" + std::string(anchor) + "\r\n");
  EXPECT_NE(at, std::string::npos);
  at += 2;
  for (int k = 0; k <= n; ++k) at = bytes.find("\r\n", at) + 2;
  const size_t end = bytes.find("\r\n", at);
  return bytes.replace(at, end - at, with);
}

TEST_F(DesignFile, CountsIndicesAndRangesAreChecked) {
  DesignFileData base = test::RichDesign();
  base.Run.ParamScanOn = 0;
  // The values that stay read errors: no meaning is given to them, and the
  // code that uses them would index past its tables or mix up the solver.
  struct Case {
    const char* what;
    std::function<void(DesignFileData&)> spoil;
    const char* error;
  } cases[] = {
      {"frames", [](DesignFileData& d) { d.FrameLast = 4; }, "Inconsistent recording frames"},
      {"magnet type", [](DesignFileData& d) { d.Design.Groups[0].Elements[1].MagnetType = 4; },
       "Magnet type out of range"},
      {"current axis", [](DesignFileData& d) { d.Design.Groups[0].Elements[1].CurAxis = -1; },
       "Current axis out of range"},
      {"calculation method", [](DesignFileData& d) { d.Design.CalcMethod = 2; },
       "Calculation method out of range"},
  };
  for (const auto& c : cases) {
    DesignFileData d = base;
    c.spoil(d);
    DesignFileData back;
    DesignReadResult r = Read(Write(d), back);
    EXPECT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed) << c.what;
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.what << ": " << r.error;
    EXPECT_NE(r.error.find("(line "), std::string::npos) << c.what;
  }

  // Hand-spoiled counts: a negative last leg index, a negative or huge
  // element count, a frame count the file cannot hold.
  const std::string good = Write(base);
  const std::pair<std::string, const char*> spoiled[] = {
      {ReplaceLineAfter(good, "Group 1", 8, "-1 "), "Negative last leg index"},
      {ReplaceLineAfter(good, "Group 1", 8 + 3 * 7 + 17 + 17 * 4 + 1, "-2 "), "Negative count"},
      {ReplaceLineAfter(good, "Group 1", 8 + 3 * 7 + 17 + 17 * 4 + 1, " 30000 "), "Count larger"},
  };
  for (const auto& [bytes, error] : spoiled) {
    DesignFileData back;
    DesignReadResult r = Read(bytes, back);
    EXPECT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed) << error;
    EXPECT_EQ(r.error.rfind(error, 0), 0u) << r.error;
  }

  // A cached list whose source lies outside the design is dropped, to be
  // rebuilt at the next table update.
  DesignFileData d = base;
  d.Design.Groups[1].Elements[0].Interactions[1].SrcElem = 9;
  DesignFileData back;
  ASSERT_EQ(Read(Write(d), back).outcome, DesignReadOutcome::kRead);
  EXPECT_EQ(back.Design.Groups[1].Elements[0].NumInteractions, 0);
  EXPECT_EQ(back.Design.Groups[1].Elements[0].NumOverlaps, 0);
  EXPECT_EQ(back.GeometryChanged, -1);
  EXPECT_EQ(back.Design.Groups[0].Elements[0].NumInteractions, 2);
}

// A recording whose replay windows do not fit its tables (the program once
// wrote such files, after a replay emptied the tables): the design opens
// with its recording, each window put into the rows present, and it writes
// again to a file that reads back the same.
TEST_F(DesignFile, ReplayWindowsPastTheTablesAreFittedIntoThem) {
  DesignFileData d = test::RichDesign();
  d.Run.ParamScanOn = 0;
  GroupRec& emptied = d.Design.Groups[0];  // as a replay's plot set-up left it
  emptied.NumFieldPts = 0;
  emptied.FieldTable.Recreate(kFieldTableCols, 0);
  emptied.FieldFirst = 1, emptied.FieldLast = 3, emptied.FieldCursor = 3;
  GroupRec& past = d.Design.Groups[1];
  past.PosFirst = 5, past.PosLast = 3, past.PosCursor = 9;  // 2 rows held
  past.TimeFirst = -2, past.TimeLast = -1, past.TimeCursor = -4;
  DesignFileData back;
  DesignReadResult r = Read(Write(d), back);
  ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << r.error;
  EXPECT_EQ(back.Design.RecordingExists, 1);
  const GroupRec& g0 = back.Design.Groups[0];
  EXPECT_EQ(g0.NumFieldPts, 0);
  EXPECT_EQ(std::tuple(g0.FieldFirst, g0.FieldLast, g0.FieldCursor), std::tuple(1, 0, 1));  // empty
  EXPECT_EQ(g0.NumPosPts, 2);
  EXPECT_EQ(std::tuple(g0.PosFirst, g0.PosLast, g0.PosCursor),
            std::tuple(0, 2, 0));  // fitted already
  const GroupRec& g1 = back.Design.Groups[1];
  EXPECT_EQ(std::tuple(g1.PosFirst, g1.PosLast, g1.PosCursor), std::tuple(3, 2, 3));
  EXPECT_EQ(std::tuple(g1.TimeFirst, g1.TimeLast, g1.TimeCursor), std::tuple(0, 0, 0));
  EXPECT_EQ(std::tuple(back.FrameFirst, back.FrameLast, back.FrameCount), std::tuple(1, 3, 3));
  EXPECT_EQ(back.Design.Groups[1].Elements[0].Snapshots.size(), 4u);
  const std::string again = Write(back);
  DesignFileData third;
  ASSERT_EQ(Read(again, third).outcome, DesignReadOutcome::kRead);
  EXPECT_TRUE(SameBytes(Write(third), again));
}

// Values to which a meaning is given beyond the usual codes are read as
// they are, in every accepted version that carries them, and written back
// unchanged: the code that uses them interprets them (tests/app).
TEST_F(DesignFile, ValuesWithAMeaningAreKeptAsRead) {
  struct Case {
    const char* what;
    bool inVersionThree, inVersionFour;  // carried by -3 / -4 files
    std::function<int16_t&(DesignFileData&)> value;
    int16_t odd;
  } cases[] = {
      {"circuit type", false, true, [](DesignFileData& d) -> int16_t& { return d.Design.Groups[1].CircuitType; }, 2},
      {"units", false, false, [](DesignFileData& d) -> int16_t& { return d.CGSUnits; }, 2},
      {"iteration method", true, true, [](DesignFileData& d) -> int16_t& { return d.Design.IterMethod; }, 3},
      {"permeability mode", true, true,
       [](DesignFileData& d) -> int16_t& { return d.Design.Groups[1].Elements[1].PermMode; }, 5},
      {"exchange partner group", true, true,
       [](DesignFileData& d) -> int16_t& { return d.Design.Groups[0].Elements[0].XCouplings[1].PartnerGroup; }, 7},
      {"exchange partner element", true, true,
       [](DesignFileData& d) -> int16_t& { return d.Design.Groups[1].Elements[0].XCouplings[1].PartnerElem; }, -1},
      {"GMR partner element", true, true,
       [](DesignFileData& d) -> int16_t& { return d.Design.Groups[0].Elements[0].GCouplings[1].PartnerElem; }, 9},
      {"exchange plane", true, true,
       [](DesignFileData& d) -> int16_t& { return d.Design.Groups[0].Elements[0].XCouplings[1].Plane; }, 4},
      {"GMR plane", true, true,
       [](DesignFileData& d) -> int16_t& { return d.Design.Groups[1].Elements[0].GCouplings[1].Plane; }, -1},
      {"replay mode", true, true, [](DesignFileData& d) -> int16_t& { return d.Design.AutoManMode; }, 7},
      {"run method", true, true, [](DesignFileData& d) -> int16_t& { return d.Run.RunMethod; }, 6},
      {"parameter type", true, true, [](DesignFileData& d) -> int16_t& { return d.Run.ParamPlotType; }, 2},
      {"scan count", true, true, [](DesignFileData& d) -> int16_t& { return d.Run.ScanCount; }, -2},
  };
  for (const auto& c : cases) {
    for (int16_t version : {-3, -4, -10, -11, -20, -21, -22}) {
      DesignFileData d = test::RichDesign();  // parametric: carries the parameter type and scan count
      c.value(d) = c.odd;
      const DesignWriteResult w = WriteDesignFileAsVersion(d, version);
      ASSERT_TRUE(w.ok);
      DesignFileData back;
      DesignReadResult r = Read(w.bytes, back);
      ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << c.what << " in " << version << ": " << r.error;
      const bool carried = (version != -3 || c.inVersionThree) && (version > -3 || version < -4 || c.inVersionFour);
      if (carried) {
        EXPECT_EQ(c.value(back), c.odd) << c.what << " in " << version;
      }
      if (version == -10) {
        EXPECT_TRUE(SameBytes(Write(back), w.bytes)) << c.what;
      }
    }
  }

  // The fixture holds all of them at once in a file the program wrote.
  const std::string fixture = test::FixtureDesignText("accepted_values_v10.zel");
  DesignFileData back;
  DesignReadResult r = Read(fixture, back);
  ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << r.error;
  const GroupRec& g = back.Design.Groups[0];
  const ElemRec& e = g.Elements[0];
  EXPECT_EQ(g.CircuitType, 2);
  EXPECT_EQ(back.CGSUnits, 2);
  EXPECT_EQ(back.Design.IterMethod, 3);
  EXPECT_EQ(e.PermMode, 5);
  EXPECT_EQ(e.XCouplings[1].Plane, 4);
  EXPECT_EQ(e.XCouplings[2].PartnerGroup, 3);
  EXPECT_EQ(e.GCouplings[1].PartnerElem, 9);
  EXPECT_EQ(back.Design.AutoManMode, 7);
  EXPECT_EQ(back.Run.RunMethod, 6);
  EXPECT_EQ(back.Run.ParamPlotType, 2);
  EXPECT_EQ(back.Run.ScanCount, -2);
  EXPECT_TRUE(SameBytes(Write(back), fixture));
}

// A file saved in parametric-scan mode after a recorded run may say that a
// recording exists, though it holds none: it reads without one.  Otherwise
// a recording state that promises a missing section stays a read error.
TEST_F(DesignFile, ParametricFileSayingARecordingExistsReadsWithoutOne) {
  DesignFileData rich = test::RichDesign();  // parametric, with a surface
  test::AddRichSurfaces(rich);
  rich.Design.RecordingExists = 1;
  const std::string written = Write(rich);  // the recording state is written as 0
  auto sayingOne = [](std::string bytes) {
    size_t at = bytes.find("\r\n-20 \r\n");
    for (int k = 0; k < 4; ++k) at = bytes.rfind("\r\n", at - 1);
    EXPECT_EQ(bytes.substr(at, 7), "\r\n 0 \r\n");
    return bytes.replace(at, 7, "\r\n 1 \r\n");
  };
  DesignFileData back;
  back = CaptureDesignFileData();
  back.FrameCount = 5;
  DesignReadResult r = ReadDesignFile(sayingOne(written), back);
  ASSERT_EQ(r.outcome, DesignReadOutcome::kRead) << r.error;
  EXPECT_EQ(back.Design.RecordingExists, 0);
  EXPECT_EQ(back.FrameCount, 5);  // no recording section: kept
  EXPECT_EQ(back.Surfaces.size(), 1u);
  ApplyDesignFileData(back, true);
  EXPECT_TRUE(SameBytes(Write(CaptureDesignFileData()), written));

  rich.Run.ParamScanOn = 0;
  rich.Design.RecordingExists = 0;
  r = Read(sayingOne(Write(rich)), back);
  EXPECT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed);
}

// A file cut anywhere inside the sweep settings of section -22: every Loop
// value read has its entered copy (and the Loop angles the working field
// angles) with it; what the cut left out keeps its previous pair.
TEST_F(DesignFile, AFileCutInTheSweepSettingsKeepsTheLoopCopiesWithTheirValues) {
  DesignFileData rich = test::RichDesign();
  const std::string full = Write(rich);
  const size_t section = full.find("\r\n-22 \r\n") + 2;
  ASSERT_NE(section, std::string::npos + 2);
  size_t cut = section;
  for (int lines = 0; lines <= 10; ++lines) {  // the marker, Single, then the five Loop values
    cut = full.find("\r\n", cut) + 2;
    DesignFileData back = CaptureDesignFileData();
    RunSettings& before = back.Run;
    before.SweepPoints = before.LoopPointsSet = 6;
    before.LoopHMax = before.LoopHMaxSet = 7;
    before.LoopHMin = before.LoopHMinSet = -7;
    before.LoopPolarDegSet = 60, before.FieldPolar = std::numbers::pi * 60 / 180;
    before.LoopAzimDegSet = 120, before.FieldAzim = std::numbers::pi * 120 / 180;
    ASSERT_EQ(ReadDesignFile(std::string_view(full).substr(0, cut), back).outcome,
              DesignReadOutcome::kTrailingStopped);
    const RunSettings& r = back.Run;
    EXPECT_EQ(r.LoopPointsSet, r.SweepPoints) << lines;
    EXPECT_EQ(r.LoopHMaxSet, r.LoopHMax) << lines;
    EXPECT_EQ(r.LoopHMinSet, r.LoopHMin) << lines;
    EXPECT_EQ(r.FieldPolar, std::numbers::pi * r.LoopPolarDegSet / 180) << lines;
    EXPECT_EQ(r.FieldAzim, std::numbers::pi * r.LoopAzimDegSet / 180) << lines;
    EXPECT_EQ(r.LoopAzimDegSet, lines >= 8 ? 45.0 : 120.0)
        << lines;  // the 8th line after the marker
  }
}

// The reader's room checks take a value as one character and its line end:
// a compact file (LF line ends, one-digit numbers) with many legs reads.
TEST_F(DesignFile, CompactFileWithManyLegsReads) {
  std::string f = "-10\n1\n1\n1\n0\nD\n";
  for (int k = 0; k < 11; ++k) f += "0\n";      // shields, method, geometry, overlays
  f += "0\nG\n";                               // circuit type, title
  for (int k = 0; k < 8; ++k) f += "0\n";       // current, origins, modified
  f += "299\n";                                 // last leg index
  for (int k = 0; k < 300 * 7; ++k) f += "0\n";  // legs
  for (int k = 0; k < 17 + 17 * 4; ++k) f += "0\n";
  f += "0\n0\n0\n1\n0\n";                    // no elements, recording state, units
  DesignFileData back;
  DesignReadResult r = Read(f, back);
  ASSERT_EQ(r.outcome, DesignReadOutcome::kOlderLayout) << r.error;
  EXPECT_EQ(back.Design.Groups[0].Legs.size(), 300u);
}

// A hand-made version -3 file: one group with no elements and no
// recording, no unit flag, no trailing sections.
TEST_F(DesignFile, HandMadeVersionThreeFile) {
  std::string f = "-3\r\n1\r\n1\r\n1\r\n45\r\nOld design\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n";
  f += "Old group\r\n2.5\r\n";                                // title, common current (no circuit type)
  for (int k = 0; k < 6; ++k) f += "0\r\n";                   // origins
  f += "0\r\n0\r\n";                                          // modified, last leg 0
  f += "10\r\n90\r\n1.5\r\n3\r\n0\r\n10\r\n0\r\n";            // leg 0 (its flag read past)
  for (int k = 0; k < 14; ++k) f += k == 0 ? "1\r\n" : "0\r\n";  // flags of 14 plots
  for (int k = 0; k < 14 * 4; ++k) f += "-5\r\n";             // bounds of 14 plots
  f += "0\r\n";                                               // no elements
  f += "0\r\n0\r\n1\r\n";                                     // no recording, auto replay
  DesignFileData back;
  DesignReadResult r = Read(f, back);
  ASSERT_EQ(r.outcome, DesignReadOutcome::kOlderLayout) << r.error;
  EXPECT_EQ(back.Design.Desc, "Old design");
  EXPECT_EQ(back.CGSUnits, 1);
  EXPECT_EQ(back.GeometryChanged, 0);
  EXPECT_EQ(back.ShowArrows, 1);
  ASSERT_EQ(back.Design.NumGroups, 1);
  const GroupRec& g = back.Design.Groups[0];
  EXPECT_EQ(g.CircuitType, 0);
  EXPECT_EQ(g.CommonCurrent, 2.5f);
  EXPECT_EQ(g.Legs[0].Flag, 1);
  EXPECT_EQ(g.Legs[0].NumSteps, 3);
  EXPECT_EQ(g.Plots[kPlotMvsH].CurveOn, 1);
  EXPECT_EQ(g.Plots[kPlotMxVsTime].RecXMin, 0.0f);  // absent in -3
  EXPECT_EQ(g.Plots[kPlotHzVsDist].RecYMax, -5.0f);
  EXPECT_TRUE(g.Elements.empty());
  EXPECT_EQ(back.Design.AutoManMode, 1);
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

using test::FirstLines;
using test::FixtureDesignText;
using test::LinesWithCr;
using test::WithLine;

// Files whose counts disagree with what follows them are refused naming the
// line where the disagreement shows, never read shifted: a -21 section
// giving another last leg index than the group's, a surface block holding
// more or fewer scans or points than its counts say (read on, its points
// and the window layouts were taken for each other), and bytes after the
// last window layout.  Each of the three point counts of a recorded group
// is refused on its own line.
TEST_F(DesignFile, CountsThatDisagreeWithTheFileAreRefusedNamingTheirLine) {
  const std::string small = FixtureDesignText("small_v10.zel");
  const std::string parametric = FixtureDesignText("parametric_v10.zel");
  const struct {
    const char* what;
    std::string bytes;
    const char* error;  // the whole reason, with its line
  } cases[] = {
      // small_v10.zel: the group's last leg index is 2 (line 3498).
      {"smaller last leg index in -21", WithLine(small, 3498, " 0 "), "Leg count out of range (line 3498)"},
      {"larger last leg index in -21", WithLine(small, 3498, " 3 "), "Leg count out of range (line 3498)"},
      // Lines 3421 to 3423: the field, distance and time point counts.
      {"negative field point count", WithLine(small, 3421, "-1"), "Negative count (line 3421)"},
      {"negative distance point count", WithLine(small, 3422, "-1 "), "Negative count (line 3422)"},
      {"negative time point count", WithLine(small, 3423, "-1 "), "Negative count (line 3423)"},
      // parametric_v10.zel: the M vs H surface of 2 scans (line 3333) of 3
      // points each (lines 3338, 3342), then the GMR vs distance surface
      // with no scan (line 3346), then the window layouts (3347 to 3402).
      // One scan fewer: the second scan's count is read as the next block's
      // scan count, and its points as that block's texts.
      {"scan count 2 read as 1", WithLine(parametric, 3333, " 1 "),
       "Surface point expected: three numbers on one line (line 3350)"},
      {"scan count 0 read as 1", WithLine(parametric, 3346, " 1 "),
       "Surface point expected: three numbers on one line (line 3352)"},
      {"3 points read as 4", WithLine(parametric, 3338, " 4 "),
       "Surface point expected: three numbers on one line (line 3342)"},
      {"3 points read as 2", WithLine(parametric, 3338, " 2 "),
       "Count expected: one number on its line (line 3341)"},
      {"a point of two numbers", WithLine(parametric, 3340, " 3  100 "),
       "Surface point expected: three numbers on one line (line 3340)"},
      {"bytes after the last layout", small + " 0 \r\n", "Data after the last window layout (line 3596)"},
      {"a text after blank lines", parametric + "\r\n  \r\nabc", "Data after the last window layout (line 3405)"},
  };
  for (const auto& c : cases) {
    DesignFileData back;
    const DesignReadResult r = Read(c.bytes, back);
    EXPECT_EQ(r.outcome, DesignReadOutcome::kMainPartFailed) << c.what;
    EXPECT_EQ(r.error, c.error) << c.what;
  }

  // The intact fixtures, and a file with blanks and line ends after its last layout, read whole, and what they save reads back
  // and saves the same bytes.
  const auto savedAfterReading = [](const std::string& bytes) {
    DesignFileData back;
    const DesignReadResult r = Read(bytes, back);
    EXPECT_EQ(r.outcome, DesignReadOutcome::kRead) << r.error;
    ApplyDesignFileData(back, true);  // with its surface windows
    const std::string saved = Write(CaptureDesignFileData());
    CloseAllSurfaceWindows();
    return saved;
  };
  for (const std::string& bytes : {small, parametric}) {
    const std::string saved = savedAfterReading(bytes);
    EXPECT_TRUE(SameBytes(savedAfterReading(saved), saved));
  }
  EXPECT_NE(savedAfterReading(parametric).find("\r\nGroup1: M vs H, parametric\r\n"), std::string::npos);
  EXPECT_TRUE(SameBytes(savedAfterReading(small + " \r\n\t\r\n"), savedAfterReading(small)));
}

// The writer ends every line with CR LF: a last line without its line end
// is a cut line, and nothing is taken from it (a Single field of 12.5 cut
// to " 1" was read as 1); the file ends early there, its trailing part
// stopped with a notice naming that line.  Only the file's very last value
// may stand on such a line (an editor that dropped the final line end): it
// is read.
TEST_F(DesignFile, ALastLineWithoutItsLineEndIsACutLine) {
  const std::string small = FixtureDesignText("small_v10.zel");
  ASSERT_EQ(LinesWithCr(small)[3508], " 12.5 \r");  // line 3509: the Single field
  const DesignFileData base = CaptureDesignFileData();
  for (const char* cut : {" 1", " 12.5", " 12.5 "}) {
    DesignFileData back;
    const DesignReadResult r = Read(FirstLines(small, 3508) + cut, back);
    EXPECT_EQ(r.outcome, DesignReadOutcome::kTrailingStopped) << cut << ": " << r.error;
    EXPECT_EQ(back.Run.SingleHSet, base.Run.SingleHSet) << cut;
    EXPECT_EQ(back.Design.Groups[0].Legs[2].RampEnd, 3.25f) << cut;  // read before
  }
  // The main part cut in its last line: a failed opening, as a file that
  // ends there.
  DesignFileData back;
  EXPECT_EQ(Read(FirstLines(small, 3420) + " 3", back).outcome, DesignReadOutcome::kMainPartFailed);

  // The very last value without its line end reads: the design is whole.
  const std::string whole = small.substr(0, small.size() - 2);
  ASSERT_EQ(Read(whole, back).outcome, DesignReadOutcome::kRead);
  DesignFileData intact;
  ASSERT_EQ(Read(small, intact).outcome, DesignReadOutcome::kRead);
  EXPECT_TRUE(SameBytes(Write(back), Write(intact)));
  // So does the unit flag of a file without the trailing sections.
  const size_t unitLine = 3483;
  ASSERT_EQ(LinesWithCr(small)[unitLine], "-20 \r");
  const std::string older = FirstLines(small, unitLine);
  ASSERT_EQ(Read(older.substr(0, older.size() - 2), back).outcome, DesignReadOutcome::kOlderLayout);
  EXPECT_EQ(back.CGSUnits, 0);
}

}  // namespace
}  // namespace qv
