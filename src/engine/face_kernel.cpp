#include "engine/face_kernel.h"

#include <cmath>

namespace qv {
namespace {

// Logarithm of a ratio of float products, 0 when the ratio is not a
// positive finite number.
float LogOf(float ratio) {
  if (!(ratio > 0.0f) || !std::isfinite(ratio)) return 0.0f;
  return static_cast<float>(std::log(static_cast<double>(ratio)));
}

// One numerator factor (pn + rn) over one denominator factor (pd + rd)
// whose roots share the same s = q^2 + w^2: rn = sqrt(pn^2 + s), rd =
// sqrt(pd^2 + s).  A factor with p < 0 is written as s / (r - p), which
// is exact and keeps its size where p + r cancels to zero; when both
// factors carry s it cancels.  Multiplies the result into num / den.
void MultiplyPair(double pn, double pd, double s, double& num, double& den) {
  const double rn = std::sqrt(pn * pn + s);
  const double rd = std::sqrt(pd * pd + s);
  const bool nSmall = pn < 0;
  const bool dSmall = pd < 0;
  if (nSmall && dSmall) {
    num *= rd - pd;
    den *= rn - pn;
    return;
  }
  if (nSmall) {
    num *= s;
    den *= (rn - pn) * (pd + rd);
    return;
  }
  if (dSmall) {
    num *= (pn + rn) * (rd - pd);
    den *= s;
    return;
  }
  num *= pn + rn;
  den *= pd + rd;
}

// Finite limit of ln[(a2 + R(a2, b1)) (a1 + R(a1, b2)) / ((a1 + R(a1, b1))
// (a2 + R(a2, b2)))] with R(a, b) = sqrt(a^2 + b^2 + w^2), used only when
// one of the float products came out exactly zero.  0 when the limit
// itself is singular (the sample lies on a face edge).
float DegenerateLog(float a1, float a2, float b1, float b2, float w) {
  const double ww = static_cast<double>(w) * w;
  const double s1 = static_cast<double>(b1) * b1 + ww;
  const double s2 = static_cast<double>(b2) * b2 + ww;
  double num = 1.0;
  double den = 1.0;
  MultiplyPair(a2, a1, s1, num, den);  // (a2 + r(a2,b1)) / (a1 + r(a1,b1))
  MultiplyPair(a1, a2, s2, num, den);  // (a1 + r(a1,b2)) / (a2 + r(a2,b2))
  if (!(num > 0) || !(den > 0)) return 0.0f;
  const double ratio = num / den;
  if (!(ratio > 0) || !std::isfinite(ratio)) return 0.0f;
  return static_cast<float>(std::log(ratio));
}

// A logarithm term: ln(num / den) of its float products, or, when one of
// them is exactly zero, the finite limit DegenerateLog(a1, a2, b1, b2, w).
float LogTerm(float num, float den, float a1, float a2, float b1, float b2, float w) {
  if (num != 0.0f && den != 0.0f) return LogOf(num / den);
  return DegenerateLog(a1, a2, b1, b2, w);
}

float Atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }

}  // namespace

#if QV_X86_FACE_KERNELS
// Defined in face_kernel_avx2.cpp and face_kernel_avx512.cpp, compiled
// for those instruction sets (with the energy search's two files only).
void FaceTermsBatchAvx2(long n, const FaceBatch& batch);
void FaceTermsBatchAvx512(long n, const FaceBatch& batch);
void FillFaceRowAvx2(long n, float dx, float ox, const RowFace* faces, int count,
                     const FaceBatch& batch);
void FillFaceRowAvx512(long n, float dx, float ox, const RowFace* faces, int count,
                       const FaceBatch& batch);
#endif

VectorIsa DetectedVectorIsa() {
#if QV_X86_FACE_KERNELS
  static const VectorIsa isa = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return VectorIsa::Avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return VectorIsa::Avx2;
    return VectorIsa::None;
  }();
  return isa;
#else
  return VectorIsa::None;
#endif
}

VectorIsa IsaOf(FaceKernel kernel) {
  return kernel == FaceKernel::Vector ? DetectedVectorIsa() : VectorIsa::None;
}

void FaceTermsBatch(VectorIsa isa, long n, const FaceBatch& b) {
  if (static_cast<int>(isa) > static_cast<int>(DetectedVectorIsa())) isa = DetectedVectorIsa();
#if QV_X86_FACE_KERNELS
  if (isa == VectorIsa::Avx512) return FaceTermsBatchAvx512(n, b);
  if (isa == VectorIsa::Avx2) return FaceTermsBatchAvx2(n, b);
#endif
  for (long s = 0; s < n; ++s) {
    const FaceTerms t = FaceTermsAt(b.p1[s], b.p2[s], b.q1[s], b.q2[s], b.w[s]);
    b.Lp[s] = t.Lp;
    b.Lq[s] = t.Lq;
    b.W[s] = t.W;
  }
}

namespace {
float RowValue(const RowInput& in, float x) {
  switch (in.kind) {
    case RowInput::kX: return x;
    case RowInput::kNegX: return -x;
    case RowInput::kXMinusC: return x - in.c;
    case RowInput::kCMinusX: return in.c - x;
    default: return in.c;
  }
}
}  // namespace

void FillFaceRow(VectorIsa isa, long n, float dx, float ox, const RowFace* faces, int count,
                 const FaceBatch& b) {
  if (static_cast<int>(isa) > static_cast<int>(DetectedVectorIsa())) isa = DetectedVectorIsa();
#if QV_X86_FACE_KERNELS
  if (isa == VectorIsa::Avx512) return FillFaceRowAvx512(n, dx, ox, faces, count, b);
  if (isa == VectorIsa::Avx2) return FillFaceRowAvx2(n, dx, ox, faces, count, b);
#endif
  for (long k = 0; k < n; ++k) {
    const float x = (static_cast<float>(k) + 0.5f) * dx + ox;
    for (int f = 0; f < count; ++f) {
      const RowFace& face = faces[f];
      const long s = f * n + k;
      b.p1[s] = RowValue(face.p1, x);
      b.p2[s] = RowValue(face.p2, x);
      b.q1[s] = RowValue(face.q1, x);
      b.q2[s] = RowValue(face.q2, x);
      b.w[s] = RowValue(face.w, x);
    }
  }
}

FaceBatchBuffers::FaceBatchBuffers(long n) {
  const long padded =
      n <= 0 ? 0 : (n + kFaceBatchPad - 1) / kFaceBatchPad * kFaceBatchPad + kFaceBatchPad;
  const auto size = static_cast<std::size_t>(padded);
  for (std::vector<float>* v : {&P1, &P2, &Q1, &Q2, &Wn, &Lp, &Lq, &W}) v->assign(size, 0.0f);
  for (std::vector<float>& v : scratch) v.assign(size, 0.0f);
}

FaceBatch FaceBatchBuffers::View() {
  return {P1.data(),
          P2.data(),
          Q1.data(),
          Q2.data(),
          Wn.data(),
          Lp.data(),
          Lq.data(),
          W.data(),
          {scratch[0].data(), scratch[1].data(), scratch[2].data(), scratch[3].data()}};
}

FaceTerms FaceTermsAt(float p1, float p2, float q1, float q2, float w) {
  FaceTerms t;
  const float ww = w * w;
  const float p1s = p1 * p1;
  const float p2s = p2 * p2;
  const float q1s = q1 * q1;
  const float q2s = q2 * q2;
  const float r11 = std::sqrt(std::fabs(p1s + q1s + ww));
  const float r12 = std::sqrt(std::fabs(p1s + q2s + ww));
  const float r21 = std::sqrt(std::fabs(p2s + q1s + ww));
  const float r22 = std::sqrt(std::fabs(p2s + q2s + ww));

  // Lp: component along increasing q.
  t.Lp = LogTerm((p2 + r21) * (p1 + r12), (p1 + r11) * (p2 + r22), p1, p2, q1, q2, w);
  // Lq: component along increasing p; the limit has the same form with the
  // roles of p and q exchanged (r21 pairs q1 with p2, r12 pairs q2 with p1).
  t.Lq = LogTerm((q1 + r21) * (q2 + r12), (q2 + r22) * (q1 + r11), q1, q2, p1, p2, w);
  // W: component along increasing w.
  if (w != 0.0f) {
    const float a = Atan((p2 * q2) / (w * r22));
    const float b = Atan((q1 * p2) / (w * r21));
    const float c = Atan((p1 * q2) / (w * r12));
    const float d = Atan((q1 * p1) / (w * r11));
    t.W = ((a - b) - c) + d;
  }
  return t;
}

bool EdgesUsable(float Lx, float Ly, float Lz) {
  return std::isfinite(Lx) && std::isfinite(Ly) && std::isfinite(Lz) && Lx > 0 && Ly > 0 &&
         Lz > 0;
}

SampleGrid SampleGridRule(float Lx, float Ly, float Lz) {
  SampleGrid g;
  if (!EdgesUsable(Lx, Ly, Lz)) return g;
  const float m = SmallestEdge(Lx, Ly, Lz);
  auto count = [m](float L) -> int16_t {
    const double r = static_cast<double>(L) / static_cast<double>(m) * 3.0;
    if (static_cast<float>(r) > 101.0f) return 101;
    return static_cast<int16_t>(std::nearbyint(r));
  };
  g.nz = count(Lz);
  g.ny = count(Ly);
  g.nx = count(Lx);
  if (g.nx == 0) g.nx = 3;
  if (g.ny == 0) g.ny = 3;
  if (g.nz == 0) g.nz = 3;
  bool capped = false;
  if (g.nz > 100) { g.nz = 100; capped = true; }
  if (g.ny > 100) { g.ny = 100; capped = true; }
  if (g.nx > 100) { g.nx = 100; capped = true; }
  if (capped) {
    if (g.nx == 3) g.nx = 1;
    if (g.ny == 3) g.ny = 1;
    if (g.nz == 3) g.nz = 1;
  }
  return g;
}

}  // namespace qv
