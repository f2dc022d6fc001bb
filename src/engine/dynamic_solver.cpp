#include "engine/dynamic_solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/design_access.h"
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
DynamicStepCounts DynamicCounts;

void HaltOnSimTime() {
  HaltRun(kHaltRangeStatus,
          "The simulated time is out of the range of the calculation (not a finite number). "
          "The run was stopped; the design keeps the last accepted time step.");
}

namespace {

// The smallest normalised step (in units of the element's own time 1 /
// Rate) a norm rejection may shorten a step to.  From a unit direction a
// step this short moves the direction by about 1e-6, a few float roundings:
// it cannot leave the unit sphere, so a step rejected at this length (a
// direction that is not a unit vector, a coefficient that is no number)
// would be rejected at every shorter one too.
constexpr float kSmallestStep = 1e-6f;

struct Direction {
  float x, y, z;
};

// What the solver keeps of one element from one time step to the next.
struct ElementMemory {
  Direction lastStep{0, 0, 0};  // M after minus M before the last accepted step
  // The direction of the element's last nudge and how far the nudge
  // turned it (the cosine of that angle): an element that has come back
  // nearer than that is at rest there.
  bool nudged = false;
  Direction nudgedFrom{0, 0, 0};
  double nudgeCos = 1;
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
  float fCeiling = 1.0f;    // upper bound of f in the default method
  StepAngleControl angle;
  float userTime = 0;            // ns, counted against MaxTimeNs
  int phase = 1;                 // 1 normal, 3 stability test running
  std::vector<Direction> start;  // every element's direction at the start of the time step
  std::vector<ElementMemory> memory;  // per element, in ForEachElement order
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

// The run cannot go on with element e: a step of it was rejected down to
// the smallest step.
void HaltTooSmall(const ElemRec& e) {
  HaltRun(kHaltStepStatus,
          "The magnetization of " + ElementWords(e) +
              " cannot be integrated: its time step was rejected down to the smallest step. "
              "The run was stopped; the design keeps the last accepted time step.");
}

// The run cannot go on with element e: the retries had to shorten the time
// step to nothing to keep its direction on the unit sphere.
void HaltTooLarge(const ElemRec& e) {
  HaltRun(kHaltStepTooLargeStatus,
          "The time step is too large for " + ElementWords(e) +
              ": to keep its magnetization a unit vector, the step had to be shortened to "
              "nothing, and the calculation could not go on. Choose a smaller time step "
              "(Calculation Preferences, \"Time step per iteration\"). "
              "The run was stopped; the design keeps the last accepted time step.");
}

// The run cannot go on with element e: its field, rate or direction is not
// a number the 32-bit calculation can hold.
void HaltOutOfRange(const ElemRec& e) {
  HaltRun(kHaltRangeStatus, "The field or the magnetization of " + ElementWords(e) +
                                " is out of the range of the calculation (not a finite number). "
                                "The run was stopped; the design keeps its last finite state.");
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

// The fields of a solved element that a time step is computed from are all
// finite numbers: its fields, its rate and its coefficients.
// (x 0 is 0 for every finite x, NaN for an infinity or a NaN.)
bool FieldsFinite(const ElemRec& e) {
  const float zero = e.HEffAbs * 0 + e.HSumX * 0 + e.HSumY * 0 + e.HSumZ * 0 + e.Rate * 0 +
                     e.AlphaN * 0 + e.GammaN * 0;
  return zero == 0;
}

struct TimeStepStart {
  float largestRate = 1e9f;             // 1/s, at least 1e9
  const ElemRec* outOfRange = nullptr;  // the first element whose fields are not finite
};

// Steps 2 and 3, once per time step: the tables, then every element's
// normalised coefficients and, for the solved ones, the field and the
// rate (1/s).  Returns the largest rate, and the first solved element
// whose field or rate overflowed the floats (or met a value that is no
// number), which no step can integrate: that element gets back the field
// terms it held before, and the elements after it are not assembled.
TimeStepStart PrepareTimeStep(DynamicRun& run) {
  run.angle.rejections = 0;
  TimeStepStart start;
  float& largestRate = start.largestRate;
  UpdateTables();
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
    if (!IsSolved(e) || start.outOfRange) {
      normalise();
      return;
    }
    const FieldTerms before = FieldTerms::Of(e);
    normalise();
    AssembleField(e);
    e.Rate = std::fabs(c * e.HEffAbs);
    if (e.Rate > largestRate) largestRate = e.Rate;
    if (!FieldsFinite(e)) {
      before.Into(e);
      start.outOfRange = &e;
    }
  });
  return start;
}

enum class AttemptsEnd {
  Accepted,    // an attempt passed the norm and the angle checks
  Stopped,     // a stop or next-scan request was seen at a rejection's pump
  TooSmall,    // an element's step was rejected at the smallest step
  OutOfRange,  // an element's step length is not a finite number
};

struct Attempts {
  AttemptsEnd end = AttemptsEnd::Accepted;
  float shrinkUsed = 1.0f;           // the shrink factor of the accepted attempt
  const ElemRec* element = nullptr;  // the element of TooSmall / OutOfRange
  // Accepted: the first element whose rejection shortened the accepted
  // attempt (shrinkUsed < 1), nullptr when none did.
  const ElemRec* shortenedBy = nullptr;
};

// Steps 4 and 5: attempts until one passes the norm and the angle checks;
// the fields and rates stay those of PrepareTimeStep.  The accepted
// attempt's shrink factor is 1 unless a norm rejection lowered it.
//
// Every rejected attempt, by the norm check as by the angle check, puts
// the solved elements' directions back where the time step started.  Kept
// after a norm rejection, the new direction of an element whose own step
// passed would be stepped again in the retry: that element would advance
// by two steps in one time step, unlike the others, while the time counts
// one.
//
// A norm rejection retries with f at its start value and the steps
// shrunk.  The first retry since the time step began (or since an angle
// rejection) is shortened by the rejected elements' smallest 1 / |m|;
// every further norm rejection in a row shortens it again by that factor
// and at least by half, so that the retries grow shorter and shorter (a
// shrink by 1 / |m| alone, from the same start each time, settles on a
// length that is rejected for ever).  A rejected element
// whose step is already at most kSmallestStep cannot be helped by a
// shorter one: the attempts end (TooSmall), as they do when a step length
// itself is not a finite number (OutOfRange).  Every norm rejection pumps
// events: a pause holds there, and a stop or next-scan request ends the
// attempts (Stopped) with the directions of the time step's start.
//
// The attempts end: angle rejections are at most 27 in a time step (every
// third one widens the limit by half, and from 5 degrees nine widenings
// pass pi, the largest angle a step can turn), and the norm rejections
// between two of them halve every step down to kSmallestStep.
Attempts RunAttempts(DynamicRun& run, float largestRate) {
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
  float shrink = 1.0f;    // StepShrink of the next attempt
  bool retrying = false;  // the last attempt was rejected by the norm check
  const ElemRec* firstRejected = nullptr;  // of the retries since the last angle rejection
  for (;;) {
    StepRejected = 0;
    float largestAngle = 0;
    ForEachElement([&](ElemRec& e) {
      if (e.MagnetType == kMagnetic) {
        e.StepN = run.userMethod ? e.Rate * run.f * shrink * run.angle.k
                                 : (e.Rate / largestRate) * run.f * shrink * run.angle.k;
      } else if (e.MagnetType == kSoftMagnet) {
        // Its direction comes from its permeability: the step only
        // renormalises it and refreshes the angles and CosMH (a step left
        // from a time as a Magnetic element would turn it).
        e.StepN = 0;
      }
    });
    const float shrinkUsed = shrink;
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
    Attempts stuck;  // the first rejected element no shorter step can help
    bool rejected = false;
    ForEachElement([&](ElemRec& e) {
      if (!IsSolved(e)) return;
      StepRejected = 0;
      StepLLG(e);
      if (StepRejected == -1) {
        rejected = true;
        if (!firstRejected) firstRejected = &e;
        if (!stuck.element && !std::isfinite(e.StepN)) {
          stuck = {AttemptsEnd::OutOfRange, 1, &e};
        } else if (!stuck.element && !(e.StepN > kSmallestStep)) {
          stuck = {AttemptsEnd::TooSmall, 1, &e};
        }
      }
      // An element without damping and precession is not stepped: its
      // StepAngle is that of some earlier step, and a large one would
      // reject every attempt for ever.
      if (e.AlphaN == 0 && e.GammaN == 0) return;
      if (e.StepAngle > largestAngle) largestAngle = e.StepAngle;
    });
    if (rejected) {  // a direction left the unit sphere, or a step overflowed
      StepRejected = -1;
      ++DynamicCounts.normRejections;
      restore();
      if (stuck.element) return stuck;
      shrink = retrying ? shrink * std::min(StepShrink, 0.5f) : StepShrink;
      retrying = true;
      run.f = run.fStart;
      if (PumpAndCheckStop()) return {AttemptsEnd::Stopped};
      continue;
    }
    if (largestAngle <= run.angle.L) {
      run.angle.L = run.L0;
      Attempts accepted{AttemptsEnd::Accepted, shrinkUsed};
      if (shrinkUsed < 1.0f) accepted.shortenedBy = firstRejected;
      return accepted;
    }
    ++DynamicCounts.angleRejections;
    run.angle.Reject(largestAngle);  // some element turned too far
    restore();
    shrink = 1.0f;
    retrying = false;
    firstRejected = nullptr;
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
    if (run.f > run.fCeiling) run.f = run.fCeiling;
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
//
// A step whose accepted attempt was shortened by norm rejections
// (shortened) integrated less than its time step: a small turn over it is
// no sign of rest, and no element counts as converged.
//
// Default method: a Magnetic element that has come back nearer to the direction of its
// last nudge than the nudge turned it is held there by its field: a
// metastable rest, which pulls it back however often it is nudged.  It is
// at rest and is not nudged again; once it has left that neighbourhood a
// new rest against its field is nudged as before.  An element that has not
// moved nearer (it stays where the nudge put it, or leaves) is nudged again.
// The user-defined method nudges as before: its time limit ends it.
double Cosine(const Direction& a, const Direction& b) {
  return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
         static_cast<double>(a.z) * b.z;
}

// Default method: whether a Magnetic element's accepted step is too large
// a turn for rest.  The step's angle is taken in double precision from the
// cross and dot products of PrevM and M (the 32-bit arc cosine of TurnAngle
// reads every turn below about 3.5e-4 rad as 0, so that a short step of an
// element far from rest passed for rest), and a step shorter than one unit
// of the element's own time (StepN < 1) is held to the tolerance scaled by
// its length: it turns the element less however far from rest it is.
// The step after the stability turn (scaled false) is held to tol itself:
// the turn moved the element by about tol from its rest, and the test asks
// only that it does not run away from there; held to the scaled limit, an
// element coming back from that turn would fail the test for ever.
// The scaled limit is kept above kTurnResolution, the turn the roundings
// of a 32-bit direction make over one step (its components round by about
// 6e-8 each, and the step's renormalisation moves a direction at rest by
// up to about 1e-6 rad): below it an element at rest would never pass.
constexpr double kTurnResolution = 2e-6;  // rad

bool TurnsOnward(const ElemRec& e, float tol, bool scaled) {
  const double px = e.PrevMx, py = e.PrevMy, pz = e.PrevMz;
  const double cx = py * e.Mz - pz * e.My, cy = pz * e.Mx - px * e.Mz, cz = px * e.My - py * e.Mx;
  const double angle =
      std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), px * e.Mx + py * e.My + pz * e.Mz);
  double limit = tol;
  if (scaled && e.StepN < 1) limit = std::max(static_cast<double>(tol) * e.StepN, kTurnResolution);
  limit = std::min(limit, static_cast<double>(tol));
  return angle > limit;
}

Convergence CheckConvergence(DynamicRun& run, bool shortened) {
  Convergence c;
  if (shortened) c.allConverged = false;
  std::size_t n = 0;
  ForEachElement([&](ElemRec& e) {
    ElementMemory& memory = run.memory[n++];
    const bool onward = !run.userMethod && e.MagnetType == kMagnetic && TurnsOnward(e, run.tol, run.phase == 1);
    e.PrevMx = e.Mx;
    e.PrevMy = e.My;
    e.PrevMz = e.Mz;
    if (IsSolved(e) && !shortened) {
      bool moved = run.userMethod || e.MagnetType != kMagnetic ? e.TurnAngle > run.tol : onward;
      if (e.MagnetType == kSoftMagnet) moved = moved || SoftMsChange(e) > run.tol;
      if (moved) {
        c.allConverged = false;
      } else if (e.CosMH < 0) {
        const Direction m{e.Mx, e.My, e.Mz};
        if (e.MagnetType != kMagnetic) {
          Turn(e, run.R);
        } else if (run.userMethod || !memory.nudged ||
                   !(Cosine(m, memory.nudgedFrom) > memory.nudgeCos)) {
          c.anyNudged = true;
          Turn(e, run.R);
          memory.nudged = true;
          memory.nudgedFrom = m;
          memory.nudgeCos = Cosine({e.Mx, e.My, e.Mz}, m);
        }
      }
    }
    e.PrevSoftMs = e.SoftMs;
  });
  return c;
}

// Default method: an element that has not converged and whose accepted
// step turned back against its previous step (the two steps' changes of
// M point apart) was stepped beyond the stability of the explicit step:
// its field, frozen over the step, changes with M much faster than the
// step's scale 1 / (largest rate) follows (near rest the self field's
// stiffness exceeds |HEff| many times), and the step flips it to and fro
// about its rest.  The ceiling of f is lowered to half the step that
// overshot, so that f settles below that limit.  Every element's change
// over the step is kept for the next comparison.
void LowerCeilingOnOvershoot(DynamicRun& run) {
  std::size_t n = 0;
  bool overshot = false;
  ForEachElement([&](ElemRec& e) {
    const Direction& from = run.start[n];
    ElementMemory& memory = run.memory[n++];
    const Direction step{e.Mx - from.x, e.My - from.y, e.Mz - from.z};
    if (e.MagnetType == kMagnetic && e.TurnAngle > run.tol &&
        Cosine(step, memory.lastStep) < 0) {
      overshot = true;
    }
    memory.lastStep = step;
  });
  if (overshot) run.fCeiling = std::min(run.fCeiling, 0.5f * run.angle.k * run.f);
}

// The largest normalised step of a Magnetic element in the accepted attempt.
float LargestStep() {
  float largest = 0;
  ForEachElement([&](const ElemRec& e) {
    if (e.MagnetType == kMagnetic && e.StepN > largest) largest = e.StepN;
  });
  return largest;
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
  ForEachElement([&](ElemRec&) { run.memory.emplace_back(); });
  for (;;) {
    if (Run.RunMethod == kRunFieldPulse && ApplyPulseField(run)) return SolveOutcome::PulseOver;
    const TimeStepStart prepared = PrepareTimeStep(run);
    if (prepared.outOfRange) {
      HaltOutOfRange(*prepared.outOfRange);
      return SolveOutcome::Halted;
    }
    const float largestRate = prepared.largestRate;
    const Attempts attempts = RunAttempts(run, largestRate);
    switch (attempts.end) {
      case AttemptsEnd::Accepted:
        break;
      case AttemptsEnd::Stopped:
        return SolveOutcome::Stopped;
      case AttemptsEnd::TooSmall:
        HaltTooSmall(*attempts.element);
        return SolveOutcome::Halted;
      case AttemptsEnd::OutOfRange:
        HaltOutOfRange(*attempts.element);
        return SolveOutcome::Halted;
    }
    const float shrinkUsed = attempts.shrinkUsed;
    if (attempts.shortenedBy && !(LargestStep() > kSmallestStep)) {
      // The retries left a step too short to integrate anything: the time
      // step is too large for that element.  The step is taken back.
      std::size_t n = 0;
      ForEachElement([&](ElemRec& e) {
        const Direction& d = run.start[n++];
        if (!IsSolved(e)) return;
        e.Mx = d.x;
        e.My = d.y;
        e.Mz = d.z;
      });
      HaltTooLarge(*attempts.shortenedBy);
      return SolveOutcome::Halted;
    }
    ++DynamicCounts.acceptedSteps;
    if (!run.userMethod) LowerCeilingOnOvershoot(run);
    // 6. Pause and stop between time steps (waiting while paused).
    if (PumpAndCheckStop()) return SolveOutcome::Stopped;
    const float before = SimTime;
    const bool timeLimit = AccountTime(run, largestRate, shrinkUsed);
    if (!std::isfinite(SimTime)) {  // a user step too long for a 32-bit time in ns
      SimTime = before;
      HaltOnSimTime();
      return SolveOutcome::Halted;
    }
    if (timeLimit) return SolveOutcome::TimeLimit;
    AfterStep(run);
    const Convergence c = CheckConvergence(run, attempts.shortenedBy != nullptr);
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
