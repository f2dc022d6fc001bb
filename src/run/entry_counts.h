// The counts typed into the settings dialogs and the motion-leg dialogs
// (numbers of points, sweeps, displacement steps and iterations): a whole
// number from the least count that means something up to 32767, the most a
// 16-bit count holds.  A fraction ("2.5"), a negative count and a count
// below the least are refused with a message naming the text typed and the
// range, and where 0 is taken the message says what 0 does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct CountRange {
  const char* name;                 // as the message names the count
  int16_t least = 0;                // the smallest count taken
  const char* zeroMeans = nullptr;  // what a count of 0 does, where it is taken
};

// The sweeps' numbers of points by run method (a Loop of one point has
// none: its half is 0), of sweeps (0 runs no scan) and of iterations.
inline constexpr CountRange kLoopPoints{"Number of points", 2};
inline constexpr CountRange kRotationPoints{"Number of points", 1};
inline constexpr CountRange kPulsePoints{"Number of points", 0,
                                         "0 gives one point over the whole pulse"};
inline constexpr CountRange kSweeps{"Number of sweeps", 0, "0 runs no scan"};
inline constexpr CountRange kIterations{"Maximum number of iterations", 0};
// A motion leg's steps: a static leg of 0 steps moves the group one step
// without a distance point, a dynamic one ends the group's motion there.
inline constexpr CountRange kStaticLegSteps{"Number of displacement steps", 0,
                                            "0 makes one step without a distance point"};
inline constexpr CountRange kDynamicLegSteps{"Number of displacement steps", 0,
                                             "0 ends the group's motion at this leg"};

// The count the text gives (the whole text one number, blanks around it
// allowed, of a whole value: "12", "12.0", "1.2e1"), or nothing when it is
// none within the range.
std::optional<int16_t> ReadCount(std::string_view text, const CountRange& range);
// "Number of points must be a whole number between 2 and 32767, not \"0\"."
std::string CountRefusal(const CountRange& range, std::string_view typed);

}  // namespace qv
