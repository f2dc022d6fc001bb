/*
 * Computes a prism's demagnetizing factors by summing closed-form face terms over a grid of sample
 * points, builds its shape-energy table over the direction grid, and stores both in a design
 * element. CalcDemagFactors reads the element's edges and gets the factors through
 * MemoDemagFactors, pumping events after each row of samples. It then fills the table in the frame
 * that EasyAxisFrameOf derives from the factors, looks the element up again and writes the results
 * with the sizes and Ms they belong to. PolarAxisOf is the one choice of polar axis used by both
 * the frame and the hemisphere.
 */
#include "engine/demag_factors.h"

#include <cmath>

#include "engine/direction_grid.h"
#include "engine/elements.h"
#include "engine/face_kernel.h"
#include "engine/table_memo.h"
#include "engine/table_state.h"

namespace qv {

PolarAxis PolarAxisOf(float Nx, float Ny, float Nz) {
  // The comparisons are strict, so ties fall through to x: Nx = Ny = 0.2, Nz = 0.6 gives X because
  // neither Nz nor Ny is strictly smallest.
  if (Nz < Ny && Nz < Nx) return PolarAxis::Z;
  if (Ny < Nz && Ny < Nx) return PolarAxis::Y;
  return PolarAxis::X;
}

EasyAxisFrame EasyAxisFrameOf(float Nx, float Ny, float Nz) {
  switch (PolarAxisOf(Nx, Ny, Nz)) {
    // N3 always takes the polar axis's factor; for z the frame takes N1 = Ny and N2 = Nx, for y Nz
    // and Nx, for x Nz and Ny.
    case PolarAxis::Z: return {PolarAxis::Z, Ny, Nx, Nz};
    case PolarAxis::Y: return {PolarAxis::Y, Nz, Nx, Ny};
    default: return {PolarAxis::X, Nz, Ny, Nx};
  }
}

bool ComputeDemagFactors(float Lx, float Ly, float Lz, const std::function<bool()>& afterRow,
                         DemagFactors& out, FaceKernel kernel) {
  const SampleGrid grid = SampleGridRule(Lx, Ly, Lz);
  // Each cell's sample sits at its centre, (index + 0.5) times the spacing, so samples never lie
  // on a face.
  const float dx = Lx / static_cast<float>(grid.nx);
  const float dy = Ly / static_cast<float>(grid.ny);
  const float dz = Lz / static_cast<float>(grid.nz);
  const VectorIsa isa = IsaOf(kernel);
  // One row of x samples at a time: the six faces' coordinates of every
  // sample of the row (face after face), their terms in one batch, then
  // the sums in sample order.
  const long n = grid.nx;
  // One buffer holds all six faces for a row: face f, sample k at index f * n + k, the layout the
  // f1..f6 offsets below read back.
  FaceBatchBuffers row(6 * n);
  const FaceBatch batch = row.View();
  float Sx = 0, Sy = 0, Sz = 0;
  for (int i = 0; i < grid.nz; ++i) {
    const float z = (static_cast<float>(i) + 0.5f) * dz;
    for (int j = 0; j < grid.ny; ++j) {
      const float y = (static_cast<float>(j) + 0.5f) * dy;
      // Faces in this routine's own order: x = 0, y = Ly, x = Lx, y = 0,
      // z = Lz, z = 0.  x = (k + 0.5) dx: the offset -0 adds nothing.
      using R = RowInput;
      const R X{R::kX, 0}, negX{R::kNegX, 0}, xMinusLx{R::kXMinusC, Lx}, LxMinusX{R::kCMinusX, Lx};
      const R cy{R::kConst, y}, cyLy{R::kConst, y - Ly}, cz{R::kConst, z}, czLz{R::kConst, z - Lz};
      const RowFace faces[6] = {
          {cy, cyLy, cz, czLz, negX},
          {X, xMinusLx, cz, czLz, cyLy},
          {{R::kConst, Ly - y}, {R::kConst, -y}, cz, czLz, xMinusLx},
          {LxMinusX, negX, cz, czLz, {R::kConst, -y}},
          {X, xMinusLx, cy, cyLy, {R::kConst, Lz - z}},
          {X, xMinusLx, cy, cyLy, {R::kConst, -z}},
      };
      FillFaceRow(isa, n, dx, -0.0f, faces, 6, batch);
      // Evaluates Lp, Lq and W for all 6n entries at once before any of them is summed.
      FaceTermsBatch(isa, 6 * n, batch);
      const float* Lp = batch.Lp;
      const float* Lq = batch.Lq;
      const float* W = batch.W;
      for (long k = 0; k < n; ++k) {
        const long f1 = k, f2 = n + k, f3 = 2 * n + k, f4 = 3 * n + k, f5 = 4 * n + k,
                   f6 = 5 * n + k;
        // Each factor takes a fixed signed mix of one term per face; the row's total is added to
        // the running sum in sample order, so reordering these additions would change the float
        // rounding of the result.
        Sx = (W[f1] + -Lq[f2] + W[f3] + -Lq[f4] + -Lq[f5] + Lq[f6]) + Sx;
        Sy = (Lq[f1] + W[f2] + Lq[f3] + W[f4] + Lp[f5] + -Lp[f6]) + Sy;
        Sz = (Lp[f1] + Lp[f2] + -Lp[f3] + -Lp[f4] + -W[f5] + W[f6]) + Sz;
      }
      // A true return from afterRow abandons the whole computation after this row; out is not
      // written.
      if (afterRow && afterRow()) return false;
    }
  }
  const float count = static_cast<float>(grid.Count());
  // Dividing the absolute sum by the number of samples gives the grid average; for a 2 x 2 x 2
  // grid, count is 8.
  out.Nx = std::fabs(Sx) / count;
  out.Ny = std::fabs(Sy) / count;
  out.Nz = std::fabs(Sz) / count;
  return true;
}

void FillSelfEnergy(const EasyAxisFrame& frame, DirGridTable& table) {
  const GridDirections& grid = DirectionGrid();
  for (std::size_t n = 0; n < table.v.size(); ++n) {
    const float s1 = grid.s1[n], s2 = grid.s2[n], s3 = grid.s3[n];
    // Half of s·N·s in the frame, one value per grid direction at storage index n; for theta = 0
    // (s = 0, 0, 1) this is 0.5 N3.
    table.v[n] = 0.5f * (s1 * s1 * frame.N1 + s2 * s2 * frame.N2 + s3 * s3 * frame.N3);
  }
}

bool DemagFactorsDue(const ElemRec& e) {
  return SizesChanged(e) ||
         (IsSolved(e) && e.Nx == 0 && e.Ny == 0 && e.Nz == 0 && HasUsableEdges(e));
}

bool DemagFactorsComputed(const ElemRec& e) {
  return DemagFactorsDue(e) && IsSolved(e) && HasUsableEdges(e);
}

Outcome CalcDemagFactors(int group, int elem) {
  ElemRec* e = ElemAt(group, elem);
  // An absent or unsolved element is left untouched and still counts as done.
  if (!e || !IsSolved(*e)) return Outcome::Done;
  const float Lx = e->Length, Ly = e->Width, Lz = e->Thickness;
  const float ms = e->Ms;

  DemagFactors f;  // zero for an element without usable edges
  if (EdgesUsable(Lx, Ly, Lz)) {
    // The callback pumps events after each row; a stop returns Stopped before anything is written
    // to the element.
    if (!MemoDemagFactors(Lx, Ly, Lz, [] { return PumpAndCheckStop(); }, f)) {
      return Outcome::Stopped;
    }
    // Six face evaluations per sample point are counted only when factors were actually requested.
    TableCounts.faceEvaluations += 6LL * SampleGridRule(Lx, Ly, Lz).Count();
  }
  DirGridTable table;
  // Without usable edges, both the factors and the table keep their zero defaults.
  if (EdgesUsable(Lx, Ly, Lz)) FillSelfEnergy(EasyAxisFrameOf(f.Nx, f.Ny, f.Nz), table);

  // Events were pumped: look the element up again before writing.
  e = ElemAt(group, elem);
  if (!e) return Outcome::Stopped;
  e->Nx = f.Nx;
  e->Ny = f.Ny;
  e->Nz = f.Nz;
  e->SelfEnergy = table;
  // Records the sizes and Ms that these factors and this table were computed for.
  e->PrevLength = Lx;
  e->PrevWidth = Ly;
  e->PrevThickness = Lz;
  e->PrevMs = ms;
  SetEasyAxisSense(*e);
  ++TableCounts.demagFactors;
  return Outcome::Done;
}

void SetEasyAxisSense(ElemRec& e) {
  if (!IsSolved(e)) return;
  const PolarAxis axis = PolarAxisOf(e.Nx, e.Ny, e.Nz);
  // Reads the magnetization component along the polar axis chosen from the new factors.
  const float m = axis == PolarAxis::Z ? e.Mz : (axis == PolarAxis::Y ? e.My : e.Mx);
  // A zero component counts as positive, giving +1.
  e.Hemisphere = m < 0 ? -1 : 1;
}

}  // namespace qv
