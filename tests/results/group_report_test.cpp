/*
 * Tests the text report of a group's calculated data and the command that saves it to a file.
 * ReportGroup builds one two-element group with field, motion and time tables. GoldenFiles
 * compares whole reports with stored golden files across unit systems, data types and the dynamic
 * flag, and KeyLines checks single lines of one of them. The SaveCalcDataCommand fixture resets
 * the program, appends two copies of the group to ProbDef and sets CurPlotGroup 1, which the tests
 * read as Groups[1]. SaveCalcData is then driven through a FakeHost that hands out queued save
 * names and records save requests, messages and beeps.
 */
#include "results/group_report.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "golden.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/result_file.h"
#include "results_fixtures.h"
#include "support/clean_program.h"
#include "support/fake_host.h"

namespace qv {
namespace {

using test::ExpectGolden;

// Every layer shares these dimensions and material values, so the two elements of ReportGroup
// differ only in what it sets after this call.
ElemRec Layer(const char* name, int16_t type) {
  ElemRec e = test::Prism(type, 800, 1, 0, 0);
  e.Name = name;
  e.Length = 1000;
  e.Width = 500;
  e.Thickness = 5;
  e.Resistivity = 75;
  e.PinPolar = 90;
  e.GyroRatio = 2;
  e.Damping = 0.01f;
  return e;
}

// Two elements: a free layer with exchange and GMR couplings (one GMR
// partner lies outside the group) and a pinned layer on its own circuit
// without couplings; two field points, one motion point, two time points.
GroupRec ReportGroup(bool couplings) {
  ElemRec free = Layer("Free layer", kMagnetic);
  free.AbsZ = 5;
  free.PinField = 10;
  free.AnisPolar = 90;
  free.AnisField = 5;
  free.GmrEnabled = -1;
  if (couplings) {
    XCouplingRec x;
    x.PartnerElem = 1;
    x.Field = 10;
    x.Plane = kPlaneXY;
    free.NumXC = 1;
    // Coupling arrays are indexed from 1, so after this resize slot 1 holds the first exchange
    // coupling, matching NumXC of 1.
    OneBasedResize(free.XCouplings, 1);
    free.XCouplings[1] = x;
    // The second GMR coupling, GCouplings[2], names element 9 in a group of two; KeyLines expects
    // it printed as "9 - ," with an empty name, in the Y-Z plane and with 0.25 shown as 25
    // percent.
    test::AddGmrCoupling(free, 1, 0.5f);
    test::AddGmrCoupling(free, 9, 0.25f);
    free.GCouplings[2].Plane = kPlaneYZ;
  }
  // The leading spaces do not reach the report: KeyLines finds the partner written as "1 - Pinned
  // layer".
  ElemRec pinned = Layer("  Pinned layer", kFixedMagnet);
  pinned.Mx = -1;
  // Off the common current and on an independent one, which gives this layer a circuit of its own.
  pinned.CurCommon = 0;
  pinned.CurIndependent = -1;
  pinned.Current = 2.5f;
  pinned.CurAxis = 1;

  GroupRec g = test::GroupOf({free, pinned});
  g.Title = "Spin valve";
  g.CommonCurrent = 1.5f;
  g.NumFieldPts = 2;
  // Cells are addressed (column, row) with rows from 1. Row 1 is checked by KeyLines as "400 0.5
  // 0.7957747 0 90": column 3, column 1, column 2 turned from 10 Oe into kA/m, the unset column 4,
  // then column 5.
  g.FieldTable.Recreate(kFieldTableCols, 2);
  g.FieldTable(1, 1) = 0.5f;
  g.FieldTable(2, 1) = 10;  // Oe: 0.7957747 kA/m
  g.FieldTable(3, 1) = 400;
  g.FieldTable(5, 1) = 90;
  // -125.66371 Oe is -10 kA/m, so the S.I. report of row 2 reads a whole number.
  g.FieldTable(2, 2) = -125.66371f;
  g.FieldTable(3, 2) = -800;
  g.FieldTable(4, 2) = 45;
  g.FieldTable(5, 2) = 90;
  g.NumPosPts = 1;
  g.PosTable.Recreate(kPosTableCols, 1);
  // Each position column c gets 1.5 * c (1.5, 3, 4.5, ...), so every column in the motion report
  // is distinct.
  for (int c = 1; c <= kPosTableCols; ++c) g.PosTable(c, 1) = static_cast<float>(c) * 1.5f;
  g.NumTimePts = 2;
  g.TimeTable.Recreate(kTimeTableCols, 2);
  g.TimeTable(1, 1) = 250;
  g.TimeTable(2, 1) = 123.25f;
  g.TimeTable(1, 2) = 1;
  g.TimeTable(2, 2) = -3;
  return g;
}

TEST(GroupReport, GoldenFiles) {
  struct Case {
    const char* file;
    bool couplings;
    int16_t dataType, cgs;
    bool dynamic;
  } cases[] = {
      {"report_si_field_static.dat", true, kReportField, 0, false},
      {"report_cgs_field_static.dat", true, kReportField, 1, false},
      {"report_si_motion_dynamic.dat", true, kReportMotion, 0, true},
      {"report_cgs_time_dynamic.dat", true, kReportTime, 1, true},
      {"report_si_time_nocouplings.dat", false, kReportTime, 0, false},
  };
  // A file that differs fails here unless QV_WRITE_GOLDEN is set, in which case it is rewritten
  // instead.
  for (const auto& c : cases)
    ExpectGolden(c.file, CalcReportText(ReportGroup(c.couplings), c.dataType, c.cgs, c.dynamic));
}

// Lines end in CR LF, and element numbering starts at 0.
TEST(GroupReport, KeyLines) {
  const std::string si = CalcReportText(ReportGroup(true), kReportField, 0, false);
  EXPECT_NE(si.find("\r\n---------- ELEMENT NUMBER  0 -------------\r\n"), std::string::npos);
  EXPECT_NE(si.find("\r\n\r\nEXCHANGE COUPLING :\r\n None\r\n"), std::string::npos);
  EXPECT_NE(si.find("\r\n\r\n\r\nGMR COUPLING :\r\n None\r\n"), std::string::npos);
  EXPECT_NE(si.find("\r\n 400           0.5           0.7957747     0             90 \r\n"),
            std::string::npos);
  // The partner outside the group: its index and an empty name.
  EXPECT_NE(si.find("Coupled to element \"9 - , in the Y-Z plane,\", by a ratio of 25 percent"),
            std::string::npos);
  EXPECT_NE(si.find("Coupled to element \"1 - Pinned layer, in the X-Y plane,\""),
            std::string::npos);
}

// With no elements the report has only its header and the column titles; cgs 1 selects the emu
// units.
TEST(GroupReport, EmptyGroupAndEmptyTable) {
  GroupRec g = test::GroupOf({});
  g.Title = "Empty";
  EXPECT_EQ(CalcReportText(g, kReportMotion, 1, false),
            "CALCULATIONS FOR GROUP: Empty\r\n"
            "Total number of elements in device =  0 \r\n"
            "\r\n"
            "MOTION SEQUENCE OUTPUT:\r\n"
            // An item of exactly one zone leaves the next in the zone after it.
            "Mx. (emu/cm^3)My. (emu/cm^3)Mz. (emu/cc)  GMR (a.u)     "
            "Distance (nm)\r\n");
}

class SaveCalcDataCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program state is reset before the groups are appended, so ProbDef holds exactly these
    // two.
    test::ResetProgram();
    dir = tmp.path();
    GroupRec g = ReportGroup(false);
    AppendGroup(ProbDef, g);
    AppendGroup(ProbDef, g);
    CurPlotGroup = 1;
    ReportDataType = kReportTime;
  }
  test::FakeHost fakeHost;
  test::TempDir tmp;
  std::filesystem::path dir;
};

// The saved file must equal the report of Groups[1] with the time type taken from ReportDataType,
// and the folder must hold only that file, so no temporary file is left.
TEST_F(SaveCalcDataCommand, WritesTheChosenGroupAndType) {
  const std::string path = (dir / "out.dat").string();
  fakeHost.saveNames.push_back(path);
  ASSERT_TRUE(SaveCalcData());
  EXPECT_EQ(test::ReadFileBytes(path),
            CalcReportText(ProbDef.Groups[1], kReportTime, CGSUnits, false));
  ASSERT_EQ(fakeHost.saveRequests.size(), 1u);
  EXPECT_EQ(fakeHost.saveRequests[0].title, "Save Calculated Data");
  EXPECT_EQ(fakeHost.saveRequests[0].defaultExt, "dat");
  EXPECT_EQ(fakeHost.saveRequests[0].filter,
            "Micromagnetics Results (*.dat)|*.dat|All Files (*.*)|*.*");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// A time-table value that is not a number is written as 0 and named (by
// its line) once the report is written.
TEST_F(SaveCalcDataCommand, AValueThatIsNotANumberIsWrittenAsZeroAndNamed) {
  // Row 1, column 2 of the time table is set to NaN before saving.
  ProbDef.Groups[1].TimeTable(2, 1) = std::numeric_limits<float>::quiet_NaN();
  const std::string path = (dir / "nan.dat").string();
  fakeHost.saveNames.push_back(path);
  ASSERT_TRUE(SaveCalcData());
  std::vector<NonFiniteNumber> nonFinite;
  EXPECT_EQ(test::ReadFileBytes(path),
            CalcReportText(ProbDef.Groups[1], kReportTime, CGSUnits, false, &nonFinite));
  ASSERT_EQ(nonFinite.size(), 1u);
  ASSERT_EQ(fakeHost.messages.size(), 1u);
  EXPECT_EQ(fakeHost.messages[0].text,
            "The data was saved, but one value was not a number and was written as 0:\nline " +
                std::to_string(nonFinite[0].line) + ", number " +
                std::to_string(nonFinite[0].item) + ": NaN");
  EXPECT_EQ(fakeHost.messages[0].title, "Warning");
}

TEST_F(SaveCalcDataCommand, CancelIsSilentAndNoGroupOnlyBeeps) {
  // With no queued save name the chooser returns as cancelled: false and no message.
  EXPECT_FALSE(SaveCalcData());  // the chooser is cancelled
  EXPECT_TRUE(fakeHost.messages.empty());
  // Index 2 lies past the two groups, so the command only beeps; the save request count stays at
  // the first one.
  CurPlotGroup = 2;
  EXPECT_FALSE(SaveCalcData());
  EXPECT_EQ(fakeHost.beeps, 1);
  EXPECT_EQ(fakeHost.saveRequests.size(), 1u);
}

TEST_F(SaveCalcDataCommand, AFailedSaveKeepsTheOldFileAndWarns) {
  // The target is a folder with content: the rename over it fails.
  const std::filesystem::path target = dir / "busy.dat";
  // A non-empty folder at the target path makes the final rename fail, so the inside folder must
  // survive.
  std::filesystem::create_directories(target / "inside");
  fakeHost.saveNames.push_back(target.string());
  EXPECT_FALSE(SaveCalcData());
  ASSERT_EQ(fakeHost.messages.size(), 1u);
  EXPECT_EQ(fakeHost.messages[0].text, "Error saving data");
  EXPECT_EQ(fakeHost.messages[0].title, "Warning");
  EXPECT_TRUE(std::filesystem::exists(target / "inside"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temp left

  // A folder that does not exist.
  fakeHost.saveNames.push_back((dir / "missing" / "x.dat").string());
  // A second failure adds a second message.
  EXPECT_FALSE(SaveCalcData());
  EXPECT_EQ(fakeHost.messages.size(), 2u);
}

TEST(ResultFile, ReplacesAnOldFileWhole) {
  test::TempDir tmp;
  const auto path = tmp / "qv_results_replace.dat";
  // The old contents are longer than the new ones, so any leftover bytes would show after the
  // replacement.
  std::ofstream(path, std::ios::binary) << "old contents that are longer";
  ASSERT_TRUE(WriteFileReplacing(path.string(), "new\r\n"));
  EXPECT_EQ(test::ReadFileBytes(path.string()), "new\r\n");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace qv
