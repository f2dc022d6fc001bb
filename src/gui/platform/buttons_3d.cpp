#include "gui/platform/buttons_3d.h"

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
    "QCheckBox::indicator { width: 12px; height: 12px; border: 2px inset #808080; background: white; }"
    "QCheckBox::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.4,"
    " fx:0.5, fy:0.5, stop:0 black, stop:0.55 black, stop:0.6 white); }";
}  // namespace

PushButton3D::PushButton3D(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setStyleSheet(kButtonStyle);
}

CheckBox3D::CheckBox3D(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
  setStyleSheet(kCheckStyle);
}

}  // namespace qv::gui
