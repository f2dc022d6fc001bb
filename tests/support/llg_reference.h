// An independent reference for the dynamic solver: the device's
// Landau-Lifshitz equation
//
//   dm/dt = g' (m x H) - a' (m x (m x H)),  g' = 8793311 g, a' = 1e9 Damping,
//
// integrated by the classical fourth-order Runge-Kutta scheme at a fixed,
// fine step, entirely in double precision.  The field of each moving
// element is summed here from the design's inputs (applied field, pinning,
// currents through the overlap lists, uniaxial anisotropy, the interaction
// coefficients with the other elements, exchange couplings, and the self
// field -N m Ms less its part along m, each component conditioned), not by
// the engine's field assembly; the tables (demagnetizing factors,
// interaction coefficients, overlaps) are those the engine built.  Moving:
// every Magnetic element with damping or precession; every other element
// acts with its present direction and magnitude.
#pragma once

#include <array>
#include <vector>

namespace qv::test {

using RefDir = std::array<double, 3>;

class LlgReference {
 public:
  // Takes the design as it stands: tables built, applied field written.
  LlgReference();

  // Integrates until every moving element's torque |m x H| is below 1e-9 of
  // the magnitude of the field acting on it, or until maxNs of simulated
  // time.  A rest found is then checked: every element is turned by 1e-4
  // rad and integrated to rest again; one that does not come back to
  // within 1e-3 rad was unstable, and the integration goes on from there.
  // True when a stable rest was reached.
  bool Settle(double maxNs = 3000);

  // Integrates exactly ns of simulated time from the present state (the
  // last fixed step shortened to land on it), whether at rest or not.
  void Advance(double ns);

  // The applied field (Oe) of every element, as a new point of a sequence.
  void SetApplied(double hx, double hy, double hz);

  const std::vector<RefDir>& Directions() const { return m_; }
  double TimeNs() const { return timeNs_; }
  long Evaluations() const { return evaluations_; }
  std::size_t Count() const { return moving_.size(); }

  // Angle between two directions, radians.
  static double Angle(const RefDir& a, const RefDir& b);

 private:
  struct Source {
    std::size_t index;  // of the moving source, or npos for a fixed one
    RefDir fixedM;      // a fixed source's magnetization vector (Ms m)
    double ms;          // a moving source's Ms
    std::array<double, 18> coef;  // Oe per unit charge, [3 face + component]
  };
  struct Exchange {
    std::size_t index;
    RefDir fixedM;
    double w;  // Oe
  };
  struct Element {
    double alpha = 0, gamma = 0;  // 1/(s Oe), rad/(s Oe)
    double ms = 0;
    RefDir N{}, cond{1, 1, 1}, constant{}, anisAxis{};
    double anisField = 0;
    std::vector<Source> sources;
    std::vector<Exchange> exchange;
    double scale = 0;  // bound on |H|, Oe
  };

  RefDir Field(std::size_t i, const std::vector<RefDir>& m) const;
  void Rates(const std::vector<RefDir>& m, std::vector<RefDir>& k);
  bool AtRest(const std::vector<RefDir>& m) const;
  // Integrates up to the end time; true at rest.
  bool Integrate(double endNs);
  // One classical Runge-Kutta step of dt ns.
  void Step(double dt);

  std::vector<Element> moving_;
  std::vector<RefDir> applied_;
  std::vector<RefDir> m_;
  double dtNs_ = 0;
  double timeNs_ = 0;
  long evaluations_ = 0;
};

}  // namespace qv::test
