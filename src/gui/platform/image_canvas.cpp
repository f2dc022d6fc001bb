#include "gui/platform/image_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>

namespace qv::gui {

ImageCanvas::ImageCanvas(QSize size, int32_t backColor)
    : image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32) {
  SetBackColor(backColor);
  image_.fill(ToQColor(backColor));
}

void ImageCanvas::Resize(QSize size) {
  size = size.expandedTo(QSize(1, 1));
  if (size == image_.size()) return;
  QImage next(size, QImage::Format_RGB32);
  next.fill(ToQColor(BackColor()));
  {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
}

QPainter* ImageCanvas::Begin() {
  painter_.emplace(&image_);
  return &*painter_;
}

void ImageCanvas::Finish() {
  painter_.reset();
  if (changed_) changed_();
}

void ImageCanvas::Refresh() {
  if (changed_) changed_();
}

CanvasWidget::CanvasWidget(QWidget* parent, int32_t backColor) : QWidget(parent), canvas_(QSize(1, 1), backColor) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  canvas_.SetChangedCallback([this] { update(); });
}

ImageCanvas& CanvasWidget::canvas() {
  canvas_.Resize(size());
  return canvas_;
}

void CanvasWidget::SetOverlay(std::function<void(QPainter&)> overlay) {
  overlay_ = std::move(overlay);
  update();
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.drawImage(event->rect(), canvas_.image(), event->rect());
  if (overlay_) overlay_(p);
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
  canvas_.Resize(event->size());
  QWidget::resizeEvent(event);
}

double CanvasWidget::UserX(double px) const {
  return canvas_.ScaleLeft() + px / canvas_.DeviceWidth() * canvas_.ScaleWidth();
}

double CanvasWidget::UserY(double py) const {
  return canvas_.ScaleTop() + py / canvas_.DeviceHeight() * canvas_.ScaleHeight();
}

namespace {
int ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}
int ButtonsCode(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
}  // namespace

void CanvasWidget::mousePressEvent(QMouseEvent* e) {
  emit mouseDown(ButtonCode(e->button()), UserX(e->position().x()), UserY(e->position().y()));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* e) {
  emit mouseMoved(ButtonsCode(e->buttons()), UserX(e->position().x()), UserY(e->position().y()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* e) {
  emit mouseUp(ButtonCode(e->button()), UserX(e->position().x()), UserY(e->position().y()));
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  emit doubleClicked(UserX(e->position().x()), UserY(e->position().y()));
}

}  // namespace qv::gui
