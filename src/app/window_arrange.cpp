#include "app/window_arrange.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// The window at the top-left corner of `share`: a fixed-size window keeps
// its size (moved inside the area), any other takes the share's size but
// not less than its minimum.
AreaRect Fill(const ArrangedWindow& w, const AreaRect& share, int areaW, int areaH) {
  if (w.fixedSize) return FitInsideArea({share.left, share.top, w.now.width, w.now.height}, areaW, areaH);
  return {share.left, share.top, std::max(share.width, w.minWidth), std::max(share.height, w.minHeight)};
}

}  // namespace

std::vector<AreaRect> CascadeWindows(const std::vector<ArrangedWindow>& windows, int areaW,
                                     int areaH, int step) {
  std::vector<AreaRect> out;
  if (windows.empty()) return out;
  step = std::max(step, 1);
  const int n = static_cast<int>(windows.size());
  const int leastW = static_cast<int>(0.6 * areaW), leastH = static_cast<int>(0.6 * areaH);
  const int fit = std::max(1, std::min((areaW - leastW) / step, (areaH - leastH) / step) + 1);
  const int rows = std::min(n, fit);
  const int width = std::max(leastW, areaW - (rows - 1) * step);
  const int height = std::max(leastH, areaH - (rows - 1) * step);
  for (int i = 0; i < n; ++i) {
    const int k = i % rows;
    out.push_back(Fill(windows[static_cast<size_t>(i)], {k * step, k * step, width, height}, areaW, areaH));
  }
  return out;
}

namespace {

// The grid of Tile for n windows in the rectangle `in`, in their order.
std::vector<AreaRect> TileShares(int n, const AreaRect& in) {
  std::vector<AreaRect> out;
  if (n <= 0) return out;
  const int cols = n <= 3 ? n : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int rows = (n + cols - 1) / cols;
  for (int i = 0; i < n; ++i) {
    const int r = i / cols, c = i % cols;
    const int inRow = r == rows - 1 ? n - r * cols : cols;  // the last row may hold fewer
    const int x0 = c * in.width / inRow, x1 = (c + 1) * in.width / inRow;
    const int y0 = r * in.height / rows, y1 = (r + 1) * in.height / rows;
    out.push_back({in.left + x0, in.top + y0, x1 - x0, y1 - y0});
  }
  return out;
}

}  // namespace

std::vector<AreaRect> TileWindows(const std::vector<ArrangedWindow>& windows, int areaW, int areaH) {
  std::vector<AreaRect> out;
  if (windows.empty()) return out;
  const int n = static_cast<int>(windows.size());
  const auto base = std::find_if(windows.begin(), windows.end(),
                                 [](const ArrangedWindow& w) { return w.base && !w.fixedSize; });
  std::vector<AreaRect> shares;
  if (n <= 3 || base == windows.end()) {
    shares = TileShares(n, {0, 0, areaW, areaH});
  } else {
    // The base window's column: a column of the whole grid, at least its
    // minimum width, leaving the others a third of the area at least.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int width = std::min(std::max(areaW / cols, base->minWidth), areaW - areaW / 3);
    const std::vector<AreaRect> rest = TileShares(n - 1, {width, 0, areaW - width, areaH});
    size_t k = 0;
    for (auto it = windows.begin(); it != windows.end(); ++it)
      shares.push_back(it == base ? AreaRect{0, 0, width, areaH} : rest[k++]);
  }
  for (int i = 0; i < n; ++i)
    out.push_back(Fill(windows[static_cast<size_t>(i)], shares[static_cast<size_t>(i)], areaW, areaH));
  return out;
}

}  // namespace qv
