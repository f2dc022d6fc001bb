#include "results/surface_plot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "model/number_format.h"
#include "results/plot_draw.h"

namespace qv {

namespace {

using Vec = std::array<double, 3>;

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const Vec& a) { return std::sqrt(Dot(a, a)); }
Vec Scaled(const Vec& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }

bool Finite(float v) { return std::isfinite(v); }

// The scans that hold points, with their numbers, ordered by scan number.
std::vector<int16_t> FilledScans(const SurfaceData& data) {
  std::vector<int16_t> scans;
  for (int s = 1; s <= data.NumScans(); ++s)
    if (!data.Scan(s).empty()) scans.push_back(static_cast<int16_t>(s));
  return scans;
}

float CoordOf(const SurfacePoint& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Crossings of `value` by the coordinate `along` over the polyline of one
// scan: (horizontal, vertical) pairs of the trace.  A point lying on the
// value counts once, not once for each segment that ends there.
void ScanCrossings(const std::vector<SurfacePoint>& pts, int along, int horiz, int vert,
                   double value, std::vector<std::pair<float, float>>& out) {
  for (size_t i = 0; i < pts.size(); ++i) {
    const double a = CoordOf(pts[i], along);
    if (a == value) {
      out.emplace_back(CoordOf(pts[i], horiz), CoordOf(pts[i], vert));
      continue;
    }
    if (i + 1 >= pts.size()) break;
    const double b = CoordOf(pts[i + 1], along);
    if (b == value) continue;  // taken as a point of its own next round
    if ((a < value && value < b) || (b < value && value < a)) {
      const double t = (value - a) / (b - a);
      const double h = CoordOf(pts[i], horiz) + t * (CoordOf(pts[i + 1], horiz) - CoordOf(pts[i], horiz));
      const double v = CoordOf(pts[i], vert) + t * (CoordOf(pts[i + 1], vert) - CoordOf(pts[i], vert));
      out.emplace_back(static_cast<float>(h), static_cast<float>(v));
    }
  }
}

int32_t HeightColour(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return Rgb(static_cast<int>(40 + 215 * t), static_cast<int>(40 + 60 * (1 - std::abs(2 * t - 1))),
             static_cast<int>(40 + 215 * (1 - t)));
}

}  // namespace

SurfaceAxes SurfaceBounds(const SurfaceData& data) {
  SurfaceAxes axes;
  if (data.TotalPoints() == 0) return axes;
  const SurfaceData::Bounds b = data.AxisBounds();
  for (int k = 0; k < 3; ++k) {
    float lo = b.lo[k], hi = b.hi[k];
    if (!Finite(lo) || !Finite(hi)) {
      lo = -1;
      hi = 1;
    }
    if (!(hi > lo)) {  // a span lost to rounding of a huge value
      const float pad = std::max(1.0f, std::abs(lo) * 1e-6f);
      lo -= pad;
      hi += pad;
    }
    axes.lo[static_cast<size_t>(k)] = lo;
    axes.hi[static_cast<size_t>(k)] = hi;
  }
  return axes;
}

int16_t SurfaceGridDivisions() { return std::max<int16_t>(SurfaceData::kGridDivisions, 1); }

int CutAxisOf(int16_t cutPlaneType) {
  switch (cutPlaneType) {
    case 1: return 0;
    case 2: return 1;
    default: return 2;
  }
}

double CutValueOf(const SurfaceAxes& axes, int16_t cutPlaneType, double cutPosition) {
  const auto k = static_cast<size_t>(CutAxisOf(cutPlaneType));
  const double lo = axes.lo[k], hi = axes.hi[k];
  return (lo + hi) / 2 + cutPosition * (hi - lo) / SurfaceGridDivisions();
}

double CutPositionOf(const SurfaceAxes& axes, int16_t cutPlaneType, double cutValue) {
  const auto k = static_cast<size_t>(CutAxisOf(cutPlaneType));
  const double lo = axes.lo[k], hi = axes.hi[k];
  const double step = (hi - lo) / SurfaceGridDivisions();
  if (!(step != 0) || !std::isfinite(step)) return 0;
  const double pos = (cutValue - (lo + hi) / 2) / step;
  return std::isfinite(pos) ? pos : 0;
}

CutTracePoints ComputeCutTrace(const SurfaceData& data, const SurfaceControlState& control) {
  CutTracePoints trace;
  const SurfaceAxes axes = SurfaceBounds(data);
  const double cut = CutValueOf(axes, control.CutPlaneType, control.CutPosition);
  const std::vector<int16_t> scans = FilledScans(data);
  auto push = [&](float h, float v) {
    if (trace.x.size() >= static_cast<size_t>(SurfaceData::kMaxPoints)) return;
    trace.x.push_back(h);
    trace.y.push_back(v);
  };

  if (control.CutPlaneType == 0 || control.CutPlaneType == 1) {
    const int along = control.CutPlaneType == 0 ? 2 : 0;
    const int vert = control.CutPlaneType == 0 ? 0 : 2;
    std::vector<std::vector<std::pair<float, float>>> perScan;
    size_t most = 0;
    for (int16_t s : scans) {
      perScan.emplace_back();
      ScanCrossings(data.Scan(s), along, 1, vert, cut, perScan.back());
      most = std::max(most, perScan.back().size());
    }
    for (size_t c = 0; c < most; ++c) {
      const bool forward = c % 2 == 0;
      for (size_t j = 0; j < perScan.size(); ++j) {
        const auto& list = perScan[forward ? j : perScan.size() - 1 - j];
        if (c < list.size()) push(list[c].first, list[c].second);
      }
    }
    return trace;
  }

  // X-Z: between the scans whose parameter values enclose the cut value.
  for (size_t j = 0; j < scans.size(); ++j) {
    const auto& a = data.Scan(scans[j]);
    const double ya = a.front().y;
    if (ya == cut) {
      for (const SurfacePoint& p : a) push(p.x, p.z);
      return trace;
    }
    if (j + 1 >= scans.size()) break;
    const auto& b = data.Scan(scans[j + 1]);
    const double yb = b.front().y;
    if (yb == cut) continue;
    if ((ya < cut && cut < yb) || (yb < cut && cut < ya)) {
      const double t = (cut - ya) / (yb - ya);
      const size_t n = std::min(a.size(), b.size());
      for (size_t i = 0; i < n; ++i)
        push(static_cast<float>(a[i].x + t * (b[i].x - a[i].x)),
             static_cast<float>(a[i].z + t * (b[i].z - a[i].z)));
      return trace;
    }
  }
  return trace;
}

void SurfaceProjection::Project(const Vec& p, double& u, double& v) const {
  if (!perspective) {
    u = Dot(p, right);
    v = Dot(p, up);
    return;
  }
  const Vec rel{p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
  const double dist = Norm(eye);
  const double depth = std::max(Dot(rel, forward), 0.1);
  u = Dot(rel, right) * dist / depth;
  v = Dot(rel, up) * dist / depth;
}

SurfaceProjection MakeProjection(const SurfaceControlState& control) {
  SurfaceProjection proj;
  Vec eye{control.ViewX, control.ViewY, control.ViewZ};
  for (double& c : eye)
    if (!std::isfinite(c)) c = 0;
  double len = Norm(eye);
  if (!(len > 1e-12)) {
    eye = {3, -3, 2};
    len = Norm(eye);
  }
  proj.forward = Scaled(eye, -1 / len);
  Vec right = Cross(proj.forward, Vec{0, 0, 1});
  double rl = Norm(right);
  if (rl < 1e-9) {  // looking straight along z: keep x to the right
    right = {1, 0, 0};
    rl = 1;
  }
  proj.right = Scaled(right, 1 / rl);
  proj.up = Cross(proj.right, proj.forward);
  proj.perspective = control.Perspective;
  // A central projection needs the eye outside the box.
  proj.eye = len < 3 ? Scaled(eye, 3 / len) : eye;
  return proj;
}

namespace {

class Painter {
 public:
  Painter(Canvas& c, const SurfaceWindowData& w)
      : c_(c), w_(w), axes_(SurfaceBounds(w.Surface)), proj_(MakeProjection(w.Control)) {}

  Vec Box(double x, double y, double z) const {
    auto n = [&](double value, size_t k) { return 2 * (value - axes_.lo[k]) / (axes_.hi[k] - axes_.lo[k]) - 1; };
    return {n(x, 0), n(y, 1), n(z, 2)};
  }
  void Line3(const Vec& a, const Vec& b) {
    double u1, v1, u2, v2;
    proj_.Project(a, u1, v1);
    proj_.Project(b, u2, v2);
    c_.Line(u1, v1, u2, v2);
  }
  void Point3(const Vec& a) {
    double u, v;
    proj_.Project(a, u, v);
    c_.PSet(u, v);
  }
  void Text3(const Vec& a, std::string_view text) {
    double u, v;
    proj_.Project(a, u, v);
    c_.MoveTo(u - c_.TextWidth(text) / 2, v);
    c_.PrintInline(text);
  }

  void Scale(double top) {
    const double w = std::max(c_.DeviceWidth(), 1.0), h = std::max(c_.DeviceHeight(), 1.0);
    const double s = proj_.perspective ? 2.6 : 2.0;
    const double ar = w / h;
    if (ar >= 1)
      c_.SetScale(-s * ar, s + top, s * ar, -s);
    else
      c_.SetScale(-s, (s + top) / ar, s, -s / ar);
  }

  void Grid() {
    const int n = SurfaceGridDivisions();
    const Vec& e = proj_.eye;
    const double wx = e[0] >= 0 ? -1 : 1;  // the walls away from the eye
    const double wy = e[1] >= 0 ? -1 : 1;
    c_.SetForeColor(Rgb(0, 150, 150));  // darker than the cyan background
    for (int i = 0; i <= n; ++i) {
      const double t = -1 + 2.0 * i / n;
      Line3({t, -1, -1}, {t, 1, -1});  // floor
      Line3({-1, t, -1}, {1, t, -1});
      Line3({wx, t, -1}, {wx, t, 1});  // wall x = wx
      Line3({wx, -1, t}, {wx, 1, t});
      Line3({t, wy, -1}, {t, wy, 1});  // wall y = wy
      Line3({-1, wy, t}, {1, wy, t});
    }
  }

  // Text near a box point, pushed away from the picture of the box centre
  // so that labels stand outside the box.
  void TextOut(const Vec& a, std::string_view text) {
    double u, v, cu, cv;
    proj_.Project(a, u, v);
    proj_.Project({0, 0, 0}, cu, cv);
    double du = u - cu, dv = v - cv;
    const double len = std::hypot(du, dv);
    const double th = c_.TextHeight("0");
    if (len > 1e-9) {
      du /= len;
      dv /= len;
    } else {
      du = 0, dv = 0;
    }
    PlaceText(u + du * th, v + dv * th, du, dv, text);
  }

  // Each line of the mesh, scan by scan: fn(a, b, za, zb, lone) with its
  // two ends in the box and their values; lone: the one point of a scan of
  // one point (a and b are that point).
  template <class Fn>
  void ForEachMeshLine(Fn fn) const {
    const std::vector<int16_t> scans = FilledScans(w_.Surface);
    auto line = [&](const SurfacePoint& p, const SurfacePoint& q, bool lone = false) {
      fn(Box(p.x, p.y, p.z), Box(q.x, q.y, q.z), p.z, q.z, lone);
    };
    for (size_t j = 0; j < scans.size(); ++j) {
      const auto& a = w_.Surface.Scan(scans[j]);
      if (a.size() == 1) line(a[0], a[0], true);
      for (size_t i = 0; i + 1 < a.size(); ++i) line(a[i], a[i + 1]);
      if (j + 1 >= scans.size()) continue;
      const auto& b = w_.Surface.Scan(scans[j + 1]);
      for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) line(a[i], b[i]);
    }
  }

  // The picture of the mesh, and of the three axes from the corner o, that
  // the labels keep off.
  void NoteMesh(const Vec& o) {
    mesh_.clear();
    axisLines_.clear();
    auto note = [&](std::vector<Segment>& to, const Vec& a, const Vec& b) {
      Segment s;
      proj_.Project(a, s.u1, s.v1);
      proj_.Project(b, s.u2, s.v2);
      to.push_back(s);
    };
    ForEachMeshLine([&](const Vec& a, const Vec& b, double, double, bool) { note(mesh_, a, b); });
    for (size_t k = 0; k < 3; ++k) {
      Vec end = o;
      end[k] = 1;
      note(axisLines_, o, end);
    }
  }

  void Axes() {
    c_.SetForeColor(Rgb(0, 0, 0));
    placed_.clear();
    const Vec o{-1, -1, -1};
    NoteMesh(o);
    Line3(o, {1, -1, -1});
    Line3(o, {-1, 1, -1});
    Line3(o, {-1, -1, 1});
    const std::string* labels[3] = {&w_.xLabel, &w_.yLabel, &w_.zLabel};
    // Each axis's tick marks point out of the box, away from the other two
    // axes, so the three labels of the common low corner stand apart.
    const double r = 1 / std::sqrt(2.0);
    const Vec outward[3] = {{0, -1, 0}, {-1, 0, 0}, {-r, -r, 0}};
    // The values at the axis ends first (the low ends of the common corner
    // pushed along their ticks until they stand apart), then each axis's
    // title beside the middle of its axis, clear of the end labels.
    for (size_t k = 0; k < 3; ++k) {
      Vec hi = o;
      hi[k] = 1;
      TickLabel(o, outward[k], FormatPicture(axes_.lo[k], "####0.##"));
      TickLabel(hi, outward[k], FormatPicture(axes_.hi[k], "####0.##"));
    }
    for (size_t k = 0; k < 3; ++k) {
      Vec mid = o;
      mid[k] = 0;
      const Vec out{mid[0] + 0.3 * outward[k][0], mid[1] + 0.3 * outward[k][1],
                    mid[2] + 0.3 * outward[k][2]};
      TextOut(out, *labels[k]);
    }
  }

  // A short tick from box point a along dir and the text just beyond its
  // end, centred on the tick's line.
  void TickLabel(const Vec& a, const Vec& dir, std::string_view text) {
    const double len = 0.08;
    const Vec b{a[0] + len * dir[0], a[1] + len * dir[1], a[2] + len * dir[2]};
    Line3(a, b);
    double ua, va, ub, vb;
    proj_.Project(a, ua, va);
    proj_.Project(b, ub, vb);
    double du = ub - ua, dv = vb - va;
    const double l = std::hypot(du, dv);
    if (!(l > 1e-9)) {  // seen end on: away from the box's centre instead
      TextOut(b, text);
      return;
    }
    du /= l;
    dv /= l;
    const double w = c_.TextWidth(text), th = c_.TextHeight("0");
    // Half the text's extent along the tick's direction, and a small gap.
    const double reach = std::fabs(du) * w / 2 + std::fabs(dv) * th / 2 + 0.25 * th;
    PlaceText(ub + du * reach, vb + dv * reach, du, dv, text);
  }

  // Prints text centred on (cu, cv), or further along the unit direction
  // (du, dv) in steps of half a line where it would stand close to a text
  // placed before (less than half a letter beside it or a fifth of a line
  // above or below) or over the mesh or an axis; moved inside the picture (a label at
  // the picture's edge is not cut off).
  void PlaceText(double cu, double cv, double du, double dv, std::string_view text) {
    const double w = c_.TextWidth(text), th = c_.TextHeight("0");
    const double gapU = c_.TextWidth("0") / 2, gapV = th / 5;
    const double l = c_.ScaleLeft(), r = l + c_.ScaleWidth();
    const double t = c_.ScaleTop(), b = t + c_.ScaleHeight();
    const double xLo = std::min(l, r), xHi = std::max(l, r);
    const double yLo = std::min(t, b), yHi = std::max(t, b);
    auto boxAt = [&](double x, double y) {
      TextBox box{x - w / 2, x + w / 2, y - th / 2, y + th / 2};
      const double sx = w <= xHi - xLo ? std::clamp(box.left, xLo, xHi - w) - box.left : 0;
      const double sy = th <= yHi - yLo ? std::clamp(box.bottom, yLo, yHi - th) - box.bottom : 0;
      return TextBox{box.left + sx, box.right + sx, box.bottom + sy, box.top + sy};
    };
    auto crowds = [&](const TextBox& x, const TextBox& p) {
      return x.left < p.right + gapU && p.left < x.right + gapU && x.bottom < p.top + gapV &&
             p.bottom < x.top + gapV;
    };
    auto crossing = [&](const std::vector<Segment>& lines, const TextBox& x) {
      return std::count_if(lines.begin(), lines.end(),
                           [&](const Segment& s) { return SegmentMeets(s, x); });
    };
    auto meets = [&](const TextBox& x, bool axesToo) {
      return std::any_of(placed_.begin(), placed_.end(),
                         [&](const TextBox& p) { return crowds(x, p); }) ||
             crossing(mesh_, x) > 0 || (axesToo && crossing(axisLines_, x) > 0);
    };
    // Along the direction first, then across it either way: within three
    // lines a place clear of the axes too, else further a place clear of
    // the texts and the mesh (a label crossing an axis line beside its own
    // axis reads better than one far from it); where every place meets
    // another text or the mesh, the one that covers the least of the other
    // texts, then of the mesh, then of the axes.
    auto covered = [&](const TextBox& x) {
      double area = 0;
      for (const TextBox& p : placed_)
        area += std::max(0.0, std::min(x.right, p.right + gapU) - std::max(x.left, p.left - gapU)) *
                std::max(0.0, std::min(x.top, p.top + gapV) - std::max(x.bottom, p.bottom - gapV));
      return std::tuple(area, crossing(mesh_, x), crossing(axisLines_, x));
    };
    const double dirs[3][2] = {{du, dv}, {-dv, du}, {dv, -du}};
    TextBox box = boxAt(cu, cv), least = box;
    for (const auto& [axesToo, steps] : {std::pair{true, 6}, std::pair{false, 16}}) {
      box = boxAt(cu, cv);
      for (const auto& d : dirs) {
        for (int step = 0; step <= steps && meets(box, axesToo); ++step) {
          box = boxAt(cu + d[0] * step * th / 2, cv + d[1] * step * th / 2);
          if (covered(box) < covered(least)) least = box;
        }
      }
      if (!meets(box, axesToo)) break;
    }
    if (meets(box, false)) box = least;
    placed_.push_back(box);
    // The text's top-left corner: the box's top in the picture.
    c_.MoveTo(box.left, c_.ScaleHeight() < 0 ? box.top : box.bottom);
    c_.PrintInline(text);
  }

  void Wire() {
    const double lo = axes_.lo[2], hi = axes_.hi[2];
    ForEachMeshLine([&](const Vec& a, const Vec& b, double za, double zb, bool lone) {
      c_.SetForeColor(HeightColour(((za + zb) / 2 - lo) / (hi - lo)));
      if (lone) {
        Point3(a);
      } else {
        Line3(a, b);
      }
    });
  }

  void CutPlane() {
    const int axis = CutAxisOf(w_.Control.CutPlaneType);
    const double cut = CutValueOf(axes_, w_.Control.CutPlaneType, w_.Control.CutPosition);
    const auto k = static_cast<size_t>(axis);
    const double t = 2 * (cut - axes_.lo[k]) / (axes_.hi[k] - axes_.lo[k]) - 1;
    Vec corners[4];
    const double s[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      Vec p{};
      size_t m = 0;
      for (size_t d = 0; d < 3; ++d) p[d] = d == k ? t : s[i][m++];
      corners[i] = p;
    }
    c_.SetForeColor(Rgb(255, 0, 255));
    for (int i = 0; i < 4; ++i) Line3(corners[i], corners[(i + 1) % 4]);
  }

  void Trace() {
    const CutTracePoints tr = ComputeCutTrace(w_.Surface, w_.Control);
    const double cut = CutValueOf(axes_, w_.Control.CutPlaneType, w_.Control.CutPosition);
    auto at = [&](size_t i) {
      const double h = tr.x[i], v = tr.y[i];
      switch (w_.Control.CutPlaneType) {
        case 0: return Box(v, h, cut);
        case 1: return Box(cut, h, v);
        default: return Box(h, cut, v);
      }
    };
    c_.SetForeColor(Rgb(255, 0, 0));
    const int width = c_.DrawWidth();
    c_.SetDrawWidth(2);
    if (tr.x.size() == 1) Point3(at(0));
    for (size_t i = 0; i + 1 < tr.x.size(); ++i) Line3(at(i), at(i + 1));
    c_.SetDrawWidth(width);
  }

  void All() {
    if (w_.Control.ShowGrid) Grid();
    if (w_.Control.ShowAxes) Axes();
    Wire();
    if (w_.Control.ShowCutPlane) CutPlane();
    if (w_.Control.ShowCutTrace) Trace();
  }

 private:
  Canvas& c_;
  const SurfaceWindowData& w_;
  SurfaceAxes axes_;
  SurfaceProjection proj_;
  // A text's extent in user units (bottom < top whichever way y runs).
  struct TextBox {
    double left, right, bottom, top;
  };
  // A line of the mesh in the picture, in user units.
  struct Segment {
    double u1 = 0, v1 = 0, u2 = 0, v2 = 0;
  };
  // Whether the segment has a point inside the box (clipped to the box's
  // four sides in turn).
  static bool SegmentMeets(const Segment& s, const TextBox& box) {
    double t0 = 0, t1 = 1;
    const double du = s.u2 - s.u1, dv = s.v2 - s.v1;
    const double p[4] = {-du, du, -dv, dv};
    const double q[4] = {s.u1 - box.left, box.right - s.u1, s.v1 - box.bottom, box.top - s.v1};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return false;  // parallel to this side, outside it
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      if (t0 > t1) return false;
    }
    return true;
  }
  std::vector<TextBox> placed_;  // the axis labels printed so far
  std::vector<Segment> mesh_;       // the mesh's picture, kept clear by the labels
  std::vector<Segment> axisLines_;  // the three axes', kept clear where there is room
};

}  // namespace

void DrawSurface(Canvas& canvas, const SurfaceWindowData& window) {
  const int32_t fore = canvas.ForeColor();
  canvas.SetBackColor(window.Control.BackColor);
  canvas.Cls();
  Painter p(canvas, window);
  p.Scale(0);
  p.All();
  canvas.SetForeColor(fore);
  canvas.Refresh();
}

bool PrintSurface(Canvas& printer, const SurfaceWindowData& window) {
  return PrintDocument(printer, [&] {
    const int32_t fore = printer.ForeColor();
    Painter p(printer, window);
    p.Scale(0.6);
    printer.SetForeColor(Rgb(0, 0, 0));
    printer.MoveTo(printer.ScaleLeft() + 0.05 * printer.ScaleWidth(),
                   printer.ScaleTop() + 0.03 * printer.ScaleHeight());
    printer.Print(window.Caption);
    p.All();
    printer.SetForeColor(fore);
    return true;
  });
}

}  // namespace qv
