// The user-defined method of the dynamic solver: time steps of the user's
// length, counted against the user's time limit.  Each step is first taken
// as one step of the element-wise Landau-Lifshitz step (StepLLG, its field
// frozen at the step's start) under the step-angle control.  Where that
// step is accurate it stands.  Where it is not (its field, frozen over the
// step, changed enough to move the result by more than kFrozenFieldError,
// or a direction left the unit sphere), the same user step is integrated
// again from its start in controlled steps of the embedded pair, so every
// recorded point is one user step after the last and follows the
// trajectory.  The device has converged when every element turned by at
// most the tolerance over its step, as the plain scheme asks, and the
// judgement of rest finds it within the tolerance of its rest: a step too
// short to turn an element far is no sign of rest.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/design_access.h"
#include "engine/dynamic_run.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/llg_step.h"
#include "engine/rest_test.h"
#include "engine/run_control.h"
#include "model/element.h"
#include "model/program_state.h"

namespace qv {
namespace {

// The largest change of a direction (radians) that freezing the field over
// one user step may cause before the step is integrated in sub-steps.
constexpr double kFrozenFieldError = 1e-3;

// The longest normalised step (StepN, in units of the element's own time
// 1 / Rate) whose fourth-order truncation stays below kFrozenFieldError
// of its turn: StepN^4 / 120 <= 5e-4.
constexpr float kLongestFrozenStep = 0.5f;

// The finest turn over a step (radians) that the 32-bit directions resolve:
// a few roundings of their components.
constexpr float kFinestTurn = 2e-6f;

struct Direction {
  float x, y, z;
};

enum class AttemptsEnd {
  Accepted,    // an attempt passed the norm and the angle checks
  SubSteps,    // a direction left the unit sphere: the step is too long for StepLLG
  OutOfRange,  // an element's step length is not a finite number
};

struct Attempts {
  AttemptsEnd end = AttemptsEnd::Accepted;
  const ElemRec* element = nullptr;  // the element of OutOfRange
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
    const Direction& d = start[n++];
    if (!IsSolved(e)) return;
    e.Mx = d.x;
    e.My = d.y;
    e.Mz = d.z;
  });
}

// Attempts of StepLLG until one passes the norm and the angle checks; the
// fields and rates stay those of PrepareTimeStep.  Every rejected attempt
// puts the solved elements' directions back where the time step started.
// A norm rejection ends the attempts: the step is integrated in sub-steps.
// Angle rejections are at most 27 in a time step (every third one widens
// the limit by half, and from 5 degrees nine widenings pass pi).
Attempts RunAttempts(DynamicRun& run, const std::vector<Direction>& start) {
  for (;;) {
    StepRejected = 0;
    float largestAngle = 0;
    ForEachElement([&](ElemRec& e) {
      if (e.MagnetType == kMagnetic) {
        e.StepN = e.Rate * run.f * run.angle.k;
      } else if (e.MagnetType == kSoftMagnet) {
        // Its direction comes from its permeability: the step only
        // renormalises it and refreshes the angles and CosMH.
        e.StepN = 0;
      }
    });
    StepShrink = 1.0f;
    UpdateSoftMagnets(false);
    Attempts stuck;
    bool rejected = false;
    ForEachElement([&](ElemRec& e) {
      if (!IsSolved(e)) return;
      StepRejected = 0;
      StepLLG(e);
      if (StepRejected == -1) {
        rejected = true;
        if (!stuck.element && !std::isfinite(e.StepN)) stuck = {AttemptsEnd::OutOfRange, &e};
      }
      // An element without damping and precession is not stepped: its
      // StepAngle is that of some earlier step.
      if (e.AlphaN == 0 && e.GammaN == 0) return;
      if (e.StepAngle > largestAngle) largestAngle = e.StepAngle;
    });
    if (rejected) {
      StepRejected = -1;
      ++DynamicCounts.normRejections;
      Restore(start);
      if (stuck.element) return stuck;
      return {AttemptsEnd::SubSteps};
    }
    if (largestAngle <= run.angle.L) {
      run.angle.L = run.L0;
      return {AttemptsEnd::Accepted};
    }
    ++DynamicCounts.angleRejections;
    run.angle.Reject(largestAngle);
    Restore(start);
  }
}

struct StepCheck {
  bool faithful = false;  // the step stands
  RestVerdict rest;       // faithful: the judgement of rest at the new directions
};

// After an accepted StepLLG step of `seconds`: whether it is faithful, that
// is shorter than frozenLimit ns, no normalised step longer than
// kLongestFrozenStep, and freezing the field at the step's start moved the
// result by at most kFrozenFieldError (half the step times the change of
// the rate at the new directions between the frozen field and the field
// they produce); if so, the judgement of rest there.  The elements keep
// the fields of the step's start.
StepCheck CheckFrozenStep(const DynamicRun& run, double seconds, double frozenLimit) {
  StepCheck check;
  if (!(seconds / 1e-9 <= frozenLimit)) return check;
  const std::vector<MovingElement> moving = MovingElements();
  std::vector<FieldTerms> kept;
  std::vector<double> frozen;
  for (const MovingElement& m : moving) {
    kept.push_back(FieldTerms::Of(*m.e));
    frozen.insert(frozen.end(), {m.e->HEffX, m.e->HEffY, m.e->HEffZ});
  }
  for (const MovingElement& m : moving) AssembleDynamicField(*m.e);
  double error = 0;
  for (std::size_t i = 0; i < moving.size(); ++i) {
    const ElemRec& e = *moving[i].e;
    if (!(e.StepN <= kLongestFrozenStep)) error = HUGE_VAL;
    const std::array<double, 3> d{e.Mx, e.My, e.Mz};
    const std::array<double, 3> a =
        LlgRate(moving[i], d, {frozen[3 * i], frozen[3 * i + 1], frozen[3 * i + 2]});
    const std::array<double, 3> b = LlgRate(moving[i], d, {e.HEffX, e.HEffY, e.HEffZ});
    const double err = 0.5 * seconds * std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    error = std::isfinite(err) ? std::max(error, err) : HUGE_VAL;
  }
  check.faithful = error <= kFrozenFieldError;
  if (check.faithful) check.rest = JudgeRest(moving, run.tol, &run.integrator.Couplings());
  for (std::size_t i = 0; i < moving.size(); ++i) kept[i].Into(*moving[i].e);
  return check;
}

enum class SubStepsEnd { Done, Stopped, Halted };

// The user step integrated from its start in controlled steps; the Soft
// Magnets take their directions once from the fields of the step's start.
// Afterwards every moving element's PrevM is its direction at the start and
// its TurnAngle the angle it turned over the whole step.  rest: the
// judgement of rest at the end.
SubStepsEnd SubStep(DynamicRun& run, const std::vector<Direction>& start, RestVerdict& rest) {
  ++DynamicCounts.subStepped;
  const std::vector<MovingElement> moving = SoftMagnetsThenMoving(false);
  std::vector<Direction> from;
  for (const MovingElement& m : moving) from.push_back({m.e->Mx, m.e->My, m.e->Mz});
  LlgIntegrator& integ = run.integrator;
  integ.Begin(moving);
  const double ns = static_cast<double>(run.f) / 1e-9;
  // Polled every 256 sub-steps: a stop request ends the step; a device
  // already at a stable rest skips the rest of the step.
  const auto poll = [&run, &integ] {
    if (PumpAndCheckStop()) return LlgIntegrator::Poll::Stop;
    const RestVerdict v = JudgeRest(integ.Moving(), run.tol, &integ.Couplings());
    return v.atRest && v.stable ? LlgIntegrator::Poll::Settled : LlgIntegrator::Poll::Continue;
  };
  const auto end = integ.Advance(ns, std::min(1.0, ns), poll);
  if (end == LlgIntegrator::AdvanceEnd::Interrupted) {
    Restore(start);
    return SubStepsEnd::Stopped;
  }
  if (end == LlgIntegrator::AdvanceEnd::Failed) {
    HaltCannotIntegrate(*moving[integ.FailedAt()].e);
    return SubStepsEnd::Halted;
  }
  for (std::size_t i = 0; i < moving.size(); ++i) {
    ElemRec& e = *moving[i].e;
    e.PrevMx = from[i].x;
    e.PrevMy = from[i].y;
    e.PrevMz = from[i].z;
    const double px = from[i].x, py = from[i].y, pz = from[i].z;
    const double cx = py * e.Mz - pz * e.My, cy = pz * e.Mx - px * e.Mz,
                 cz = px * e.My - py * e.Mx;
    e.TurnAngle = e.StepAngle = static_cast<float>(
        std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), px * e.Mx + py * e.My + pz * e.Mz));
  }
  // The Soft Magnets' angles and CosMH, as after StepLLG.
  ForEachElement([](ElemRec& e) {
    if (e.MagnetType != kSoftMagnet) return;
    e.StepN = 0;
    StepLLG(e);
  });
  rest = JudgeRest(moving, run.tol, &integ.CouplingsFor(moving));
  return SubStepsEnd::Done;
}

// PrevM := M for every element (PrevSoftMs := SoftMs); the device has
// converged when every solved element turned by at most tol over the step
// (and a Soft Magnet's magnitude changed by at most tol relative to Ms) and
// the judgement of rest finds it at rest.
bool CheckConvergence(const DynamicRun& run, bool atRest) {
  bool converged = atRest;
  // A tolerance of 0 asks for the finest turn the 32-bit directions resolve.
  const float tol = std::max(run.tol, kFinestTurn);
  ForEachElement([&](ElemRec& e) {
    e.PrevMx = e.Mx;
    e.PrevMy = e.My;
    e.PrevMz = e.Mz;
    if (IsSolved(e)) {
      bool moved = e.TurnAngle > tol;
      if (e.MagnetType == kSoftMagnet) moved = moved || SoftMsChange(e) > tol;
      if (moved) converged = false;
    }
    e.PrevSoftMs = e.SoftMs;
  });
  return converged;
}

}  // namespace

SolveOutcome RunUserMethod(DynamicRun& run) {
  for (;;) {
    if (SolveOutcome end{}; !BeginTimeStep(run, end)) return end;
    const std::vector<Direction> start = Directions();
    const std::vector<MovingElement> moving = MovingElements();
    const double frozenLimit = FrozenFieldStep(moving, &run.integrator.CouplingsFor(moving));  // ns
    const Attempts attempts = RunAttempts(run, start);
    if (attempts.end == AttemptsEnd::OutOfRange) {
      HaltOutOfRange(*attempts.element);
      return SolveOutcome::Halted;
    }
    // The time the step integrated, s: the user step shortened by the
    // angle control, or the whole user step when it is sub-stepped.
    double seconds = static_cast<double>(run.angle.k * run.f);
    RestVerdict rest;
    bool subStep = attempts.end == AttemptsEnd::SubSteps;
    if (!subStep) {
      const StepCheck check = CheckFrozenStep(run, seconds, frozenLimit);
      subStep = !check.faithful;
      rest = check.rest;
      if (subStep) Restore(start);
    }
    if (subStep) {
      run.angle.k = 1.0f;
      seconds = run.f;
      switch (SubStep(run, start, rest)) {
        case SubStepsEnd::Done:
          break;
        case SubStepsEnd::Stopped:
          return SolveOutcome::Stopped;
        case SubStepsEnd::Halted:
          return SolveOutcome::Halted;
      }
    }
    ++DynamicCounts.acceptedSteps;
    // Pause and stop between time steps (waiting while paused).
    if (PumpAndCheckStop()) return SolveOutcome::Stopped;
    // SimTime advances in 32 bits, step by step, as the plain scheme has it.
    const float before = SimTime;
    SimTime = static_cast<float>(SimTime + seconds / 1e-9);
    if (!std::isfinite(SimTime)) {  // a user step too long for a 32-bit time in ns
      SimTime = before;
      HaltOnSimTime();
      return SolveOutcome::Halted;
    }
    run.userTime = static_cast<float>(run.userTime + run.f / 1e-9);
    if (run.userTime > ProbDef.MaxTimeNs) return SolveOutcome::TimeLimit;
    AfterStep(run);
    if (!CheckConvergence(run, rest.atRest)) {
      if (PumpAndCheckStop()) return SolveOutcome::Stopped;
      continue;
    }
    if (rest.stable) return SolveOutcome::Converged;
    // An unstable rest: every Magnetic element turned off it by R.
    TurnMagnetic(run.R);
  }
}

}  // namespace qv
