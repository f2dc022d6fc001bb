#include "results/window_place.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace qv {

bool ClearInArea(const AreaRect& r, int areaW, int areaH, const std::vector<AreaRect>& keepClear) {
  if (r.left < 0 || r.top < 0 || r.right() > areaW || r.bottom() > areaH) return false;
  for (const AreaRect& c : keepClear) {
    if (r.Meets(c)) return false;
  }
  return true;
}

AreaRect FitInsideArea(AreaRect r, int areaW, int areaH) {
  if (areaW <= 0 || areaH <= 0) return r;
  r.width = std::clamp(r.width, 0, areaW);
  r.height = std::clamp(r.height, 0, areaH);
  r.left = std::clamp(r.left, 0, areaW - r.width);
  r.top = std::clamp(r.top, 0, areaH - r.height);
  return r;
}

AreaRect SizedForArea(AreaRect r, int leastW, int leastH, int areaW, int areaH) {
  r.width = std::max(std::min(r.width, areaW), leastW);
  r.height = std::max(std::min(r.height, areaH), leastH);
  return r;
}

AreaRect FitFrameIntoArea(const AreaRect& frame, int leastW, int leastH, int areaW, int areaH) {
  if (areaW <= 0 || areaH <= 0) return frame;
  const AreaRect sized = SizedForArea(frame, leastW, leastH, areaW, areaH);
  // Where it shrinks or grows, about its centre; then inside the area.
  AreaRect r = sized;
  r.left += (frame.width - sized.width) / 2;
  r.top += (frame.height - sized.height) / 2;
  r = FitInsideArea(r, areaW, areaH);
  // Larger than the area: its top-left corner at the area's, its size kept.
  r.width = sized.width, r.height = sized.height;
  return r;
}

int ScrollToShow(int near, int far, int size) {
  int d = far > size ? far - size : 0;
  if (near - d < 0) d = near;
  return d;
}

namespace {

// r clipped to the area (possibly empty).
AreaRect ClipToArea(const AreaRect& r, int areaW, int areaH) {
  const int l = std::max(r.left, 0), t = std::max(r.top, 0);
  const int rr = std::min(r.right(), areaW), b = std::min(r.bottom(), areaH);
  return {l, t, std::max(rr - l, 0), std::max(b - t, 0)};
}

bool MeetsAny(const AreaRect& r, const std::vector<AreaRect>& rects) {
  return std::any_of(rects.begin(), rects.end(), [&](const AreaRect& k) { return r.Meets(k); });
}

// Region a before b: larger first, then nearer the top, then nearer the right.
bool Before(const AreaRect& a, const AreaRect& b) {
  const long long sa = 1LL * a.width * a.height, sb = 1LL * b.width * b.height;
  if (sa != sb) return sa > sb;
  if (a.top != b.top) return a.top < b.top;
  return a.right() > b.right();
}

// The order in which n places along one side are used: both ends first
// (so two windows overlap only when the region is less than two wide),
// then the ones between.
std::vector<int> EndsFirst(int n) {
  std::vector<int> order{0};
  if (n > 1) order.push_back(n - 1);
  for (int i = 1; i + 1 < n; ++i) order.push_back(i);
  return order;
}

// The places of the round-th repetition inside region r for windows of
// w x h, in their order: side by side from the top-right corner leftwards,
// row under row, as many as fill the region (spread evenly over it, so
// they overlap where it is not a whole number of windows wide or tall);
// shifted down-left by round * kCascadeStep and kept inside the region.
std::vector<AreaRect> Slots(const AreaRect& r, int w, int h, int round) {
  const int cols = std::max(1, (r.width + w - 1) / w);
  const int rows = std::max(1, (r.height + h - 1) / h);
  const int shift = round * kCascadeStep;
  std::vector<AreaRect> out;
  for (int row : EndsFirst(rows)) {
    for (int col : EndsFirst(cols)) {
      const int dx = cols > 1 ? col * (r.width - w) / (cols - 1) : 0;
      const int dy = rows > 1 ? row * (r.height - h) / (rows - 1) : 0;
      AreaRect s{r.right() - w - dx - shift, r.top + dy + shift, w, h};
      s.left = std::clamp(s.left, r.left, std::max(r.right() - w, r.left));
      s.top = std::clamp(s.top, r.top, std::max(r.bottom() - h, r.top));
      out.push_back(s);
    }
  }
  return out;
}

// A place is taken when an open window stands there, or when it would
// cover an open window's title (a caption's height at its top).
bool Taken(const AreaRect& slot, const std::vector<AreaRect>& open) {
  return std::any_of(open.begin(), open.end(), [&](const AreaRect& o) {
    return (std::abs(o.left - slot.left) < kCascadeStep && std::abs(o.top - slot.top) < kCascadeStep) ||
           slot.Meets({o.left, o.top, o.width, kCascadeStep});
  });
}

constexpr int kMaxRounds = 64;

}  // namespace

std::vector<AreaRect> FreeRegions(int areaW, int areaH, const std::vector<AreaRect>& keepClear) {
  if (areaW <= 0 || areaH <= 0) return {};
  std::vector<AreaRect> clear;
  for (const AreaRect& k : keepClear) {
    const AreaRect c = ClipToArea(k, areaW, areaH);
    if (c.width > 0 && c.height > 0) clear.push_back(c);
  }
  if (clear.empty()) return {{0, 0, areaW, areaH}};
  // Every free rectangle that cannot grow has each edge on the area's edge
  // or on an edge of a rectangle kept clear.
  std::set<int> lefts{0}, rights{areaW}, tops{0}, bottoms{areaH};
  for (const AreaRect& c : clear) {
    lefts.insert(c.right());
    rights.insert(c.left);
    tops.insert(c.bottom());
    bottoms.insert(c.top);
  }
  std::vector<AreaRect> found;
  for (int l : lefts)
    for (int r : rights)
      for (int t : tops)
        for (int b : bottoms) {
          if (r <= l || b <= t) continue;
          const AreaRect f{l, t, r - l, b - t};
          if (!MeetsAny(f, clear)) found.push_back(f);
        }
  // Only the maximal ones: a rectangle inside another is dropped.
  std::vector<AreaRect> out;
  for (const AreaRect& f : found) {
    const bool inside = std::any_of(found.begin(), found.end(), [&](const AreaRect& g) {
      return !(g == f) && g.left <= f.left && g.top <= f.top && g.right() >= f.right() &&
             g.bottom() >= f.bottom();
    });
    if (!inside) out.push_back(f);
  }
  std::sort(out.begin(), out.end(), Before);
  return out;
}

namespace {

// A window's region and size in it.
struct Fit {
  AreaRect region;
  int w = 0, h = 0;
};

// Three fifths of a side, rounded up: the least a side that shrinks is
// made.
int ThreeFifths(int side) { return (3 * side + 4) / 5; }

// The free regions beside `clear` that hold a window of w x h, with the
// window's size in each, in the order they are tried: a fixed-size window
// in the order of the regions; a square one (with a caption to spare below
// it) first where it keeps its side, in that order, then shrunk, down to
// two fifths of its side, the largest first; one whose sides shrink (to
// three fifths of each) the largest first.
std::vector<Fit> RegionsFor(const NewWindowRequest& q, int w, int h,
                            const std::vector<AreaRect>& clear, bool shrinkSides) {
  const std::vector<AreaRect> regions = FreeRegions(q.areaW, q.areaH, clear);
  std::vector<Fit> out;
  auto largestFirst = [&](std::vector<Fit> fits) {
    std::stable_sort(fits.begin(), fits.end(), [](const Fit& a, const Fit& b) {
      return 1LL * a.w * a.h > 1LL * b.w * b.h;
    });
    out.insert(out.end(), fits.begin(), fits.end());
  };
  if (shrinkSides) {
    const int leastW = std::max(ThreeFifths(w), 1), leastH = std::max(ThreeFifths(h), 1);
    std::vector<Fit> fits;
    for (const AreaRect& r : regions) {
      const int fw = std::min(w, r.width), fh = std::min(h, r.height);
      if (fw >= leastW && fh >= leastH) fits.push_back({r, fw, fh});
    }
    largestFirst(std::move(fits));
    return out;
  }
  if (q.shrinks != Shrinks::Square) {
    for (const AreaRect& r : regions)
      if (r.width >= w && r.height >= h) out.push_back({r, w, h});
    return out;
  }
  // The side of a square window in a region: its own, but no larger than
  // the region's width and its height less a caption.
  auto sideIn = [&](const AreaRect& r) { return std::min({w, r.width, r.height - kCascadeStep}); };
  std::vector<Fit> shrunk;
  for (const AreaRect& r : regions) {
    const int side = sideIn(r);
    if (side == w)
      out.push_back({r, w, w});
    else if (side >= std::max((2 * w + 4) / 5, 1))
      shrunk.push_back({r, side, side});
  }
  largestFirst(std::move(shrunk));
  return out;
}

// The first of RegionsFor.
std::optional<Fit> RegionFor(const NewWindowRequest& q, int w, int h,
                             const std::vector<AreaRect>& clear, bool shrinkSides) {
  const std::vector<Fit> fits = RegionsFor(q, w, h, clear, shrinkSides);
  if (fits.empty()) return std::nullopt;
  return fits.front();
}

// The first place of the region that no open window takes, if any.  A
// window whose sides shrink (`shrinking`) and that fills the region's width
// or height is made a caption smaller each round, down to three fifths of
// its own sides, so that the windows after it can stand a caption lower
// and left of it, their titles in sight.
std::optional<AreaRect> FreePlace(const NewWindowRequest& q, const Fit& f, bool shrinking) {
  const int leastW = ThreeFifths(std::min(q.width, q.areaW));
  const int leastH = ThreeFifths(std::min(q.height, q.areaH));
  for (int round = 0; round < kMaxRounds; ++round) {
    int w = f.w, h = f.h;
    if (shrinking) {
      w = std::min(w, f.region.width - round * kCascadeStep);
      h = std::min(h, f.region.height - round * kCascadeStep);
      if (w < leastW || h < leastH) break;
    }
    for (const AreaRect& s : Slots(f.region, w, h, round))
      if (!Taken(s, q.open)) return FitInsideArea(s, q.areaW, q.areaH);
  }
  return std::nullopt;
}

// The first free place among the open windows in the regions beside
// `clear` that hold the window, region after region.  Nothing when every
// place of each is taken: a window standing there would hide another one's
// title (in a region one window wide the rounds cannot shift it aside).
std::optional<AreaRect> PlaceAmong(const NewWindowRequest& q, int w, int h,
                                   const std::vector<AreaRect>& clear, bool shrinkSides) {
  for (const Fit& f : RegionsFor(q, w, h, clear, shrinkSides))
    if (const std::optional<AreaRect> p = FreePlace(q, f, shrinkSides)) return p;
  return std::nullopt;
}

}  // namespace

AreaRect PlaceNewWindow(const NewWindowRequest& q) {
  if (q.areaW <= 0 || q.areaH <= 0)
    return {0, 0, std::max(q.width, 0), std::max(q.height, 0)};
  int w = std::clamp(q.width, 1, q.areaW), h = std::clamp(q.height, 1, q.areaH);
  if (q.shrinks == Shrinks::Square) w = h = std::min(w, h);

  auto joined = [](std::vector<AreaRect> a, const std::vector<AreaRect>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<AreaRect> controlsAndDrawing = joined(q.keepClear, q.keepClearWhileRoom);
  const std::vector<AreaRect> kept = joined(controlsAndDrawing, q.keepClearWhileMoreRoom);
  const std::vector<AreaRect> all = joined(kept, q.open);
  // Steps 1 to 3 at the window's size; for a window whose sides may shrink,
  // once more, smaller (3b).
  for (const bool shrinkSides : {false, true}) {
    if (shrinkSides && q.shrinks != Shrinks::Sides) break;
    // 1. Beside everything: the open windows too.
    if (const std::optional<Fit> f = RegionFor(q, w, h, all, shrinkSides))
      return FitInsideArea(Slots(f->region, f->w, f->h, 0).front(), q.areaW, q.areaH);
    // 2. Among the open windows, clear of everything kept clear.
    if (const std::optional<AreaRect> p = PlaceAmong(q, w, h, kept, shrinkSides)) return *p;
    // 2b. Over what is kept clear while there is more room: beside the open
    // windows, then among them.
    if (!q.keepClearWhileMoreRoom.empty()) {
      if (const std::optional<Fit> f =
              RegionFor(q, w, h, joined(controlsAndDrawing, q.open), shrinkSides))
        return FitInsideArea(Slots(f->region, f->w, f->h, 0).front(), q.areaW, q.areaH);
      if (const std::optional<AreaRect> p = PlaceAmong(q, w, h, controlsAndDrawing, shrinkSides))
        return *p;
    }
    // 3. Over the drawing.
    if (!q.keepClearWhileRoom.empty() || !q.keepClearWhileMoreRoom.empty())
      if (const std::optional<AreaRect> p = PlaceAmong(q, w, h, q.keepClear, shrinkSides))
        return *p;
  }
  // 4. Behind the scroll bars, clear of everything.
  return PlaceClearOf({0, 0, w, h}, w, h, q.areaW, q.areaH, all);
}

AreaRect PlaceClearOf(const AreaRect& wanted, int leastW, int leastH, int areaW, int areaH,
                      const std::vector<AreaRect>& keepClear) {
  const int wantW = std::max({wanted.width, leastW, 1}), wantH = std::max({wanted.height, leastH, 1});
  leastW = std::clamp(leastW, 1, wantW), leastH = std::clamp(leastH, 1, wantH);
  if (wanted.width == wantW && wanted.height == wantH && ClearInArea(wanted, areaW, areaH, keepClear))
    return wanted;
  // The corners: the wanted one's, the area's, beside each rectangle kept
  // clear (right of it, below it, left of it and above it).  The corner
  // right of the rightmost rectangle at the area's top is always clear, so
  // a place is always found.
  std::set<int> xs{0, std::max(wanted.left, 0)}, ys{0, std::max(wanted.top, 0)};
  for (const AreaRect& k : keepClear) {
    xs.insert(std::max(k.right(), 0));
    ys.insert(std::max(k.bottom(), 0));
    for (const int w : {wantW, leastW}) xs.insert(std::max(k.left - w, 0));
    for (const int h : {wantH, leastH}) ys.insert(std::max(k.top - h, 0));
  }
  struct Candidate {
    AreaRect r;
    long long past, size, away;  // reach past the area; its size; from the wanted corner
    bool operator<(const Candidate& o) const {
      if (past != o.past) return past < o.past;
      if (size != o.size) return size > o.size;
      return away < o.away;
    }
  };
  std::optional<Candidate> best;
  for (const int x : xs)
    for (const int y : ys) {
      // As large as the area holds from this corner, between its least and
      // its wanted size.
      const AreaRect r{x, y, std::clamp(areaW - x, leastW, wantW), std::clamp(areaH - y, leastH, wantH)};
      if (MeetsAny(r, keepClear)) continue;
      const Candidate c{r,
                        std::max(r.right() - areaW, 0) + 0LL + std::max(r.bottom() - areaH, 0),
                        1LL * r.width * r.height,
                        0LL + std::abs(x - wanted.left) + std::abs(y - wanted.top)};
      if (!best || c < *best) best = c;
    }
  return best->r;
}

// ---- The places the user gave windows ---------------------------------------

namespace {

std::map<ResultsWindowKey, AreaRect>& UserPlaces() {
  static std::map<ResultsWindowKey, AreaRect> places;
  return places;
}

}  // namespace

void KeepUserPlace(const ResultsWindowKey& key, const AreaRect& place) { UserPlaces()[key] = place; }

std::optional<AreaRect> UserPlace(const ResultsWindowKey& key) {
  const auto it = UserPlaces().find(key);
  if (it == UserPlaces().end()) return std::nullopt;
  return it->second;
}

std::vector<AreaRect> UserPlacesOfOthers(const std::optional<ResultsWindowKey>& own,
                                         const std::function<bool(const ResultsWindowKey&)>& wanted) {
  std::vector<AreaRect> out;
  for (const auto& [key, place] : UserPlaces())
    if (key != own && wanted && wanted(key)) out.push_back(place);
  return out;
}

void DropGroupUserPlaces(int deleted) {
  std::map<ResultsWindowKey, AreaRect> kept;
  for (const auto& [old, place] : UserPlaces()) {
    ResultsWindowKey key = old;
    if (key.group == deleted) continue;
    if (key.group > deleted) --key.group;
    kept[key] = place;
  }
  UserPlaces() = std::move(kept);
}

void ForgetUserPlaces() { UserPlaces().clear(); }

}  // namespace qv
