// Two dialogs of the group editor that no command opens (the editor asks
// its own questions in message boxes): the delete confirmation
// frmDeleteData and the unsaved-changes question frmSaveChanges.  Each is
// built as its window is, with a plain entry function that shows it modally.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace qv::gui {

// "DELETE SELECTED ITEM!!!": Proceed removes the selected element of the
// group being edited (DeleteData_Proceed), Cancel (the default and Esc
// button) closes.
class DeleteDataDialog : public QDialog {
  Q_OBJECT
 public:
  explicit DeleteDataDialog(QWidget* parent = nullptr);
  QLabel* Label1 = nullptr;
  QPushButton* ProceedButon = nullptr;
  QPushButton* CancelButton = nullptr;
};

// "Save Changes": Yes closes and runs Save As, No and Cancel (the default
// and Esc button) close.
class SaveChangesDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SaveChangesDialog(QWidget* parent = nullptr);
  QPushButton* YesButton = nullptr;
  QPushButton* NoButton = nullptr;
  QPushButton* CancelButton = nullptr;
};

void ShowDeleteDataDialog(QWidget* parent);
void ShowSaveChangesDialog(QWidget* parent);

}  // namespace qv::gui
