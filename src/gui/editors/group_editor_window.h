// The device-group editor Film ("Device Group Editor"): title, element
// list with Add, Delete, Edit, Insert and Clone, circuit type, common
// current, and the motion, data-output and origin dialogs.  A modeless
// child window on the working copy EditGroup; its logic is the core's
// group session (editors/group_session.h).
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "gui/editors/editor_sub_window.h"

class QComboBox;
class QFocusEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QPushButton;

namespace qv::gui {

class GroupEditorWindow : public EditorWindow {
  Q_OBJECT
 public:
  explicit GroupEditorWindow(QWidget* parent = nullptr);

  void Attach(QMdiArea* area);
  // Shows the open session (placed at the top, centred).
  void ShowSession();
  // Renders the session; hides the window when the session has ended.
  void Refresh();
  // Opens the element editor for the mode just set.
  void SetOnShowElementEditor(std::function<void()> f) { showElementEditor_ = std::move(f); }
  // The dialogs of other parts (motion legs, data output, origin).
  void SetOnMotionSpecs(std::function<void()> f) { motionSpecs_ = std::move(f); }
  void SetOnDataOutput(std::function<void()> f) { dataOutput_ = std::move(f); }
  void SetOnCoordinate(std::function<void()> f) { coordinate_ = std::move(f); }
  // Called when the window hides as its session ends.
  void SetOnClosed(std::function<void()> f) { closed_ = std::move(f); }

  QLabel* txtTitle = nullptr;
  QLineEdit* tbTitle = nullptr;
  QLabel* Label1 = nullptr;
  QListWidget* LayerBox = nullptr;
  QPushButton *AddButton = nullptr, *DeleteButton = nullptr, *EditButton = nullptr,
              *InsertButton = nullptr, *cmdClone = nullptr, *cmdOK = nullptr,
              *CancelButton = nullptr, *cmdMotionSpecs = nullptr, *cmdDataOutput = nullptr,
              *cmdCoordinate = nullptr, *HelpButton = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* cboElecCircuitType = nullptr;
  QLabel* txtCommonCurrent = nullptr;
  QLineEdit* tbCommonCurrent = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ElementCommand(bool (*command)());
  // Commits the title and a changed common current; false (focus in the
  // box) when the current is not a number.
  bool CommitBoxes();
  // Whether the focus-out event leaves the common-current box for a
  // control that has it checked: not for another window or a pop-up
  // (LeavesBox), nor for Cancel or the window's frame.
  bool LeavesTowardsCheck(const QFocusEvent& event) const;
  void CloseRequested();

  std::function<void()> showElementEditor_, motionSpecs_, dataOutput_, coordinate_, closed_;
};

}  // namespace qv::gui
