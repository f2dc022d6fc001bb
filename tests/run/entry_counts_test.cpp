// The counts the settings and motion-leg dialogs take: whole numbers from
// the least count that means something to 32767, read from the text's own
// value; the refusal names the range, what 0 does where it is taken, and
// the text typed.
#include "run/entry_counts.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

TEST(EntryCounts, WholeNumbersWithinTheRangeAreTakenAtBothEnds) {
  const struct {
    const char* text;
    const CountRange* range;
    std::optional<int16_t> count;
  } cases[] = {
      {"2", &kLoopPoints, 2},
      {"32767", &kLoopPoints, 32767},
      {" 12 ", &kLoopPoints, 12},
      {"1.2e1", &kLoopPoints, 12},
      {"12.0", &kLoopPoints, 12},
      {"1", &kLoopPoints, std::nullopt},
      {"0", &kLoopPoints, std::nullopt},
      {"-5", &kLoopPoints, std::nullopt},
      {"32768", &kLoopPoints, std::nullopt},
      {"2.5", &kLoopPoints, std::nullopt},
      // Through a float "2.0000001" would read as 2.
      {"2.0000001", &kLoopPoints, std::nullopt},
      {"1e40", &kLoopPoints, std::nullopt},
      {"", &kLoopPoints, std::nullopt},
      {"abc", &kLoopPoints, std::nullopt},
      {"1", &kRotationPoints, 1},
      {"0", &kRotationPoints, std::nullopt},
      {"0", &kPulsePoints, 0},
      {"0", &kSweeps, 0},
      {"-1", &kSweeps, std::nullopt},
      {"0", &kIterations, 0},
      {"-5", &kIterations, std::nullopt},
      {"0", &kDynamicLegSteps, 0},
      {"-3", &kStaticLegSteps, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadCount(c.text, *c.range), c.count) << c.text;
}

TEST(EntryCounts, TheRefusalNamesTheRangeTheMeaningOfZeroAndTheText) {
  EXPECT_EQ(CountRefusal(kLoopPoints, "0"),
            "Number of points must be a whole number between 2 and 32767, not \"0\".");
  EXPECT_EQ(
      CountRefusal(kSweeps, " -1 "),
      "Number of sweeps must be a whole number between 0 and 32767 (0 runs no scan), not \"-1\".");
  EXPECT_EQ(
      CountRefusal(kIterations, ""),
      "Maximum number of iterations must be a whole number between 0 and 32767, not an empty box.");
}

}  // namespace
}  // namespace qv::test
