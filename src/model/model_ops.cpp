/*
 * Sets up and edits the design's records: blank designs and groups, the start values of a new
 * element, and appending or replacing groups. Appending or replacing a group refills the group
 * list through the model hooks. Appending also clears the recording flag and disables the
 * animation buttons. NewGroup uses InitMotionLeg and InitPlotDesc for its blank leg and plots, and
 * ElementStartValues ends with ApplyInitialDirection, which derives Mx, My and Mz from the initial
 * angles while the element is still new. InitDesignOnLoad resets the program state and ProbDef
 * together.
 */
#include "model/model_ops.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "model/model_events.h"
#include "model/palette.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv {

namespace {

// Keeps a direction cosine to 4 decimals; -0 becomes 0.
float KeepFourDecimals(double c) {
  // Rounds to the nearest step of 0.0001, so 0.70710678 becomes 0.7071. A tiny negative value such
  // as -0.00001 rounds to -0, which adding 0.0f turns into +0.
  return static_cast<float>(std::nearbyint(c * 10000.0) / 10000.0) + 0.0f;
}

}  // namespace

bool IsGroupIndex(const ProbDefRec& design, int g) { return GroupAt(design, g) != nullptr; }

bool IsElementIndex(const GroupRec& group, int e) { return ElemAt(group, e) != nullptr; }

// NumGroups is 0 while Groups keeps one blank slot, the blank slot 0 of an empty design.
void NewProblem(ProbDefRec& design) {
  design.Dirty = 0;
  design.Desc = "(Untitled)";
  design.NumGroups = 0;
  design.CalcMethod = kCalcStatic;
  design.AutoManMode = 1;
  design.RecordingOn = 0;
  design.RecordingExists = 0;
  design.ScalesRestored = 0;
  design.IterMethod = 0;
  design.TimeStepNs = 0;
  design.MaxTimeNs = 0;
  design.DynConvTol = 0.01f;
  design.StatConvTol = 1.0f;
  design.DynMaxIter = 100;
  design.StatMaxIter = 100;
  design.Groups.assign(1, GroupRec{});
}

void NewGroup(GroupRec& group) {
  group.OriginX = group.OriginY = group.OriginZ = 0;
  group.StartX = group.StartY = group.StartZ = 0;
  group.Modified = 0;
  group.Title.clear();
  group.NumElems = 0;
  // Elements and Legs each keep one slot while NumElems is 0. Leg 0 then gets InitMotionLeg's
  // values rather than zeros, such as StepTime 10 and Flag 1.
  group.Elements.assign(1, ElemRec{});
  group.Legs.assign(1, MotionLegRec{});
  InitMotionLeg(group.Legs[0]);
  group.CommonCurrent = 0;
  group.StepDX = group.StepDY = group.StepDZ = 0;
  group.StepsLeft = 0;
  group.CurLeg = 0;
  group.LastLeg = 0;
  group.Distance = 0;
  for (PlotDesc& plot : group.Plots) InitPlotDesc(plot);

  // Every table, count, replay window, pending flag and frame list starts
  // over, so no count can point past a re-created table.
  group.FieldTable.Recreate(kFieldTableCols, 0);
  group.PosTable.Recreate(kPosTableCols, 0);
  group.TimeTable.Recreate(kTimeTableCols, 0);
  group.NumFieldPts = group.NumPosPts = group.NumTimePts = 0;
  group.FieldPtsShown = group.PosPtsShown = group.TimePtsShown = 0;
  group.FieldFirst = group.FieldLast = group.FieldCursor = 0;
  group.PosFirst = group.PosLast = group.PosCursor = 0;
  group.TimeFirst = group.TimeLast = group.TimeCursor = 0;
  group.FieldPending = group.PosPending = group.TimePending = 0;
  group.RecFrame = 0;
  group.Spare = 0;
  group.FrameFlags.clear();
}

void AppendGroup(ProbDefRec& design, GroupRec& group) {
  // A negative count is taken as 0. NumGroups is int16_t, so at 32767 groups a further append only
  // beeps.
  const int n = design.NumGroups < 0 ? 0 : design.NumGroups;
  if (n >= std::numeric_limits<int16_t>::max()) {
    host().Beep();
    return;
  }
  // Resizing to n + 1 drops any spare slots beyond the count. In an empty design the blank slot 0
  // is overwritten by the first group.
  design.Groups.resize(static_cast<std::size_t>(n) + 1);
  // The caller's record is passed by reference, so its Modified flag is cleared too, before the
  // copy is made.
  group.Modified = 0;
  design.Groups[static_cast<std::size_t>(n)] = group;
  design.NumGroups = static_cast<int16_t>(n + 1);
  NotifyGroupListChanged(design);
  // In clone mode, every exchange and GMR coupling of the new group's elements is pointed at group
  // n, the group just appended.
  if (GroupEditMode == kGroupEditClone) {
    RenumGrpGCoupling(design, n);
    RenumGrpXCoupling(design, n);
  }
  // The recording holds no frames for the new group.
  design.RecordingExists = 0;
  NotifyAnimationButtonsDisabled();
}

// An index with no group only beeps. Unlike AppendGroup, this leaves the recording flag and the
// animation buttons untouched.
void ReplaceGroup(ProbDefRec& design, GroupRec& group, int index) {
  GroupRec* slot = GroupAt(design, index);
  if (!slot) {
    host().Beep();
    return;
  }
  group.Modified = 0;
  *slot = group;
  NotifyGroupListChanged(design);
}

void InitMotionLeg(MotionLegRec& leg) {
  leg.Azim = 0;
  leg.Polar = 0;
  leg.Magnitude = 0;
  leg.NumSteps = 0;
  leg.Reserved = 0.0;
  leg.StepTime = 10.0;
  leg.Flag = 1;
  leg.RampOn = 0;
  leg.RampStart = 0;
  leg.RampEnd = 0;
}

void InitPlotDesc(PlotDesc& plot) {
  plot.CalcOn = 0;
  plot.CurveOn = 0;
  plot.PlotWin = kNoWindow;
  plot.WinLoaded = 0;
}

void ApplyCommonCurrent(GroupRec& group) {
  // Only elements with a nonzero CurCommon flag (-1 in a new element) take the group's common
  // current; the others keep their own.
  for (ElemRec& e : Elements(group))
    if (e.CurCommon != 0) e.Current = group.CommonCurrent;
}

namespace {

// Points every coupling of one list kind (exchange or GMR) of group g's
// elements at group g.
template <typename CountField, typename ListField>
void RenumGroupCouplings(ProbDefRec& design, int g, CountField count, ListField list) {
  GroupRec* group = GroupAt(design, g);
  if (!group) {
    host().Beep();
    return;
  }
  for (ElemRec& e : Elements(*group)) {
    auto& couplings = e.*list;
    // The loop covers only entries that are both counted and present. For example, NumXC 3 with a
    // vector of 3 slots gives 2, so k runs 1..2.
    const long usable = OneBasedHeld(e.*count, couplings);
    for (long k = 1; k <= usable; ++k) {
      couplings[static_cast<std::size_t>(k)].PartnerGroup = static_cast<int16_t>(g);
    }
  }
}

}  // namespace

void RenumGrpXCoupling(ProbDefRec& design, int g) {
  RenumGroupCouplings(design, g, &ElemRec::NumXC, &ElemRec::XCouplings);
}

void RenumGrpGCoupling(ProbDefRec& design, int g) {
  RenumGroupCouplings(design, g, &ElemRec::NumGC, &ElemRec::GCouplings);
}

// These overloads work on the program's ProbDef.
void RenumGrpXCoupling(int g) { RenumGrpXCoupling(ProbDef, g); }
void RenumGrpGCoupling(int g) { RenumGrpGCoupling(ProbDef, g); }

GroupRec& ClearPlotWinFlags(GroupRec& group) {
  for (PlotDesc& plot : group.Plots) plot.WinLoaded = 0;
  return group;
}

namespace {

// The projected y of one corner over the group's elements, the one `beats`
// prefers (ties keep the earlier element's); 0 for a group without elements.
template <class Beats>
float CornerExtent(const GroupRec& group, std::size_t corner, Beats beats) {
  const auto elements = Elements(group);
  if (elements.empty()) return 0;
  float v = elements[0].CornerY[corner];
  for (const ElemRec& e : elements)
    if (beats(e.CornerY[corner], v)) v = e.CornerY[corner];
  return v;
}

}  // namespace

// Takes the largest projected y of corner 6. With CornerY[6] values of 5, 9 and 9, the result is
// 9, taken from the second element.
float GrpExtentMax(const GroupRec& group) { return CornerExtent(group, 6, std::greater<float>()); }

// Takes the smallest projected y, using corner 3.
float GrpExtentMin(const GroupRec& group) { return CornerExtent(group, 3, std::less<float>()); }

int16_t TakeNextElementColour() {
  // Returns the counter modulo 16 and stores one more. A counter of 15 gives 15 and leaves 16,
  // which gives 0 on the next call.
  int c = NextElementColour % 16;
  if (c < 0) c += 16;  // a counter never goes negative; keep the palette index valid anyway
  NextElementColour = static_cast<int16_t>(c + 1);
  return static_cast<int16_t>(c);
}

ElemRec ElementStartValues() {
  ElemRec e;
  e.Length = e.Width = e.Thickness = 1000.0f;
  // A size of -10 can equal no positive edge length, so these never match the element's own sizes.
  e.PrevLength = e.PrevWidth = e.PrevThickness = -10.0f;
  e.Ms = 800.0f;
  e.Resistivity = 75.0f;
  e.GmrEnabled = -1;
  e.HDir1 = 1.0f;
  e.Material = "Permalloy";
  e.CurIndependent = 0;
  e.CurCommon = -1;
  e.CurAxis = 0;
  e.Damping = 0;
  e.GyroRatio = 2;
  // IsNew -1 lets the closing ApplyInitialDirection derive the direction from MagAzim 0 and
  // MagPolar 0, giving M = (0, 0, 1).
  e.IsNew = -1;
  e.MagAzim = 0;
  e.MagPolar = 0;
  e.PinPolar = 90.0f;
  e.MagnetType = kMagnetic;
  e.Hemisphere = 1;
  e.ArrowColor = PaletteColour(kPaletteLightRed);
  e.ArrowDensity = 2;
  e.AmrRatio = 0;
  e.Permeability = 0;
  e.PermMode = kPermNormal;
  ApplyInitialDirection(e);
  return e;
}

ElemRec NewElement(const GroupRec& group) {
  ElemRec e = ElementStartValues();
  // Names count on from the current element total: a group with 2 elements gives "Unnamed 3". A
  // negative count is taken as 0.
  e.Name = "Unnamed " + std::to_string((group.NumElems > 0 ? group.NumElems : 0) + 1);
  // Each call consumes the next palette colour and advances the counter.
  e.OutlineColor = PaletteColour(TakeNextElementColour());
  return e;
}

FixedText<50> CloneElementName(const ElemRec& src) {
  // FixedText cuts the result to 50 characters, so a long source name loses its end.
  return FixedText<50>("Copy of " + src.Name.str());
}

void ApplyInitialDirection(ElemRec& element) {
  if (element.IsNew == -1) {
    // Pi goes through float, so the angles use its single-precision value. MagAzim 90 with
    // MagPolar 90 leaves tiny cosines that round to 0, giving (0, 1, 0).
    const double pi = static_cast<double>(static_cast<float>(4.0 * std::atan(1.0)));
    const double a = static_cast<double>(element.MagAzim) * pi / 180.0;
    const double p = static_cast<double>(element.MagPolar) * pi / 180.0;
    element.Mx = KeepFourDecimals(std::sin(p) * std::cos(a));
    element.My = KeepFourDecimals(std::sin(p) * std::sin(a));
    element.Mz = KeepFourDecimals(std::cos(p));
  }
  // This runs whatever IsNew holds, so an accepted nonmagnetic element is zeroed as well.
  if (element.MagnetType == kNonmagnetic) {
    element.Mx = element.My = element.Mz = 0;
  }
}

void InitDesignOnLoad() {
  DesignPath.clear();
  TopShieldOn = 0;
  BottomShieldOn = 0;
  NextElementColour = 1;
  // NewProblem has just set CalcMethod to kCalcStatic, so SetCalcMethod receives that value. The
  // colour counter restarts at 1.
  NewProblem(ProbDef);
  SetCalcMethod(ProbDef.CalcMethod);
  ShowArrows = 1;
  GeometryChanged = -1;
}

}  // namespace qv
