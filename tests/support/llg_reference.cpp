/*
 * Integrates, with classic fourth-order Runge-Kutta, the directions of ProbDef's magnetic elements
 * whose damping or gyro ratio is nonzero, read once at construction. The constructor turns each
 * element's overlap currents, interaction sources and exchange partners into flat records;
 * partners that do not move keep their stored directions. Field gives one element's effective
 * field from the shared direction vector, Rates turns it into dm/dt, and Step, Integrate, Advance
 * and Settle drive time forward. Each element's scale bounds its field size and sets both the step
 * length and the rest tolerance.
 */
#include "support/llg_reference.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <utility>

#include "model/design.h"
#include "model/element.h"
#include "model/program_state.h"

namespace qv::test {
namespace {

// Index of a source or partner that is not among the moving elements, whose stored direction is
// used instead.
constexpr std::size_t kFixed = static_cast<std::size_t>(-1);
constexpr double kNormals[6][3] = {{-1, 0, 0}, {0, -1, 0}, {1, 0, 0},
                                   {0, 1, 0},  {0, 0, 1},  {0, 0, -1}};

double Dot(const RefDir& a, const RefDir& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
RefDir Cross(const RefDir& a, const RefDir& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Polar angle from +z, azimuth in the xy-plane: Unit(90, 0) is (1, 0, 0) up to rounding.
RefDir Unit(double polarDeg, double azimDeg) {
  const double p = polarDeg * std::numbers::pi / 180, a = azimDeg * std::numbers::pi / 180;
  return {std::sin(p) * std::cos(a), std::sin(p) * std::sin(a), std::cos(p)};
}
RefDir Normalised(const RefDir& v) {
  const double n = std::sqrt(Dot(v, v));
  return {v[0] / n, v[1] / n, v[2] / n};
}

// The element at (group, element), nullptr when none.
const ElemRec* At(int g, int i) {
  if (g < 0 || g >= static_cast<int>(ProbDef.Groups.size())) return nullptr;
  const GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
  if (i < 0 || i >= static_cast<int>(gr.Elements.size())) return nullptr;
  return &gr.Elements[static_cast<std::size_t>(i)];
}

double ActingMsOf(const ElemRec& e) {
  if (e.MagnetType == kNonmagnetic) return 0;
  return e.MagnetType == kSoftMagnet ? e.SoftMs : e.Ms;
}

// The same float products as the constructor's alpha and gamma, so an element moves exactly when
// one of those is nonzero.
bool Moves(const ElemRec& e) {
  return e.MagnetType == kMagnetic && (1e9f * e.Damping != 0 || 8793311.0f * e.GyroRatio != 0);
}

}  // namespace

// Uses atan2 of the cross and dot products, which stays accurate near 0 and pi where acos does
// not; the result lies in [0, pi].
double LlgReference::Angle(const RefDir& a, const RefDir& b) {
  return std::atan2(std::sqrt(Dot(Cross(a, b), Cross(a, b))), Dot(a, b));
}

LlgReference::LlgReference(double turnPerStep) : turnPerStep_(turnPerStep) {
  // A first pass numbers every moving element, so a source or partner listed after the element
  // that uses it still resolves to its slot.
  std::map<const ElemRec*, std::size_t> index;
  for (const GroupRec& g : ProbDef.Groups) {
    for (const ElemRec& e : g.Elements) {
      if (!Moves(e)) continue;
      index[&e] = moving_.size();
      moving_.emplace_back();
      m_.push_back(Normalised({e.Mx, e.My, e.Mz}));
      applied_.push_back({e.HApplX, e.HApplY, e.HApplZ});
    }
  }
  // The second pass visits the same elements in the same order, so after i++ the slot is i - 1 in
  // applied_ and m_.
  std::size_t i = 0;
  double fastest = 0;
  for (const GroupRec& g : ProbDef.Groups) {
    for (const ElemRec& e : g.Elements) {
      if (!Moves(e)) continue;
      Element& el = moving_[i++];
      el.alpha = 1e9f * e.Damping;
      el.gamma = 8793311.0f * e.GyroRatio;
      el.ms = e.Ms;
      el.N = {e.Nx, e.Ny, e.Nz};
      // A flag of 0 leaves that component of the field free (factor 1); a flag of 1 zeroes it.
      auto factor = [](int16_t flag) { return flag == 1 ? 0.0 : 1.0 - flag; };
      el.cond = {factor(e.CondX), factor(e.CondY), factor(e.CondZ)};
      const RefDir pin = Unit(e.PinPolar, e.PinAzim);
      el.constant = {e.PinField * pin[0], e.PinField * pin[1], e.PinField * pin[2]};
      // Entries are counted from 1, and the loop stops at the smaller of the count and the stored
      // size.
      for (std::size_t k = 1; k < e.Overlaps.size() && k <= static_cast<std::size_t>(e.NumOverlaps);
           ++k) {
        const OverlapEntry& o = e.Overlaps[k];
        const ElemRec* s = At(o.SrcGroup, o.SrcElem);
        if (!s) continue;
        const double c = static_cast<double>(s->Current) * s->CurShare;
        el.constant[0] += c * o.HPerMaX;
        el.constant[1] += c * o.HPerMaY;
        el.constant[2] += c * o.HPerMaZ;
      }
      el.anisAxis = Unit(e.AnisPolar, e.AnisAzim);
      el.anisField = e.AnisField;
      // Sum of every coefficient's size times the source's Ms: a bound on the interaction field
      // for the scale.
      double interaction = 0;
      for (std::size_t k = 1;
           k < e.Interactions.size() && k <= static_cast<std::size_t>(e.NumInteractions); ++k) {
        const InteractionEntry& entry = e.Interactions[k];
        const ElemRec* s = At(entry.SrcGroup, entry.SrcElem);
        if (!s) continue;
        Source src{};  // the tensor summed from zeros
        const auto it = index.find(s);
        src.index = it == index.end() ? kFixed : it->second;
        // A non-moving source acts with its stored direction times Ms; a moving one is given its
        // live direction in Field.
        src.ms = ActingMsOf(*s);
        src.fixedM[0] = src.ms * s->Mx;
        src.fixedM[1] = src.ms * s->My;
        src.fixedM[2] = src.ms * s->Mz;
        for (std::size_t f = 0; f < 6; ++f) {
          for (std::size_t c = 0; c < 3; ++c) {
            const double coef = entry.Coef[3 * f + c + 1];
            interaction += std::fabs(coef) * std::fabs(src.ms);
            for (std::size_t k = 0; k < 3; ++k) src.tensor[3 * c + k] += coef * kNormals[f][k];
          }
        }
        el.sources.push_back(src);
      }
      double exchange = 0;
      for (std::size_t k = 1; k < e.XCouplings.size() && k <= static_cast<std::size_t>(e.NumXC);
           ++k) {
        const XCouplingRec& xc = e.XCouplings[k];
        const ElemRec* p = At(xc.PartnerGroup, xc.PartnerElem);
        if (!p) continue;
        const auto it = index.find(p);
        // Unlike a source, the fixed partner direction is not scaled by Ms; the weight is Field
        // times Overlap.
        Exchange x{it == index.end() ? kFixed : it->second, {p->Mx, p->My, p->Mz},
                   static_cast<double>(xc.Field) * xc.Overlap};
        exchange += std::fabs(x.w);
        el.exchange.push_back(x);
      }
      // An upper bound on the field size: applied, constant, anisotropy, interaction, exchange and
      // the largest demagnetising term.
      el.scale = std::sqrt(Dot(applied_[i - 1], applied_[i - 1])) +
                 std::sqrt(Dot(el.constant, el.constant)) + std::fabs(el.anisField) + interaction +
                 exchange + std::fabs(el.ms) * std::max({el.N[0], el.N[1], el.N[2]});
      fastest = std::max(fastest, std::max(el.alpha, el.gamma) * el.scale);
    }
  }
  // A step that turns the fastest element by at most turnPerStep rad, ns.
  dtNs_ = fastest > 0 ? turnPerStep_ / fastest / 1e-9 : 1.0;
}

// Every moving element gets the same applied field; its scale changes by the difference in field
// size rather than being rebuilt.
void LlgReference::SetApplied(double hx, double hy, double hz) {
  for (std::size_t i = 0; i < applied_.size(); ++i) {
    const RefDir& old = applied_[i];
    moving_[i].scale += std::sqrt(hx * hx + hy * hy + hz * hz) - std::sqrt(Dot(old, old));
    applied_[i] = {hx, hy, hz};
  }
  double fastest = 0;
  for (const Element& el : moving_) {
    fastest = std::max(fastest, std::max(el.alpha, el.gamma) * el.scale);
  }
  // For example, turnPerStep 0.01 and fastest 1e8 give 0.01 / 1e8 / 1e-9 = 0.1 ns; with no moving
  // element the step is 1 ns.
  dtNs_ = fastest > 0 ? turnPerStep_ / fastest / 1e-9 : 1.0;
}

RefDir LlgReference::Field(std::size_t i, const std::vector<RefDir>& m) const {
  const Element& el = moving_[i];
  const RefDir& mi = m[i];
  RefDir h{applied_[i][0] + el.constant[0], applied_[i][1] + el.constant[1],
           applied_[i][2] + el.constant[2]};
  // The hot loop of the reference: plain pointers and arrays, so that an
  // unoptimised or sanitized build calls nothing in it.
  double hx = h[0], hy = h[1], hz = h[2];
  const RefDir* const dirs = m.data();
  for (const Source *s = el.sources.data(), *end = s + el.sources.size(); s != end; ++s) {
    double M0 = s->fixedM[0], M1 = s->fixedM[1], M2 = s->fixedM[2];
    // A moving source's magnetisation is its Ms times its current direction in m.
    if (s->index != kFixed) {
      const double* d = dirs[s->index].data();
      M0 = s->ms * d[0], M1 = s->ms * d[1], M2 = s->ms * d[2];
    }
    const double* t = s->tensor;
    hx += t[0] * M0 + t[1] * M1 + t[2] * M2;
    hy += t[3] * M0 + t[4] * M1 + t[5] * M2;
    hz += t[6] * M0 + t[7] * M1 + t[8] * M2;
  }
  h = {hx, hy, hz};
  // Uniaxial term: anisField times the projection of m on the axis, along the axis.
  const double ua = el.anisField * Dot(el.anisAxis, mi);
  for (std::size_t c = 0; c < 3; ++c) h[c] += ua * el.anisAxis[c];
  for (const Exchange& x : el.exchange) {
    const RefDir& p = x.index == kFixed ? x.fixedM : m[x.index];
    for (std::size_t c = 0; c < 3; ++c) h[c] += x.w * p[c];
  }
  const RefDir d{-el.N[0] * mi[0] * el.ms, -el.N[1] * mi[1] * el.ms, -el.N[2] * mi[2] * el.ms};
  const double md = Dot(mi, d);
  // Subtracting m(m·d) removes only the demagnetising field's part along m; cond then zeroes the
  // held components.
  for (std::size_t c = 0; c < 3; ++c) h[c] = el.cond[c] * (h[c] + d[c] - mi[c] * md);
  return h;
}

// dm/dt = gamma m×h - alpha m×(m×h); the 1e-9 factors give rates per ns, the unit of dt.
void LlgReference::Rates(const std::vector<RefDir>& m, std::vector<RefDir>& k) {
  ++evaluations_;
  k.resize(m.size());
  for (std::size_t i = 0; i < m.size(); ++i) {
    const RefDir h = Field(i, m);
    const RefDir c = Cross(m[i], h);
    const RefDir cc = Cross(m[i], c);
    const double g = 1e-9 * moving_[i].gamma, a = 1e-9 * moving_[i].alpha;
    k[i] = {g * c[0] - a * cc[0], g * c[1] - a * cc[1], g * c[2] - a * cc[2]};
  }
}

// Each element's torque |m×h| must stay below 1e-9 of its own scale; with no moving elements this
// is true.
bool LlgReference::AtRest(const std::vector<RefDir>& m) const {
  for (std::size_t i = 0; i < m.size(); ++i) {
    const RefDir h = Field(i, m);
    const RefDir t = Cross(m[i], h);
    if (std::sqrt(Dot(t, t)) > 1e-9 * moving_[i].scale) return false;
  }
  return true;
}

// Largest torque relative to scale over the current directions.
double LlgReference::Torque() const {
  double largest = 0;
  for (std::size_t i = 0; i < m_.size(); ++i) {
    const RefDir t = Cross(m_[i], Field(i, m_));
    largest = std::max(largest, std::sqrt(Dot(t, t)) / moving_[i].scale);
  }
  return largest;
}

// Runge-Kutta does not keep unit length, so each new direction is renormalised.
void LlgReference::Step(double dt) {
  const std::size_t n = m_.size();
  std::vector<RefDir> k1, k2, k3, k4, y(n);
  Rates(m_, k1);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t c = 0; c < 3; ++c) y[i][c] = m_[i][c] + dt / 2 * k1[i][c];
  }
  Rates(y, k2);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t c = 0; c < 3; ++c) y[i][c] = m_[i][c] + dt / 2 * k2[i][c];
  }
  Rates(y, k3);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t c = 0; c < 3; ++c) y[i][c] = m_[i][c] + dt * k3[i][c];
  }
  Rates(y, k4);
  for (std::size_t i = 0; i < n; ++i) {
    RefDir v;
    for (std::size_t c = 0; c < 3; ++c) {
      v[c] = m_[i][c] + dt / 6 * (k1[i][c] + 2 * k2[i][c] + 2 * k3[i][c] + k4[i][c]);
    }
    m_[i] = Normalised(v);
  }
  timeNs_ += dt;
}

// Rest is checked only every 64 steps, since each check costs one field evaluation per element;
// the last step may pass endNs.
bool LlgReference::Integrate(double endNs) {
  for (long step = 0; timeNs_ < endNs; ++step) {
    if (step % 64 == 0 && AtRest(m_)) return true;
    Step(dtNs_);
  }
  return AtRest(m_);
}

// Ends exactly at the target time without a tiny last step: with dt 1 and ns 2.3, the steps are 1,
// 0.65 and 0.65.
void LlgReference::Advance(double ns) {
  const double end = timeNs_ + ns;
  while (end - timeNs_ > 1e-6 * dtNs_) {
    const double left = end - timeNs_;
    Step(left < 1.5 * dtNs_ ? (left > dtNs_ ? left / 2 : left) : dtNs_);
  }
  // Removes the rounding left by the summed steps.
  timeNs_ = end;
}

// A rest only counts if it is stable: each direction is nudged about 1e-4 rad off and must come
// back within 1e-3 rad. If it drifts to another rest, the loop checks that one instead; no rest
// before maxNs gives false.
bool LlgReference::Settle(double maxNs) {
  const double end = timeNs_ + maxNs;
  while (Integrate(end)) {
    const std::vector<RefDir> rest = m_;
    for (RefDir& d : m_) {
      // The helper axis is chosen far from d, so the cross product cannot vanish.
      const RefDir a = std::fabs(d[0]) < 0.9 ? RefDir{1, 0, 0} : RefDir{0, 1, 0};
      const RefDir e1 = Normalised(Cross(d, a));
      const RefDir e2 = Cross(d, e1);
      d = Normalised({d[0] + 1e-4 * (e1[0] + 0.7 * e2[0]), d[1] + 1e-4 * (e1[1] + 0.7 * e2[1]),
                      d[2] + 1e-4 * (e1[2] + 0.7 * e2[2])});
    }
    if (!Integrate(end)) return false;
    bool back = true;
    for (std::size_t i = 0; i < m_.size(); ++i) back = back && Angle(m_[i], rest[i]) < 1e-3;
    if (back) {
      // The exact rest is restored, so the nudge leaves no trace.
      m_ = rest;
      return true;
    }
  }
  return false;
}

}  // namespace qv::test
