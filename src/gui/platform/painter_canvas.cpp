#include "gui/platform/painter_canvas.h"

#include <QFontMetricsF>
#include <QPen>
#include <cmath>
#include <numbers>

namespace qv::gui {

QColor ToQColor(int32_t bgr) { return QColor(RedOf(bgr), GreenOf(bgr), BlueOf(bgr)); }

double PainterCanvas::PixelsPerUnitX() const {
  return ScaleWidth() == 0 ? 0 : DeviceWidth() / std::fabs(ScaleWidth());
}

double PainterCanvas::PixelsPerUnitY() const {
  return ScaleHeight() == 0 ? 0 : DeviceHeight() / std::fabs(ScaleHeight());
}

QFont PainterCanvas::CurrentFont() const {
  QFont f("Sans Serif");
  f.setPointSizeF(FontSize() > 0 ? FontSize() : 8.25);
  return f;
}

void PainterCanvas::Prepare(QPainter& p) const {
  p.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(ToQColor(ForeColor()));
  pen.setWidth(DrawWidth());
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.setFont(CurrentFont());
  if (GetDrawMode() == DrawMode::Invert) {
    // Inversion ignores the colour: white pixels turn black and back.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
  } else {
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
}

void PainterCanvas::DoLine(double x1, double y1, double x2, double y2) {
  QPainter* p = Begin();
  if (!p) return;
  Prepare(*p);
  const QPointF a(ToDeviceX(x1), ToDeviceY(y1)), b(ToDeviceX(x2), ToDeviceY(y2));
  if (a == b) p->drawPoint(a);
  else p->drawLine(a, b);
  Finish();
}

void PainterCanvas::DoPoint(double x, double y) {
  QPainter* p = Begin();
  if (!p) return;
  Prepare(*p);
  p->drawPoint(QPointF(ToDeviceX(x), ToDeviceY(y)));
  Finish();
}

void PainterCanvas::DoBox(double x1, double y1, double x2, double y2, bool filled) {
  QPainter* p = Begin();
  if (!p) return;
  Prepare(*p);
  const double l = std::min(ToDeviceX(x1), ToDeviceX(x2)), r = std::max(ToDeviceX(x1), ToDeviceX(x2));
  const double t = std::min(ToDeviceY(y1), ToDeviceY(y2)), b = std::max(ToDeviceY(y1), ToDeviceY(y2));
  if (filled) {
    p->setPen(Qt::NoPen);
    p->setBrush(ToQColor(ForeColor()));
    p->drawRect(QRectF(QPointF(l, t), QPointF(r + 1, b + 1)));
  } else {
    p->drawRect(QRectF(QPointF(l, t), QPointF(r, b)));
  }
  Finish();
}

void PainterCanvas::DoArc(double cx, double cy, double radius, double start, double end) {
  QPainter* p = Begin();
  if (!p) return;
  Prepare(*p);
  // The radius is in units of the x axis; the arc stays round on the device.
  const double r = std::fabs(radius) * PixelsPerUnitX();
  const QPointF c(ToDeviceX(cx), ToDeviceY(cy));
  double span = end - start;
  const double full = 2.0 * std::numbers::pi;
  if (span < 0) span += full;
  if (span > full) span = full;
  // Qt counts 1/16 degree, counter-clockwise on the screen from 3 o'clock.
  const int a0 = static_cast<int>(std::nearbyint(start * 180.0 / std::numbers::pi * 16.0));
  const int as = static_cast<int>(std::nearbyint(span * 180.0 / std::numbers::pi * 16.0));
  p->drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), a0, as);
  Finish();
}

void PainterCanvas::DoText(double x, double y, std::string_view text) {
  QPainter* p = Begin();
  if (!p) return;
  Prepare(*p);
  // Text is always drawn in the fore colour, never inverted.
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  const QFontMetricsF fm(p->font(), MeasureDevice());
  const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  p->drawText(QPointF(ToDeviceX(x), ToDeviceY(y) + fm.ascent()), s);
  Finish();
}

void PainterCanvas::DoClear() {
  QPainter* p = Begin();
  if (!p) return;
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(QRectF(0, 0, DeviceWidth(), DeviceHeight()), ToQColor(BackColor()));
  Finish();
}

double PainterCanvas::TextWidth(std::string_view text) const {
  const QFontMetricsF fm(CurrentFont(), MeasureDevice());
  const double px = fm.horizontalAdvance(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
  const double ppu = PixelsPerUnitX();
  return ppu == 0 ? 0 : px / ppu;
}

double PainterCanvas::TextHeight(std::string_view) const {
  const QFontMetricsF fm(CurrentFont(), MeasureDevice());
  const double ppu = PixelsPerUnitY();
  return ppu == 0 ? 0 : fm.height() / ppu;
}

}  // namespace qv::gui
