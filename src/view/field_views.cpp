/*
 * Draws the device window's three field views from the working field held in Run (magnitude, polar
 * and azimuth angles). DrawFieldViews is the hub: it redraws the polar/size view, then hands the
 * in-plane components to UpdatePolar for the azimuth view and ends with DrawPers for the
 * perspective view; DrawAzimNew does the same after pumping pending events once. Each view clears
 * its canvas, resets its user scale from the half-sizes in FieldView, draws axes and labels, then
 * draws its arrow in a palette colour and sets the pen back to colour 0. Along the way the angles
 * in degrees and the azimuth's unit direction are stored in FieldView.
 */
#include "view/field_views.h"

#include <cmath>
#include <numbers>

#include "model/palette.h"
#include "model/run_settings.h"
#include "ui/canvas.h"
#include "ui/host.h"
#include "view/arrow.h"
#include "view/view_state.h"

namespace qv {

namespace {

constexpr double kPi = std::numbers::pi;  // 4 atan(1)
constexpr double kFieldTip = 45;          // head angle of the field arrows, degrees

void Label(Canvas& c, double x, double y, const char* text) {
  c.MoveTo(x, y);
  c.Print(text);
}

// The two axes through the centre of the polar/size and azimuth views.
void CrossAxes(Canvas& c, double w, double h) {
  c.Line(-w, 0, w, 0);
  c.Line(0, h, 0, -h);
}

// The polar/size view's frame: cleared, scaled, axes and labels.
void PolarSizeFrame(Canvas& c) {
  c.Cls();
  ScaleAzim();
  const double w = FieldView.FieldViewHalfW, h = FieldView.FieldViewHalfH;
  CrossAxes(c, w, h);
  Label(c, -0.2 * w, -0.7 * h, "Z");
  Label(c, 0.8 * w, -0.05 * h, "0");
}

// The working field's components, display units.
struct FieldComponents {
  double hx, hy, hz;
};
// p is measured from +z and a from +x in the xy-plane; m = 2, p = π/2, a = 0 gives (2, 0, 0).
FieldComponents WorkingField() {
  const double m = Run.FieldMag, p = Run.FieldPolar, a = Run.FieldAzim;
  return {m * std::sin(p) * std::cos(a), m * std::sin(p) * std::sin(a), m * std::cos(p)};
}

}  // namespace

void ScaleAzim() {
  if (Canvas* c = AzimViewCanvas())
    c->SetScale(-FieldView.FieldViewHalfW, FieldView.FieldViewHalfH, FieldView.FieldViewHalfW,
                -FieldView.FieldViewHalfH);
}

void ScalePolar() {
  if (Canvas* c = XYViewCanvas())
    c->SetScale(-FieldView.FieldViewHalfW, FieldView.FieldViewHalfH, FieldView.FieldViewHalfW,
                -FieldView.FieldViewHalfH);
}

void ScalePers() {
  if (Canvas* c = PerViewCanvas())
    c->SetScale(-FieldView.PersViewHalfW, FieldView.PersViewHalfH, FieldView.PersViewHalfW,
                -FieldView.PersViewHalfH);
}

void DrawAzimNew() {
  host().DoEvents();
  DrawFieldViews();
}

void DrawFieldViews() {
  const double x = Run.FieldMag * std::sin(Run.FieldPolar);  // in-plane part
  const double z = Run.FieldMag * std::cos(Run.FieldPolar);
  if (Canvas* c = AzimViewCanvas()) {
    PolarSizeFrame(*c);
    // Arc radius is three quarters of half the canvas diagonal; a 10 by 10 user scale gives 0.75 *
    // sqrt(50) ≈ 5.3. The halves are squared, so a negative scale height changes nothing.
    const double r = 0.75 * std::sqrt((c->ScaleWidth() / 2) * (c->ScaleWidth() / 2) +
                                      (c->ScaleHeight() / 2) * (c->ScaleHeight() / 2));
    // |x/z| is the tangent of the field's angle from the z axis; z = 0 gives 0 here, and the arc
    // branches below then draw nothing.
    const float ratio = z != 0 ? static_cast<float>(std::fabs(x / z)) : 0.0f;
    c->SetForeColor(PaletteColour(14));
    // Ending at -z puts +z below the centre, on the side of the Z label.
    DrawArrow(*c, 0, 0, x, -z, kFieldTip);
    c->Refresh();
    c->SetForeColor(PaletteColour(0));
    // Arc of the polar angle, counter-clockwise from +x; none on an axis.
    const double at = std::atan(static_cast<double>(ratio));
    if (x > 0 && z > 0) {
      c->Arc(0, 0, r, 3 * kPi / 2, 3 * kPi / 2 + at);
    } else if (x < 0 && z > 0) {
      c->Arc(0, 0, r, 3 * kPi / 2 - at, 3 * kPi / 2);
    } else if (x < 0 && z < 0) {
      c->Arc(0, 0, r, kPi / 2 + at, 3 * kPi / 2);
    } else if (x > 0 && z < 0) {
      c->Arc(0, 0, r, 3 * kPi / 2, kPi / 2 - at);
    }
  }
  // Stored even when the canvas is unbound; FieldPolar = π/2 gives 90.
  FieldView.AzangleDeg = 180 / kPi * Run.FieldPolar;
  const FieldComponents f = WorkingField();
  UpdatePolar(f.hx, f.hy);
  DrawPers();
}

void UpdatePolar(double x, double y) {
  if (Canvas* c = XYViewCanvas()) {
    c->Cls();
    ScalePolar();
    const double w = FieldView.FieldViewHalfW, h = FieldView.FieldViewHalfH;
    CrossAxes(*c, w, h);
    Label(*c, -0.2 * w, h, "Y");
    Label(*c, 0.8 * w, -0.05 * h, "X");
    c->SetForeColor(PaletteColour(14));
    DrawArrow(*c, 0, 0, x, y, kFieldTip);
    c->Refresh();
    c->SetForeColor(PaletteColour(0));
  }
  // Taken from Run.FieldAzim, not from the x and y passed in, and set even when the canvas is
  // unbound.
  FieldView.pxcoord = std::cos(Run.FieldAzim);
  FieldView.pycoord = std::sin(Run.FieldAzim);
  FieldView.PangleDeg = 180 / kPi * Run.FieldAzim;
}

void DrawPers() {
  Canvas* c = PerViewCanvas();
  if (!c) return;
  c->Cls();
  ScalePers();
  const double w = FieldView.PersViewHalfW, h = FieldView.PersViewHalfH;
  c->Line(-w, 0, w, 0);    // x
  c->Line(0, h, 0, -h);    // z
  c->Line(-w, -h, w, h);   // y, the 45-degree diagonal
  Label(*c, -0.2 * w, -0.7 * h, "Z");
  Label(*c, 0.8 * w, -0.05 * h, "X");
  Label(*c, 0.8 * w, 0.8 * h, "Y");
  DrawPerIcon(*c);
  const FieldComponents f = WorkingField();
  const double d = 45 * kPi / 180;
  // hy is laid along the 45-degree diagonal: hy = 1 alone ends near (0.71, 0.71), toward the Y
  // label; hz is negated so +z points down.
  const double ex = f.hx + std::cos(d) * f.hy;
  const double ey = -f.hz + std::sin(d) * f.hy;
  c->SetForeColor(PaletteColour(9));
  DrawArrow(*c, 0, 0, ex, ey, kFieldTip);
  c->Refresh();
  c->SetForeColor(PaletteColour(0));
}

// Outline of a slab: the back face is the front face moved 0.5 s right and 0.375 s up, and four
// lines join their matching corners.
void DrawPerIcon(Canvas& c) {
  const double s = FieldView.PersViewHalfW;
  c.SetForeColor(PaletteColour(0));
  c.Box(-0.25 * s, 0.25 * s, 0.75 * s, 0.125 * s);    // back face
  c.Box(-0.75 * s, -0.125 * s, 0.25 * s, -0.25 * s);  // front face
  c.Line(-0.75 * s, -0.125 * s, -0.25 * s, 0.25 * s);
  c.Line(-0.75 * s, -0.25 * s, -0.25 * s, 0.125 * s);
  c.Line(0.25 * s, -0.125 * s, 0.75 * s, 0.25 * s);
  c.Line(0.25 * s, -0.25 * s, 0.75 * s, 0.125 * s);
}

void DrawPolar(double x, double y) {
  UpdatePolar(x, y);
  DrawPers();
}

}  // namespace qv
