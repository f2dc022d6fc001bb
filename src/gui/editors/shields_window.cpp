#include "gui/editors/shields_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "model/run_settings.h"
#include "ui/host.h"

namespace qv::gui {

ShieldsWindow::ShieldsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("frmShieldsEditor");
  setWindowTitle("Shields Editor");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* top = new QVBoxLayout(this);
  top->setSizeConstraint(QLayout::SetFixedSize);

  auto addFrame = [&](QGroupBox*& frame, QCheckBox*& include, QLabel*& label, QLineEdit*& box,
                      const char* title, const char* includeCaption, const char* labelCaption,
                      const char* boxName) {
    frame = new QGroupBox(title, this);
    auto* grid = new QGridLayout(frame);
    include = new QCheckBox(includeCaption, frame);
    label = new QLabel(labelCaption, frame);
    box = new QLineEdit("0.0", frame);
    box->setObjectName(boxName);
    box->setEnabled(false);
    box->installEventFilter(this);
    grid->addWidget(include, 0, 0, 1, 2);
    grid->addWidget(label, 1, 0);
    grid->addWidget(box, 1, 1);
    top->addWidget(frame);
  };
  addFrame(frameTop, cbIncludeTop, txtTopShieldDist, tbTopShieldDist, " Top Shield ",
           "Include Top Shield", "Distance above device (nm):", "tbTopShieldDist");
  addFrame(frameBottom, cbIncludeBottom, txtBottomShieldDist, tbBottomShieldDist, " Bottom Shield ",
           "Include Bottom Shield", "Distance below device (nm):", "tbBottomShieldDist");
  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton("&OK", this);
  btnCancel = new QPushButton("&Cancel", this);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  top->addLayout(buttons);
  btnOK->setDefault(true);

  // The reaction follows every click, by mouse or keyboard, so a checked
  // shield always has its distance box enabled.
  connect(cbIncludeTop, &QCheckBox::clicked, this,
          [this](bool on) { IncludeClicked(ShieldSide::Top, on); });
  connect(cbIncludeBottom, &QCheckBox::clicked, this,
          [this](bool on) { IncludeClicked(ShieldSide::Bottom, on); });
  connect(btnOK, &QPushButton::clicked, this, &ShieldsWindow::btnOK_Click);
  connect(btnCancel, &QPushButton::clicked, this, &ShieldsWindow::reject);

  form_ = LoadShields();
  cbIncludeTop->setChecked(form_.IncludeTop);
  tbTopShieldDist->setEnabled(form_.TopEnabled);
  tbTopShieldDist->setText(QString::fromStdString(form_.TopDist));
  cbIncludeBottom->setChecked(form_.IncludeBottom);
  tbBottomShieldDist->setEnabled(form_.BottomEnabled);
  tbBottomShieldDist->setText(QString::fromStdString(form_.BottomDist));
}

void ShieldsWindow::IncludeClicked(ShieldSide side, bool checked) {
  QLineEdit* box = side == ShieldSide::Top ? tbTopShieldDist : tbBottomShieldDist;
  const bool focus = IncludeShieldClicked(form_, side, checked);
  box->setEnabled(side == ShieldSide::Top ? form_.TopEnabled : form_.BottomEnabled);
  if (focus) box->setFocus(Qt::OtherFocusReason);
}

bool ShieldsWindow::Leave(QLineEdit* box) {
  std::string text = box->text().toStdString();
  if (LeaveShieldBox(text)) {
    box->setText(QString::fromStdString(text));
    if (refused_ == box) refused_ = nullptr;
    return true;
  }
  refused_ = box;
  QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
  return false;
}

ShieldsForm ShieldsWindow::Read() const {
  ShieldsForm f = form_;
  f.IncludeTop = cbIncludeTop->isChecked();
  f.IncludeBottom = cbIncludeBottom->isChecked();
  f.TopDist = tbTopShieldDist->text().toStdString();
  f.BottomDist = tbBottomShieldDist->text().toStdString();
  return f;
}

void ShieldsWindow::btnOK_Click() {
  // The focused box is committed first, as leaving it would; a box whose
  // text was just refused gets the focus back and OK waits.
  QWidget* focused = focusWidget();
  if (refused_ != nullptr && refused_ != focused) {
    refused_->setFocus(Qt::OtherFocusReason);
    return;
  }
  if ((focused == tbTopShieldDist || focused == tbBottomShieldDist) &&
      !Leave(static_cast<QLineEdit*>(focused)))
    return;
  AcceptShields(Read());
  QDialog::accept();
}

bool ShieldsWindow::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box == nullptr || (box != tbTopShieldDist && box != tbBottomShieldDist))
    return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      int ascii = 0;
      if (key->key() == Qt::Key_Backspace) {
        ascii = 8;
      } else if (key->text().size() == 1 && key->text()[0].unicode() >= 32 &&
                 !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        ascii = key->text()[0].unicode();
      } else {
        break;  // navigation and editing keys
      }
      if (!ShieldKeyPress(ascii)) return true;
      break;
    }
    case QEvent::FocusIn:
      QTimer::singleShot(0, box, [box] { box->selectAll(); });
      break;
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
          QApplication::focusWidget() != btnCancel && isVisible())
        Leave(box);
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void ShieldsWindow::reject() {
  refused_ = nullptr;
  QDialog::reject();
}

bool ShowShieldsEditorDialog(QWidget* parent) {
  if (RunState == kRunning) {
    host().Beep();
    return false;
  }
  ShieldsWindow dialog(parent);
  dialog.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->geometry();
    dialog.move(r.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
  }
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qv::gui
