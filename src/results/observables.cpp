#include "results/observables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/run_control.h"
#include "model/run_settings.h"
#include "results/plot_kinds.h"
#include "results/result_tables.h"

namespace qv {

namespace {

// Magnetization magnitude of an element, kA/m: SoftMs for a soft magnet.
float MsOf(const ElemRec& e) { return e.MagnetType == kSoftMagnet ? e.SoftMs : e.Ms; }

bool IsMagnetic(const ElemRec& e) {
  return e.MagnetType == kMagnetic || e.MagnetType == kFixedMagnet ||
         e.MagnetType == kSoftMagnet;
}

float Volume(const ElemRec& e) { return e.Length * e.Width * e.Thickness; }

// The cell of column col in the table's current point row; nothing when the
// row does not exist.  A value that is not a finite number (a product or
// sum of legal values that overflowed the floats) is not written: the run
// is ended (HaltRun) and the cell keeps its value.
void SetCurrentCell(const GroupRec& group, ResultTable& table, int32_t count, int32_t col,
                    float value) {
  if (count < 1 || !table.Has(col, count)) return;
  if (!std::isfinite(value)) {
    HaltRun(kHaltRangeStatus, "A result of group \"" + group.Title +
                                  "\" is out of the range of the calculation (not a finite "
                                  "number). The run was stopped; the tables keep their finite "
                                  "values.");
    return;
  }
  table(col, count) = value;
}

constexpr double kDegPerRad = 180.0 / std::numbers::pi;

}  // namespace

AveragedM AverageMagnetization(const GroupRec& group) {
  float vTot = 0, sx = 0, sy = 0, sz = 0;
  for (const ElemRec& e : Elements(group)) {
    const float v = Volume(e);
    vTot += v;
    if (IsMagnetic(e)) {
      const float vm = v * MsOf(e);
      sx += vm * e.Mx;
      sy += vm * e.My;
      sz += vm * e.Mz;
    }
  }
  AveragedM m;
  if (vTot != 0) {
    m.Mx = sx / vTot;
    m.My = sy / vTot;
    m.Mz = sz / vTot;
  }
  return m;
}

float MagnetizationAlongField(const GroupRec& group, double fieldPolar, double fieldAzim) {
  const AveragedM m = AverageMagnetization(group);
  // The angle functions in double, each rounded to float; the sum in float.
  const float st = static_cast<float>(std::sin(fieldPolar));
  const float ct = static_cast<float>(std::cos(fieldPolar));
  const float cp = static_cast<float>(std::cos(fieldAzim));
  const float sp = static_cast<float>(std::sin(fieldAzim));
  return st * cp * m.Mx + st * sp * m.My + ct * m.Mz;
}

float AverageSummedField(const GroupRec& group, int component) {
  float vTot = 0, s = 0;
  for (const ElemRec& e : Elements(group)) {
    const float v = Volume(e);
    vTot += v;
    const float h = component == 0 ? e.HSumX : component == 1 ? e.HSumY : e.HSumZ;
    s += v * h;
  }
  return vTot != 0 ? s / vTot : 0.0f;
}

float GroupAmr(const GroupRec& group) {
  float r = 0, rMin = 0;
  for (const ElemRec& e : Elements(group)) {
    if (!IsMagnetic(e) || e.CurCommon == 0) continue;
    const float d = e.AmrRatio * 0.01f;
    // Magnetization along the current axis; an axis outside 0..2 adds no
    // resistance but still its minimum.
    if (e.CurAxis >= 0 && e.CurAxis <= 2) {
      const float ma = e.CurAxis == 0 ? e.Mx : e.CurAxis == 1 ? e.My : e.Mz;
      r += 1.0f - d * ma * ma;
    }
    rMin += 1.0f - d;
  }
  return rMin != 0 ? (r - rMin) / rMin : r - rMin;
}

float GroupGmr(const GroupRec& group) {
  float r = 0, rMax = 0;
  for (const ElemRec& e : Elements(group)) {
    if (e.MagnetType != kMagnetic || e.CurCommon == 0) continue;
    int count = 0;
    float s = 0, sMax = 0;
    const long numGC = OneBasedHeld(e.NumGC, e.GCouplings);
    for (long j = 1; j <= numGC; ++j) {
      const GCouplingRec& c = e.GCouplings[static_cast<size_t>(j)];
      // The partner is an element of this group; one outside it is skipped.
      const ElemRec* p = ElemAt(group, c.PartnerElem);
      if (!p || p->CurCommon == 0) continue;
      ++count;
      const float cosMM = e.Mx * p->Mx + e.My * p->My + e.Mz * p->Mz;
      s += c.Factor * (cosMM + 1.0f);
      sMax += 2.0f * c.Factor;
    }
    if (count > 0) {
      r += (s / static_cast<float>(count) + 1.0f) * e.CurShare;
      rMax += (sMax / static_cast<float>(count) + 1.0f) * e.CurShare;
    }
  }
  return rMax != 0 ? (rMax - r) / rMax : rMax - r;
}

// ---- Table cells ---------------------------------------------------------------

namespace {

// The quantity a kind plots as y (kinds other than the two field-angle kinds).
float KindValue(const GroupRec& g, int kind) {
  switch (kind) {
    case kPlotMvsH:
    case kPlotMvsTime: return MagnetizationAlongField(g, Run.FieldPolar, Run.FieldAzim);
    case kPlotGmrVsH:
    case kPlotGmrVsDist: return GroupGmr(g);
    case kPlotAmrVsH:
    case kPlotAmrVsDist: return GroupAmr(g);
    case kPlotMxVsTime:
    case kPlotMxVsDist: return AverageMagnetization(g).Mx;
    case kPlotMyVsTime:
    case kPlotMyVsDist: return AverageMagnetization(g).My;
    case kPlotMzVsTime:
    case kPlotMzVsDist: return AverageMagnetization(g).Mz;
    case kPlotHxVsDist: return AverageSummedField(g, 0);
    case kPlotHyVsDist: return AverageSummedField(g, 1);
    default: return AverageSummedField(g, 2);
  }
}

}  // namespace

void CalcPlotKind(GroupRec& group, int kind) {
  if (kind == kPlotMvsAzim || kind == kPlotMvsPolar) {
    if (kind == kPlotMvsAzim) StoreFieldAzim(group);
    else StoreFieldPolar(group);
    CalcMvsHForAnglePlots(group);
    return;
  }
  const PlotKindInfo& k = KindInfo(kind);
  const FamilySlots s = SlotsOf(group, k.family);
  SetCurrentCell(group, s.table, s.count, k.yCol, KindValue(group, kind));
}

void CalcMvsH(GroupRec& group) { CalcPlotKind(group, kPlotMvsH); }

void StoreFieldAzim(GroupRec& group) {
  SetCurrentCell(group, group.FieldTable, group.NumFieldPts, 4,
                 static_cast<float>(Run.FieldAzim * kDegPerRad));
  SetCurrentCell(group, group.FieldTable, group.NumFieldPts, 7, static_cast<float>(Run.FieldMag));
}

void StoreFieldPolar(GroupRec& group) {
  SetCurrentCell(group, group.FieldTable, group.NumFieldPts, 5,
                 static_cast<float>(Run.FieldPolar * kDegPerRad));
}

void CalcMvsHForAnglePlots(GroupRec& group) {
  const PlotDesc& mvsH = group.Plots[kPlotMvsH];
  if (mvsH.CalcOn == 0 && mvsH.CurveOn == 0) CalcMvsH(group);
}

}  // namespace qv
