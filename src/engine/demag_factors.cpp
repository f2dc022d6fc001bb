#include "engine/demag_factors.h"

#include <cmath>

#include "engine/design_access.h"
#include "engine/direction_grid.h"
#include "engine/face_kernel.h"
#include "engine/table_memo.h"

namespace qv {
namespace {

bool IsSolvedType(int16_t t) { return t == kMagnetic || t == kSoftMagnet; }

}  // namespace

EasyAxisFrame EasyAxisFrameOf(float Nx, float Ny, float Nz) {
  if (Nz < Ny && Nz < Nx) return {PolarAxis::Z, Ny, Nx, Nz};
  if (Ny < Nz && Ny < Nx) return {PolarAxis::Y, Nz, Nx, Ny};
  return {PolarAxis::X, Nz, Ny, Nx};
}

bool ComputeDemagFactors(float Lx, float Ly, float Lz, const std::function<bool()>& afterRow,
                         DemagFactors& out) {
  const SampleGrid grid = SampleGridRule(Lx, Ly, Lz);
  const float dx = Lx / static_cast<float>(grid.nx);
  const float dy = Ly / static_cast<float>(grid.ny);
  const float dz = Lz / static_cast<float>(grid.nz);
  float Sx = 0, Sy = 0, Sz = 0;
  for (int i = 0; i < grid.nz; ++i) {
    const float z = (static_cast<float>(i) + 0.5f) * dz;
    for (int j = 0; j < grid.ny; ++j) {
      const float y = (static_cast<float>(j) + 0.5f) * dy;
      for (int k = 0; k < grid.nx; ++k) {
        const float x = (static_cast<float>(k) + 0.5f) * dx;
        // Faces in this routine's own order: x = 0, y = Ly, x = Lx, y = 0,
        // z = Lz, z = 0.
        const FaceTerms f1 = FaceTermsAt(y, y - Ly, z, z - Lz, -x);
        const FaceTerms f2 = FaceTermsAt(x, x - Lx, z, z - Lz, y - Ly);
        const FaceTerms f3 = FaceTermsAt(Ly - y, -y, z, z - Lz, x - Lx);
        const FaceTerms f4 = FaceTermsAt(Lx - x, -x, z, z - Lz, -y);
        const FaceTerms f5 = FaceTermsAt(x, x - Lx, y, y - Ly, Lz - z);
        const FaceTerms f6 = FaceTermsAt(x, x - Lx, y, y - Ly, -z);
        Sx = (f1.W + -f2.Lq + f3.W + -f4.Lq + -f5.Lq + f6.Lq) + Sx;
        Sy = (f1.Lq + f2.W + f3.Lq + f4.W + f5.Lp + -f6.Lp) + Sy;
        Sz = (f1.Lp + f2.Lp + -f3.Lp + -f4.Lp + -f5.W + f6.W) + Sz;
      }
      if (afterRow && afterRow()) return false;
    }
  }
  const float n = static_cast<float>(grid.Count());
  out.Nx = std::fabs(Sx) / n;
  out.Ny = std::fabs(Sy) / n;
  out.Nz = std::fabs(Sz) / n;
  return true;
}

void FillSelfEnergy(const EasyAxisFrame& frame, DirGridTable& table) {
  const std::array<GridDirection, 703>& grid = DirectionGrid();
  for (int i = 0; i <= 18; ++i) {
    for (int j = 0; j <= 36; ++j) {
      const auto [s1, s2, s3] = grid[static_cast<std::size_t>(i + 19 * j)];
      table(i, j) = 0.5f * (s1 * s1 * frame.N1 + s2 * s2 * frame.N2 + s3 * s3 * frame.N3);
    }
  }
}

Outcome CalcDemagFactors(int group, int elem) {
  ElemRec* e = ElemAt(group, elem);
  if (!e || !IsSolvedType(e->MagnetType)) return Outcome::Done;
  const float Lx = e->Length, Ly = e->Width, Lz = e->Thickness;
  const float ms = e->Ms;

  DemagFactors f;  // zero for an element without usable edges
  if (EdgesUsable(Lx, Ly, Lz)) {
    if (!MemoDemagFactors(Lx, Ly, Lz, [] { return PumpAndCheckStop(); }, f)) {
      return Outcome::Stopped;
    }
    TableCounts.faceEvaluations += 6LL * SampleGridRule(Lx, Ly, Lz).Count();
  }
  DirGridTable table;
  if (EdgesUsable(Lx, Ly, Lz)) FillSelfEnergy(EasyAxisFrameOf(f.Nx, f.Ny, f.Nz), table);

  // Events were pumped: look the element up again before writing.
  e = ElemAt(group, elem);
  if (!e) return Outcome::Stopped;
  e->Nx = f.Nx;
  e->Ny = f.Ny;
  e->Nz = f.Nz;
  e->SelfEnergy = table;
  e->PrevLength = Lx;
  e->PrevWidth = Ly;
  e->PrevThickness = Lz;
  e->PrevMs = ms;
  SetEasyAxisSense(*e);
  ++TableCounts.demagFactors;
  return Outcome::Done;
}

void SetEasyAxisSense(ElemRec& e) {
  if (!IsSolvedType(e.MagnetType)) return;
  float m;
  if (e.Nz < e.Ny && e.Nz < e.Nx) {
    m = e.Mz;
  } else if (e.Ny < e.Nx && e.Ny < e.Nz) {
    m = e.My;
  } else {
    m = e.Mx;
  }
  e.Hemisphere = m < 0 ? -1 : 1;
}

}  // namespace qv
