// The Landau-Lifshitz equation of the whole device integrated in time with
// an embedded Runge-Kutta pair (Dormand-Prince 5(4)) and step-size control:
//
//   dm/dt = g' (m x H) - a' (m x (m x H)),
//
// g' = 8793311 GyroRatio rad/(s Oe), a' = 1e9 Damping 1/(s Oe), H the
// element's effective field HEff (Oe).  Unlike a step with the field frozen
// at its start, every stage assembles the fields of all moving elements
// anew from the stage's directions, so the integration follows the
// trajectory (precession about a field that turns with M, the self field's
// stiffness) and dissipates energy as the damping does.  The directions are
// held in double precision between the steps of one solve and written into
// the elements (32-bit) at every stage and after every accepted step.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/effective_field.h"
#include "engine/moving_couplings.h"
#include "model/element.h"

namespace qv {

// The field a moving element is stepped with, from the directions all
// elements hold now: the five terms (CalcFieldTerms), the self field less
// its part along m (HDem), the conditioned effective field HEff with its
// magnitude HEffAbs, and HSum, the conditioned field without the self field.
void AssembleDynamicField(ElemRec& e);

// The effective field of e at the direction m (Oe, m as held, not
// necessarily of unit length): the six terms e holds, conditioned (32-bit,
// as assembled), plus the self field less its part along m, conditioned,
// computed in double from m.  In 32 bits that part is the small difference
// of two vectors of the size of the whole self field (N m Ms, up to
// thousands of Oe), whose roundings are a torque that moves the rest of a
// weakly held element by up to a few tenths of a milliradian.
std::array<double, 3> DynamicField(const ElemRec& e, const std::array<double, 3>& m);

// The rest of AssembleDynamicField once the five terms are in e: HDem from
// e's direction, HEff, HSum and HEffAbs.
void FinishDynamicField(ElemRec& e);

// The sum of the magnitudes of the field terms that can exert a torque on
// e at the direction m (Oe, m of unit length): the six terms it holds
// (applied, pinning, interaction, current, anisotropy, exchange; 32-bit)
// and its self field less its part along m (computed in double; the part
// along m exerts none).  Their roundings set the finest torque, and rate,
// the calculation resolves.
double TorqueScale(const ElemRec& e, const std::array<double, 3>& m);

// Of that sum, the six 32-bit terms e holds alone (Oe): their roundings are
// the torque the calculation cannot resolve.
double StoredTermsScale(const ElemRec& e);

// dm/dt = g' (m x H) - a' (m x (m x H)) of element me at direction m in the
// field h (Oe), per second.
std::array<double, 3> LlgRate(const MovingElement& me, const std::array<double, 3>& m,
                              const std::array<double, 3>& h);

// a' and g' of an element as the dynamic solver forms them (32-bit products).
double DampingRate(const ElemRec& e);     // 1/(s Oe)
double PrecessionRate(const ElemRec& e);  // rad/(s Oe)

// The Magnetic elements of the design that a dynamic step moves, in running
// order.
std::vector<MovingElement> MovingElements();

// The fields of the moving elements assembled ahead of a loop over the
// solved elements that stores them element by element (the start of a time
// step): AssembleInto(e) gives e the fields AssembleDynamicField(e) gives
// it, taken from those held where e is one of the moving elements (in
// running order), assembled there otherwise.
class HeldFields {
 public:
  void AssembleInto(ElemRec& e);

 private:
  friend class LlgIntegrator;
  // What AssembleDynamicField writes: HIntX..HDemZ and HEffAbs.
  using Fields = std::array<float, 25>;
  static Fields Of(const ElemRec& e);
  static void Into(const Fields& f, ElemRec& e);
  std::vector<const ElemRec*> elems_;
  std::vector<Fields> fields_;
  std::size_t next_ = 0;
};

// Above this many moving elements a device's computations (a step's
// stages, a judgement of rest) take long enough to pump events between
// their pieces, and the judgement first tests each element with the others
// held.
inline constexpr std::size_t kLargeDevice = 64;

// The directions (32-bit) and fields the moving elements hold, taken and
// put back: a pump between the pieces of a long computation shows the
// device as it stands, not a stage or an iterate.
class StandingElements {
 public:
  void Take(const std::vector<MovingElement>& moving);
  void Put(const std::vector<MovingElement>& moving) const;

 private:
  std::vector<std::array<float, 3>> directions_;
  std::vector<FieldTerms> fields_;
};

// Outcome of one attempted step.
struct StepTrial {
  bool finite = true;     // every stage rate and the result are finite numbers
  double error = 0;       // estimated local error over the allowed error (accept when <= 1)
  std::size_t worst = 0;  // index of the element with the largest error
  // A stop requested at a pump between the stages ended the attempt: the
  // elements hold the step's start as they held it before Try.
  bool stopped = false;
};

class LlgIntegrator {
 public:
  // Allowed local error of one step of an element: the distance (in units
  // of the unit direction, about radians) between the fifth- and
  // fourth-order results, at most kAllowedError and at most kRelativeError
  // of the element's own turn over the step.  Relative to the turn, the
  // step near rest stays where the pair damps an oscillation (about one
  // radian of precession a step) instead of growing to where it feeds
  // energy into it, which held an element on a small orbit for ever.  The
  // allowed error never falls below what the fields resolve over the step:
  // the 32-bit terms the element holds, and its self field taken in double
  // (a floor from the self field's 32-bit rounding let an undamped element
  // of a strong self field gain energy step by step).
  static constexpr double kAllowedError = 1e-6;
  static constexpr double kRelativeError = 1e-3;
  // Where an element's damping is small against its precession the error
  // of a step is also at most kDampingShare of the damping's share of its
  // motion (a' / |a' + i g'|) times its turn, and at most
  // kUndampedAllowance of its turn where it has no damping: an error of a
  // step turns into a change of the orbit's size that the damping does not
  // take back, and over the many steps of a nearly undamped run it decided
  // where the orbit went (a film whose y field is removed, undamped, drifted
  // out of its plane).  The step bound of the pair (DissipativeStep) asks
  // the same of its damping.
  static constexpr double kDampingShare = 0.1;
  static constexpr double kUndampedAllowance = 1e-9;

  // Takes the moving elements of the design for the next step.  Their
  // directions start from the double state held from the last step where
  // the element still holds that state's 32-bit value, else from the
  // element's own direction (a first step, or a direction changed since,
  // as by a nudge).
  void Begin(std::vector<MovingElement> moving);

  const std::vector<MovingElement>& Moving() const { return moving_; }

  // The couplings of the moving elements in flat arrays, rebuilt by Begin
  // when the moving elements or the tables changed and refreshed at every
  // Begin: valid from Begin until the next event pump.
  const MovingCouplings& Couplings() const { return couplings_; }

  // The flat couplings of the given moving elements: the held ones, built
  // anew for them when they were built for other elements or tables (not
  // refreshed: their blocks hold, their fields are those of Begin).
  MovingCouplings& CouplingsFor(const std::vector<MovingElement>& moving);

  // The fields of the moving elements of the design from the directions all
  // elements hold, from the flat arrays (built for them when needed and
  // refreshed), without storing them: the elements keep their fields.
  HeldFields FieldsAhead();

  // The first stage: the rates at the present directions, from the fields
  // the elements hold (assembled by the caller for this state).  False when
  // a rate is not a finite number.
  bool StartRates();

  // Largest rate of turn at the start of the step, rad/ns.
  double LargestStartRate() const;

  // Attempts a step of h ns from the start state: the remaining stages (each
  // assembling the moving elements' fields), the fifth-order result
  // normalised and written into the elements, and the error estimate.  The
  // elements then hold the result and its fields (the last stage is taken
  // there); Accept keeps it, Reject puts the start directions back.
  // With more than kLargeDevice moving elements events are pumped between
  // the stages whenever a pump is due (PumpDue), with the elements as they
  // stood when Try began (a redraw shows them, not a stage); a stop there
  // ends the attempt (stopped).  The pumps change no bit of the result.
  StepTrial Try(double h);
  void Accept();
  void Reject();

  // A step length for the first step: one that turns the fastest element
  // by about 0.01 rad, at most hMax ns.
  double FirstStep(double hMax) const;
  // The step after a trial with the given error, at most hMax ns.
  static double NextStep(double h, double error, bool afterRejection, double hMax);

 private:
  using V3 = std::array<double, 3>;
  void Rates(const std::vector<V3>& y, std::vector<V3>& k);
  void Write(const std::vector<V3>& y);

  std::vector<MovingElement> moving_;
  MovingCouplings couplings_;
  std::vector<double> noise_;        // per element: the rate the 32-bit fields resolve, rad/ns
  std::vector<double> following_;    // per element: the error allowed per radian of its turn
  std::vector<V3> y0_, y5_, stage_;  // the state (double) at the step's start, its result, a stage
  std::array<std::vector<V3>, 7> k_;
  StandingElements start_;  // what the moving elements held when Try began
};

}  // namespace qv
