#include "run/device_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/design_access.h"
#include "engine/device_preprocess.h"
#include "engine/run_control.h"
#include "engine/sim_time.h"
#include "engine/table_update.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_drivers.h"
#include "run/frame_recording.h"
#include "run/run_hooks.h"
#include "ui/host.h"

namespace qv {

namespace {

// The group's current leg, or nullptr when its legs are finished (or the
// counters point past the leg array).
MotionLegRec* CurrentLeg(GroupRec& gr) {
  if (gr.CurLeg < 0 || gr.CurLeg > gr.LastLeg) return nullptr;
  if (gr.CurLeg >= static_cast<int32_t>(gr.Legs.size())) return nullptr;
  return &gr.Legs[static_cast<std::size_t>(gr.CurLeg)];
}

struct Step {
  float dx = 0, dy = 0, dz = 0;
};

// Magnitude·scale·u of a leg, each component rounded to single precision.
Step LegStep(const MotionLegRec& leg, double scale) {
  const double p = static_cast<double>(leg.Polar) * Pi / 180.0;
  const double a = static_cast<double>(leg.Azim) * Pi / 180.0;
  const double m = static_cast<double>(leg.Magnitude) * scale;
  return {static_cast<float>(m * std::sin(p) * std::cos(a)), static_cast<float>(m * std::sin(p) * std::sin(a)),
          static_cast<float>(m * std::cos(p))};
}

// The group and its elements move by d; the step fields hold d.
void Displace(GroupRec& gr, const Step& d) {
  gr.StepDX = d.dx;
  gr.StepDY = d.dy;
  gr.StepDZ = d.dz;
  gr.OriginX += d.dx;
  gr.OriginY += d.dy;
  gr.OriginZ += d.dz;
  for (ElemRec& e : gr.Elements) {
    e.AbsX += d.dx;
    e.AbsY += d.dy;
    e.AbsZ += d.dz;
  }
}

// Whether group gr can move by d and add distance (nm) to its distance in
// its 32-bit floats.  A step that would leave a position or the distance
// no finite number (a leg magnitude or step time out of range) ends the
// run instead (HaltRun), and the group stays where it is.
bool StepFits(const GroupRec& gr, const Step& d, float distance) {
  bool fits = std::isfinite(gr.OriginX + d.dx) && std::isfinite(gr.OriginY + d.dy) &&
              std::isfinite(gr.OriginZ + d.dz) && std::isfinite(gr.Distance + distance);
  for (const ElemRec& e : gr.Elements) {
    fits = fits && std::isfinite(e.AbsX + d.dx) && std::isfinite(e.AbsY + d.dy) &&
           std::isfinite(e.AbsZ + d.dz);
  }
  if (!fits) {
    HaltRun(kHaltRangeStatus,
            "The motion of group \"" + gr.Title +
                "\" is out of the range of the calculation (not a finite "
                "number). The run was stopped; the group keeps its last position.");
  }
  return fits;
}

// On to the next leg: CurLeg + 1 and, when one is left, its steps and no
// step displacement yet.
void NextLeg(GroupRec& gr) {
  gr.CurLeg += 1;
  if (gr.CurLeg <= gr.LastLeg) {
    const MotionLegRec* leg = CurrentLeg(gr);
    gr.StepsLeft = leg ? leg->NumSteps : 0;
    gr.StepDX = gr.StepDY = gr.StepDZ = 0;
  }
}

// The common-current ramp after a step within a leg of which steps remain.
void ApplyRamp(GroupRec& gr, const MotionLegRec& leg) {
  if (leg.RampOn == 0 || leg.NumSteps == 0) return;
  const float n = static_cast<float>(leg.NumSteps);
  const float slope = (leg.RampEnd - leg.RampStart) / n;
  gr.CommonCurrent = leg.RampStart + slope * static_cast<float>(leg.NumSteps - gr.StepsLeft);
  ApplyCommonCurrent(gr);
}

// A leg's step time can time steps only when it rounds to a whole ns.
bool TimedLeg(const MotionLegRec& leg) { return std::nearbyint(leg.StepTime) != 0; }

// In a static calculation, some group has not finished its legs.  Every
// static step uses up a step or a leg, so the motion tail still ends.
bool StaticLegsLeft() {
  if (DynamicCalc != 0) return false;
  for (int32_t g = 0; g < GroupCount(); ++g) {
    if (CurrentLeg(ProbDef.Groups[static_cast<std::size_t>(g)]) != nullptr) return true;
  }
  return false;
}

}  // namespace

int16_t MoveGroupStatic(int32_t g) {
  GroupRec* gr = GroupAt(ProbDef, g);
  if (!gr) return 0;
  MotionLegRec* leg = CurrentLeg(*gr);
  if (!leg) return 0;
  Step d = LegStep(*leg, 1.0);
  // A refused step still counts as one, so that the motion tail goes on to
  // the solve and its stop test.
  const bool fits = StepFits(*gr, d, std::fabs(leg->Magnitude));
  if (fits) {
    Displace(*gr, d);
    gr->Distance += std::fabs(leg->Magnitude);
  } else {
    d = {};
  }
  const bool counted = gr->StepsLeft > 0 || !fits;
  if (counted) {
    gr->PosPending = -1;
    GeometryChanged = -1;
  }
  // A step without a distance point (a leg of 0 steps) still moves the
  // elements: the position tables must follow.
  const bool displaced = d.dx != 0 || d.dy != 0 || d.dz != 0;
  if (displaced) GeometryChanged = -1;
  gr->StepsLeft -= 1;
  if (gr->StepsLeft < 1) NextLeg(*gr);
  // A leg of 0 steps that displaces nothing (the default leg 0) only passes
  // on to the next leg: nothing moved.
  return counted || displaced ? 1 : 0;
}

int16_t MoveGroupDynamic(int32_t g, float& dtMax) {
  GroupRec* gr = GroupAt(ProbDef, g);
  if (!gr) return 0;
  MotionLegRec* leg = CurrentLeg(*gr);
  if (!leg || gr->StepsLeft < 1) return 0;
  const double dt = leg->StepTime;
  if (dt > dtMax) dtMax = static_cast<float>(dt);
  const Step d = LegStep(*leg, dt);
  const auto distance = static_cast<float>(dt * std::fabs(leg->Magnitude));
  if (StepFits(*gr, d, distance)) {
    Displace(*gr, d);
    gr->Distance += distance;
  }
  gr->PosPending = -1;
  GeometryChanged = -1;
  gr->StepsLeft -= 1;
  if (gr->StepsLeft >= 1) {
    ApplyRamp(*gr, *leg);
  } else {
    NextLeg(*gr);
  }
  return 1;
}

void MoveGroupBy(int32_t g, double dt) {
  GroupRec* gr = GroupAt(ProbDef, g);
  if (!gr) return;
  MotionLegRec* leg = CurrentLeg(*gr);
  if (!leg) return;
  const Step d = LegStep(*leg, dt);
  const auto distance = static_cast<float>(std::fabs(leg->Magnitude) * dt);
  if (!StepFits(*gr, d, distance)) return;
  Displace(*gr, d);
  gr->Distance += distance;
  gr->PosPending = -1;
  GeometryChanged = -1;
}

namespace {

// The next step of a group's timed leg is due at t: more than one StepTime
// has passed since the leg's StartTime (which moves on by one StepTime per
// step, so the rest of the time counts towards the next step).
bool TimedStepDue(GroupRec& gr, float t) {
  const MotionLegRec* leg = CurrentLeg(gr);
  if (!leg || gr.StepsLeft <= 0 || !TimedLeg(*leg)) return false;
  const double st = leg->StepTime;
  const double elapsed = static_cast<double>(t) - static_cast<double>(leg->StartTime);
  return elapsed > st && st > 0;
}

// A step of some group is due at t during a dynamic solve: a timed step,
// or under a static calculation any leg left (one static step per solver
// step).
bool AnyStepDue(float t) {
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    if (DynamicCalc != 0 ? TimedStepDue(gr, t) : CurrentLeg(gr) != nullptr) return true;
  }
  return false;
}

// The distance point of every group whose step has not been recorded yet,
// in an animation frame of its own when recording: a frame holds at most
// one row of each table, as the replay's cursors count.
void RecordMotionPoints() {
  bool pending = false;
  for (int32_t g = 0; g < GroupCount(); ++g) pending = pending || ProbDef.Groups[static_cast<std::size_t>(g)].PosPending != 0;
  if (!pending) return;
  RecordFrame();
  UpdateAllPosPlots();
}

}  // namespace

double NextTimedStepDue(float t) {
  double next = HUGE_VAL;
  if (DynamicCalc == 0) return next;
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    const MotionLegRec* leg = CurrentLeg(gr);
    if (!leg || gr.StepsLeft <= 0 || !TimedLeg(*leg) || !(leg->StepTime > 0)) continue;
    const double start = leg->StartTime, st = leg->StepTime;
    // The first 32-bit time whose distance from the start exceeds the step.
    auto due = static_cast<float>(start + st);
    for (int i = 0; i < 64 && !(static_cast<double>(due) - start > st); ++i) {
      due = std::nextafter(due, HUGE_VALF);
    }
    if (!(static_cast<double>(due) - start > st) || !(due > t)) continue;
    next = std::min(next, static_cast<double>(due));
  }
  return next;
}

int16_t MoveGroupToTime(int32_t g, float t) {
  GroupRec* gr = GroupAt(ProbDef, g);
  if (!gr || !TimedStepDue(*gr, t)) return 0;
  MotionLegRec* leg = CurrentLeg(*gr);
  const double st = leg->StepTime;
  MoveGroupBy(g, st);
  // The time at which this step was due: the leg's steps are timed from it,
  // and the next leg starts there.
  const auto due = static_cast<float>(static_cast<double>(leg->StartTime) + st);
  gr->StepsLeft -= 1;
  if (gr->StepsLeft >= 1) {
    leg->StartTime = due;
    ApplyRamp(*gr, *leg);
    return 1;
  }
  NextLeg(*gr);
  if (MotionLegRec* next = CurrentLeg(*gr)) next->StartTime = due;
  return 1;
}

int16_t StepGroupsDyn(float t) {
  int32_t moved = 0;
  // One step at a time, every group whose step is due taking it, each
  // step's distance point recorded before the next: a step made before the
  // solve (a motion-tail step) and not recorded yet keeps its own point.
  while (AnyStepDue(t)) {
    RecordMotionPoints();
    int32_t stepped = 0;
    for (int32_t g = 0; g < GroupCount(); ++g) {
      stepped += DynamicCalc != 0 ? MoveGroupToTime(g, t) : MoveGroupStatic(g);
    }
    if (stepped == 0) break;
    moved += stepped;
    RecalcGroupData();  // the point's GMR follows the new positions
    RecordMotionPoints();
    if (DynamicCalc == 0) break;
  }
  if (moved == 0) return 0;
  UpdateTables();
  return 1;
}

void StampLegTime(float t) {
  for (int32_t g = 0; g < GroupCount(); ++g) {
    if (MotionLegRec* leg = CurrentLeg(ProbDef.Groups[static_cast<std::size_t>(g)])) leg->StartTime = t;
  }
}

int16_t MoveAllGroups(int16_t advanceTime) {
  int32_t moved = 0;
  float dtMax = 0;
  for (int32_t g = 0; g < GroupCount(); ++g) {
    moved += DynamicCalc != 0 ? MoveGroupDynamic(g, dtMax) : MoveGroupStatic(g);
  }
  if (advanceTime == 1 && DynamicCalc != 0 && AdvanceSimTime(SimTime + dtMax)) {
    StampLegTime(SimTime);
  }
  if (moved == 0) return 0;
  RecalcGroupData();
  UpdateTables();
  return 1;
}

RunEnd RunMotionSim() {
  int32_t steps = 0;
  for (;;) {
    if (MoveAllGroups(1) == 0) {
      // A static group that only passed a leg of 0 steps moved nothing but
      // may have legs to go; nothing changed, so nothing is solved.
      if (StaticLegsLeft()) continue;
      break;
    }
    Solve();
    if (const RunEnd end = StopTest(true); end != RunEnd::Completed) return end;
    RecordFrame();
    UpdateAllPosPlots();
    UpdateAllFieldPlots();
    UpdateAllTimePlots();
    RunUi.DrawDevice();
    RunUi.DrawAzimNew();
    RunUi.DispParam();
    ++steps;
  }
  CompleteAllPosPlots();
  CompleteAllFieldPlots();
  CompleteAllTimePlots();
  if (steps > 0) SetSaveCalcResEnabled(true);
  return RunEnd::Completed;
}

void ResetMotion() {
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    gr.OriginX = gr.StartX;
    gr.OriginY = gr.StartY;
    gr.OriginZ = gr.StartZ;
    gr.StepDX = gr.StepDY = gr.StepDZ = 0;
    gr.StepsLeft = gr.Legs.empty() ? 0 : gr.Legs[0].NumSteps;
    gr.CurLeg = 0;
    gr.LastLeg = std::max<int32_t>(0, static_cast<int32_t>(gr.Legs.size()) - 1);
  }
  PlaceElements();
  GeometryChanged = -1;
}

void ResetMotionDraw() {
  ResetMotion();
  RunUi.DrawDevice();
}

int16_t PreviewMoveStepDyn() {
  int16_t moved = 0;
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    MotionLegRec* leg = CurrentLeg(gr);
    if (!leg) continue;
    Displace(gr, LegStep(*leg, leg->StepTime));
    gr.StepsLeft -= 1;
    if (gr.StepsLeft < 1) NextLeg(gr);
    moved = 1;
  }
  return moved;
}

int16_t PreviewMoveStep() {
  if (DynamicCalc != 0) return PreviewMoveStepDyn();
  int16_t moved = 0;
  for (int32_t g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    MotionLegRec* leg = CurrentLeg(gr);
    if (!leg) continue;
    Displace(gr, LegStep(*leg, 1.0));
    gr.StepsLeft -= 1;
    if (gr.StepsLeft < 1) NextLeg(gr);
    moved = 1;
  }
  return moved;
}

void ShowMotion() {
  ResetMotionDraw();
  do {
    if (PreviewMoveStep() == 0) break;
    RunUi.DrawDevice();
    host().DoEvents();
  } while (ShowMotionState >= 0);
  ResetMotionDraw();
}

}  // namespace qv
