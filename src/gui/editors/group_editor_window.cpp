/*
 * Lays out the device-group editor and ties it to the shared GroupEdit session: each control runs
 * a session function, then Refresh renders GroupEdit, and EditGroup's circuit type, back into the
 * controls under signal blockers. OK and the element commands first commit the title and
 * common-current boxes through CommitBoxes, and a refused current keeps the focus in its box and
 * stops the command. An element command that succeeds asks for the element editor through
 * showElementEditor_. Refresh also hides the window and calls closed_ once GroupEdit.open is
 * false, so a command that ends the session only needs to refresh.
 */
#include "gui/editors/group_editor_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "editors/editor_state.h"
#include "editors/group_session.h"
#include "gui/app/notice_windows.h"
#include "gui/platform/box_leaving.h"
#include "model/program_state.h"
#include "ui/host.h"

namespace qv::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

GroupEditorWindow::GroupEditorWindow(QWidget* parent) : EditorWindow(parent) {
  setObjectName("Film");
  auto* grid = new QGridLayout(this);
  txtTitle = new QLabel("TITLE:", this);
  tbTitle = new QLineEdit("Untitled", this);
  tbTitle->setObjectName("tbTitle");
  Label1 = new QLabel("Group Elements:", this);
  LayerBox = new QListWidget(this);
  LayerBox->setObjectName("LayerBox");
  // The filter sees the list's focus-in, which refreshes the button states.
  LayerBox->installEventFilter(this);
  // Creates the button, names it, stores it in the member passed by reference and returns it for
  // addWidget.
  auto button = [this](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(caption, this);
    b->setObjectName(name);
    return b;
  };
  auto* elementButtons = new QVBoxLayout;
  elementButtons->addWidget(button(AddButton, "AddButton", "&Add"));
  elementButtons->addWidget(button(DeleteButton, "DeleteButton", "&Delete"));
  elementButtons->addWidget(button(EditButton, "EditButton", "&Edit"));
  elementButtons->addWidget(button(InsertButton, "InsertButton", "&Insert"));
  elementButtons->addWidget(button(cmdClone, "cmdClone", "Clo&ne Item"));
  elementButtons->addStretch();
  Label2 = new QLabel("Electrical Circuit Type:", this);
  cboElecCircuitType = new QComboBox(this);
  cboElecCircuitType->setObjectName("cboElecCircuitType");
  // Index 0 is Parallel and 1 is Serial, the same order SetCircuitType receives and Refresh
  // renders.
  cboElecCircuitType->addItem("Parallel", 0);
  cboElecCircuitType->addItem("Serial", 1);
  txtCommonCurrent = new QLabel("Common Current (mA):", this);
  tbCommonCurrent = new QLineEdit("0.0", this);
  tbCommonCurrent->setObjectName("tbCommonCurrent");
  // The filter runs the leave checks of both boxes on focus-out.
  tbCommonCurrent->installEventFilter(this);
  tbTitle->installEventFilter(this);

  grid->addWidget(txtTitle, 0, 0);
  grid->addWidget(tbTitle, 0, 1, 1, 2);
  grid->addWidget(Label1, 1, 0, 1, 2);
  // The list spans columns 0 and 1 of row 2, and the element buttons sit beside it in column 2.
  grid->addWidget(LayerBox, 2, 0, 1, 2);
  grid->addLayout(elementButtons, 2, 2);
  grid->addWidget(Label2, 3, 0);
  grid->addWidget(cboElecCircuitType, 3, 1);
  grid->addWidget(txtCommonCurrent, 4, 0);
  grid->addWidget(tbCommonCurrent, 4, 1);
  auto* dialogs = new QVBoxLayout;
  dialogs->addWidget(button(cmdMotionSpecs, "cmdMotionSpecs", "&Group Motion Specs..."));
  dialogs->addWidget(button(cmdDataOutput, "cmdDataOutput", "Data Out&put"));
  dialogs->addWidget(
      button(cmdCoordinate, "cmdCoordinate", "Co&ordinate displacement from previous group..."));
  grid->addLayout(dialogs, 5, 0, 1, 3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(button(cmdOK, "cmdOK", "&OK"));
  bottom->addWidget(button(CancelButton, "CancelButton", "&Cancel"));
  bottom->addWidget(button(HelpButton, "HelpButton", "&Help"));
  grid->addLayout(bottom, 6, 0, 1, 3);
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);

  connect(AddButton, &QPushButton::clicked, this, [this] { ElementCommand(&AddButton_Click); });
  connect(InsertButton, &QPushButton::clicked, this,
          [this] { ElementCommand(&InsertButton_Click); });
  connect(EditButton, &QPushButton::clicked, this, [this] { ElementCommand(&EditButton_Click); });
  connect(cmdClone, &QPushButton::clicked, this, [this] { ElementCommand(&CloneButton_Click); });
  connect(LayerBox, &QListWidget::itemDoubleClicked, this,
          [this] { ElementCommand(&EditButton_Click); });
  // Refresh blocks the list's signals while rebuilding it, so its own setCurrentRow does not call
  // SelectLayer again.
  connect(LayerBox, &QListWidget::currentRowChanged, this, [](int row) { SelectLayer(row); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] {
    DeleteButton_Click();
    Refresh();
    // Once the last element is deleted, the focus moves to Add.
    if (GroupEdit.layerBox.empty()) AddButton->setFocus();
  });
  connect(cboElecCircuitType, &QComboBox::activated, this,
          [](int index) { SetCircuitType(static_cast<int16_t>(index)); });
  // The title goes to the session on every keystroke, not only on leaving.
  connect(tbTitle, &QLineEdit::textEdited, this,
          [](const QString& t) { TitleChanged(t.toStdString()); });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // A refused common current stops OK before GroupOK; Refresh then hides the window if GroupOK
    // ended the session.
    if (!CommitBoxes()) return;
    GroupOK();
    Refresh();
  });
  // OK is the default button: Enter in the editor presses it.
  for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
    auto* enter = new QShortcut(key, this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(enter, &QShortcut::activated, this, [this] {
      // Enter clicks cmdOK, so it takes the same path as a mouse press.
      if (GroupEdit.open && cmdOK->isEnabled()) cmdOK->click();
    });
  }
  for (QLineEdit* box : {tbTitle, tbCommonCurrent})
    connect(box, &QLineEdit::returnPressed, this, [this] {
      if (GroupEdit.open && cmdOK->isEnabled()) cmdOK->click();
    });
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    // Kept open (a run, or No to the close question): with all it holds,
    // the boxes as typed.
    if (GroupCancel()) Refresh();
  });
  connect(cmdMotionSpecs, &QPushButton::clicked, this, [this] {
    // Motion specs, Coordinate and Help are refused while a run is in progress; Data Output is not
    // checked.
    if (!RefuseWhileRunning() && motionSpecs_) motionSpecs_();
  });
  connect(cmdDataOutput, &QPushButton::clicked, this, [this] {
    if (dataOutput_) dataOutput_();
  });
  connect(cmdCoordinate, &QPushButton::clicked, this, [this] {
    if (!RefuseWhileRunning() && coordinate_) coordinate_();
  });
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (RefuseWhileRunning()) return;
    WarningNotice notice(this);
    notice.exec();
  });
}

void GroupEditorWindow::Attach(QMdiArea* area) {
  AttachSubWindow(area, "Device Group Editor", true);
}

void GroupEditorWindow::ShowSession() {
  if (!sub_) return;
  // The controls are rendered before the window is placed and shown.
  Refresh();
  PlaceClearOfControls();
  ShowSubWindow();
  LayerBox->setFocus();
}

void GroupEditorWindow::Refresh() {
  // An ended session hides the window once: closed_ runs only if the window was still visible, so
  // later Refresh calls do not repeat it.
  if (!GroupEdit.open) {
    if (sub_ && sub_->isVisible()) {
      sub_->hide();
      if (closed_) closed_();
    }
    return;
  }
  if (sub_) sub_->setWindowTitle(Q(GroupEdit.caption));
  {
    const QSignalBlocker b(LayerBox);
    // The list is rebuilt from layerBox each time; a selected value of -1 leaves no row current.
    LayerBox->clear();
    for (const std::string& n : GroupEdit.layerBox) LayerBox->addItem(Q(n));
    LayerBox->setCurrentRow(GroupEdit.selected);
  }
  {
    const QSignalBlocker b(tbTitle);
    // The title is set only when it differs, so typing in it keeps its cursor.
    if (tbTitle->text() != Q(GroupEdit.title)) tbTitle->setText(Q(GroupEdit.title));
  }
  {
    const QSignalBlocker b(tbCommonCurrent);
    // Unlike the title, the common current is always reset to the session's text.
    tbCommonCurrent->setText(Q(GroupEdit.commonCurrent));
  }
  {
    const QSignalBlocker b(cboElecCircuitType);
    cboElecCircuitType->setCurrentIndex(IsSerialCircuit(EditGroup.CircuitType) ? 1 : 0);
  }
  cmdOK->setEnabled(GroupEdit.okEnabled);
  DeleteButton->setEnabled(GroupEdit.deleteEnabled);
  EditButton->setEnabled(GroupEdit.editEnabled);
  InsertButton->setEnabled(GroupEdit.insertEnabled);
}

// An element command runs only after the boxes are committed. Refresh runs whether or not the
// command succeeded.
void GroupEditorWindow::ElementCommand(bool (*command)()) {
  if (!CommitBoxes()) return;
  if (command() && showElementEditor_) showElementEditor_();
  Refresh();
}

bool GroupEditorWindow::CommitBoxes() {
  // The title is committed unconditionally. The current is checked only when its text differs from
  // the session's, so box "0.0" against session "0.0" passes unchecked.
  TitleChanged(tbTitle->text().toStdString());
  if (tbCommonCurrent->text().toStdString() == GroupEdit.commonCurrent) return true;
  if (!CommonCurrentLeave(tbCommonCurrent->text().toStdString()).refocus) return true;
  tbCommonCurrent->setFocus();
  return false;
}

bool GroupEditorWindow::LeavesTowardsCheck(const QFocusEvent& event) const {
  // The editor closing (the session over, the window about to hide) is no
  // leaving either.
  if (!GroupEdit.open || !LeavesBox(event, *tbCommonCurrent)) return false;
  // Cancel and the window's frame (its close box, its title bar) drop what
  // the editor holds: the box is left unchecked, so a refused current
  // cannot keep the user in.  OK and the element commands still commit it
  // (CommitBoxes).
  return !FocusGoesToClose(CancelButton);
}

void GroupEditorWindow::CloseRequested() {
  // The flag is set before UnloadGroupEditor runs; Refresh follows only when the unload returns
  // true.
  GroupEditorMayClose = -1;
  if (UnloadGroupEditor()) Refresh();
}

bool GroupEditorWindow::eventFilter(QObject* watched, QEvent* event) {
  // The event's type first: the sub-window's destruction sends its own
  // events here, and comparing with the guarded pointer then would cast a
  // half-destroyed window.
  if (event->type() == QEvent::Close && watched == sub_) {
    // The close box goes through the close question like Cancel.
    event->ignore();
    // The close is ignored so the window stays until CloseRequested decides, the same way as
    // Cancel.
    CloseRequested();
    return true;
  }
  if (watched == LayerBox && event->type() == QEvent::FocusIn) {
    // Only the button states are rendered here; a full Refresh would clear and refill the list
    // during its own focus-in.
    LayerBox_GotFocus();
    cmdOK->setEnabled(GroupEdit.okEnabled);
    DeleteButton->setEnabled(GroupEdit.deleteEnabled);
    EditButton->setEnabled(GroupEdit.editEnabled);
    InsertButton->setEnabled(GroupEdit.insertEnabled);
  }
  if (watched == tbTitle && event->type() == QEvent::FocusOut) {
    // The title is committed before TitleLeave runs its leave step.
    TitleChanged(tbTitle->text().toStdString());
    TitleLeave();
  }
  if (watched == tbCommonCurrent && event->type() == QEvent::FocusOut &&
      LeavesTowardsCheck(*static_cast<QFocusEvent*>(event))) {
    const LeaveOutcome out = CommonCurrentLeave(tbCommonCurrent->text().toStdString());
    if (out.refocus)
      QTimer::singleShot(0, tbCommonCurrent, [this] { tbCommonCurrent->setFocus(); });
  }
  // The events are passed on to the base class after this window has handled them.
  return QWidget::eventFilter(watched, event);
}

}  // namespace qv::gui
