#include "engine/dynamic_solver.h"

#include <algorithm>
#include <cmath>
#include <string>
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
#include "engine/table_update.h"
#include "model/element.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv {

float SimTime = 0;
DynamicStepCounts DynamicCounts;

void HaltOnSimTime() {
  HaltRun(kHaltRangeStatus,
          "The simulated time is out of the range of the calculation (not a finite number). "
          "The run was stopped; the design keeps the last accepted time step.");
}

namespace {

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

// Set-up: the status, the start values and the rotation.
// False when a user-defined time step is not a positive number of ns: such
// a step would integrate no time (0: the time limit is never reached) or
// run time backwards, so the solver ends at once, as at its time limit.
bool SetUp(DynamicRun& run) {
  host().SetStatus("Simulation Running...");
  const auto pi = static_cast<float>(4.0 * std::atan(1.0));  // for every degree conversion
  run.fieldFactor = CGSUnits == 0 ? 4 * pi : 1.0f;
  run.userMethod = ProbDef.IterMethod != 0;
  if (run.userMethod && !(ProbDef.TimeStepNs > 0)) return false;
  run.userStep = ProbDef.TimeStepNs;
  run.tol = pi * std::fabs(ProbDef.DynConvTol) / 180;
  run.time = SimTime;

  // About x, then y, then z, each by half the tolerance (at least by the
  // smallest nudge, so that a tolerance of 0 still turns an element off an
  // unstable rest).
  const float a = std::max(run.tol / 2, kSmallestNudge);
  Mat4 Rx, Ry, Rz, T;
  RotMatX(Rx, a);
  RotMatY(Ry, a);
  RotMatZ(Rz, a);
  MatMul4(T, Rx, Ry);
  MatMul4(run.R, T, Rz);
  return true;
}

// Every Magnetic direction is a unit vector before the first step (the
// stored values are not all ones this solver made).  One longer than the
// norm limit of a step would fail the norm check of every attempt for ever:
// it is brought to unit length.  A zero direction would never turn and one
// that is not a finite number could never be stepped: such a one is taken
// from the element's magnetization angles (MagPolar, MagAzim, degrees).
// Returns the first element whose angles give no direction either.
const ElemRec* UnitStoredDirections() {
  const ElemRec* bad = nullptr;
  ForEachElement([&](ElemRec& e) {
    if (e.MagnetType != kMagnetic) return;
    const double n = std::sqrt(static_cast<double>(e.Mx) * e.Mx +
                               static_cast<double>(e.My) * e.My +
                               static_cast<double>(e.Mz) * e.Mz);
    if (n == 0 || !std::isfinite(n)) {
      const double rad = 4.0 * std::atan(1.0) / 180;
      const double p = e.MagPolar * rad, a = e.MagAzim * rad;
      const double x = std::sin(p) * std::cos(a), y = std::sin(p) * std::sin(a), z = std::cos(p);
      if (!std::isfinite(x + y + z)) {
        if (!bad) bad = &e;
        return;
      }
      e.Mx = static_cast<float>(x);
      e.My = static_cast<float>(y);
      e.Mz = static_cast<float>(z);
      return;
    }
    if (!(static_cast<float>(n) > 1.002f)) return;
    e.Mx = static_cast<float>(e.Mx / n);
    e.My = static_cast<float>(e.My / n);
    e.Mz = static_cast<float>(e.Mz / n);
  });
  return bad;
}

// The fields of a solved element that a time step is computed from are all
// finite numbers: its fields, its rate and its coefficients.
// (x 0 is 0 for every finite x, NaN for an infinity or a NaN.)
bool FieldsFinite(const ElemRec& e) {
  const float zero = e.HEffAbs * 0 + e.HSumX * 0 + e.HSumY * 0 + e.HSumZ * 0 + e.Rate * 0 +
                     e.AlphaN * 0 + e.GammaN * 0;
  return zero == 0;
}

}  // namespace

void Turn(ElemRec& e, const Mat4& R) {
  const Vec4 v{0, e.Mx, e.My, e.Mz, 1};
  Vec4 w{};
  TransformPt(v, R, w);
  e.Mx = w[1];
  e.My = w[2];
  e.Mz = w[3];
}

void TurnMagnetic(const Mat4& R) {
  ForEachElement([&](ElemRec& e) {
    if (e.MagnetType == kMagnetic) Turn(e, R);
  });
}

bool EndsAfterVerdict(const DynamicRun& run, const RestVerdict& v, SolveOutcome& end) {
  if (!v.atRest) {
    end = SolveOutcome::Stopped;
    return PumpAndCheckStop();
  }
  if (v.stability == Stability::Stable) {
    end = SolveOutcome::Converged;
    return true;
  }
  TurnMagnetic(run.R);
  return false;
}

void HaltCannotIntegrate(const ElemRec& e) {
  HaltRun(kHaltStepStatus,
          "The magnetization of " + ElementWords(e) +
              " cannot be integrated: its time step was rejected down to the smallest step. "
              "The run was stopped; the design keeps the last accepted time step.");
}

void HaltOutOfRange(const ElemRec& e) {
  HaltRun(kHaltRangeStatus, "The field or the magnetization of " + ElementWords(e) +
                                " is out of the range of the calculation (not a finite number). "
                                "The run was stopped; the design keeps its last finite state.");
}

bool ApplyPulseField(const DynamicRun& run, float t) {
  if (PulseField(Run.FieldMag, t) == 1) return true;
  WritePulseField(run);
  return false;
}

void WritePulseField(const DynamicRun& run) {
  for (int g = 0; g < GroupCount(); ++g) {
    const double h = Run.FieldMag * run.fieldFactor;
    const auto hx = static_cast<float>(h * std::sin(Run.FieldPolar) * std::cos(Run.FieldAzim));
    const auto hy = static_cast<float>(h * std::sin(Run.FieldPolar) * std::sin(Run.FieldAzim));
    const auto hz = static_cast<float>(h * std::cos(Run.FieldPolar));
    for (int i = 0; i < GroupElemCount(g); ++i) {
      ElemRec& e = *ElemAt(g, i);
      e.HApplX = hx;
      e.HApplY = hy;
      e.HApplZ = hz;
    }
    Call(SolverCalls.DrawAzimNew);
    Call(SolverCalls.DispParam);  // pumps events
    if (g < GroupCount()) ProbDef.Groups[static_cast<std::size_t>(g)].FieldPending = -1;
  }
}

const ElemRec* PrepareTimeStep(DynamicRun& run) {
  const ElemRec* outOfRange = nullptr;
  UpdateTables();
  HeldFields held = run.integrator.FieldsAhead();
  ForEachElement([&](ElemRec& e) {
    const float alpha = 1e9f * e.Damping;          // 1/(s Oe)
    const float gamma = 8793311.0f * e.GyroRatio;  // rad/(s Oe)
    const float c = alpha >= gamma ? alpha : gamma;
    auto normalise = [&] {
      if (c != 0) {
        e.AlphaN = alpha / c;
        e.GammaN = gamma / c;
      }
    };
    if (!IsSolved(e) || outOfRange) {
      normalise();
      return;
    }
    const FieldTerms before = FieldTerms::Of(e);
    normalise();
    held.AssembleInto(e);
    e.Rate = std::fabs(c * e.HEffAbs);
    if (!FieldsFinite(e)) {
      before.Into(e);
      outOfRange = &e;
    }
  });
  return outOfRange;
}

bool BeginTimeStep(DynamicRun& run, SolveOutcome& end) {
  if (Run.RunMethod == kRunFieldPulse && ApplyPulseField(run, SimTime)) {
    end = SolveOutcome::PulseOver;
    return false;
  }
  if (const ElemRec* bad = PrepareTimeStep(run)) {
    HaltOutOfRange(*bad);
    end = SolveOutcome::Halted;
    return false;
  }
  return true;
}

bool AnswersAgainstItsField(const ElemRec& e) {
  const PermModeCode mode = PermModeOf(e.PermMode);
  return mode == kPermMinusInfinity || (mode == kPermNormal && e.Permeability < 1);
}

void UpdateSoftMagnets(bool keepPrevious) {
  for (GroupRec& g : Groups(ProbDef)) g.TimePending = -1;
  // The permeable response to HEff - HDem: the field without the self
  // field where a component is kept, -HDem where it is ignored.
  ForEachElement([keepPrevious](ElemRec& e) {
    if (e.MagnetType != kSoftMagnet) return;
    if (keepPrevious) {
      e.PrevMx = e.Mx;
      e.PrevMy = e.My;
      e.PrevMz = e.Mz;
    }
    // A magnet that answers against its field answers the field less its
    // own anisotropy field, which follows its own direction: turned against
    // the field it answers, it would turn that field over with it, and
    // itself back at the next time step, for ever.  Along its field the
    // anisotropy holds it where it lies, and the response is the one the
    // static solver gives.
    const bool lessOwn = AnswersAgainstItsField(e);
    const float ax = lessOwn ? Conditioned(e.HAnisX, e.CondX) : 0.0f;
    const float ay = lessOwn ? Conditioned(e.HAnisY, e.CondY) : 0.0f;
    const float az = lessOwn ? Conditioned(e.HAnisZ, e.CondZ) : 0.0f;
    UpdatePermMag(e.HEffX - e.HDemX - ax, e.HEffY - e.HDemY - ay, e.HEffZ - e.HDemZ - az, e);
  });
}

std::vector<MovingElement> SoftMagnetsThenMoving(bool keepPrevious) {
  UpdateSoftMagnets(keepPrevious);
  std::vector<MovingElement> moving = MovingElements();
  bool soft = false;
  ForEachElement([&](const ElemRec& e) { soft = soft || e.MagnetType == kSoftMagnet; });
  if (soft) {  // the moving elements' fields with the Soft Magnets' new directions
    for (const MovingElement& m : moving) AssembleDynamicField(*m.e);
  }
  return moving;
}

SoftSettling SettleSoftMagnets(DynamicRun& run) {
  bool settled = true;
  const ElemRec* flipping = nullptr;
  std::size_t k = 0;
  const double back = std::max(static_cast<double>(run.tol), 2e-6);
  ForEachElement([&](ElemRec& e) {
    if (e.MagnetType != kSoftMagnet) return;
    const rest::V3 m{e.Mx, e.My, e.Mz};
    const double turn = rest::Angle({e.PrevMx, e.PrevMy, e.PrevMz}, m);
    const bool moved = SoftMsChange(e) > run.tol || turn > run.tol;
    if (moved) settled = false;
    if (run.softTracks.size() <= k) run.softTracks.resize(k + 1);
    DynamicRun::SoftTrack& t = run.softTracks[k++];
    // Back where it stood the time step before the last, though it moved.
    const bool flipped =
        moved && t.held && rest::Angle({t.x, t.y, t.z}, m) <= back &&
        std::fabs(static_cast<double>(e.SoftMs) - t.softMs) <=
            back * std::fabs(static_cast<double>(e.Ms));
    t.flips = flipped ? t.flips + 1 : 0;
    if (t.flips >= kSoftFlips && !flipping) flipping = &e;
    t = {e.PrevMx, e.PrevMy, e.PrevMz, e.PrevSoftMs, t.flips, true};
    e.PrevSoftMs = e.SoftMs;
  });
  if (flipping) {
    const std::string what = "The Soft Magnet " + ElementWords(*flipping) +
                             " does not settle: its response to the field turns it back and "
                             "forth at every time step.";
    if (!run.userMethod) {
      HaltRun(kHaltSettleStatus,
              what + " The run was stopped; the design keeps the last accepted time step.");
      return SoftSettling::CannotSettle;
    }
    // The user-defined method bounds every point by its time limit: the
    // point runs there, and the run goes on.
    WarnOnceInRun(what + " Its points run to the time limit of the calculation.");
  }
  return settled ? SoftSettling::Settled : SoftSettling::Moving;
}

void AfterStep() {
  if (SolverCalls.StepGroupsDyn) SolverCalls.StepGroupsDyn(SimTime);
  const int16_t method = Run.RunMethod;
  if (method == kRunSingle || method == kRunFieldPulse || method == kRunNotChosen) {
    Call(SolverCalls.RecordFrame);
    Call(SolverCalls.UpdateAllTimePlots);
  }
  Call(SolverCalls.DrawDevice);
}

bool SetSimTime(DynamicRun& run, double time) {
  const auto t = static_cast<float>(time);
  if (!std::isfinite(t)) {
    HaltOnSimTime();
    return false;
  }
  run.time = time;
  SimTime = t;
  return true;
}

double NextMotionStep(double now) {
  if (!SolverCalls.NextMotionStep) return HUGE_VAL;
  const double due = SolverCalls.NextMotionStep();
  return due > now ? due : HUGE_VAL;
}

double NextPulseStep(double now) {
  return Run.RunMethod == kRunFieldPulse ? NextPulseChange(now) : HUGE_VAL;
}

double NextChange(double now) { return std::min(NextMotionStep(now), NextPulseStep(now)); }

namespace {

// The shortest step the default method tries before it gives up, ns: one
// that moves no direction by a rounding of its 32-bit value.
constexpr double kShortestStep = 1e-15;

}  // namespace

// The default method: steps of the embedded pair with step-size control,
// each accepted step one time step of the run (the hooks, the pump, the
// records); the device is at rest when the judgement of rest says so, and
// ends when that rest is stable.  At an unstable rest (a saddle of the
// energy, as an element exactly against a field above its switching field)
// every Magnetic element is turned by R, as by the stability test, and the
// integration goes on.
SolveOutcome RunDefaultMethod(DynamicRun& run) {
  LlgIntegrator& integ = run.integrator;
  double& h = run.nextStep;  // the next step the error control asks for, ns
  for (;;) {
    if (SolveOutcome end{}; !BeginTimeStep(run, end)) return end;
    std::vector<MovingElement> moving = SoftMagnetsThenMoving(true);
    integ.Begin(std::move(moving));
    if (!integ.StartRates()) {
      HaltOutOfRange(*integ.Moving().front().e);
      return SolveOutcome::Halted;
    }
    h = h > 0 ? std::min(h, kLongestStep) : integ.FirstStep(kLongestStep);
    h = DissipativeStep(integ.Moving(), h, &integ.Couplings());
    // A step ends where the next motion step falls due or the pulse field
    // changes.
    const double due = NextChange(run.time);
    bool rejected = false;
    bool toDue = false;
    double taken = h;
    StepTrial trial;
    for (;;) {
      toDue = run.time + h >= due;
      taken = toDue ? due - run.time : h;
      trial = integ.Try(taken);
      if (trial.stopped) return SolveOutcome::Stopped;  // the step's start stands
      // A step too long for the stages to stay finite is rejected as one
      // too long for the error.
      if (trial.finite && trial.error <= 1) break;
      ++DynamicCounts.errorRejections;
      integ.Reject();
      h = LlgIntegrator::NextStep(taken, trial.error, true, kLongestStep);
      rejected = true;
      if (!(h > kShortestStep)) {
        HaltCannotIntegrate(*integ.Moving()[trial.worst].e);
        return SolveOutcome::Halted;
      }
    }
    integ.Accept();
    ++DynamicCounts.acceptedSteps;
    // A step cut short where a change falls due leaves the step the control
    // asked for.
    if (!toDue || taken >= h) {
      h = LlgIntegrator::NextStep(taken, trial.error, rejected, kLongestStep);
    }
    // Pause and stop between time steps (waiting while paused).
    if (PumpAndCheckStop()) return SolveOutcome::Stopped;
    if (!SetSimTime(run, toDue ? due : run.time + taken)) return SolveOutcome::Halted;
    AfterStep();

    // Rest: every moving element near its rest and every Soft Magnet
    // settled.  Pumps may have changed the element set: look them up again.
    const SoftSettling soft = SettleSoftMagnets(run);
    if (soft == SoftSettling::CannotSettle) return SolveOutcome::Halted;
    RestVerdict verdict;
    if (soft == SoftSettling::Settled) {
      const std::vector<MovingElement> moving = MovingElements();
      verdict = JudgeRest(moving, run.tol, &integ.CouplingsFor(moving));
    }
    if (SolveOutcome end{}; EndsAfterVerdict(run, verdict, end)) return end;
  }
}

// One call: the set-up, then the method's time steps until one of the
// endings.
SolveOutcome RunDynamicCalc() {
  DynamicRun run;
  if (!SetUp(run)) return SolveOutcome::TimeLimit;
  if (!std::isfinite(run.tol)) {  // its rotation would turn every direction into no number
    HaltRun(kHaltRangeStatus,
            "The convergence tolerance of the dynamic calculation is out of the range of the "
            "calculation (not a finite number). The run was stopped.");
    return SolveOutcome::Halted;
  }
  if (const ElemRec* bad = UnitStoredDirections()) {
    HaltOutOfRange(*bad);
    return SolveOutcome::Halted;
  }
  return run.userMethod ? RunUserMethod(run) : RunDefaultMethod(run);
}

}  // namespace qv
