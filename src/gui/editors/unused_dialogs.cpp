/*
 * Builds two small, fixed-size question dialogs. Each is a label above a row of push buttons, and
 * each has an entry function that constructs it on the stack and runs it modally. A local helper
 * adds every button without auto-default, so Enter goes only to the button set as default, Cancel.
 * Proceed calls DeleteData_Proceed and then accepts. Yes accepts and then runs SaveAsCommand. No
 * and Cancel reject. The entry functions ignore the exec result, because the work happens in the
 * button reactions.
 */
#include "gui/editors/unused_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/design_commands.h"
#include "editors/group_session.h"
#include "gui/platform/dialog_setup.h"

namespace qv::gui {

namespace {

// In a dialog, push buttons are auto-default, so the focused one would take Enter. Turning that
// off keeps Enter on the explicit default.
QPushButton* Button(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption) {
  QPushButton* b = AddButton(row, parent, caption, name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

DeleteDataDialog::DeleteDataDialog(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, "frmDeleteData", "DELETE SELECTED ITEM!!!", kFixedDialog);
  auto* v = new QVBoxLayout(this);
  Label1 = new QLabel(
      "WARNING, your current action will delete your current selection of data.  Do you wish to "
      "Continue?",
      this);
  Label1->setWordWrap(true);
  // A minimum width keeps the word-wrapped warning from folding into a tall, narrow column.
  Label1->setMinimumWidth(320);
  v->addWidget(Label1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  ProceedButon = Button(this, row, "ProceedButon", "&Proceed");
  CancelButton = Button(this, row, "CancelButton", "&Cancel");
  CancelButton->setDefault(true);  // Enter cancels; Esc rejects as well
  v->addLayout(row);
  // The deletion runs while the dialog is still open, and the dialog closes only afterwards.
  connect(ProceedButon, &QPushButton::clicked, this, [this] {
    DeleteData_Proceed();
    accept();
  });
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  // Fixing the size to sizeHint must follow the layout being filled, because the hint is computed
  // from its contents.
  setFixedSize(sizeHint());
}

SaveChangesDialog::SaveChangesDialog(QWidget* parent) : QDialog(parent) {
  SetUpDialog(*this, "frmSaveChanges", "Save Changes", kFixedDialog);
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel("Current Changes are not saved.", this));
  v->addWidget(new QLabel("Do you wish to save changes?", this));
  auto* row = new QHBoxLayout;
  YesButton = Button(this, row, "YesButton", "&Yes");
  NoButton = Button(this, row, "NoButton", "&No");
  CancelButton = Button(this, row, "CancelButton", "&Cancel");
  CancelButton->setDefault(true);
  v->addLayout(row);
  connect(YesButton, &QPushButton::clicked, this, [this] {
    accept();  // closes first, then the Save As of the File menu
    SaveAsCommand();
  });
  connect(NoButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(sizeHint());
}

// The return value of exec is dropped; the caller learns nothing of the choice.
void ShowDeleteDataDialog(QWidget* parent) {
  DeleteDataDialog dialog(parent);
  dialog.exec();
}

void ShowSaveChangesDialog(QWidget* parent) {
  SaveChangesDialog dialog(parent);
  dialog.exec();
}

}  // namespace qv::gui
