// The field acting on a solved element (Magnetic or Soft Magnet), in Oe,
// and the response of a permeable element (Soft Magnet) to that field.
//
// The terms are added as they stand: the applied, pinning, anisotropy and
// exchange fields are in Oe, the magnetostatic field is in Oe (face charges
// in emu/cm^3), and the current field is in kA/m per mA times mA, added
// unconverted by convention.
#pragma once

#include <array>
#include <cstdint>

#include "engine/elements.h"
#include "model/element.h"

namespace qv {

// Outward unit normals of the six prism faces in the engine-wide face
// order: 1 x = 0 (-x), 2 y = 0 (-y), 3 x = Lx (+x), 4 y = Ly (+y),
// 5 z = Lz (+z), 6 z = 0 (-z).  Indexed [f - 1][c - 1].  A constant table:
// the solvers need not fill it.
inline constexpr float FaceNormal[6][3] = {
    {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};

// A field vector, Oe.
struct FieldVector {
  float x = 0, y = 0, z = 0;
};

// The surface charges of the six faces of source s, emu/cm^3 (numerically
// kA/m): ActingMs x (m . n_f) for the outward normals n_f in face order,
// formed in 32-bit floats as the interaction field weights them.
using FaceCharges = std::array<float, 6>;
inline FaceCharges FaceChargesOf(const ElemRec& s) {
  const float ms = ActingMs(s);
  FaceCharges q{};
  for (int f = 0; f < 6; ++f) {
    q[static_cast<std::size_t>(f)] =
        ms * (s.Mx * FaceNormal[f][0] + s.My * FaceNormal[f][1] + s.Mz * FaceNormal[f][2]);
  }
  return q;
}

// The five terms of CalcFieldTerms one by one, each formed exactly as there
// (so that the dynamic solver's flat assembly, which forms some of them once
// per time step, gives the same bits), Oe:
// - the magnetostatic field of e's interaction list, entry by entry in
//   list order and face by face;
// - the pinning field;
// - the field of the currents (kA/m per mA times mA), entry by entry;
// - the anisotropy field from e's present direction about the easy axis u
//   (AnisotropyAxis: sin P cos A, sin P sin A, cos P, double precision);
// - the exchange field, coupling by coupling.
FieldVector InteractionTerm(const ElemRec& e);
FieldVector PinningTerm(const ElemRec& e);
FieldVector CurrentTerm(const ElemRec& e);
std::array<double, 3> AnisotropyAxis(const ElemRec& e);
FieldVector AnisotropyTerm(const ElemRec& e, const std::array<double, 3>& u);
FieldVector ExchangeTerm(const ElemRec& e);

// Forms the five field terms of e from the current state of the design,
// reading the other elements in place: HInt (magnetostatic), HPin
// (pinning), HCur (currents), HAnis (uniaxial anisotropy, from e's present
// direction) and HExch (exchange).  Writes HIntX..HExchZ only.  List
// sources and coupling partners that name no element of the design are
// skipped.  Pumps no events.
void CalcFieldTerms(ElemRec& e);

// One component h of a field, conditioned by its ignore flag (CondX, CondY,
// CondZ): h x ConditionFactor(flag), that is h (1 - flag); an ignored
// component (flag 1) is exactly +0, whatever h holds.
inline float Conditioned(float h, int16_t flag) {
  if (ComponentIgnored(flag)) return 0.0f;
  return h * ConditionFactor(flag);
}

// The six terms acting on e, per component, added in this order:
// HAppl + HPin + HInt + HCur + HAnis + HExch (unconditioned).
inline FieldVector TermSum(const ElemRec& e) {
  return {e.HApplX + e.HPinX + e.HIntX + e.HCurX + e.HAnisX + e.HExchX,
          e.HApplY + e.HPinY + e.HIntY + e.HCurY + e.HAnisY + e.HExchY,
          e.HApplZ + e.HPinZ + e.HIntZ + e.HCurZ + e.HAnisZ + e.HExchZ};
}

// The conditioned sum HSum of the static solver: TermSum conditioned per
// component.
inline FieldVector ConditionedSum(const ElemRec& e) {
  const FieldVector t = TermSum(e);
  return {Conditioned(t.x, e.CondX), Conditioned(t.y, e.CondY), Conditioned(t.z, e.CondZ)};
}

// The dynamic solver's effective field HEff: TermSum plus the self field
// HDem, added last, conditioned per component.
inline FieldVector ConditionedWithSelfField(const ElemRec& e) {
  const FieldVector t = TermSum(e);
  return {Conditioned(t.x + e.HDemX, e.CondX), Conditioned(t.y + e.HDemY, e.CondY),
          Conditioned(t.z + e.HDemZ, e.CondZ)};
}

// The conditioned field without the self field, taken from the stored HEff:
// HEff - ConditionFactor(Cond) x HDem per component.  The dynamic solver's
// HSum, and the field whose direction StepLLG's CosMH compares with.
inline FieldVector FieldWithoutSelfField(const ElemRec& e) {
  return {e.HEffX - ConditionFactor(e.CondX) * e.HDemX,
          e.HEffY - ConditionFactor(e.CondY) * e.HDemY,
          e.HEffZ - ConditionFactor(e.CondZ) * e.HDemZ};
}

// The field terms the solvers write into an element: the five terms,
// HEff, HSum, HDem, and the dynamic solver's HEffAbs, Rate, AlphaN and
// GammaN.  Taken before a solve writes them and put back when the solve
// ends on a field that is not a finite number, so that the element keeps
// the fields of its last finite state.
class FieldTerms {
 public:
  static FieldTerms Of(const ElemRec& e);
  void Into(ElemRec& e) const;

 private:
  // HIntX..HDemZ, then Rate, HEffAbs, AlphaN, GammaN: two runs of
  // neighbouring fields of ElemRec.
  std::array<float, 24> fields_{};
  std::array<float, 4> scratch_{};
};

// CalcFieldTerms, then HSum := ConditionedSum.  This is the effective field
// that the static solver assembles once per solved element per pass.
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
