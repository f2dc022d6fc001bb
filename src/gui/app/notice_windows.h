// The splash window, the About box and the notice window frmWarning.
#pragma once

#include <QDialog>
#include <QFrame>
#include <cstdint>

namespace qv::gui {

// 0 while the splash is shown, 1 when start-up may continue.
extern int16_t SplashDone;

// frmSplash: captionless, centred, grey frame.  Its timer (3000 ms) sets
// SplashDone; a key press anywhere on it or a click on its frame closes it
// at once and sets SplashDone.
class SplashWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SplashWindow(QWidget* parent = nullptr);
  QFrame* Frame1 = nullptr;
  // Starts the timer (enabled, 3000 ms) and shows the window without waiting;
  // it takes the keyboard until it hides.
  void Start(int intervalMs = 3000);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Done(bool closeNow);
};

// frmAbout: moves itself to a fifth of the main window's width and height.
class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* mainWindow);
};

// frmWarning ("WARNING!!!"): "Option is still under construction!" and "&OK".
class WarningNotice : public QDialog {
  Q_OBJECT
 public:
  explicit WarningNotice(QWidget* parent = nullptr);
};

}  // namespace qv::gui
