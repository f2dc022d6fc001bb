#include "view/circuit_overlays.h"

#include <cmath>
#include <cstddef>

#include "model/model_ops.h"
#include "model/palette.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/canvas.h"
#include "view/arrow.h"
#include "view/view_state.h"

namespace qv {

namespace {

constexpr double kCircuitTip = 15;  // head angle of the current arrows, degrees

struct Pt {
  double x, y;
};

// The ends of an element's conductor: C where a positive current enters,
// A where it leaves, B between them.
struct Conductor {
  Pt C, A, B;
};

// The point (alpha, beta, gamma) of the projected prism: P0 + alpha H +
// beta D + gamma V, with H = P1 - P0 (horizontal edge), D = P2 - P1 (depth
// edge, near to far) and V = P6 - P0 (vertical edge, base to top).
Pt InPrism(const ElemRec& el, double alpha, double beta, double gamma) {
  const auto& x = el.CornerX;
  const auto& y = el.CornerY;
  return {x[0] + alpha * (x[1] - x[0]) + beta * (x[2] - x[1]) + gamma * (x[6] - x[0]),
          y[0] + alpha * (y[1] - y[0]) + beta * (y[2] - y[1]) + gamma * (y[6] - y[0])};
}

// The conductor runs on the base face along x and y, and up a side face
// along z, placed by the view so that it runs towards the positive axis.
Conductor ConductorOf(const ElemRec& el, int16_t view) {
  struct Anchors {
    double c[3], a[3];
  };
  // [axis][view - 1]
  static constexpr Anchors kTable[3][4] = {
      {{{0, 0.8, 0}, {1, 0.8, 0}},
       {{1, 0.2, 0}, {0, 0.2, 0}},
       {{0.8, 1, 0}, {0.8, 0, 0}},
       {{0.2, 0, 0}, {0.2, 1, 0}}},
      {{{0.2, 0, 0}, {0.2, 1, 0}},
       {{0.8, 1, 0}, {0.8, 0, 0}},
       {{0, 0.8, 0}, {1, 0.8, 0}},
       {{1, 0.2, 0}, {0, 0.2, 0}}},
      {{{0.2, 0, 0}, {0.2, 0, 1}},
       {{0.8, 1, 0}, {0.8, 1, 1}},
       {{0, 0.8, 0}, {0, 0.8, 1}},
       {{1, 0.8, 0}, {1, 0.8, 1}}},
  };
  const int axis = el.CurAxis == 0 ? 0 : (el.CurAxis == 1 ? 1 : 2);
  const int v = view >= kViewFront && view <= kViewLeft ? view - 1 : 0;
  const Anchors& t = kTable[axis][v];
  Conductor out;
  out.C = InPrism(el, t.c[0], t.c[1], t.c[2]);
  out.A = InPrism(el, t.a[0], t.a[1], t.a[2]);
  out.B = {(out.C.x + out.A.x) / 2, (out.C.y + out.A.y) / 2};
  return out;
}

bool Independent(const ElemRec& el) { return el.CurIndependent == -1; }

// Conductor of an element with a current: the segment from A to C and the
// current arrow towards B (from C for a positive current, from A for a
// negative one), in the element's circuit colour.
Conductor DrawConductor(Canvas& c, const ElemRec& el) {
  const Conductor k = ConductorOf(el, View.ViewDir);
  c.SetForeColor(PaletteColour(Independent(el) ? 9 : 13));
  c.Line(k.A.x, k.A.y, k.C.x, k.C.y);
  const Pt& from = el.Current > 0 ? k.C : k.A;
  DrawArrow(c, from.x, from.y, k.B.x, k.B.y, kCircuitTip);
  return k;
}

// Terminal symbols against the margins of a window: boxes of mx by my,
// open towards the edge, each with its wire point in the middle.
struct Margins {
  double L, R, mx, my;
};

Margins MarginsOf(double left, double right, double top, double bottom) {
  return {left, right, (right - left) / 20, (bottom - top) / 20};
}

void RightTerminal(Canvas& c, const Margins& m, double y, Pt to) {
  c.Line(m.R, y - m.my / 2, m.R - m.mx, y - m.my / 2);
  c.Line(m.R - m.mx, y - m.my / 2, m.R - m.mx, y + m.my / 2);
  c.Line(m.R - m.mx, y + m.my / 2, m.R, y + m.my / 2);
  c.Line(m.R - m.mx / 2, y, to.x, to.y);
}

void LeftTerminal(Canvas& c, const Margins& m, double y, Pt to) {
  c.Line(m.L, y - m.my / 2, m.L + m.mx, y - m.my / 2);
  c.Line(m.L + m.mx, y - m.my / 2, m.L + m.mx, y + m.my / 2);
  c.Line(m.L + m.mx, y + m.my / 2, m.L, y + m.my / 2);
  c.Line(m.L + m.mx / 2, y, to.x, to.y);
}

// The chain of a serial group works on whole picture units: the group's
// mean height and the links between conductors are rounded to the nearest
// (halves to even).  Doubles hold them, so a large device never overflows.
double Whole(double v) { return std::nearbyint(v); }

}  // namespace

void DrawElemCircuit(Canvas& target, int16_t g, int16_t e) {
  const GroupRec* grp = GroupAt(ProbDef, g);
  const ElemRec* held = grp ? ElemAt(*grp, e) : nullptr;
  if (!held) return;
  const ElemRec& el = *held;
  if (el.Current == 0) return;
  const Conductor k = DrawConductor(target, el);
  const ViewWindow& w = ViewWin;
  const Margins m = MarginsOf(w.FitWinLeft, w.FitWinRight, w.FitWinTop, w.FitWinBottom);
  double yR = k.A.y, yL = k.C.y;
  if (!Independent(el)) {
    // Every common element of the group meets the same two terminals.
    yR = yL = (static_cast<double>(GrpExtentMax(*grp)) + GrpExtentMin(*grp)) / 2;
  }
  RightTerminal(target, m, yR, k.A);
  LeftTerminal(target, m, yL, k.C);
}

void DrawGroupCircuit(Canvas& target, int16_t g) {
  const GroupRec* grp = GroupAt(ProbDef, g);
  if (!grp || !IsSerialCircuit(grp->CircuitType) || !Checks.CurrentFlag) return;
  const ViewWindow& w = ViewWin;
  const Margins m = MarginsOf(w.WinLeft, w.WinRight, w.WinTop, w.WinBottom);
  const double yM = (Whole(GrpExtentMin(*grp)) + Whole(GrpExtentMax(*grp))) / 2;
  int n = 0;  // elements on the common current, whatever their current
  for (const ElemRec& el : Elements(*grp))
    if (el.CurCommon == -1) ++n;

  int k = 0;      // common conductors drawn so far
  Pt link{0, 0};  // the last common conductor's A, in whole units
  for (const ElemRec& el : Elements(*grp)) {
    if (el.Current == 0) continue;
    const Conductor c = DrawConductor(target, el);
    if (Independent(el)) {
      RightTerminal(target, m, c.A.y, c.A);
      LeftTerminal(target, m, c.C.y, c.C);
    } else if (n == 1) {
      RightTerminal(target, m, yM, c.A);
      LeftTerminal(target, m, yM, c.C);
    } else if (k == 0) {
      LeftTerminal(target, m, yM, c.C);
      link = {Whole(c.A.x), Whole(c.A.y)};
      k = 1;
    } else if (k == n - 1) {
      target.Line(link.x, link.y, c.C.x, c.C.y);
      RightTerminal(target, m, yM, c.A);
    } else {
      target.Line(link.x, link.y, c.C.x, c.C.y);
      link = {Whole(c.A.x), Whole(c.A.y)};
      ++k;
    }
  }
}

}  // namespace qv
