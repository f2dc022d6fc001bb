#include "engine/llg_step.h"

#include <cmath>

#include "engine/effective_field.h"
#include "model/angles.h"
#include "model/element.h"

namespace qv {

int16_t StepRejected = 0;
float StepShrink = 1.0f;

namespace {

struct V3 {
  float x, y, z;
};

V3 Cross(const V3& a, const V3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// dtau x (G (m x h) - A (m x (m x h))), component by component.
V3 Slope(const V3& m, const V3& h, float G, float A, float dtau) {
  const V3 c = Cross(m, h);
  const V3 d = Cross(m, c);
  return {dtau * (G * c.x - A * d.x), dtau * (G * c.y - A * d.y), dtau * (G * c.z - A * d.z)};
}

float Length(float x, float y, float z) {
  return static_cast<float>(std::sqrt(static_cast<double>(std::fabs(x * x + y * y + z * z))));
}

}  // namespace

void StepLLG(ElemRec& e) {
  V3 h{0, 0, 0};
  if (e.HEffAbs != 0) h = {e.HEffX / e.HEffAbs, e.HEffY / e.HEffAbs, e.HEffZ / e.HEffAbs};
  if (e.GammaN == 0 && e.AlphaN == 0) return;

  e.PrevMx = e.Mx;
  e.PrevMy = e.My;
  e.PrevMz = e.Mz;

  const V3 m0{e.Mx, e.My, e.Mz};
  const float G = e.GammaN, A = e.AlphaN, dt = e.StepN;
  const V3 k1 = Slope(m0, h, G, A, dt);
  const V3 k2 = Slope({m0.x + k1.x / 2, m0.y + k1.y / 2, m0.z + k1.z / 2}, h, G, A, dt);
  const V3 k3 = Slope({m0.x + k2.x / 2, m0.y + k2.y / 2, m0.z + k2.z / 2}, h, G, A, dt);
  const V3 k4 = Slope({m0.x + k3.x, m0.y + k3.y, m0.z + k3.z}, h, G, A, dt);
  const V3 m1{m0.x + (2 * k2.x + k1.x + 2 * k3.x + k4.x) / 6,
              m0.y + (2 * k2.y + k1.y + 2 * k3.y + k4.y) / 6,
              m0.z + (2 * k2.z + k1.z + 2 * k3.z + k4.z) / 6};

  const float n = Length(m1.x, m1.y, m1.z);
  if (!std::isfinite(n)) {
    // The step overflowed (or met a number that is none): rejected like a
    // step off the unit sphere, never taken as a direction.  1 / |m| is no
    // measure of the length wanted here: the retry is half as long.
    StepRejected = -1;
    if (StepShrink > 0.5f) StepShrink = 0.5f;
    return;
  }
  if (n > 1.002f) {  // the step left the unit sphere: the solver retries it
    StepRejected = -1;
    if (StepShrink > 1 / n) StepShrink = 1 / n;
    return;
  }
  if (n == 0) {
    e.StepAngle = 0;
    e.TurnAngle = 0;
    e.CosMH = 1;
    return;
  }

  const V3 u{m1.x / n, m1.y / n, m1.z / n};
  float d = u.x * m0.x + u.y * m0.y + u.z * m0.z;
  if (std::fabs(d) > 1) d = d > 0 ? 1.0f : -1.0f;
  e.StepAngle = std::fabs(ArcCos(d));
  e.Mx = u.x;
  e.My = u.y;
  e.Mz = u.z;

  // The conditioned field without the self field (the solver's HSum).
  const FieldVector f = FieldWithoutSelfField(e);
  const float g = Length(f.x, f.y, f.z);
  V3 gh{0, 0, 0};
  if (g != 0) gh = {f.x / g, f.y / g, f.z / g};
  e.CosMH = gh.x * u.x + gh.y * u.y + gh.z * u.z;
  // A Soft Magnet of permeability below 1 (or "- Infinity") lies against
  // its field by design: its reversed cosine is positive when it does.
  if (e.MagnetType == kSoftMagnet &&
      (e.Permeability < 1 || PermModeOf(e.PermMode) == kPermMinusInfinity)) {
    e.CosMH = -e.CosMH;
  }
  e.TurnAngle = ArcCos(e.PrevMx * e.Mx + e.PrevMy * e.My + e.PrevMz * e.Mz);
}

}  // namespace qv
