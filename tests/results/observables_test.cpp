/*
 * Tests the group quantities (average magnetization, magnetization along the field direction, GMR,
 * AMR and the averaged summed field) and the writers that store them in the current row of the
 * field, position and time tables. The first test runs a table of cases, each building a fresh
 * group and comparing one quantity within 1e-5. The ObservableCells fixture resets the program
 * because the writers read the field angles and magnitude from qv::Run. In those tests a pending
 * flag of -1 followed by a Record*Point call makes row 1 current, and CalcPlotKind then fills the
 * column that belongs to a plot kind.
 */
#include "results/observables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "model/run_settings.h"
#include "results/result_tables.h"
#include "results_fixtures.h"
#include "support/clean_program.h"

namespace qv {
namespace {

using test::AddGmrCoupling;
using test::GroupOf;
using test::Prism;

// One case: make builds the group anew each time, quantity reads a float from it, and name labels
// a failure.
struct ObservableCase {
  std::string name;
  std::function<GroupRec()> make;
  std::function<float(const GroupRec&)> quantity;
  float expected;
};

float AvgMx(const GroupRec& g) { return AverageMagnetization(g).Mx; }
float MAlongX(const GroupRec& g) {
  // Polar pi/2 with azimuth 0 points the field along +x. For the first two cases that gives the
  // same 400 as <Mx>: 800 * 1 averaged over two equal volumes with a 0 partner.
  return MagnetizationAlongField(g, std::numbers::pi / 2, 0.0);
}

// Two in-circuit Magnetic elements coupled to each other with factor c.
GroupRec CoupledPair(float mx1, float c) {
  ElemRec a = Prism(kMagnetic, 800, 1, 0, 0);
  ElemRec b = Prism(kMagnetic, 800, mx1, 0, 0);
  AddGmrCoupling(a, 1, c);
  AddGmrCoupling(b, 0, c);
  GroupRec g = GroupOf({a, b});
  g.CircuitType = kCircuitSerial;
  return g;
}

TEST(Observables, CasesOfTheGroupQuantities) {
  const ObservableCase cases[] = {
      {"magnetic plus equal nonmagnetic: <Mx>",
       [] { return GroupOf({Prism(kMagnetic, 800, 1, 0, 0), Prism(kNonmagnetic, 800, 0, 0, 0)}); },
       AvgMx, 400.0f},
      {"magnetic plus equal nonmagnetic: M along +x",
       [] { return GroupOf({Prism(kMagnetic, 800, 1, 0, 0), Prism(kNonmagnetic, 800, 0, 0, 0)}); },
       MAlongX, 400.0f},
      {"soft magnet uses SoftMs",
       [] {
         ElemRec e = Prism(kSoftMagnet, 800, 0, 1, 0);
         e.SoftMs = 500;
         return GroupOf({e});
       },
       [](const GroupRec& g) { return AverageMagnetization(g).My; }, 500.0f},
      {"serial pair parallel: GMR 0", [] { return CoupledPair(1, 0.5f); }, GroupGmr, 0.0f},
      {"serial pair antiparallel: GMR 2c/(2c+1)", [] { return CoupledPair(-1, 0.5f); }, GroupGmr,
       0.5f},
      {"partner off the circuit is skipped",
       [] {
         // The third element is off the common current, so the coupling from element 0 to it adds
         // nothing and GMR stays at the pair's 0.5.
         GroupRec g = CoupledPair(-1, 0.5f);
         ElemRec off = Prism(kMagnetic, 800, -1, 0, 0);
         off.CurCommon = 0;
         g.Elements.push_back(off);
         g.NumElems = 3;
         AddGmrCoupling(g.Elements[0], 2, 0.5f);
         return g;
       },
       GroupGmr, 0.5f},
      {"partner outside the group is skipped",
       [] {
         GroupRec g = CoupledPair(-1, 0.5f);
         // Indexes 7 and -1 lie outside the two-element group and are skipped.
         AddGmrCoupling(g.Elements[0], 7, 0.5f);
         AddGmrCoupling(g.Elements[0], -1, 0.5f);
         return g;
       },
       GroupGmr, 0.5f},
      {"AMR 2 % along the current", [] {
         // AmrRatio 2 means 2 %: M along the current gives 0, and M across it gives 0.02 / 0.98.
         ElemRec e = Prism(kMagnetic, 800, 1, 0, 0);
         e.AmrRatio = 2;
         return GroupOf({e});
       },
       GroupAmr, 0.0f},
      {"AMR 2 % across the current", [] {
         ElemRec e = Prism(kMagnetic, 800, 0, 1, 0);
         e.AmrRatio = 2;
         return GroupOf({e});
       },
       GroupAmr, 0.02f / 0.98f},
      {"fixed magnet counts for AMR", [] {
         ElemRec e = Prism(kFixedMagnet, 800, 0, 0, 1);
         e.AmrRatio = 2;
         return GroupOf({e});
       },
       GroupAmr, 0.02f / 0.98f},
      {"fixed magnet counts for the averages",
       [] { return GroupOf({Prism(kFixedMagnet, 800, 1, 0, 0)}); }, AvgMx, 800.0f},
      {"fixed magnets give no GMR", [] {
         GroupRec g = CoupledPair(-1, 0.5f);
         g.Elements[0].MagnetType = kFixedMagnet;
         g.Elements[1].MagnetType = kFixedMagnet;
         return g;
       },
       GroupGmr, 0.0f},
      {"zero total volume: <Mx> 0", [] {
         // A zero length makes the total volume 0; the average is then 0 rather than a division by
         // zero.
         ElemRec e = Prism(kMagnetic, 800, 1, 0, 0);
         e.Length = 0;
         return GroupOf({e});
       },
       AvgMx, 0.0f},
      {"zero total volume: M_H 0", [] {
         ElemRec e = Prism(kMagnetic, 800, 1, 0, 0);
         e.Thickness = 0;
         return GroupOf({e});
       },
       MAlongX, 0.0f},
      {"no elements: GMR and AMR 0", [] { return GroupOf({}); },
       [](const GroupRec& g) { return GroupGmr(g) + GroupAmr(g); }, 0.0f},
      {"summed field averages every element", [] {
         // Both elements count even though b has a zero second argument: (30 + 10) / 2 = 20, with
         // index 2 selecting the z sums.
         ElemRec a = Prism(kMagnetic, 800, 1, 0, 0);
         ElemRec b = Prism(kNonmagnetic, 0, 0, 0, 0);
         a.HSumZ = 30;
         b.HSumZ = 10;
         return GroupOf({a, b});
       },
       [](const GroupRec& g) { return AverageSummedField(g, 2); }, 20.0f},
  };
  for (const auto& c : cases) {
    const GroupRec g = c.make();
    EXPECT_NEAR(c.quantity(g), c.expected, 1e-5f) << c.name;
  }
}

TEST(Observables, AmrAxisOutsideRangeAddsOnlyTheMinimum) {
  ElemRec e = Prism(kMagnetic, 800, 1, 0, 0);
  e.AmrRatio = 2;
  // CurAxis 5 is no axis, so R stays 0 while the minimum 0.98 is still added, giving (0 - 0.98) /
  // 0.98 = -1.
  e.CurAxis = 5;
  // R = 0, R_min = 0.98.
  EXPECT_NEAR(GroupAmr(GroupOf({e})), (0.0f - 0.98f) / 0.98f, 1e-6f);
}

TEST(Observables, MAlongFieldUsesTheAngleFactorsAtSinglePrecision) {
  // sin 1 degree rounded to float before the product: 13.9619246, where a
  // product in double would give 13.9619255.
  const double polar = std::numbers::pi / 180;
  const GroupRec g = GroupOf({Prism(kMagnetic, 800, 1, 0, 0)});
  // EXPECT_EQ and EXPECT_NE compare exactly here, since the two results differ only in the last
  // float digits.
  EXPECT_EQ(MagnetizationAlongField(g, polar, 0.0),
            static_cast<float>(std::sin(polar)) * 800.0f);
  EXPECT_NE(MagnetizationAlongField(g, polar, 0.0),
            static_cast<float>(std::sin(polar) * 800.0));
}

class ObservableCells : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetProgram(); }
};

TEST_F(ObservableCells, WriteTheCurrentRowOfTheirColumn) {
  GroupRec g = GroupOf({Prism(kMagnetic, 800, 1, 0, 0), Prism(kNonmagnetic, 800, 0, 0, 0)});
  qv::Run.FieldPolar = std::numbers::pi / 2;
  qv::Run.FieldAzim = 0;
  qv::Run.FieldMag = 12.5;
  g.FieldPending = -1;
  // With FieldPending -1 this makes row 1 current. CalcMvsH writes 400 into column 3, the azimuth
  // goes in as 0 degrees and the polar pi/2 as 90, and FieldMag lands in column 7; row 0 stays 0.
  RecordFieldPoint(g);
  CalcMvsH(g);
  StoreFieldAzim(g);
  StoreFieldPolar(g);
  EXPECT_FLOAT_EQ(g.FieldTable(3, 1), 400.0f);
  EXPECT_FLOAT_EQ(g.FieldTable(4, 1), 0.0f);
  EXPECT_FLOAT_EQ(g.FieldTable(5, 1), 90.0f);
  EXPECT_FLOAT_EQ(g.FieldTable(7, 1), 12.5f);
  EXPECT_FLOAT_EQ(g.FieldTable(3, 0), 0.0f);

  g.PosPending = -1;
  RecordPosPoint(g);
  CalcPlotKind(g, kPlotMxVsDist);
  EXPECT_FLOAT_EQ(g.PosTable(4, 1), 400.0f);
}

TEST_F(ObservableCells, EachKindWritesItsQuantityIntoItsYColumn) {
  // a has the unit direction (0.48, 0.6, 0.64) and b has (-0.6, 0.8, 0); b's summed fields are 0,
  // so the averaged Hx, Hy and Hz are 10/2, 20/2 and 30/2.
  ElemRec a = Prism(kMagnetic, 800, 0.48f, 0.6f, 0.64f);
  a.AmrRatio = 10;
  a.HSumX = 10;
  a.HSumY = 20;
  a.HSumZ = 30;
  ElemRec b = Prism(kMagnetic, 800, -0.6f, 0.8f, 0);
  AddGmrCoupling(a, 1, 0.5f);
  AddGmrCoupling(b, 0, 0.5f);
  GroupRec g = GroupOf({a, b});
  qv::Run.FieldPolar = std::numbers::pi / 2;
  qv::Run.FieldAzim = 0;
  g.FieldPending = g.PosPending = g.TimePending = -1;
  RecordFieldPoint(g);
  RecordPosPoint(g);
  // The time point is recorded at time 1.0 into row 1 of the time table.
  RecordTimePointAt(g, 1.0f);
  const AveragedM m = AverageMagnetization(g);
  struct Case {
    int kind;
    const ResultTable& table;
    int32_t col;
    float expected;
  };
  const Case cases[] = {
      {kPlotMvsH, g.FieldTable, 3, MAlongX(g)},
      {kPlotGmrVsH, g.FieldTable, 1, GroupGmr(g)},
      {kPlotAmrVsH, g.FieldTable, 6, GroupAmr(g)},
      {kPlotMvsTime, g.TimeTable, 2, MAlongX(g)},
      {kPlotMxVsTime, g.TimeTable, 3, m.Mx},
      {kPlotMyVsTime, g.TimeTable, 4, m.My},
      {kPlotMzVsTime, g.TimeTable, 5, m.Mz},
      {kPlotMxVsDist, g.PosTable, 4, m.Mx},
      {kPlotMyVsDist, g.PosTable, 5, m.My},
      {kPlotMzVsDist, g.PosTable, 6, m.Mz},
      {kPlotGmrVsDist, g.PosTable, 2, GroupGmr(g)},
      {kPlotAmrVsDist, g.PosTable, 3, GroupAmr(g)},
      {kPlotHxVsDist, g.PosTable, 7, 5.0f},
      {kPlotHyVsDist, g.PosTable, 8, 10.0f},
      {kPlotHzVsDist, g.PosTable, 9, 15.0f},
  };
  // All kinds are written before any is checked, so a kind that overwrote another's cell would
  // fail the check of the other.
  for (const Case& c : cases) CalcPlotKind(g, c.kind);
  for (const Case& c : cases) {
    // A zero expectation could not tell a written cell from an untouched one.
    EXPECT_NE(c.expected, 0.0f) << c.kind;  // every value tells its cell apart
    EXPECT_EQ(c.table(c.col, 1), c.expected) << c.kind;
  }
}

TEST_F(ObservableCells, NoCurrentRowLeavesTheTableAlone) {
  GroupRec g = GroupOf({Prism(kMagnetic, 800, 1, 0, 0)});
  const ResultTable before = g.FieldTable;
  CalcMvsH(g);  // NumFieldPts 0: row 0 is never filled
  // A count of 5 names a row the table does not have; the write must be skipped, leaving the table
  // equal to the copy.
  g.NumFieldPts = 5;  // a count past the table's rows
  CalcPlotKind(g, kPlotGmrVsH);
  EXPECT_EQ(g.FieldTable, before);
}

TEST_F(ObservableCells, AnglePlotsComputeMvsHWhenItIsNotWanted) {
  // M points along +y, as does the field at polar and azimuth pi/2, giving 800 up to the rounding
  // of the angle factors.
  GroupRec g = GroupOf({Prism(kMagnetic, 800, 0, 1, 0)});
  qv::Run.FieldPolar = std::numbers::pi / 2;
  qv::Run.FieldAzim = std::numbers::pi / 2;
  g.FieldPending = -1;
  RecordFieldPoint(g);
  CalcMvsHForAnglePlots(g);
  EXPECT_NEAR(g.FieldTable(3, 1), 800.0f, 1e-3f);

  // With M vs H wanted its own point procedure fills the column; the angle
  // plots leave it alone.
  g.Plots[kPlotMvsH].CurveOn = 1;
  g.FieldTable(3, 1) = 1.0f;
  CalcMvsHForAnglePlots(g);
  EXPECT_FLOAT_EQ(g.FieldTable(3, 1), 1.0f);
}

}  // namespace
}  // namespace qv
