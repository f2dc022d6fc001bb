// The "Relative origin" dialog (frmRelOrigin), modal, behind the group
// editor's "Co&ordinate displacement from previous group..." button: the
// displacement of the working copy EditGroup from the previous group, nm.
#pragma once

#include <QDialog>

#include "editors/rel_origin_dialog.h"
#include "model/design.h"

class QLineEdit;
class QPushButton;

namespace qv::gui {

class RelOriginWindow : public QDialog {
  Q_OBJECT
 public:
  explicit RelOriginWindow(GroupRec& group, QWidget* parent = nullptr);

  QLineEdit* txtX = nullptr;
  QLineEdit* txtY = nullptr;
  QLineEdit* txtZ = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdOK_Click();

 private:
  GroupRec& group_;
};

// The group editor's cmdCoordinate: the dialog on EditGroup's origin.
// Refuses with a beep while a run is active.  True after OK.
bool ShowRelOriginDialog(QWidget* parent);

}  // namespace qv::gui
