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
  std::vector<AreaRect> out(windows.size());
  if (windows.empty()) return out;
  step = std::max(step, 1);
  std::vector<size_t> others, results;
  for (size_t i = 0; i < windows.size(); ++i)
    (windows[i].aboveBase ? results : others).push_back(i);
  // The others: one size, the offsets starting again when they would pass
  // 60 % of the area.
  const int n = static_cast<int>(others.size());
  const int leastW = static_cast<int>(0.6 * areaW), leastH = static_cast<int>(0.6 * areaH);
  const int fit = std::max(1, std::min((areaW - leastW) / step, (areaH - leastH) / step) + 1);
  const int rows = std::max(1, std::min(n, fit));
  const int width = std::max(leastW, areaW - (rows - 1) * step);
  const int height = std::max(leastH, areaH - (rows - 1) * step);
  const AreaRect* base = nullptr;
  const ArrangedWindow* baseWindow = nullptr;
  for (int i = 0; i < n; ++i) {
    const int k = i % rows;
    const size_t w = others[static_cast<size_t>(i)];
    out[w] = Fill(windows[w], {k * step, k * step, width, height}, areaW, areaH);
    if (windows[w].base && !baseWindow) base = &out[w], baseWindow = &windows[w];
  }
  // The results: their own sizes, from the base's drawing.
  int left = (n % rows) * step, top = (n % rows) * step;
  if (base) left = base->left, top = base->top + baseWindow->drawingTop;
  for (size_t j = 0; j < results.size(); ++j) {
    const ArrangedWindow& w = windows[results[j]];
    AreaRect r{left + static_cast<int>(j) * step, top + static_cast<int>(j) * step, w.now.width,
               w.now.height};
    if (r.bottom() > areaH || r.right() > areaW) r.left = left, r.top = top;  // start again
    r = FitInsideArea(r, areaW, areaH);
    if (base && !w.fixedSize) {
      const int controlsLeft = base->right() - baseWindow->controlsRight;
      if (r.right() > controlsLeft && r.left < base->right() && r.top < base->bottom() &&
          base->top < r.bottom()) {
        // Smaller, in its proportions, to end left of the field controls.
        const double k = static_cast<double>(std::max(controlsLeft - r.left, 1)) / r.width;
        r.width = std::max(static_cast<int>(r.width * k), w.minWidth);
        r.height = std::max(static_cast<int>(r.height * k), w.minHeight);
      }
    }
    out[results[j]] = r;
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

// Up to three windows side by side, full height: equal widths, but a
// window that needs more (its minimum, or a fixed window's own width) gets
// what it needs and the others share the rest, so none overlaps another
// while the area holds them all.
std::vector<AreaRect> SideBySide(const std::vector<ArrangedWindow>& windows, int areaW, int areaH) {
  const int n = static_cast<int>(windows.size());
  std::vector<int> width(windows.size(), 0);
  std::vector<bool> given(windows.size(), false);
  int left = areaW, open = n;
  // Those needing more than an equal share of what is left get it, until
  // none does.
  for (bool more = true; more && open > 0;) {
    more = false;
    for (size_t i = 0; i < windows.size(); ++i) {
      if (given[i]) continue;
      const int need = windows[i].fixedSize ? windows[i].now.width : windows[i].minWidth;
      if (need > left / open) {
        width[i] = need, given[i] = true, left -= need, --open, more = true;
      }
    }
  }
  const int rest = std::max(left, 0);
  for (size_t i = 0, k = 0; i < windows.size(); ++i) {
    if (given[i]) continue;
    const int c = static_cast<int>(k++);
    width[i] = (c + 1) * rest / open - c * rest / open;
  }
  std::vector<AreaRect> out;
  int x = 0;
  for (size_t i = 0; i < windows.size(); ++i) {
    out.push_back({x, 0, width[i], areaH});
    x += width[i];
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
  if (n <= 3) {
    shares = SideBySide(windows, areaW, areaH);
  } else if (base == windows.end()) {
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
