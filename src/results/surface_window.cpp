/*
 * Event handlers of a surface window, each working on the record FindSurfaceWindow gives for the
 * handle. The form's view angles become the control's view point, and the cut position is kept in
 * step between the slider, the value text and the control. After a change the trace is recomputed
 * into the graph state, and Changed lets the widget redraw. SliderStep sets the position from the
 * slider and then the text; CutValueChangeOn sets it from the text and then the slider. The pop-up
 * commands act on CurSurfaceForm, which the mouse-down handlers set.
 */
#include "results/surface_window.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "model/angles.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/surface_graph.h"
#include "results/surface_plot.h"
#include "ui/host.h"

namespace qv {

namespace {

// The hook is optional; without one no change is reported.
void Changed(WinHandle h) {
  if (SurfaceHooks.Changed) SurfaceHooks.Changed(h);
}

// k of the slider: grid divisions per slider unit.
double SliderFactor(const SurfaceFormState& f) {
  // A zero or negative span gives k = 0, which pins the position and slider to 0. Example:
  // SliderMin -50, SliderMax 50 and 10 divisions give k = 0.1, so slider 20 is 2 grid steps.
  const double span = static_cast<double>(f.SliderMax) - f.SliderMin;
  return span > 0 ? static_cast<double>(SurfaceGridDivisions()) / span : 0.0;
}

// Spherical coordinates: the polar angle is measured from the z axis and the azimuth in the x-y
// plane. Example: r 1, polar pi/2, azimuth 0 gives (1, 0, 0).
void SetViewPoint(SurfaceWindowData& w) {
  const double r = w.Form.ViewRadius, th = w.Form.ViewPolar, ph = w.Form.ViewAzimuth;
  w.Control.ViewX = static_cast<float>(r * std::sin(th) * std::cos(ph));
  w.Control.ViewY = static_cast<float>(r * std::sin(th) * std::sin(ph));
  w.Control.ViewZ = static_cast<float>(r * std::cos(th));
}

// A polar trace is offered only for the X-Y and Y-Z planes of a run whose parameter is an angle.
bool PolarAllowed(int16_t plane) { return plane < 2 && Run.ParamIsAngle != 0; }

// The trace heading of the selected plane: the vertical quantity first.
std::string TraceHeading(const SurfaceWindowData& w) {
  switch (w.Control.CutPlaneType) {
    case 0: return w.xLabel + " vs. " + w.yLabel;
    case 1: return w.zLabel + " vs. " + w.yLabel;
    default: return w.zLabel + " vs. " + w.xLabel;
  }
}

void CutValueChangeOn(WinHandle h, SurfaceWindowData& w, const std::string& text, int depth) {
  w.Form.CutValueText = text;
  // The start of a number being typed ("-" of "-10", "." of ".5") stands
  // as it is, without a beep: the cut keeps its place until the text is a
  // number.  (Replaced by "0", "-10" became "010".)
  if (text == "-" || text == "." || text == "-.") return;
  // On a non-number the box gets "0" once; depth stops a second retry, and the cut position is
  // left unchanged.
  const std::optional<float> v = StrictReadingFloat(text);
  if (!v || !std::isfinite(*v)) {
    host().Beep();
    w.Form.FocusCutValue = true;
    if (depth == 0) CutValueChangeOn(h, w, "0", depth + 1);
    return;
  }
  const SurfaceAxes axes = SurfaceBounds(w.Surface);
  const double pos = CutPositionOf(axes, w.Control.CutPlaneType, *v);
  w.Control.CutPosition = static_cast<float>(pos);
  const double k = SliderFactor(w.Form);
  // The slider is the inverse of SliderStep's scaling: pos 2 and k 0.1 give 20, then it is held to
  // the slider's range.
  const double slider = k > 0 ? std::nearbyint(pos / k) : 0.0;
  w.Form.SliderValue = static_cast<int16_t>(std::clamp<double>(slider, w.Form.SliderMin, w.Form.SliderMax));
  Changed(h);
  SurfaceDisplayCurve(h);
  w.Form.FocusCutValue = true;
}

// Slider1_Click after the slider value was set: position, value text (whose
// change recomputes the position from the text), redraw and trace.
void SliderStep(WinHandle h, SurfaceWindowData& w) {
  const double k = SliderFactor(w.Form);
  // Position in grid steps is slider units times k.
  w.Control.CutPosition = static_cast<float>(w.Form.SliderValue * k);
  const SurfaceAxes axes = SurfaceBounds(w.Surface);
  const float value = static_cast<float>(CutValueOf(axes, w.Control.CutPlaneType, w.Control.CutPosition));
  const std::string text = FormatGeneral(value);
  // The text is reset only when it differs, and that recomputes the position from the formatted
  // (rounded) value; an equal text keeps the slider's own position.
  if (text != w.Form.CutValueText) CutValueChangeOn(h, w, text, 0);
  Changed(h);
  SurfaceDisplayCurve(h);
}

}  // namespace

void SurfaceFormLoad(WinHandle h) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  // Loaded makes the start view run only once per window.
  if (w == nullptr || w->Form.Loaded) return;
  w->Form.Loaded = true;
  double r = std::hypot(static_cast<double>(w->Control.ViewX), static_cast<double>(w->Control.ViewY));
  if (!(r > 0) || !std::isfinite(r)) r = 1;  // the control's view point is never on the z axis
  w->Form.ViewRadius = static_cast<float>(r);
  w->Form.ViewStep = static_cast<float>(Pi / 90);
  w->Form.ViewAzimuth = static_cast<float>(-Pi / 4);
  // The view height r cos(polar) is then 1; for example r = sqrt 2 gives a polar angle of pi/4.
  w->Form.ViewPolar = ArcCos(static_cast<float>(1 / r));
  w->Form.PolarEnabled = Run.ParamIsAngle != 0;
  Changed(h);
}

bool SurfaceFormKeyDown(WinHandle h, int keyCode) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr) return false;
  SurfaceFormState& f = w->Form;
  switch (keyCode) {
    case 37: f.ViewAzimuth -= f.ViewStep; break;
    case 39: f.ViewAzimuth += f.ViewStep; break;
    case 38: f.ViewPolar -= f.ViewStep; break;
    case 40: f.ViewPolar += f.ViewStep; break;
    default: return false;
  }
  // The control's view point is derived anew from the turned angles.
  SetViewPoint(*w);
  Changed(h);
  return true;
}

void SurfaceSliderClick(WinHandle h, int16_t value) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr) return;
  w->Form.SliderValue = std::clamp(value, w->Form.SliderMin, w->Form.SliderMax);
  SliderStep(h, *w);
}

void SurfaceCutValueChange(WinHandle h, const std::string& text) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr) return;
  CutValueChangeOn(h, *w, text, 0);
}

void SurfacePlaneClick(WinHandle h, int16_t index) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr || index < 0 || index > 2) return;
  if (index == 2 && !w->Form.XZEnabled) return;
  w->Control.CutPlaneType = index;
  // The cut value depends on the plane's axis, so SliderStep rewrites the value text and position
  // for the new plane.
  w->Form.PolarEnabled = PolarAllowed(index);
  SliderStep(h, *w);
}

void SurfaceCurveTypeClick(WinHandle h, int16_t index) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr || index < 0 || index > 1) return;
  if (index == 1 && !w->Form.PolarEnabled) return;
  w->Form.CurvePolar = index;
  Run.CurvePolar = index;  // the choice last made in any window
  // The X-Z plane option is available only with a Cartesian trace.
  w->Form.XZEnabled = index == 0;
  Changed(h);
  SurfaceDisplayCurve(h);
}

void SurfaceDisplayCurve(WinHandle h) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr) return;
  // The graph is built in a copy and stored only on success, so an exception keeps the previous
  // graph and reports no change.
  try {
    TraceGraphState g = w->Graph;
    g.Heading = TraceHeading(*w);
    g.X.clear();
    g.Y.clear();
    g.CurveNumber = 1;
    const CutTracePoints trace = ComputeCutTrace(w->Surface, w->Control);
    g.LineWeight = 2;
    g.Colour = 255;
    for (int i = 0; i < trace.Count(); ++i) {
      float x = trace.x[static_cast<size_t>(i)], y = trace.y[static_cast<size_t>(i)];
      if (w->Form.CurvePolar != 0) {
        // Polar: x is an angle in degrees and y a radius; a negative radius turns the angle by
        // 180. Example: x 90, y -2 gives angle 270, radius 2, so the point is (-2, 0).
        double a = x, r = y;
        if (r < 0) {
          a += 180;
          r = -r;
        }
        a = a * Pi / 180;
        x = static_cast<float>(r * std::sin(a));
        y = static_cast<float>(r * std::cos(a));
      }
      g.X.push_back(x);
      g.Y.push_back(y);
    }
    g.Drawn = true;
    w->Graph = std::move(g);
  } catch (const std::exception& e) {
    host().MsgBox(e.what(), "", MsgIcon::None, MsgButtons::Ok);
    return;
  }
  Changed(h);
}

void SurfaceSwitchClick(WinHandle h, SurfaceSwitch which, bool checked) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr) return;
  switch (which) {
    // The form's check box and the control's flag are set together.
    case SurfaceSwitch::Axes: w->Form.ShowAxesChecked = w->Control.ShowAxes = checked; break;
    case SurfaceSwitch::Grid: w->Form.ShowGridChecked = w->Control.ShowGrid = checked; break;
    case SurfaceSwitch::Perspective:
      w->Form.PerspectiveChecked = w->Control.Perspective = checked;
      break;
    case SurfaceSwitch::CutPlane:
      w->Form.ShowCutChecked = checked;
      // One switch shows both the cutting plane and its trace.
      w->Control.ShowCutPlane = w->Control.ShowCutTrace = checked;
      break;
  }
  Changed(h);
  // The trace is recomputed only when the cut is switched on.
  if (which == SurfaceSwitch::CutPlane && checked) SurfaceDisplayCurve(h);
}

std::string DataCoordsText(double x, double y) {
  std::string text(1, '(');
  text.append(FormatPicture(x, "#####0.#")).append(" , ").append(FormatPicture(y, "#####0.#"));
  text.push_back(')');
  return text;
}

void SurfaceCurveMouseDown(WinHandle h, int button, double x, double y) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr || button != 1) return;
  w->Form.DataCoordsText = DataCoordsText(x, y);
  Changed(h);
}

SurfacePopup SurfaceGraphMouseDown(WinHandle h, int button, double x, double y) {
  SurfaceWindowData* w = FindSurfaceWindow(h);
  if (w == nullptr) return SurfacePopup::None;
  // Set for every button before the menu is chosen, so the pop-up commands act on this window.
  CurSurfaceForm = h;
  if (button != 1) return SurfacePopup::Curve;
  w->Form.DataCoordsText = DataCoordsText(x, y);
  Changed(h);
  return SurfacePopup::None;
}

SurfacePopup SurfacePlotMouseDown(WinHandle h, int button) {
  if (FindSurfaceWindow(h) == nullptr) return SurfacePopup::None;
  CurSurfaceForm = h;
  return button != 1 ? SurfacePopup::Surface : SurfacePopup::None;
}

void SurfaceNextScanClick() {
  // While idle the button changes nothing.
  if (RunState != kIdle) RunState = kNextScanRequested;
}

void SurfaceCancelClick() {
  if (RunState != kIdle) RunState = kStopRequested;
}

bool SurfaceFormMayClose() {
  if (RunState == kIdle) return true;
  host().Beep();
  return false;
}

CutTrace SurfaceCutTraceOf(const SurfaceWindowData& window) {
  CutTrace t;
  t.heading = window.Graph.Heading;
  t.cutPlaneType = window.Control.CutPlaneType;
  t.cutValueText = window.Form.CutValueText;
  // The points come straight from the control, in Cartesian form even when the graph shows them
  // polar; the trace type is passed on separately when saving.
  const CutTracePoints trace = ComputeCutTrace(window.Surface, window.Control);
  t.traceX = trace.x;
  t.traceY = trace.y;
  return t;
}

bool SaveSurfaceCutTrace() {
  const SurfaceWindowData* w = FindSurfaceWindow(CurSurfaceForm);
  if (w == nullptr) {
    host().Beep();
    return false;
  }
  return SaveCutTraceData(SurfaceCutTraceOf(*w), w->Form.CurvePolar);
}

namespace {

// Shared by both print commands: it beeps when no current window is open and shows the failure
// text when the printer fails.
bool PrintWith(Canvas& printer, bool (*print)(Canvas&, const SurfaceWindowData&), const char* failure) {
  const SurfaceWindowData* w = FindSurfaceWindow(CurSurfaceForm);
  if (w == nullptr) {
    host().Beep();
    return false;
  }
  if (print(printer, *w)) return true;
  host().MsgBox(failure, "", MsgIcon::Exclamation, MsgButtons::Ok);
  return false;
}

// Adapts PrintTraceGraph to the signature PrintWith takes.
bool PrintGraphOf(Canvas& printer, const SurfaceWindowData& w) { return PrintTraceGraph(printer, w.Graph); }

}  // namespace

bool PrintSurfaceCutTrace(Canvas& printer) {
  return PrintWith(printer, PrintGraphOf, "The cut trace could not be printed.");
}
bool PrintSurfacePlot(Canvas& printer) { return PrintWith(printer, PrintSurface, "The surface could not be printed."); }

}  // namespace qv
