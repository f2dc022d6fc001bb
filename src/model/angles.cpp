#include "model/angles.h"

#include <cmath>

#include "model/program_state.h"

namespace qv {

float ArcCos(float x) {
  if (std::fabs(x) > 1.0f) {
    // x / |x| in 64 bits; for an infinite x that quotient is NaN, so the
    // sign is taken directly.
    x = std::isinf(x)
            ? std::copysign(1.0f, x)
            : static_cast<float>(static_cast<double>(x) / std::fabs(static_cast<double>(x)));
  }
  if (x == 1.0f) return 0.0f;
  if (x == -1.0f) return static_cast<float>(Pi);
  const double xd = x;
  return static_cast<float>(std::atan(-xd / std::sqrt(1.0 - xd * xd)) + 2.0 * std::atan(1.0));
}

void MagToAngles(float mx, float my, float mz, float& azimuth, float& polar, float& magnitude) {
  const double dx = mx, dy = my, dz = mz;
  const float m = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
  magnitude = m;
  if (m == 0.0f) return;
  // A NaN component satisfies no sign rule: the angles stay as they were.
  if (std::isnan(mx) || std::isnan(my) || std::isnan(mz)) return;

  const float p = static_cast<float>(4.0 * std::atan(1.0));
  const float u = std::fabs(mx) / m;
  const float v = std::fabs(my) / m;
  const float w = std::fabs(mz) / m;
  // A and E both lie in 0 to 90 degrees.
  const float A =
      u == 0.0f ? 90.0f : static_cast<float>(std::atan(static_cast<double>(v / u)) * 180.0 / p);
  const float E = static_cast<float>(static_cast<double>(ArcCos(w)) * 180.0 / p);

  // The first rule that holds decides; a zero component counts as both
  // signs, so the order settles the boundaries.
  const bool xp = mx >= 0, xn = mx <= 0, yp = my >= 0, yn = my <= 0;
  float az;
  if (xp && yp) {
    az = A;
  } else if (xn && yp) {
    az = 180.0f - A;
  } else if (xn && yn) {
    az = A - 180.0f;
  } else {
    az = -A;
  }
  // Rules 1-4 need mz >= 0 and are tried before rules 5-8 (mz <= 0), with
  // the same azimuth choice in each half.
  azimuth = az;
  polar = mz >= 0 ? E : 180.0f - E;
}

}  // namespace qv
