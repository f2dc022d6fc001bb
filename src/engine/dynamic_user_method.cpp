// The user-defined method of the dynamic solver: time steps of the user's
// length, counted against the user's time limit.  Every user step is
// integrated from its start in controlled steps of the embedded pair (the
// default method's integration, its fields taken anew at every stage), so
// every recorded point lies one user step after the last, on the
// trajectory, at every step length.  Within a step the pair's steps follow
// what acts on the device in time: a step ends where the pulse field of a
// Field Pulse run changes and where a step of the device motion falls due,
// and the change is taken there.
// Where the device stands at a stable rest, the time up to the next change
// of what acts on it (the pulse field, a motion step), or to the step's
// end, is skipped.
// The device has converged when every element turned by at most the
// tolerance over its step, as the plain scheme asks, and the judgement of
// rest finds it at rest: a step too short to turn an element far is no sign
// of rest.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/design_access.h"
#include "engine/dynamic_run.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/llg_step.h"
#include "engine/pulse_field.h"
#include "engine/rest_judgement.h"
#include "engine/rest_stiffness.h"
#include "engine/run_control.h"
#include "model/element.h"
#include "model/program_state.h"
#include "model/run_settings.h"

namespace qv {
namespace {

// The finest turn over a step (radians) that the 32-bit directions resolve:
// a few roundings of their components.
constexpr float kFinestTurn = 2e-6f;

// The shortest step of the pair before it gives up, ns.
constexpr double kShortestStep = 1e-15;

// Within a user step events are pumped after every kPumpEvery steps of the
// pair, where the rest is judged too, and whenever a pump falls due by the
// clock (PumpDue) between them.
constexpr long kPumpEvery = 256;

struct Direction {
  float x, y, z;
};

// Every element's direction, in ForEachElement order.
std::vector<Direction> Directions() {
  std::vector<Direction> d;
  ForEachElement([&](const ElemRec& e) { d.push_back({e.Mx, e.My, e.Mz}); });
  return d;
}

// The solved elements' directions put back.
void Restore(const std::vector<Direction>& start) {
  std::size_t n = 0;
  ForEachElement([&](ElemRec& e) {
    if (n >= start.size()) return;
    const Direction& d = start[n++];
    if (!IsSolved(e)) return;
    e.Mx = d.x;
    e.My = d.y;
    e.Mz = d.z;
  });
}

double AngleBetween(const Direction& a, const ElemRec& e) {
  return rest::Angle({a.x, a.y, a.z}, {e.Mx, e.My, e.Mz});
}

enum class StepEnd { Done, Stopped, Halted };

// One user step, from run.time to run.time + run.userStep.
class UserStep {
 public:
  explicit UserStep(DynamicRun& run)
      : run_(run), integ_(run.integrator), end_(run.time + run.userStep) {}

  StepEnd Integrate();

 private:
  // The pulse field at time t (ns) when it differs from the one applied;
  // true when the fields changed.
  bool FollowPulse(double t);
  // The fields of every solved element from the directions they hold, the
  // Soft Magnets' directions from them, the pair started there.  False
  // (the run ended) when a field is out of range.
  bool Restart();
  // Whether the device stands at a stable rest, where it stays until
  // something acting on it changes.
  bool AtStableRest();
  // What falls due at now (ns): the motion step (when motionDue), then the
  // pulse field; the pair started afresh where anything changed.  Halted
  // (the run ended) when a field or the time is out of range.
  enum class Taken { Nothing, Changed, Halted };
  Taken TakeChanges(double now, bool motionDue);

  DynamicRun& run_;
  LlgIntegrator& integ_;
  const double end_;  // ns
  bool pulseOver_ = false;
};

bool UserStep::FollowPulse(double t) {
  if (Run.RunMethod != kRunFieldPulse || pulseOver_) return false;
  const double before = Run.FieldMag;
  // Once the pulse is over its field is 0 (PulseField sets it so).
  pulseOver_ = PulseField(Run.FieldMag, static_cast<float>(t)) == 1;
  if (Run.FieldMag == before) return false;
  WritePulseField(run_);
  return true;
}

bool UserStep::Restart() {
  if (const ElemRec* bad = PrepareTimeStep(run_)) {
    HaltOutOfRange(*bad);
    return false;
  }
  integ_.Begin(SoftMagnetsThenMoving(false));
  if (!integ_.StartRates()) {
    HaltOutOfRange(*integ_.Moving().front().e);
    return false;
  }
  return true;
}

bool UserStep::AtStableRest() {
  const RestVerdict v = JudgeRest(integ_.Moving(), run_.tol, &integ_.CouplingsFor(integ_.Moving()));
  return v.atRest && v.stability == Stability::Stable;
}

UserStep::Taken UserStep::TakeChanges(double now, bool motionDue) {
  bool changed = false;
  if (motionDue) {
    // A motion step falls due within the user step: taken at its time,
    // with its distance point.
    if (!SetSimTime(run_, now)) return Taken::Halted;
    if (SolverCalls.StepGroupsDyn) SolverCalls.StepGroupsDyn(SimTime);
    changed = true;
  }
  if (FollowPulse(now)) changed = true;
  if (!changed) return Taken::Nothing;
  return Restart() ? Taken::Changed : Taken::Halted;
}

StepEnd UserStep::Integrate() {
  const std::vector<Direction> start = Directions();
  // The moving elements' directions at the start, for their turn over the step.
  std::vector<MovingElement> moving = SoftMagnetsThenMoving(true);
  std::vector<Direction> from;
  for (const MovingElement& m : moving) from.push_back({m.e->Mx, m.e->My, m.e->Mz});
  integ_.Begin(std::move(moving));
  if (!integ_.StartRates()) {
    HaltOutOfRange(*integ_.Moving().front().e);
    return StepEnd::Halted;
  }
  pulseOver_ = false;
  const double hMax = std::min(kLongestStep, run_.userStep);
  double& h = run_.nextStep;
  h = h > 0 ? std::min(h, hMax) : integ_.FirstStep(hMax);
  double now = run_.time;
  long steps = 0;
  bool rejected = false;
  // The pulse field's next change, found again once reached.
  double pulseDue = -HUGE_VAL;
  // The rest is judged every kPumpEvery steps of the pair and where what
  // acts on the device has just changed, never by the clock: where a step
  // ends must not depend on the machine's speed.
  bool judge = false;
  while (now < end_) {
    if (judge) {
      judge = false;
      if (AtStableRest()) {
        // At a stable rest the device stands where it is until something
        // acting on it changes: the time up to there is skipped, the
        // change taken, and the rest judged again.
        const double next = NextChange(now);
        if (next >= end_) break;
        const bool motionDue = NextMotionStep(now) == next;
        now = next;
        const Taken taken = TakeChanges(now, motionDue);
        if (taken == Taken::Halted) return StepEnd::Halted;
        judge = taken == Taken::Changed;
        if (PumpDue() && PumpAndCheckStop()) {
          Restore(start);
          return StepEnd::Stopped;
        }
        continue;
      }
    }
    const double due = NextMotionStep(now);
    if (pulseDue <= now) pulseDue = NextPulseStep(now);
    const double segmentEnd = std::min({end_, due, pulseDue});
    h = DissipativeStep(integ_.Moving(), std::min(h, hMax), &integ_.Couplings());
    const bool last = now + h >= segmentEnd;
    const double taken = last ? segmentEnd - now : h;
    const StepTrial trial = integ_.Try(taken);
    if (trial.stopped) {
      Restore(start);
      return StepEnd::Stopped;
    }
    if (!(trial.finite && trial.error <= 1)) {
      ++DynamicCounts.errorRejections;
      integ_.Reject();
      h = LlgIntegrator::NextStep(taken, trial.error, true, hMax);
      rejected = true;
      if (!(h > kShortestStep)) {
        HaltCannotIntegrate(*integ_.Moving()[trial.worst].e);
        return StepEnd::Halted;
      }
      continue;
    }
    integ_.Accept();
    ++DynamicCounts.subSteps;
    if (!last || taken >= h) h = LlgIntegrator::NextStep(taken, trial.error, rejected, hMax);
    rejected = false;
    now = last ? segmentEnd : now + taken;
    if (now >= end_) break;
    const Taken changes = TakeChanges(now, last && segmentEnd == due);
    if (changes == Taken::Halted) return StepEnd::Halted;
    const bool counted = ++steps % kPumpEvery == 0;
    if ((counted || PumpDue()) && PumpAndCheckStop()) {
      Restore(start);
      return StepEnd::Stopped;
    }
    judge = counted || changes == Taken::Changed;
  }
  run_.time = end_;
  // Every moving element's turn over the whole step.
  const std::vector<MovingElement>& now_moving = integ_.Moving();
  for (std::size_t i = 0; i < now_moving.size() && i < from.size(); ++i) {
    ElemRec& e = *now_moving[i].e;
    e.PrevMx = from[i].x;
    e.PrevMy = from[i].y;
    e.PrevMz = from[i].z;
    e.TurnAngle = e.StepAngle = static_cast<float>(AngleBetween(from[i], e));
  }
  // The Soft Magnets' angles and CosMH, as after StepLLG; PrevM keeps the
  // direction at the step's start, so that the settling test sees the turn
  // of the step (StepLLG sets it to the direction it is given).
  ForEachElement([](ElemRec& e) {
    if (e.MagnetType != kSoftMagnet) return;
    const float px = e.PrevMx, py = e.PrevMy, pz = e.PrevMz;
    e.StepN = 0;
    StepLLG(e);
    e.PrevMx = px;
    e.PrevMy = py;
    e.PrevMz = pz;
  });
  return StepEnd::Done;
}

// The device has converged when every moving element turned by at most
// tol over the step (at least by the finest turn the directions resolve),
// every Soft Magnet settled, and the judgement of rest finds it at rest.
// A Soft Magnet that cannot settle holds the point to its time limit.
RestVerdict Converged(DynamicRun& run) {
  const float tol = std::max(run.tol, kFinestTurn);
  bool turned = false;
  const std::vector<MovingElement> moving = MovingElements();
  for (const MovingElement& m : moving) turned = turned || m.e->TurnAngle > tol;
  const SoftSettling soft = SettleSoftMagnets(run);
  ForEachElement([](ElemRec& e) {
    e.PrevMx = e.Mx;
    e.PrevMy = e.My;
    e.PrevMz = e.Mz;
  });
  if (turned || soft != SoftSettling::Settled) return {};
  return JudgeRest(moving, run.tol, &run.integrator.CouplingsFor(moving));
}

}  // namespace

SolveOutcome RunUserMethod(DynamicRun& run) {
  const double start = run.time;
  long count = 0;
  for (;;) {
    if (SolveOutcome end{}; !BeginTimeStep(run, end)) return end;
    const double before = run.time;
    switch (UserStep(run).Integrate()) {
      case StepEnd::Done:
        break;
      case StepEnd::Stopped:  // the step's start put back, its time too
        run.time = before;
        SimTime = static_cast<float>(before);
        return SolveOutcome::Stopped;
      case StepEnd::Halted:
        return SolveOutcome::Halted;
    }
    ++DynamicCounts.acceptedSteps;
    // Pause and stop between time steps (waiting while paused); a stopped
    // step's time is not counted.
    if (PumpAndCheckStop()) {
      run.time = before;
      return SolveOutcome::Stopped;
    }
    // The step's end is counted from the solve's start, so that the
    // recorded points lie whole user steps apart.
    ++count;
    if (!SetSimTime(run, start + static_cast<double>(count) * run.userStep)) {
      return SolveOutcome::Halted;
    }
    run.userTime = static_cast<double>(count) * run.userStep;
    AfterStep();
    if (run.userTime > ProbDef.MaxTimeNs) return SolveOutcome::TimeLimit;
    const RestVerdict verdict = Converged(run);
    if (SolveOutcome end{}; EndsAfterVerdict(run, verdict, end)) return end;
  }
}

}  // namespace qv
