// A drawing surface with a user coordinate scale, in the manner of a window
// picture or a printer page: one drawing routine serves the screen, an
// off-screen image and the printer.  The base class keeps the drawing state
// (scale, colours, draw mode and width, current position, font size); a
// surface implements the primitives in user coordinates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

enum class DrawMode { Copy, Invert };

// Thrown by a surface whose drawing failed (a printer that went away, a
// page that could not be started); the caller ends its drawing.
class CanvasError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
enum class FillStyle { Solid, Transparent };

// Colours are 0x00BBGGRR integers, as stored in design files.
constexpr int32_t Rgb(int r, int g, int b) {
  return static_cast<int32_t>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}
constexpr int RedOf(int32_t c) { return c & 0xFF; }
constexpr int GreenOf(int32_t c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(int32_t c) { return (c >> 16) & 0xFF; }

// The points of a curve in user coordinates (x, y).  A drawing routine
// hands a surface the first n points of such a list; a list once handed
// over is only appended to, never changed, so a surface may keep it and
// draw the curve later.
using CurvePoints = std::vector<std::pair<float, float>>;

// The map from user coordinates to device pixels of a surface's scale.
struct DeviceMap {
  double left = 0, top = 0, width = 1, height = 1;  // the user scale
  double deviceWidth = 1, deviceHeight = 1;         // pixels
  double X(double x) const { return width == 0 ? 0 : (x - left) / width * deviceWidth; }
  double Y(double y) const { return height == 0 ? 0 : (y - top) / height * deviceHeight; }
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // User scale: (x1, y1) is the top-left corner of the surface and (x2, y2)
  // the bottom-right one, in any orientation (y may grow up or down).
  void SetScale(double x1, double y1, double x2, double y2);
  double ScaleLeft() const { return left_; }
  double ScaleTop() const { return top_; }
  double ScaleWidth() const { return width_; }    // x2 - x1, may be negative
  double ScaleHeight() const { return height_; }  // y2 - y1, may be negative

  void SetForeColor(int32_t c) { fore_ = c; StateChanged(); }
  void SetBackColor(int32_t c) { back_ = c; StateChanged(); }
  void SetFillColor(int32_t c) { fill_ = c; StateChanged(); }
  void SetFillStyle(FillStyle s) { fillStyle_ = s; StateChanged(); }
  void SetDrawMode(DrawMode m) { mode_ = m; StateChanged(); }
  void SetDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; StateChanged(); }
  void SetFontSize(double points) { fontSize_ = points; StateChanged(); }
  int32_t ForeColor() const { return fore_; }
  int32_t BackColor() const { return back_; }
  int32_t FillColor() const { return fill_; }
  FillStyle GetFillStyle() const { return fillStyle_; }
  DrawMode GetDrawMode() const { return mode_; }
  int DrawWidth() const { return drawWidth_; }
  double FontSize() const { return fontSize_; }

  double CurrentX() const { return curX_; }
  double CurrentY() const { return curY_; }
  void SetCurrentX(double x) { curX_ = x; }
  void SetCurrentY(double y) { curY_ = y; }
  void MoveTo(double x, double y) { curX_ = x; curY_ = y; }

  // Each primitive leaves the current position where the old toolkit did:
  // at the end of a line, at a point, at the second corner of a box, at the
  // centre of an arc.
  void Line(double x1, double y1, double x2, double y2);
  void LineTo(double x, double y);          // from the current position
  void LineRel(double dx, double dy);       // end relative to the current position
  void PSet(double x, double y);
  void Box(double x1, double y1, double x2, double y2);        // outline in the fore colour
  void FilledBox(double x1, double y1, double x2, double y2);  // solid in the fore colour
  // Circle arc around (cx, cy), radius in units of the x axis, drawn
  // counter-clockwise from start to end (radians, 0 = +x on the screen).
  void Arc(double cx, double cy, double radius, double start, double end);
  void Circle(double cx, double cy, double radius);
  // A curve through the first n points: the first point in the fore
  // colour, then for each next point a line from the point before to it and
  // the point itself, in colour.  The fore colour stays; the current
  // position ends at the last point.
  void Curve(const std::shared_ptr<const CurvePoints>& points, size_t n, int32_t colour);
  // Text with its top-left corner at the current position; afterwards the
  // current position moves to the start of the next line.
  void Print(std::string_view text);
  // Text at the current position that leaves the current position just
  // after it, on the same line.
  void PrintInline(std::string_view text);
  virtual double TextWidth(std::string_view text) const = 0;   // user units
  virtual double TextHeight(std::string_view text) const = 0;  // user units, magnitude
  // Clears to the back colour; the current position goes to the top-left.
  void Cls();

  // The drawing state: scale, colours, modes, width, font size and the
  // current position.
  struct State {
    double left, top, width, height;
    int32_t fore, back, fill;
    FillStyle fillStyle;
    DrawMode mode;
    int drawWidth;
    double fontSize;
    double curX, curY;
  };
  State SavedState() const;
  void RestoreState(const State& s);

  // A figure that only draws (it leaves every state but the current
  // position as it found it) may be kept by a surface and drawn, in the
  // state the surface has now, when the surface paints; the caller then
  // sets the current position the figure leaves.  A surface that draws at
  // once returns false, and the caller draws the figure itself.
  virtual bool KeepFigure(std::function<void(Canvas&)> /*figure*/) { return false; }

  virtual void Refresh() {}
  virtual void EndDoc() {}
  // A printed document: BeginDoc is false when the printer cannot start a
  // document; AbortDoc drops a document that failed part-way.  Surfaces
  // that are not printers start at once and have nothing to abort.
  virtual bool BeginDoc() { return true; }
  virtual void AbortDoc() {}
  // Surface size in device pixels (for the conversion of pixel widths).
  virtual double DeviceWidth() const = 0;
  virtual double DeviceHeight() const = 0;

  // Device pixel of a user coordinate.
  DeviceMap Map() const { return {left_, top_, width_, height_, DeviceWidth(), DeviceHeight()}; }
  double ToDeviceX(double x) const { return Map().X(x); }
  double ToDeviceY(double y) const { return Map().Y(y); }

 protected:
  virtual void DoLine(double x1, double y1, double x2, double y2) = 0;
  virtual void DoPoint(double x, double y) = 0;
  virtual void DoBox(double x1, double y1, double x2, double y2, bool filled) = 0;
  virtual void DoArc(double cx, double cy, double radius, double start, double end) = 0;
  virtual void DoText(double x, double y, std::string_view text) = 0;
  virtual void DoClear() = 0;
  // A surface that keeps its drawing may keep the curve whole; by default
  // it is drawn as its points and lines, one by one.
  virtual void DoCurve(const std::shared_ptr<const CurvePoints>& points, size_t n, int32_t colour);
  virtual void StateChanged() {}

 private:
  double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  int32_t fore_ = 0, back_ = Rgb(255, 255, 255), fill_ = 0;
  FillStyle fillStyle_ = FillStyle::Transparent;
  DrawMode mode_ = DrawMode::Copy;
  int drawWidth_ = 1;
  double fontSize_ = 8.25;
  double curX_ = 0, curY_ = 0;
};

}  // namespace qv
