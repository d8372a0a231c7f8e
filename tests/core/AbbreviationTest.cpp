/*
 * Checks how numbers are shortened to a few digits and a suffix: a table of sample values, then a
 * walk over the utility's own threshold table, then the variant with lower-case suffixes. Because
 * the second test reads the table itself, a new threshold is covered without editing it.
 */
#include "core/AbbrevationUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using Utilities::AbbrevationUtility;

struct Case {
  float number;
  const char* text;
};

// Digits are cut, not rounded: 999999 / 1000 = 999.999 gives 999.9K. A minus sign takes up room,
// so 1234 gives 1.23K but -1234 gives -1.2K. Beyond the last suffix the quotient may turn to
// exponent form before the cut: 1e34 / 1e27 = 1E+07 becomes 1E+0S.
TEST(Abbreviation, CutsTheQuotientOfTheLargestThresholdReachedAndAppendsItsSuffix) {
  const Case cases[] = {
      {1000, "1K"},
      {1234, "1.23K"},
      {12345, "12.3K"},
      {123456, "123.4K"},
      {1500, "1.5K"},
      {100000, "100K"},
      {999999, "999.9K"},
      {2.5e6f, "2.5M"},
      {7.25e9f, "7.25B"},
      {1e12f, "1T"},
      {3e15f, "3q"},
      {4.5e18f, "4.5Q"},
      {6e21f, "6a"},
      {8e24f, "8A"},
      {9e27f, "9S"},
      {-1234, "-1.2K"},
      {-2.5e6f, "-2.5M"},
      {1e30f, "1000S"},
      {1e34f, "1E+0S"},
      {999.99f, "999.9"},
      {12.38f, "12.3"},
      {7, "7"},
      {0.05f, "0.0"},
      {-3.75f, "-3.7"},
      {0, "0"},
      {-0.0f, "0"},
      {1.5e-5f, "0.0"},
      {-2e-6f, "-0.0"},
      {std::numeric_limits<float>::max(), "3.40S"},
      {std::numeric_limits<float>::lowest(), "-3.4S"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.number), c.text) << c.number;
}

// Relies on the table being in ascending order, and previous starts empty because numbers below
// the first threshold carry no suffix.
TEST(Abbreviation, EachThresholdStartsItsSuffixAndTheFloatJustBelowStaysWithThePreviousOne) {
  std::string previous;
  for (const auto& [threshold, suffix] : AbbrevationUtility::Abbrevations) {
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(threshold), "1" + std::string(suffix));
    const float below = std::nextafter(threshold, 0.0f);
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(below), "999.9" + previous) << threshold;
    previous = suffix;
  }
}

TEST(Abbreviation, LowerCaseSuffixesMergeTheCasePairs) {
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(2e15f, false), "2q");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(2e18f, false), "2q");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(1500, false), "1.5k");
  EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(12, false), "12");
}

}  // namespace
