// Plot drawing primitives on any Canvas (a plot window, the curve picture
// of a surface window, the printer page): axes with ticks and labels, a
// whole curve from two columns of a group's result table, one point added
// or erased, and the printed curve with its frame and title.
//
// Bounds are passed by reference: a degenerate range is widened in place by
// 50 user units on each side, so the caller's plot descriptor keeps the
// widened range.  A bound that is not finite draws nothing on the cleared
// surface (a printed page gets nothing either).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas.h"

namespace qv {

struct GroupRec;

// Screen curves in dark red (palette colour 4), printed curves in light
// magenta (palette colour 13); axes, ticks, labels and the first point of a
// curve in the surface's foreground colour.
inline constexpr int32_t kCurveColour = Rgb(128, 0, 0);
inline constexpr int32_t kPrintCurveColour = Rgb(255, 0, 255);

// User window of the last printed plot (25 % margins around its bounds),
// kept for the title placement.
extern float PrintXMin, PrintXMax, PrintYMin, PrintYMax;

// Where a tick label goes: the top-left corner of its text, in the
// surface's user units (y up, so the text reaches down to top - height).
struct TickLabelPlace {
  double left = 0, top = 0;
};
// The visible user window the labels must stay inside.
struct LabelWindow {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};
// The texts of the tick labels from lo to hi (divisions as DrawPlotAxes):
// "###0.#", with as many more decimals (up to six) as keep neighbouring
// labels apart, so a narrow range still reads as distinct values.
std::vector<std::string> TickLabelTexts(float lo, float hi, int divisions);

// The label of the x tick at x (text textW x textH, letter width letterW):
// under the x axis line and the tick's lower half (tickHalf long), or above
// them when the window has no room below; beside the tick on the side away
// from the y axis; moved inside the window.  So a label such as "-266.7"
// never has an axis line through it.
TickLabelPlace XTickLabelAt(double x, double textW, double textH, double letterW, double tickHalf,
                            const LabelWindow& win);
// The label of the y tick at y: 1.2 letters right of the y axis (rightOfAxis,
// the screen) or ending 1.2 letters left of it (the printed plot),
// vertically centred on its tick unless that crosses the x axis line (then
// just above or below the line); moved inside the window.
TickLabelPlace YTickLabelAt(double y, double textW, double textH, double letterW, bool rightOfAxis,
                            const LabelWindow& win);

// A tick label's box, or an axis line (a box of no width or no height), in
// the surface's user units: left <= right, bottom <= top.
struct LabelBox {
  double left = 0, right = 0, bottom = 0, top = 0;
};
// Which tick labels of a picture are drawn, so that no two labels touch or
// run together and no axis line runs through one (a narrow picture of wide
// numbers shows fewer labels).  `axes` holds the labels of each axis in
// tick order; the labels of each axis's two end ticks are taken first, axis
// by axis, then the others in order.  A label is taken when it stands at
// least gapX beside or gapY above or below every label taken and none of
// `lines` crosses it.  The result holds, per axis and label, whether it is
// drawn.
std::vector<std::vector<bool>> LabelsClearOfEachOther(
    const std::vector<std::vector<LabelBox>>& axes, double gapX, double gapY,
    const std::vector<LabelBox>& lines);

// Clears the surface, sets its user scale to the bounds (y up) and draws the
// axes through the origin with divisions + 1 ticks and "###0.#" labels on
// each axis (ticks at min + i * (max - min) / divisions), each label clear
// of the axis lines and inside the bounds (XTickLabelAt, YTickLabelAt), and
// of the other labels of its axis (LabelsClearOfEachOther).  Returns false when
// a bound is not finite: the surface is then only cleared.
bool DrawPlotAxes(Canvas& surface, float& xMin, float& yMin, float& xMax, float& yMax,
                  int divisions);

// The empty axes of a plot set up or of the next scan's curve: DrawPlotAxes
// with 3 divisions on target; without a target (a window without its
// picture) only a degenerate range is widened, as the drawing would.
void DrawEmptyAxes(Canvas* target, float& xMin, float& yMin, float& xMax, float& yMax);

// Axes (3 divisions) and the curve of rows 1 to n of the table (tableCode 1
// field, 2 distance, 3 time): x from xCol, y from yCol, the field table's
// column 2 (Oe) divided by HToOe so it is shown in display units.  Rows past
// the table's end are not drawn; n <= 0 draws the axes only.
void PlotGroupCurve(const GroupRec& group, Canvas& surface, int16_t n, int16_t xCol,
                    int16_t yCol, float& xMin, float& yMin, float& xMax, float& yMax,
                    int16_t tableCode);

// Point i of a curve in dark red: a lone point when i is 1, else a line from
// the current drawing position and a point.  ErasePoint draws the same in the
// surface's background colour.
void PlotPoint(Canvas& surface, float x, float y, int16_t i);
void ErasePoint(Canvas& surface, float x, float y, int16_t i);

// Prints one document on the printer canvas: starts it (false when the
// printer cannot), runs draw and ends the document.  A draw that returns
// false, or a drawing error (CanvasError) on the way, drops the document.
// Returns whether the document was printed whole.  Every printed plot,
// surface and trace graph goes through it.
bool PrintDocument(Canvas& printer, const std::function<bool()>& draw);

// Prints one curve on the printer canvas: the frame and labels, the title 5 %
// in from the top-left corner of the printed window, axes and ticks, the
// curve in light magenta, then ends the document.  Returns false when the
// printer could not start the document or failed part-way (the document is
// then dropped); the caller tells the user.
bool PrintGroupCurve(const GroupRec& group, Canvas& printer, int16_t n, int16_t xCol,
                     int16_t yCol, float& xMin, float& yMin, float& xMax, float& yMax,
                     int16_t tableCode, std::string_view title);

// Printer layout: widens degenerate bounds, sets PrintXMin..PrintYMax to the
// bounds with a margin of a quarter of each span, sets the printer's scale to
// that window and prints the tick labels clear of the axis lines (y labels
// left of the y axis).
// Returns false (printing nothing) when a bound is not finite.
bool PrintPlotFrame(Canvas& printer, float& xMin, float& yMin, float& xMax, float& yMax,
                    int divisions);
// The axes through the origin and the ticks, without labels.
bool PrintPlotTicks(Canvas& printer, float& xMin, float& yMin, float& xMax, float& yMax,
                    int divisions);

}  // namespace qv
