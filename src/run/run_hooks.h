// What the run control calls in the layers above it (the device window's
// drawing, field views and read-outs, the run buttons, the main window's
// menus and animation buttons, the problem window), and the states it has
// given those controls.
//
// The run layer sits under the view, yet its drivers redraw the device and
// the field views at every point and lock the interface around a run: they
// do it through RunUi.  Every hook does nothing until the view or the GUI
// binds it (ui/hook.h), so the drivers call the drawing hooks directly.
// Each setter below records the state in RunControls first, so a headless
// run (tests, bench) can be checked without any window, and a window bound
// later can show the states at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/hook.h"

namespace qv {

// The main window's animation tool-bar buttons that the run control
// switches.
enum class AnimButton { Cancel, Record, ForwardPlay, BackPlay, Pause };

struct RunUiHooks {
  // DrawDevice() of the view: the device picture in ViewDir, printing off.
  Hook<void()> DrawDevice;
  // The three field views, redrawn from the working field (pumps once).
  Hook<void()> DrawAzimNew;
  // The magnitude and angle read-outs from the working field (pumps once).
  Hook<void()> DispParam;
  // The run-method read-out.
  Hook<void()> DispMethod;
  // The device window takes the focus (Loop start); the focus moves to its
  // tool bar (run start).
  Hook<void()> FocusDeviceWindow;
  Hook<void()> FocusToolbar;

  // Device-window controls.
  Hook<void(std::string_view caption)> SetApplyCaption;
  Hook<void(bool enabled)> SetApplyEnabled;
  Hook<void(std::string_view caption)> SetPauseCaption;
  Hook<void(bool enabled)> SetPauseEnabled;
  Hook<void(bool enabled)> SetModifyEnabled;
  Hook<void(bool enabled)> SetShowMotionEnabled;
  // The field views PerView, AzimView, XYView and the box FieldScale.
  Hook<void(bool enabled)> SetFieldControlsEnabled;
  // The device window's mouse pointer: hourglass while busy, else arrow.
  Hook<void(bool busy)> SetBusyCursor;
  // The Show Motion button shows ShowMotionState (pressed while 1 or -1).
  Hook<void()> ShowMotionChanged;

  // The problem window's calculation-method list and unit frame, locked
  // while a run is active.
  Hook<void(bool locked)> LockProblemWindow;

  // Main-window menu items: "&Save" and "S&ave As" together, and "&Save
  // Calculation results...".
  Hook<void(bool enabled)> SetSaveMenusEnabled;
  Hook<void(bool enabled)> SetSaveCalcResEnabled;
  // Main-window animation buttons, and the Record button's caption.
  Hook<void(AnimButton button, bool enabled)> SetAnimButtonEnabled;
  Hook<void(std::string_view caption)> SetRecordCaption;

  // The simulation settings dialog, modal.
  Hook<void()> ShowSimulations;
};

extern RunUiHooks RunUi;

// The states the run control last gave the controls above.
struct RunControlState {
  std::string applyCaption = "&Apply";
  bool applyEnabled = true;
  std::string pauseCaption = "&Pause";
  bool pauseEnabled = false;
  bool modifyEnabled = true;
  bool showMotionEnabled = true;
  bool fieldControlsEnabled = true;
  bool busyCursor = false;
  bool problemWindowLocked = false;
  bool saveMenusEnabled = false;
  bool saveCalcResEnabled = false;
  bool recordEnabled = false;
  std::string recordCaption = "&Record";
  bool replayCancelEnabled = false;
  bool forwardPlayEnabled = false;
  bool backPlayEnabled = false;
  bool animPauseEnabled = false;
};

extern RunControlState RunControls;

// Setters: record the state, then call the hook.
void SetApplyCaption(std::string_view caption);
void SetApplyEnabled(bool enabled);
void SetPauseCaption(std::string_view caption);
void SetPauseEnabled(bool enabled);
void SetModifyEnabled(bool enabled);
void SetShowMotionEnabled(bool enabled);
void SetFieldControlsEnabled(bool enabled);
void SetBusyCursor(bool busy);
void LockProblemWindow(bool locked);
void SetSaveMenusEnabled(bool enabled);
void SetSaveCalcResEnabled(bool enabled);
void SetAnimButtonEnabled(AnimButton button, bool enabled);
void SetRecordCaption(std::string_view caption);

// Puts the hooks back to unbound and the control states to their start
// values.
void ResetRunUi();

}  // namespace qv
