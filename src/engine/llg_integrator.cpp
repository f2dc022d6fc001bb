/*
 * Integrates the Landau-Lifshitz equation for every moving element with a Dormand-Prince 5(4)
 * pair, and assembles the fields each stage needs. The caller calls Begin to take the moving
 * elements and their double start state, then StartRates for the first stage and the per-element
 * error floors. Try then runs stages 1 to 6, and each stage writes directions into the elements
 * and reassembles the fields through couplings_ before RateNs reads them. Accept keeps the result
 * and reuses its last-stage rate as the next first stage, Reject writes the start back, and
 * FirstStep and NextStep choose step lengths. HeldFields and StandingElements save and restore
 * what the elements hold so that fields can be computed ahead, or events pumped, without
 * disturbing them.
 */
#include "engine/llg_integrator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/design_access.h"
#include "engine/dynamic_solver.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/rest_judgement.h"
#include "engine/rest_stiffness.h"
#include "engine/run_control.h"
#include "model/angles.h"

namespace qv {

// The counter grows on every call, including the fallback in HeldFields::AssembleInto.
// CalcFieldTerms must run first because FinishDynamicField combines the terms it stores.
void AssembleDynamicField(ElemRec& e) {
  ++DynamicCounts.fieldEvaluations;
  CalcFieldTerms(e);
  FinishDynamicField(e);
}

void FinishDynamicField(ElemRec& e) {
  const float ms = ActingMs(e);
  const float dx = -e.Nx * e.Mx * ms;
  const float dy = -e.Ny * e.My * ms;
  const float dz = -e.Nz * e.Mz * ms;
  // p is the self field's component along M, and subtracting M p leaves only the part that exerts
  // torque. For example, with M=(0,0,1), Nz=1 and ms=1000, dz=-1000 and p=-1000, so
  // HDemZ=-1000-(-1000)=0.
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
  // The squares are summed in float and only the square root is taken in double.
  e.HEffAbs = static_cast<float>(
      std::sqrt(static_cast<double>(e.HEffX * e.HEffX + e.HEffY * e.HEffY + e.HEffZ * e.HEffZ)));
}

// The stored terms come conditioned from ConditionedSum. The perpendicular self field is
// recomputed here in double from m rather than taken from HDem, and scaled per axis by
// ConditionFactor.
std::array<double, 3> DynamicField(const ElemRec& e, const std::array<double, 3>& m) {
  const FieldVector t = ConditionedSum(e);
  const double ms = ActingMs(e);
  const double dx = -e.Nx * m[0] * ms, dy = -e.Ny * m[1] * ms, dz = -e.Nz * m[2] * ms;
  const double p = m[0] * dx + m[1] * dy + m[2] * dz;
  return {t.x + ConditionFactor(e.CondX) * (dx - m[0] * p),
          t.y + ConditionFactor(e.CondY) * (dy - m[1] * p),
          t.z + ConditionFactor(e.CondZ) * (dz - m[2] * p)};
}

// This adds the magnitudes of the six terms rather than taking the magnitude of their sum, so
// cancelling terms still count toward the scale, and a zero term adds 0.
double StoredTermsScale(const ElemRec& e) {
  auto mag = [](double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); };
  return mag(e.HApplX, e.HApplY, e.HApplZ) + mag(e.HPinX, e.HPinY, e.HPinZ) +
         mag(e.HIntX, e.HIntY, e.HIntZ) + mag(e.HCurX, e.HCurY, e.HCurZ) +
         mag(e.HAnisX, e.HAnisY, e.HAnisZ) + mag(e.HExchX, e.HExchY, e.HExchZ);
}

double TorqueScale(const ElemRec& e, const std::array<double, 3>& m) {
  const double ms = ActingMs(e);
  const double dx = -e.Nx * m[0] * ms, dy = -e.Ny * m[1] * ms, dz = -e.Nz * m[2] * ms;
  const double p = m[0] * dx + m[1] * dy + m[2] * dz;
  const double px = dx - m[0] * p, py = dy - m[1] * p, pz = dz - m[2] * p;
  return StoredTermsScale(e) + std::sqrt(px * px + py * py + pz * pz);
}

double DampingRate(const ElemRec& e) { return 1e9f * e.Damping; }
double PrecessionRate(const ElemRec& e) { return 8793311.0f * e.GyroRatio; }

// An element with both rates zero has dm/dt identically zero, so it is left out. The list keeps
// ForEachElement's order and holds pointers to the elements.
std::vector<MovingElement> MovingElements() {
  std::vector<MovingElement> moving;
  ForEachElement([&](ElemRec& e) {
    if (e.MagnetType != kMagnetic) return;
    const double a = DampingRate(e), g = PrecessionRate(e);
    if (a == 0 && g == 0) return;  // it never turns
    moving.push_back({&e, a, g});
  });
  return moving;
}

// For m=(1,0,0) and h=(0,0,1): c=(0,-1,0), cc=(0,0,-1), and the rate is (0,-gamma,alpha).
// Precession turns m toward -y, and damping turns it toward h.
std::array<double, 3> LlgRate(const MovingElement& me, const std::array<double, 3>& m,
                              const std::array<double, 3>& h) {
  const std::array<double, 3> c{m[1] * h[2] - m[2] * h[1], m[2] * h[0] - m[0] * h[2],
                                m[0] * h[1] - m[1] * h[0]};
  const std::array<double, 3> cc{m[1] * c[2] - m[2] * c[1], m[2] * c[0] - m[0] * c[2],
                                 m[0] * c[1] - m[1] * c[0]};
  return {me.gamma * c[0] - me.alpha * cc[0], me.gamma * c[1] - me.alpha * cc[1],
          me.gamma * c[2] - me.alpha * cc[2]};
}

namespace {

// dm/dt of element me at direction m in its effective field there
// (DynamicField, from the terms it holds), rad/ns.
std::array<double, 3> RateNs(const MovingElement& me, const std::array<double, 3>& m) {
  // DynamicField uses the terms the element holds, so they must already be assembled for this
  // state, either by Rates or by the caller before StartRates.
  const std::array<double, 3> r = LlgRate(me, m, DynamicField(*me.e, m));
  return {1e-9 * r[0], 1e-9 * r[1], 1e-9 * r[2]};
}

// Dormand-Prince 5(4): the stage coefficients, the fifth-order weights (the
// last stage's row) and the differences of the fifth- and fourth-order
// weights, which estimate the local error.
constexpr double kA[7][6] = {
    {},
    {1.0 / 5},
    {3.0 / 40, 9.0 / 40},
    {44.0 / 45, -56.0 / 15, 32.0 / 9},
    {19372.0 / 6561, -25360.0 / 2187, 64448.0 / 6561, -212.0 / 729},
    {9017.0 / 3168, -355.0 / 33, 46732.0 / 5247, 49.0 / 176, -5103.0 / 18656},
    {35.0 / 384, 0, 500.0 / 1113, 125.0 / 192, -2187.0 / 6784, 11.0 / 84},
};
// The sum of kE[j] times stage j's rate, times h, is the fifth-minus-fourth-order difference that
// Try measures. k_[6] is the rate at the normalised fifth-order result.
constexpr double kE[7] = {71.0 / 57600,      0,          -71.0 / 16695, 71.0 / 1920,
                          -17253.0 / 339200, 22.0 / 525, -1.0 / 40};

using rest::Dot;

}  // namespace

// Each double direction is narrowed to float, and y needs at least moving_.size() entries.
void LlgIntegrator::Write(const std::vector<V3>& y) {
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    ElemRec& e = *moving_[i].e;
    e.Mx = static_cast<float>(y[i][0]);
    e.My = static_cast<float>(y[i][1]);
    e.Mz = static_cast<float>(y[i][2]);
  }
}

// dm/dt in rad/ns of every moving element at the directions y: written into
// the elements, then every moving element's field assembled from them.
void LlgIntegrator::Rates(const std::vector<V3>& y, std::vector<V3>& k) {
  // The directions are written first because Assemble reads the directions the elements hold.
  // RateNs then adds the self field in double from y itself.
  Write(y);
  couplings_.Assemble();
  k.resize(moving_.size());
  for (std::size_t i = 0; i < moving_.size(); ++i) k[i] = RateNs(moving_[i], y[i]);
}

HeldFields::Fields HeldFields::Of(const ElemRec& e) {
  Fields f{};
  // The copy covers the 24 contiguous floats that begin at HIntX, so the ElemRec layout must keep
  // HIntX..HDemZ adjacent.
  std::memcpy(f.data(), &e.HIntX, 24 * sizeof(float));
  f[24] = e.HEffAbs;
  return f;
}

void HeldFields::Into(const Fields& f, ElemRec& e) {
  std::memcpy(&e.HIntX, f.data(), 24 * sizeof(float));
  e.HEffAbs = f[24];
}

// The cursor next_ resumes after the last hit, so a caller that visits in held order pays one step
// per element. A miss searches once more from the start. For held [A,B,C], calls A, B, C hit at 0,
// 1, 2, and a further call for A wraps to 0. An element not held is assembled live.
void HeldFields::AssembleInto(ElemRec& e) {
  // The loop visits the elements in running order, as they are held.
  while (next_ < elems_.size() && elems_[next_] != &e) ++next_;
  if (next_ < elems_.size()) {
    Into(fields_[next_++], e);
    return;
  }
  next_ = 0;
  while (next_ < elems_.size() && elems_[next_] != &e) ++next_;
  if (next_ < elems_.size()) {
    Into(fields_[next_++], e);
    return;
  }
  AssembleDynamicField(e);
}

// Each element's fields are saved before Assemble and restored after the new ones are copied out.
// Without that restore, the elements would already hold the fields of the step being prepared.
HeldFields LlgIntegrator::FieldsAhead() {
  HeldFields held;
  const std::vector<MovingElement> moving = MovingElements();
  CouplingsFor(moving);
  couplings_.Refresh();
  std::vector<HeldFields::Fields> kept;
  kept.reserve(moving.size());
  for (const MovingElement& m : moving) kept.push_back(HeldFields::Of(*m.e));
  couplings_.Assemble();
  held.elems_.reserve(moving.size());
  held.fields_.reserve(moving.size());
  for (std::size_t i = 0; i < moving.size(); ++i) {
    held.elems_.push_back(moving[i].e);
    held.fields_.push_back(HeldFields::Of(*moving[i].e));
    HeldFields::Into(kept[i], *moving[i].e);
  }
  return held;
}

MovingCouplings& LlgIntegrator::CouplingsFor(const std::vector<MovingElement>& moving) {
  if (!couplings_.Matches(moving)) couplings_.Build(moving);
  return couplings_;
}

void LlgIntegrator::Begin(std::vector<MovingElement> moving) {
  // The double state held from before, where the element still holds its
  // 32-bit value.
  const std::vector<MovingElement> before = std::move(moving_);
  const std::vector<V3> held = std::move(y0_);
  moving_ = std::move(moving);
  if (!couplings_.Matches(moving_)) couplings_.Build(moving_);
  couplings_.Refresh();
  y0_.resize(moving_.size());
  // Only entries present in both the old element list and the old state can be reused.
  const std::size_t heldCount = std::min(before.size(), held.size());
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    const ElemRec& e = *moving_[i].e;
    V3 d{e.Mx, e.My, e.Mz};
    // Mostly the same elements in the same order as before.
    std::size_t j = i < heldCount && before[i].e == &e ? i : 0;
    while (j < heldCount && before[j].e != &e) ++j;
    if (j < heldCount) {
      const V3& s = held[j];
      // The double state is used only when it rounds exactly to the float the element holds, so
      // any outside change to the direction takes precedence.
      if (static_cast<float>(s[0]) == e.Mx && static_cast<float>(s[1]) == e.My &&
          static_cast<float>(s[2]) == e.Mz) {
        d = s;
      }
    }
    const double n = std::sqrt(Dot(d, d));
    // A zero direction stays zero rather than dividing by zero.
    if (n > 0) d = {d[0] / n, d[1] / n, d[2] / n};
    y0_[i] = d;
  }
}

bool LlgIntegrator::StartRates() {
  std::vector<V3>& k = k_[0];
  k.resize(moving_.size());
  bool finite = true;
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    k[i] = RateNs(moving_[i], y0_[i]);
    // A NaN or infinity in any component makes the sum non-finite.
    finite = finite && std::isfinite(k[i][0] + k[i][1] + k[i][2]);
  }
  // The 32-bit terms an element holds resolve about 1e-6 of their scale;
  // its self field, taken in double from its direction at each stage,
  // about 1e-12 of its own.
  noise_.resize(moving_.size());
  following_.resize(moving_.size());
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    const MovingElement& m = moving_[i];
    const double stored = StoredTermsScale(*m.e);
    const double self = TorqueScale(*m.e, y0_[i]) - stored;
    // For example, with stored=1000 Oe, self=0 and alpha+gamma=1e7, noise is
    // 1e-9*1e7*(1e-6*1000)=1e-5 rad/ns.
    noise_[i] = 1e-9 * (m.alpha + m.gamma) * (1e-6 * stored + 1e-12 * self);
    const double motion = std::hypot(m.alpha, m.gamma);
    // With alpha equal to gamma the ratio is 0.707, giving 0.0707, which the min caps to 1e-3.
    // With alpha=0 the allowance is 1e-9 per radian. With gamma=0 the ratio is 1, giving 0.1,
    // which is capped to 1e-3.
    following_[i] = std::min(kRelativeError, kDampingShare * (motion > 0 ? m.alpha / motion : 1) +
                                                 kUndampedAllowance);
  }
  return finite;
}

double LlgIntegrator::LargestStartRate() const {
  double largest = 0;
  for (const V3& k : k_[0]) largest = std::max(largest, std::sqrt(Dot(k, k)));
  return largest;
}

// This captures the float directions and field terms for each moving element, in the order of
// moving.
void StandingElements::Take(const std::vector<MovingElement>& moving) {
  directions_.clear();
  fields_.clear();
  for (const MovingElement& m : moving) {
    directions_.push_back({m.e->Mx, m.e->My, m.e->Mz});
    fields_.push_back(FieldTerms::Of(*m.e));
  }
}

void StandingElements::Put(const std::vector<MovingElement>& moving) const {
  // Only as many elements as were taken are restored.
  for (std::size_t i = 0; i < moving.size() && i < directions_.size(); ++i) {
    ElemRec& e = *moving[i].e;
    e.Mx = directions_[i][0];
    e.My = directions_[i][1];
    e.Mz = directions_[i][2];
    fields_[i].Into(e);
  }
}

StepTrial LlgIntegrator::Try(double h) {
  const std::size_t n = moving_.size();
  stage_.resize(n);
  // A large device's stage takes milliseconds (900 elements: about 4 ms, a
  // step with a rejection 12 stages): events are pumped between the stages
  // as they fall due.  Each stage writes every moving direction and
  // assembles every moving field anew, so the start put back for the pump
  // changes nothing that the next stage reads.
  const bool pumps = n > kLargeDevice;
  // The snapshot is taken only when pumping can happen.
  if (pumps) start_.Take(moving_);
  for (int s = 1; s <= 6; ++s) {
    if (pumps && PumpDue()) {
      // The start is restored before the pump, so that what it shows is the device's start rather
      // than a stage.
      start_.Put(moving_);
      if (PumpAndCheckStop()) {
        StepTrial stopped;
        stopped.stopped = true;
        // An infinite error means a stopped trial is never accepted.
        stopped.error = HUGE_VAL;
        return stopped;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      V3 v = y0_[i];
      // Stage s adds h times row kA[s] of the rates from stages 0..s-1 to the start. Row 6 yields
      // the fifth-order result.
      for (int j = 0; j < s; ++j) {
        const double a = kA[s][j];
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c)
          v[static_cast<std::size_t>(c)] +=
              h * a * k_[static_cast<std::size_t>(j)][i][static_cast<std::size_t>(c)];
      }
      stage_[i] = v;
    }
    if (s < 6) {
      // Stages 1 to 5 fill k_[1]..k_[5].
      Rates(stage_, k_[static_cast<std::size_t>(s)]);
      continue;
    }
    // The last row gives the fifth-order result: normalised, and the last
    // stage's rates taken there.
    y5_ = stage_;
    for (V3& v : y5_) {
      const double len = std::sqrt(Dot(v, v));
      // A non-finite length is left unnormalised, so the finiteness check below still catches it.
      if (len > 0 && std::isfinite(len)) v = {v[0] / len, v[1] / len, v[2] / len};
    }
    // After this call the elements hold y5_ and the fields assembled there.
    Rates(y5_, k_[6]);
  }
  StepTrial t;
  for (std::size_t i = 0; i < n; ++i) {
    V3 err{0, 0, 0};
    for (int j = 0; j < 7; ++j) {
      for (int c = 0; c < 3; ++c)
        err[static_cast<std::size_t>(c)] +=
            kE[j] * k_[static_cast<std::size_t>(j)][i][static_cast<std::size_t>(c)];
    }
    const double turn = rest::Angle(y0_[i], y5_[i]);
    // For example, with turn=0.01, following=1e-3, h=0.01 and noise=1e-5, the result is
    // max(min(1e-6,1e-5),1e-7)=1e-6. If allowed is 0, a nonzero size gives an infinite ratio.
    const double allowed = std::max(std::min(kAllowedError, following_[i] * turn), h * noise_[i]);
    const double size = h * std::sqrt(Dot(err, err));
    const double e = size == 0 ? 0 : size / allowed;
    if (!std::isfinite(size) || !std::isfinite(Dot(y5_[i], y5_[i]))) t.finite = false;
    // The largest ratio over the elements decides the trial, starting from 0.
    if (e > t.error) {
      t.error = e;
      t.worst = i;
    }
  }
  if (!t.finite) t.error = HUGE_VAL;
  return t;
}

void LlgIntegrator::Accept() {
  for (std::size_t i = 0; i < moving_.size(); ++i) {
    ElemRec& e = *moving_[i].e;
    e.PrevMx = static_cast<float>(y0_[i][0]);
    e.PrevMy = static_cast<float>(y0_[i][1]);
    e.PrevMz = static_cast<float>(y0_[i][2]);
    // The turn is measured in double between the start and the result.
    const double turn = rest::Angle(y0_[i], y5_[i]);
    e.StepAngle = static_cast<float>(turn);
    e.TurnAngle = static_cast<float>(turn);
    // Cosine between M and the field without its self field.
    const V3 g{e.HSumX, e.HSumY, e.HSumZ};
    const double gl = std::sqrt(Dot(g, g));
    // HSum is read as the element holds it after the last stage. A zero field gives a cosine of 0.
    e.CosMH = gl > 0 ? static_cast<float>(Dot(g, y5_[i]) / gl) : 0.0f;
  }
  y0_ = y5_;
  // The rate at the accepted result becomes the next first stage, so it is not recomputed unless
  // StartRates runs again.
  k_[0] = k_[6];
}

// Only the directions are written back. The fields stay as the last stage left them.
void LlgIntegrator::Reject() { Write(y0_); }

double LlgIntegrator::FirstStep(double hMax) const {
  const double rate = LargestStartRate();
  // A rate of zero or NaN fails the test and returns hMax.
  if (!(rate > 0)) return hMax;
  // For example, a largest rate of 2 rad/ns gives 0.005 ns.
  return std::min(hMax, 0.01 / rate);
}

double LlgIntegrator::NextStep(double h, double error, bool afterRejection, double hMax) {
  // Error 32 gives 0.9*0.5=0.45. Error 1e-5 gives 9, which the clamp limits to 5. An error of 0
  // jumps straight to 5.
  double factor = error > 0 ? 0.9 * std::pow(error, -0.2) : 5.0;
  // After a rejection the step may shrink but never grow.
  factor = std::clamp(factor, 0.2, afterRejection ? 1.0 : 5.0);
  return std::min(h * factor, hMax);
}

}  // namespace qv
