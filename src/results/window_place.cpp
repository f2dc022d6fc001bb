#include "results/window_place.h"

#include <algorithm>

namespace qv {

AreaRect FitInsideArea(AreaRect r, int areaW, int areaH) {
  if (areaW <= 0 || areaH <= 0) return r;
  r.width = std::clamp(r.width, 0, areaW);
  r.height = std::clamp(r.height, 0, areaH);
  r.left = std::clamp(r.left, 0, areaW - r.width);
  r.top = std::clamp(r.top, 0, areaH - r.height);
  return r;
}

AreaRect PlaceNewPlotWindow(int areaW, int areaH, int side, int index) {
  if (areaW <= 0 || areaH <= 0) return {0, 0, std::max(side, 0), std::max(side, 0)};
  side = std::clamp(side, 1, std::min(areaW, areaH));
  const int columns = std::max(areaW / side, 1);
  const int rows = std::max(areaH / side, 1);
  const int slots = columns * rows;
  index = std::max(index, 0);
  const int slot = index % slots;
  const int round = index / slots;
  const int shift = (round * kCascadeStep) % std::max(std::min(areaW, areaH) - side + 1, 1);
  AreaRect r;
  r.width = r.height = side;
  r.left = areaW - (slot % columns + 1) * side - shift;
  r.top = (slot / columns) * side + shift;
  return FitInsideArea(r, areaW, areaH);
}

}  // namespace qv
