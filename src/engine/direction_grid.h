// The direction grid of the shape-energy and field-projection tables,
// tabulated once: for polar index i = 0..18 and azimuth index j = 0..36
// (10-degree steps, theta = i pi / 18, phi = j pi / 18 with the 32-bit pi)
// the frame components s1 = sin theta cos phi, s2 = sin theta sin phi,
// s3 = cos theta as 32-bit floats, each formed exactly as the table
// builders form them (sine and cosine in double precision of the float
// angles, product rounded once), so a lookup gives the same bits.
#pragma once

#include <array>

namespace qv {

struct GridDirection {
  float s1 = 0, s2 = 0, s3 = 0;
};

// Indexed by i + 19 j.
const std::array<GridDirection, 703>& DirectionGrid();

}  // namespace qv
