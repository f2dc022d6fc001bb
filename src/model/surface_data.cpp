/*
 * Implements the surface point store and the registry of surface windows. SurfaceData holds one
 * point vector per scan, indexed from 1, and current_ picks the scan that AddPoint and the
 * coordinate setters address. An out-of-range index is ignored on writes and gives DefaultValue on
 * reads. The registry owns each SurfaceWindowData through a unique_ptr in a map keyed by an
 * increasing handle. It calls the GUI hooks after a window is created and before one is destroyed.
 */
#include "model/surface_data.h"

#include <algorithm>
#include <map>
#include <memory>

#include "model/program_state.h"

namespace qv {

void SurfaceData::ClearData() {
  scans_.clear();
  current_ = 1;
}

void SurfaceData::SetNumScans(int16_t count) {
  // A negative count maps to 0, so a negative int16 never reaches resize as a huge size_t.
  scans_.resize(count < 0 ? 0 : static_cast<size_t>(count));
}

std::vector<SurfacePoint>* SurfaceData::CurrentPoints() {
  // A current_ of 0, a negative value or one past the last scan gives nullptr, so Set does nothing
  // and Get returns DefaultValue.
  if (current_ < 1 || static_cast<size_t>(current_) > scans_.size()) return nullptr;
  return &scans_[static_cast<size_t>(current_) - 1];
}

const std::vector<SurfacePoint>* SurfaceData::CurrentPoints() const {
  if (current_ < 1 || static_cast<size_t>(current_) > scans_.size()) return nullptr;
  return &scans_[static_cast<size_t>(current_) - 1];
}

int16_t SurfaceData::AddPoint() {
  if (current_ < 1) return 0;
  // Grows the scan list to reach the current scan. For example, current_ 3 with 1 scan adds two
  // empty scans, and the point goes into the third.
  if (static_cast<size_t>(current_) > scans_.size()) scans_.resize(static_cast<size_t>(current_));
  auto& points = scans_[static_cast<size_t>(current_) - 1];
  // The cap keeps every point index within int16 range, so the returned size cannot overflow.
  if (points.size() >= static_cast<size_t>(kMaxPoints)) return 0;
  points.push_back({DefaultValue, DefaultValue, DefaultValue});
  return static_cast<int16_t>(points.size());
}

void SurfaceData::Set(int16_t i, int coord, float v) {
  auto* points = CurrentPoints();
  if (!points || i < 1 || static_cast<size_t>(i) > points->size()) return;
  SurfacePoint& p = (*points)[static_cast<size_t>(i) - 1];
  (coord == 0 ? p.x : coord == 1 ? p.y : p.z) = v;
}

float SurfaceData::Get(int16_t i, int coord) const {
  const auto* points = CurrentPoints();
  if (!points || i < 1 || static_cast<size_t>(i) > points->size()) return DefaultValue;
  const SurfacePoint& p = (*points)[static_cast<size_t>(i) - 1];
  return coord == 0 ? p.x : coord == 1 ? p.y : p.z;
}

void SurfaceData::Refresh() {
  ++refreshes_;
  if (OnRefresh) OnRefresh();
}

const std::vector<SurfacePoint>& SurfaceData::Scan(int16_t scan) const {
  // A static empty vector lets an absent scan still return a valid reference.
  static const std::vector<SurfacePoint> kNone;
  if (scan < 1 || static_cast<size_t>(scan) > scans_.size()) return kNone;
  return scans_[static_cast<size_t>(scan) - 1];
}

int16_t SurfaceData::GetScanData(int16_t scan, std::vector<SurfacePoint>& points) const {
  points = Scan(scan);
  return static_cast<int16_t>(points.size());
}

int32_t SurfaceData::TotalPoints() const {
  int32_t n = 0;
  for (const auto& s : scans_) n += static_cast<int32_t>(s.size());
  return n;
}

SurfaceData::Bounds SurfaceData::AxisBounds() const {
  Bounds b;
  bool any = false;
  for (const auto& s : scans_) {
    for (const auto& p : s) {
      const float c[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) {
        // While no point has been seen, the first point seeds both bounds on every axis.
        if (!any || c[k] < b.lo[k]) b.lo[k] = c[k];
        if (!any || c[k] > b.hi[k]) b.hi[k] = c[k];
      }
      any = true;
    }
  }
  if (any) {
    for (int k = 0; k < 3; ++k) {
      // A flat axis, for example every x equal to 5, is widened to 4..6 so the grid's span is
      // never zero.
      if (!(b.hi[k] > b.lo[k])) {
        b.lo[k] -= 1;
        b.hi[k] += 1;
      }
    }
  }
  return b;
}

// ---- Registry ----------------------------------------------------------------

SurfaceWindowHooks SurfaceHooks;

namespace {
std::map<WinHandle, std::unique_ptr<SurfaceWindowData>>& Registry() {
  static std::map<WinHandle, std::unique_ptr<SurfaceWindowData>> windows;
  return windows;
}
// Handles start at 1, so 0 is never handed out.
WinHandle nextHandle = 1;
}  // namespace

WinHandle CreateSurfaceWindow() {
  WinHandle h = nextHandle++;
  // If the counter reaches 0 or below, it starts again at 1, keeping every handle positive.
  if (nextHandle <= 0) nextHandle = 1;
  Registry()[h] = std::make_unique<SurfaceWindowData>();
  if (SurfaceHooks.Created) SurfaceHooks.Created(h);
  return h;
}

SurfaceWindowData* FindSurfaceWindow(WinHandle handle) {
  auto it = Registry().find(handle);
  return it == Registry().end() ? nullptr : it->second.get();
}

void CloseSurfaceWindow(WinHandle handle) {
  auto it = Registry().find(handle);
  if (it == Registry().end()) return;
  // The hook runs while the window data still exists, so the GUI can read it before it is freed.
  if (SurfaceHooks.Closing) SurfaceHooks.Closing(handle);
  Registry().erase(handle);
}

void CloseAllSurfaceWindows() {
  std::vector<WinHandle> handles;
  // The handles are copied first because CloseSurfaceWindow erases map entries, which would
  // invalidate a live iterator.
  for (const auto& [h, w] : Registry()) handles.push_back(h);
  for (WinHandle h : handles) CloseSurfaceWindow(h);
}

void PSUnloadSurfaces() {
  for (GroupRec& g : ProbDef.Groups) {
    for (PlotDesc& p : g.Plots) {
      // An unknown or kNoWindow handle is passed over by CloseSurfaceWindow, so slots never filled
      // or already closed need no check.
      CloseSurfaceWindow(p.SurfWin);
      p.SurfWin = kNoWindow;
    }
  }
  // This final sweep closes windows that no group's slot names any more.
  CloseAllSurfaceWindows();
  CurSurfaceForm = kNoWindow;
}

int SurfaceWindowCount() { return static_cast<int>(Registry().size()); }

}  // namespace qv
