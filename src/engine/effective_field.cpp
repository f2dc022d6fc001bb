/*
 * Forms the field acting on a solved element and a permeable element's response to a field.
 * CalcFieldTerms builds five terms and stores each on e: the magnetostatic, current and exchange
 * terms by reading other elements through ElemAt, and the pinning and anisotropy terms from e's
 * own angles. CalcEffectiveField then writes their conditioned sum into HSum. The pinning and
 * anisotropy directions come from two file-scope caches that persist between calls. FieldTerms
 * snapshots and restores two contiguous runs of ElemRec fields, and UpdatePermMag sets a Soft
 * Magnet's direction and SoftMs by its PermMode.
 */
#include "engine/effective_field.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/elements.h"
#include "model/element.h"

namespace qv {
namespace {

const double kPi = 4.0 * std::atan(1.0);

double Radians(float degrees) { return static_cast<double>(degrees) * kPi / 180.0; }

// Unit vector (sin p cos a, sin p sin a, cos p) of a polar angle p and an
// azimuth a in degrees, in double precision.  Remembers the last angles it
// was asked for: the elements of a device mostly share their pinning and
// anisotropy angles, and the same angles give the same bits.
struct AngleDirection {
  bool held = false;
  float polar = 0, azim = 0;
  double x = 0, y = 0, z = 0;
  void Set(float p, float a) {
    // Angles are compared by bit pattern, so +0 and -0 count as different and recompute, while a
    // repeated NaN matches itself.
    if (held && std::bit_cast<uint32_t>(p) == std::bit_cast<uint32_t>(polar) &&
        std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(azim)) {
      return;
    }
    // held starts false, so the first call always computes the vector.
    held = true;
    polar = p;
    azim = a;
    const double pr = Radians(p), ar = Radians(a);
    x = std::sin(pr) * std::cos(ar);
    y = std::sin(pr) * std::sin(ar);
    z = std::cos(pr);
  }
};
// The two caches are kept apart so that alternating pinning and anisotropy calls do not evict each
// other's angles.
AngleDirection pinDirection, anisDirection;

}  // namespace

FieldVector InteractionTerm(const ElemRec& e) {
  float hx = 0, hy = 0, hz = 0;
  // Entries are read at indices 1..ni, so index 0 of Interactions is never used here.
  const long ni = OneBasedHeld(e.NumInteractions, e.Interactions);
  for (long i = 1; i <= ni; ++i) {
    const InteractionEntry& entry = e.Interactions[static_cast<std::size_t>(i)];
    const ElemRec* s = ElemAt(entry.SrcGroup, entry.SrcElem);
    if (!s) continue;  // a source outside the design counts as absent
    const FaceCharges q = FaceChargesOf(*s);
    // Face f reads Coef[3f+1..3f+3]; for example face index 1 uses entries 4, 5 and 6, so Coef
    // needs at least 19 entries.
    for (int f = 0; f < 6; ++f) {
      const auto base = static_cast<std::size_t>(3 * f);
      // The sum is accumulated in float, in list order and face by face, so the dynamic solver's
      // flat assembly can reproduce the same bits.
      hx = hx + q[static_cast<std::size_t>(f)] * entry.Coef[base + 1];
      hy = hy + q[static_cast<std::size_t>(f)] * entry.Coef[base + 2];
      hz = hz + q[static_cast<std::size_t>(f)] * entry.Coef[base + 3];
    }
  }
  return {hx, hy, hz};
}

FieldVector PinningTerm(const ElemRec& e) {
  AngleDirection& u = pinDirection;
  u.Set(e.PinPolar, e.PinAzim);
  return {static_cast<float>(e.PinField * u.x), static_cast<float>(e.PinField * u.y),
          static_cast<float>(e.PinField * u.z)};
}

FieldVector CurrentTerm(const ElemRec& e) {
  float hx = 0, hy = 0, hz = 0;
  const long no = OneBasedHeld(e.NumOverlaps, e.Overlaps);
  for (long i = 1; i <= no; ++i) {
    const OverlapEntry& entry = e.Overlaps[static_cast<std::size_t>(i)];
    const ElemRec* s = ElemAt(entry.SrcGroup, entry.SrcElem);
    if (!s) continue;
    // The source's current is scaled by its share before weighting by the per-mA field of the
    // overlap.
    const float c = s->Current * s->CurShare;
    hx = hx + c * entry.HPerMaX;
    hy = hy + c * entry.HPerMaY;
    hz = hz + c * entry.HPerMaZ;
  }
  return {hx, hy, hz};
}

std::array<double, 3> AnisotropyAxis(const ElemRec& e) {
  AngleDirection& u = anisDirection;
  u.Set(e.AnisPolar, e.AnisAzim);
  return {u.x, u.y, u.z};
}

FieldVector AnisotropyTerm(const ElemRec& e, const std::array<double, 3>& u) {
  const double ux = u[0], uy = u[1], uz = u[2];
  // Projects m onto the easy axis and scales by AnisField: with u=(0,0,1), m=(0,0.6,0.8) and
  // AnisField 10, proj is 8 and the term is (0,0,8).
  const double proj = e.AnisField * (ux * e.Mx + uy * e.My + uz * e.Mz);
  return {static_cast<float>(proj * ux), static_cast<float>(proj * uy),
          static_cast<float>(proj * uz)};
}

FieldVector ExchangeTerm(const ElemRec& e) {
  float hx = 0, hy = 0, hz = 0;
  const long nx = OneBasedHeld(e.NumXC, e.XCouplings);
  for (long c = 1; c <= nx; ++c) {
    const XCouplingRec& xc = e.XCouplings[static_cast<std::size_t>(c)];
    const ElemRec* p = ElemAt(xc.PartnerGroup, xc.PartnerElem);
    if (!p) continue;
    // A coupling with zero overlap contributes exactly nothing.
    const float w = xc.Field * xc.Overlap;
    hx = hx + w * p->Mx;
    hy = hy + w * p->My;
    hz = hz + w * p->Mz;
  }
  return {hx, hy, hz};
}

void CalcFieldTerms(ElemRec& e) {
  // Magnetostatic field of the other magnetic elements, Oe.
  const FieldVector hint = InteractionTerm(e);
  e.HIntX = hint.x;
  e.HIntY = hint.y;
  e.HIntZ = hint.z;
  // Pinning field, Oe.
  const FieldVector pin = PinningTerm(e);
  e.HPinX = pin.x;
  e.HPinY = pin.y;
  e.HPinZ = pin.z;
  // Field of the currents: kA/m per mA times mA, added unconverted.
  const FieldVector cur = CurrentTerm(e);
  e.HCurX = cur.x;
  e.HCurY = cur.y;
  e.HCurZ = cur.z;
  // Uniaxial anisotropy, Oe, from e's present direction.
  const FieldVector anis = AnisotropyTerm(e, AnisotropyAxis(e));
  e.HAnisX = anis.x;
  e.HAnisY = anis.y;
  e.HAnisZ = anis.z;
  // Exchange couplings, Oe; an inactive coupling acts through its zero
  // overlap.
  const FieldVector exch = ExchangeTerm(e);
  e.HExchX = exch.x;
  e.HExchY = exch.y;
  e.HExchZ = exch.z;
}

// The two runs of neighbouring fields that FieldTerms copies, checked
// against the record's layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ElemRec, HDemZ) - offsetof(ElemRec, HIntX) == 23 * sizeof(float));
// These asserts guard the memcpy sizes below: HIntX through HDemZ spans 24 floats and Rate through
// GammaN spans 4.
static_assert(offsetof(ElemRec, GammaN) - offsetof(ElemRec, Rate) == 3 * sizeof(float));
#pragma GCC diagnostic pop

FieldTerms FieldTerms::Of(const ElemRec& e) {
  FieldTerms t;
  // Copies both runs raw, relying on the layouts asserted above.
  std::memcpy(t.fields_.data(), &e.HIntX, sizeof t.fields_);
  std::memcpy(t.scratch_.data(), &e.Rate, sizeof t.scratch_);
  return t;
}

void FieldTerms::Into(ElemRec& e) const {
  std::memcpy(&e.HIntX, fields_.data(), sizeof fields_);
  std::memcpy(&e.Rate, scratch_.data(), sizeof scratch_);
}

void CalcEffectiveField(ElemRec& e) {
  CalcFieldTerms(e);
  const FieldVector s = ConditionedSum(e);
  e.HSumX = s.x;
  e.HSumY = s.y;
  e.HSumZ = s.z;
}

double PermComponent(double chi, float N, float H, float Ms) {
  // When 1 + N chi is exactly zero the division is skipped and the component saturates at |Ms|
  // with the sign of chi H.
  const double d = 1.0 + N * chi;
  if (d != 0) return chi * H / d;
  const double x = chi * H;
  // A zero chi H gives sign 0, so that component stays 0.
  const double sign = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
  return sign * std::fabs(static_cast<double>(Ms));
}

void UpdatePermMag(const float& Hx, const float& Hy, const float& Hz, ElemRec& e) {
  const PermModeCode mode = PermModeOf(e.PermMode);
  if (mode == kPermPlusInfinity || mode == kPermMinusInfinity) {
    const double h = std::sqrt(static_cast<double>(Hx) * Hx + static_cast<double>(Hy) * Hy +
                               static_cast<double>(Hz) * Hz);
    // A field whose magnitude rounds to 0 (at most 0.5 under default rounding) leaves no
    // direction, so M is zeroed.
    if (std::nearbyint(h) != 0) {
      const double s = mode == kPermPlusInfinity ? 1.0 : -1.0;
      e.Mx = static_cast<float>(s * Hx / h);
      e.My = static_cast<float>(s * Hy / h);
      e.Mz = static_cast<float>(s * Hz / h);
    } else {
      e.Mx = e.My = e.Mz = 0;
    }
    // In both infinite modes SoftMs is set to Ms regardless of field strength.
    e.SoftMs = e.Ms;
    return;
  }
  // With Permeability 1, chi is 0, every component is 0, and the element ends with zero direction
  // and SoftMs 0.
  const double chi = (static_cast<double>(e.Permeability) - 1.0) / (4.0 * kPi);
  const double mx = PermComponent(chi, e.Nx, Hx, e.Ms);
  const double my = PermComponent(chi, e.Ny, Hy, e.Ms);
  const double mz = PermComponent(chi, e.Nz, Hz, e.Ms);
  double m = std::sqrt(mx * mx + my * my + mz * mz);
  // A zero or non-finite magnitude zeroes both the direction and m.
  if (m != 0 && std::isfinite(m)) {
    e.Mx = static_cast<float>(mx / m);
    e.My = static_cast<float>(my / m);
    e.Mz = static_cast<float>(mz / m);
  } else {
    e.Mx = e.My = e.Mz = 0;
    m = 0;
  }
  const double ams = std::fabs(static_cast<double>(e.Ms));
  // The magnitude is clamped to |Ms| and given Ms's sign: with Ms = -800 and m = 1000, SoftMs
  // becomes -800.
  if (ams < m) m = ams;
  const double sign = e.Ms > 0 ? 1.0 : (e.Ms < 0 ? -1.0 : 0.0);
  e.SoftMs = static_cast<float>(sign * m);
}

}  // namespace qv
