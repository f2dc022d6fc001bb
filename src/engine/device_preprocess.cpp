/*
 * Derives geometry- and coupling-based quantities for the design: absolute positions by stacking
 * elements, exchange overlaps and GMR factors from the face area two elements share in a coupling
 * plane, current shares for series and parallel circuits, magnetic volume fractions with each
 * group's Ms scale, and each group's largest GMR and AMR ratio. RecalcGroupData runs the group
 * passes in a fixed order, and each pass writes its own fields. The exchange and GMR calculations
 * share PlaneAxes and PlaneCover to pick the two axes of a plane and measure the overlap along
 * them.
 */
#include "engine/device_preprocess.h"

#include <algorithm>
#include <cmath>

#include "engine/elements.h"
#include "model/design.h"
#include "model/program_state.h"

namespace qv {
namespace {

// The two axes of a coupling plane as CouplingPlaneOf reads it: 0 "X - Y",
// 1 "Y - Z", any other value "Z - X".
void PlaneAxes(int16_t stored, int& a1, int& a2) {
  // Axes are 0 = x, 1 = y, 2 = z; any code other than X - Y or Y - Z falls to Z - X, giving axes 0
  // and 2.
  const CouplingPlaneCode plane = CouplingPlaneOf(stored);
  if (plane == kPlaneXY) {
    a1 = 0;
    a2 = 1;
  } else if (plane == kPlaneYZ) {
    a1 = 1;
    a2 = 2;
  } else {
    a1 = 0;
    a2 = 2;
  }
}

// Overlaps o1, o2 of e and p along the plane's axes and e's own edges s1,
// s2 along them.
void PlaneCover(const ElemRec& e, const ElemRec& p, int16_t plane, float& o1, float& o2,
                float& s1, float& s2) {
  int a1, a2;
  PlaneAxes(plane, a1, a2);
  const BoxGeometry eb = BoxOf(e), pb = BoxOf(p);
  const auto i1 = static_cast<std::size_t>(a1), i2 = static_cast<std::size_t>(a2);
  o1 = IntervalOverlap(eb.origin[i1], eb.size[i1], pb.origin[i1], pb.size[i1]);
  o2 = IntervalOverlap(eb.origin[i2], eb.size[i2], pb.origin[i2], pb.size[i2]);
  s1 = eb.size[i1];
  s2 = eb.size[i2];
}

}  // namespace

float IntervalOverlap(float a, float La, float b, float Lb) {
  // a = 0, La = 10, b = 5, Lb = 10 gives hi = 10, lo = 5 and an overlap of 5; disjoint intervals
  // give hi < lo, which is clamped to 0.
  const float hi = std::min(a + La, b + Lb);
  const float lo = std::max(a, b);
  return std::max(0.0f, hi - lo);
}

void PlaceElements() {
  // The running point is never reset between groups, so each group's origin shifts from where the
  // previous group ended.
  float X = 0, Y = 0, Z = 0;
  for (int g = 0; g < GroupCount(); ++g) {
    GroupRec& gr = ProbDef.Groups[static_cast<std::size_t>(g)];
    X = X + gr.OriginX;
    Y = Y + gr.OriginY;
    Z = Z + gr.OriginZ;
    for (int e = 0; e < ElemsHeld(gr); ++e) {
      ElemRec& el = gr.Elements[static_cast<std::size_t>(e)];
      // Relative offsets accumulate on x and y too, but only the thickness advances z: thicknesses
      // 5 and 3 with zero offsets give AbsZ = 0, 5, then 8 for the next element.
      X = X + el.RelX;
      Y = Y + el.RelY;
      Z = Z + el.RelZ;
      el.AbsX = X;
      el.AbsY = Y;
      el.AbsZ = Z;
      // A non-finite thickness (an inert element) does not move the stack.
      if (std::isfinite(el.Thickness)) Z = Z + el.Thickness;
    }
  }
}

void RecalcGroupData() {
  CalcAllGCFactors();
  CalcAllXCOverlaps();
  CalcAllCurrentShares();
  CalcAllVolFractions();
  CalcGroupGmrScale();
  CalcGroupAmrScale();
}

void CalcAllGCFactors() {
  for (int g = 0; g < GroupCount(); ++g) CalcGrpGCFactors(ProbDef.Groups[static_cast<std::size_t>(g)]);
}
void CalcAllXCOverlaps() {
  for (int g = 0; g < GroupCount(); ++g) CalcGrpXCOverlaps(ProbDef.Groups[static_cast<std::size_t>(g)]);
}
void CalcAllCurrentShares() {
  for (int g = 0; g < GroupCount(); ++g) {
    CalcGrpCurrentShares(ProbDef.Groups[static_cast<std::size_t>(g)]);
  }
}
void CalcAllVolFractions() {
  for (int g = 0; g < GroupCount(); ++g) {
    CalcGrpVolFractions(ProbDef.Groups[static_cast<std::size_t>(g)]);
  }
}

void CalcGrpXCOverlaps(GroupRec& g) {
  for (int e = 0; e < ElemsHeld(g); ++e) {
    ElemRec& el = g.Elements[static_cast<std::size_t>(e)];
    const long n = OneBasedHeld(el.NumXC, el.XCouplings);
    // Coupling lists are indexed from 1 to n, so entry 0 is never read.
    for (long c = 1; c <= n; ++c) CalcXCOverlap(el, el.XCouplings[static_cast<std::size_t>(c)]);
  }
}

void CalcGrpGCFactors(GroupRec& g) {
  for (int e = 0; e < ElemsHeld(g); ++e) {
    ElemRec& el = g.Elements[static_cast<std::size_t>(e)];
    const long n = OneBasedHeld(el.NumGC, el.GCouplings);
    for (long c = 1; c <= n; ++c) CalcGCFactor(el, el.GCouplings[static_cast<std::size_t>(c)]);
  }
}

void CalcXCOverlap(const ElemRec& e, XCouplingRec& c) {
  // Resetting first means every early return leaves an overlap of 0.
  c.Overlap = 0;
  if (c.Active == 0) return;
  const ElemRec* p = ElemAt(c.PartnerGroup, c.PartnerElem);
  if (!p || !HasUsableEdges(e) || !HasUsableEdges(*p)) return;
  float o1, o2, s1, s2;
  PlaneCover(e, *p, c.Plane, o1, o2, s1, s2);
  // The covered share of e's own face: e of 10 x 20 with overlaps 5 and 20 gives 100 / 200 = 0.5.
  c.Overlap = (o1 * o2) / (s1 * s2);
}

void CalcGCFactor(const ElemRec& e, GCouplingRec& c) {
  c.Factor = 0;
  const ElemRec* p = ElemAt(c.PartnerGroup, c.PartnerElem);
  if (!p || p->MagnetType == kNonmagnetic || !HasUsableEdges(e) || !HasUsableEdges(*p)) return;
  float o1, o2, s1, s2;
  PlaneCover(e, *p, c.Plane, o1, o2, s1, s2);
  // Ratio is in per cent: full cover with Ratio 100 gives 1; half cover with Ratio 50 gives 0.25.
  c.Factor = (o1 * o2 * c.Ratio) / (s1 * s2 * 100.0f);
}

void CalcGrpCurrentShares(GroupRec& g) {
  const int n = ElemsHeld(g);
  auto elem = [&g](int e) -> ElemRec& { return g.Elements[static_cast<std::size_t>(e)]; };
  if (IsSerialCircuit(g.CircuitType)) {
    // In series, every element with usable edges carries the whole current.
    for (int e = 0; e < n; ++e) elem(e).CurShare = HasUsableEdges(elem(e)) ? 1.0f : 0.0f;
    return;
  }
  // Parallel.  An element with unusable edges carries no share.
  auto onCircuit = [&](int e) { return elem(e).CurCommon == -1 && HasUsableEdges(elem(e)); };
  // Counts zero-resistivity elements that are on the circuit, meaning usable edges and CurCommon
  // == -1.
  int zeros = 0;
  for (int e = 0; e < n; ++e) {
    ElemRec& el = elem(e);
    if (!HasUsableEdges(el)) {
      el.CurShare = 0;
    } else if (el.CurCommon != -1) {
      // An element not on the circuit (CurCommon other than -1) gets share 1 and is skipped by the
      // later passes.
      el.CurShare = 1.0f;
    } else if (el.Resistivity == 0) {
      ++zeros;
    }
  }
  if (zeros > 0) {
    for (int e = 0; e < n; ++e) {
      // Zero-resistance elements split the current evenly, and the others on the circuit get
      // nothing: two zeros give 0.5 each.
      if (onCircuit(e)) elem(e).CurShare = elem(e).Resistivity == 0 ? 1.0f / static_cast<float>(zeros) : 0.0f;
    }
    return;
  }
  float S = 0;
  for (int e = 0; e < n; ++e) {
    if (!onCircuit(e)) continue;
    ElemRec& el = elem(e);
    float length, section;
    // CurAxis picks the current's path length and cross-section: 1 runs along the width, 2 along
    // the thickness, and any other value along the length.
    if (el.CurAxis == 1) {
      length = el.Width;
      section = el.Thickness * el.Length;
    } else if (el.CurAxis == 2) {
      length = el.Thickness;
      section = el.Width * el.Length;
    } else {
      length = el.Length;
      section = el.Width * el.Thickness;
    }
    // R = resistivity × length / section, and CurShare holds the conductance 1 / R until the
    // normalising pass; conductances 2 and 6 end as shares 0.25 and 0.75.
    const float R = el.Resistivity * length / section;
    const float G = 1.0f / R;
    el.CurShare = G;
    S = S + G;
  }
  for (int e = 0; e < n; ++e) {
    if (!onCircuit(e)) continue;
    ElemRec& el = elem(e);
    // Conductances that cancel (negative resistivities) leave no share.
    el.CurShare = (S != 0 && std::isfinite(S)) ? el.CurShare / S : 0.0f;
  }
}

void CalcGrpVolFractions(GroupRec& g) {
  const int n = ElemsHeld(g);
  auto counted = [](const ElemRec& el) {
    return (el.MagnetType == kMagnetic || el.MagnetType == kFixedMagnet) && HasUsableEdges(el);
  };
  float V = 0;
  for (int e = 0; e < n; ++e) {
    const ElemRec& el = g.Elements[static_cast<std::size_t>(e)];
    if (counted(el)) V = V + el.Length * el.Width * el.Thickness;
  }
  // With no counted volume, the group's MScale and every VolFraction are left as they were.
  if (V == 0) return;
  g.MScale = 0;
  for (int e = 0; e < n; ++e) {
    ElemRec& el = g.Elements[static_cast<std::size_t>(e)];
    if (el.MagnetType != kMagnetic && el.MagnetType != kFixedMagnet) continue;
    // A Magnetic or Fixed Magnet element with unusable edges gets fraction 0 and adds nothing to
    // MScale.
    el.VolFraction = counted(el) ? el.Length * el.Width * el.Thickness / V : 0.0f;
    // MScale is the volume-weighted Ms: fractions 0.25 and 0.75 with Ms 800 and 1200 give 1100.
    g.MScale = g.MScale + el.Ms * el.VolFraction;
  }
  // A zero weighted Ms (all Ms zero) falls back to 1.
  if (g.MScale == 0) g.MScale = 1.0f;
}

namespace {

// Every group's scale (GmrScale or AmrScale): the largest |ratio| / 100 of
// the ratios, in per cent, that offer(el, take) passes to take for each of
// its elements; 0 when none.
template <class Offer>
void SetLargestRatio(float GroupRec::*scale, Offer offer) {
  for (GroupRec& g : Groups(ProbDef)) {
    float largest = 0;
    const auto take = [&largest](float ratio) {
      // Sign is dropped before comparing: ratios -150 and 80 leave 1.5.
      const float r = std::fabs(ratio) / 100.0f;
      if (r > largest) largest = r;
    };
    for (const ElemRec& el : Elements(g)) offer(el, take);
    g.*scale = largest;
  }
}

}  // namespace

void CalcGroupGmrScale() {
  // The couplings whose partner is magnetized.
  SetLargestRatio(&GroupRec::GmrScale, [](const ElemRec& el, const auto& take) {
    const long n = OneBasedHeld(el.NumGC, el.GCouplings);
    for (long c = 1; c <= n; ++c) {
      const GCouplingRec& gc = el.GCouplings[static_cast<std::size_t>(c)];
      const ElemRec* p = ElemAt(gc.PartnerGroup, gc.PartnerElem);
      // Only couplings whose partner exists and is of a magnetized type contribute to the GMR
      // scale.
      if (p && IsMagnetizedType(p->MagnetType)) take(gc.Ratio);
    }
  });
}

void CalcGroupAmrScale() {
  // The magnetized elements' own ratios.
  SetLargestRatio(&GroupRec::AmrScale, [](const ElemRec& el, const auto& take) {
    // Only the magnetized elements' own AMR ratios contribute to the AMR scale.
    if (IsMagnetizedType(el.MagnetType)) take(el.AmrRatio);
  });
}

namespace {

// What every new coupling record holds: the partner, the plane "X - Y" and
// the active flag set.
template <class Coupling>
Coupling NewCoupling(int16_t partnerElem, int16_t partnerGroup) {
  Coupling c;
  c.Reserved = 0;
  c.PartnerGroup = partnerGroup;
  c.PartnerElem = partnerElem;
  c.Plane = kPlaneXY;
  // New couplings start active, in the X - Y plane; the caller sets any other plane or state.
  c.Active = 1;
  return c;
}

}  // namespace

XCouplingRec NewXCoupling(int16_t partnerElem, int16_t partnerGroup) {
  XCouplingRec c = NewCoupling<XCouplingRec>(partnerElem, partnerGroup);
  c.Overlap = 0;
  c.Field = 0;
  return c;
}

GCouplingRec NewGCoupling(int16_t partnerElem, int16_t partnerGroup) {
  GCouplingRec c = NewCoupling<GCouplingRec>(partnerElem, partnerGroup);
  c.Factor = 0;
  // Ratio 100 per cent makes the factor equal to the covered fraction.
  c.Ratio = 100.0f;
  c.Reserved2 = 0;
  return c;
}

}  // namespace qv
