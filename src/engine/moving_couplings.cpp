#include "engine/moving_couplings.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/design_access.h"
#include "engine/dynamic_solver.h"
#include "engine/effective_field.h"
#include "engine/elements.h"
#include "engine/face_kernel.h"
#include "engine/llg_integrator.h"
#include "engine/moving_couplings_lanes.h"
#include "engine/run_control.h"
#include "engine/table_update.h"

namespace qv {

void SumLaneRows(const LaneRows& rows, float* hx, float* hy, float* hz) {
  SumLaneRowsBody(rows, hx, hy, hz);
}

namespace {

constexpr std::size_t L = MovingCouplings::kLanes;

using SumRows = void (*)(const LaneRows&, float*, float*, float*);

// The lane sum for the processor the program runs on.
SumRows ChosenSum() {
#if QV_X86_FACE_KERNELS
  switch (DetectedVectorIsa()) {
    case VectorIsa::Avx512:
      return SumLaneRowsAvx512;
    case VectorIsa::Avx2:
      return SumLaneRowsAvx2;
    case VectorIsa::None:
      break;
  }
#endif
  return SumLaneRows;
}

// The elements of the design by running index, and the first running index
// of every group.
struct DesignIndex {
  std::vector<int32_t> groupStart;
  std::vector<ElemRec*> elems;

  // -1 when (g, e) names no element of the design.
  int32_t RunningOf(int g, int e) const {
    if (g < 0 || static_cast<std::size_t>(g) + 1 >= groupStart.size()) return -1;
    const int32_t first = groupStart[static_cast<std::size_t>(g)];
    if (e < 0 || e >= groupStart[static_cast<std::size_t>(g) + 1] - first) return -1;
    return first + e;
  }
  ElemRec* At(int32_t ri) const {
    return ri >= 0 && static_cast<std::size_t>(ri) < elems.size()
               ? elems[static_cast<std::size_t>(ri)]
               : nullptr;
  }
};

DesignIndex IndexDesign() {
  DesignIndex d;
  for (int g = 0; g < GroupCount(); ++g) {
    d.groupStart.push_back(static_cast<int32_t>(d.elems.size()));
    for (int e = 0; e < GroupElemCount(g); ++e) d.elems.push_back(ElemAt(g, e));
  }
  d.groupStart.push_back(static_cast<int32_t>(d.elems.size()));
  return d;
}

// The running index of every record, by its address.
std::vector<std::pair<const ElemRec*, int32_t>> ByAddress(const DesignIndex& d) {
  std::vector<std::pair<const ElemRec*, int32_t>> a;
  a.reserve(d.elems.size());
  for (std::size_t i = 0; i < d.elems.size(); ++i)
    a.emplace_back(d.elems[i], static_cast<int32_t>(i));
  std::sort(a.begin(), a.end(), [](const auto& x, const auto& y) {
    return std::less<const ElemRec*>()(x.first, y.first);
  });
  return a;
}

int32_t RunningOfAddress(const std::vector<std::pair<const ElemRec*, int32_t>>& a,
                         const ElemRec* e) {
  const auto it = std::lower_bound(a.begin(), a.end(), e, [](const auto& x, const ElemRec* p) {
    return std::less<const ElemRec*>()(x.first, p);
  });
  return it != a.end() && it->first == e ? it->second : -1;
}

// What Matches compares of a target: Ms and the condition flags.
std::array<float, 4> TargetInputs(const ElemRec& e) {
  return {e.Ms, static_cast<float>(e.CondX), static_cast<float>(e.CondY),
          static_cast<float>(e.CondZ)};
}

bool SameBits(const std::array<float, 4>& a, const std::array<float, 4>& b) {
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (std::bit_cast<uint32_t>(a[k]) != std::bit_cast<uint32_t>(b[k])) return false;
  }
  return true;
}

// Every exchange coupling the target holds: its weight Field x Overlap
// (Oe) and partner, as bits.
void AppendCouplingInputs(const ElemRec& e, std::vector<float>& out) {
  const long nx = OneBasedHeld(e.NumXC, e.XCouplings);
  out.push_back(static_cast<float>(nx));
  for (long c = 1; c <= nx; ++c) {
    const XCouplingRec& xc = e.XCouplings[static_cast<std::size_t>(c)];
    out.push_back(xc.Field * xc.Overlap);
    out.push_back(static_cast<float>(xc.PartnerGroup));
    out.push_back(static_cast<float>(xc.PartnerElem));
  }
}

// The storage of the two large arrays of the last couplings that ended: a
// solve builds its arrays anew, and taking the memory of the last one's
// spares the first touch of every page of it.
std::vector<float> spareCoef;
std::vector<MovingCouplings::Source> spareSources;

}  // namespace

MovingCouplings::~MovingCouplings() {
  if (coef_.capacity() > spareCoef.capacity()) spareCoef.swap(coef_);
  if (sources_.capacity() > spareSources.capacity()) spareSources.swap(sources_);
}

void MovingCouplings::TakeSpare() {
  if (spareCoef.capacity() > coef_.capacity()) spareCoef.swap(coef_);
  if (spareSources.capacity() > sources_.capacity()) spareSources.swap(sources_);
}

void MovingCouplings::Build(const std::vector<MovingElement>& moving) {
  const DesignIndex d = IndexDesign();
  const std::size_t n = moving.size();
  targets_.resize(n);
  slotRunning_.clear();
  std::vector<int32_t> slotOfRunning(d.elems.size(), -1);
  std::vector<int32_t> blockOf(n, -1);  // per moving source: its block of the target at hand
  const auto byAddress = ByAddress(d);
  for (std::size_t i = 0; i < n; ++i) {
    targets_[i] = moving[i].e;
    const int32_t ri = RunningOfAddress(byAddress, moving[i].e);
    slotRunning_.push_back(ri);
    if (ri >= 0 && slotOfRunning[static_cast<std::size_t>(ri)] < 0) {
      slotOfRunning[static_cast<std::size_t>(ri)] = static_cast<int32_t>(i);
    }
  }
  // The slot of the element at (g, e), a new one for an element not yet
  // named; -1 for none.
  auto slotOf = [&](int g, int e) -> int32_t {
    const int32_t ri = d.RunningOf(g, e);
    if (ri < 0) return -1;
    int32_t& s = slotOfRunning[static_cast<std::size_t>(ri)];
    if (s < 0) {
      s = static_cast<int32_t>(slotRunning_.size());
      slotRunning_.push_back(ri);
    }
    return s;
  };

  // Slots of every source and partner, and the rows of each lane group.
  const std::size_t groups = (n + L - 1) / L;
  rowStart_.assign(groups + 1, 0);
  std::size_t movingSources = 0;  // at least the blocks
  for (std::size_t i = 0; i < n; ++i) {
    const ElemRec& e = *targets_[i];
    const long ni = OneBasedHeld(e.NumInteractions, e.Interactions);
    for (long k = 1; k <= ni; ++k) {
      const InteractionEntry& entry = e.Interactions[static_cast<std::size_t>(k)];
      const int32_t s = slotOf(entry.SrcGroup, entry.SrcElem);
      if (s >= 0 && static_cast<std::size_t>(s) < n) ++movingSources;
    }
    const long nx = OneBasedHeld(e.NumXC, e.XCouplings);
    for (long c = 1; c <= nx; ++c) {
      const XCouplingRec& xc = e.XCouplings[static_cast<std::size_t>(c)];
      const int32_t s = slotOf(xc.PartnerGroup, xc.PartnerElem);
      if (s >= 0 && static_cast<std::size_t>(s) < n) ++movingSources;
    }
    std::size_t& rows = rowStart_[i / L + 1];
    rows = std::max(rows, static_cast<std::size_t>(ni));
  }
  for (std::size_t g = 0; g < groups; ++g) rowStart_[g + 1] += rowStart_[g];
  const auto empty = static_cast<uint32_t>(slotRunning_.size());
  slotRunning_.push_back(-1);
  const std::size_t slots = slotRunning_.size();
  charge_.assign(6 * slots, 0.0f);
  dir_.assign(3 * slots, 0.0f);

  TakeSpare();
  // The rows: coefficients -0 and the empty slot (no charge) where a lane
  // has no entry, so that its sum takes -0 (+0 x -0), which changes no sum.
  // The rows grow lane group by lane group below (reserved here, touched
  // there), so that the pumps between groups split their first touch.
  const std::size_t rows = rowStart_[groups];
  coef_.clear();
  coef_.reserve(rows * 18 * L);
  rowSlots_.clear();
  rowSlots_.reserve(rows * L);
  rowUniform_.assign(rows, -1);
  exchangeStart_.assign(n + 1, 0);
  exchange_.clear();
  fixedEntries_.clear();
  sourceStart_.assign(n + 1, 0);
  sources_.clear();
  targetInputs_.resize(n);
  builtWeights_.clear();
  sources_.reserve(movingSources);
  // The coefficients, row by row of each lane group (the rows are written
  // in storage order).
  // A large device's arrays take a while (900 elements: about 50 ms, the
  // first time several times that while the memory is first touched):
  // events are pumped as they fall due.  A stop is left to the solver's
  // next pump; the arrays are finished either way.
  for (std::size_t g = 0; g < groups; ++g) {
    PumpIfDue();
    coef_.resize(rowStart_[g + 1] * 18 * L, -0.0f);
    rowSlots_.resize(rowStart_[g + 1] * L, empty);
    const std::size_t real = std::min(L, n - g * L);
    for (std::size_t k = 0; k < rowStart_[g + 1] - rowStart_[g]; ++k) {
      const std::size_t row = rowStart_[g] + k;
      for (std::size_t lane = 0; lane < real; ++lane) {
        const ElemRec& e = *targets_[g * L + lane];
        if (static_cast<long>(k) >= OneBasedHeld(e.NumInteractions, e.Interactions)) continue;
        const InteractionEntry& entry = e.Interactions[k + 1];
        const int32_t s = slotOf(entry.SrcGroup, entry.SrcElem);
        if (s < 0) continue;
        rowSlots_[row * L + lane] = static_cast<uint32_t>(s);
        float* c = coef_.data() + row * 18 * L + lane;
        for (std::size_t m = 0; m < 18; ++m) c[m * L] = entry.Coef[m + 1];
      }
    }
  }
  // Per target: the entries of sources that do not move, the exchange
  // couplings and the blocks of the moving sources.
  for (std::size_t i = 0; i < n; ++i) {
    PumpIfDue();
    const ElemRec& e = *targets_[i];
    const V3 cond{ConditionFactor(e.CondX), ConditionFactor(e.CondY), ConditionFactor(e.CondZ)};
    const std::size_t start = sources_.size();
    auto blockFor = [&](uint32_t j) -> M3& {
      int32_t& b = blockOf[j];
      if (b < 0) {
        b = static_cast<int32_t>(sources_.size() - start);
        sources_.push_back({j, M3{}});
      }
      return sources_[start + static_cast<std::size_t>(b)].block;
    };
    const long ni = OneBasedHeld(e.NumInteractions, e.Interactions);
    for (long k = 1; k <= ni; ++k) {
      const InteractionEntry& entry = e.Interactions[static_cast<std::size_t>(k)];
      const int32_t s = slotOf(entry.SrcGroup, entry.SrcElem);
      if (s < 0) continue;
      if (static_cast<std::size_t>(s) >= n) {
        FixedEntry fe{static_cast<uint32_t>(i), static_cast<uint32_t>(s), {}};
        std::copy(entry.Coef.begin() + 1, entry.Coef.begin() + 19, fe.coef.begin());
        fixedEntries_.push_back(fe);
        continue;
      }
      // The derivative by the source's direction: the face charges
      // ms (m . n_f) times the coefficients.
      const double ms = ActingMs(*targets_[static_cast<std::size_t>(s)]);
      M3& b = blockFor(static_cast<uint32_t>(s));
      for (int f = 0; f < 6; ++f) {
        for (std::size_t r = 0; r < 3; ++r) {
          const double coef = entry.Coef[static_cast<std::size_t>(3 * f) + 1 + r];
          for (std::size_t c = 0; c < 3; ++c) b[r][c] += cond[r] * ms * coef * FaceNormal[f][c];
        }
      }
    }
    const long nx = OneBasedHeld(e.NumXC, e.XCouplings);
    for (long c = 1; c <= nx; ++c) {
      const XCouplingRec& xc = e.XCouplings[static_cast<std::size_t>(c)];
      const int32_t s = slotOf(xc.PartnerGroup, xc.PartnerElem);
      if (s < 0) continue;
      exchange_.push_back({static_cast<uint32_t>(s), xc.Field * xc.Overlap});
      if (static_cast<std::size_t>(s) >= n) continue;
      const double w = static_cast<double>(xc.Field) * xc.Overlap;
      M3& b = blockFor(static_cast<uint32_t>(s));
      for (std::size_t r = 0; r < 3; ++r) b[r][r] += cond[r] * w;
    }
    exchangeStart_[i + 1] = exchange_.size();
    // Lists name their sources in running order: mostly sorted already.
    const auto begin = sources_.begin() + static_cast<std::ptrdiff_t>(start);
    for (auto it = begin; it != sources_.end(); ++it) blockOf[it->j] = -1;
    const auto byJ = [](const Source& x, const Source& y) { return x.j < y.j; };
    if (!std::is_sorted(begin, sources_.end(), byJ)) std::sort(begin, sources_.end(), byJ);
    sourceStart_[i + 1] = sources_.size();
    targetInputs_[i] = TargetInputs(e);
    AppendCouplingInputs(e, builtWeights_);
  }
  // Lanes past the last target read the first lane's slot, so that a row
  // whose targets all read one source stays one broadcast.
  for (std::size_t g = 0; g < groups; ++g) {
    const std::size_t real = std::min(L, n - g * L);
    for (std::size_t row = rowStart_[g]; row < rowStart_[g + 1]; ++row) {
      uint32_t* s = rowSlots_.data() + row * L;
      for (std::size_t l = real; l < L; ++l) s[l] = s[0];
      if (std::all_of(s, s + L, [&](uint32_t v) { return v == s[0]; })) {
        rowUniform_[row] = static_cast<int32_t>(s[0]);
      }
    }
  }
  blockNorms_.assign(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (const Source& s : SourcesOf(i)) {
      double f2 = 0;
      for (const auto& row : s.block) f2 += row[0] * row[0] + row[1] * row[1] + row[2] * row[2];
      blockNorms_[i] += std::sqrt(f2);
    }
  }
  fixed_.assign(n, V3{});
  currentsHeld_ = false;
  constantTerms_.resize(n);
  anisAxis_.resize(n);
  tableChanges_ = TableChanges();
  elementCount_ = static_cast<int32_t>(d.elems.size());
  built_ = true;
}

bool MovingCouplings::Matches(const std::vector<MovingElement>& moving) const {
  if (!built_ || moving.size() != targets_.size() || TableChanges() != tableChanges_ ||
      ElementCount() != elementCount_) {
    return false;
  }
  std::vector<float> weights;
  weights.reserve(builtWeights_.size());
  for (std::size_t i = 0; i < moving.size(); ++i) {
    if (moving[i].e != targets_[i] || !SameBits(TargetInputs(*moving[i].e), targetInputs_[i])) {
      return false;
    }
    AppendCouplingInputs(*moving[i].e, weights);
  }
  if (weights.size() != builtWeights_.size()) return false;
  for (std::size_t k = 0; k < weights.size(); ++k) {
    if (std::bit_cast<uint32_t>(weights[k]) != std::bit_cast<uint32_t>(builtWeights_[k]))
      return false;
  }
  return true;
}

void MovingCouplings::Refresh() {
  const DesignIndex d = IndexDesign();
  const std::size_t n = targets_.size();
  // The sources that do not move (the last slot stays empty).
  for (std::size_t s = n; s + 1 < slotRunning_.size(); ++s) {
    const ElemRec* e = d.At(slotRunning_[s]);
    FaceCharges q{};
    if (e) q = FaceChargesOf(*e);
    std::copy(q.begin(), q.end(), charge_.begin() + static_cast<std::ptrdiff_t>(6 * s));
    dir_[3 * s] = e ? e->Mx : 0.0f;
    dir_[3 * s + 1] = e ? e->My : 0.0f;
    dir_[3 * s + 2] = e ? e->Mz : 0.0f;
  }
  // The current field sums every element's current over the whole
  // device: formed again only when a current changed.
  bool sameCurrents = currentsHeld_ && currents_.size() == d.elems.size();
  currents_.resize(d.elems.size());
  for (std::size_t k = 0; k < d.elems.size(); ++k) {
    const float c = d.elems[k]->Current * d.elems[k]->CurShare;
    sameCurrents =
        sameCurrents && std::bit_cast<uint32_t>(c) == std::bit_cast<uint32_t>(currents_[k]);
    currents_[k] = c;
  }
  currentsHeld_ = true;
  for (std::size_t i = 0; i < n; ++i) {
    const ElemRec& e = *targets_[i];
    const FieldVector pin = PinningTerm(e);
    std::array<float, 6>& t = constantTerms_[i];
    t[0] = pin.x, t[1] = pin.y, t[2] = pin.z;
    if (!sameCurrents) {
      const FieldVector cur = CurrentTerm(e);
      t[3] = cur.x, t[4] = cur.y, t[5] = cur.z;
    }
    anisAxis_[i] = AnisotropyAxis(e);
    fixed_[i] = V3{};
  }
  for (const FixedEntry& fe : fixedEntries_) {
    V3& h = fixed_[fe.target];
    for (std::size_t f = 0; f < 6; ++f) {
      const double q = charge_[6 * fe.slot + f];
      for (std::size_t c = 0; c < 3; ++c) h[c] += q * fe.coef[3 * f + c];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t x = exchangeStart_[i]; x < exchangeStart_[i + 1]; ++x) {
      const Exchange& ex = exchange_[x];
      if (ex.slot < n) continue;
      for (std::size_t c = 0; c < 3; ++c)
        fixed_[i][c] += static_cast<double>(ex.w) * dir_[3 * ex.slot + c];
    }
  }
}

void MovingCouplings::Assemble() {
  static const SumRows sum = ChosenSum();
  const std::size_t n = targets_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ElemRec& e = *targets_[i];
    const FaceCharges q = FaceChargesOf(e);
    std::copy(q.begin(), q.end(), charge_.begin() + static_cast<std::ptrdiff_t>(6 * i));
    dir_[3 * i] = e.Mx;
    dir_[3 * i + 1] = e.My;
    dir_[3 * i + 2] = e.Mz;
  }
  alignas(64) float hx[L], hy[L], hz[L];
  for (std::size_t g = 0; g + 1 < rowStart_.size(); ++g) {
    const std::size_t first = rowStart_[g];
    const LaneRows rows{coef_.data() + first * 18 * L, rowSlots_.data() + first * L,
                        rowUniform_.data() + first, rowStart_[g + 1] - first, charge_.data()};
    sum(rows, hx, hy, hz);
    for (std::size_t l = 0; l < L && g * L + l < n; ++l) {
      ElemRec& e = *targets_[g * L + l];
      e.HIntX = hx[l];
      e.HIntY = hy[l];
      e.HIntZ = hz[l];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    ElemRec& e = *targets_[i];
    const std::array<float, 6>& t = constantTerms_[i];
    e.HPinX = t[0];
    e.HPinY = t[1];
    e.HPinZ = t[2];
    e.HCurX = t[3];
    e.HCurY = t[4];
    e.HCurZ = t[5];
    const FieldVector anis = AnisotropyTerm(e, anisAxis_[i]);
    e.HAnisX = anis.x;
    e.HAnisY = anis.y;
    e.HAnisZ = anis.z;
    float ex = 0, ey = 0, ez = 0;
    for (std::size_t x = exchangeStart_[i]; x < exchangeStart_[i + 1]; ++x) {
      const Exchange& c = exchange_[x];
      ex = ex + c.w * dir_[3 * c.slot];
      ey = ey + c.w * dir_[3 * c.slot + 1];
      ez = ez + c.w * dir_[3 * c.slot + 2];
    }
    e.HExchX = ex;
    e.HExchY = ey;
    e.HExchZ = ez;
    FinishDynamicField(e);
  }
  DynamicCounts.fieldEvaluations += static_cast<long>(n);
}

}  // namespace qv
