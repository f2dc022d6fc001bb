// A window picture: the drawing lands on a persistent QImage that the
// widget's paintEvent only blits, so the picture survives covering.
// Transient overlays (a rubber band) are painted on top of the blit and
// never touch the image.
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <optional>

#include "gui/platform/painter_canvas.h"

namespace qv::gui {

class ImageCanvas : public PainterCanvas {
 public:
  explicit ImageCanvas(QSize size = QSize(1, 1), int32_t backColor = Rgb(255, 255, 255));

  const QImage& image() const { return image_; }
  // Resizes the image, keeping what was drawn in the part that remains.
  void Resize(QSize size);
  // Called after every primitive and refresh (the widget schedules a repaint).
  void SetChangedCallback(std::function<void()> cb) { changed_ = std::move(cb); }

  double DeviceWidth() const override { return image_.width(); }
  double DeviceHeight() const override { return image_.height(); }
  void Refresh() override;

 protected:
  QPainter* Begin() override;
  void Finish() override;
  QPaintDevice* MeasureDevice() const override { return const_cast<QImage*>(&image_); }

 private:
  QImage image_;
  std::optional<QPainter> painter_;
  std::function<void()> changed_;
};

// The widget of a picture control: owns an ImageCanvas sized to the widget,
// blits it, paints the overlay, and reports mouse events in the canvas's
// user coordinates.
class CanvasWidget : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasWidget(QWidget* parent = nullptr, int32_t backColor = Rgb(255, 255, 255));

  // The canvas, sized to the widget first (a hidden widget gets its
  // resize event only when shown, but may be drawn on before).
  ImageCanvas& canvas();
  // Painted over the image at every repaint (nullptr: none).
  void SetOverlay(std::function<void(QPainter&)> overlay);

 signals:
  // button: 1 left, 2 right, 4 middle; x, y in user coordinates.
  void mouseDown(int button, double x, double y);
  void mouseMoved(int buttons, double x, double y);
  void mouseUp(int button, double x, double y);
  void doubleClicked(double x, double y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  double UserX(double px) const;
  double UserY(double py) const;
  ImageCanvas canvas_;
  std::function<void(QPainter&)> overlay_;
};

}  // namespace qv::gui
