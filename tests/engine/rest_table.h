// Rows of designs for the dynamic solver's end of a solve, each run and
// checked against the fine integration (support/llg_reference.h): the
// table's data (elements, couplings, the field of each point, the method,
// the tolerance, the bound on its steps, the check) and the fixture that
// runs a row point by point.  dynamic_rest_table_test.cpp holds the rows.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "solver_fixture.h"
#include "support/fake_host.h"
#include "support/llg_reference.h"

namespace qv::test {

inline constexpr double kRad = std::numbers::pi / 180;

inline RefDir Unit(double polarDeg, double azimDeg) {
  const double p = polarDeg * kRad, a = azimDeg * kRad;
  return {std::sin(p) * std::cos(a), std::sin(p) * std::sin(a), std::cos(p)};
}
inline RefDir Scaled(const RefDir& v, double s) { return {s * v[0], s * v[1], s * v[2]}; }

// One element of a design: edges and origin (nm), start direction (set
// exactly in the element), Ms (kA/m), anisotropy field (Oe) along an axis.
struct Part {
  float L, W, T;
  float x = 0, y = 0, z = 0;
  RefDir m{1, 0, 0};
  float ms = 800;
  float hk = 0;
  RefDir anis{1, 0, 0};
  int16_t type = kMagnetic;
  float permeability = 1;  // a Soft Magnet's, mode "Normal"
  const char* name = "";
  float pin = 0;  // pinning field (Oe) along pinDir
  RefDir pinDir{1, 0, 0};
};

// An exchange coupling held by element `on` with `partner`, field Oe, in
// the coupling plane given (its overlap computed as the editors do).
struct Link {
  int on, partner;
  float field;
  int16_t plane;
};

struct Design {
  std::vector<Part> parts;  // one group, in this order
  std::vector<Link> links;
  float damping = 0.02f;                  // GHz/Oe, every element (g 2)
  std::vector<RefDir> fields{{0, 0, 0}};  // applied field of each point, Oe
};

enum class Check {
  FromEnd,    // the reference from the end moves no element more than tol + 0.01 rad
  StaysPut,   // that, and the end lies within tol + 0.01 rad of the start
  FromStart,  // that, and the end lies within tol + 0.01 rad of the reference's rest
              // from the start (the start decides the well)
  Resolved,   // one element: its end lies within tol + what its fields resolve of the rest
  EndsOnly,   // the run ends: converged, or halted by a "Warning" naming `blamed`
};

struct Row {
  std::string name;
  unsigned seed = 0;  // of a generated row; 0 for a named one
  Design design;
  int method = 0;  // ProbDef.IterMethod: 0 default, 1 user-defined
  float tolDeg = 0.01f;
  float stepNs = 0.05f, maxNs = 50;  // the user-defined method's step and time limit
  bool mayTimeOut = false;           // the user method may end at its time limit
  long cap = 20000;                  // accepted steps of one point: reaching it fails the row
  Check check = Check::FromEnd;
  double referenceNs = 200;  // the longest the reference integrates to settle
  // Check::FromStart on a large device: the reference from the start
  // follows the motion at its fine step this long (ns, by when the start
  // has decided the well), then settles at the coarse step (0: the fine
  // step throughout).
  double wellDecidedNs = 0;
  // Check::FromStart: the reference's fixed step, the turn of the fastest
  // element's bound on its field (LlgReference).  A cube's self field lies
  // along M: its motion turns it far less than that bound.
  double referenceTurn = 0.05;
  const char* blamed = "";   // Check::EndsOnly: the element a halt must name
};

// Integers and picks from a seeded std::mt19937, whose every output the
// standard fixes: the same table on every machine (no distribution, whose
// output is the library's own).
class Draw {
 public:
  explicit Draw(unsigned seed) : rng_(seed) {}
  int Int(int lo, int hi) {
    return lo + static_cast<int>(rng_() % static_cast<unsigned>(hi - lo + 1));
  }
  template <class T, std::size_t N>
  const T& Pick(const T (&a)[N]) {
    return a[rng_() % N];
  }
  // A direction: its z in thousandths and its azimuth in whole degrees.
  RefDir Direction() {
    const double z = Int(-1000, 1000) / 1000.0, a = Int(0, 359) * kRad;
    const double r = std::sqrt(1 - z * z);
    return {r * std::cos(a), r * std::sin(a), z};
  }

 private:
  std::mt19937 rng_;
};

// The 20 points of a Loop between +h and -h along x as the run control
// drives them: down from h - dH in steps of dH = h / 5 to -h, and back up
// to h (32-bit sums, so that 0 is exactly one of them on each branch).
std::vector<RefDir> LoopAlongX(float h);

// The reference from the end integrates with a step coarser than its
// default, which finds the same rests; where it finds none within the
// row's time, still moving by a torque below kDriftTorque of its bound
// (the roundings of the tables where every direction is a rest), the state
// it drifts from counts as a rest.
inline constexpr double kEndStep = 0.25;
inline constexpr double kDriftTorque = 1e-6;

// One point's solve, capped by its accepted steps and by SimTime (ns).
struct Solved {
  SolveOutcome end;
  long steps = 0;
  bool capped = false;
  std::string halt;                      // the status of a halted run
  std::vector<RecordedMessage> messages;  // the boxes it showed
};
// afterStep is called after every accepted step (from the redraw).
Solved SolveCapped(long cap, double maxNs = HUGE_VAL,
                   const std::function<void()>& afterStep = nullptr);
const char* OutcomeText(SolveOutcome o);
// The farthest any element of a lies from b's, radians; `at` its index.
double Farthest(const std::vector<RefDir>& a, const std::vector<RefDir>& b, std::size_t& at);

class RestTableTest : public SolverTest {
 protected:
  // The row's design with its tables, the method and tolerance set, the
  // first point's field written.
  static void Build(const Row& row);
  // The applied field h (Oe) written into every element.
  static void Apply(const RefDir& h);
  static std::vector<RefDir> Magnetic();
  // The directions m (as Magnetic gives them) written into the Magnetic
  // elements.
  static void Place(const std::vector<RefDir>& m);
  // Runs the row point by point from its start, each point's solve capped
  // and checked as the row says; a failure names the row, its seed, the
  // method, the point, the outcome, the steps and the distance.
  static void RunRow(const Row& row);
};

}  // namespace qv::test
