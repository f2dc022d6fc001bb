/*
 * Builds the results text window and keeps its single MDI sub-window, created lazily. The first
 * Show, Place or Size call creates the ResultsWindow and its sub-window, marks it AboveBase so the
 * stacking keeps it over the device window, and fixes its size. Later calls reuse it until Close
 * hands it to deleteLater and clears the pointers, after which the next call builds a new one.
 */
#include "gui/results/results_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "gui/results/sub_window_table.h"
#include "gui/platform/window_roles.h"

namespace qv::gui {

ResultsWindow::ResultsWindow(QWidget* parent) : QWidget(parent) {
  setObjectName("frmResults");
  // Without auto-fill the white Window colour set below would not be painted.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(255, 255, 255));
  setPalette(pal);
  auto* v = new QVBoxLayout(this);
  // Zero margins let the text box fill the whole window.
  v->setContentsMargins(0, 0, 0, 0);
  txtResults = new QPlainTextEdit(this);
  txtResults->setObjectName("txtResults");
  txtResults->setReadOnly(true);
  txtResults->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtResults->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont f("Times New Roman");
  f.setPointSizeF(8.4);
  txtResults->setFont(f);
  QPalette tp = txtResults->palette();
  tp.setColor(QPalette::Base, QColor(224, 224, 224));
  tp.setColor(QPalette::Text, QColor(128, 0, 128));
  txtResults->setPalette(tp);
  v->addWidget(txtResults);
  resize(480, 420);
}

ResultsWindowHost::~ResultsWindowHost() { Close(); }

void ResultsWindowHost::EnsureLoaded() {
  // With no MDI area, sub_ stays null, so Show does nothing, Place does nothing and Size returns
  // an empty QSize.
  if (sub_ || !area_) return;
  window_ = new ResultsWindow;
  // Fixed single border, no minimise or maximise button.
  sub_ = area_->addSubWindow(window_, kResultsWindowFlags | Qt::MSWindowsFixedSizeDialogHint);
  sub_->setWindowTitle("Layer");  // the default caption
  SetStackRole(sub_, StackRole::AboveBase);
  // The size is at least 500 x 460: a hint of 490 x 430 becomes 500 x 460, a larger hint stays.
  // Fixing it keeps the user from resizing.
  sub_->setFixedSize(sub_->sizeHint().expandedTo(QSize(500, 460)));
}

void ResultsWindowHost::Show(const std::string& caption, const std::string& text) {
  EnsureLoaded();
  if (!sub_) return;
  sub_->setWindowTitle(QString::fromStdString(caption));
  // Each byte of the text becomes one character, Latin-1 rather than UTF-8.
  window_->txtResults->setPlainText(
      QString::fromLatin1(text.data(), static_cast<int>(text.size())));
  sub_->show();
  sub_->raise();
}

void ResultsWindowHost::Place(int left, int top) {
  EnsureLoaded();
  if (sub_) sub_->move(left, top);
}

QSize ResultsWindowHost::Size() {
  EnsureLoaded();
  return sub_ ? sub_->size() : QSize();
}

void ResultsWindowHost::Close() {
  if (sub_) {
    sub_->close();
    sub_->deleteLater();
  }
  // Cleared at once, not on deletion, so EnsureLoaded builds a new window on the next call even
  // before deleteLater has run.
  sub_ = nullptr;
  window_ = nullptr;
}

}  // namespace qv::gui
