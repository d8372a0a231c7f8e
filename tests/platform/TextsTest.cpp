// The texts service: the game's own texts by default, English from the table (templates with
// their numbers and names put back), and the checks of the table a designer writes.
#include "platform/Texts.h"

#include "platform/SceneObject.h"
#include "platform/data/DataError.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Language;
using platform::Texts;
using testing_support::TestWorld;

// A raw literal leaves \n as two characters, and the parser turns them into a line break, so the
// key matches the real line break in the tests below. The entries cover whole texts and templates
// with a placeholder at the end, at the start and in two places.
const char* const Table = R"({
  // a comment, as in every designer file
  "最大": "MAX",
  "铜矿": "Copper",
  "等级 {0}": "Lv {0}",
  "收集 x{0}": "Collect x{0}",
  "{0} 秒": "{0} s",
  "解锁 {0} 于 {1}": "Unlock {0} at {1}",
  "熔炉区已锁定\n请先提升等级": "Smelters locked\nReach a higher level"
})";

// Members are built in the order they stand: the world first, then the reference into its engine,
// and after both the constructor body loads the table. Swapping the two members would reach into a
// world not built yet.
class TextsTest : public ::testing::Test {
 protected:
  TextsTest() { texts.SetEnglish(Texts::ParseTable(Table, "en.json")); }
  TestWorld world;
  Texts& texts = Texts::Of(world.Engine());
};

TEST_F(TextsTest, TheGameShowsItsOwnTextsUntilEnglishIsChosen) {
  EXPECT_EQ(texts.Current(), Language::System);
  EXPECT_EQ(texts.Translate("最大"), "最大");
  texts.SetLanguage(Language::English);
  EXPECT_EQ(texts.Translate("最大"), "MAX");
}

TEST_F(TextsTest, EnglishTranslatesWholeTextsAndTemplatesWithWhatTheirPlaceholdersHeld) {
  texts.SetLanguage(Language::English);
  // In "2x 60 秒" the placeholder takes all of "2x 60". In the unlock case {0} held 铜矿, itself an
  // entry, and becomes Copper, while 等级 5 matches only a template and so stays as it was.
  const std::pair<const char*, const char*> cases[] = {
      {"铜矿", "Copper"},
      {"等级 12", "Lv 12"},
      {"收集 x3", "Collect x3"},
      {"2x 60 秒", "2x 60 s"},
      {"0.25 秒", "0.25 s"},
      {"解锁 铜矿 于 等级 5", "Unlock Copper at 等级 5"},  // a piece is looked up whole, once
      {"熔炉区已锁定\n请先提升等级", "Smelters locked\nReach a higher level"},
      {"等级 ", "等级 "},  // a placeholder stands for something
      {"未知", "未知"},    // no entry: the text itself
      {"12.5K", "12.5K"},  // plain ASCII is never looked up
      {"", ""},
  };
  for (const auto& [text, english] : cases) EXPECT_EQ(texts.Translate(text), english) << text;
}

TEST_F(TextsTest, EachChangeOfLanguageIsAnnouncedOnceAndMovesTheGeneration) {
  std::vector<Language> heard;
  texts.Changed.Subscribe([&](Language l) { heard.push_back(l); });
  const auto before = texts.Generation();
  texts.SetLanguage(Language::English);
  texts.SetLanguage(Language::English);
  texts.SetLanguage(Language::System);
  EXPECT_EQ(heard, (std::vector<Language>{Language::English, Language::System}));
  // Three calls but two real changes: asking for the language already in use counts for neither
  // the event nor the generation.
  EXPECT_EQ(texts.Generation(), before + 2);
}

TEST_F(TextsTest, InterfaceAndWorldTextsShowTheTranslationAndFollowAChangeAtRunTime) {
  platform::SceneObject& object = world.Engine().CreateObject("Label");
  auto& label = object.AddComponent<platform::ui::Text>();
  auto& sign = world.Engine().CreateObject("Sign").AddComponent<platform::WorldText>();
  label.SetText("等级 3");
  sign.SetText("铜矿");
  EXPECT_EQ(label.ShownText(), "等级 3");
  EXPECT_EQ(sign.ShownText(), "铜矿");
  // Neither text is set again here, so the new wording has to come from the change of language
  // alone.
  texts.SetLanguage(Language::English);
  EXPECT_EQ(label.ShownText(), "Lv 3");
  EXPECT_EQ(sign.ShownText(), "Copper");
  label.SetText("等级 4");
  EXPECT_EQ(label.ShownText(), "Lv 4");
  EXPECT_EQ(label.GetText(), "等级 4") << "the game keeps its own text";
  texts.SetLanguage(Language::System);
  EXPECT_EQ(label.ShownText(), "等级 4");
  EXPECT_EQ(sign.ShownText(), "铜矿");
}

// Every mistake in the table stops the load with the file and the line.
TEST(TextsTableTest, ABadTableIsRefusedWithTheFileAndTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\n  \"铜矿\": \"Copper\",\n  \"铜矿\": \"Cu\"\n}", "en.json: line 3: \"铜矿\" is given twice"},
      {"{\n  \"铜矿\": \"\"\n}", "en.json: line 2: \"铜矿\": the translation is empty"},
      {"{\n  \"铜矿\": \"  \"\n}", "en.json: line 2: \"铜矿\": the translation is empty"},
      {"{\n  \"煤\": \"Coal\",\n  \"铜矿\": 3\n}", "en.json: line 3: \"铜矿\": expected a text"},
      {"{\n  \"铜矿\": \"Copper\",\n}", "en.json: line 3"},
      {"{\n  \"等级 {0}\": \"Lv {1}\"\n}", "en.json: line 2: \"等级 {0}\": the translation uses {1}"},
      {"{\n  \"{0}{1} 秒\": \"{0}{1} s\"\n}", "side by side"},
      {"{\n  \"{0}\": \"{0}\"\n}", "needs words besides its placeholders"},
      {"[\"铜矿\"]", "en.json: expected an object"},
  };
  for (const auto& [text, expected] : cases) {
    try {
      Texts::ParseTable(text, "en.json");
      // Reached only if parsing did not throw; the failure is recorded without leaving the loop,
      // so the other cases still run.
      ADD_FAILURE() << "accepted: " << text;
    } catch (const platform::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(Texts::LoadTable("/nonexistent/en.json", "en.json"), platform::DataError);
}

}  // namespace
