/*
 * Sets every program-wide value (the problem and its copy, the group being edited, unit constants,
 * display switches, shield settings, plot state, run settings and model hooks) to something other
 * than its start value, then checks that test::ResetProgram puts each one back. The first call to
 * test::ResetProgram clears whatever earlier tests left, so the second call has only this test's
 * changes to undo.
 */
#include <gtest/gtest.h>

#include "model/model_events.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "support/clean_program.h"

namespace qv {
namespace {

TEST(ResetProgram, PutsEveryProgramWideValueBack) {
  test::ResetProgram();
  GroupRec g;
  NewGroup(g);
  GroupEditMode = kGroupEditNew;
  AppendGroup(ProbDef, g);
  OneBasedResize(ProbDef.FrameFields, 3);
  ProbDefCopy = ProbDef;
  EditGroup = g;
  CurGroup = 3;
  GroupEditMode = kGroupEditClone;
  Pi = 3;
  OePerKAm = KAmPerOe = HToOe = 1;
  CGSUnits = PrevCGSUnits = 1;
  DesignPath = "x.zel";
  ShowArrows = 0;
  ShowCircuits = ShowPinning = ShowAniso = ShowAxes = 1;
  GeometryChanged = 0;
  NextElementColour = 9;
  TopShieldOn = BottomShieldOn = -1;
  TopShieldDist = 5.0;
  BottomShieldDist = 6.0;
  CurPlotGroup = CurPlotTable = 2;
  CurPlotTitle = "t";
  CurPlotXCol = CurPlotYCol = CurPlotCount = 4;
  CurPlotXMin = CurPlotYMin = CurPlotXMax = CurPlotYMax = 1;
  CurSurfaceForm = 17;
  PlotsReinitPending = -1;
  ReportDataType = 2;
  qv::Run.LoopPointsSet = 99;
  RunState = kRunning;
  int hookCalls = 0;
  // The lambda captures hookCalls by reference, so any later call through the hook that the reset
  // leaves in place would raise the count checked at the end.
  ModelHooks.DisableAnimationButtons = [&] { ++hookCalls; };

  test::ResetProgram();

  // The expected problem comes from NewProblem rather than a hand-made list, so the test follows
  // whatever NewProblem sets, and the three frame fields added above must be gone.
  ProbDefRec fresh;
  NewProblem(fresh);
  EXPECT_EQ(ProbDef, fresh);  // also: the frame fields are gone
  EXPECT_EQ(ProbDefCopy, ProbDefRec{});
  EXPECT_EQ(EditGroup, GroupRec{});
  EXPECT_EQ(CurGroup, 0);
  EXPECT_EQ(GroupEditMode, 0);
  EXPECT_DOUBLE_EQ(Pi, 3.14159265358979323846);
  // 4 pi and 1/(4 pi) rounded to float; after the reset HToOe must equal the SI factor because
  // CGSUnits is back to 0.
  EXPECT_EQ(OePerKAm, 12.566371f);
  EXPECT_EQ(KAmPerOe, 0.07957747f);
  EXPECT_EQ(HToOe, OePerKAm);
  EXPECT_EQ(CGSUnits, 0);
  EXPECT_EQ(PrevCGSUnits, 0);
  EXPECT_EQ(DesignPath, "");
  EXPECT_EQ(ShowArrows, 1);
  for (int16_t v : {ShowCircuits, ShowPinning, ShowAniso, ShowAxes}) EXPECT_EQ(v, 0);
  EXPECT_EQ(GeometryChanged, -1);
  EXPECT_EQ(NextElementColour, 1);
  EXPECT_EQ(TopShieldOn, 0);
  EXPECT_EQ(BottomShieldOn, 0);
  // The shield distances are optionals; a reset leaves them unset, not 0.
  EXPECT_FALSE(TopShieldDist.has_value());
  EXPECT_FALSE(BottomShieldDist.has_value());
  EXPECT_EQ(CurPlotGroup, 0);
  EXPECT_EQ(CurPlotTable, 0);
  EXPECT_EQ(CurPlotTitle, "");
  for (int32_t v : {CurPlotXCol, CurPlotYCol, CurPlotCount}) EXPECT_EQ(v, 0);
  for (float v : {CurPlotXMin, CurPlotYMin, CurPlotXMax, CurPlotYMax}) EXPECT_EQ(v, 0);
  EXPECT_EQ(CurSurfaceForm, kNoWindow);
  EXPECT_EQ(PlotsReinitPending, 0);
  EXPECT_EQ(ReportDataType, 0);
  // Run settings go back to their defaults rather than to zero, so 99 must become 10.
  EXPECT_EQ(qv::Run.LoopPointsSet, 10);
  EXPECT_EQ(RunState, kIdle);
  NotifyAnimationButtonsDisabled();
  EXPECT_EQ(hookCalls, 0);  // the hooks are unset again
}

}  // namespace
}  // namespace qv
