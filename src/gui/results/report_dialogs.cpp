/*
 * Builds the two results dialogs and ties their controls straight to the program's shared state.
 * The save dialog lists the design's groups and three data types, copies the chosen pair into
 * CurPlotGroup and ReportDataType, and on Finnish runs SaveCalcData before accepting. The output
 * dialog shows one check box per plot kind in three framed lists. It records every CurveOn flag of
 * EditGroup at opening, and each click changes its flag at once. Cancel writes the recorded flags
 * back, while OK keeps them and sets PlotsReinitPending.
 */
#include "gui/results/report_dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/platform/dialog_setup.h"
#include "gui/platform/title_fit.h"
#include "model/program_state.h"
#include "results/group_report.h"
#include "results/plot_kinds.h"

namespace qv::gui {

SaveCalcDataDialog::SaveCalcDataDialog(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, "frmSaveCalcData", "Specify Device to save",
              kToolWindow | Qt::CustomizeWindowHint);
  // Rows: 0 the group label, 1 the group list, both across two columns; 2 the data-type label and
  // its list; 3 the button row.
  auto* grid = new QGridLayout(this);
  // The group label over its list; the data-type label beside its list.
  grid->addWidget(new QLabel("Specify Device Group:", this), 0, 0, 1, 2);
  cboGroup = new QComboBox(this);
  cboGroup->setObjectName("cboGroup");
  grid->addWidget(cboGroup, 1, 0, 1, 2);
  auto* lblDataType = new QLabel("Data type to save:", this);
  lblDataType->setObjectName("lblDataType");
  grid->addWidget(lblDataType, 2, 0);
  cboDataType = new QComboBox(this);
  cboDataType->setObjectName("cboDataType");
  lblDataType->setBuddy(cboDataType);
  grid->addWidget(cboDataType, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cmdCancel = AddButton(buttons, this, "&Cancel", "cmdCancel");
  cmdFinnish = AddButton(buttons, this, "&Finnish", "cmdFinnish");
  grid->addLayout(buttons, 3, 0, 1, 2);

  // Form_Load: the groups, entry 0 chosen; the data type chosen last.
  const int groups = GroupsHeld(ProbDef);
  for (const GroupRec& g : Groups(ProbDef)) cboGroup->addItem(QString::fromStdString(g.Title));
  for (const char* t : {"Field", "Motion", "Time"}) cboDataType->addItem(t);
  // With no group, nothing is chosen, CurPlotGroup keeps its earlier value and Finnish stays
  // disabled.
  if (groups > 0) {
    cboGroup->setCurrentIndex(0);
    CurPlotGroup = 0;
  }
  // A stored ReportDataType outside 0..2 is only clamped for display: 5 shows Time (2) and -1
  // shows Field (0), while the global itself stays as it was until the user picks or presses
  // Finnish.
  cboDataType->setCurrentIndex(std::clamp<int>(ReportDataType, 0, 2));
  cmdFinnish->setEnabled(groups > 0);  // no report of a group that does not exist
  // activated fires only on a user's choice, not on the setCurrentIndex calls above, so opening
  // the dialog changes no global beyond the CurPlotGroup reset.
  connect(cboGroup, &QComboBox::activated, this,
          [](int i) { CurPlotGroup = static_cast<int16_t>(i); });
  connect(cboDataType, &QComboBox::activated, this,
          [](int i) { ReportDataType = static_cast<int16_t>(i); });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(cmdFinnish, &QPushButton::clicked, this, &SaveCalcDataDialog::cmdFinnish_Click);
  // Wide enough for the whole title ("Specify Device to save").
  FitTitle(*this);
}

void SaveCalcDataDialog::cmdFinnish_Click() {
  // The dialog's choice, whatever a plot window published since it opened.
  CurPlotGroup = static_cast<int16_t>(cboGroup->currentIndex());
  ReportDataType = static_cast<int16_t>(cboDataType->currentIndex());
  SaveCalcData();
  accept();
}

namespace {

// kind indexes both checks and KindInfo; caption is the box's text.
struct OutputBox {
  int kind;
  const char* caption;
};

// Kinds run Field 0-4, Time 5-8, Motion 9-16; the frames show Time before Motion, so display order
// and kind order differ.
const OutputBox kField[] = {{0, "Magnetization along field vs. External Field"},
                            {1, "Magnetization vs. Azimuthal field angle"},
                            {2, "Magnetization vs. Polar field angle"},
                            {3, "Giant MR ratio vs. External Field"},
                            {4, "Anisotropic MR ratio vs. External Field"}};
const OutputBox kTime[] = {{5, "Magnetization along field vs. Time"},
                           {6, "x-Component Magnetization vs. Time"},
                           {7, "y-Component Magnetization vs. Time"},
                           {8, "z-Component Magnetization vs. Time"}};
const OutputBox kMotion[] = {{9, "x-Component Magnetization vs. Distance"},
                             {10, "y-Component Magnetization vs. Distance"},
                             {11, "z-Component Magnetization vs. Distance"},
                             {12, "Giant MR ratio vs. Distance"},
                             {13, "Anisotropic MR ratio vs. Distance"},
                             {14, "x-Component average Applied Field vs. Distance"},
                             {15, "y-Component average Applied Field vs. Distance"},
                             {16, "z-Component average Applied Field vs. Distance"}};

}  // namespace

GroupOutputDialog::GroupOutputDialog(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, "frmGOut", "Specify group data output to plot",
              kToolWindow | Qt::CustomizeWindowHint);
  setModal(true);
  auto* v = new QVBoxLayout(this);
  // Each check box is stored at its kind's index, not its place on screen. The loops over
  // kNumPlots below dereference every entry, so the three tables must cover each kind index
  // exactly once.
  auto frame = [&](const char* title, const auto& boxes) {
    auto* box = new QGroupBox(title, this);
    auto* fv = new QVBoxLayout(box);
    for (const OutputBox& b : boxes) {
      auto* c = new CheckBox3D(b.caption, box);
      c->setObjectName(KindInfo(b.kind).checkBox);
      checks[static_cast<size_t>(b.kind)] = c;
      fv->addWidget(c);
    }
    v->addWidget(box);
  };
  frame(" Field ", kField);
  frame(" Time ", kTime);
  frame(" Motion ", kMotion);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cmdOK = AddButton(buttons, this, "&OK", "cmdOK");
  cmdCancel = AddButton(buttons, this, "&Cancel", "cmdCancel");
  v->addLayout(buttons);

  // Form_Load: BackupParam, then every box from its flag.
  for (int k = 0; k < kNumPlots; ++k) {
    const int16_t on = EditGroup.Plots[static_cast<size_t>(k)].CurveOn;
    backup_[static_cast<size_t>(k)] = on;
    checks[static_cast<size_t>(k)]->setChecked(on != 0);
  }
  for (int k = 0; k < kNumPlots; ++k) {
    // Each click sets the flag at once.
    connect(checks[static_cast<size_t>(k)], &QCheckBox::clicked, this,
            [k](bool on) { EditGroup.Plots[static_cast<size_t>(k)].CurveOn = on ? 1 : 0; });
  }
  connect(cmdOK, &QPushButton::clicked, this, &GroupOutputDialog::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &GroupOutputDialog::cmdCancel_Click);
}

void GroupOutputDialog::cmdOK_Click() {
  PlotsReinitPending = -1;
  accept();
}

// Every flag is written back, including those never clicked.
void GroupOutputDialog::cmdCancel_Click() {
  // RestoreParam.
  for (int k = 0; k < kNumPlots; ++k)
    EditGroup.Plots[static_cast<size_t>(k)].CurveOn = backup_[static_cast<size_t>(k)];
  reject();
}

}  // namespace qv::gui
