// The canvas primitives on a QPainter, shared by the image canvas (window
// pictures) and the printer canvas.  User coordinates go through the
// canvas's user scale to device pixels; the invert draw mode inverts the
// destination, so drawing the same figure twice restores the picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>

#include "ui/canvas.h"

namespace qv::gui {

QColor ToQColor(int32_t bgr);

class PainterCanvas : public Canvas {
 public:
  double TextWidth(std::string_view text) const override;
  double TextHeight(std::string_view text) const override;

 protected:
  // The painter to draw with, or nullptr when nothing can be drawn now.
  // Each primitive calls Begin, draws and calls Finish.
  virtual QPainter* Begin() = 0;
  virtual void Finish() {}
  // The device the text is measured for.
  virtual QPaintDevice* MeasureDevice() const = 0;

  void DoLine(double x1, double y1, double x2, double y2) override;
  void DoPoint(double x, double y) override;
  void DoBox(double x1, double y1, double x2, double y2, bool filled) override;
  void DoArc(double cx, double cy, double radius, double start, double end) override;
  void DoText(double x, double y, std::string_view text) override;
  void DoClear() override;

  QFont CurrentFont() const;

 private:
  void Prepare(QPainter& p) const;
  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;
};

}  // namespace qv::gui
