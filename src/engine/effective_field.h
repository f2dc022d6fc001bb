// The field acting on a solved element (Magnetic or Soft Magnet), in Oe,
// and the response of a permeable element (Soft Magnet) to that field.
//
// The terms are added as they stand: the applied, pinning, anisotropy and
// exchange fields are in Oe, the magnetostatic field is in Oe (face charges
// in emu/cm^3), and the current field is in kA/m per mA times mA, added
// unconverted by convention.
#pragma once

namespace qv {

struct ElemRec;

// Outward unit normals of the six prism faces in the engine-wide face
// order: 1 x = 0 (-x), 2 y = 0 (-y), 3 x = Lx (+x), 4 y = Ly (+y),
// 5 z = Lz (+z), 6 z = 0 (-z).  Indexed [f - 1][c - 1].  A constant table:
// the solvers need not fill it.
inline constexpr float FaceNormal[6][3] = {
    {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};

// Forms the five field terms of e from the current state of the design,
// reading the other elements in place: HInt (magnetostatic), HPin
// (pinning), HCur (currents), HAnis (uniaxial anisotropy, from e's present
// direction) and HExch (exchange).  Writes HIntX..HExchZ only.  List
// sources and coupling partners that name no element of the design are
// skipped.  Pumps no events.
void CalcFieldTerms(ElemRec& e);

// CalcFieldTerms, then the conditioned sum HSum = (HAppl + HPin + HInt +
// HCur + HAnis + HExch) x (1 - Cond) per component.  This is the effective
// field that the static solver assembles once per solved element per pass.
void CalcEffectiveField(ElemRec& e);

// Response of a Soft Magnet to the conditioned field (Hx, Hy, Hz) in Oe by
// its PermMode as PermModeOf reads it (1 "+ Infinity", 2 "- Infinity",
// else "Normal"): writes
// e.Mx, e.My, e.Mz and e.SoftMs.  The field arguments are not changed.
void UpdatePermMag(const float& Hx, const float& Hy, const float& Hz, ElemRec& e);

// One component of a "Normal" permeable magnetization for susceptibility
// chi = (Permeability - 1) / (4 pi): chi H / (1 + N chi), or sign(chi H)
// |Ms| where 1 + N chi is 0.
double PermComponent(double chi, float N, float H, float Ms);

}  // namespace qv
