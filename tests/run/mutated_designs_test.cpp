// The robustness check, short: seeded variations of the fixture designs
// (numbers of their text made huge, tiny, negative, zero or no numbers)
// read and, where the reader takes them, run through their run method
// within a budget of event pumps.  None may hang, crash, or leave a
// direction or a result table cell that is not a finite number.  The long
// run is the tool tests/fuzz/mutated_designs.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/design_mutations.h"

namespace qv::test {
namespace {

TEST(MutatedDesigns, EveryVariationEndsWithFiniteDirections) {
  for (uint32_t seed = 1; seed <= 160; ++seed) {
    const DesignMutation m = MutateDesign(seed);
    ASSERT_FALSE(m.text.empty()) << m.fixture;
    const MutationRun r = RunMutation(m, 3000);
    EXPECT_EQ(r.fault, "") << "seed " << seed << " " << m.description;
  }
}

// Variations whose design, saved after the run, did not open again: a
// field scan's end judged under a run method the list does not hold (6)
// at reading, and then under Single once the settings dialog had made it
// so.  The reader now judges it under both.
TEST(MutatedDesigns, TheSavedDesignOfEachOpensAgain) {
  for (uint32_t seed : {6259u, 7799u, 10924u, 18269u}) {
    const DesignMutation m = MutateDesign(seed);
    const MutationRun r = RunMutation(m, 3000);
    EXPECT_EQ(r.fault, "") << "seed " << seed << " " << m.description;
  }
}

}  // namespace
}  // namespace qv::test
