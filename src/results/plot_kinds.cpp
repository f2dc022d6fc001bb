/*
 * Holds one constant table of the 17 plot kinds, whose entry at each index has that index as its
 * kind field, and the lookups built on it. KindInfo range-checks a kind before any other function
 * here reads the table, so an out-of-range kind throws instead of reading past the array. The
 * caption and surface-label functions pick the S.I. or C.G.S. text of an entry by whether cgsUnits
 * is non-zero. InitialPlotBounds derives a kind's starting axis window from the run's sweep limits
 * for x and from the group's scale fields for y.
 */
#include "results/plot_kinds.h"

#include <stdexcept>

#include "model/design.h"
#include "model/run_settings.h"

namespace qv {

namespace {

using F = PlotFamily;

// Kinds 14 to 16 plot the group's averaged summed field, which is held in
// oersted whatever the display units, and are drawn as stored: their
// captions and labels say Oe in both unit systems.
constexpr std::array<PlotKindInfo, kNumPlots> kKinds = {{
    {0, F::Field, "chkPlotMvsH", 2, 3, ": M(kA/m) vs. H(kA/m)", ": M(emu/cm^3) vs. H(Oe)",
     "H(kA/M)", "H(Oe)", "M(kA/M)", "M(emu/cc)"},
    {1, F::Field, "chkPlotMvsAzim", 4, 3, ": M(kA/m) vs. Azim. Ang.(Deg.)",
     ": M(emu/cm^3) vs. Azim. Ang.(Deg.)", "(Deg.)", "(Deg.)", "M(kA/M)", "M(emu/cc)"},
    {2, F::Field, "chkPlotMvsPolar", 5, 3, ": M(kA/m) vs. Polar Ang.(Deg.)",
     ": M(emu/cm^3) vs. Polar Ang.(Deg.)", "(Deg.)", "(Deg.)", "M(kA/M)", "M(emu/cc)"},
    {3, F::Field, "chkPlotGmrvsH", 2, 1, ": GMR(a.u.) vs. H(kA/m)", ": GMR(a.u.) vs. H(Oe)",
     "H(kA / M)", "H(Oe)", "GMR(a.u.)", "GMR(a.u.)"},
    {4, F::Field, "chkPlotAmrvsH", 2, 6, ": AMR(a.u.) vs. H(kA/m)", ": AMR(a.u.) vs. H(Oe)",
     "H(kA / M)", "H(Oe)", "AMR(a.u.)", "AMR(a.u.)"},
    {5, F::Time, "chkPlotMvsTime", 1, 2, ": M(kA/m) vs. Time(.01 ns)",
     ": M(emu/cm^3) vs. Time(.01 ns)", "t(.01ns)", "t(.01ns)", "M(kA/M)", "M(emu/cc)"},
    {6, F::Time, "chkPlotMxvsTime", 1, 3, ": Mx(kA/m) vs. Time(.01 ns)",
     ": Mx(emu/cm^3) vs. Time(.01 ns)", "t(.01ns)", "t(.01ns)", "Mx(kA/M)", "Mx(emu/cc)"},
    {7, F::Time, "chkPlotMyvsTime", 1, 4, ": My(kA/m) vs. Time(.01 ns)",
     ": My(emu/cm^3) vs. Time(.01 ns)", "t(.01ns)", "t(.01ns)", "My(kA/M)", "My(emu/cc)"},
    {8, F::Time, "chkPlotMzvsTime", 1, 5, ": Mz(kA/m) vs. Time(.01 ns)",
     ": Mz(emu/cm^3) vs. Time(.01 ns)", "t(.01 ns)", "t(.01 ns)", "Mz(kA/M)", "Mz(emu/cc)"},
    {9, F::Distance, "chkPlotMxvsPos", 1, 4, ": Mx(kA/m) vs. Dist.(nm)",
     ": Mx(emu/cm^3) vs. Dist.(nm)", "s(nm)", "s(nm)", "Mx(kA/M)", "Mx(emu/cc)"},
    {10, F::Distance, "chkPlotMyvsPos", 1, 5, ": My(kA/m) vs. Dist.(nm)",
     ": My(emu/cm^3) vs. Dist.(nm)", "s(nm)", "s(nm)", "My(kA/M)", "My(emu/cc)"},
    {11, F::Distance, "chkPlotMzvsPos", 1, 6, ": Mz(kA/m) vs. Dist.(nm)",
     ": Mz(emu/cm^3) vs. Dist.(nm)", "s(nm)", "s(nm)", "Mz(kA/M)", "Mz(emu/cc)"},
    {12, F::Distance, "chkPlotGmrvsPos", 1, 2, ": GMR(a.u) vs. Dist.(nm)",
     ": GMR(a.u) vs. Dist.(nm)", "s(nm)", "s(nm)", "GMR(a.u))", "GMR(a.u))"},
    {13, F::Distance, "chkPlotAmrvsPos", 1, 3, ": AMR(a.u) vs. Dist.(nm)",
     ": AMR(a.u) vs. Dist.(nm)", "s(nm)", "s(nm)", "AMR(a.u.)", "AMR(a.u.)"},
    {14, F::Distance, "chkPlotHxvsPos", 1, 7, ": Hx(Oe) vs. Dist.(nm)",
     ": Hx(Oe) vs. Dist.(nm)", "s(nm)", "s(nm)", "Hx(Oe)", "Hx(Oe)"},
    {15, F::Distance, "chkPlotHyvsPos", 1, 8, ": Hy(Oe) vs. Dist.(nm)",
     ": Hy(Oe) vs. Dist.(nm)", "s(nm)", "s(nm)", "Hy(Oe)", "Hy(Oe)"},
    {16, F::Distance, "chkPlotHzvsPos", 1, 9, ": Hz(Oe) vs. Dist.(nm)",
     ": Hz(Oe) vs. Dist.(nm)", "s(nm)", "s(nm)", "Hz(Oe)", "Hz(Oe)"},
}};

}  // namespace

// Returns a reference to the one static table, so callers can keep it.
const std::array<PlotKindInfo, kNumPlots>& PlotKinds() { return kKinds; }

const PlotKindInfo& KindInfo(int kind) {
  // Negative kinds and kinds at or above kNumPlots throw, and every lookup below goes through this
  // check.
  if (kind < 0 || kind >= kNumPlots) throw std::out_of_range("plot kind");
  return kKinds[static_cast<size_t>(kind)];
}

std::string PlotCaption(int kind, int groupNumber, int16_t cgsUnits) {
  const auto& k = KindInfo(kind);
  // For example kind 0, group 2 and cgsUnits 0 give "Group2: M(kA/m) vs. H(kA/m)"; any non-zero
  // cgsUnits picks the C.G.S. suffix.
  return "Group" + std::to_string(groupNumber) + (cgsUnits != 0 ? k.suffixCGS : k.suffixSI);
}

std::string SurfaceXLabel(int kind, int16_t cgsUnits) {
  const auto& k = KindInfo(kind);
  // As with captions, only cgsUnits 0 selects the S.I. text.
  return cgsUnits != 0 ? k.xLabelCGS : k.xLabelSI;
}

std::string SurfaceZLabel(int kind, int16_t cgsUnits) {
  const auto& k = KindInfo(kind);
  return cgsUnits != 0 ? k.zLabelCGS : k.zLabelSI;
}

PlotBounds InitialPlotBounds(int kind, const GroupRec& group, const RunSettings& run) {
  // Swept range with a margin of 0.2 of its span on each side (double, then
  // rounded to float once).
  auto swept = [](double start, double end, bool margin, float& lo, float& hi) {
    // With the margin, a sweep from -100 to 100 gives m = 40 and bounds -140 to 140; without it
    // the bounds equal the sweep limits.
    const double m = margin ? 0.2 * (end - start) : 0.0;
    lo = static_cast<float>(start - m);
    hi = static_cast<float>(end + m);
  };
  auto symmetric = [](float scale, float& lo, float& hi) {
    // The scale is widened by 1.2 in double and rounded to float once; a scale of 500 gives -600
    // to 600.
    lo = static_cast<float>(-1.2 * static_cast<double>(scale));
    hi = static_cast<float>(1.2 * static_cast<double>(scale));
  };

  const PlotKindInfo& k = KindInfo(kind);
  PlotBounds b;
  // x: the swept field or angle of the field kinds; placeholders for time
  // and distance, which the first points widen.
  switch (kind) {
    // This kind takes the sweep limits with no margin, while the other field-sweep kinds below get
    // the 0.2 margin.
    case kPlotMvsH:
      swept(run.LoopHMin, run.LoopHMax, false, b.XMin, b.XMax);
      break;
    case kPlotGmrVsH:
    case kPlotAmrVsH:
      swept(run.LoopHMin, run.LoopHMax, true, b.XMin, b.XMax);
      break;
    case kPlotMvsAzim:
      swept(run.RotAzimStart, run.RotAzimEnd, true, b.XMin, b.XMax);
      break;
    case kPlotMvsPolar:
      swept(run.RotPolarStart, run.RotPolarEnd, true, b.XMin, b.XMax);
      break;
    default:
      // Every field-family kind is handled by a case above, so only time and distance kinds reach
      // here: time gets -0.1 to 0.1, distance 0 to 1.
      b.XMin = k.family == PlotFamily::Time ? -0.1f : 0.0f;
      b.XMax = k.family == PlotFamily::Time ? 0.1f : 1.0f;
      break;
  }
  // y: 1.2 times the scale of the plotted quantity on each side; 0 to 1 for
  // the averaged summed field (14 to 16).
  switch (kind) {
    case kPlotGmrVsH:
    case kPlotGmrVsDist:
      // The GMR kinds of both the field and the distance family share the group's GmrScale.
      symmetric(group.GmrScale, b.YMin, b.YMax);
      break;
    case kPlotAmrVsH:
    case kPlotAmrVsDist:
      // Likewise both AMR kinds use AmrScale.
      symmetric(group.AmrScale, b.YMin, b.YMax);
      break;
    case kPlotHxVsDist:
    case kPlotHyVsDist:
    case kPlotHzVsDist:
      b.YMin = 0;
      b.YMax = 1;
      break;
    default:
      // Every kind not listed in the cases above takes its y range from the group's MScale.
      symmetric(group.MScale, b.YMin, b.YMax);
      break;
  }
  return b;
}

}  // namespace qv
