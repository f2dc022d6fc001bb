// The energy of one element alone, in double precision, for the checks of
// the dynamic solver's end against the rest it should have come to: its
// rests by Newton's method, its stiffness there and the orbit a start
// holds about it.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/element.h"
#include "support/llg_reference.h"

namespace qv::test {

// The element's energy per unit moment (Oe): -H.m - Hk (u.m)^2 / 2 + Ms (Nx
// mx^2 + Ny my^2 + Nz mz^2) / 2, whose gradient is the field the reference
// integrates (its tables and applied field as the element holds them).
class SingleEnergy {
 public:
  // The element's numbers are copied: the energy outlives the design.
  explicit SingleEnergy(const ElemRec& e)
      : h_{e.HApplX, e.HApplY, e.HApplZ}, N_{e.Nx, e.Ny, e.Nz}, ms_(e.Ms), hk_(e.AnisField) {
    const double rad = std::acos(-1.0) / 180;
    const double p = e.AnisPolar * rad, a = e.AnisAzim * rad;
    u_ = {std::sin(p) * std::cos(a), std::sin(p) * std::sin(a), std::cos(p)};
  }

  double Energy(const RefDir& d) const {
    const double ud = Dot(u_, d);
    return -Dot(h_, d) - hk_ * ud * ud / 2 +
           ms_ * (N_[0] * d[0] * d[0] + N_[1] * d[1] * d[1] + N_[2] * d[2] * d[2]) / 2;
  }
  // Newton's method on the sphere from m: the rest nearest it.
  RefDir Rest(RefDir m) const {
    for (int k = 0; k < 30; ++k) {
      const Local l = At(m);
      const double det = l.a11 * l.a22 - l.a12 * l.a12;
      if (!(det > 0)) break;
      const double p = -(l.a22 * l.g1 - l.a12 * l.g2) / det;
      const double q = -(l.a11 * l.g2 - l.a12 * l.g1) / det;
      m = Turned(m, l, p, q);
    }
    return m;
  }
  // The softest and the stiffest stiffness at m (Oe per radian).
  double Softest(const RefDir& m) const {
    const Local l = At(m);
    return (l.a11 + l.a22) / 2 - std::hypot((l.a11 - l.a22) / 2, l.a12);
  }
  double Stiffest(const RefDir& m) const {
    const Local l = At(m);
    return (l.a11 + l.a22) / 2 + std::hypot((l.a11 - l.a22) / 2, l.a12);
  }
  // The largest angle (radians) from `rest` that the undamped linearised
  // motion through `from` reaches: its energy above the rest over the
  // softest stiffness there (infinity where that is not positive).
  double Excursion(const RefDir& from, const RefDir& rest) const {
    const Local l = At(rest);
    const double soft = Softest(rest);
    if (!(soft > 0)) return HUGE_VAL;
    const double x = Dot(from, l.t1), y = Dot(from, l.t2);
    const double energy = l.a11 * x * x + 2 * l.a12 * x * y + l.a22 * y * y;
    return std::sqrt(std::max(0.0, energy) / soft);
  }
  // The reference's bound on the field's magnitude (its rest torque is a
  // fraction of it), Oe.
  double Scale() const {
    return Norm(h_) + std::fabs(hk_) + ms_ * std::max({N_[0], N_[1], N_[2]});
  }
  // The sum of the magnitudes of the field terms at m (the applied field,
  // the anisotropy and the whole self field), Oe.
  double Terms(const RefDir& m) const {
    const RefDir n{N_[0] * m[0], N_[1] * m[1], N_[2] * m[2]};
    return Norm(h_) + std::fabs(hk_) + ms_ * Norm(n);
  }

 private:
  struct Local {
    RefDir t1, t2;
    double g1, g2, a11, a22, a12;  // gradient and Hessian in the tangent plane
  };
  static double Dot(const RefDir& a, const RefDir& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  }
  static double Norm(const RefDir& a) { return std::sqrt(Dot(a, a)); }
  static RefDir Turned(const RefDir& m, const Local& l, double p, double q) {
    RefDir d;
    for (int c = 0; c < 3; ++c) d[c] = m[c] + p * l.t1[c] + q * l.t2[c];
    const double n = Norm(d);
    return {d[0] / n, d[1] / n, d[2] / n};
  }
  // The gradient and the Hessian on the sphere at m, exactly: with g the
  // gradient of the energy in space and A its Hessian there, t^T A t -
  // (m . g) on the tangent vectors t.
  Local At(const RefDir& m) const {
    Local l{};
    const RefDir a = std::fabs(m[0]) < 0.9 ? RefDir{1, 0, 0} : RefDir{0, 1, 0};
    const RefDir c{m[1] * a[2] - m[2] * a[1], m[2] * a[0] - m[0] * a[2],
                   m[0] * a[1] - m[1] * a[0]};
    const double cn = Norm(c);
    l.t1 = {c[0] / cn, c[1] / cn, c[2] / cn};
    l.t2 = {m[1] * l.t1[2] - m[2] * l.t1[1], m[2] * l.t1[0] - m[0] * l.t1[2],
            m[0] * l.t1[1] - m[1] * l.t1[0]};
    const double ud = Dot(u_, m);
    const RefDir& N = N_;
    RefDir g;
    for (int k = 0; k < 3; ++k) g[k] = -h_[k] - hk_ * ud * u_[k] + ms_ * N[k] * m[k];
    l.g1 = Dot(g, l.t1);
    l.g2 = Dot(g, l.t2);
    const double mg = Dot(m, g);
    auto hessian = [&](const RefDir& s, const RefDir& t) {
      return -hk_ * Dot(u_, s) * Dot(u_, t) +
             ms_ * (N[0] * s[0] * t[0] + N[1] * s[1] * t[1] + N[2] * s[2] * t[2]) -
             mg * Dot(s, t);
    };
    l.a11 = hessian(l.t1, l.t1);
    l.a22 = hessian(l.t2, l.t2);
    l.a12 = hessian(l.t1, l.t2);
    return l;
  }

  RefDir h_, N_;
  double ms_, hk_;
  RefDir u_;
};

}  // namespace qv::test
