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

// Each component in its own array, indexed by i + 19 j, so that the table
// builders run through the grid in storage order, several nodes at a time.
struct GridDirections {
  std::array<float, 703> s1{}, s2{}, s3{};
};

const GridDirections& DirectionGrid();

}  // namespace qv
