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

// The grid of m windows in `in` whose smallest cell side is largest (the
// plots are square): c columns, the last row holding fewer and its cells
// wider.
std::vector<AreaRect> GridIn(int m, const AreaRect& in) {
  std::vector<AreaRect> out;
  if (m <= 0) return out;
  int bestCols = 1;
  double bestSide = -1;
  for (int cols = 1; cols <= m; ++cols) {
    const int rows = (m + cols - 1) / cols;
    const double side =
        std::min(static_cast<double>(in.width) / cols, static_cast<double>(in.height) / rows);
    if (side > bestSide) bestSide = side, bestCols = cols;
  }
  const int rows = (m + bestCols - 1) / bestCols;
  for (int i = 0; i < m; ++i) {
    const int r = i / bestCols, c = i % bestCols;
    const int inRow = r == rows - 1 ? m - r * bestCols : bestCols;
    const int x0 = c * in.width / inRow, x1 = (c + 1) * in.width / inRow;
    const int y0 = r * in.height / rows, y1 = (r + 1) * in.height / rows;
    out.push_back({in.left + x0, in.top + y0, x1 - x0, y1 - y0});
  }
  return out;
}

// How many windows of at least minW x minH the grid of `in` holds, up to k.
int Holds(const AreaRect& in, int k, int minW, int minH) {
  int most = 0;
  for (int m = 1; m <= k; ++m) {
    bool all = true;
    for (const AreaRect& c : GridIn(m, in)) all &= c.width >= minW && c.height >= minH;
    if (all) most = m;
  }
  return most;
}

// The fixed-size windows in rows from the top-left corner of `in`, each
// row as high as its tallest window; the free parts are the room right of
// each row and the room below them all.  A window wider than `in` takes a
// row of its own and reaches past its right edge; one for which no row is
// left above the foot of `in` gets no place.
struct Shelves {
  std::vector<std::optional<AreaRect>> places;
  std::vector<AreaRect> free;
};
Shelves PackFixed(const std::vector<AreaRect>& sizes, const AreaRect& in) {
  Shelves s;
  int x = in.left, top = in.top, rowHeight = 0;
  auto endRow = [&] {
    if (rowHeight > 0 && x < in.right()) s.free.push_back({x, top, in.right() - x, rowHeight});
    top += rowHeight;
    x = in.left;
    rowHeight = 0;
  };
  for (const AreaRect& w : sizes) {
    if (x > in.left && x + w.width > in.right()) endRow();
    // One wider than `in` takes a row of its own and reaches past its edge.
    if (top + w.height > in.bottom()) {
      s.places.push_back(std::nullopt);
      continue;
    }
    s.places.push_back(AreaRect{x, top, w.width, w.height});
    x += w.width;
    rowHeight = std::max(rowHeight, w.height);
  }
  endRow();
  if (top < in.bottom()) s.free.push_back({in.left, top, in.width, in.bottom() - top});
  return s;
}

// The largest of the four rooms of `part` beside `cover` (left of it,
// right of it, above it, below it); the part itself where they do not meet.
AreaRect LargestRoomBeside(const AreaRect& part, const AreaRect& cover) {
  if (!part.Meets(cover)) return part;
  const AreaRect rooms[] = {
      {part.left, part.top, cover.left - part.left, part.height},
      {cover.right(), part.top, part.right() - cover.right(), part.height},
      {part.left, part.top, part.width, cover.top - part.top},
      {part.left, cover.bottom(), part.width, part.bottom() - cover.bottom()},
  };
  AreaRect best{part.left, part.top, 0, 0};
  for (const AreaRect& p : rooms)
    if (p.width > 0 && p.height > 0 &&
        static_cast<long>(p.width) * p.height > static_cast<long>(best.width) * best.height)
      best = p;
  return best;
}

// Counts for the free parts: k windows shared in proportion to the parts'
// areas, no part given more than it holds (`holds`); the largest
// remainders take the windows left over.  Where the parts hold fewer than
// k, the rest goes to the parts by area all the same.
std::vector<int> ShareOut(int k, const std::vector<AreaRect>& parts,
                          const std::vector<int>& holds) {
  std::vector<int> count(parts.size(), 0);
  for (int pass = 0; pass < 2 && k > 0; ++pass) {
    // First pass: within what each part holds; second: beyond it.
    std::vector<bool> open(parts.size());
    double area = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      open[i] = pass == 1 ? holds[i] > 0 || parts.size() == 1 : count[i] < holds[i];
      if (open[i]) area += static_cast<double>(parts[i].width) * parts[i].height;
    }
    if (pass == 1 && area <= 0)  // no part holds one: the largest part takes them
      for (size_t i = 0; i < parts.size(); ++i) {
        open[i] = true;
        area += static_cast<double>(parts[i].width) * parts[i].height;
      }
    if (area <= 0) continue;
    int total = k;
    for (size_t i = 0; i < parts.size(); ++i)
      if (open[i]) total += count[i];
    while (k > 0) {
      // One window at a time to the open part furthest below its share.
      size_t best = parts.size();
      double bestGap = 0;
      for (size_t i = 0; i < parts.size(); ++i) {
        if (!open[i] || (pass == 0 && count[i] >= holds[i])) continue;
        const double gap =
            total * static_cast<double>(parts[i].width) * parts[i].height / area - count[i];
        if (best == parts.size() || gap > bestGap) best = i, bestGap = gap;
      }
      if (best == parts.size()) break;
      ++count[best];
      --k;
    }
  }
  return count;
}

// The others' places in the free parts: each part's windows in its grid,
// each at least its minimum size; where the part is too small for that,
// moved back inside the part where they fit in it (overlapping one another
// rather than the windows placed before), else inside the area.  Parts with
// no room at all leave the windows at the corner of `rest`.
std::vector<AreaRect> IntoParts(const std::vector<const ArrangedWindow*>& others,
                                const std::vector<AreaRect>& parts, const AreaRect& rest,
                                int areaW, int areaH) {
  int minW = 0, minH = 0;
  for (const ArrangedWindow* w : others)
    minW = std::max(minW, w->minWidth), minH = std::max(minH, w->minHeight);
  const int k = static_cast<int>(others.size());
  std::vector<int> holds;
  for (const AreaRect& p : parts) holds.push_back(Holds(p, k, minW, minH));
  const std::vector<int> counts = ShareOut(k, parts, holds);
  std::vector<AreaRect> out;
  for (size_t i = 0; i < parts.size(); ++i) {
    for (const AreaRect& cell : GridIn(counts[i], parts[i])) {
      const ArrangedWindow& w = *others[out.size()];
      AreaRect r{cell.left, cell.top, std::max(cell.width, w.minWidth),
                 std::max(cell.height, w.minHeight)};
      if (r.width <= parts[i].width && r.height <= parts[i].height) {
        r.left = std::min(r.left, parts[i].right() - r.width);
        r.top = std::min(r.top, parts[i].bottom() - r.height);
      } else {
        r = FitInsideArea(r, areaW, areaH);
      }
      out.push_back(r);
    }
  }
  while (out.size() < others.size()) {
    const ArrangedWindow& w = *others[out.size()];
    out.push_back(FitInsideArea({rest.left, rest.top, std::max(w.minWidth, 1), std::max(w.minHeight, 1)},
                                areaW, areaH));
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
  if (base != windows.end()) {
    // The base window's column: a column of the whole grid, at least its
    // minimum width, leaving the others a third of the area at least.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int width = std::min(std::max(areaW / cols, base->minWidth), areaW - areaW / 3);
    out[static_cast<size_t>(base - windows.begin())] =
        Fill(*base, {0, 0, width, areaH}, areaW, areaH);
    rest = {width, 0, areaW - width, areaH};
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
  int unplaced = 0;
  for (size_t j = 0; j < fixed.size(); ++j) {
    const ArrangedWindow& w = windows[fixed[j]];
    if (shelves.places[j]) {
      out[fixed[j]] = *shelves.places[j];
      continue;
    }
    // One for which no row is left stands at the rest's bottom-right
    // corner, away from the rows' start (the next such one a caption
    // further up and left), inside the area.
    const int back = kCascadeStep * unplaced++;
    out[fixed[j]] = FitInsideArea({rest.right() - w.now.width - back,
                                   rest.bottom() - w.now.height - back, w.now.width, w.now.height},
                                  areaW, areaH);
  }
  // The others share the free parts, less what the fixed windows without
  // a row cover.
  std::vector<const ArrangedWindow*> sharing;
  for (size_t i : others) sharing.push_back(&windows[i]);
  std::vector<AreaRect> parts = shelves.free;
  if (parts.empty()) parts.push_back(rest);
  for (size_t j = 0; j < fixed.size(); ++j)
    if (!shelves.places[j])
      for (AreaRect& p : parts) p = LargestRoomBeside(p, out[fixed[j]]);
  const std::vector<AreaRect> placed = IntoParts(sharing, parts, rest, areaW, areaH);
  for (size_t j = 0; j < others.size(); ++j) out[others[j]] = placed[j];
  return out;
}

}  // namespace qv
