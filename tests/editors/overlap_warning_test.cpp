/*
 * Checks LoadOverlapWarning: with the flag true its two numbers are the count plus one and plus
 * two; with it false they are the count and the count plus one.
 */
#include "editors/overlap_warning.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(OverlapWarning, NumbersFollowTheEditorsMode) {
  const OverlapWarnForm adding = LoadOverlapWarning(3, true);
  EXPECT_EQ(adding.First, "4");
  EXPECT_EQ(adding.Second, "5");
  const OverlapWarnForm editing = LoadOverlapWarning(3, false);
  EXPECT_EQ(editing.First, "3");
  EXPECT_EQ(editing.Second, "4");
  EXPECT_EQ(LoadOverlapWarning(0, false).First, "0");
}

}  // namespace
}  // namespace qv
