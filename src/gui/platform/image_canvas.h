// A window picture: the drawing lands on a persistent QImage that the
// widget's paintEvent only blits, so the picture survives covering.
// Transient overlays (a rubber band) are painted on top of the blit and
// never touch the image.
//
// While the pictures are paced (PaintPacer), the primitives drawn since the
// picture was last cleared are kept in order and drawn into the image,
// with one painter, when the image is needed: at the picture's next paint,
// a resize, a read of image(), or once kMaxPendingOps have gathered.  A
// clear drops the primitives before it, which it would paint over, so a
// picture redrawn at every point of a run costs the drawing of its last
// state only.  The image is always what drawing each primitive at once
// would have made.  Its memory comes from a pool (image_memory.h).
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "gui/platform/painter_canvas.h"

namespace qv::gui {

class ImageCanvas : public PainterCanvas {
 public:
  explicit ImageCanvas(QSize size = QSize(1, 1), int32_t backColor = Rgb(255, 255, 255));

  // The picture with every primitive drawn so far.
  const QImage& image() const;
  // Draws the kept primitives into the image.
  void Flush() const;
  // Primitives drawn but not yet in the image.
  size_t PendingOps() const { return pending_.size(); }
  static constexpr size_t kMaxPendingOps = 4096;
  // Resizes the image, keeping what was drawn in the part that remains.
  void Resize(QSize size);
  // Gives the picture's memory back to the pool at once, for a window that
  // goes (its widget is deleted only when control returns to the event
  // loop, after a run that opens the next windows); the picture is blank.
  void Release();
  // Called after every primitive and refresh (the widget schedules a repaint).
  void SetChangedCallback(std::function<void()> cb) { changed_ = std::move(cb); }

  double DeviceWidth() const override { return size_.width(); }
  double DeviceHeight() const override { return size_.height(); }
  void Refresh() override;
  // Paced, a figure is kept as one primitive and drawn when the image is
  // needed, in the state the canvas has now.
  bool KeepFigure(std::function<void(Canvas&)> figure) override;

 protected:
  void Emit(PaintOp&& op) override;
  QPaintDevice* MeasureDevice() const override;

 private:
  // Gives image_ the picture's size (memory from the pool); fill: in the
  // colour of a blank picture.
  void Allocate(bool fill) const;
  QSize size_;
  // A picture on which nothing was drawn yet is one colour and needs no
  // image until it is drawn on or shown: a window sized twice before it
  // is first shown writes no pixel.
  mutable bool blank_ = true;
  int32_t blankColour_;
  mutable QImage image_;
  mutable std::vector<PaintOp> pending_;
  std::function<void()> changed_;
  // The changed callback ran since the image was last read (painted).
  mutable bool told_ = false;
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
  // Drops the picture (ImageCanvas::Release) of a widget that goes.
  void ReleasePicture() { canvas_.Release(); }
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
  void CanvasChanged();
  ImageCanvas canvas_;
  std::function<void(QPainter&)> overlay_;
};

}  // namespace qv::gui
