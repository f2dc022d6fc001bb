/*
 * Implements the host services on Qt. Event pumping is throttled by sinceServe_, which ServeEvents
 * and WaitEvents restart. Status text goes through a small cache of converted strings into the
 * label the provider returns, painted by PaintPacer. Message, input, file and colour dialogs run
 * modal on parent_ and translate between the host's enums and colour integers and Qt's.
 */
#include "gui/platform/qt_host.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "gui/platform/file_dialog.h"
#include "gui/platform/title_fit.h"
#include "gui/platform/paint_pacer.h"
#include "ui/canvas.h"

namespace qv::gui {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// Pairs of description and pattern become Qt filters joined by ";;". For example "PDF Files
// (*.pdf)|*.pdf|All Files (*.*)|*.*" gives "PDF Files (*.pdf);;All Files (*.*)", since each name
// already holds its pattern. "Text|*.txt" gives "Text (*.txt)", and a trailing unpaired part is
// dropped.
QString QtFilter(const std::string& filter) {
  const QString f = QString::fromStdString(filter);
  if (!f.contains('|')) return f;
  const QStringList parts = f.split('|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i];
    const QString pattern = parts[i + 1];
    if (!name.contains(pattern)) name += " (" + pattern + ")";
    out << name;
  }
  return out.join(";;");
}

// Installs this host and keeps the one it replaced, which the destructor puts back, so nested
// hosts unwind in reverse order.
QtHost::QtHost() { previous_ = SetHost(this); }

QtHost::~QtHost() { SetHost(previous_); }

void QtHost::DoEvents() {
  // Served when the last serving is at least kServeIntervalUs ago.
  if (sinceServe_.isValid() && sinceServe_.nsecsElapsed() < kServeIntervalUs * 1000) return;
  ServeEvents();
}

void QtHost::ServeEvents() {
  sinceServe_.restart();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::WaitEvents() {
  // What the pause leaves on the screen is painted first; then the wait
  // blocks in the event dispatcher until something arrives: a paused
  // calculation costs no processor time.
  PaintPacer::PaintNow();
  sinceServe_.restart();
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtHost::WaitEventsFor(int milliseconds) {
  ServeEvents();
  if (milliseconds <= 0) return;
  // Sleeps in the event dispatcher until an event arrives or the timer
  // fires: the windows stay live and no processor time is spent.
  QTimer wake;
  wake.setSingleShot(true);
  wake.start(milliseconds);
  // processEvents may return after any event, so the loop waits on until the single-shot timer has
  // fired and gone inactive.
  while (wake.isActive())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtHost::Beep() {
  ++beeps_;
  QApplication::beep();
}

// The returned reference points into recentTexts_. A text not among the four kept takes the slot
// after the one written last, round-robin, so a reference lasts only until four other new texts
// arrive.
const QString& QtHost::StatusText(std::string_view text) {
  for (const auto& [bytes, shown] : recentTexts_)
    if (bytes == text) return shown;
  recentNext_ = (recentNext_ + 1) % recentTexts_.size();
  recentTexts_[recentNext_] = {std::string(text), Q(text)};
  return recentTexts_[recentNext_].second;
}

void QtHost::ShowStatus(std::string_view text) {
  QLabel* label = labelProvider_ ? labelProvider_() : nullptr;
  // Returns early only when the text is unchanged and the label, if any, already shows it. A label
  // recreated or changed elsewhere gets the text again.
  if (text == status_ && (!label || PaintPacer::LabelText(label) == StatusText(text))) return;
  status_ = text;
  if (!label) return;
  // Into the label and painted with the next frame, or now when no frame
  // was painted within the last one, so that the text shows during a
  // computation that does not pump for a while.
  PaintPacer::SetLabelText(label, StatusText(text), true, &repaints_);
  if (PaintPacer::FrameDue()) PaintPacer::PaintNow();
}

MsgResult QtHost::MsgBox(std::string_view text, std::string_view title, MsgIcon icon,
                         MsgButtons buttons, int defaultButton) {
  QMessageBox box(parent_);
  box.setText(Q(text));
  box.setWindowTitle(title.empty() ? QApplication::applicationName() : Q(title));
  switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
  }
  struct Choice {
    QMessageBox::StandardButton button;
    MsgResult result;
  };
  std::vector<Choice> choices;
  switch (buttons) {
    case MsgButtons::Ok: choices = {{QMessageBox::Ok, MsgResult::Ok}}; break;
    case MsgButtons::OkCancel:
      choices = {{QMessageBox::Ok, MsgResult::Ok}, {QMessageBox::Cancel, MsgResult::Cancel}};
      break;
    case MsgButtons::YesNo: choices = {{QMessageBox::Yes, MsgResult::Yes}, {QMessageBox::No, MsgResult::No}}; break;
    case MsgButtons::YesNoCancel:
      choices = {{QMessageBox::Yes, MsgResult::Yes},
                 {QMessageBox::No, MsgResult::No},
                 {QMessageBox::Cancel, MsgResult::Cancel}};
      break;
    case MsgButtons::RetryCancel:
      choices = {{QMessageBox::Retry, MsgResult::Retry}, {QMessageBox::Cancel, MsgResult::Cancel}};
      break;
  }
  for (const Choice& c : choices) box.addButton(c.button);
  // defaultButton counts from 1, and out of range falls back to the first button. For example, 2
  // with OkCancel gives Cancel, and 3 gives Ok.
  const size_t def = defaultButton >= 1 && static_cast<size_t>(defaultButton) <= choices.size()
                         ? static_cast<size_t>(defaultButton - 1)
                         : 0;
  box.setDefaultButton(choices[def].button);
  FitTitle(box);
  box.exec();
  const auto clicked = box.standardButton(box.clickedButton());
  for (const Choice& c : choices)
    if (c.button == clicked) return c.result;
  // Closed with Escape or the close box: the last (cancelling) button.
  return choices.back().result;
}

std::string QtHost::InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  QInputDialog box(parent_);
  box.setWindowTitle(Q(title));
  box.setLabelText(Q(prompt));
  box.setTextValue(Q(defaultText));
  FitTitle(box);
  // Cancel and an accepted empty text both give an empty string.
  return box.exec() == QDialog::Accepted ? box.textValue().toStdString() : std::string();
}

std::optional<std::string> QtHost::OpenFileName(const FileRequest& request) {
  return ChooseFile(ChooserMode::Open, request);
}

std::optional<std::string> QtHost::SaveFileName(const FileRequest& request) {
  return ChooseFile(ChooserMode::Save, request);
}

std::optional<std::string> QtHost::ChooseFile(ChooserMode mode, const FileRequest& request) {
  const std::optional<QString> chosen =
      FileDialog::Ask(parent_, mode, Q(request.title), QtFilter(request.filter),
                       Q(request.defaultExt), Q(request.initialName));
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}

std::optional<int32_t> QtHost::ChooseColor(int32_t initial) {
  // The packed colour is split into channels for the dialog and packed again with Rgb. An invalid
  // colour from the dialog means it was cancelled.
  const QColor start(RedOf(initial), GreenOf(initial), BlueOf(initial));
  const QColor chosen = QColorDialog::getColor(start, parent_);
  if (!chosen.isValid()) return std::nullopt;
  return Rgb(chosen.red(), chosen.green(), chosen.blue());
}

}  // namespace qv::gui
