/*
 * Builds a modal dialog of three boxes for a group's x, y and z displacement in nm, filled from
 * LoadRelOrigin. On OK the texts go to AcceptRelOrigin, which either stores them in the group or
 * returns the index of the first bad box. In that case the dialog stays open on that box.
 */
#include "gui/editors/rel_origin_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gui/platform/dialog_setup.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "ui/host.h"

namespace qv::gui {

RelOriginWindow::RelOriginWindow(GroupRec& group, QWidget* parent)
    : QDialog(parent), group_(group) {
  SetUpDialog(*this, "frmRelOrigin", "Relative origin", kToolWindow | Qt::MSWindowsFixedSizeDialogHint);
  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  // The form is read once, when the dialog opens. Typing does not touch the group before OK.
  const RelOriginForm f = LoadRelOrigin(group_);
  auto addRow = [&](QLineEdit*& box, const char* name, const char* caption, const std::string& text,
                    int row) {
    box = new QLineEdit(QString::fromStdString(text), this);
    box->setObjectName(name);
    grid->addWidget(new QLabel(caption, this), row, 0);
    grid->addWidget(box, row, 1);
  };
  addRow(txtX, "txtX", "x (nm):", f.X, 0);
  addRow(txtY, "txtY", "y (nm):", f.Y, 1);
  addRow(txtZ, "txtZ", "z (nm):", f.Z, 2);
  cmdOK = new QPushButton("&OK", this);
  cmdCancel = new QPushButton("&Cancel", this);
  grid->addWidget(cmdOK, 0, 2);
  grid->addWidget(cmdCancel, 1, 2);
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &RelOriginWindow::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &RelOriginWindow::reject);
}

void RelOriginWindow::cmdOK_Click() {
  const RelOriginForm f{txtX->text().toStdString(), txtY->text().toStdString(),
                        txtZ->text().toStdString()};
  // A result of 0 or more is the bad box's index; a negative result means the values were
  // accepted.
  const int bad = AcceptRelOrigin(f, group_);
  if (bad >= 0) {  // "Incorrect input!" was shown; the dialog stays open
    // 0 maps to x and 1 maps to y. Any other index maps to z.
    QLineEdit* box = bad == 0 ? txtX : bad == 1 ? txtY : txtZ;
    box->setFocus(Qt::OtherFocusReason);
    // The whole bad text is selected, so typing replaces it.
    box->selectAll();
    return;
  }
  QDialog::accept();
}

bool ShowRelOriginDialog(QWidget* parent) {
  // No dialog is built while a run is active, and the function then returns false.
  if (RefuseWhileRunning()) return false;
  RelOriginWindow dialog(EditGroup, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qv::gui
