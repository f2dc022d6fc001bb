#include "results/plot_draw.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <cmath>
#include <string>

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

// Prints a tick label with its top-left corner at (left, top).
void PrintLabel(Canvas& c, const TickLabelPlace& at, const std::string& text) {
  c.MoveTo(at.left, at.top);
  c.Print(text);
}

// The tick labels of one axis: their texts, places and boxes.
struct AxisLabels {
  std::vector<std::string> text;
  std::vector<TickLabelPlace> at;
  std::vector<LabelBox> box;
};

}  // namespace

std::vector<std::string> TickLabelTexts(float lo, float hi, int divisions) {
  // "###0.#", with a decimal more while two neighbouring labels read alike
  // (a span of 0.2 in thirds would read "-0.1 0 0 0.1"), up to six.
  std::vector<std::string> texts;
  std::string picture = kLabelPicture;
  for (int decimals = 1; decimals <= 6; ++decimals, picture += '#') {
    texts.clear();
    for (int i = 0; i < TickCount(divisions); ++i)
      texts.push_back(FormatPicture(TickAt(lo, hi, divisions, i), picture));
    if (std::adjacent_find(texts.begin(), texts.end()) == texts.end()) break;
  }
  return texts;
}

namespace {

// The labels of the ticks from lo to hi; place(value, text width) puts one.
template <class Place>
AxisLabels TickLabels(Canvas& c, float lo, float hi, int divisions, double h, Place place) {
  AxisLabels l;
  const std::vector<std::string> texts = TickLabelTexts(lo, hi, divisions);
  for (int i = 0; i < TickCount(divisions); ++i) {
    const double v = TickAt(lo, hi, divisions, i);
    l.text.push_back(texts[static_cast<size_t>(i)]);
    const double width = c.TextWidth(l.text.back());
    l.at.push_back(place(v, width));
    l.box.push_back({l.at.back().left, l.at.back().left + width, l.at.back().top - h, l.at.back().top});
  }
  return l;
}

AxisLabels XLabels(Canvas& c, float lo, float hi, int divisions, double h, double w,
                   double tickHalf, const LabelWindow& win) {
  return TickLabels(c, lo, hi, divisions, h, [&](double x, double width) {
    return XTickLabelAt(x, width, h, w, tickHalf, win);
  });
}

AxisLabels YLabels(Canvas& c, float lo, float hi, int divisions, double h, double w,
                   bool rightOfAxis, const LabelWindow& win) {
  return TickLabels(c, lo, hi, divisions, h, [&](double y, double width) {
    return YTickLabelAt(y, width, h, w, rightOfAxis, win);
  });
}

// Which of the x and y labels are drawn (LabelsClearOfEachOther): a letter
// apart side by side, a fifth of a line one above the other, and no axis
// line through a label.
std::vector<std::vector<bool>> DrawnLabels(const AxisLabels& x, const AxisLabels& y, double h,
                                           double w, const LabelWindow& win) {
  std::vector<LabelBox> lines;
  if (win.yMin <= 0 && 0 <= win.yMax) lines.push_back({win.xMin, win.xMax, 0, 0});
  if (win.xMin <= 0 && 0 <= win.xMax) lines.push_back({0, 0, win.yMin, win.yMax});
  return LabelsClearOfEachOther({x.box, y.box}, std::abs(w), 0.2 * std::abs(h), lines);
}

// Axes through the origin and the ticks: x ticks 2.5 % of the y span long,
// y ticks 2.5 % of the x span, centred on their axis.  With labels, each
// tick gets its label clear of the axis lines (XTickLabelAt, YTickLabelAt)
// inside the surface's window; the y labels right of the y axis.
void AxesAndTicks(Canvas& c, float xMin, float yMin, float xMax, float yMax, int divisions,
                  bool labels) {
  const double h = c.TextHeight("H");
  const double w = c.TextWidth("H");
  const double tx = 0.025 * (static_cast<double>(xMax) - xMin);
  const double ty = 0.025 * (static_cast<double>(yMax) - yMin);
  const LabelWindow win{xMin, xMax, yMin, yMax};
  c.Line(xMin, 0, xMax, 0);
  c.Line(0, yMin, 0, yMax);
  const int ticks = TickCount(divisions);
  AxisLabels xl, yl;
  std::vector<std::vector<bool>> drawn(2, std::vector<bool>(static_cast<size_t>(ticks), false));
  if (labels) {
    xl = XLabels(c, xMin, xMax, divisions, h, w, ty / 2, win);
    yl = YLabels(c, yMin, yMax, divisions, h, w, true, win);
    drawn = DrawnLabels(xl, yl, h, w, win);
  }
  for (int i = 0; i < ticks; ++i) {
    const auto k = static_cast<size_t>(i);
    const double x = TickAt(xMin, xMax, divisions, i);
    if (drawn[0][k]) PrintLabel(c, xl.at[k], xl.text[k]);
    c.Line(x, 0, x, ty / 2);
    c.Line(x, 0, x, -ty / 2);
  }
  for (int i = 0; i < ticks; ++i) {
    const auto k = static_cast<size_t>(i);
    const double y = TickAt(yMin, yMax, divisions, i);
    if (drawn[1][k]) PrintLabel(c, yl.at[k], yl.text[k]);
    c.Line(0, y, tx / 2, y);
    c.Line(0, y, -tx / 2, y);
  }
}

// The points last drawn of each curve, by table and columns.  A curve is
// drawn again at every point of a run: its table is read again (rows a
// run has not changed compare equal, bit for bit) and the list drawn
// before is handed over again, grown by the new rows, so a surface that
// keeps curves keeps one list and draws it when it paints.  A list a
// surface may still hold is never changed: a differing row starts a new one.
struct CurveKey {
  const ResultTable* table;
  int32_t xCol, yCol;
  bool operator==(const CurveKey&) const = default;
};
struct KeptCurve {
  CurveKey key;
  std::shared_ptr<CurvePoints> points;
};
std::vector<KeptCurve>& KeptCurves() {
  static std::vector<KeptCurve> kept;
  return kept;
}
// At most this many curves are kept; more start the list afresh (a list is
// only a copy of its table's columns).
constexpr size_t kMaxKeptCurves = 64;

bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Rows 1..rows of the table's curve as points (field columns in display units).
std::shared_ptr<const CurvePoints> CurveOfTable(const ResultTable& table, int32_t rows,
                                                int16_t xCol, int16_t yCol, bool fieldX) {
  std::vector<KeptCurve>& kept = KeptCurves();
  const CurveKey key{&table, xCol, yCol};
  auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptCurve& k) { return k.key == key; });
  if (it == kept.end()) {
    if (kept.size() >= kMaxKeptCurves) kept.clear();
    kept.push_back({key, std::make_shared<CurvePoints>()});
    it = kept.end() - 1;
  }
  auto point = [&](int32_t i) {
    float x = table(xCol, i);
    if (fieldX) x = x / HToOe;  // Oe to display units
    return std::pair<float, float>(x, table(yCol, i));
  };
  CurvePoints& list = *it->points;
  size_t same = 0;
  const size_t common = std::min(list.size(), static_cast<size_t>(rows));
  while (same < common) {
    const std::pair<float, float> p = point(static_cast<int32_t>(same) + 1);
    if (!SameBits(p.first, list[same].first) || !SameBits(p.second, list[same].second)) break;
    ++same;
  }
  if (same < list.size() && same < static_cast<size_t>(rows)) {
    // A row changed: a list still held elsewhere stays as it is.
    if (it->points.use_count() > 1)
      it->points = std::make_shared<CurvePoints>(list.begin(), list.begin() + static_cast<ptrdiff_t>(same));
    else
      list.resize(same);
  }
  CurvePoints& grown = *it->points;
  for (int32_t i = static_cast<int32_t>(grown.size()) + 1; i <= rows; ++i) grown.push_back(point(i));
  return it->points;
}

// The curve of rows 1..n of a group's table (none: no such table or rows),
// drawn by Canvas::Curve: row 1 a lone point in the foreground colour,
// every later row a line from the previous point and a point in colour.
struct CurveToDraw {
  std::shared_ptr<const CurvePoints> points;
  size_t rows = 0;
};
CurveToDraw CurveOf(const GroupRec& group, int16_t n, int16_t xCol, int16_t yCol,
                    int16_t tableCode) {
  const ResultTable* table = TableOfCode(group, tableCode);
  if (table == nullptr) return {};
  if (!table->Has(xCol, 0) || !table->Has(yCol, 0)) return {};
  const int32_t rows = DrawableRows(*table, n);
  if (rows < 1) return {};
  return {CurveOfTable(*table, rows, xCol, yCol, IsFieldColumn(tableCode, xCol)),
          static_cast<size_t>(rows)};
}

}  // namespace

std::vector<std::vector<bool>> LabelsClearOfEachOther(
    const std::vector<std::vector<LabelBox>>& axes, double gapX, double gapY,
    const std::vector<LabelBox>& lines) {
  std::vector<std::vector<bool>> drawn;
  for (const auto& axis : axes) drawn.emplace_back(axis.size(), false);
  std::vector<LabelBox> kept;
  auto apart = [&](const LabelBox& a, const LabelBox& b) {
    return a.right + gapX <= b.left || b.right + gapX <= a.left || a.top + gapY <= b.bottom ||
           b.top + gapY <= a.bottom;
  };
  auto crossed = [](const LabelBox& a, const LabelBox& line) {
    return a.left < line.right && line.left < a.right && a.bottom < line.top &&
           line.bottom < a.top;
  };
  auto take = [&](size_t axis, size_t i) {
    const LabelBox& b = axes[axis][i];
    if (drawn[axis][i]) return;
    if (!std::all_of(kept.begin(), kept.end(), [&](const LabelBox& k) { return apart(b, k); }))
      return;
    if (std::any_of(lines.begin(), lines.end(), [&](const LabelBox& l) { return crossed(b, l); }))
      return;
    drawn[axis][i] = true;
    kept.push_back(b);
  };
  for (size_t a = 0; a < axes.size(); ++a) {
    if (axes[a].empty()) continue;
    take(a, 0);
    take(a, axes[a].size() - 1);
  }
  for (size_t a = 0; a < axes.size(); ++a)
    for (size_t i = 1; i + 1 < axes[a].size(); ++i) take(a, i);
  return drawn;
}

TickLabelPlace XTickLabelAt(double x, double textW, double textH, double letterW, double tickHalf,
                            const LabelWindow& win) {
  const double gapX = 0.3 * letterW, gapY = 0.2 * textH;
  TickLabelPlace at;
  // Beside its tick on the side away from the y axis, so a label never
  // runs into the y axis line.
  at.left = x >= 0 ? x + gapX : x - gapX - textW;
  // Under the axis line and the tick's lower half; above them when the
  // window has no room below.
  at.top = -tickHalf - gapY;
  if (at.top - textH < win.yMin) at.top = tickHalf + gapY + textH;
  // Inside the window.
  at.left = std::max(std::min(at.left, win.xMax - textW), win.xMin);
  at.top = std::max(std::min(at.top, win.yMax), win.yMin + textH);
  return at;
}

TickLabelPlace YTickLabelAt(double y, double textW, double textH, double letterW, bool rightOfAxis,
                            const LabelWindow& win) {
  const double gapY = 0.2 * textH;
  TickLabelPlace at;
  at.left = rightOfAxis ? 1.2 * letterW : -1.2 * letterW - textW;
  // Centred on its tick, unless that puts it across the x axis line: then
  // just above the line (ticks at or above 0) or just below it.
  at.top = y + textH / 2;
  if (at.top > -gapY && at.top - textH < gapY) at.top = y >= 0 ? textH + gapY : -gapY;
  at.left = std::max(std::min(at.left, win.xMax - textW), win.xMin);
  at.top = std::max(std::min(at.top, win.yMax), win.yMin + textH);
  return at;
}

namespace {

// Clears a plot's picture and widens its bounds for drawing; false (the
// picture left empty) for bounds that are no finite numbers.
bool ClearedPlot(Canvas& surface, float& xMin, float& yMin, float& xMax, float& yMax) {
  surface.Cls();
  if (!AllFinite(xMin, yMin, xMax, yMax)) {
    surface.Refresh();
    return false;
  }
  Widen(xMin, xMax);
  Widen(yMin, yMax);
  return true;
}

}  // namespace

bool DrawPlotAxes(Canvas& surface, float& xMin, float& yMin, float& xMax, float& yMax,
                  int divisions) {
  if (!ClearedPlot(surface, xMin, yMin, xMax, yMax)) return false;
  try {
    surface.SetScale(xMin, yMax, xMax, yMin);
    AxesAndTicks(surface, xMin, yMin, xMax, yMax, divisions, true);
    surface.Refresh();
  } catch (const CanvasError&) {
    return false;  // the drawing ends silently, perhaps partly drawn
  }
  return true;
}

void DrawEmptyAxes(Canvas* target, float& xMin, float& yMin, float& xMax, float& yMax) {
  if (target != nullptr) {
    DrawPlotAxes(*target, xMin, yMin, xMax, yMax, 3);
  } else {
    Widen(xMin, xMax);
    Widen(yMin, yMax);
  }
}

void PlotGroupCurve(const GroupRec& group, Canvas& surface, int16_t n, int16_t xCol,
                    int16_t yCol, float& xMin, float& yMin, float& xMax, float& yMax,
                    int16_t tableCode) {
  // The axes as DrawPlotAxes draws them, then the curve.
  if (!ClearedPlot(surface, xMin, yMin, xMax, yMax)) return;
  const CurveToDraw curve = CurveOf(group, n, xCol, yCol, tableCode);
  try {
    surface.SetScale(xMin, yMax, xMax, yMin);
    // A curve redrawn at every point of a run is painted in its last state
    // only: a surface that paints later keeps the figure whole.
    const float x0 = xMin, y0 = yMin, x1 = xMax, y1 = yMax;
    auto figure = [x0, y0, x1, y1, curve](Canvas& c) {
      AxesAndTicks(c, x0, y0, x1, y1, 3, true);
      c.Curve(curve.points, curve.rows, kCurveColour);
    };
    if (curve.points != nullptr && surface.KeepFigure(figure)) {
      const std::pair<float, float>& last = (*curve.points)[curve.rows - 1];
      surface.MoveTo(last.first, last.second);
    } else {
      AxesAndTicks(surface, xMin, yMin, xMax, yMax, 3, true);
      surface.Refresh();
      if (curve.points != nullptr) surface.Curve(curve.points, curve.rows, kCurveColour);
    }
    surface.Refresh();
  } catch (const CanvasError&) {
    // the drawing ends silently, perhaps partly drawn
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
    const double tickHalf = 0.0125 * sy;  // the x ticks' half length (PrintPlotTicks)
    const LabelWindow win{PrintXMin, PrintXMax, PrintYMin, PrintYMax};
    const AxisLabels xl = XLabels(printer, xMin, xMax, divisions, h, w, tickHalf, win);
    const AxisLabels yl = YLabels(printer, yMin, yMax, divisions, h, w, false, win);
    // The axes run through the bounds' window, inside the printed one.
    const std::vector<std::vector<bool>> drawn =
        DrawnLabels(xl, yl, h, w, {xMin, xMax, yMin, yMax});
    for (size_t i = 0; i < yl.text.size(); ++i)
      if (drawn[1][i]) PrintLabel(printer, yl.at[i], yl.text[i]);
    for (size_t i = 0; i < xl.text.size(); ++i)
      if (drawn[0][i]) PrintLabel(printer, xl.at[i], xl.text[i]);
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
    AxesAndTicks(printer, xMin, yMin, xMax, yMax, divisions, false);
  } catch (const CanvasError&) {
    return false;
  }
  return true;
}

bool PrintDocument(Canvas& printer, const std::function<bool()>& draw) {
  if (!printer.BeginDoc()) return false;
  try {
    if (!draw()) {
      printer.AbortDoc();
      return false;
    }
    printer.EndDoc();
  } catch (const CanvasError&) {
    printer.AbortDoc();
    return false;
  }
  return true;
}

bool PrintGroupCurve(const GroupRec& group, Canvas& printer, int16_t n, int16_t xCol,
                     int16_t yCol, float& xMin, float& yMin, float& xMax, float& yMax,
                     int16_t tableCode, std::string_view title) {
  return PrintDocument(printer, [&] {
    if (!PrintPlotFrame(printer, xMin, yMin, xMax, yMax, 3)) return false;
    const double dx = static_cast<double>(PrintXMax) - PrintXMin;
    const double dy = static_cast<double>(PrintYMax) - PrintYMin;
    printer.MoveTo(PrintXMin + 0.05 * dx, PrintYMax - 0.05 * dy);
    printer.Print(title);
    if (!PrintPlotTicks(printer, xMin, yMin, xMax, yMax, 3)) return false;
    const CurveToDraw curve = CurveOf(group, n, xCol, yCol, tableCode);
    printer.Curve(curve.points, curve.rows, kPrintCurveColour);
    return true;
  });
}

}  // namespace qv
