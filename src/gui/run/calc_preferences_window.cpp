/*
 * Builds and runs the modal Calculation Preferences dialog over a CalcPrefsForm loaded from the
 * core. Each radio button, list and check box calls a core handler that changes form_, and then
 * Show() redraws every non-text control from form_. The four text boxes are keyed in boxes_. When
 * focus leaves one of them, the event filter calls LeaveBox, which lets the core accept the text
 * or restore the box. OK copies all four texts into form_ and lets AcceptCalcPreferences either
 * name a refused box or let the dialog accept.
 */
#include "gui/run/calc_preferences_window.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

#include "gui/platform/buttons_3d.h"
#include "gui/platform/dialog_setup.h"

namespace qv::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Fill(QComboBox* list, const std::vector<std::string>& items, int chosen) {
  // Signals stay blocked while the list is cleared and refilled, so the index changes this causes
  // reach no handler.
  const QSignalBlocker block(list);
  list->clear();
  for (const std::string& s : items) list->addItem(Q(s));
  list->setCurrentIndex(chosen);
}

// Labels and their boxes, one pair a row from the top: the label left, its
// box right.
void AddLabelledRows(QGridLayout* grid, std::initializer_list<std::pair<QWidget*, QWidget*>> rows) {
  // Rows are counted from 0; the label goes in column 0 and its box in column 1.
  int row = 0;
  for (const auto& [label, box] : rows) {
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    ++row;
  }
}

}  // namespace

CalcPreferencesWindow::CalcPreferencesWindow(QWidget* parent) : QDialog(parent) {
  // Fixed size, no minimise or maximise button, no task-bar entry.
  SetUpDialog(*this, "frmCalcPreferences", "Calculation Preferences", kFixedDialog);

  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left);

  fraIterControl = new QGroupBox(" Iteration Control ", this);
  auto* iter = new QGridLayout(fraIterControl);
  optDefault[0] = new QRadioButton("Default method", fraIterControl);
  optDefault[1] = new QRadioButton("User-defined method", fraIterControl);
  optDefault[0]->setObjectName("optDefault0");
  optDefault[1]->setObjectName("optDefault1");
  iter->addWidget(optDefault[0], 0, 0);
  iter->addWidget(optDefault[1], 0, 1);
  // The time frame sits inside the iteration frame at row 1 and spans both columns.
  fraDynTimes = new QGroupBox(" Dynamic Calculation times (ns) ", fraIterControl);
  auto* times = new QGridLayout(fraDynTimes);
  lblTimeStep = new QLabel("Time step per iteration :", fraDynTimes);
  txtTimeStep = new QLineEdit("0", fraDynTimes);
  lblMaxTime = new QLabel("Maximum total time for equilibrium:", fraDynTimes);
  txtMaxTime = new QLineEdit("0", fraDynTimes);
  AddLabelledRows(times, {{lblTimeStep, txtTimeStep}, {lblMaxTime, txtMaxTime}});
  iter->addWidget(fraDynTimes, 1, 0, 1, 2);
  lblNumIter = new QLabel("Maximum number of iterations:", fraIterControl);
  txtNumIter = new QLineEdit("100", fraIterControl);
  iter->addWidget(lblNumIter, 2, 0);
  iter->addWidget(txtNumIter, 2, 1);
  left->addWidget(fraIterControl);

  auto* tol = new QHBoxLayout;
  lblConvTol = new QLabel("Convergence Tolerance (Deg.) :", this);
  txtConvTol = new QLineEdit("0.1", this);
  tol->addWidget(lblConvTol);
  tol->addWidget(txtConvTol);
  left->addLayout(tol);

  fraVecCond = new QGroupBox(" Field Vector Conditionings ", this);
  auto* cond = new QGridLayout(fraVecCond);
  lblGroup = new QLabel("Group:", fraVecCond);
  cboGroup = new QComboBox(fraVecCond);
  lblElem = new QLabel("Element:", fraVecCond);
  cboElem = new QComboBox(fraVecCond);
  cboElem->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // With 24 characters as the minimum contents length, both lists keep their width however short
  // their entries are.
  cboElem->setMinimumContentsLength(24);
  cboGroup->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cboGroup->setMinimumContentsLength(24);
  SSchkHx = new CheckBox3D(" Ignore X component of field", fraVecCond);
  SSchkHy = new CheckBox3D(" Ignore Y component of field", fraVecCond);
  SSchkHz = new CheckBox3D(" Ignore Z component of field", fraVecCond);
  AddLabelledRows(cond, {{lblGroup, cboGroup}, {lblElem, cboElem}});
  cond->addWidget(SSchkHx, 2, 0, 1, 2);
  cond->addWidget(SSchkHy, 3, 0, 1, 2);
  cond->addWidget(SSchkHz, 4, 0, 1, 2);
  left->addWidget(fraVecCond);

  // The buttons stand in a column to the right of the controls; the stretch pushes them to the
  // top.
  const DialogButtons b = AddDialogButtons(top, this, QBoxLayout::TopToBottom);
  cmdOK = b.ok;
  cmdCancel = b.cancel;
  cmdHelp = b.help;
  b.row->addStretch();

  txtTimeStep->setObjectName("txtTimeStep");
  txtMaxTime->setObjectName("txtMaxTime");
  txtNumIter->setObjectName("txtNumIter");
  txtConvTol->setObjectName("txtConvTol");
  cboGroup->setObjectName("cboGroup");
  cboElem->setObjectName("cboElem");
  SSchkHx->setObjectName("SSchkHx");
  SSchkHy->setObjectName("SSchkHy");
  SSchkHz->setObjectName("SSchkHz");
  // Only these four line edits are keys, so the static_casts in ShowTexts and cmdOK_Click always
  // meet a QLineEdit. The filter sends their FocusOut events to eventFilter.
  boxes_[txtTimeStep] = CalcPrefBox::TimeStep;
  boxes_[txtMaxTime] = CalcPrefBox::MaxTime;
  boxes_[txtNumIter] = CalcPrefBox::NumIter;
  boxes_[txtConvTol] = CalcPrefBox::ConvTol;
  for (const auto& [box, kind] : boxes_) box->installEventFilter(this);

  // form_ is loaded and shown before the size is fixed, so sizeHint reflects the filled lists. The
  // connections come afterwards, so this first filling calls no core handler.
  form_ = LoadCalcPreferences();
  ShowTexts();
  Show();
  setFixedSize(sizeHint());

  for (int i = 0; i < 2; ++i)
    connect(optDefault[i], &QRadioButton::clicked, this, [this, i] {
      CalcPrefsOption_Click(form_, static_cast<int16_t>(i));
      Show();
    });
  connect(cboGroup, &QComboBox::activated, this, [this](int index) {
    CalcPrefsGroup_Click(form_, index);
    Show();
  });
  connect(cboElem, &QComboBox::activated, this, [this](int index) {
    CalcPrefsElem_Click(form_, index);
    Show();
  });
  const std::pair<CheckBox3D*, CalcPrefAxis> checks[] = {
      {SSchkHx, CalcPrefAxis::X}, {SSchkHy, CalcPrefAxis::Y}, {SSchkHz, CalcPrefAxis::Z}};
  for (const auto& [check, axis] : checks)
    connect(check, &QCheckBox::clicked, this, [this, axis = axis](bool on) {
      CalcPrefsIgnore_Click(form_, axis, on);
      Show();
    });
  connect(cmdOK, &QPushButton::clicked, this, &CalcPreferencesWindow::cmdOK_Click);
}

QLineEdit* CalcPreferencesWindow::BoxWidget(CalcPrefBox box) const {
  // CalcPrefBox::ConvTol breaks out to the final return, so any other value also yields
  // txtConvTol.
  switch (box) {
    case CalcPrefBox::TimeStep:
      return txtTimeStep;
    case CalcPrefBox::MaxTime:
      return txtMaxTime;
    case CalcPrefBox::NumIter:
      return txtNumIter;
    case CalcPrefBox::ConvTol:
      break;
  }
  return txtConvTol;
}

void CalcPreferencesWindow::ShowTexts() {
  for (const auto& [widget, box] : boxes_)
    static_cast<QLineEdit*>(widget)->setText(Q(form_.Text(box)));
}

void CalcPreferencesWindow::Show() {
  {
    const QSignalBlocker b0(optDefault[0]), b1(optDefault[1]);
    // A nonzero Method checks the second button, "User-defined method".
    optDefault[form_.Method != 0 ? 1 : 0]->setChecked(true);
  }
  fraDynTimes->setEnabled(form_.DynTimesFrameEnabled);
  SetEnabled({lblTimeStep, txtTimeStep, lblMaxTime, txtMaxTime}, form_.TimeBoxesEnabled);
  SetEnabled({lblNumIter, txtNumIter}, form_.NumIterEnabled);
  // The group list is refilled only when its count differs from form_. Its index is still set
  // every time so that it follows ChosenGroup. The element list is refilled on every call.
  if (cboGroup->count() != static_cast<int>(form_.Groups.size()))
    Fill(cboGroup, form_.Groups, form_.ChosenGroup);
  {
    const QSignalBlocker block(cboGroup);
    cboGroup->setCurrentIndex(form_.ChosenGroup);
  }
  Fill(cboElem, form_.Elements, form_.ChosenElem);
  const std::pair<CheckBox3D*, bool> checks[] = {
      {SSchkHx, form_.IgnoreX}, {SSchkHy, form_.IgnoreY}, {SSchkHz, form_.IgnoreZ}};
  for (const auto& [check, on] : checks) {
    const QSignalBlocker block(check);
    check->setChecked(on);
    // All three check boxes are enabled or disabled together by IgnoreEnabled.
    check->setEnabled(form_.IgnoreEnabled);
  }
}

void CalcPreferencesWindow::LeaveBox(QLineEdit* box) {
  const CalcPrefBox kind = boxes_.at(box);
  // The text is stored in form_ first so CalcPrefsLeaveBox judges what was typed. On refusal,
  // form_ holds the text to show again.
  form_.Text(kind) = box->text().toStdString();
  if (CalcPrefsLeaveBox(form_, kind)) return;
  // Refused: the box shows the value before again and gets the focus back.
  box->setText(Q(form_.Text(kind)));
  // The focus is set on a zero-delay timer. The focus move under way would override a setFocus
  // made inside the FocusOut event.
  QTimer::singleShot(0, box, [box] {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
  });
}

void CalcPreferencesWindow::cmdOK_Click() {
  // All four boxes are read here because leaving a box for OK runs no LeaveBox.
  for (const auto& [widget, box] : boxes_)
    form_.Text(box) = static_cast<QLineEdit*>(widget)->text().toStdString();
  // A returned box is the refused one. Its text is reset from form_ and it takes the focus; the
  // dialog stays open.
  if (const std::optional<CalcPrefBox> bad = AcceptCalcPreferences(form_)) {
    QLineEdit* box = BoxWidget(*bad);
    box->setText(Q(form_.Text(*bad)));
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return;
  }
  QDialog::accept();
}

bool CalcPreferencesWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // next is the widget taking the focus; when it is OK or Cancel, the box check is skipped.
    QWidget* next = QApplication::focusWidget();
    // OK checks every box itself and Cancel drops the copy; a focus lost
    // to another window or a pop-up is no leaving.
    const bool leaving = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                         next != cmdOK && next != cmdCancel;
    if (box && boxes_.count(box) && leaving) LeaveBox(box);
  }
  // The event always continues to QDialog; the filter never consumes it.
  return QDialog::eventFilter(watched, event);
}

void ShowCalcPreferencesDialog(QWidget* parent) {
  CalcPreferencesWindow dialog(parent);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect r = screen->availableGeometry();
    // Example: a screen 1920 wide starting at x 0 and a dialog 600 wide give x = 660, at the top
    // of the available area.
    dialog.move(r.left() + (r.width() - dialog.width()) / 2, r.top());
  }
  // exec blocks until the dialog closes; the dialog lives on the stack and is destroyed on return.
  dialog.exec();
}

}  // namespace qv::gui
