#include "engine/pulse_field.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "model/run_settings.h"

namespace qv {
namespace {

// Rounds half to even in 64 bits and keeps the result inside a range where
// every integer operation below is defined (NaN counts as 0).
int64_t RoundCount(float x) {
  const double r = std::nearbyint(static_cast<double>(x));
  if (std::isnan(r)) return 0;
  constexpr double kLimit = 4.0e18;
  return static_cast<int64_t>(std::clamp(r, -kLimit, kLimit));
}

// round(x) / round(step), truncated toward zero and saturated to 16 bits.
// roundedStep is never 0 here.
int16_t StepCount(float x, int64_t roundedStep) {
  const int64_t q = RoundCount(x) / roundedStep;
  return static_cast<int16_t>(std::clamp<int64_t>(q, INT16_MIN, INT16_MAX));
}

}  // namespace

int16_t PulseField(double& H, const float& t) {
  const float A = Run.PulseAmplitude;
  const float R = Run.PulseRiseTime;
  const float P = Run.PulsePeakTime;
  const float F = Run.PulseFallTime;
  const float s = Run.PulseTimeStep;

  // End of the pulse.
  if (t > (R + F) + P) {
    H = 0;
    return 1;
  }

  // Divisor: the smallest non-zero setting below 1 ns, else 1.
  float m = 1.0f;
  for (float X : {s, R, F, P}) {
    if (X < m && X != 0) m = X;
  }
  if (m <= 0) {  // a negative setting
    H = 0;
    return 1;
  }

  // Whole steps, with every time scaled so that the smallest setting is 1.
  float ts = t, Rs = R, Fs = F, Ps = P, ss = s;
  if (m < 1) {
    ts = t / m;
    Rs = R / m;
    Fs = F / m;
    Ps = P / m;
    ss = s / m;
  }
  const int64_t step = RoundCount(ss);
  if (step == 0) return 0;  // no whole pulse step: H stays as it is
  int16_t nt = 0, nR = 0, nF = 0, nP = 0;
  if (ts != 0) nt = StepCount(ts, step);
  if (Rs != 0) nR = StepCount(Rs, step);
  if (Fs != 0) nF = StepCount(Fs, step);
  if (Ps != 0) nP = StepCount(Ps, step);

  // The counts are rounded one by one and need not add up (n_t at the end
  // of the pulse need not be n_R + n_P + n_F): the fall takes at most its
  // own n_F steps, and no value leaves [0, A], so that the staircase never
  // passes below 0 (a third of the amplitude below, on some pulses) or
  // beyond A.  Where the counts add up the steps are those of the plain
  // staircase; only the rounding of (A / n) n at the top of the rise and
  // the foot of the fall (a 32-bit ulp past A or below 0) is held to A
  // and 0.
  const float lo = std::min(0.0f, A), hi = std::max(0.0f, A);
  if (t < R) {
    if (nR == 0) return 0;  // rise shorter than one step: no slope
    H = std::clamp(static_cast<float>(nt) * (A / static_cast<float>(nR)), lo, hi);
  } else if (t < R + P) {
    H = A;
  } else {
    if (nF == 0) return 0;  // fall shorter than one step: no slope
    const int32_t into = std::clamp<int32_t>(int32_t{nt} - nR - nP, 0, nF);
    H = std::clamp(A - (A / static_cast<float>(nF)) * static_cast<float>(into), lo, hi);
  }
  return 0;
}

namespace {

// What PulseField gives at a 32-bit time: whether the pulse is over, and
// the field, or NaN where it leaves the field as it was.
struct Level {
  int16_t over;
  double h;
  bool operator==(const Level& o) const {
    return over == o.over && (h == o.h || (std::isnan(h) && std::isnan(o.h)));
  }
};

Level LevelAt(float t) {
  double h = std::nan("");
  const int16_t over = PulseField(h, t);
  return {over, h};
}

// The 32-bit values in order as unsigned integers (negative below positive,
// -0 next to +0), and back.
uint32_t Ordered(float f) {
  const auto b = std::bit_cast<uint32_t>(f);
  return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}

float FromOrdered(uint32_t k) {
  return std::bit_cast<float>((k & 0x80000000u) ? (k & 0x7fffffffu) : ~k);
}

// The smallest double whose 32-bit rounding is f (f finite, not the
// smallest float): halfway to the float below, or just past it where
// halfway rounds down.
double FirstDoubleOf(float f) {
  const float below = std::nextafter(f, -INFINITY);
  const double mid = 0.5 * (static_cast<double>(below) + static_cast<double>(f));
  return static_cast<float>(mid) == f ? mid : std::nextafter(mid, HUGE_VAL);
}

// The times (32-bit) near which PulseField's result may change after t:
// the ends of the rise, the peak and the pulse, and the next whole pulse
// step of the staircase.
std::vector<float> Candidates(float t) {
  const float R = Run.PulseRiseTime, P = Run.PulsePeakTime, F = Run.PulseFallTime;
  const float s = Run.PulseTimeStep;
  std::vector<float> c{R, R + P, (R + F) + P};
  float m = 1.0f;
  for (float X : {s, R, F, P}) {
    if (X < m && X != 0) m = X;
  }
  if (m > 0) {
    // PulseField counts round(t / m) in whole rounded steps of s / m.
    const double ss = m < 1 ? static_cast<double>(s / m) : s;
    const double step = static_cast<double>(RoundCount(static_cast<float>(ss)));
    if (step > 0) {
      const double ts = m < 1 ? static_cast<double>(t / m) : t;
      const double k = std::floor((std::nearbyint(ts) + 0.5) / step) + 1;
      c.push_back(static_cast<float>((k * step - 0.5) * (m < 1 ? m : 1.0)));
    }
  }
  std::sort(c.begin(), c.end());
  return c;
}

}  // namespace

double NextPulseChange(double now) {
  const auto t = static_cast<float>(now);
  if (!std::isfinite(t)) return HUGE_VAL;
  const Level here = LevelAt(t);
  if (here.over == 1) return HUGE_VAL;
  // The result is monotone in time piece by piece: the first candidate a
  // few roundings past which it differs brackets the change, and halving
  // the 32-bit values between finds its first time.
  for (const float c : Candidates(t)) {
    if (!(c > t) || !std::isfinite(c)) continue;
    float past = c;
    for (int i = 0; i < 8; ++i) past = std::nextafter(past, INFINITY);
    if (LevelAt(past) == here) continue;
    uint32_t lo = Ordered(t), hi = Ordered(past);  // here at lo, changed at hi
    while (hi - lo > 1) {
      const uint32_t mid = lo + (hi - lo) / 2;
      (LevelAt(FromOrdered(mid)) == here ? lo : hi) = mid;
    }
    return std::max(FirstDoubleOf(FromOrdered(hi)), std::nextafter(now, HUGE_VAL));
  }
  return HUGE_VAL;
}

}  // namespace qv
