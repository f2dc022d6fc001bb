#include "engine/energy_search.h"

#include <array>
#include <cmath>

#include "model/element.h"

namespace qv {

SolverSpeedSettings SolverSpeed;

namespace {

// pi = 4 atan(1) rounded to 32 bits: with it cos of exactly 90 degrees is
// about -4.37e-8, below 0.
const float kPi = static_cast<float>(4.0 * std::atan(1.0));

// Sine and cosine of whole-degree angles (radians from the 32-bit pi, the
// functions in 64 bits).  The searches visit polar angles -40..220 and
// azimuths -40..400 degrees; the table covers those and more.
struct DegreeTrig {
  static constexpr int kMin = -60, kMax = 420;
  std::array<double, kMax - kMin + 1> sin{}, cos{};
  DegreeTrig() {
    for (int d = kMin; d <= kMax; ++d) {
      const double a = SinglePiRadians(static_cast<float>(d));
      sin[static_cast<std::size_t>(d - kMin)] = std::sin(a);
      cos[static_cast<std::size_t>(d - kMin)] = std::cos(a);
    }
  }
  static bool Has(int d) { return d >= kMin && d <= kMax; }
  double Sin(int d) const {
    return Has(d) ? sin[static_cast<std::size_t>(d - kMin)]
                  : std::sin(static_cast<double>(SinglePiRadians(static_cast<float>(d))));
  }
  double Cos(int d) const {
    return Has(d) ? cos[static_cast<std::size_t>(d - kMin)]
                  : std::cos(static_cast<double>(SinglePiRadians(static_cast<float>(d))));
  }
};
const DegreeTrig& Trig() {
  static const DegreeTrig table;
  return table;
}

// Energy k x shape energy - r x field projection, analytic form.
float Energy(const ElemRec& e, float k, float r, const FrameDir& d) {
  return k * 0.5f * (e.NAxis1 * d.c1 * d.c1 + e.NAxis2 * d.c2 * d.c2 + e.NAxis3 * d.c3 * d.c3) -
         r * (e.HDir1 * d.c1 + e.HDir2 * d.c2 + e.HDir3 * d.c3);
}

// Coarse search on the tables: polar indices i0..i0 + 9 (outer), azimuth
// indices 0..36 (inner); the lowest energy up to 1e12 wins, ties go to the
// later node.
void CoarseScalar(const ElemRec& e, float k, float r, int16_t h, HemisphereBest& best) {
  best.Emin = 1e12f;
  for (int b = 0; b <= 9; ++b) {
    const int i = h == 1 ? b : b + 9;
    for (int d = 0; d <= 36; ++d) {
      const float E = k * e.SelfEnergy(i, d) - r * e.FieldProj(i, d);
      if (E <= best.Emin) {
        best.Emin = E;
        best.P = 10 * i;
        best.A = 10 * d;
      }
    }
  }
}

// One local search around (P0, A0): offsets -span..span in steps of step,
// polar outer; strictly lower energies win (ties keep the earlier point).
void RefineScalar(const ElemRec& e, float k, float r, int span, int step, HemisphereBest& best) {
  const int P0 = best.P, A0 = best.A;
  for (int i = -span; i <= span; i += step) {
    for (int j = -span; j <= span; j += step) {
      const int theta = P0 - i, phi = A0 - j;
      const float E = Energy(e, k, r, DirOf(theta, phi));
      if (E < best.Emin) {
        best.Emin = E;
        best.P = theta;
        best.A = phi;
      }
    }
  }
}

}  // namespace

#if QV_X86_FACE_KERNELS
// Defined in energy_search_avx2.cpp and energy_search_avx512.cpp, the only
// files of the search compiled for those instruction sets.
void CoarseSearchAvx2(const SearchInput& in, int h, HemisphereBest& best);
void CoarseSearchAvx512(const SearchInput& in, int h, HemisphereBest& best);
void RefineSearchAvx2(const SearchInput& in, int span, int step, HemisphereBest& best);
void RefineSearchAvx512(const SearchInput& in, int span, int step, HemisphereBest& best);
#endif

namespace {

#if QV_X86_FACE_KERNELS
SearchInput InputOf(const ElemRec& e, float k, float r) {
  const DegreeTrig& t = Trig();
  SearchInput in;
  in.selfEnergy = e.SelfEnergy.v.data();
  in.fieldProj = e.FieldProj.v.data();
  in.sinDeg = t.sin.data();
  in.cosDeg = t.cos.data();
  in.trigMin = DegreeTrig::kMin;
  in.k = k;
  in.r = r;
  in.kHalf = k * 0.5f;
  in.N1 = e.NAxis1, in.N2 = e.NAxis2, in.N3 = e.NAxis3;
  in.D1 = e.HDir1, in.D2 = e.HDir2, in.D3 = e.HDir3;
  return in;
}

// The vector stages read the sine table directly: every angle of a local
// search around (P, A) must lie in it.
bool InTable(const HemisphereBest& best, int span) {
  return DegreeTrig::Has(best.P - span) && DegreeTrig::Has(best.P + span) &&
         DegreeTrig::Has(best.A - span) && DegreeTrig::Has(best.A + span);
}

void Refine(VectorIsa isa, const SearchInput& in, const ElemRec& e, int span, int step,
            HemisphereBest& best) {
  if (!InTable(best, span)) return RefineScalar(e, in.k, in.r, span, step, best);
  if (isa == VectorIsa::Avx512) return RefineSearchAvx512(in, span, step, best);
  RefineSearchAvx2(in, span, step, best);
}
#endif

}  // namespace

float SinglePiRadians(float degrees) { return kPi * degrees / 180.0f; }

FrameDir DirOf(int theta, int phi) {
  const DegreeTrig& t = Trig();
  const double st = t.Sin(theta);
  return {static_cast<float>(t.Cos(theta)), static_cast<float>(st * t.Sin(phi)),
          static_cast<float>(st * t.Cos(phi))};
}

VectorIsa IsaOf(SearchKernel kernel) {
  return kernel == SearchKernel::Vector ? DetectedVectorIsa() : VectorIsa::None;
}

HemisphereBest SearchHemisphere(VectorIsa isa, const ElemRec& e, float k, float r, int16_t h) {
  if (static_cast<int>(isa) > static_cast<int>(DetectedVectorIsa())) isa = DetectedVectorIsa();
  HemisphereBest best;
#if QV_X86_FACE_KERNELS
  if (isa != VectorIsa::None) {
    const SearchInput in = InputOf(e, k, r);
    if (isa == VectorIsa::Avx512) {
      CoarseSearchAvx512(in, h, best);
    } else {
      CoarseSearchAvx2(in, h, best);
    }
    Refine(isa, in, e, 30, 2, best);
    Refine(isa, in, e, 10, 1, best);
    return best;
  }
#endif
  CoarseScalar(e, k, r, h, best);
  RefineScalar(e, k, r, 30, 2, best);
  RefineScalar(e, k, r, 10, 1, best);
  return best;
}

}  // namespace qv
