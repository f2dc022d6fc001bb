/*
 * Turns typed text into a 16-bit count and words the refusal: a reading is taken only when it is
 * whole and lies between the range's least and 32767, and the message adds what 0 does only where
 * 0 is the least.
 */
#include "run/entry_counts.h"

#include <cmath>

#include "model/number_format.h"
#include "model/value_limits.h"

namespace qv {

namespace {

constexpr double kMostCount = 32767;  // a 16-bit count

}  // namespace

std::optional<int16_t> ReadCount(std::string_view text, const CountRange& range) {
  // In double precision: through a float "2.0000001" would read as 2.
  const std::optional<double> v = StrictReading(text);
  // E.g. "2.5" fails the floor test, and "1" fails against kLoopPoints' least of 2.
  if (!v || *v != std::floor(*v) || *v < range.least || *v > kMostCount) return std::nullopt;
  return static_cast<int16_t>(*v);
}

std::string CountRefusal(const CountRange& range, std::string_view typed) {
  std::string said = std::string(range.name) + " must be a whole number between " +
                     std::to_string(range.least) + " and " +
                     std::to_string(static_cast<int>(kMostCount));
  if (range.zeroMeans != nullptr && range.least == 0)
    said += " (" + std::string(range.zeroMeans) + ")";
  return NamingTyped(said + ".", typed);
}

}  // namespace qv
