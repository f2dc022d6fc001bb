#include "gui/results/window_placing.h"

#include <QGroupBox>
#include <QMdiSubWindow>

#include "gui/results/sub_window_table.h"
#include "gui/view/device_window.h"

namespace qv::gui {

std::vector<AreaRect> DeviceControlsInArea(const LayerDisplay& device) {
  const QMdiSubWindow* sub = device.subWindow();
  if (sub == nullptr || !sub->isVisible() || sub->isMinimized()) return {};
  std::vector<AreaRect> out;
  const QPoint origin = sub->geometry().topLeft();  // in the viewport
  if (const QWidget* bar = device.Toolbar1) {
    const QPoint barBottom = bar->mapTo(sub, QPoint(0, bar->height()));
    out.push_back({origin.x(), origin.y(), sub->width(), barBottom.y()});
  }
  if (const QWidget* frame = device.ViewFrame) {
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

KeptClear DeviceClearOfResults(const LayerDisplay& device) {
  return {DeviceControlsInArea(device), DeviceDrawingInArea(device)};
}

QRect NewResultsWindowPlace(const QMdiArea& area, const std::optional<ResultsWindowKey>& key,
                            QSize size, Shrinks shrinks, KeptClear keepClear,
                            std::vector<AreaRect> open) {
  const QSize a = area.viewport()->size();
  if (key)
    if (const std::optional<AreaRect> kept = UserPlace(*key))
      return ToQRect(FitInsideArea(*kept, a.width(), a.height()));
  NewWindowRequest request;
  request.areaW = a.width();
  request.areaH = a.height();
  request.width = size.width();
  request.height = size.height();
  request.shrinks = shrinks;
  request.keepClear = std::move(keepClear.always);
  request.keepClearWhileRoom = std::move(keepClear.whileRoom);
  request.open = std::move(open);
  return ToQRect(PlaceNewWindow(request));
}

}  // namespace qv::gui
