/*
 * Works out, in pixels of the MDI area's viewport, which rectangles a results window should avoid
 * and where it goes. The three functions ending in InArea read a child widget's position inside
 * its sub-window and add the sub-window's top-left corner. ClearOfResults sorts the resulting
 * rectangles into the three tiers of KeptClear. NewResultsWindowPlace first uses a place the user
 * kept for the window's key; otherwise it fills a NewWindowRequest for PlaceNewWindow.
 * PlaceShownWindow passes the wanted rectangle and the sub-window's least size to PlaceClearOf.
 */
#include "gui/results/window_placing.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <algorithm>

#include "gui/editors/problem_window.h"
#include "gui/results/sub_window_table.h"
#include "gui/view/device_window.h"
#include "model/model_ops.h"
#include "model/program_state.h"
#include "model/run_settings.h"
#include "results/plot_windows.h"

namespace qv::gui {

std::vector<AreaRect> DeviceControlsInArea(const LayerDisplay& device) {
  const QMdiSubWindow* sub = device.subWindow();
  if (sub == nullptr || !sub->isVisible() || sub->isMinimized()) return {};
  std::vector<AreaRect> out;
  const QPoint origin = sub->geometry().topLeft();  // in the viewport
  if (const QWidget* bar = device.Toolbar1) {
    // The rectangle runs from the sub-window's top, title bar included, down to the tool bar's
    // foot. Its height is therefore barBottom.y(), which is measured from the sub-window's top.
    // Example: a sub-window at (100,40) with the bar's foot at y=60 gives (100,40,width,60).
    const QPoint barBottom = bar->mapTo(sub, QPoint(0, bar->height()));
    out.push_back({origin.x(), origin.y(), sub->width(), barBottom.y()});
  }
  if (const QWidget* frame = device.ViewFrame) {
    // mapTo gives the frame's place within the sub-window; adding origin turns it into viewport
    // pixels.
    const QPoint at = frame->mapTo(sub, QPoint(0, 0)) + origin;
    out.push_back({at.x(), at.y(), frame->width(), frame->height()});
  }
  return out;
}

std::vector<AreaRect> DeviceDrawingInArea(const LayerDisplay& device) {
  const QMdiSubWindow* sub = device.subWindow();
  const QWidget* pic = device.Layerpic;
  if (sub == nullptr || pic == nullptr || !sub->isVisible() || sub->isMinimized()) return {};
  const QPoint at = pic->mapTo(sub, QPoint(0, 0)) + sub->geometry().topLeft();
  return {{at.x(), at.y(), pic->width(), pic->height()}};
}

std::vector<AreaRect> ProblemButtonsInArea(const ProbDefWindow& problem) {
  const QMdiSubWindow* sub = problem.subWindow();
  if (sub == nullptr || !sub->isVisible() || sub->isMinimized()) return {};
  const QPoint origin = sub->geometry().topLeft();
  auto inArea = [&](const QWidget* w) {
    return QRect(w->mapTo(sub, QPoint(0, 0)) + origin, w->size());
  };
  // Each band from its leftmost control to the window's right edge.
  using Controls = std::vector<const QWidget*>;
  const Controls column = {problem.SScmdNew,  problem.SScmdEdit,  problem.SScmdDelete,
                           problem.SScmdClone, problem.SScmdSave, problem.SScmdClose,
                           problem.SScmdAccept};
  // SScmdAccept is also in column, so it counts toward both bands.
  const Controls below = {problem.fraMagUnits,      problem.lblCalcMethod,
                          problem.cboCalcMethod,    problem.SScmdAccept,
                          problem.SScmdEditShields, problem.txtTopShieldSelect,
                          problem.txtBottomShieldSelect};
  std::vector<AreaRect> out;
  for (const Controls& controls : {column, below}) {
    QRect r;
    // Null and hidden controls are left out; the band is the union of the visible controls'
    // rectangles.
    for (const QWidget* w : controls)
      if (w != nullptr && w->isVisibleTo(sub)) r |= inArea(w);
    // If no control in the list is visible, no band is added.
    if (r.isEmpty()) continue;
    // The band is stretched to whichever is further right: the sub-window's right edge or the band
    // itself. Example: a sub-window at x=100 that is 400 wide ends at 500, and a band from 350 to
    // 450 becomes 150 wide.
    const int right = std::max(origin.x() + sub->width(), r.left() + r.width());
    out.push_back({r.left(), r.top(), right - r.left(), r.height()});
  }
  return out;
}

KeptClear ClearOfResults(const LayerDisplay& device, const ProbDefWindow& problem) {
  KeptClear out{DeviceControlsInArea(device), DeviceDrawingInArea(device), {}};
  for (const AreaRect& r : ProblemButtonsInArea(problem)) out.always.push_back(r);
  // The whole problem window goes in the loosest tier, even though it overlaps the buttons already
  // kept clear always.
  if (const QMdiSubWindow* sub = problem.subWindow(); sub && sub->isVisible() && !sub->isMinimized())
    out.whileMoreRoom.push_back(ToAreaRect(sub->geometry()));
  return out;
}

namespace {

// Whether the window of `key` is one the run is to make: its plot wanted,
// as a plot window or, in a parametric run, as a surface window.
bool MadeThisRun(const ResultsWindowKey& key) {
  const GroupRec* g = GroupAt(ProbDef, key.group);
  // The kind is checked against kNumPlots before it indexes Plots.
  if (g == nullptr || key.kind < 0 || key.kind >= kNumPlots) return false;
  // In a parametric scan only surface windows count as made; otherwise only plot windows do.
  return g->Plots[static_cast<size_t>(key.kind)].CurveOn != 0 && key.surface == (Run.ParamScanOn != 0);
}

}  // namespace

QRect NewResultsWindowPlace(const QMdiArea& area, const std::optional<ResultsWindowKey>& key,
                            QSize size, Shrinks shrinks, KeptClear keepClear,
                            std::vector<AreaRect> open) {
  const QSize a = area.viewport()->size();
  // A place the user kept wins outright and is only fitted back inside the area. No keep-clear
  // rule applies then.
  if (key)
    if (const std::optional<AreaRect> kept = UserPlace(*key))
      return ToQRect(FitInsideArea(*kept, a.width(), a.height()));
  // Places kept for the run's other windows are treated as open windows, so the new window avoids
  // them.
  for (const AreaRect& r : UserPlacesOfOthers(key, MadeThisRun)) open.push_back(r);
  NewWindowRequest request;
  request.areaW = a.width();
  request.areaH = a.height();
  request.width = size.width();
  request.height = size.height();
  request.shrinks = shrinks;
  request.keepClear = std::move(keepClear.always);
  request.keepClearWhileRoom = std::move(keepClear.whileRoom);
  request.keepClearWhileMoreRoom = std::move(keepClear.whileMoreRoom);
  request.open = std::move(open);
  return ToQRect(PlaceNewWindow(request));
}

}  // namespace qv::gui

namespace qv::gui {

QRect PlaceShownWindow(const QMdiSubWindow& sub, const QRect& wanted,
                       const std::vector<AreaRect>& keepClear) {
  const QSize a = sub.mdiArea() ? sub.mdiArea()->viewport()->size() : QSize();
  // The least size is the larger of the minimum size hint and the set minimum in each dimension.
  const QSize least = sub.minimumSizeHint().expandedTo(sub.minimumSize());
  return ToQRect(PlaceClearOf(ToAreaRect(wanted), least.width(), least.height(), a.width(),
                              a.height(), keepClear));
}

}  // namespace qv::gui
