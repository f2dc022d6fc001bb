/*
 * Keeps a registry of plot windows keyed by handles from a counter, each bound to a group and plot
 * kind when created, and passes widget work to the optional PlotWindowsUi hooks. A window belongs
 * to its group only while that group's descriptor of its kind still stores its handle.
 * PlotWindowGroup re-checks this on every lookup, and RekeyPlotWindows rebinds or closes windows
 * after groups change. Drawing copies the descriptor's bounds into the window and plots the table
 * up to the replay cursor or the shown count. The mouse handlers share SavedStatusText to show a
 * read-out on the status line and then put the earlier text back.
 */
#include "results/plot_windows.h"

#include <algorithm>
#include <map>
#include <vector>

#include "model/number_format.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "model/surface_data.h"
#include "results/plot_draw.h"
#include "results/result_tables.h"
#include "ui/host.h"

namespace qv {

std::string SavedStatusText;
int16_t CurveMagnetization = 0, CurveGmrChange = 0;
PlotWindowHooks PlotWindowsUi;

namespace {

// Handles map to window state; std::map keeps the pointers FindPlotWindow returns valid until that
// very entry is erased.
std::map<WinHandle, PlotWindowData> windows;
// Starts at 1 so no window gets handle 0; only ResetPlotWindowState sets it back to 1.
WinHandle nextHandle = 1;

// True only when the group exists, kind lies in 0..kNumPlots-1, and that kind's descriptor stores
// exactly this handle; a null group record gives false.
bool Holds(int group, int kind, WinHandle handle) {
  const GroupRec* g = GroupAt(ProbDef, group);
  return g != nullptr && kind >= 0 && kind < kNumPlots &&
         g->Plots[static_cast<size_t>(kind)].PlotWin == handle;
}

// The group whose descriptor of the window's kind holds the handle, or -1:
// the window's own group first (RekeyPlotWindows).
int GroupHolding(const PlotWindowData& w, WinHandle handle) {
  if (Holds(w.BoundGroup, w.BoundKind, handle)) return w.BoundGroup;
  // Otherwise the first group in index order whose same-kind descriptor holds the handle: a window
  // bound to group 2 whose handle now sits in group 1's descriptor yields 1.
  for (int g = 0; g < GroupsHeld(ProbDef); ++g)
    if (Holds(g, w.BoundKind, handle)) return g;
  return -1;
}

const char* kReadoutPicture = "#####0.#";

}  // namespace

namespace {

// The window class of each family.
struct WindowClass {
  const char* name;
  const char* caption;
  int32_t back;
};

// Any family value other than Field and Distance falls to the time class.
const WindowClass& ClassOf(PlotFamily family) {
  static constexpr WindowClass kField{"frmMvH", "M vs H", Rgb(255, 255, 255)};
  static constexpr WindowClass kDistance{"frmDRvH", "DR vs H", Rgb(192, 192, 192)};
  static constexpr WindowClass kTime{"frmMvAz", "M vs Az", Rgb(255, 255, 192)};
  switch (family) {
    case PlotFamily::Field: return kField;
    case PlotFamily::Distance: return kDistance;
    case PlotFamily::Time:
    default: return kTime;
  }
}

}  // namespace

const char* PlotWindowClassName(PlotFamily family) { return ClassOf(family).name; }
const char* PlotWindowDefaultCaption(PlotFamily family) { return ClassOf(family).caption; }
int32_t PlotWindowBackColour(PlotFamily family) { return ClassOf(family).back; }

WinHandle CreatePlotWindow(int16_t group, int16_t kind) {
  const PlotKindInfo& info = KindInfo(kind);
  const WinHandle h = nextHandle++;
  // operator[] default-constructs the state, so Tag and ReadoutText start empty; Created runs
  // after binding, so the hook can already read the caption and key.
  PlotWindowData& w = windows[h];
  w.BoundGroup = group;
  w.BoundKind = kind;
  w.Family = info.family;
  w.Caption = PlotWindowDefaultCaption(info.family);
  if (PlotWindowsUi.Created) PlotWindowsUi.Created(h);
  return h;
}

PlotWindowData* FindPlotWindow(WinHandle handle) {
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : &it->second;
}

bool PlotWindowOpen(WinHandle handle) { return FindPlotWindow(handle) != nullptr; }

bool ClosePlotWindow(WinHandle handle) {
  PlotWindowData* w = FindPlotWindow(handle);
  if (w == nullptr) return false;
  // A read-out still on the status line goes with its window.
  if (!w->ReadoutText.empty() && host().Status() == w->ReadoutText)
    host().ShowReadout(SavedStatusText);
  // Closing runs while the entry still exists, so the widget can still query its state; the erase
  // comes last.
  if (PlotWindowsUi.Closing) PlotWindowsUi.Closing(handle);
  windows.erase(handle);
  return true;
}

void CloseAllPlotWindows() {
  while (!windows.empty()) ClosePlotWindow(windows.begin()->first);
}

int PlotWindowCount() { return static_cast<int>(windows.size()); }

std::string PlotWindowTag(WinHandle handle) {
  const PlotWindowData* w = FindPlotWindow(handle);
  return w ? w->Tag : std::string();
}

void SetPlotWindowTag(WinHandle handle, std::string_view tag) {
  // Unlike the caption setter, a tag change calls no hook.
  if (PlotWindowData* w = FindPlotWindow(handle)) w->Tag = std::string(tag);
}

std::string PlotWindowCaption(WinHandle handle) {
  const PlotWindowData* w = FindPlotWindow(handle);
  return w ? w->Caption : std::string();
}

void SetPlotWindowCaption(WinHandle handle, const std::string& caption) {
  PlotWindowData* w = FindPlotWindow(handle);
  if (w == nullptr) return;
  w->Caption = caption;
  if (PlotWindowsUi.CaptionChanged) PlotWindowsUi.CaptionChanged(handle, caption);
}

void ShowPlotWindow(WinHandle handle) {
  if (PlotWindowOpen(handle) && PlotWindowsUi.Show) PlotWindowsUi.Show(handle);
}

Canvas* PlotWindowCanvas(WinHandle handle) {
  if (!PlotWindowOpen(handle) || !PlotWindowsUi.CanvasOf) return nullptr;
  return PlotWindowsUi.CanvasOf(handle);
}

Canvas* SurfaceCurveCanvas(WinHandle surfaceWindow) {
  // The live-curve picture picCurve of the surface window.
  if (surfaceWindow == kNoWindow || !SurfaceHooks.CurveCanvas) return nullptr;
  return SurfaceHooks.CurveCanvas(surfaceWindow);
}

std::optional<PlotWindowPlace> GetPlotWindowPlace(WinHandle handle) {
  if (!PlotWindowOpen(handle) || !PlotWindowsUi.GetPlace) return std::nullopt;
  return PlotWindowsUi.GetPlace(handle);
}

void SetPlotWindowPlace(WinHandle handle, const PlotWindowPlace& place) {
  if (PlotWindowOpen(handle) && PlotWindowsUi.SetPlace) PlotWindowsUi.SetPlace(handle, place);
}

std::optional<ResultsWindowKey> PlotWindowKey(WinHandle handle) {
  const PlotWindowData* w = FindPlotWindow(handle);
  if (w == nullptr) return std::nullopt;
  // false marks a plot window; SurfaceWindowKey sets it to true for surface windows.
  return ResultsWindowKey{w->BoundGroup, w->BoundKind, false};
}

std::optional<ResultsWindowKey> SurfaceWindowKey(WinHandle surfaceWindow) {
  if (surfaceWindow == kNoWindow) return std::nullopt;
  // Groups are scanned first, then kinds; the first descriptor whose SurfWin matches gives the
  // key.
  for (int g = 0; g < GroupsHeld(ProbDef); ++g)
    for (int k = 0; k < kNumPlots; ++k)
      if (ProbDef.Groups[static_cast<size_t>(g)].Plots[static_cast<size_t>(k)].SurfWin ==
          surfaceWindow)
        return ResultsWindowKey{static_cast<int16_t>(g), static_cast<int16_t>(k), true};
  return std::nullopt;
}

void RekeyPlotWindows() {
  // Orphans are closed only after the loop, because ClosePlotWindow erases from the map being
  // iterated.
  std::vector<WinHandle> orphans;
  for (auto& [h, w] : windows) {
    const int g = GroupHolding(w, h);
    if (g < 0) {
      orphans.push_back(h);
    } else {
      w.BoundGroup = static_cast<int16_t>(g);
    }
  }
  for (WinHandle h : orphans) ClosePlotWindow(h);
}

GroupRec* PlotWindowGroup(WinHandle handle) {
  const PlotWindowData* w = FindPlotWindow(handle);
  // The binding is checked on each call, so a stale binding yields nullptr rather than another
  // group's record.
  if (w == nullptr || !Holds(w->BoundGroup, w->BoundKind, handle)) return nullptr;
  return &ProbDef.Groups[static_cast<size_t>(w->BoundGroup)];
}

Canvas* GroupPlotCanvas(const GroupRec& group, WinHandle handle) {
  // Compares addresses, so only the very record in ProbDef.Groups that the window is bound to
  // matches.
  if (PlotWindowGroup(handle) != &group) return nullptr;
  return PlotWindowCanvas(handle);
}

namespace {

// Points a window shows: the replay cursor while replaying, else the shown count.
int16_t ShownCount(GroupRec& g, PlotFamily family) {
  const FamilySlots s = SlotsOf(g, family);
  // PointCount16 clamps to 0..kMaxTablePoints; a negative count gives 0.
  return PointCount16(ReplayMode != 0 ? s.cursor : s.shown);
}

// Refresh: the window's copy of its descriptor's bounds.
void CopyBounds(PlotWindowData& w, const GroupRec& g) {
  const PlotDesc& d = g.Plots[static_cast<size_t>(w.BoundKind)];
  w.BoundXMin = d.XMin;
  w.BoundYMin = d.YMin;
  w.BoundXMax = d.XMax;
  w.BoundYMax = d.YMax;
}

}  // namespace

int16_t PlotWindowPointCount(WinHandle handle) {
  PlotWindowData* w = FindPlotWindow(handle);
  GroupRec* g = PlotWindowGroup(handle);
  if (w == nullptr || g == nullptr) return 0;
  return ShownCount(*g, w->Family);
}

void RedrawPlotWindow(WinHandle handle) {
  PlotWindowData* w = FindPlotWindow(handle);
  Canvas* c = PlotWindowCanvas(handle);
  if (w == nullptr || c == nullptr) return;
  GroupRec* g = PlotWindowGroup(handle);
  // A window its group no longer holds is cleared to a blank picture rather than keeping an old
  // curve.
  if (g == nullptr) {
    c->Cls();
    c->Refresh();
    return;
  }
  // Bounds are copied before drawing, so a later right-button release publishes the range this
  // curve used.
  CopyBounds(*w, *g);
  const PlotKindInfo& k = KindInfo(w->BoundKind);
  PlotGroupCurve(*g, *c, ShownCount(*g, w->Family), k.xCol, k.yCol, w->BoundXMin, w->BoundYMin,
                 w->BoundXMax, w->BoundYMax, FamilyTableCode(w->Family));
}

void PlotWindowMouseDown(WinHandle handle, int button, double x, double y) {
  PlotWindowData* w = FindPlotWindow(handle);
  if (w == nullptr) return;
  // Bounds are refreshed for any button, before the left-button check, so the selection published
  // on a right-button release is current.
  if (const GroupRec* g = PlotWindowGroup(handle)) CopyBounds(*w, *g);
  if (button != 1) return;
  const std::string current = host().Status();
  // A second press while the read-out shows keeps the text saved first.
  if (w->ReadoutText.empty() || current != w->ReadoutText) SavedStatusText = current;
  w->ReadoutText = w->Caption + ": = " + FormatPicture(y, kReadoutPicture) + " : " +
                   FormatPicture(x, kReadoutPicture);
  host().ShowReadout(w->ReadoutText);
}

bool PlotWindowMouseUp(WinHandle handle, int button) {
  PlotWindowData* w = FindPlotWindow(handle);
  if (w == nullptr) return false;
  if (button == 1) {
    // Restored only while the status still shows this read-out, so text that other code set
    // meanwhile stays.
    if (!w->ReadoutText.empty() && host().Status() == w->ReadoutText)
      host().ShowReadout(SavedStatusText);
    w->ReadoutText.clear();
    return false;
  }
  // Other buttons publish the selection only for a window its group still holds; true tells the
  // caller to pop up the menu.
  if (PlotWindowGroup(handle) == nullptr) return false;
  const PlotKindInfo& k = KindInfo(w->BoundKind);
  CurPlotGroup = w->BoundGroup;
  CurPlotTable = FamilyTableCode(w->Family);
  CurPlotTitle = w->Caption;
  CurPlotXCol = k.xCol;
  CurPlotYCol = k.yCol;
  CurPlotCount = PlotWindowPointCount(handle);
  CurPlotXMin = w->BoundXMin;
  CurPlotYMin = w->BoundYMin;
  CurPlotXMax = w->BoundXMax;
  CurPlotYMax = w->BoundYMax;
  return true;
}

// The handle is unused: every window is refused while RunState is not kIdle.
bool PlotWindowMayClose(WinHandle) {
  if (RunState != kIdle) {
    host().Beep();
    return false;
  }
  return true;
}

void ResetPlotWindowState() {
  // Clears the map directly, so no Closing hook or status restore runs; the hooks themselves are
  // cleared below.
  windows.clear();
  nextHandle = 1;
  SavedStatusText.clear();
  CurveMagnetization = CurveGmrChange = 0;
  PlotWindowsUi = {};
  ForgetUserPlaces();
}

}  // namespace qv
