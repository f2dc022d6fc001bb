#include "engine/static_solver.h"

#include <cmath>
#include <cstdlib>

#include "engine/demag_factors.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/energy_search.h"
#include "engine/run_control.h"
#include "engine/table_update.h"
#include "model/element.h"
#include "model/program_state.h"
#include "ui/host.h"

namespace qv {
namespace {

bool WrongSide(int16_t h, float c1) { return (h == 1 && c1 <= 0) || (h == -1 && c1 >= 0); }

float Dot(float ax, float ay, float az, float bx, float by, float bz) {
  return ax * bx + ay * by + az * bz;
}

// Treats solved element (g, i): effective field, frame, field directions,
// tables, permeable response and energy minimum.  False, leaving the
// element's direction and field terms as they were, when its field is not
// a finite number of Oe (its terms or their squares overflowed the
// floats): no energy minimum can be found in it.
bool SolveElement(int g, int i) {
  ElemRec* e = ElemAt(g, i);
  const FieldTerms before = FieldTerms::Of(*e);
  CalcEffectiveField(*e);
  const float Hx = e->HSumX, Hy = e->HSumY, Hz = e->HSumZ;

  // Easy-axis frame (a1, a2, a3): (+z, +x, +y), (+y, -x, +z) or (+x, +y,
  // +z) by the polar axis.
  const PolarAxis axis = PolarAxisOf(e->Nx, e->Ny, e->Nz);
  float a1, a2, a3;
  if (axis == PolarAxis::Z) {
    e->NAxis1 = e->Nz, e->NAxis2 = e->Nx, e->NAxis3 = e->Ny;
    a1 = Hz, a2 = Hx, a3 = Hy;
  } else if (axis == PolarAxis::Y) {
    e->NAxis1 = e->Ny, e->NAxis2 = e->Nx, e->NAxis3 = e->Nz;
    a1 = Hy, a2 = -Hx, a3 = Hz;
  } else {
    e->NAxis1 = e->Nx, e->NAxis2 = e->Ny, e->NAxis3 = e->Nz;
    a1 = Hx, a2 = Hy, a3 = Hz;
  }
  float H = 0;
  const float h2 = a1 * a1 + a2 * a2 + a3 * a3;
  if (!std::isfinite(h2)) {
    before.Into(*e);
    return false;
  }
  if (h2 > 0) {
    H = static_cast<float>(std::sqrt(static_cast<double>(h2)));
    e->HDir1 = std::fabs(a1) / H;
    e->HDir2 = std::fabs(a2) / H;
    e->HDir3 = std::fabs(a3) / H;
  }

  UpdateTables();  // may pump events: look the element up again
  e = ElemAt(g, i);
  if (!e) return true;

  // The search runs in the octant where all field components are >= 0.
  const float s2 = a2 >= 0 ? 1.0f : -1.0f;
  const float s3 = a3 >= 0 ? 1.0f : -1.0f;
  const float s1 = a1 > 0 ? 1.0f : (a1 < 0 ? -1.0f : s2);
  int16_t h = static_cast<int16_t>(e->Hemisphere * static_cast<int>(s1));

  if (e->MagnetType == kSoftMagnet) UpdatePermMag(Hx, Hy, Hz, *e);

  float c1 = 0, c2 = 0, c3 = 0;
  FindEnergyMin(H, c3, c2, c1, *e, h);
  const float m1 = s1 * c1, m2 = s2 * c2, m3 = s3 * c3;
  if (axis == PolarAxis::Z) {
    e->Mx = m2, e->My = m3, e->Mz = m1;
  } else if (axis == PolarAxis::Y) {
    e->Mx = -m2, e->My = m1, e->Mz = m3;
  } else {
    e->Mx = m1, e->My = m2, e->Mz = m3;
  }
  e->Hemisphere = static_cast<int16_t>(static_cast<int>(s1) * h);
  return true;
}

// One pass over the solved elements.  Returns the element whose field is
// out of range (the pass ends there), else nullptr.
const ElemRec* RunPass() {
  for (int g = 0; g < GroupCount(); ++g) {
    for (int i = 0; i < GroupElemCount(g); ++i) {
      const ElemRec* e = ElemAt(g, i);
      if (e && IsSolved(*e) && !SolveElement(g, i)) return ElemAt(g, i);
    }
  }
  return nullptr;
}

void CopyPrevDirections(bool withSoftMs) {
  ForEachElement([withSoftMs](ElemRec& e) {
    e.PrevMx = e.Mx;
    e.PrevMy = e.My;
    e.PrevMz = e.Mz;
    if (withSoftMs) e.PrevSoftMs = e.SoftMs;
  });
}

bool Converged(float c) {
  bool converged = true;
  ForEachElement([&](ElemRec& e) {
    if (!IsSolved(e)) return;
    if (1.0f - Dot(e.PrevMx, e.PrevMy, e.PrevMz, e.Mx, e.My, e.Mz) > c) converged = false;
    if (e.MagnetType == kSoftMagnet && SoftMsChange(e) > c) converged = false;
  });
  return converged;
}

// Saves every Magnetic element's direction and tilts it by about 1.5
// degrees toward (1, 1, 1).
void SaveAndTilt() {
  const float t = static_cast<float>(std::tan(static_cast<double>(SinglePiRadians(1.5f))));
  ForEachElement([t](ElemRec& e) {
    if (e.MagnetType != kMagnetic) return;
    e.SavedMx = e.Mx;
    e.SavedMy = e.My;
    e.SavedMz = e.Mz;
    const float x = e.Mx + t * (1 - e.Mx);
    const float y = e.My + t * (1 - e.My);
    const float z = e.Mz + t * (1 - e.Mz);
    const float n = static_cast<float>(std::sqrt(static_cast<double>(x * x + y * y + z * z)));
    if (n == 0) return;
    e.Mx = x / n;
    e.My = y / n;
    e.Mz = z / n;
  });
}

// 1 unless some Magnetic element came back to (dot product above c) its
// saved direction.
bool StabilityFlag(float c) {
  bool flag = true;
  ForEachElement([&](ElemRec& e) {
    if (e.MagnetType != kMagnetic) return;
    if (Dot(e.SavedMx, e.SavedMy, e.SavedMz, e.Mx, e.My, e.Mz) > c) flag = false;
  });
  return flag;
}

}  // namespace

void FindEnergyMin(float H, float& c3, float& c2, float& c1, const ElemRec& e, int16_t& h) {
  const float Ms = ActingMs(e);
  float k = 0, r = H;
  if (Ms != 0) {
    k = 1;
    r = H / Ms;
  }
  const VectorIsa isa = IsaOf(SolverSpeed.kernel);
  const int16_t h0 = h;
  HemisphereBest best = SearchHemisphere(isa, e, k, r, h);
  FrameDir d = DirOf(best.P, best.A);
  if (WrongSide(h, d.c1)) {
    h = static_cast<int16_t>(-h);
    const HemisphereBest other = SearchHemisphere(isa, e, k, r, h);
    const FrameDir od = DirOf(other.P, other.A);
    if (!WrongSide(h, od.c1)) {
      best = other;
      d = od;
    } else {
      // A second flip brings the search back to the first hemisphere, whose
      // search would repeat its result: stop there, with the lower-energy
      // result of the two (ties: the first).
      h = h0;
      if (other.Emin < best.Emin) {
        best = other;
        d = od;
      }
    }
  }
  c1 = d.c1;
  c2 = d.c2;
  c3 = d.c3;
}

SolveOutcome RunStaticCalc() {
  host().SetStatus("Simulation Running...");
  // Between the table updates of the passes only directions and field
  // terms change, and event handlers run only from inside engine pumps.
  const UnchangedGeometryScope unchanged;
  const float tol = SinglePiRadians(std::fabs(ProbDef.StatConvTol));
  const float c = 1.0f - static_cast<float>(std::cos(static_cast<double>(tol)));
  const int32_t maxPasses = std::abs(int32_t{ProbDef.StatMaxIter});
  int32_t passCount = 0;
  int phase = 1;  // 1 until the first convergence, 2 after the tilt, 0 rare
  for (;;) {
    if (const ElemRec* bad = RunPass()) {
      HaltRun(kHaltRangeStatus,
              "The field acting on " + ElementWords(*bad) +
                  " is out of the range of the calculation (not a finite number). "
                  "The run was stopped; the design keeps its last finite state.");
      return SolveOutcome::Halted;
    }
    if (passCount == 0) {
      CopyPrevDirections(false);
      passCount = 1;
    } else if (!Converged(c)) {
      if (passCount > maxPasses) return SolveOutcome::PassLimit;
      CopyPrevDirections(true);
      ++passCount;
    } else if (phase == 1) {
      SaveAndTilt();
      phase = 2;
      continue;  // an uncounted pass, without pumping
    } else if (phase == 2 && StabilityFlag(c)) {
      phase = 0;
      continue;
    } else {
      return SolveOutcome::Converged;
    }
    // End of a counted pass.
    if (PumpAndCheckStop()) return SolveOutcome::Stopped;
  }
}

}  // namespace qv
