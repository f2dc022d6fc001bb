// The data of a parametric run's surface: for every scan (one run at one
// value of the swept parameter) a list of points (x, y, z).  x is the result
// table's x value, y the swept parameter's value of that scan, z the plotted
// quantity.  Scans and points are counted from 1; counts are 16-bit.
//
// SurfaceData is the data half of a surface window's surface control: the
// parametric driver and the design-file reader fill it, the design-file
// writer and the surface data file read it, and the surface window renders
// it.  A SurfaceWindowData adds the texts of its window; the registry below
// hands out the opaque handles kept in PlotDesc.SurfWin.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/design.h"
#include "model/surface_view.h"
#include "ui/canvas.h"

namespace qv {

struct SurfacePoint {
  float x = 0, y = 0, z = 0;
  bool operator==(const SurfacePoint&) const = default;
};

class SurfaceData {
 public:
  static constexpr int16_t kMaxPoints = 32767;  // points per scan (16-bit indexes)
  static constexpr int16_t kGridDivisions = 10;  // grid divisions of every axis (at least 1)

  // Drops every scan; CurrentScan becomes 1.
  void ClearData();
  // The coordinate value a new point starts with.
  float DefaultValue = 0;

  // Number of scans.  Setting it keeps the scans that remain and adds empty
  // ones; a negative count is taken as 0.
  int16_t NumScans() const { return static_cast<int16_t>(scans_.size()); }
  void SetNumScans(int16_t count);

  // The scan that AddPoint and the x, y, z setters address (from 1).  A scan
  // beyond NumScans is added (with the empty scans before it) when a point
  // is added to it; 0 or negative selects nothing (AddPoint then does
  // nothing).
  int16_t CurrentScan() const { return current_; }
  void SetCurrentScan(int16_t scan) { current_ = scan; }

  // Appends a point (all coordinates DefaultValue) to the current scan and
  // returns its index, or 0 when there is no current scan or the scan is full.
  int16_t AddPoint();
  // Coordinates of point i (from 1) of the current scan.  Setting an index
  // outside the scan does nothing; reading one gives DefaultValue.
  void SetX(int16_t i, float v) { Set(i, 0, v); }
  void SetY(int16_t i, float v) { Set(i, 1, v); }
  void SetZ(int16_t i, float v) { Set(i, 2, v); }
  float X(int16_t i) const { return Get(i, 0); }
  float Y(int16_t i) const { return Get(i, 1); }
  float Z(int16_t i) const { return Get(i, 2); }

  // Asks the view to redraw: counts the refreshes and tells OnRefresh.
  void Refresh();
  int32_t RefreshCount() const { return refreshes_; }
  std::function<void()> OnRefresh;  // set by the surface window; may be empty

  // The points of scan `scan` (from 1): returns their count and fills
  // `points` with them (index 0 = point 1).  An absent scan gives 0 points.
  int16_t GetScanData(int16_t scan, std::vector<SurfacePoint>& points) const;
  // Direct read access; an absent scan gives an empty list.
  const std::vector<SurfacePoint>& Scan(int16_t scan) const;
  // Total number of points over all scans.
  int32_t TotalPoints() const;

  // Axis bounds over every point of every scan; all 0 without points.  An
  // axis whose points all share one value gets bounds value - 1 .. value + 1
  // so that the grid never divides by zero.
  struct Bounds {
    std::array<float, 3> lo{};  // x, y, z
    std::array<float, 3> hi{};
  };
  Bounds AxisBounds() const;
  int16_t GridDivisions() const { return kGridDivisions; }

  bool operator==(const SurfaceData& o) const {
    return scans_ == o.scans_ && current_ == o.current_ && DefaultValue == o.DefaultValue;
  }

 private:
  std::vector<SurfacePoint>* CurrentPoints();
  const std::vector<SurfacePoint>* CurrentPoints() const;
  void Set(int16_t i, int coord, float v);
  float Get(int16_t i, int coord) const;

  std::vector<std::vector<SurfacePoint>> scans_;  // scan s at index s - 1
  int16_t current_ = 1;
  int32_t refreshes_ = 0;
};

// The headless state of one surface window: its caption, the public axis
// labels, the label texts the design-file reader and the plot set-up fill,
// and its surface data.
struct SurfaceWindowData {
  std::string Caption;
  std::string xLabel, yLabel, zLabel;
  std::string TotScansText;    // lblTotScans
  std::string CurrentScanText; // lblCurrentScan
  std::string ParamNameText;   // lblParamName
  std::string ParamUnitsText;  // lblParamUnits
  std::string ParamValueText;  // txtParamValue
  SurfaceData Surface;
  SurfaceControlState Control;  // TorvSurface1's view, cut and flags
  TraceGraphState Graph;        // SimpleGraph1
  SurfaceFormState Form;        // the window's own controls
};

// The surface windows that exist, by handle.  The GUI attaches a window to
// each through the hooks; the core creates, fills and closes them.
struct SurfaceWindowHooks {
  std::function<void(WinHandle)> Created;  // a new surface window: show it
  std::function<void(WinHandle)> Closing;  // it is about to be destroyed
  // Its texts, control states or drawing changed: show them again.
  std::function<void(WinHandle)> Changed;
  // The live-curve picture picCurve of the window (nullptr: none).
  std::function<Canvas*(WinHandle)> CurveCanvas;
};
extern SurfaceWindowHooks SurfaceHooks;

// Creates an empty surface window and returns its handle (never 0).
WinHandle CreateSurfaceWindow();
// The window of a handle, or nullptr when there is none.
SurfaceWindowData* FindSurfaceWindow(WinHandle handle);
// Destroys the window of a handle (nothing for 0 or an unknown handle).
void CloseSurfaceWindow(WinHandle handle);
// Destroys every surface window.
void CloseAllSurfaceWindows();
// PSUnloadSurfaces: closes the 17 surface windows (PlotDesc.SurfWin) of
// every group, passing over windows never created or already closed, and
// clears the slots and CurSurfaceForm; a surface window that no slot names
// any more is closed too.  Called at the start of every run and by New and
// Open.
void PSUnloadSurfaces();
// Number of surface windows that exist.
int SurfaceWindowCount();

}  // namespace qv
