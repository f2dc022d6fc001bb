// Angle helpers shared by the engine, the surface window and the editors.
// Both work in 32-bit floats.
#pragma once

namespace qv {

// Arc cosine in radians (0 to pi) with its argument clamped to [-1, 1]:
// rounding noise just outside the range (and an infinite argument) gives
// the end value of its sign.  A NaN argument gives NaN.
float ArcCos(float x);

// Turns the vector (mx, my, mz) into its length (written to magnitude, in
// the units of the input) and, when that is not 0, its azimuth (degrees
// from +x towards +y, -180 to 180) and polar angle (degrees from +z, 0 to
// 180).  For a zero vector azimuth and polar keep their values.
void MagToAngles(float mx, float my, float mz, float& azimuth, float& polar, float& magnitude);

}  // namespace qv
