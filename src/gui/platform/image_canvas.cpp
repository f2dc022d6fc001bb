#include "gui/platform/image_canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include "gui/platform/image_memory.h"
#include "gui/platform/paint_pacer.h"

namespace qv::gui {

namespace {

// Text is measured for an image of the default resolution (every picture
// has it), whether or not the picture's own image exists yet.
const QImage& MeasureImage() {
  static const QImage image(1, 1, QImage::Format_RGB32);
  return image;
}

}  // namespace

ImageCanvas::ImageCanvas(QSize size, int32_t backColor)
    : size_(size.expandedTo(QSize(1, 1))), blankColour_(backColor) {
  SetBackColor(backColor);
}

QPaintDevice* ImageCanvas::MeasureDevice() const { return const_cast<QImage*>(&MeasureImage()); }

const QImage& ImageCanvas::image() const {
  told_ = false;
  Flush();
  if (blank_) Allocate(true);
  return image_;
}

void ImageCanvas::Allocate(bool fill) const {
  if (image_.isNull() || image_.size() != size_) image_ = PooledImage(size_);
  if (fill) image_.fill(ToQColor(blankColour_));
}

void ImageCanvas::Flush() const {
  if (pending_.empty()) return;
  if (blank_) {
    // The picture is made at the size its first primitive was drawn for:
    // its size now, or before the first resize kept.
    QSize first = size_;
    for (const PaintOp& op : pending_)
      if (op.kind == PaintOp::Kind::Resize) {
        first = QSize(static_cast<int>(op.a.x()), static_cast<int>(op.a.y()));
        break;
      }
    if (image_.isNull() || image_.size() != first) image_ = PooledImage(first);
    // A picture that starts with a clear needs no fill first.
    if (pending_.front().kind != PaintOp::Kind::Clear) image_.fill(ToQColor(blankColour_));
    blank_ = false;
  }
  auto op = pending_.begin();
  while (op != pending_.end()) {
    {
      QPainter p(&image_);
      OpPainter painter(p, &image_);
      for (; op != pending_.end() && op->kind != PaintOp::Kind::Resize; ++op) painter.Draw(*op);
    }
    if (op == pending_.end()) break;
    // A kept resize: the picture so far into one of the new size, filled
    // in the back colour of then, as Resize does with a picture it has.
    QImage next = PooledImage(QSize(static_cast<int>(op->b.x()), static_cast<int>(op->b.y())));
    next.fill(ToQColor(op->colour));
    {
      QPainter p(&next);
      p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
    ++op;
  }
  pending_.clear();
}

void ImageCanvas::Resize(QSize size) {
  size = size.expandedTo(QSize(1, 1));
  if (size == size_) return;
  if (blank_ && pending_.empty() && BackColor() == blankColour_) {
    // Nothing drawn yet: the picture stays one colour, of the new size.
    size_ = size;
    if (!image_.isNull() && image_.size() != size_) image_ = QImage();
    return;
  }
  if (blank_) {
    // The picture exists only as its colour and the primitives kept since:
    // they stay kept, with the resize after them, for the next paint; a
    // picture drawn before its window first shows at its real size is
    // mostly cleared again before then.
    PaintOp resized;
    resized.kind = PaintOp::Kind::Resize;
    resized.colour = BackColor();
    resized.a = QPointF(size_.width(), size_.height());
    resized.b = QPointF(size.width(), size.height());
    pending_.push_back(std::move(resized));
    size_ = size;
    return;
  }
  QImage next = PooledImage(size);
  next.fill(ToQColor(BackColor()));
  {
    QPainter p(&next);
    Flush();
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  size_ = size;
}

void ImageCanvas::Release() {
  pending_.clear();
  image_ = QImage();
  blank_ = true;
}

void ImageCanvas::Emit(PaintOp&& op) {
  // A clear paints over everything before it.
  if (op.kind == PaintOp::Kind::Clear) pending_.clear();
  pending_.push_back(std::move(op));
  if (!PaintPacer::Enabled()) {
    Flush();
    if (changed_) changed_();
    return;
  }
  if (pending_.size() >= kMaxPendingOps) Flush();
  // Paced, the widget needs to hear of the change once until its picture
  // is painted again.
  if (!told_ && changed_) changed_();
  told_ = true;
}

bool ImageCanvas::KeepFigure(std::function<void(Canvas&)> figure) {
  if (!PaintPacer::Enabled()) return false;
  auto kept = std::make_shared<FigureOp>();
  kept->state = SavedState();
  kept->deviceWidth = DeviceWidth();
  kept->deviceHeight = DeviceHeight();
  kept->measure = MeasureDevice();
  kept->draw = std::move(figure);
  PaintOp op;
  op.kind = PaintOp::Kind::Figure;
  op.figure = std::move(kept);
  Emit(std::move(op));
  return true;
}

void ImageCanvas::Refresh() {
  if (!PaintPacer::Enabled() || !told_) {
    if (changed_) changed_();
  }
  told_ = PaintPacer::Enabled();
}

CanvasWidget::CanvasWidget(QWidget* parent, int32_t backColor) : QWidget(parent), canvas_(QSize(1, 1), backColor) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  canvas_.SetChangedCallback([this] { CanvasChanged(); });
}

ImageCanvas& CanvasWidget::canvas() {
  canvas_.Resize(size());
  return canvas_;
}

void CanvasWidget::CanvasChanged() {
  if (PaintPacer::Enabled()) {
    PaintPacer::MarkDirty(this);
  } else {
    update();
  }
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
