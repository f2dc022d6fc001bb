// Magnetostatic interaction table: for a solved element (the target), the
// field per unit surface charge density on each face of every other
// magnetic element (the sources), averaged over the target's sample grid.
#pragma once

#include <array>
#include <functional>

#include "engine/face_kernel.h"
#include "engine/run_control.h"

namespace qv {

// The 18 coefficients of one source on one target, slot 0 unused:
// coef[3 (f - 1) + c], f = 1..6 in the engine-wide face order (x = 0,
// y = 0, x = Lx, y = Ly, z = Lz, z = 0), c = 1..3 for x, y, z; Oe per
// emu/cm^3.  The target's samples sit at ((k + 0.5) dx + ox, (j + 0.5) dy +
// oy, (i + 0.5) dz + oz) in the source's coordinates (nm), where (ox, oy,
// oz) is the target's origin minus the source's.  afterRow runs after every
// row of x samples; when it returns true the build is abandoned (false).
// kernel: the face kernel that evaluates the samples.
struct TargetSamples {
  SampleGrid grid;
  float dx = 0, dy = 0, dz = 0;  // nm
};
TargetSamples TargetSamplesOf(float Lx, float Ly, float Lz);

bool ComputeInteractionCoefs(const TargetSamples& target, float ox, float oy, float oz,
                             float Lx, float Ly, float Lz, const std::function<bool()>& afterRow,
                             std::array<float, 19>& coef, FaceKernel kernel);

// Builds or refreshes the list of element (group, elem) of the design: one
// entry per Magnetic, Fixed Magnet or Soft Magnet element other than
// itself, in running order.  With GeometryChanged set every entry is
// built; otherwise an entry is kept when it names the same source, the
// target's and the source's sizes are unchanged and their offset equals
// that of the last completed update.  Only Magnetic and Soft Magnet
// targets get a list; a target without usable edges gets an empty one, a
// source without usable edges a zero entry.  Pumps events after every row
// of samples; on a stop the element's list stays as it was.
Outcome CalcInteractionTable(int group, int elem);

}  // namespace qv
