// Program-wide values of the device definition editors and the calls from
// the editors' logic into their windows and the other windows they touch
// (device window, main window).  Each hook does nothing until the GUI (or a
// test) sets it (ui/hook.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/element.h"
#include "model/run_settings.h"
#include "ui/hook.h"

namespace qv {

// -1 after an element store, an element delete or a group clone; the group
// editor's OK reads it, the problem's Accept clears it.
extern int16_t GroupStructureChanged;
// -1 when the group editor may be unloaded; 0 after its close question was
// refused.
extern int16_t GroupEditorMayClose;
// The element editor's mode flags (-1 selects the mode).
extern int16_t AddingElement;
extern int16_t InsertingElement;
extern int16_t EditingElement;
extern int16_t CloneElementPending;
// 1 while the element editor window is open, else 0.
extern int16_t ElementEditorOpen;
// Working coupling lists of the element being edited, counted from 1.
extern std::vector<XCouplingRec> EditXCouplings;
extern std::vector<GCouplingRec> EditGCouplings;
// Results of the coupling-partner pick dialogs: -1, or the element index.
extern int16_t PickedXPartner;
extern int16_t PickedGPartner;
// Set by the dynamic properties' overlap box; the element editor clears it
// when it opens.
extern int16_t OverlapCancelled;
// Presentation of the element being edited (0x00BBGGRR; arrows per side).
extern int32_t OutlineColor;
extern int32_t ArrowColor;
extern int16_t ArrowDensity;
// The remembered states of the replay buttons, FwdEnabled and BackEnabled,
// are with the recording counters in model/run_settings.h.

// Whether the group editor's load has given GroupTitleText its first text
// since start-up.  (Whether the device view's scales were set is
// View.ScalesSet.)
extern bool GroupTitleTextSet;

// Calls from the editors into windows.
struct EditorWindowHooks {
  // Device window.
  Hook<void()> ClearDevicePicture;
  // Shows the device window and gives it the focus; placeFirst: it was not
  // visible and is moved into place first.
  Hook<void(bool placeFirst)> ShowDeviceWindow;
  std::function<bool()> DeviceWindowVisible;
  Hook<void()> SelectFrontViewButton;  // border on ZXView_Front, "Z-X Front View"
  Hook<void(const std::string&)> SetDeviceCaption;
  Hook<void(const std::string&)> SetScaleCaption;  // txtScale
  Hook<void(const std::string&)> SetCalcLabel;     // lblCalc
  Hook<void()> DrawAndZoomOut;  // DrawDevice in ViewDir, then the zoom-out command
  // The magnitude labels: kA/m shown in S.I. (cgsUnits 0), Oe in C.G.S.
  Hook<void(int16_t cgsUnits)> ShowMagnitudeLabels;
  // After a unit switch, factor the one the field values took (OePerKAm or
  // KAmPerOe): the field-scale box multiplied by it (its leading number, 0
  // when none) and the magnitude read-out showing the converted working
  // magnitude FieldMag; the unit switch then re-applies the scale and
  // redraws the field views.
  Hook<void(double factor)> RescaleFieldDisplays;
  // Main window.
  Hook<void(bool save, bool saveAs)> SetSaveMenus;
  Hook<void(bool on)> SetSaveAsMenu;
  // Forward and Back from FwdEnabled / BackEnabled, Cancel enabled.
  Hook<void()> EnableReplayButtons;
  Hook<void()> SyncShowMenus;
  // Problem window: its list, description and method list from the design.
  Hook<void()> RefreshProblemWindow;
};

extern EditorWindowHooks EditorHooks;

// Puts every value above back to its program-start value (the hooks stay).
void ResetEditorState();

}  // namespace qv
