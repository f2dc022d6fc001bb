// The parts of the dynamic solver that its two methods share: the settings
// of one call, the pulse field, the time step's tables and fields, the
// after-step hooks, the stability rotation and the endings of a run that
// cannot go on.  Used only by dynamic_solver.cpp and
// dynamic_user_method.cpp.
#pragma once

#include <functional>
#include <vector>

#include "engine/dynamic_solver.h"
#include "engine/llg_integrator.h"
#include "engine/rest_judgement.h"
#include "engine/rotation.h"
#include "model/element.h"

namespace qv {

// The settings of one call, read once at its start, and the state its time
// steps carry from one to the next.  Times are counted in double precision
// (ns): SimTime, the stored 32-bit value, is rounded from them.
struct DynamicRun {
  float fieldFactor = 1;    // display field unit to Oe: 4 pi in S.I., 1 in C.G.S.
  bool userMethod = false;  // ProbDef.IterMethod != 0: fixed step and time limit
  float tol = 0;            // convergence tolerance, radians
  Mat4 R;                   // the small rotation off an unstable rest
  double userStep = 0;      // the user-defined method's step, ns (TimeStepNs)
  double userTime = 0;      // the time counted against MaxTimeNs, ns
  double time = 0;          // SimTime, ns
  double nextStep = 0;      // the embedded pair's next step, ns (0: none yet)
  LlgIntegrator integrator;
  // Per Soft Magnet (in running order), its direction and magnitude at the
  // check before the last, and the checks in a row at which it came back
  // there though it moved.
  struct SoftTrack {
    float x = 0, y = 0, z = 0, softMs = 0;
    int flips = 0;
    bool held = false;
  };
  std::vector<SoftTrack> softTracks;
};

// The checks in a row at which a Soft Magnet moves back to where it stood
// two checks before, after which it counts as one that cannot settle.
inline constexpr int kSoftFlips = 64;

// The turn off an unstable rest, radians: half the tolerance about each
// axis, at least kSmallestNudge (a tolerance of 0 would turn nothing).
inline constexpr float kSmallestNudge = 1e-4f;

// After a judgement of rest: at a stable rest the solve ends (Converged);
// at an unstable one (where no torque is resolved: the motion alone would
// never leave it) every Magnetic element is turned by R.  Not at rest,
// events are pumped, and a stop ends the solve (Stopped).  True, with the
// ending in end, when the solve ends.
bool EndsAfterVerdict(const DynamicRun& run, const RestVerdict& v, SolveOutcome& end);

// M := the first three elements of TransformPt([M, 1], R).
void Turn(ElemRec& e, const Mat4& R);

// Every Magnetic element turned by R.
void TurnMagnetic(const Mat4& R);

// Step 1 of a Field Pulse run: the pulse field at time t (ns) into every
// element (Oe), the field views and read-out redrawn (the read-out pumps
// events).  True when the pulse is over.
bool ApplyPulseField(const DynamicRun& run, float t);

// The pulse field of magnitude Run.FieldMag into every element, as above.
void WritePulseField(const DynamicRun& run);

// The tables, then every element's normalised coefficients and, for the
// solved ones, the field and the rate (1/s), from the directions all
// elements hold.  Returns the first solved element whose field or rate is
// not a finite number (that element keeps the field terms it held before),
// else nullptr.
const ElemRec* PrepareTimeStep(DynamicRun& run);

// The start of a time step: the pulse field of a Field Pulse run, then
// PrepareTimeStep.  False, with the ending in end, when the pulse is over
// or a field is out of range (the run is then ended, HaltOutOfRange).
bool BeginTimeStep(DynamicRun& run, SolveOutcome& end);

// Whether a Soft Magnet's permeable response points it against the field
// it answers: "- Infinity", or "Normal" below a permeability of 1 (a
// negative susceptibility).  "+ Infinity" lies along its field whatever
// permeability it holds.
bool AnswersAgainstItsField(const ElemRec& e);

// A time point is due in every group; every Soft Magnet takes its direction
// and magnitude from the field without its self field (HEff - HDem), one
// that answers against its field from that field less its own anisotropy
// field; its direction before kept in PrevM when keepPrevious.
void UpdateSoftMagnets(bool keepPrevious);

// UpdateSoftMagnets, then the moving elements, their fields assembled again
// when a Soft Magnet turned.
std::vector<MovingElement> SoftMagnetsThenMoving(bool keepPrevious);

// The device motion up to SimTime, the frame and time points of a Single
// or Field Pulse run, the device redrawn.
void AfterStep();

// The longest step of the embedded pair, ns: the plain scheme's longest.
inline constexpr double kLongestStep = 1.0;

// The time (ns) at which the next motion step falls due after `now`, or
// infinity.
double NextMotionStep(double now);

// In a Field Pulse run the next change of the pulse field after `now`
// (NextPulseChange), ns; infinity in any other run or when none.
double NextPulseStep(double now);

// The first time (ns) after `now` at which something acting on the device
// changes: the next motion step or the next change of the pulse field;
// infinity when none.  A step of the
// pair ends there, so that every motion step is taken with the
// magnetization of its own time and every step of the pulse takes effect at
// its own time, wherever the steps fall.
double NextChange(double now);

// SimTime := run.time (ns) as a 32-bit float; false (the run ended, SimTime
// kept) when that is not a finite number.
bool SetSimTime(DynamicRun& run, double time);

// After a time step, every Soft Magnet's magnitude changed by at most tol
// relative to Ms since the last check (PrevSoftMs), and its direction by at
// most tol since PrevM (Settled; else Moving); PrevSoftMs := SoftMs.  One
// that moved yet came back to where it stood two checks before at
// kSoftFlips checks in a row cannot settle: on the default method the run
// is ended (HaltRun) with a "Warning" naming it (CannotSettle); on the
// user-defined method, which its time limit ends, the point goes on
// (Moving) after a "Warning" naming it, shown once in the run
// (WarnOnceInRun).
enum class SoftSettling { Settled, Moving, CannotSettle };
SoftSettling SettleSoftMagnets(DynamicRun& run);

// The endings of a run that cannot go on, with a "Warning" naming the
// element (HaltRun): a step that shrank to nothing, a number out of range.
void HaltCannotIntegrate(const ElemRec& e);
void HaltOutOfRange(const ElemRec& e);

// The two methods, from the set-up on.
SolveOutcome RunDefaultMethod(DynamicRun& run);
SolveOutcome RunUserMethod(DynamicRun& run);

}  // namespace qv
