// One Landau-Lifshitz step of one element's magnetization direction in
// normalised time, by the classical fourth-order Runge-Kutta scheme:
//
//   dm/dtau = GammaN (m x h) - AlphaN (m x (m x h)),  h = HEff / |HEff|.
//
// The precession term carries a plus sign: with AlphaN 0 and h along +z a
// direction along +x turns toward -y.  The damping term turns m toward h.
#pragma once

#include <cstdint>

namespace qv {

struct ElemRec;

// Shared with the dynamic solver: it sets StepRejected to 0 and StepShrink
// to 1 before each attempt; a step that left the direction longer than
// 1.002 sets StepRejected to -1 and lowers StepShrink to 1 / |m| (the
// smallest over the rejected elements); a step whose length is not a
// finite number (an overflow, a NaN) is rejected too and lowers StepShrink
// to at most 0.5.
extern int16_t StepRejected;
extern float StepShrink;

// Advances e (Mx, My, Mz) by the normalised step StepN with the field HEff
// (Oe), its magnitude HEffAbs and the coefficients AlphaN, GammaN.  Writes
// PrevMx..PrevMz (the direction before the step), Mx..Mz, StepAngle and
// TurnAngle (radians turned, from the new unit vector and from the stored
// directions) and CosMH (cosine between the new direction and the field
// without its self field HDem, sign reversed for a Soft Magnet that lies
// against its field).  An element with AlphaN and GammaN both 0 is left
// untouched; a rejected step changes only PrevM, so no step that is not
// a finite number ever becomes the direction.
void StepLLG(ElemRec& e);

}  // namespace qv
