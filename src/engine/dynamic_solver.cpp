#include "engine/dynamic_solver.h"

#include <cmath>
#include <vector>

#include "engine/design_access.h"
#include "engine/effective_field.h"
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

bool IsSolved(const ElemRec& e) { return e.MagnetType == kMagnetic || e.MagnetType == kSoftMagnet; }

template <class F>
void ForEachElement(F&& f) {
  for (int g = 0; g < GroupCount(); ++g) {
    for (int i = 0; i < GroupElemCount(g); ++i) f(*ElemAt(g, i));
  }
}

template <class F>
void ForEachGroup(F&& f) {
  for (int g = 0; g < GroupCount(); ++g) f(ProbDef.Groups[static_cast<std::size_t>(g)]);
}

// One component of the conditioned effective field: the seven terms (Oe)
// summed in order, times (1 - Cond); a removed component is exactly 0.
float Conditioned(float sum, int16_t cond) {
  if (ComponentIgnored(cond)) return 0.0f;
  return sum * ConditionFactor(cond);
}

// Field terms, self field, effective field and its magnitude of a solved
// element, from the directions all elements hold at the start of the step.
void AssembleField(ElemRec& e) {
  CalcFieldTerms(e);
  const float ms = e.MagnetType == kSoftMagnet ? e.SoftMs : e.Ms;
  const float dx = -e.Nx * e.Mx * ms;
  const float dy = -e.Ny * e.My * ms;
  const float dz = -e.Nz * e.Mz * ms;
  const float p = e.Mx * dx + e.My * dy + e.Mz * dz;
  e.HDemX = dx - e.Mx * p;
  e.HDemY = dy - e.My * p;
  e.HDemZ = dz - e.Mz * p;
  e.HEffX = Conditioned(e.HApplX + e.HPinX + e.HIntX + e.HCurX + e.HAnisX + e.HExchX + e.HDemX,
                        e.CondX);
  e.HEffY = Conditioned(e.HApplY + e.HPinY + e.HIntY + e.HCurY + e.HAnisY + e.HExchY + e.HDemY,
                        e.CondY);
  e.HEffZ = Conditioned(e.HApplZ + e.HPinZ + e.HIntZ + e.HCurZ + e.HAnisZ + e.HExchZ + e.HDemZ,
                        e.CondZ);
  e.HSumX = e.HEffX - ConditionFactor(e.CondX) * e.HDemX;
  e.HSumY = e.HEffY - ConditionFactor(e.CondY) * e.HDemY;
  e.HSumZ = e.HEffZ - ConditionFactor(e.CondZ) * e.HDemZ;
  e.HEffAbs = static_cast<float>(std::sqrt(
      static_cast<double>(e.HEffX * e.HEffX + e.HEffY * e.HEffY + e.HEffZ * e.HEffZ)));
}

void Turn(ElemRec& e, const Mat4& R) {
  const Vec4 v{0, e.Mx, e.My, e.Mz, 1};
  Vec4 w{};
  TransformPt(v, R, w);
  e.Mx = w[1];
  e.My = w[2];
  e.Mz = w[3];
}

struct Direction {
  float x, y, z;
};

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

SolveOutcome RunDynamicCalc() {
  host().SetStatus("Simulation Running...");
  StepShrink = 1.0f;
  const float pi = static_cast<float>(4.0 * std::atan(1.0));
  const float fieldFactor = CGSUnits == 0 ? 4 * pi : 1.0f;  // display unit to Oe
  const bool userMethod = ProbDef.IterMethod != 0;
  const float fStart = userMethod ? static_cast<float>(1e-9 * ProbDef.TimeStepNs) : 0.1f;
  if (userMethod && !(ProbDef.TimeStepNs > 0)) return SolveOutcome::TimeLimit;
  const float fCeiling = 1.0f;
  const float L0 = 5 * pi / 180;
  float f = fStart;
  StepAngleControl angle;
  angle.L = L0;
  float userTime = 0;  // ns, counted against MaxTimeNs
  int phase = 1;       // 1 normal, 3 stability test running
  const float tol = pi * std::fabs(ProbDef.DynConvTol) / 180;

  // The small rotation of the nudge and of the stability test: about x,
  // then y, then z, each by half the tolerance.
  const float a = tol / 2;
  Mat4 Rx, Ry, Rz, T, R;
  RotMatX(Rx, a);
  RotMatY(Ry, a);
  RotMatZ(Rz, a);
  MatMul4(T, Rx, Ry);
  MatMul4(R, T, Rz);

  // A Magnetic direction longer than the norm limit of a step (a stored
  // value, not one of this solver's) would be rejected at every attempt:
  // it is brought to unit length first.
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

  std::vector<Direction> snapshot;
  for (;;) {
    // 1. The pulse field at this time.
    if (Run.RunMethod == kRunFieldPulse) {
      if (PulseField(Run.FieldMag, SimTime) == 1) return SolveOutcome::PulseOver;
      for (int g = 0; g < GroupCount(); ++g) {
        const double h = Run.FieldMag * fieldFactor;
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

    // 2.-3. Tables, coefficients, fields and rates, once per time step.
    angle.rejections = 0;
    float largestRate = 1e9f;
    UpdateTables();
    ForEachElement([&](ElemRec& e) {
      const float alpha = 1e9f * e.Damping;      // 1/(s Oe)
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

    // 4. Attempts, until one passes the norm and the angle checks.  Every
    // rejected attempt puts the directions back where the step started.
    snapshot.clear();
    ForEachElement([&](ElemRec& e) { snapshot.push_back({e.Mx, e.My, e.Mz}); });
    auto restore = [&] {
      std::size_t n = 0;
      ForEachElement([&](ElemRec& e) {
        const Direction& d = snapshot[n++];
        if (!IsSolved(e)) return;
        e.Mx = d.x;
        e.My = d.y;
        e.Mz = d.z;
      });
    };
    float shrinkUsed = 1.0f;
    for (;;) {
      StepRejected = 0;
      float largestAngle = 0;
      ForEachElement([&](ElemRec& e) {
        if (e.MagnetType == kMagnetic) {
          e.StepN = userMethod ? e.Rate * f * StepShrink * angle.k
                               : (e.Rate / largestRate) * f * StepShrink * angle.k;
        } else if (e.MagnetType == kSoftMagnet) {
          e.StepN = 0;  // its direction comes from its permeability
        }
      });
      shrinkUsed = StepShrink;
      StepShrink = 1.0f;
      ForEachGroup([](GroupRec& gr) {
        gr.TimePending = -1;
        for (ElemRec& e : Elements(gr)) {
          if (e.MagnetType != kSoftMagnet) continue;
          UpdatePermMag(e.HEffX - e.HDemX, e.HEffY - e.HDemY, e.HEffZ - e.HDemZ, e);
        }
      });
      ForEachGroup([&](GroupRec& gr) {
        gr.TimePending = -1;
        for (ElemRec& e : Elements(gr)) {
          if (!IsSolved(e)) continue;
          StepLLG(e);
          // An element without damping and precession is not stepped; its
          // StepAngle is not of this attempt.
          if (e.AlphaN == 0 && e.GammaN == 0) continue;
          if (e.StepAngle > largestAngle) largestAngle = e.StepAngle;
        }
      });
      if (StepRejected == -1) {  // a direction left the unit sphere
        f = fStart;
        restore();
        continue;
      }
      if (largestAngle <= angle.L) break;
      angle.Reject(largestAngle);  // some element turned too far
      restore();
    }
    angle.L = L0;

    // 6. Pause and stop between time steps.
    if (PumpAndCheckStop()) return SolveOutcome::Stopped;

    // 7. Time actually integrated (ns), including the shrink of a retried
    // attempt.
    if (!userMethod) {
      const double dt = (static_cast<double>(angle.k) * f * shrinkUsed) / (1e-9 * largestRate);
      SimTime = SimTime + static_cast<float>(dt);
      f = 1.5f * f;
      if (f > fCeiling) f = fCeiling;
    } else {
      SimTime = static_cast<float>(SimTime + static_cast<double>(angle.k * f * shrinkUsed) / 1e-9);
      userTime = static_cast<float>(userTime + f / 1e-9);
      if (userTime > ProbDef.MaxTimeNs) return SolveOutcome::TimeLimit;
    }

    // 8. Motion, records and drawing after the step.
    angle.k = 1.0f;
    if (SolverCalls.StepGroupsDyn) SolverCalls.StepGroupsDyn(SimTime);
    const int16_t method = Run.RunMethod;
    if (method == kRunSingle || method == kRunFieldPulse || method == kRunNotChosen) {
      Call(SolverCalls.RecordFrame);
      Call(SolverCalls.UpdateAllTimePlots);
    }
    Call(SolverCalls.DrawDevice);

    // 9. Convergence; an element at rest against its field is nudged.
    bool allConverged = true;
    bool anyNudged = false;
    ForEachElement([&](ElemRec& e) {
      e.PrevMx = e.Mx;
      e.PrevMy = e.My;
      e.PrevMz = e.Mz;
      if (e.MagnetType == kMagnetic || e.MagnetType == kSoftMagnet) {
        bool moved = e.TurnAngle > tol;
        if (e.MagnetType == kSoftMagnet) {
          const float rel = e.Ms == 0 ? 0.0f : std::fabs((e.SoftMs - e.PrevSoftMs) / e.Ms);
          moved = moved || rel > tol;
        }
        if (moved) {
          allConverged = false;
        } else if (e.CosMH < 0) {
          // Only a Magnetic element's nudge keeps the run going: a Soft
          // Magnet's direction is set again from its field at the next
          // step, so waiting for it to leave would never end.
          if (e.MagnetType == kMagnetic) anyNudged = true;
          Turn(e, R);
        }
      }
      e.PrevSoftMs = e.SoftMs;
    });

    // 10. Decision.
    if (!allConverged) {
      if (PumpAndCheckStop()) return SolveOutcome::Stopped;
      phase = 1;
      continue;
    }
    if (anyNudged) continue;
    if (phase == 3) return SolveOutcome::Converged;
    ForEachElement([&](ElemRec& e) {
      if (e.MagnetType == kMagnetic) Turn(e, R);
    });
    phase = 3;
  }
}

}  // namespace qv
