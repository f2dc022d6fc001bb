// The three-dimensional push button and check box of the old toolkit: a
// raised bevel that sinks while pressed.  They behave as the standard Qt
// controls; only the look differs.
#pragma once

#include <QCheckBox>
#include <QPushButton>

namespace qv::gui {

class PushButton3D : public QPushButton {
  Q_OBJECT
 public:
  explicit PushButton3D(const QString& caption = QString(), QWidget* parent = nullptr);
};

// Checked, its sunken box shows a tick.
class CheckBox3D : public QCheckBox {
  Q_OBJECT
 public:
  explicit CheckBox3D(const QString& caption = QString(), QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qv::gui
