// The "Shields Editor" dialog (frmShieldsEditor), modal, behind the
// problem window's "Edit &Shields..." button: whether a magnetic shield
// lies above and below the device, and at what distance (nm).
#pragma once

#include <QDialog>

#include "editors/shields_editor.h"
#include "gui/platform/box_leaving.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::gui {

class ShieldsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ShieldsWindow(QWidget* parent = nullptr);

  QGroupBox* frameTop = nullptr;
  QCheckBox* cbIncludeTop = nullptr;
  QLabel* txtTopShieldDist = nullptr;  // the label "Distance above device (nm):"
  QLineEdit* tbTopShieldDist = nullptr;
  QGroupBox* frameBottom = nullptr;
  QCheckBox* cbIncludeBottom = nullptr;
  QLabel* txtBottomShieldDist = nullptr;
  QLineEdit* tbBottomShieldDist = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  void btnOK_Click();
  void reject() override;

 private:
  void IncludeClicked(ShieldSide side, bool checked);
  // The leave rule of a distance box; false (after the beep) when its text
  // is not a number.
  bool Leave(QLineEdit* box);
  ShieldsForm Read() const;

  ShieldsForm form_;
  BoxLeaving* leaving_ = nullptr;  // commits the focused box before OK
};

// The problem window's SScmdEditShields: runs the dialog.  Refuses with a
// beep while a run is active.  True after OK; the caller then shows its
// notices txtTopShieldSelect / txtBottomShieldSelect exactly when
// TopShieldNoticeShown() / BottomShieldNoticeShown() (editors/shields_editor.h).
bool ShowShieldsEditorDialog(QWidget* parent);

}  // namespace qv::gui
