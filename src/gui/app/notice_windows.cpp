/*
 * Builds three dialogs: the start-up splash, the About box and the under-construction notice. The
 * splash reports its end through the shared flag SplashDone rather than a result. Start arms a
 * one-shot timer and shows the window; the timer, a key press or a click on Frame1 each call Done,
 * which sets the flag to 1, but only the key and the click also close the window. The keyboard
 * grab taken in Start is released in hideEvent, so every way of hiding the splash gives the
 * keyboard back. The About box and the notice are fixed-size dialogs whose OK button accepts.
 */
#include "gui/app/notice_windows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/platform/dialog_setup.h"

namespace qv::gui {

// The start-up wait loop polls this flag; each new splash resets it to 0, so that splash is waited
// for again.
int16_t SplashDone = 0;

namespace {
// Each label on the splash and the About box is made here; a null colour leaves the style's own
// text colour.
QLabel* Centred(const QString& text, QWidget* parent, int pt = 10, bool bold = false, const char* colour = nullptr) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(Qt::AlignCenter);
  QFont f = l->font();
  f.setPointSize(pt);
  f.setBold(bold);
  l->setFont(f);
  if (colour) l->setStyleSheet(QString("color: %1;").arg(colour));
  return l;
}
}  // namespace

// A frameless dialog on top rather than a splash-screen window, which window
// managers keep from the keyboard focus: its first key press must reach it.
SplashWindow::SplashWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmSplash");
  SplashDone = 0;  // Form_Load
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  Frame1 = new QFrame(this);
  Frame1->setObjectName("Frame1");
  Frame1->setFrameStyle(QFrame::Box | QFrame::Raised);
  Frame1->setStyleSheet("#Frame1 { background: rgb(192,192,192); }");
  Frame1->installEventFilter(this);
  outer->addWidget(Frame1);
  auto* v = new QVBoxLayout(Frame1);
  v->setContentsMargins(30, 20, 30, 20);
  v->setSpacing(8);
  v->addWidget(Centred("Brenmoor Laboratory", Frame1, 11));
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(Centred("Quorvane", Frame1, 28, true, "#000080"));
  row->addSpacing(16);
  row->addWidget(Centred("Beta Version 2.0j", Frame1, 12, true));
  row->addStretch();
  v->addLayout(row);
  v->addWidget(Centred("A micromagnetic simulator program", Frame1, 11));
  v->addWidget(Centred("For Windows 95 and Windows NT 3.5 and higher", Frame1, 9));
  v->addWidget(Centred("Ansel Drey, August 1998", Frame1, 9));
  // Without this, a click on a caption would land on the label and never reach Frame1's filter.
  for (QLabel* l : Frame1->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::StrongFocus);
}

void SplashWindow::Start(int intervalMs) {
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setInterval(intervalMs);
  // The timer only sets the flag and leaves the window open; RunSplash closes it once its loop
  // ends.
  connect(timer, &QTimer::timeout, this, [this] { Done(false); });  // Timer1_Timer
  timer->start();
  show();
  adjustSize();
  // Placed after adjustSize, because rect() is only final then. For example, a 400 x 200 splash
  // has rect().center() (199,99); on a 1920 x 1040 area at the origin, whose centre is (959,519),
  // it moves to (760,420).
  if (QScreen* s = QApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  raise();
  activateWindow();
  setFocus(Qt::ActiveWindowFocusReason);
  grabKeyboard();  // the first key press closes it wherever the focus was
}

void SplashWindow::hideEvent(QHideEvent* event) {
  // This covers a close by key, by click or by RunSplash alike, so the main window gets the
  // keyboard afterwards.
  releaseKeyboard();
  QDialog::hideEvent(event);
}

void SplashWindow::Done(bool closeNow) {
  SplashDone = 1;
  if (closeNow) close();
}

void SplashWindow::keyPressEvent(QKeyEvent*) { Done(true); }  // Form_KeyPress

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Frame1 && event->type() == QEvent::MouseButtonPress) {  // Frame1_Click
    Done(true);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

AboutBox::AboutBox(QWidget* mainWindow) : QDialog(mainWindow) {
  setObjectName("frmAbout");
  setWindowTitle("About");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* v = new QVBoxLayout(this);
  auto* heading = Centred("Quorvane Beta Version 2.0j", this, 14, true);
  v->addWidget(heading);
  v->addWidget(Centred(
      "Design tool for semi-analytical\nStoner-Wohlfarth modeling of interacting\n"
      "magnetic single-domain rectangular prisms.\nSeptember 1998",
      this, 10, true, "red"));
  auto* address = new QLabel("Address  bug reports, questions and comments to:", this);
  address->setStyleSheet("color: blue;");
  v->addWidget(address);
  v->addWidget(new QLabel("Ansel Drey\nBrenmoor Laboratory\nMagnetic Device Modelling Group", this));
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  v->addWidget(ok, 0, Qt::AlignRight);
  setFixedSize(sizeHint());
  // The size is fixed before placing. For example, a 1000 x 800 main window at (0,0) puts the box
  // at (200,160); with no main window it stays where Qt puts it.
  if (mainWindow) {  // Form_Load: a fifth into the main window
    const QRect g = mainWindow->geometry();
    move(g.left() + g.width() / 5, g.top() + g.height() / 5);
  }
}

WarningNotice::WarningNotice(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, "frmWarning", "WARNING!!!", kToolWindow | Qt::CustomizeWindowHint);
  // Blue, with the notice centred in bold yellow Times New Roman 14.4 pt.
  SetBackground(*this, QColor(0, 0, 255));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(24, 18, 24, 14);
  v->setSpacing(14);
  auto* text = new QLabel("Option is still under construction!", this);
  text->setObjectName("Label1");
  text->setAlignment(Qt::AlignCenter);
  QFont f("Times New Roman");
  f.setPointSizeF(14.4);
  f.setBold(true);
  text->setFont(f);
  text->setStyleSheet("color: rgb(255,255,0);");
  v->addWidget(text);
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("AckButton");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);  // AckButton_Click
  v->addWidget(ok, 0, Qt::AlignCenter);
  setFixedSize(sizeHint());  // a fixed frame
}

}  // namespace qv::gui
