/*
 * Builds and runs the modal dynamic-properties dialog. The constructor lays out the widgets, then
 * LoadDynProp turns the given values into form_, which picks the unit label and fills the damping
 * box and the ratio list. OK copies form_ with the edited text and index into a new form and hands
 * it to AcceptDynProp, which writes values_ when it accepts; on refusal the dialog stays open.
 * ShowDynPropDialog copies values_ back to the caller only when exec returns Accepted.
 */
#include "gui/editors/dyn_prop_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/platform/dialog_setup.h"

namespace qv::gui {

DynPropWindow::DynPropWindow(const DynamicProps& values, QWidget* parent)
    : QDialog(parent), values_(values) {
  SetUpDialog(*this, "frmDynProp", "Dynamic Properties...", kFixedDialog);
  SetBackground(*this, QColor(128, 128, 0));

  auto* top = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  lblDampConst = new QLabel("Damping Constant (GHz/Oe) :", this);
  lblDampConst2 = new QLabel("Damping Constant (GHz/kA/m) :", this);
  txtDampConst = new QLineEdit("0", this);
  txtDampConst->setObjectName("txtDampConst");
  lblGyroRatio = new QLabel("Gyromagnetic Ratio :", this);
  cboGyroRatio = new QComboBox(this);
  cboGyroRatio->setObjectName("cboGyroRatio");
  grid->addWidget(lblDampConst, 0, 0);
  // Both damping labels share cell 0,0, and only one of them is made visible below, chosen by
  // form_.ShowCgsLabel.
  grid->addWidget(lblDampConst2, 0, 0);
  grid->addWidget(txtDampConst, 0, 1);
  grid->addWidget(lblGyroRatio, 1, 0);
  grid->addWidget(cboGyroRatio, 1, 1);
  top->addLayout(grid);
  const DialogButtons b = AddDialogButtons(top, this, QBoxLayout::LeftToRight);
  cmdOK = b.ok;
  cmdCancel = b.cancel;
  cmdHelp = b.help;

  form_ = LoadDynProp(values_);
  lblDampConst->setVisible(form_.ShowCgsLabel);
  lblDampConst2->setVisible(!form_.ShowCgsLabel);
  txtDampConst->setText(QString::fromStdString(form_.DampConst));
  // The entries are the indices 0 to 2 themselves, so GyroIndex selects the entry showing the same
  // number.
  cboGyroRatio->addItems({"0", "1", "2"});
  cboGyroRatio->setCurrentIndex(form_.GyroIndex);

  setFixedSize(sizeHint().expandedTo(QSize(241, 158)));  // at least 3612 x 2376 twips

  connect(cmdOK, &QPushButton::clicked, this, &DynPropWindow::cmdOK_Click);
}

void DynPropWindow::cmdOK_Click() {
  DynPropForm f = form_;
  f.DampConst = txtDampConst->text().toStdString();
  f.GyroIndex = cboGyroRatio->currentIndex();
  if (!AcceptDynProp(f, values_)) {  // beeped: the damping held before, to be typed again
    // The whole text is selected so that the next typing replaces it, and the dialog stays open
    // for another try.
    txtDampConst->setText(QString::fromStdString(f.DampConst));
    txtDampConst->setFocus(Qt::OtherFocusReason);
    txtDampConst->selectAll();
    return;
  }
  QDialog::accept();
}

bool ShowDynPropDialog(QWidget* parent, DynamicProps& values) {
  DynPropWindow dialog(values, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.values();
  return true;
}

}  // namespace qv::gui
