#include "engine/pulse_field.h"

#include <algorithm>
#include <cmath>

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

  if (t < R) {
    if (nR == 0) return 0;  // rise shorter than one step: no slope
    H = static_cast<float>(nt) * (A / static_cast<float>(nR));
  } else if (t < R + P) {
    H = A;
  } else {
    if (nF == 0) return 0;  // fall shorter than one step: no slope
    const int32_t into = int32_t{nt} - nR - nP;
    H = A - (A / static_cast<float>(nF)) * static_cast<float>(into);
  }
  return 0;
}

}  // namespace qv
