#include "app/window_arrange.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>
#include <span>

namespace qv {

namespace {

// The window at the top-left corner of `share`: a fixed-size window keeps
// its size (moved inside the area as far as it goes, its top-left corner
// never before the area's), any other takes the share's size but not less
// than its minimum.
AreaRect Fill(const ArrangedWindow& w, const AreaRect& share, int areaW, int areaH) {
  if (w.fixedSize)
    return FitFrameIntoArea({share.left, share.top, w.now.width, w.now.height}, w.now.width,
                            w.now.height, areaW, areaH);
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
    // Inside the area, not below its minimum (a fixed one at its size).
    r = w.fixedSize ? FitFrameIntoArea(r, r.width, r.height, areaW, areaH)
                    : FitFrameIntoArea(r, w.minWidth, w.minHeight, areaW, areaH);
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
// what it needs and the others share the rest, so none overlaps another.
// A fixed window keeps its size; any other is at least its minimum.
// Nothing when the area is not wide enough for what they need together.
std::optional<std::vector<AreaRect>> SideBySide(const std::vector<ArrangedWindow>& windows,
                                                int areaW, int areaH) {
  const int n = static_cast<int>(windows.size());
  long long needed = 0;
  for (const ArrangedWindow& w : windows) needed += w.fixedSize ? w.now.width : w.minWidth;
  if (needed > areaW) return std::nullopt;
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
    const ArrangedWindow& w = windows[i];
    out.push_back(w.fixedSize ? AreaRect{x, 0, w.now.width, w.now.height}
                              : AreaRect{x, 0, width[i], std::max(areaH, w.minHeight)});
    x += width[i];
  }
  return out;
}

// A run of windows that share a room, in their order.
using Windows = std::span<const ArrangedWindow* const>;

// The grids of the first windows of a run in a room: m windows in `cols`
// columns fill ceil(m / cols) rows of equal height, each row's cells of
// equal width (the last row holds fewer, wider cells).  A cell is at least
// the room's size divided by its row's or its column's count (pixels lost
// to rounding go to some cells, never taken from one), so a grid holds its
// windows when every window's minimum is at most that least size: checked
// from the largest minima of the run's first windows, kept as prefix
// maxima, in a few steps for any number of windows.
class Grids {
 public:
  explicit Grids(Windows ws) : ws_(ws), maxW_(ws.size() + 1, 0), maxH_(ws.size() + 1, 0) {
    for (size_t i = 0; i < ws.size(); ++i) {
      maxW_[i + 1] = std::max(maxW_[i], ws[i]->minWidth);
      maxH_[i + 1] = std::max(maxH_[i], ws[i]->minHeight);
    }
  }
  int size() const { return static_cast<int>(ws_.size()); }

  // Whether the first m windows in `cols` columns of `in` each get a cell
  // that holds their minimum.
  bool Holds(int m, int cols, const AreaRect& in) const {
    const int rows = (m + cols - 1) / cols;
    if (maxH_[static_cast<size_t>(m)] > in.height / rows) return false;
    const int full = (rows - 1) * cols;  // the windows before the last row
    if (maxW_[static_cast<size_t>(m)] <= in.width / cols) return true;
    if (maxW_[static_cast<size_t>(full)] > in.width / cols) return false;
    int last = 0;  // the last row's cells are wider: its own largest minimum
    for (int i = full; i < m; ++i) last = std::max(last, ws_[static_cast<size_t>(i)]->minWidth);
    return last <= in.width / (m - full);
  }

  // The column count of the grid of the first m windows in `in` whose
  // smallest cell side is largest among those that hold them (the fewer
  // columns of two alike); 0 when none does.
  int Columns(int m, const AreaRect& in) const {
    if (m <= 0 || in.width <= 0 || in.height <= 0) return 0;
    int best = 0;
    double bestSide = -1;
    for (int cols = 1; cols <= m; ++cols) {
      const double across = static_cast<double>(in.width) / cols;
      if (across <= bestSide) break;  // more columns only narrow the cells
      const int rows = (m + cols - 1) / cols;
      const double side = std::min(across, static_cast<double>(in.height) / rows);
      if (side > bestSide && Holds(m, cols, in)) best = cols, bestSide = side;
    }
    return best;
  }

  // How many of the first windows a grid of `in` holds.  A grid that holds
  // m windows holds each shorter prefix too (its cells are no smaller), so
  // the count is found by doubling, then halving.
  int HoldsFirst(const AreaRect& in) const {
    const int limit = size();
    if (limit <= 0 || Columns(1, in) == 0) return 0;
    int held = 1, over = limit + 1;
    while (held < limit) {
      const int m = std::min(2 * held, limit);
      if (Columns(m, in) == 0) {
        over = m;
        break;
      }
      held = m;
    }
    while (over - held > 1) {
      const int mid = held + (over - held) / 2;
      (Columns(mid, in) > 0 ? held : over) = mid;
    }
    return held;
  }

 private:
  Windows ws_;
  std::vector<int> maxW_, maxH_;  // the largest minima of the first i windows
};

// The m cells of the grid of `cols` columns in `in`.
void GridCells(int m, int cols, const AreaRect& in, std::vector<AreaRect>& out) {
  const int rows = (m + cols - 1) / cols;
  for (int i = 0; i < m; ++i) {
    const int r = i / cols, c = i % cols;
    const int inRow = r == rows - 1 ? m - r * cols : cols;
    const int x0 = c * in.width / inRow, x1 = (c + 1) * in.width / inRow;
    const int y0 = r * in.height / rows, y1 = (r + 1) * in.height / rows;
    out.push_back({in.left + x0, in.top + y0, x1 - x0, y1 - y0});
  }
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

// The places of the first windows of `ws` in the free parts, in order:
// each part's windows in a grid whose cells hold each window's own minimum
// size, the parts' shares in proportion to their areas.  What each part
// holds depends on the windows its share gives it: the share starts from
// all and is lowered to what the part holds of the windows it got, a few
// rounds at most; then each part takes, in turn, as many of its share as
// it holds.  The windows left over get no place here.
std::vector<AreaRect> IntoParts(Windows ws, const std::vector<AreaRect>& parts) {
  const int k = static_cast<int>(ws.size());
  std::vector<AreaRect> out;
  if (k == 0 || parts.empty()) return out;
  std::vector<int> holds(parts.size(), k);
  std::vector<int> counts = ShareOut(k, parts, holds);
  // held[i]: how many of its share part i holds, its windows starting after
  // those the parts before it hold.  A round lowers the share of the first
  // part that does not hold all of it; the round that lowers none (at the
  // latest the one after the last) leaves what each part holds.
  std::vector<int> held(parts.size(), 0);
  const size_t rounds = 2 * parts.size() + 4;
  for (size_t round = 0;; ++round) {
    const bool lowering = round < rounds;
    bool lowered = false;
    size_t first = 0;
    for (size_t i = 0; i < parts.size() && !lowered; ++i) {
      held[i] = Grids(ws.subspan(first, static_cast<size_t>(counts[i]))).HoldsFirst(parts[i]);
      if (lowering && held[i] < counts[i]) holds[i] = held[i], lowered = true;
      first += static_cast<size_t>(held[i]);
    }
    if (!lowered) break;
    counts = ShareOut(k, parts, holds);
  }
  size_t first = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const Windows mine = ws.subspan(first, static_cast<size_t>(held[i]));
    if (held[i] > 0) GridCells(held[i], Grids(mine).Columns(held[i], parts[i]), parts[i], out);
    first += static_cast<size_t>(held[i]);
  }
  return out;
}

// The windows still to place, in their order: the fixed-size ones and the
// others.
struct Pending {
  std::deque<size_t> fixed, others;
  bool empty() const { return fixed.empty() && others.empty(); }
};

// Fills one room: the fixed-size windows in rows from its top-left corner,
// each row as high as its tallest window, as long as the next one fits in
// the room whole; then the others in the free parts (the room right of each
// row and below them all), as many as those hold.  On a page of its own
// (`firstWhole`) the first window is placed whatever its size: a fixed one
// at its size, another at its minimum where the page is smaller; it may
// reach past the page's right edge or its foot.  On a page below the
// area's foot (`below`) a window is made no larger than half the page each
// way, or than it stood where that is larger (nor smaller than its
// minimum): a page that holds one plot does not blow it up to the area's
// size.  Returns the lowest edge of what it placed (the room's top when
// nothing).
int FillRoom(const std::vector<ArrangedWindow>& windows, const AreaRect& room, bool firstWhole,
             bool below, Pending& pending, std::vector<AreaRect>& out) {
  int foot = room.top;
  int x = room.left, top = room.top, rowHeight = 0;
  std::vector<AreaRect> free;
  auto endRow = [&] {
    const int visible = std::min(rowHeight, room.bottom() - top);
    if (visible > 0 && x < room.right()) free.push_back({x, top, room.right() - x, visible});
    top += rowHeight;
    x = room.left;
    rowHeight = 0;
  };
  bool placedAny = false;
  while (!pending.fixed.empty()) {
    const AreaRect& size = windows[pending.fixed.front()].now;
    if (x > room.left && x + size.width > room.right()) endRow();
    const bool fits = x + size.width <= room.right() && top + size.height <= room.bottom();
    if (!fits && !(firstWhole && !placedAny)) break;
    const AreaRect place{x, top, size.width, size.height};
    out[pending.fixed.front()] = place;
    pending.fixed.pop_front();
    placedAny = true;
    foot = std::max(foot, place.bottom());
    x += size.width;
    rowHeight = std::max(rowHeight, size.height);
  }
  if (rowHeight > 0) endRow();
  if (top < room.bottom() && room.width > 0)
    free.push_back({room.left, top, room.width, room.bottom() - top});
  std::vector<const ArrangedWindow*> others;
  for (size_t i : pending.others) others.push_back(&windows[i]);
  std::vector<AreaRect> cells = IntoParts(others, free);
  if (cells.empty() && firstWhole && !placedAny && !others.empty()) {
    const ArrangedWindow& w = *others.front();
    cells.push_back({room.left, room.top, std::max(room.width, w.minWidth),
                     std::max(room.height, w.minHeight)});
  }
  for (AreaRect c : cells) {
    const ArrangedWindow& w = windows[pending.others.front()];
    if (below) {
      c.width = std::min(c.width, std::max({w.now.width, w.minWidth, room.width / 2}));
      c.height = std::min(c.height, std::max({w.now.height, w.minHeight, room.height / 2}));
    }
    out[pending.others.front()] = c;
    pending.others.pop_front();
    foot = std::max(foot, c.bottom());
  }
  return foot;
}

}  // namespace

std::vector<AreaRect> TileWindows(const std::vector<ArrangedWindow>& windows, int areaW, int areaH) {
  std::vector<AreaRect> out;
  if (windows.empty()) return out;
  const int n = static_cast<int>(windows.size());
  // Up to three side by side where the area is wide enough for them; else
  // as more windows are, in pages below.
  if (n <= 3)
    if (std::optional<std::vector<AreaRect>> side = SideBySide(windows, areaW, areaH)) return *side;
  out.resize(windows.size());
  areaW = std::max(areaW, 1), areaH = std::max(areaH, 1);
  const auto base = std::find_if(windows.begin(), windows.end(),
                                 [](const ArrangedWindow& w) { return w.base && !w.fixedSize; });
  AreaRect room{0, 0, areaW, areaH};
  int foot = areaH;  // the lowest edge of what is placed
  if (base != windows.end()) {
    // The base window's column: a column of the whole grid, leaving the
    // others a third of the area at least, but never narrower than its
    // minimum; the others' room begins at its right edge as placed.
    const int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int width = std::min(std::max(areaW / cols, base->minWidth), areaW - areaW / 3);
    const AreaRect placed = Fill(*base, {0, 0, width, areaH}, areaW, areaH);
    out[static_cast<size_t>(base - windows.begin())] = placed;
    room = {placed.right(), 0, std::max(areaW - placed.right(), 0), areaH};
    foot = std::max(foot, placed.bottom());
  }
  Pending pending;
  for (size_t i = 0; i < windows.size(); ++i) {
    if (base != windows.end() && i == static_cast<size_t>(base - windows.begin())) continue;
    (windows[i].fixedSize ? pending.fixed : pending.others).push_back(i);
  }
  // The room beside the base window (the whole area without one), then
  // pages as large as the area, one below the other.
  foot = std::max(foot, FillRoom(windows, room, base == windows.end(), false, pending, out));
  while (!pending.empty())
    foot = FillRoom(windows, {0, foot, areaW, areaH}, true, true, pending, out);
  return out;
}

std::vector<AreaRect> TileScrolledArea(const std::vector<ArrangedWindow>& windows, int fullW,
                                       int fullH, int bar) {
  int w = fullW, h = fullH;
  std::vector<AreaRect> places = TileWindows(windows, w, h);
  // A window past the right edge brings the bar along the foot, one past
  // the foot the bar along the right edge: tiled again in what they leave,
  // until the bars agree with the places (twice at most: each bar comes
  // once).
  for (int pass = 0; pass < 2; ++pass) {
    bool right = false, below = false;
    for (const AreaRect& r : places) right |= r.right() > w, below |= r.bottom() > h;
    const int nextW = fullW - (below ? bar : 0), nextH = fullH - (right ? bar : 0);
    if (nextW == w && nextH == h) break;
    w = nextW, h = nextH;
    places = TileWindows(windows, w, h);
  }
  return places;
}

}  // namespace qv
