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
  // The fixed step turns the fastest element by at most turnPerStep rad
  // (the step's bound on its field, times its rate).  A rest is a zero of
  // every torque, which the scheme keeps exactly at any step: a coarser
  // step (0.25 rad, well inside the scheme's stability on the motion's
  // rates) finds the same rests faster where the path to them matters
  // less than where they lie.
  explicit LlgReference(double turnPerStep = 0.05);

  // Integrates until every moving element's torque |m x H| is below 1e-9 of
  // the magnitude of the field acting on it, or until maxNs of simulated
  // time.  A rest found is then checked: every element is turned by 1e-4
  // rad and integrated to rest again; one that does not come back to
  // within 1e-3 rad was unstable, and the integration goes on from there.
  // True when a stable rest was reached.
  bool Settle(double maxNs = 3000);

  // The largest torque |m x H| of any moving element now, as a fraction of
  // its bound on the field's magnitude (Settle's rest: below 1e-9).  The
  // design's tables are 32-bit: the in-plane factors of a square film, or
  // the three of a cube, differ by a few roundings, whose torque (up to a
  // few 1e-7) drifts such an element, where every direction is a rest,
  // slower than any integration follows.
  double Torque() const;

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
    double fixedM[3];   // a fixed source's magnetization vector (Ms m)
    double ms;          // a moving source's Ms
    // Oe per unit of magnetization (kA/m), [3 component + magnetization
    // component]: the coefficients of the six faces (Oe per unit charge)
    // summed with the faces' normals, since a face's charge is M.n.
    double tensor[9];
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
  double turnPerStep_;
  double dtNs_ = 0;
  double timeNs_ = 0;
  long evaluations_ = 0;
};

}  // namespace qv::test
