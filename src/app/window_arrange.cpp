#include "app/window_arrange.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

// The grid of m cells in `in` with `cols` columns: the last row holds
// fewer and its cells are wider.
std::vector<AreaRect> GridCells(int m, int cols, const AreaRect& in) {
  std::vector<AreaRect> out;
  const int rows = (m + cols - 1) / cols;
  for (int i = 0; i < m; ++i) {
    const int r = i / cols, c = i % cols;
    const int inRow = r == rows - 1 ? m - r * cols : cols;
    const int x0 = c * in.width / inRow, x1 = (c + 1) * in.width / inRow;
    const int y0 = r * in.height / rows, y1 = (r + 1) * in.height / rows;
    out.push_back({in.left + x0, in.top + y0, x1 - x0, y1 - y0});
  }
  return out;
}

// The windows `ws` in a grid of `in` whose cells each hold their own
// window's minimum size, the grid whose smallest cell side is largest (the
// plots are square); nothing where no grid holds them all.
std::optional<std::vector<AreaRect>> GridFor(const std::vector<const ArrangedWindow*>& ws,
                                             const AreaRect& in) {
  const int m = static_cast<int>(ws.size());
  if (m == 0) return std::vector<AreaRect>{};
  if (in.width <= 0 || in.height <= 0) return std::nullopt;
  std::optional<std::vector<AreaRect>> best;
  double bestSide = -1;
  for (int cols = 1; cols <= m; ++cols) {
    const int rows = (m + cols - 1) / cols;
    const double side =
        std::min(static_cast<double>(in.width) / cols, static_cast<double>(in.height) / rows);
    if (side <= bestSide) continue;
    std::vector<AreaRect> cells = GridCells(m, cols, in);
    bool holds = true;
    for (size_t i = 0; i < cells.size(); ++i)
      holds &= cells[i].width >= ws[i]->minWidth && cells[i].height >= ws[i]->minHeight;
    if (holds) best = std::move(cells), bestSide = side;
  }
  return best;
}

// How many of the windows `ws`, from the first, a grid of `in` holds.
int HoldsFirst(const std::vector<const ArrangedWindow*>& ws, const AreaRect& in) {
  for (size_t m = ws.size(); m > 0; --m)
    if (GridFor({ws.begin(), ws.begin() + static_cast<long>(m)}, in)) return static_cast<int>(m);
  return 0;
}

// The fixed-size windows in rows from the top-left corner of `in`, each
// row as high as its tallest window; a window wider than `in` takes a row
// of its own and reaches past its right edge, and the rows go on below the
// foot of `in` where they must (the area's scroll bar reaches them).  The
// free parts are the room right of each row and below them all, inside
// `in`.
struct Shelves {
  std::vector<AreaRect> places;
  std::vector<AreaRect> free;
};
Shelves PackFixed(const std::vector<AreaRect>& sizes, const AreaRect& in) {
  Shelves s;
  int x = in.left, top = in.top, rowHeight = 0;
  auto endRow = [&] {
    const int visible = std::min(rowHeight, in.bottom() - top);
    if (visible > 0 && x < in.right()) s.free.push_back({x, top, in.right() - x, visible});
    top += rowHeight;
    x = in.left;
    rowHeight = 0;
  };
  for (const AreaRect& w : sizes) {
    if (x > in.left && x + w.width > in.right()) endRow();
    s.places.push_back(AreaRect{x, top, w.width, w.height});
    x += w.width;
    rowHeight = std::max(rowHeight, w.height);
  }
  endRow();
  if (top < in.bottom() && in.width > 0) s.free.push_back({in.left, top, in.width, in.bottom() - top});
  return s;
}

// Counts for the free parts: k windows shared in proportion to the parts'
// areas, no part given more than it holds (`holds`); the largest
// remainders take the windows left over.  What the parts do not hold is
// left over.
std::vector<int> ShareOut(int k, const std::vector<AreaRect>& parts,
                          const std::vector<int>& holds) {
  std::vector<int> count(parts.size(), 0);
  double area = 0;
  for (size_t i = 0; i < parts.size(); ++i)
    if (holds[i] > 0) area += static_cast<double>(parts[i].width) * parts[i].height;
  if (area <= 0) return count;
  const int total = k;
  while (k > 0) {
    // One window at a time to the part furthest below its share.
    size_t best = parts.size();
    double bestGap = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (count[i] >= holds[i]) continue;
      const double gap =
          total * static_cast<double>(parts[i].width) * parts[i].height / area - count[i];
      if (best == parts.size() || gap > bestGap) best = i, bestGap = gap;
    }
    if (best == parts.size()) break;
    ++count[best];
    --k;
  }
  return count;
}

// The others' places in the free parts, from the first window: each part's
// windows in a grid whose cells hold each window's own minimum size, the
// parts' shares in proportion to their areas.  The windows the parts do not
// hold get no place here (fewer places than windows).
std::vector<AreaRect> IntoParts(const std::vector<const ArrangedWindow*>& others,
                                const std::vector<AreaRect>& parts) {
  const int k = static_cast<int>(others.size());
  // What each part holds depends on the windows it gets: from all, lowered
  // to what the part holds of the windows its share gives it, until every
  // part holds its share.
  std::vector<int> holds(parts.size(), k);
  for (bool lowered = true; lowered;) {
    lowered = false;
    const std::vector<int> counts = ShareOut(k, parts, holds);
    size_t first = 0;
    for (size_t i = 0; i < parts.size() && !lowered; ++i) {
      const auto from = others.begin() + static_cast<long>(first);
      const int held = HoldsFirst({from, from + counts[i]}, parts[i]);
      if (held < counts[i]) holds[i] = held, lowered = true;
      first += static_cast<size_t>(counts[i]);
    }
    if (lowered) continue;
    std::vector<AreaRect> out;
    first = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      const auto from = others.begin() + static_cast<long>(first);
      const std::vector<AreaRect> cells = GridFor({from, from + counts[i]}, parts[i]).value();
      out.insert(out.end(), cells.begin(), cells.end());
      first += static_cast<size_t>(counts[i]);
    }
    return out;
  }
  return {};
}

// Windows the area's visible part does not hold, below everything placed
// (from `top` down): in pages as large as the visible part, each tiled as
// a grid that holds each window's minimum size; a window larger than a
// page gets one of its own at its minimum size.  The area's vertical scroll
// bar reaches them.
std::vector<AreaRect> PagesBelow(const std::vector<const ArrangedWindow*>& ws, int top, int areaW,
                                 int areaH) {
  std::vector<AreaRect> out;
  const AreaRect page0{0, 0, std::max(areaW, 1), std::max(areaH, 1)};
  for (size_t first = 0; first < ws.size();) {
    const AreaRect page{0, top, page0.width, page0.height};
    const std::vector<const ArrangedWindow*> left(ws.begin() + static_cast<long>(first), ws.end());
    const int held = HoldsFirst(left, page);
    std::vector<AreaRect> cells;
    if (held > 0) {
      cells = GridFor({left.begin(), left.begin() + held}, page).value();
    } else {
      cells.push_back({0, top, std::max(page.width, left[0]->minWidth),
                       std::max(page.height, left[0]->minHeight)});
    }
    for (const AreaRect& c : cells) top = std::max(top, c.bottom()), out.push_back(c);
    first += cells.size();
  }
  return out;
}

}  // namespace

std::vector<AreaRect> TileWindows(const std::vector<ArrangedWindow>& windows, int areaW, int areaH) {
  std::vector<AreaRect> out;
  if (windows.empty()) return out;
  const int n = static_cast<int>(windows.size());
  if (n <= 3) {
    const std::vector<AreaRect> shares = SideBySide(windows, areaW, areaH);
    for (size_t i = 0; i < windows.size(); ++i)
      out.push_back(Fill(windows[i], shares[i], areaW, areaH));
    return out;
  }
  out.resize(windows.size());
  const auto base = std::find_if(windows.begin(), windows.end(),
                                 [](const ArrangedWindow& w) { return w.base && !w.fixedSize; });
  AreaRect rest{0, 0, areaW, areaH};
  int foot = areaH;  // the lowest edge of what is placed
  if (base != windows.end()) {
    // The base window's column: a column of the whole grid, leaving the
    // others a third of the area at least, but never narrower than its
    // minimum; the others' room begins at its right edge as placed.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int width = std::min(std::max(areaW / cols, base->minWidth), areaW - areaW / 3);
    const AreaRect placed = Fill(*base, {0, 0, width, areaH}, areaW, areaH);
    out[static_cast<size_t>(base - windows.begin())] = placed;
    rest = {placed.right(), 0, std::max(areaW - placed.right(), 0), areaH};
    foot = std::max(foot, placed.bottom());
  }
  // The fixed-size windows in rows from the top-left corner of the rest.
  std::vector<size_t> fixed, others;
  for (size_t i = 0; i < windows.size(); ++i) {
    if (base != windows.end() && i == static_cast<size_t>(base - windows.begin())) continue;
    (windows[i].fixedSize ? fixed : others).push_back(i);
  }
  std::vector<AreaRect> sizes;
  for (size_t i : fixed) sizes.push_back(windows[i].now);
  const Shelves shelves = PackFixed(sizes, rest);
  for (size_t j = 0; j < fixed.size(); ++j) {
    out[fixed[j]] = shelves.places[j];
    foot = std::max(foot, shelves.places[j].bottom());
  }
  // The others share the free parts; those the parts do not hold go below.
  std::vector<const ArrangedWindow*> sharing;
  for (size_t i : others) sharing.push_back(&windows[i]);
  std::vector<AreaRect> placed = IntoParts(sharing, shelves.free);
  const std::vector<const ArrangedWindow*> below(sharing.begin() + static_cast<long>(placed.size()),
                                                 sharing.end());
  for (const AreaRect& r : PagesBelow(below, foot, areaW, areaH)) placed.push_back(r);
  for (size_t j = 0; j < others.size(); ++j) out[others[j]] = placed[j];
  return out;
}

}  // namespace qv
