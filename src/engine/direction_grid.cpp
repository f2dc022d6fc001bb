/*
 * Builds the direction table once, on first call, in a function-local static, which the language
 * initialises only once even with concurrent callers; later calls return the same table.
 */
#include "engine/direction_grid.h"

#include <cmath>

namespace qv {

const GridDirections& DirectionGrid() {
  static const GridDirections grid = [] {
    GridDirections t;
    const float pi = static_cast<float>(4.0 * std::atan(1.0));
    for (int i = 0; i <= 18; ++i) {
      const float theta = static_cast<float>(i) * pi / 18.0f;
      for (int j = 0; j <= 36; ++j) {
        const float phi = static_cast<float>(j) * pi / 18.0f;
        // i = 18, j = 36 gives 702, the last of the 703 entries.
        const auto n = static_cast<std::size_t>(i + 19 * j);
        t.s1[n] = static_cast<float>(std::sin(double{theta}) * std::cos(double{phi}));
        t.s2[n] = static_cast<float>(std::sin(double{theta}) * std::sin(double{phi}));
        t.s3[n] = static_cast<float>(std::cos(double{theta}));
      }
    }
    return t;
  }();
  return grid;
}

}  // namespace qv
