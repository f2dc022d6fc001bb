// Pieces the device window is built from: twip/pixel conversion, the
// tool-bar pictures, captions and the tool-bar image button.
#pragma once

#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace qv::gui {

// Design sizes are in twips (15 per pixel at 96 dpi).
int Px(double twips);
double Tw(int pixels);

QFont BoldFont(double pt);

// Small pictures for the tool-bar buttons: a prism outline with the
// direction it is seen from (`mark`), a scale ruler, Show Motion and the
// two magnifiers (`kind` 0, 1, 2).
QPixmap ButtonPicture(const QString& mark);
QPixmap ToolPicture(int kind);
QPixmap ScalePicture();

// A caption at (x, y) twips in `parent`, sized to its text.
QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y);

// The status line: a label as wide as its text where its parent has room
// right of it, else as wide as that room, showing its text elided in the
// middle, so that both its start and its end show (a plot read-out keeps
// its values: "Group0: M(kA/m) vs. Azim...: = 3.7 : -0.2").  text() stays
// the whole text.
class StatusLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize sizeHint() const override;
  // The text as it is shown.
  QString Shown() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A tool-bar image button: a picture with a click, pointer movement and a
// switchable single-line border.
class ImageButton : public QLabel {
  Q_OBJECT
 public:
  ImageButton(const QPixmap& picture, const QString& tip, QWidget* parent);
  void SetBorder(bool on);
  bool border() const { return border_; }
 signals:
  void clicked();
  void pointerMoved();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  bool border_ = false;
};

}  // namespace qv::gui
