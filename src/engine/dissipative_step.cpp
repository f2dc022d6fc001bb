// The step bound of the embedded pair (DissipativeStep, rest_judgement.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <unordered_map>
#include <vector>

#include "engine/design_access.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/llg_integrator.h"
#include "engine/moving_couplings.h"
#include "engine/rest_judgement.h"
#include "engine/rest_stiffness.h"

namespace qv {
namespace {

using rest::B2;

// The share of a mode's own damping (or growth) by which a step of the
// pair may damp it more or less than the motion does, and the allowance
// for every mode, per radian of its turn (a mode without damping loses at
// most this much of its amplitude per radian): those the integrator holds
// a step's error to.  At 0.6 to 0.8 rad of precession a step, where the
// pair's error test lets a step grow near rest, the pair damps about 1e-5
// of the amplitude a step: 250 times the damping of 1e-9 GHz/Oe, so that
// the orbit about a minimum shrank and the one about a maximum climbed
// onto it.
constexpr double kDampingShare = LlgIntegrator::kDampingShare;
constexpr double kUndampedAllowance = LlgIntegrator::kUndampedAllowance;

// The embedded pair's fifth-order stability function at z.
std::complex<double> Amplification(std::complex<double> z) {
  return 1.0 +
         z * (1.0 + z * (1.0 / 2 + z * (1.0 / 6 + z * (1.0 / 24 + z * (1.0 / 120 + z / 600.0)))));
}

// Whether the step z = s lambda (s in ns, lambda the mode's rate, 1/ns)
// follows the mode: with p = Re z the motion's own change of the mode's
// log-amplitude over the step and q the pair's, the pair damps a decaying
// mode at least half as fast as the motion (a longer step would feed energy
// into a precessing element) and no more than kDampingShare faster, plus
// the allowance; it changes a growing one by no more than that share and
// allowance either way.
bool Follows(std::complex<double> z) {
  const double p = z.real(), r = std::abs(z);
  const double q = std::log(std::abs(Amplification(z)));
  if (!std::isfinite(q)) return false;
  const double extra = p - q;  // damped by the pair beyond the motion (negative: amplified)
  const double allowed = kDampingShare * std::fabs(p) + kUndampedAllowance * r;
  if (p <= 0) return extra >= 0.5 * p && extra <= allowed;
  return std::fabs(extra) <= allowed;
}

// The longest step that follows a mode depends on the direction of its
// rate alone, through rho = Re lambda / |lambda| (-1: decay, 0: precession
// without damping, 1: growth): kLongest[k] is the largest |z| up to which
// every z of that direction follows, at rho = sign(u) |u|^5 for u = -1 + k /
// kNodes (nodes dense where the damping is small against the precession,
// where the longest step changes fastest with it), found once by a scan in
// steps of a hundredth and a bisection (about 25 ms; the shorter of two
// nodes is on average 0.3% below the longest step between them).
constexpr int kNodes = 1024;
constexpr int kBisections = 30;

double RhoAt(int k) {
  const double u = -1.0 + static_cast<double>(k) / kNodes;
  return std::copysign(std::pow(std::fabs(u), 5.0), u);
}

const std::array<double, 2 * kNodes + 1>& LongestSteps() {
  static const std::array<double, 2 * kNodes + 1> table = [] {
    std::array<double, 2 * kNodes + 1> t{};
    for (int k = 0; k <= 2 * kNodes; ++k) {
      const double rho = RhoAt(k);
      const std::complex<double> u(rho, std::sqrt(std::max(0.0, 1 - rho * rho)));
      double lo = 0, hi = 0;
      for (double r = 0.01; r <= 20; r += 0.01) {
        if (!Follows(r * u)) {
          hi = r;
          break;
        }
        lo = r;
      }
      if (hi > 0) {
        for (int it = 0; it < kBisections; ++it) {
          const double mid = 0.5 * (lo + hi);
          (Follows(mid * u) ? lo : hi) = mid;
        }
      }
      t[static_cast<std::size_t>(k)] = lo;
    }
    return t;
  }();
  return table;
}

// The longest step (ns) that follows the mode of rate lambda: the shorter
// of the two directions of the table beside lambda's.
double LongestFollowingStep(std::complex<double> lambda) {
  const double size = std::abs(lambda);
  if (!(size > 0)) return HUGE_VAL;
  const double rho = std::clamp(lambda.real() / size, -1.0, 1.0);
  const double u = std::copysign(std::pow(std::fabs(rho), 0.2), rho);
  const double at = std::clamp((u + 1) * kNodes, 0.0, 2.0 * kNodes);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min<std::size_t>(below + 1, 2 * kNodes);
  const auto& t = LongestSteps();
  return std::min(t[below], t[above]) / size;
}

// The two rates (1/ns) of an element's linearised motion
// d(x)/dt = -(g J + a) K x in its normal plane, J the quarter turn about m,
// for the 2 x 2 stiffness K (row major, Oe per radian) and the rates a, g
// per ns and Oe.
std::array<std::complex<double>, 2> LinearRates(double a, double g, const B2& k) {
  const double m00 = -(a * k[0] - g * k[2]), m01 = -(a * k[1] - g * k[3]);
  const double m10 = -(g * k[0] + a * k[2]), m11 = -(g * k[1] + a * k[3]);
  const double half = 0.5 * (m00 + m11);
  const std::complex<double> root =
      std::sqrt(std::complex<double>(half * half - (m00 * m11 - m01 * m10)));
  return {half + root, half - root};
}

// Per moving element, a bound on the stiffness (Oe per radian) its
// couplings to the other moving elements add: the sum of the Frobenius
// norms of its coupling blocks (a projection into the normal planes only
// shrinks them), read from the entries without building the blocks.
std::vector<double> CouplingStiffness(const std::vector<MovingElement>& moving) {
  std::unordered_map<const ElemRec*, double> msOf;
  for (const MovingElement& m : moving) msOf[m.e] = ActingMs(*m.e);
  std::vector<std::vector<double>> ms(static_cast<std::size_t>(GroupCount()));
  bool any = false;
  for (int g = 0; g < GroupCount(); ++g) {
    auto& row = ms[static_cast<std::size_t>(g)];
    row.assign(static_cast<std::size_t>(GroupElemCount(g)), NAN);
    for (int k = 0; k < GroupElemCount(g); ++k) {
      const auto it = msOf.find(ElemAt(g, k));
      if (it == msOf.end()) continue;
      row[static_cast<std::size_t>(k)] = it->second;
      any = true;
    }
  }
  std::vector<double> sum(moving.size(), 0);
  if (!any) return sum;
  auto movingMs = [&](int g, int k) {
    if (g < 0 || static_cast<std::size_t>(g) >= ms.size()) return static_cast<double>(NAN);
    const auto& row = ms[static_cast<std::size_t>(g)];
    if (k < 0 || static_cast<std::size_t>(k) >= row.size()) return static_cast<double>(NAN);
    return row[static_cast<std::size_t>(k)];
  };
  for (std::size_t i = 0; i < moving.size(); ++i) {
    const ElemRec& e = *moving[i].e;
    const double cond[3] = {ConditionFactor(e.CondX), ConditionFactor(e.CondY),
                            ConditionFactor(e.CondZ)};
    const long ni = OneBasedHeld(e.NumInteractions, e.Interactions);
    for (long k = 1; k <= ni; ++k) {
      const InteractionEntry& entry = e.Interactions[static_cast<std::size_t>(k)];
      const double s = movingMs(entry.SrcGroup, entry.SrcElem);
      if (std::isnan(s)) continue;
      const float* c = &entry.Coef[1];  // face f, component r at 3 f + r
      double f2 = 0;
      for (std::size_t r = 0; r < 3; ++r) {
        const double x = c[6 + r] - c[r], y = c[9 + r] - c[3 + r], z = c[12 + r] - c[15 + r];
        f2 += cond[r] * cond[r] * (x * x + y * y + z * z);
      }
      sum[i] += std::fabs(s) * std::sqrt(f2);
    }
    const long nx = OneBasedHeld(e.NumXC, e.XCouplings);
    for (long k = 1; k <= nx; ++k) {
      const XCouplingRec& xc = e.XCouplings[static_cast<std::size_t>(k)];
      if (std::isnan(movingMs(xc.PartnerGroup, xc.PartnerElem))) continue;
      const double w = std::fabs(static_cast<double>(xc.Field) * xc.Overlap);
      sum[i] += w * std::sqrt(cond[0] * cond[0] + cond[1] * cond[1] + cond[2] * cond[2]);
    }
  }
  return sum;
}

}  // namespace

double DissipativeStep(const std::vector<MovingElement>& moving, double h,
                       const MovingCouplings* given) {
  std::vector<double> couplings;
  if (given && given->Matches(moving)) {
    couplings.resize(moving.size());
    for (std::size_t i = 0; i < moving.size(); ++i) couplings[i] = given->BlockNormSum(i);
  } else {
    couplings = CouplingStiffness(moving);
  }
  double step = h;
  for (std::size_t i = 0; i < moving.size(); ++i) {
    const ElemRec& e = *moving[i].e;
    const rest::Local l = rest::LocalOf(e, {e.Mx, e.My, e.Mz});
    const double a = 1e-9 * moving[i].alpha, g = 1e-9 * moving[i].gamma;  // per ns
    const double coupling = std::hypot(a, g) * couplings[i];
    for (const std::complex<double> lambda : LinearRates(a, g, rest::SelfStiffness(e, l))) {
      // The couplings widen each rate by at most the rates they add.
      if (!(std::abs(lambda) > 0)) continue;
      const std::complex<double> widened =
          lambda * ((std::abs(lambda) + coupling) / std::abs(lambda));
      if (!std::isfinite(widened.real()) || !std::isfinite(widened.imag())) continue;
      step = std::min(step, LongestFollowingStep(widened));
    }
  }
  return step;
}

}  // namespace qv
