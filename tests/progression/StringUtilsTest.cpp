#include "runtime/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using Utilities::StringUtils;

TEST(StringUtilsTest, AddSpacesSplitsWordsAtTheirCapitals) {
  const std::pair<std::string, std::string> cases[] = {
      {"SmeltersUnlock", "Smelters Unlock"},
      {"PieceSpawnInterval", "Piece Spawn Interval"},
      {"MultiplierIncome", "Multiplier Income"},
      {"Gravity", "Gravity"},
      {"XMLFile", "XML File"},  // a run of capitals stays together
      {"ABC", "ABC"},
      {"aBCd", "a B Cd"},  // after a lower-case letter, and before the capital of "Cd"
      {"camelCase", "camel Case"},
      {"Ore2Bar", "Ore2 Bar"},  // a capital before a lower-case letter, whatever comes before it
      {"OreXP2", "Ore XP2"},
      {"Bar Cost", "Bar  Cost"},  // a capital starting a word is split even after a blank
      {"", ""},
      {"A", "A"},
      // Unicode letter classes, not ASCII ones.
      {"ÉtatÜber", "État Über"},
      {"ЖарПтица", "Жар Птица"},
      {"ΑλφαΒήτα", "Αλφα Βήτα"},
      {"ÖlÄÖÜ", "Öl ÄÖÜ"},
      {"straßeGroß", "straße Groß"},
      {"𐐀𐐨𐐀𐐨", "𐐀𐐨 𐐀𐐨"},            // Deseret, beyond the first plane
      {"矿石Press", "矿石 Press"},  // Chinese letters have no case
      {"矿石PRESS", "矿石PRESS"},
      {"\377Ab", "\377 Ab"},       // a stray byte passes through and counts as no letter
      {"a\xe2\x82", "a\xe2\x82"},  // a cut-off sequence too
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(StringUtils::AddSpaces(input), expected) << input;
}

TEST(StringUtilsTest, LetterClassesFollowTheUnicodeCategories) {
  EXPECT_TRUE(StringUtils::IsUpperLetter(U'Ā'));  // runs that alternate with the other case
  EXPECT_FALSE(StringUtils::IsUpperLetter(U'ā'));
  EXPECT_TRUE(StringUtils::IsLowerLetter(U'ā'));
  EXPECT_TRUE(StringUtils::IsUpperLetter(0x1C90));  // Georgian Mtavruli, cased since Unicode 11
  EXPECT_TRUE(StringUtils::IsLowerLetter(U'ß'));
  EXPECT_FALSE(StringUtils::IsUpperLetter(U'ǅ'));  // title case is neither
  EXPECT_FALSE(StringUtils::IsLowerLetter(U'ǅ'));
  EXPECT_FALSE(StringUtils::IsUpperLetter(U'矿'));
  EXPECT_FALSE(StringUtils::IsLowerLetter(U'7'));
  EXPECT_FALSE(StringUtils::IsUpperLetter(0x110000));
}

TEST(StringUtilsTest, IsBlankKnowsUnicodeWhiteSpace) {
  EXPECT_TRUE(StringUtils::IsBlank(""));
  EXPECT_TRUE(StringUtils::IsBlank(" \t\n"));
  EXPECT_TRUE(StringUtils::IsBlank("　\u00a0"));  // ideographic and no-break space
  EXPECT_FALSE(StringUtils::IsBlank(" x "));
  EXPECT_FALSE(StringUtils::IsBlank("\xff"));
}

}  // namespace
