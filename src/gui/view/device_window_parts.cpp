/*
 * Builds the small pieces the device window is made from: twip-to-pixel conversion, a bold font,
 * three painted tool-bar pictures, positioned captions, the status label that elides its text in
 * the middle, and the label-based image button. Each picture function paints a fresh fixed-size
 * pixmap on every call, and captions are placed in twips through Px.
 */
#include "gui/view/device_window_parts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "view/device_window_layout.h"

namespace qv::gui {

// Rounds to the nearest pixel: with kTwipsPerPixel at 15, Px(348) is 23.2 and gives 23. Tw does no
// rounding, so Tw(Px(t)) can differ from t by up to half a pixel's twips.
int Px(double twips) { return static_cast<int>(std::nearbyint(twips / kTwipsPerPixel)); }
double Tw(int pixels) { return pixels * kTwipsPerPixel; }

QFont BoldFont(double pt) {
  QFont f;
  f.setPointSizeF(pt);
  f.setBold(true);
  return f;
}

QPixmap ButtonPicture(const QString& mark) {
  QPixmap pm(20, 20);
  pm.fill(QColor(192, 192, 192));
  QPainter p(&pm);
  p.setPen(Qt::black);
  // The front face is the 10-pixel square from (3,6); the back edges sit 4 pixels right and up,
  // and the mark is centred in the front face.
  p.drawRect(3, 6, 10, 10);
  p.drawLine(3, 6, 7, 2);
  p.drawLine(13, 6, 17, 2);
  p.drawLine(7, 2, 17, 2);
  p.drawLine(17, 2, 17, 12);
  p.drawLine(13, 16, 17, 12);
  QFont f;
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(0, 0, 128));
  p.drawText(QRect(3, 6, 11, 11), Qt::AlignCenter, mark);
  return pm;
}

QPixmap ToolPicture(int kind) {
  QPixmap pm(18, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  // A kind other than 0, 1 or 2 matches no case and yields a fully transparent picture.
  switch (kind) {
    case 0:  // Show Motion: a prism moving right
      p.drawRect(2, 6, 7, 7);
      p.drawLine(10, 9, 16, 9);
      p.drawLine(13, 6, 16, 9);
      p.drawLine(13, 12, 16, 9);
      break;
    case 1:  // Zoom: magnifier with a plus
    case 2:  // Zoom out: magnifier with a minus
      p.drawEllipse(2, 2, 10, 10);
      p.drawLine(11, 11, 16, 16);
      // Both magnifiers draw this horizontal bar; only kind 1 adds the vertical one that turns it
      // into a plus.
      p.drawLine(4, 7, 10, 7);
      if (kind == 1) p.drawLine(7, 4, 7, 10);
      break;
  }
  return pm;
}

QPixmap ScalePicture() {
  QPixmap pm(20, 20);
  pm.fill(QColor(192, 192, 192));
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.drawRect(2, 7, 16, 6);
  for (int x = 4; x < 18; x += 3) p.drawLine(x, 7, x, 10);
  return pm;
}

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y) {
  auto* l = new QLabel(text, parent);
  l->move(Px(x), Px(y));
  l->adjustSize();
  return l;
}

// ---- StatusLabel -------------------------------------------------------------

QSize StatusLabel::sizeHint() const {
  QSize s = QLabel::sizeHint();
  // Caps the width at the room right of the label in its parent, never below 0: a parent 400 wide,
  // x at 250 and a text 300 wide give 150.
  if (const QWidget* p = parentWidget()) s.setWidth(std::max(0, std::min(s.width(), p->width() - x())));
  return s;
}

QString StatusLabel::Shown() const {
  return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void StatusLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                        Shown(), foregroundRole());
}

// ---- ImageButton -------------------------------------------------------------

ImageButton::ImageButton(const QPixmap& picture, const QString& tip, QWidget* parent) : QLabel(parent) {
  setPixmap(picture);
  setAlignment(Qt::AlignCenter);
  setToolTip(tip);
  setMouseTracking(true);
  SetBorder(false);
}

void ImageButton::SetBorder(bool on) {
  border_ = on;
  setFrameStyle(on ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
  setLineWidth(1);
}

// Emits on the press, not the release, and only for the left button; the base press handling is
// not called.
void ImageButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
  emit pointerMoved();
  event->accept();
}

}  // namespace qv::gui
