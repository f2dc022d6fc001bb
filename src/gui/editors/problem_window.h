// The problem-definition window frmProbDef ("Problem Definition..."): the
// description, the device-group list with New, Edit, Delete and Clone, the
// unit system, the calculation method and the shields.  It lives for the
// whole program inside its MDI sub-window: Close hides it, F7 shows it
// again.  Its logic is the core's (editors/problem_window.h); the window
// renders the design under signal blockers and forwards its events.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "gui/editors/editor_sub_window.h"
#include "gui/platform/buttons_3d.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QRadioButton;

namespace qv::gui {

class ProbDefWindow : public EditorWindow {
  Q_OBJECT
 public:
  explicit ProbDefWindow(QWidget* parent = nullptr);

  // Puts the window into the MDI area, hidden until shown.
  void Attach(QMdiArea* area);
  // Shows the window (its load runs the first time) and brings it forward.
  void ShowWindow();
  // ResetProbDef with the window loaded: the load's reset the first time,
  // a reset after that; the group list is filled again with no entry
  // selected.
  void EnsureLoaded();
  // The list, description, method and unit option from the design.
  void Refresh();
  // Checks the unit option of index, running the unit switch.
  void SelectUnitOption(int16_t index);
  // The run control's lock: the method list and the unit frame disabled for
  // the duration of a run.
  void LockProblemWindow(bool locked);
  // The group editor's lock (TurnOffFrmProbDef / TurnOnFrmProbDef).
  void SetEditorLock(bool locked);
  // Called with true when the group editor session opens.
  void SetOnGroupEditorOpened(std::function<void()> f) { groupEditorOpened_ = std::move(f); }
  void SetOnEditShields(std::function<void()> f) { editShields_ = std::move(f); }

  void SScmdNew_Click();
  void SScmdEdit_Click();
  void SScmdDelete_Click();
  void SScmdClone_Click();
  void SScmdSave_Click();
  void SScmdClose_Click();
  void SScmdAccept_Click();
  void SScmdEditShields_Click();
  void lstDeviceGroups_DblClick();
  // The device window's double click on element `element` of group
  // `group`: that group selected and edited, with the element selected in
  // the group editor when it exists (-1 selects none).  Returns the number
  // of entries in the group editor's element list when the editor is now
  // open in Edit mode on `group`, else -1.
  int EditGroupAt(int group, int element);

  QLabel* lblDesc = nullptr;
  QLineEdit* txtDesc = nullptr;
  QLabel* lblDeviceGroups = nullptr;
  QListWidget* lstDeviceGroups = nullptr;
  PushButton3D *SScmdNew = nullptr, *SScmdEdit = nullptr, *SScmdDelete = nullptr,
               *SScmdClone = nullptr, *SScmdSave = nullptr, *SScmdClose = nullptr,
               *SScmdAccept = nullptr, *SScmdEditShields = nullptr;
  QGroupBox* fraMagUnits = nullptr;
  QRadioButton* optMagUnits[2] = {nullptr, nullptr};
  QLabel* lblCalcMethod = nullptr;
  QComboBox* cboCalcMethod = nullptr;
  QLabel* txtTopShieldSelect = nullptr;
  QLabel* txtBottomShieldSelect = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormLoad();
  void ApplyLocks();
  int Selected() const;
  void OpenedGroupEditor(bool opened);

  bool loaded_ = false;
  bool editorLocked_ = false;
  bool runLocked_ = false;
  std::function<void()> groupEditorOpened_;
  std::function<void()> editShields_;
};

}  // namespace qv::gui
