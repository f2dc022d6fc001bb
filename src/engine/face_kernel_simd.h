// The vector face kernel, written once over an instruction-set type O and
// instantiated by face_kernel_avx2.cpp and face_kernel_avx512.cpp, each
// compiled for its own instruction set.  Everything here has internal
// linkage and uses no library code, so that no function compiled for one
// instruction set can be picked by the linker for a caller built for
// another.  Include only from those two files, inside no namespace.
//
// O provides: kLanes (floats per vector), the float vector VF and its lane
// mask MF; Load, Store, Add, Sub, Mul, Div, Sqrt, Abs, Zero, One, Select
// (mask, if set, if clear), Or, IsZero (ordered ==), NotZero (unordered
// !=, so NaN counts as non-zero), PositiveFinite (0 < x < inf), Bits (mask
// to one bit per lane); for the double functions kDLanes (doubles per
// vector), the half float vector VH, the double vector VD and its 64-bit
// integer view VI with LoadHalf, StoreHalf, Widen, Narrow, AbsHalf, HalfGe
// and HalfIsZero (one bit per lane), Bits64, And64, Sub64, Shr64<n> and
// Zero64 (the zero lanes); LogD and AtanD, the double logarithm and arc
// tangent.  LogRun and AtanRun below replace count floats (a multiple of
// kLanes) by the function evaluated in double precision and rounded to
// float, and set a sample's bit in `unsure` when that rounding is in doubt
// (below).
//
// The samples are taken in chunks of kChunk.  A chunk is evaluated in
// three sweeps, so that the out-of-line vector functions are called from
// short loops with little to save around each call: the float roots,
// products and quotients of every sample (the arguments); the logarithms
// and arc tangents of all arguments; the normal term and the fallbacks.
//
// Every float operation is the one FaceTermsAt performs, in its order and
// without fused multiply-adds, so each lane's roots, products and
// arguments carry the same bits as the scalar kernel's.  Lanes whose
// logarithm needs the degenerate-log limit (a zero product) and lanes with
// an unsure rounding are recomputed by FaceTermsAt.
#pragma once

#include <stdint.h>

#include "engine/face_kernel.h"

namespace qv {
namespace {

constexpr long kChunk = 256;  // samples per sweep; a multiple of every kLanes

// The rounding of a double y to float is in doubt when y lies within
// kDoubt units of its last place of a point halfway between two floats:
// when the 29 mantissa bits that the rounding drops, less 2^28, lie in
// [-kDoubt, kDoubt).  kDoubt = 2^13 units is at least 2^-40 of |y|, far
// more than the error of the vector functions (at most 3.5 units) and of
// the platform's (a unit or so), so any two of them round a sure result to
// the same float.  About one result in 2^15 is in doubt.  The test holds
// for results in the range of normal floats and for exact zeros.  A
// logarithm's result always is (its argument is a positive finite float:
// the result is 0 or at least 5e-8 in size); an arc tangent's is when its
// argument is 0 or at least kSmallestSureAtanArg in size, and every other
// argument (NaN included) is in doubt.
constexpr long long kDroppedMask = (1LL << 29) - 1;
constexpr long long kHalfway = 1LL << 28;
constexpr long long kDoubt = 1LL << 13;
constexpr int kDoubtShift = 14;  // 2 kDoubt = 2^kDoubtShift
constexpr float kSmallestSureAtanArg = 0x1p-124f;

inline void SetBits(uint64_t* words, long first, unsigned bits) {
  words[first / 64] |= static_cast<uint64_t>(bits) << (first % 64);
}

// Rounds O::kDLanes doubles to floats; marks in unsure, from bit s on,
// each result whose rounding is in doubt and each lane set in `extra`.
template <class O>
inline typename O::VH RoundMarkingDoubt(typename O::VD y, uint64_t* unsure, long s,
                                        unsigned extra) {
  const typename O::VI d = O::Sub64(O::And64(O::Bits64(y), kDroppedMask), kHalfway - kDoubt);
  const unsigned doubt = O::Zero64(O::template Shr64<kDoubtShift>(d)) | extra;
  if (doubt != 0) SetBits(unsure, s, doubt);
  return O::Narrow(y);
}

template <class O>
void LogRun(float* v, long count, uint64_t* unsure) {
  for (long s = 0; s < count; s += O::kDLanes) {
    const typename O::VD y = O::LogD(O::Widen(O::LoadHalf(v + s)));
    O::StoreHalf(v + s, RoundMarkingDoubt<O>(y, unsure, s, 0));
  }
}

// An argument below kSmallestSureAtanArg in size (but not 0), or NaN, is
// always marked.
template <class O>
void AtanRun(float* v, long count, uint64_t* unsure) {
  constexpr unsigned kAllLanes = (1u << O::kDLanes) - 1u;
  for (long s = 0; s < count; s += O::kDLanes) {
    const typename O::VH x = O::LoadHalf(v + s);
    const typename O::VH ax = O::AbsHalf(x);
    const unsigned sure = O::HalfGe(ax, kSmallestSureAtanArg) | O::HalfIsZero(ax);
    const typename O::VD y = O::AtanD(O::Widen(x));
    O::StoreHalf(v + s, RoundMarkingDoubt<O>(y, unsure, s, ~sure & kAllLanes));
  }
}

// Sweep 1 for the O::kLanes samples from s: the roots, the logarithms'
// ratios (into Lp, Lq) and the arc tangents' arguments (into scratch).  A
// ratio that is not a positive finite number gets the argument 1 (its
// logarithm is exactly +0, the term's value); where w is zero the arc
// tangents get the argument 0 (so W comes out exactly +0).  A zero product
// needs the degenerate-log limit: the sample's bit in `fallback`.
template <class O>
inline void Arguments(const FaceBatch& b, long s, uint64_t* fallback, long bit) {
  using VF = typename O::VF;
  using MF = typename O::MF;
  const VF p1 = O::Load(b.p1 + s), p2 = O::Load(b.p2 + s);
  const VF q1 = O::Load(b.q1 + s), q2 = O::Load(b.q2 + s);
  const VF w = O::Load(b.w + s);
  const VF ww = O::Mul(w, w);
  const VF p1s = O::Mul(p1, p1);
  const VF p2s = O::Mul(p2, p2);
  const VF q1s = O::Mul(q1, q1);
  const VF q2s = O::Mul(q2, q2);
  const VF r11 = O::Sqrt(O::Abs(O::Add(O::Add(p1s, q1s), ww)));
  const VF r12 = O::Sqrt(O::Abs(O::Add(O::Add(p1s, q2s), ww)));
  const VF r21 = O::Sqrt(O::Abs(O::Add(O::Add(p2s, q1s), ww)));
  const VF r22 = O::Sqrt(O::Abs(O::Add(O::Add(p2s, q2s), ww)));

  const VF numP = O::Mul(O::Add(p2, r21), O::Add(p1, r12));
  const VF denP = O::Mul(O::Add(p1, r11), O::Add(p2, r22));
  const VF numQ = O::Mul(O::Add(q1, r21), O::Add(q2, r12));
  const VF denQ = O::Mul(O::Add(q2, r22), O::Add(q1, r11));
  const unsigned zero = O::Bits(O::Or(O::Or(O::IsZero(numP), O::IsZero(denP)),
                                      O::Or(O::IsZero(numQ), O::IsZero(denQ))));
  if (zero != 0) SetBits(fallback, bit, zero);
  const VF ratioP = O::Div(numP, denP);
  const VF ratioQ = O::Div(numQ, denQ);
  O::Store(b.Lp + s, O::Select(O::PositiveFinite(ratioP), ratioP, O::One()));
  O::Store(b.Lq + s, O::Select(O::PositiveFinite(ratioQ), ratioQ, O::One()));

  const MF wnz = O::NotZero(w);
  O::Store(b.scratch[0] + s, O::Select(wnz, O::Div(O::Mul(p2, q2), O::Mul(w, r22)), O::Zero()));
  O::Store(b.scratch[1] + s, O::Select(wnz, O::Div(O::Mul(q1, p2), O::Mul(w, r21)), O::Zero()));
  O::Store(b.scratch[2] + s, O::Select(wnz, O::Div(O::Mul(p1, q2), O::Mul(w, r12)), O::Zero()));
  O::Store(b.scratch[3] + s, O::Select(wnz, O::Div(O::Mul(q1, p1), O::Mul(w, r11)), O::Zero()));
}

// Samples first .. first + count - 1 (count a multiple of O::kLanes, at
// most kChunk); those from n on are padding.
template <class O>
void EvaluateChunk(const FaceBatch& b, long first, long count, long n) {
  uint64_t fallback[kChunk / 64] = {};
  for (long s = 0; s < count; s += O::kLanes) Arguments<O>(b, first + s, fallback, s);
  LogRun<O>(b.Lp + first, count, fallback);
  LogRun<O>(b.Lq + first, count, fallback);
  for (float* a : b.scratch) AtanRun<O>(a + first, count, fallback);
  for (long s = first; s < first + count; s += O::kLanes) {
    const typename O::VF t0 = O::Load(b.scratch[0] + s), t1 = O::Load(b.scratch[1] + s);
    const typename O::VF t2 = O::Load(b.scratch[2] + s), t3 = O::Load(b.scratch[3] + s);
    O::Store(b.W + s, O::Add(O::Sub(O::Sub(t0, t1), t2), t3));
  }
  for (long word = 0; word * 64 < count; ++word) {
    uint64_t bits = fallback[word];
    while (bits != 0) {
      const long s = first + word * 64 + __builtin_ctzll(bits);
      bits &= bits - 1;
      if (s >= n) break;
      const FaceTerms t = FaceTermsAt(b.p1[s], b.p2[s], b.q1[s], b.q2[s], b.w[s]);
      b.Lp[s] = t.Lp;
      b.Lq[s] = t.Lq;
      b.W[s] = t.W;
    }
  }
}

template <class O>
inline typename O::VF RowValue(const RowInput& in, typename O::VF x) {
  switch (in.kind) {
    case RowInput::kX: return x;
    case RowInput::kNegX: return O::Neg(x);
    case RowInput::kXMinusC: return O::Sub(x, O::Set1(in.c));
    case RowInput::kCMinusX: return O::Sub(O::Set1(in.c), x);
    default: return O::Set1(in.c);
  }
}

// The inputs of `count` faces of a row, a vector of samples at a time:
// x = (k + 0.5) dx + ox as the scalar kernel forms it (k + 0.5 is exact).
// Face f's last vector may run into face f + 1, which is written after it.
template <class O>
void FillRowBody(long n, float dx, float ox, const RowFace* faces, int count, const FaceBatch& b) {
  for (int f = 0; f < count; ++f) {
    const RowFace& face = faces[f];
    for (long k = 0; k < n; k += O::kLanes) {
      const typename O::VF x = O::Add(
          O::Mul(O::Add(O::Add(O::Set1(static_cast<float>(k)), O::Iota()), O::Set1(0.5f)),
                 O::Set1(dx)),
          O::Set1(ox));
      const long s = f * n + k;
      O::Store(b.p1 + s, RowValue<O>(face.p1, x));
      O::Store(b.p2 + s, RowValue<O>(face.p2, x));
      O::Store(b.q1 + s, RowValue<O>(face.q1, x));
      O::Store(b.q2 + s, RowValue<O>(face.q2, x));
      O::Store(b.w + s, RowValue<O>(face.w, x));
    }
  }
}

template <class O>
void FaceBatchBody(long n, const FaceBatch& b) {
  static_assert(kFaceBatchPad % O::kLanes == 0 && kChunk % O::kLanes == 0);
  const long padded = (n + O::kLanes - 1) / O::kLanes * O::kLanes;
  // Padding: a unit square at unit distance, which needs no fallback.
  for (long s = n; s < padded; ++s) {
    b.p1[s] = 1.0f, b.p2[s] = -1.0f, b.q1[s] = 1.0f, b.q2[s] = -1.0f, b.w[s] = 1.0f;
  }
  for (long first = 0; first < padded; first += kChunk) {
    const long count = padded - first < kChunk ? padded - first : kChunk;
    EvaluateChunk<O>(b, first, count, n);
  }
}

}  // namespace
}  // namespace qv
