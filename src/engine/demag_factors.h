// Demagnetizing factors, shape (self) energy table and easy-axis sense of
// a solved element (Magnetic or Soft Magnet).
#pragma once

#include <functional>

#include "engine/face_kernel.h"
#include "engine/run_control.h"
#include "model/element.h"

namespace qv {

// The easy-axis frame: the polar axis is the edge with the smallest factor
// (strict comparisons; every tie takes x).  N3 belongs to the polar axis,
// N1 to theta = 90, phi = 0 and N2 to theta = 90, phi = 90 degrees.
enum class PolarAxis { X, Y, Z };
// The polar axis: z when Nz < Ny and Nz < Nx, else y when Ny < Nz and
// Ny < Nx, else x.  The shape-energy table, the hemisphere and the static
// solver's frame all take it from here.
PolarAxis PolarAxisOf(float Nx, float Ny, float Nz);
struct EasyAxisFrame {
  PolarAxis axis = PolarAxis::X;
  float N1 = 0, N2 = 0, N3 = 0;
};
EasyAxisFrame EasyAxisFrameOf(float Nx, float Ny, float Nz);

// Factors of a prism of edges Lx, Ly, Lz (nm), averaged over its sample
// grid.  afterRow runs after every completed row of x samples; when it
// returns true the computation is abandoned and nothing is returned.
// kernel: the face kernel that evaluates the samples.
struct DemagFactors {
  float Nx = 0, Ny = 0, Nz = 0;
};
bool ComputeDemagFactors(float Lx, float Ly, float Lz, const std::function<bool()>& afterRow,
                         DemagFactors& out, FaceKernel kernel);

// Shape energy per Ms^2 over the 10-degree direction grid of the frame.
void FillSelfEnergy(const EasyAxisFrame& frame, DirGridTable& table);

// Whether the first pass of the table update calls CalcDemagFactors for e:
// its sizes changed (SizesChanged), or it is solved, has usable edges and
// all three factors are zero (switched to Magnetic or Soft Magnet without
// a size change).
bool DemagFactorsDue(const ElemRec& e);

// Whether that call evaluates the face kernel (what the parallel build
// computes ahead): due, solved and with usable edges.  A due element
// without usable edges gets zero factors at once; one that is not solved
// is left as it is.
bool DemagFactorsComputed(const ElemRec& e);

// Computes Nx, Ny, Nz, SelfEnergy, the Prev sizes, PrevMs and (through
// SetEasyAxisSense) Hemisphere of element (group, elem) of the design, when
// it is Magnetic or Soft Magnet.  Pumps events after every row of samples;
// a stop or next-scan request ends it with every output as it was.  An
// element whose edges are not all positive and finite gets zero factors
// and table at once.
Outcome CalcDemagFactors(int group, int elem);

// Hemisphere = sign (+1 for zero) of the magnetization along the polar axis
// of the easy-axis frame; Magnetic and Soft Magnet elements only.
void SetEasyAxisSense(ElemRec& e);

}  // namespace qv
