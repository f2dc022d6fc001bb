#include "results/plot_draw.h"

#include <cmath>

#include "model/design.h"
#include "model/number_format.h"
#include "model/program_state.h"
#include "results/result_tables.h"

namespace qv {

float PrintXMin = 0, PrintXMax = 0, PrintYMin = 0, PrintYMax = 0;

namespace {

constexpr const char* kLabelPicture = "###0.#";

bool AllFinite(float a, float b, float c, float d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// A zero-width range becomes 100 user units wide, centred on its value.
void Widen(float& lo, float& hi) {
  if (lo == hi) {
    lo = lo - 50.0f;
    hi = hi + 50.0f;
  }
}

// Tick i of divisions + 1 (two ticks, at both ends, for divisions < 1).
int TickCount(int divisions) { return divisions < 1 ? 2 : divisions + 1; }
double TickAt(float lo, float hi, int divisions, int i) {
  const double span = static_cast<double>(hi) - static_cast<double>(lo);
  const double step = divisions < 1 ? span : span / divisions;
  return static_cast<double>(lo) + i * step;
}

// Draws with a colour of its own and puts the surface's foreground colour
// back afterwards.
template <class Draw>
void InColour(Canvas& c, int32_t colour, Draw draw) {
  const int32_t fore = c.ForeColor();
  c.SetForeColor(colour);
  draw();
  c.SetForeColor(fore);
}

// Axes through the origin and the ticks: x ticks 2.5 % of the y span long,
// y ticks 2.5 % of the x span, centred on their axis.  With labels, each x
// tick gets its label at (x, h / 2) and each y tick at (labelX, y).
void AxesAndTicks(Canvas& c, float xMin, float yMin, float xMax, float yMax, int divisions,
                  bool labels, double labelX) {
  const double h = c.TextHeight("H");
  const double tx = 0.025 * (static_cast<double>(xMax) - xMin);
  const double ty = 0.025 * (static_cast<double>(yMax) - yMin);
  c.Line(xMin, 0, xMax, 0);
  c.Line(0, yMin, 0, yMax);
  const int ticks = TickCount(divisions);
  for (int i = 0; i < ticks; ++i) {
    const double x = TickAt(xMin, xMax, divisions, i);
    if (labels) {
      c.MoveTo(x, h / 2);
      c.Print(FormatPicture(x, kLabelPicture));
    }
    c.Line(x, 0, x, ty / 2);
    c.Line(x, 0, x, -ty / 2);
  }
  for (int i = 0; i < ticks; ++i) {
    const double y = TickAt(yMin, yMax, divisions, i);
    if (labels) {
      c.MoveTo(labelX, y);
      c.Print(FormatPicture(y, kLabelPicture));
    }
    c.Line(0, y, tx / 2, y);
    c.Line(0, y, -tx / 2, y);
  }
}

// The curve of rows 1..n: row 1 a lone point in the foreground colour, every
// later row a line from the previous point and a point in colour.
void DrawCurve(const GroupRec& group, Canvas& c, int16_t n, int16_t xCol, int16_t yCol,
               int16_t tableCode, int32_t colour) {
  const ResultTable* table = TableOfCode(group, tableCode);
  if (table == nullptr) return;
  if (!table->Has(xCol, 0) || !table->Has(yCol, 0)) return;
  const int32_t rows = DrawableRows(*table, n);
  const bool fieldX = tableCode == kFieldTableCode && xCol == 2;
  for (int32_t i = 1; i <= rows; ++i) {
    float x = (*table)(xCol, i);
    if (fieldX) x = x / HToOe;  // Oe to display units
    const float y = (*table)(yCol, i);
    if (i == 1) {
      c.PSet(x, y);
    } else {
      InColour(c, colour, [&] {
        c.LineTo(x, y);
        c.PSet(x, y);
      });
    }
  }
}

}  // namespace

bool DrawPlotAxes(Canvas& surface, float& xMin, float& yMin, float& xMax, float& yMax,
                  int divisions) {
  surface.Cls();
  if (!AllFinite(xMin, yMin, xMax, yMax)) {
    surface.Refresh();
    return false;
  }
  Widen(xMin, xMax);
  Widen(yMin, yMax);
  try {
    surface.SetScale(xMin, yMax, xMax, yMin);
    const double w = surface.TextWidth("H");
    AxesAndTicks(surface, xMin, yMin, xMax, yMax, divisions, true, 1.2 * w);
    surface.Refresh();
  } catch (const CanvasError&) {
    return false;  // the drawing ends silently, perhaps partly drawn
  }
  return true;
}

void PlotGroupCurve(const GroupRec& group, Canvas& surface, int16_t n, int16_t xCol,
                    int16_t yCol, float& xMin, float& yMin, float& xMax, float& yMax,
                    int16_t tableCode) {
  if (!DrawPlotAxes(surface, xMin, yMin, xMax, yMax, 3)) return;
  try {
    DrawCurve(group, surface, n, xCol, yCol, tableCode, kCurveColour);
    surface.Refresh();
  } catch (const CanvasError&) {
    // ends silently
  }
}

void PlotPoint(Canvas& surface, float x, float y, int16_t i) {
  InColour(surface, kCurveColour, [&] {
    if (i != 1) surface.LineTo(x, y);
    surface.PSet(x, y);
  });
  surface.Refresh();
}

void ErasePoint(Canvas& surface, float x, float y, int16_t i) {
  InColour(surface, surface.BackColor(), [&] {
    if (i != 1) surface.LineTo(x, y);
    surface.PSet(x, y);
  });
  surface.Refresh();
}

bool PrintPlotFrame(Canvas& printer, float& xMin, float& yMin, float& xMax, float& yMax,
                    int divisions) {
  if (!AllFinite(xMin, yMin, xMax, yMax)) return false;
  Widen(xMin, xMax);
  Widen(yMin, yMax);
  const double sx = static_cast<double>(xMax) - xMin;
  const double sy = static_cast<double>(yMax) - yMin;
  PrintXMin = static_cast<float>(xMin - 0.25 * sx);
  PrintXMax = static_cast<float>(xMax + 0.25 * sx);
  PrintYMin = static_cast<float>(yMin - 0.25 * sy);
  PrintYMax = static_cast<float>(yMax + 0.25 * sy);
  try {
    printer.SetScale(PrintXMin, PrintYMax, PrintXMax, PrintYMin);
    const double h = printer.TextHeight("H");
    const double w = printer.TextWidth("H");
    const int ticks = TickCount(divisions);
    for (int i = 0; i < ticks; ++i) {
      const double y = TickAt(yMin, yMax, divisions, i);
      printer.MoveTo(-1.2 * w, y);
      printer.Print(FormatPicture(y, kLabelPicture));
    }
    for (int i = 0; i < ticks; ++i) {
      const double x = TickAt(xMin, xMax, divisions, i);
      printer.MoveTo(x, h / 2);
      printer.Print(FormatPicture(x, kLabelPicture));
    }
  } catch (const CanvasError&) {
    return false;
  }
  return true;
}

bool PrintPlotTicks(Canvas& printer, float& xMin, float& yMin, float& xMax, float& yMax,
                    int divisions) {
  if (!AllFinite(xMin, yMin, xMax, yMax)) return false;
  Widen(xMin, xMax);
  Widen(yMin, yMax);
  try {
    AxesAndTicks(printer, xMin, yMin, xMax, yMax, divisions, false, 0);
  } catch (const CanvasError&) {
    return false;
  }
  return true;
}

bool PrintGroupCurve(const GroupRec& group, Canvas& printer, int16_t n, int16_t xCol,
                     int16_t yCol, float& xMin, float& yMin, float& xMax, float& yMax,
                     int16_t tableCode, std::string_view title) {
  if (!printer.BeginDoc()) return false;
  try {
    if (!PrintPlotFrame(printer, xMin, yMin, xMax, yMax, 3)) {
      printer.AbortDoc();
      return false;
    }
    const double dx = static_cast<double>(PrintXMax) - PrintXMin;
    const double dy = static_cast<double>(PrintYMax) - PrintYMin;
    printer.MoveTo(PrintXMin + 0.05 * dx, PrintYMax - 0.05 * dy);
    printer.Print(title);
    if (!PrintPlotTicks(printer, xMin, yMin, xMax, yMax, 3)) {
      printer.AbortDoc();
      return false;
    }
    DrawCurve(group, printer, n, xCol, yCol, tableCode, kPrintCurveColour);
    printer.EndDoc();
  } catch (const CanvasError&) {
    printer.AbortDoc();
    return false;
  }
  return true;
}

}  // namespace qv
