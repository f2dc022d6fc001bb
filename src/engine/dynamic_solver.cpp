#include "engine/dynamic_solver.h"

#include <cmath>
#include <vector>

#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/llg_step.h"
#include "engine/pulse_field.h"
#include "engine/rotation.h"
#include "engine/run_control.h"
#include "engine/table_update.h"
#include "model/element.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv {

float SimTime = 0;

namespace {

struct Direction {
  float x, y, z;
};

// The settings of one call, read once at its start, and the state its
// time steps carry from one to the next.
struct DynamicRun {
  float pi = 0;             // 4 atan(1) in 32 bits, for every degree conversion
  float fieldFactor = 1;    // display field unit to Oe: 4 pi in S.I., 1 in C.G.S.
  bool userMethod = false;  // ProbDef.IterMethod != 0: fixed step and time limit
  float fStart = 0;         // f's start value: 0.1 (default) or 1e-9 TimeStepNs s (user-defined)
  float L0 = 0;             // start value of the angle limit, 5 degrees in radians
  float tol = 0;            // convergence tolerance, radians
  Mat4 R;                   // the small rotation of the nudge and of the stability test
  float f = 0;              // the step: a fraction of 1 / (largest rate), or seconds
  StepAngleControl angle;
  float userTime = 0;            // ns, counted against MaxTimeNs
  int phase = 1;                 // 1 normal, 3 stability test running
  std::vector<Direction> start;  // every element's direction at the start of the time step
};

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

// M := the first three elements of TransformPt([M, 1], R).
void Turn(ElemRec& e, const Mat4& R) {
  const Vec4 v{0, e.Mx, e.My, e.Mz, 1};
  Vec4 w{};
  TransformPt(v, R, w);
  e.Mx = w[1];
  e.My = w[2];
  e.Mz = w[3];
}

// Set-up: the status, StepShrink, the start values and the rotation.
// False when a user-defined time step is not a positive number of ns: such
// a step would integrate no time (0: the time limit is never reached) or
// run time backwards, so the solver ends at once, as at its time limit.
bool SetUp(DynamicRun& run) {
  host().SetStatus("Simulation Running...");
  StepShrink = 1.0f;
  run.pi = static_cast<float>(4.0 * std::atan(1.0));
  run.fieldFactor = CGSUnits == 0 ? 4 * run.pi : 1.0f;
  run.userMethod = ProbDef.IterMethod != 0;
  run.fStart = run.userMethod ? static_cast<float>(1e-9 * ProbDef.TimeStepNs) : 0.1f;
  if (run.userMethod && !(ProbDef.TimeStepNs > 0)) return false;
  run.L0 = 5 * run.pi / 180;
  run.f = run.fStart;
  run.angle.L = run.L0;
  run.tol = run.pi * std::fabs(ProbDef.DynConvTol) / 180;

  // About x, then y, then z, each by half the tolerance.
  const float a = run.tol / 2;
  Mat4 Rx, Ry, Rz, T;
  RotMatX(Rx, a);
  RotMatY(Ry, a);
  RotMatZ(Rz, a);
  MatMul4(T, Rx, Ry);
  MatMul4(run.R, T, Rz);
  return true;
}

// A Magnetic direction longer than the norm limit of a step (a stored
// value, not one this solver made) would fail the norm check of every
// attempt for ever: it is brought to unit length before the first step.
void NormaliseOverlongDirections() {
  ForEachElement([](ElemRec& e) {
    if (e.MagnetType != kMagnetic) return;
    const double n = std::sqrt(static_cast<double>(e.Mx) * e.Mx +
                               static_cast<double>(e.My) * e.My +
                               static_cast<double>(e.Mz) * e.Mz);
    if (!(static_cast<float>(n) > 1.002f) || !std::isfinite(n)) return;
    e.Mx = static_cast<float>(e.Mx / n);
    e.My = static_cast<float>(e.My / n);
    e.Mz = static_cast<float>(e.Mz / n);
  });
}

// Step 1 of a Field Pulse run: the pulse field at SimTime into every
// element (Oe), the field views and read-out redrawn (the read-out pumps
// events), group by group.  True when the pulse is over.
bool ApplyPulseField(const DynamicRun& run) {
  if (PulseField(Run.FieldMag, SimTime) == 1) return true;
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
  return false;
}

// The field of a solved element for a time step, from the directions all
// elements hold at its start: the five terms, the self field less its part
// along m (HDem), the conditioned effective field HEff with its magnitude,
// and HSum, the conditioned field without the self field.
void AssembleField(ElemRec& e) {
  CalcFieldTerms(e);
  const float ms = ActingMs(e);
  const float dx = -e.Nx * e.Mx * ms;
  const float dy = -e.Ny * e.My * ms;
  const float dz = -e.Nz * e.Mz * ms;
  const float p = e.Mx * dx + e.My * dy + e.Mz * dz;
  e.HDemX = dx - e.Mx * p;
  e.HDemY = dy - e.My * p;
  e.HDemZ = dz - e.Mz * p;
  const FieldVector eff = ConditionedWithSelfField(e);
  e.HEffX = eff.x;
  e.HEffY = eff.y;
  e.HEffZ = eff.z;
  const FieldVector sum = FieldWithoutSelfField(e);
  e.HSumX = sum.x;
  e.HSumY = sum.y;
  e.HSumZ = sum.z;
  e.HEffAbs = static_cast<float>(
      std::sqrt(static_cast<double>(e.HEffX * e.HEffX + e.HEffY * e.HEffY + e.HEffZ * e.HEffZ)));
}

// Steps 2 and 3, once per time step: the tables, then every element's
// normalised coefficients and, for the solved ones, the field and the
// rate (1/s).  Returns the largest rate, at least 1e9 / s.
float PrepareTimeStep(DynamicRun& run) {
  run.angle.rejections = 0;
  float largestRate = 1e9f;
  UpdateTables();
  ForEachElement([&](ElemRec& e) {
    const float alpha = 1e9f * e.Damping;          // 1/(s Oe)
    const float gamma = 8793311.0f * e.GyroRatio;  // rad/(s Oe)
    const float c = alpha >= gamma ? alpha : gamma;
    if (c != 0) {
      e.AlphaN = alpha / c;
      e.GammaN = gamma / c;
    }
    if (!IsSolved(e)) return;
    AssembleField(e);
    e.Rate = std::fabs(c * e.HEffAbs);
    if (e.Rate > largestRate) largestRate = e.Rate;
  });
  return largestRate;
}

// Steps 4 and 5: attempts until one passes the norm and the angle checks;
// the fields and rates stay those of PrepareTimeStep.  Returns the shrink
// factor of the accepted attempt (1 unless a norm rejection lowered it).
//
// Every rejected attempt, by the norm check as by the angle check, puts
// the solved elements' directions back where the time step started.  Kept
// after a norm rejection, the new direction of an element whose own step
// passed would be stepped again in the retry: that element would advance
// by two steps in one time step, unlike the others, while the time counts
// one.
float RunAttempts(DynamicRun& run, float largestRate) {
  std::vector<Direction>& start = run.start;
  start.clear();
  ForEachElement([&](ElemRec& e) { start.push_back({e.Mx, e.My, e.Mz}); });
  auto restore = [&] {
    std::size_t n = 0;
    ForEachElement([&](ElemRec& e) {
      const Direction& d = start[n++];
      if (!IsSolved(e)) return;
      e.Mx = d.x;
      e.My = d.y;
      e.Mz = d.z;
    });
  };
  for (;;) {
    StepRejected = 0;
    float largestAngle = 0;
    ForEachElement([&](ElemRec& e) {
      if (e.MagnetType == kMagnetic) {
        e.StepN = run.userMethod ? e.Rate * run.f * StepShrink * run.angle.k
                                 : (e.Rate / largestRate) * run.f * StepShrink * run.angle.k;
      } else if (e.MagnetType == kSoftMagnet) {
        // Its direction comes from its permeability: the step only
        // renormalises it and refreshes the angles and CosMH (a step left
        // from a time as a Magnetic element would turn it).
        e.StepN = 0;
      }
    });
    const float shrinkUsed = StepShrink;
    StepShrink = 1.0f;
    // A time point is due in every group (its table records it after the
    // step, Single and Field Pulse runs).
    for (GroupRec& g : Groups(ProbDef)) g.TimePending = -1;
    // The permeable response to HEff - HDem: the field without the self
    // field where a component is kept, -HDem where it is ignored.
    ForEachElement([](ElemRec& e) {
      if (e.MagnetType == kSoftMagnet) {
        UpdatePermMag(e.HEffX - e.HDemX, e.HEffY - e.HDemY, e.HEffZ - e.HDemZ, e);
      }
    });
    ForEachElement([&](ElemRec& e) {
      if (!IsSolved(e)) return;
      StepLLG(e);
      // An element without damping and precession is not stepped: its
      // StepAngle is that of some earlier step, and a large one would
      // reject every attempt for ever.
      if (e.AlphaN == 0 && e.GammaN == 0) return;
      if (e.StepAngle > largestAngle) largestAngle = e.StepAngle;
    });
    if (StepRejected == -1) {  // a direction left the unit sphere
      run.f = run.fStart;
      restore();
      continue;
    }
    if (largestAngle <= run.angle.L) {
      run.angle.L = run.L0;
      return shrinkUsed;
    }
    run.angle.Reject(largestAngle);  // some element turned too far
    restore();
  }
}

// Step 7: SimTime advances by the time the accepted attempt integrated,
// its shrink factor included (a retry after a norm rejection integrates a
// step shortened by that factor).  True when the user-defined time limit
// has passed.
bool AccountTime(DynamicRun& run, float largestRate, float shrinkUsed) {
  if (!run.userMethod) {
    const double dt =
        (static_cast<double>(run.angle.k) * run.f * shrinkUsed) / (1e-9 * largestRate);
    SimTime = SimTime + static_cast<float>(dt);
    run.f = 1.5f * run.f;
    if (run.f > 1.0f) run.f = 1.0f;  // the ceiling of f
    return false;
  }
  SimTime =
      static_cast<float>(SimTime + static_cast<double>(run.angle.k * run.f * shrinkUsed) / 1e-9);
  run.userTime = static_cast<float>(run.userTime + run.f / 1e-9);
  return run.userTime > ProbDef.MaxTimeNs;
}

// Step 8: the device motion up to SimTime, the frame and time points of a
// Single or Field Pulse run, the device redrawn.
void AfterStep(DynamicRun& run) {
  run.angle.k = 1.0f;
  if (SolverCalls.StepGroupsDyn) SolverCalls.StepGroupsDyn(SimTime);
  const int16_t method = Run.RunMethod;
  if (method == kRunSingle || method == kRunFieldPulse || method == kRunNotChosen) {
    Call(SolverCalls.RecordFrame);
    Call(SolverCalls.UpdateAllTimePlots);
  }
  Call(SolverCalls.DrawDevice);
}

struct Convergence {
  bool allConverged = true;
  bool anyNudged = false;
};

// Step 9: PrevM := M for every element; a solved element has converged
// when it turned by at most tol (and a Soft Magnet's magnitude changed by
// at most tol relative to Ms); a converged one that points against its
// field (CosMH < 0) is nudged by R.  Only a Magnetic element's nudge
// keeps the run going: a Soft Magnet's direction is set again from its
// field at the next step, so waiting for it to leave would never end.
Convergence CheckConvergence(const DynamicRun& run) {
  Convergence c;
  ForEachElement([&](ElemRec& e) {
    e.PrevMx = e.Mx;
    e.PrevMy = e.My;
    e.PrevMz = e.Mz;
    if (IsSolved(e)) {
      bool moved = e.TurnAngle > run.tol;
      if (e.MagnetType == kSoftMagnet) moved = moved || SoftMsChange(e) > run.tol;
      if (moved) {
        c.allConverged = false;
      } else if (e.CosMH < 0) {
        if (e.MagnetType == kMagnetic) c.anyNudged = true;
        Turn(e, run.R);
      }
    }
    e.PrevSoftMs = e.SoftMs;
  });
  return c;
}

}  // namespace

// One call: the set-up, then time steps until one of the endings, each in
// ten steps: 1 the pulse field (Field Pulse runs); 2-3 the tables, the
// coefficients, fields and rates; 4-5 the attempts, until one passes the
// norm and angle checks; 6 pause and stop; 7 the time; 8 motion, records
// and drawing; 9 convergence and nudges; 10 the decision.
SolveOutcome RunDynamicCalc() {
  DynamicRun run;
  if (!SetUp(run)) return SolveOutcome::TimeLimit;
  NormaliseOverlongDirections();
  for (;;) {
    if (Run.RunMethod == kRunFieldPulse && ApplyPulseField(run)) return SolveOutcome::PulseOver;
    const float largestRate = PrepareTimeStep(run);
    const float shrinkUsed = RunAttempts(run, largestRate);
    // 6. Pause and stop between time steps (waiting while paused).
    if (PumpAndCheckStop()) return SolveOutcome::Stopped;
    if (AccountTime(run, largestRate, shrinkUsed)) return SolveOutcome::TimeLimit;
    AfterStep(run);
    const Convergence c = CheckConvergence(run);
    // 10. Decision.
    if (!c.allConverged) {
      if (PumpAndCheckStop()) return SolveOutcome::Stopped;
      run.phase = 1;
      continue;
    }
    if (c.anyNudged) continue;
    if (run.phase == 3) return SolveOutcome::Converged;
    // The stability test: every Magnetic element turned by R.
    ForEachElement([&](ElemRec& e) {
      if (e.MagnetType == kMagnetic) Turn(e, run.R);
    });
    run.phase = 3;
  }
}

}  // namespace qv
