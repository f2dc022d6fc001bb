#include "gui/editors/problem_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editors/group_session.h"
#include "editors/problem_window.h"
#include "editors/shields_editor.h"
#include "model/program_state.h"

namespace qv::gui {

ProbDefWindow::ProbDefWindow(QWidget* parent) : EditorWindow(parent) {
  setObjectName("frmProbDef");
  auto* grid = new QGridLayout(this);
  lblDesc = new QLabel("Description:", this);
  txtDesc = new QLineEdit(this);
  txtDesc->setObjectName("txtDesc");
  txtDesc->setMaxLength(static_cast<int>(decltype(ProbDefRec::Desc)::kLength));
  lblDeviceGroups = new QLabel("Device Groups:", this);
  lstDeviceGroups = new QListWidget(this);
  lstDeviceGroups->setObjectName("lstDeviceGroups");
  fraMagUnits = new QGroupBox(" Magnetic Units ", this);
  fraMagUnits->setObjectName("fraMagUnits");
  auto* units = new QHBoxLayout(fraMagUnits);
  optMagUnits[0] = new QRadioButton("S. I.", fraMagUnits);
  optMagUnits[1] = new QRadioButton("C.G.S.", fraMagUnits);
  optMagUnits[0]->setChecked(true);
  for (QRadioButton* o : optMagUnits) units->addWidget(o);
  lblCalcMethod = new QLabel("Calculation Method:", this);
  cboCalcMethod = new QComboBox(this);
  cboCalcMethod->setObjectName("cboCalcMethod");
  txtTopShieldSelect = new QLabel("Top Shield Selected", this);
  txtBottomShieldSelect = new QLabel("Bottom Shield Selected", this);
  txtTopShieldSelect->hide();
  txtBottomShieldSelect->hide();

  auto button = [this](PushButton3D*& b, const char* name, const char* caption) {
    b = new PushButton3D(caption, this);
    b->setObjectName(name);
    return b;
  };
  auto* buttons = new QVBoxLayout;
  for (auto [b, name, caption] : {std::tuple{&SScmdNew, "SScmdNew", "&New"},
                                  {&SScmdEdit, "SScmdEdit", "&Edit"},
                                  {&SScmdDelete, "SScmdDelete", "&Delete"},
                                  {&SScmdClone, "SScmdClone", "Clo&ne Item"},
                                  {&SScmdSave, "SScmdSave", "&Save"},
                                  {&SScmdClose, "SScmdClose", "&Close"}})
    buttons->addWidget(button(*b, name, caption));
  buttons->addStretch();
  buttons->addWidget(button(SScmdAccept, "SScmdAccept", "&Accept"));

  grid->addWidget(lblDesc, 0, 0);
  grid->addWidget(txtDesc, 1, 0);
  grid->addWidget(lblDeviceGroups, 2, 0);
  grid->addWidget(lstDeviceGroups, 3, 0);
  grid->addWidget(fraMagUnits, 4, 0);
  auto* method = new QHBoxLayout;
  method->addWidget(lblCalcMethod);
  method->addWidget(cboCalcMethod, 1);
  grid->addLayout(method, 5, 0);
  auto* shields = new QHBoxLayout;
  shields->addWidget(button(SScmdEditShields, "SScmdEditShields", "Edit &Shields..."));
  shields->addWidget(txtTopShieldSelect);
  shields->addWidget(txtBottomShieldSelect);
  shields->addStretch();
  grid->addLayout(shields, 6, 0, 1, 2);
  grid->addLayout(buttons, 0, 1, 6, 1);

  connect(txtDesc, &QLineEdit::textEdited, this,
          [](const QString& t) { DescriptionChanged(t.toStdString(), true); });
  connect(SScmdNew, &QPushButton::clicked, this, &ProbDefWindow::SScmdNew_Click);
  connect(SScmdEdit, &QPushButton::clicked, this, &ProbDefWindow::SScmdEdit_Click);
  connect(SScmdDelete, &QPushButton::clicked, this, &ProbDefWindow::SScmdDelete_Click);
  connect(SScmdClone, &QPushButton::clicked, this, &ProbDefWindow::SScmdClone_Click);
  connect(SScmdSave, &QPushButton::clicked, this, &ProbDefWindow::SScmdSave_Click);
  connect(SScmdClose, &QPushButton::clicked, this, &ProbDefWindow::SScmdClose_Click);
  connect(SScmdAccept, &QPushButton::clicked, this, &ProbDefWindow::SScmdAccept_Click);
  connect(SScmdEditShields, &QPushButton::clicked, this, &ProbDefWindow::SScmdEditShields_Click);
  connect(lstDeviceGroups, &QListWidget::itemDoubleClicked, this,
          &ProbDefWindow::lstDeviceGroups_DblClick);
  for (int i = 0; i < 2; ++i)
    connect(optMagUnits[i], &QRadioButton::toggled, this, [i](bool on) {
      if (on) UnitSwitch(static_cast<int16_t>(i));
    });
  connect(cboCalcMethod, &QComboBox::activated, this, [this](int index) {
    MethodSwitch(static_cast<int16_t>(index), true);
    const QSignalBlocker block(cboCalcMethod);
    cboCalcMethod->setCurrentIndex(ProbDef.CalcMethod);  // a refused switch keeps the entry
  });
}

namespace {

// The least width of the window in pixels: its description box shows most
// of the 50 characters, and Window > Tile still sets it beside the device
// window at its least width in a 1024-pixel wide main window.
constexpr int kProblemWindowWidth = 400;

}  // namespace

void ProbDefWindow::Attach(QMdiArea* area) {
  // Its close box and the system menu's Close go through Close (refused
  // during a run, else hidden), as the window's own button does.
  AttachSubWindow(area, "Problem Definition...", true);
  // A fixed border: the size that holds every control, with the two shield
  // labels shown as well.
  QSize size = sub_->sizeHint().expandedTo(QSize(kProblemWindowWidth, 0));
  txtTopShieldSelect->show();
  txtBottomShieldSelect->show();
  size = size.expandedTo(sub_->sizeHint());
  txtTopShieldSelect->hide();
  txtBottomShieldSelect->hide();
  sub_->setFixedSize(size);
}

void ProbDefWindow::FormLoad() {
  loaded_ = true;
  if (window()) sub_->setWindowIcon(window()->windowIcon());
  ResetProbDef();
  SelectUnitOption(CGSUnits);
}

void ProbDefWindow::ShowWindow() {
  if (!sub_) return;
  if (!loaded_) FormLoad();
  ShowSubWindow();
}

void ProbDefWindow::EnsureLoaded() {
  {
    // The reset lists the new or opened design's groups with none selected:
    // a row kept from the design before would give Edit, Clone and Delete
    // a group the user never chose.
    const QSignalBlocker block(lstDeviceGroups);
    lstDeviceGroups->clear();
  }
  if (!loaded_) {
    FormLoad();
  } else {
    ResetProbDef();
  }
  Refresh();
}

void ProbDefWindow::Refresh() {
  {
    const QSignalBlocker b1(lstDeviceGroups);
    const int keep = lstDeviceGroups->currentRow();
    lstDeviceGroups->clear();
    for (const std::string& t : GroupTitles()) lstDeviceGroups->addItem(QString::fromStdString(t));
    if (keep >= 0 && keep < lstDeviceGroups->count()) lstDeviceGroups->setCurrentRow(keep);
  }
  {
    const QSignalBlocker b2(cboCalcMethod);
    if (cboCalcMethod->count() != 2) {
      cboCalcMethod->clear();
      cboCalcMethod->addItems({"Static", "Dynamic"});
    }
    cboCalcMethod->setCurrentIndex(ProbDef.CalcMethod == 0 ? 0 : 1);
  }
  // A longer description stays whole in the box; the record keeps 50 characters.
  if (!(FixedText<50>(txtDesc->text().toStdString()) == ProbDef.Desc)) {
    const QSignalBlocker b3(txtDesc);
    // Without the blanks that pad it to 50 characters, from its start.
    txtDesc->setText(QString::fromStdString(ProbDef.Desc.Trimmed()));
    txtDesc->setCursorPosition(0);
  }
  {
    const QSignalBlocker b4(optMagUnits[0]), b5(optMagUnits[1]);
    optMagUnits[CGSUnits == 0 ? 0 : 1]->setChecked(true);
  }
  txtTopShieldSelect->setVisible(TopShieldNoticeShown());
  txtBottomShieldSelect->setVisible(BottomShieldNoticeShown());
  editorLocked_ = GroupEdit.open;
  ApplyLocks();
}

void ProbDefWindow::SelectUnitOption(int16_t index) {
  const int i = index == 0 ? 0 : 1;
  if (optMagUnits[i]->isChecked()) {
    UnitSwitch(static_cast<int16_t>(i));  // checked again by code: step 1 only
  } else {
    optMagUnits[i]->setChecked(true);  // runs the switch
  }
}

void ProbDefWindow::LockProblemWindow(bool locked) {
  runLocked_ = locked;
  ApplyLocks();
}

void ProbDefWindow::SetEditorLock(bool locked) {
  editorLocked_ = locked;
  ApplyLocks();
}

void ProbDefWindow::ApplyLocks() {
  const bool free = !editorLocked_;
  for (QWidget* w :
       std::initializer_list<QWidget*>{txtDesc, lstDeviceGroups, SScmdNew, SScmdEdit, SScmdDelete,
                                       SScmdClone, SScmdSave, SScmdClose, SScmdAccept})
    w->setEnabled(free);
  // The unit frame stays disabled while an edit session or a run holds
  // values in the units they were loaded with.
  cboCalcMethod->setEnabled(free && !runLocked_);
  fraMagUnits->setEnabled(free && !runLocked_);
}

int ProbDefWindow::Selected() const { return lstDeviceGroups->currentRow(); }

void ProbDefWindow::OpenedGroupEditor(bool opened) {
  Refresh();
  if (opened && groupEditorOpened_) groupEditorOpened_();
}

void ProbDefWindow::SScmdNew_Click() { OpenedGroupEditor(ProbNewGroup()); }
void ProbDefWindow::SScmdEdit_Click() { OpenedGroupEditor(ProbEditGroup(Selected())); }
void ProbDefWindow::SScmdClone_Click() { OpenedGroupEditor(ProbCloneGroup(Selected())); }
void ProbDefWindow::lstDeviceGroups_DblClick() {
  OpenedGroupEditor(ProbListDoubleClick(Selected()));
}

int ProbDefWindow::EditGroupAt(int group, int element) {
  {
    const QSignalBlocker block(lstDeviceGroups);
    lstDeviceGroups->setCurrentRow(group);
  }
  const bool opened = ProbEditGroup(Selected());
  // The element is selected only in an Edit session on that very group
  // (the Edit may have been refused, or another session kept open).
  const bool onGroup = opened && GroupEdit.open && GroupEdit.mode == kGroupEditEdit &&
                       GroupEdit.target == group;
  const int listed = onGroup ? static_cast<int>(GroupEdit.layerBox.size()) : -1;
  if (element >= 0 && element < listed) SelectLayer(element);
  OpenedGroupEditor(opened);
  return listed;
}

void ProbDefWindow::SScmdDelete_Click() {
  ProbDeleteGroup(Selected());
  Refresh();
}

void ProbDefWindow::SScmdSave_Click() { ProbSave(); }

void ProbDefWindow::SScmdClose_Click() {
  if (ProbClose() && sub_) sub_->hide();
}

void ProbDefWindow::SScmdAccept_Click() { ProbAccept(); }

bool ProbDefWindow::eventFilter(QObject* watched, QEvent* event) {
  // The event's type first: the sub-window's destruction sends its own
  // events here, and comparing with the guarded pointer then would cast a
  // half-destroyed window.
  if (event->type() == QEvent::Close && watched == sub_) {
    // Closed by the sub-window's handler, the window would hide itself
    // inside its frame, which F7 then showed empty.
    event->ignore();
    SScmdClose_Click();
    return true;
  }
  return EditorWindow::eventFilter(watched, event);
}

void ProbDefWindow::SScmdEditShields_Click() {
  if (ProbEditShields() && editShields_) editShields_();
  Refresh();
}

}  // namespace qv::gui
