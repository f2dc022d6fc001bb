// The program's main window frmMain: the multiple-document frame holding
// every other window, its menus with their check marks, the hidden pop-up
// menus of the plot and surface windows, the animation tool bar and the
// close logic.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "gui/app/file_commands.h"
#include "gui/platform/buttons_3d.h"
#include "gui/platform/window_fit.h"
#include "ui/hook.h"

class QAction;
class QListWidget;
class QMdiArea;

class QMenu;

namespace qv::gui {

inline constexpr const char* kMainCaption = "Quorvane Beta Version 2.0j";

class CloseKey;
class EditorWindows;
class LayerDisplay;
class WindowStacking;
class ScrollRangeOfShownWindows;
class QtHost;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The menu item (or pop-up command) with the given control name, e.g.
  // "mnuSave", "ArrowFlag", "mnuPSCurvePrint"; nullptr when there is none.
  QAction* action(const QString& name) const;
  // The menus by their captions' names: "DataPlot", "PSSurface", "PSCurve"
  // are the hidden pop-ups; "mnuWindow" lists the child windows.
  QMenu* menu(const QString& name) const;
  QMdiArea* mdiArea() const { return mdi_; }
  LayerDisplay* deviceWindow() const { return device_; }
  FileCommands& files() { return files_; }
  // The animation tool bar picRecCntrls and its buttons.
  QWidget* picRecCntrls = nullptr;
  PushButton3D *SScmdCancel = nullptr, *SScmdRecord = nullptr, *SScmdFowardPlay = nullptr,
               *SScmdBackPlay = nullptr, *SScmdPause = nullptr, *SScmdAutoMan = nullptr;
  // The problem window frmProbDef's sub-window and group list, and the
  // editors' windows.
  QMdiSubWindow* problemWindow() const;
  QListWidget* lstDeviceGroups = nullptr;
  EditorWindows& editors() { return *editors_; }

  // Makes the host's dialogs children of this window and its status label
  // the device window's txtStatus.
  void BindHost(QtHost& host);

  // Shows the File menu's "&Save" and "S&ave As" state, the design-file
  // core's SaveMenuEnabled and SaveAsMenuEnabled (set by qv::SetSaveMenus).
  void UpdateFileMenu();
  // Sets the overlay items' check marks from Checks.
  void UpdateCheckMarks();
  // SyncShowMenus: the check marks from the stored overlay switches.
  void SyncShowMenus();
  // True once a close was accepted (the program ends).
  bool programEnded() const { return ended_; }

  // Menu commands (also reached through the actions).
  void mnuprintsetup_Click();
  void mnuprint_Click();
  void mnuexit_Click();
  void mnuDispProbWin_Click();
  void OverlayClick(const QString& name);
  void MatTypeFlag_Click();
  void SpSvCalcRes_Click();
  void mnuCalcPreferences_Click();
  void mnucascade_Click();
  void mnutile_Click();
  void mnucontents_Click();
  void mnuabout_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Restored from maximised: fitted on the screen as the window manager
  // puts it back.
  void changeEvent(QEvent* event) override;
  // No menu of tool bars: a right click on the device drawing or on the
  // tool bar offered "picRecCntrls", whose click hid the animation tool
  // bar (Record, Cancel, the replay buttons) with no command to bring it
  // back.
  QMenu* createPopupMenu() override { return nullptr; }

 private:
  void BuildMenus();
  void BuildToolbar();
  void BindRunControls();
  void BindReplay();
  void RefreshWindowMenu();
  // The animation buttons in the run control's AnimButton order: Cancel,
  // Record, forward play, back play, Pause.
  std::array<PushButton3D*, 5> AnimButtons() const {
    return {SScmdCancel, SScmdRecord, SScmdFowardPlay, SScmdBackPlay, SScmdPause};
  }
  void MDIForm_Load();
  QAction* Add(QMenu* menu, const char* name, const char* caption, bool enabled = true,
               const QKeySequence& key = QKeySequence());

  QMdiArea* mdi_ = nullptr;
  // The area's application-wide event filters, destroyed before the area.
  std::unique_ptr<WindowStacking> stacking_;
  std::unique_ptr<ScrollRangeOfShownWindows> scrollRange_;
  std::unique_ptr<CloseKey> closeKey_;
  // Every dialog fitted on its screen when shown.
  std::unique_ptr<DialogsOnScreen> dialogsOnScreen_;
  LayerDisplay* device_ = nullptr;
  std::unique_ptr<EditorWindows> editors_;
  QMenu* windowMenu_ = nullptr;
  std::vector<QAction*> windowListActions_;
  FileCommands files_;
  bool ended_ = false;
  QtHost* boundHost_ = nullptr;
  // The calculation preferences entry of Links(), with the window it opens on.
  struct PreferencesEntry {
    MainWindow* owner;
    void operator()() const;
  };
  HookBindings hooks_;  // the core's links to this window, cleared when it goes
  // The menu items this window switches itself (action() finds any by name).
  QAction *mnuSave_ = nullptr, *mnuSaveAs_ = nullptr, *mnuPrint_ = nullptr, *SpSvCalcRes_ = nullptr;
  std::array<QAction*, 5> overlays_{};  // ArrowFlag ... CoAxFlag
};

}  // namespace qv::gui
