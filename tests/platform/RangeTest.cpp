/*
 * Checks, on a table of ranges, that the wording of a limit and the values it accepts agree, above
 * all at the ends.
 */
#include "platform/Range.h"

#include <gtest/gtest.h>

namespace {

using platform::Range;

TEST(Range, SaysWhatItNeedsAndHoldsItsEnds) {
  struct Case {
    Range range;
    std::string requirement;
    // One value at or just within a limit and one beyond it. Positive() shuts out 0 itself, while
    // AtLeast(0) accepts it.
    double inside, outside;
  };
  const Case cases[] = {
      {Range::Positive(), "must be positive", 1e-6, 0},
      {Range::Positive(1000), "must be positive and at most 1000", 1000, 1000.5},
      {Range::AtLeast(0), "must be at least 0", 0, -1e-6},
      {Range::AtMost(4), "must be at most 4", 4, 4.5},
      {Range::Between(-1, 1), "must be between -1 and 1", -1, 1.5},
      {Range{2, Range::Unbounded, true}, "must be above 2", 2.5, 2},
      // A float limit reads as written, not as its double expansion.
      {Range::Between(0.05f, 4.0f), "must be between 0.05 and 4", 0.05f, 0.04},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requirement);
    EXPECT_EQ(c.range.Requirement(), c.requirement);
    EXPECT_TRUE(c.range.Holds(c.inside));
    EXPECT_FALSE(c.range.Holds(c.outside));
  }
  // A range without limits has no requirement to state.
  EXPECT_TRUE(Range{}.IsUnbounded());
  EXPECT_EQ(Range{}.Requirement(), "");
}

}  // namespace
