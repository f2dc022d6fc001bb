/*
 * Gives push buttons and check boxes a grey, bevelled look through per-widget style sheets. The
 * button's border switches from outset to inset while pressed. The check box's style sheet draws a
 * sunken white indicator with no mark, so paintEvent first lets QCheckBox paint and then draws its
 * own tick as a polyline inside the indicator rectangle.
 */
#include "gui/platform/buttons_3d.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace qv::gui {

namespace {
constexpr const char* kButtonStyle =
    "QPushButton { background: #c0c0c0; color: black; border: 2px outset #e8e8e8;"
    " padding: 1px 2px; }"
    "QPushButton:pressed { border: 2px inset #808080; }"
    "QPushButton:disabled { color: #808080; }"
    "QPushButton:focus { outline: 1px dotted black; }";
constexpr const char* kCheckStyle =
    "QCheckBox { background: transparent; }"
    "QCheckBox::indicator { width: 12px; height: 12px; border: 2px inset #808080; background: "
    "white; }";
}  // namespace

PushButton3D::PushButton3D(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setStyleSheet(kButtonStyle);
}

CheckBox3D::CheckBox3D(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  setStyleSheet(kCheckStyle);
}

void CheckBox3D::paintEvent(QPaintEvent* event) {
  QCheckBox::paintEvent(event);  // the sunken white box and the caption
  // Only Unchecked skips the tick, so a partially checked box shows the same tick as a checked
  // one.
  if (checkState() == Qt::Unchecked) return;
  // A tick in the box, as a check box shows it (the style sheet's box has
  // no mark of its own).
  QStyleOptionButton option;
  initStyleOption(&option);
  // The 2-pixel inset matches the style sheet's 2px indicator border. For a 16x16 indicator at the
  // origin, the inner box is (2,2) to (14,14), giving tick points (3.8,8.6), (7.04,11.6) and
  // (12.56,4.4).
  const QRectF box =
      style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this).adjusted(2, 2, -2, -2);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The tick is gray when disabled, to match the style sheet's grey text for a disabled control.
  p.setPen(QPen(isEnabled() ? Qt::black : Qt::gray, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF a(box.left() + 0.15 * box.width(), box.top() + 0.55 * box.height());
  const QPointF b(box.left() + 0.42 * box.width(), box.top() + 0.8 * box.height());
  const QPointF c(box.left() + 0.88 * box.width(), box.top() + 0.2 * box.height());
  const QPointF tick[3] = {a, b, c};
  p.drawPolyline(tick, 3);
}

}  // namespace qv::gui
