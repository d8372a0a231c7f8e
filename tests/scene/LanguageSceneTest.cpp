// The language switch on the real game, headless, with the real font and pictures: the options
// menu's language toggle turns every text of the interface and the world into English, each
// still fits its place, and switching back restores the game's own texts.
#include "core/Preloader.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Texts.h"
#include "platform/render/Font.h"
#include "platform/render/NullBackend.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/WorldText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameScene.h"
#include "support/Cjk.h"
#include "support/TestWorld.h"
#include "ui/LanguageToggle.h"
#include "ui/OptionsPopUpMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::Language;
using platform::SceneObject;
using platform::ui::Text;
using testing_support::HasCjk;
using testing_support::TestWorld;

const std::filesystem::path kAssets = std::filesystem::path(OREWORKS_SOURCE_DIR) / "assets";
// Factors on a 540 x 960 interface: 0.74 gives 399.6 x 710.4 and 2 gives 1080 x 1920.
constexpr float Scales[] = {0.74f, 1.0f, 2.0f};
// How far a drawn text may stick out of its rectangle on each side before it counts as too large.
constexpr float Slack = 0.5f;

// Walks depth first, an object before its children, and takes at most one T from each object. It
// does not ask whether an object is active, so callers that care must filter.
template <typename T>
void CollectAll(SceneObject& object, std::vector<T*>& out) {
  if (T* c = object.GetComponent<T>()) out.push_back(c);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectAll(object.Child(i), out);
}

class LanguageSceneTest : public ::testing::Test {
 protected:
  // The font and the sprites are handed to the render world before the scene loads, so the loaded
  // texts and pictures have them from the start.
  LanguageSceneTest() {
    font = platform::Font::Open(backend);
    platform::Engine& engine = world.Engine();
    platform::RenderWorld::Of(engine).SetTextFont(font.get());
    sprites = std::make_unique<platform::SpriteAtlas>(backend, platform::SpriteAtlasOptions{100, 0.05f});
    sprites->LoadFolder(kAssets / "sprites");
    platform::RenderWorld::Of(engine).SetSprites(sprites.get());
    scene::GameScene::Load(engine, kAssets);
  }
  ~LanguageSceneTest() override {
    // The render world holds plain pointers to the font and the sprites. Members are destroyed in
    // reverse order, so both go before the world does, and the pointers must be cleared while
    // everything is still alive.
    platform::ui::UiSystem::Of(world.Engine()).SetContentSize(std::nullopt);
    platform::RenderWorld::Of(world.Engine()).SetTextFont(nullptr);
    platform::RenderWorld::Of(world.Engine()).SetSprites(nullptr);
  }

  template <typename T>
  std::vector<T*> All() {
    std::vector<T*> out;
    platform::Scene& scene = world.Engine().GetScene();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) CollectAll(scene.Root(i), out);
    return out;
  }

  // What an English player would find wrong with the texts shown now, at every scale.
  std::set<std::string> Problems() {
    // The messages do not name the scale, so a problem that shows at all three scales is listed
    // once.
    std::set<std::string> problems;
    auto& ui = platform::ui::UiSystem::Of(world.Engine());
    for (const float scale : Scales) {
      ui.SetContentSize(platform::Vector2{540 * scale, 960 * scale});
      // Lays the interface out again for the new size; without it the rectangles below would still
      // belong to the previous scale.
      ui.Place();
      for (Text* text : All<Text>()) {
        const std::string what = "\"" + text->ShownText() + "\" (" + text->Object().Name() + ")";
        // Checked before the filter on the next line, so hidden texts must be translated too.
        // Everything after that filter concerns only texts that are active and not empty.
        if (HasCjk(text->ShownText())) problems.insert(what + " is not translated");
        if (!text->IsActiveAndEnabled() || text->ShownText().empty()) continue;
        const auto drawn = text->DrawnRect();
        if (!drawn || drawn->Width() <= 0) {
          problems.insert(what + " is not drawn");
          continue;
        }
        const platform::Rect place = text->GetRectTransform().GetRect();
        if (drawn->xMin < place.xMin - Slack || drawn->xMax > place.xMax + Slack || drawn->yMin < place.yMin - Slack ||
            drawn->yMax > place.yMax + Slack)
          problems.insert(what + " is wider or taller than its place");
        if (text->LeavesLinesOut()) problems.insert(what + " leaves lines out");
        // A word cut between its letters is a word cut off.
        std::string joined, expected = text->ShownText();
        // Lines are joined with a space and line feeds in the expected text become spaces, so a
        // break between words leaves both equal. "Rate us" split in two joins back to "Rate us",
        // but "Settings" cut after "Sett" becomes "Sett ings" and is reported.
        for (const std::string& line : text->Lines()) joined += (joined.empty() ? "" : " ") + line;
        for (char& c : expected)
          if (c == '\n') c = ' ';
        if (joined != expected) problems.insert(what + " breaks inside a word: \"" + joined + "\"");
      }
    }
    // Drops the size override and lays out once more, so the frames that follow do not run at the
    // last scale tried.
    ui.SetContentSize(std::nullopt);
    ui.Place();
    for (platform::WorldText* text : All<platform::WorldText>()) {
      if (HasCjk(text->ShownText())) problems.insert("\"" + text->ShownText() + "\" in the world is not translated");
      // The world's texts stay inside a screen 9 units wide.
      const int pixels = 100;
      std::size_t start = 0;
      const std::string& shown = text->ShownText();
      // Measures line by line. At the last line end is the text's size, so start moves one past it
      // and the loop stops; an empty text passes through once with width 0.
      while (start <= shown.size()) {
        std::size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        // Measuring at 100 pixels and dividing by 100 gives the width for font size 1, which the
        // font size and the object's scale turn into world units. For example, 250 pixels at size
        // 2 and scale 0.5 make 2.5 units.
        const float width = static_cast<float>(font->Measure(shown.substr(start, end - start), pixels).width) / pixels *
                            text->FontSize() * text->Object().GetTransform().LossyScale().y;
        if (width > 8.5f) problems.insert("\"" + shown + "\" in the world is " + std::to_string(width) + " wide");
        start = end + 1;
      }
    }
    return problems;
  }

  // The order matters: the font and the sprites are created with the backend, so it is declared
  // before them and destroyed after them.
  TestWorld world;
  platform::NullBackend backend;
  std::unique_ptr<platform::Font> font;
  std::unique_ptr<platform::SpriteAtlas> sprites;
};

// An empty set gives an empty string. Tests compare the result with "", so a failure prints every
// problem on its own line instead of only the first.
std::string Listed(const std::set<std::string>& problems) {
  std::string listed;
  for (const std::string& p : problems) listed += "\n  " + p;
  return listed;
}

TEST_F(LanguageSceneTest, TheLanguageToggleTurnsEveryTextEnglishThatFitsAndBackAgain) {
  // A precondition for the measurements: the game's own texts contain Chinese, which the opened
  // font has to cover.
  ASSERT_TRUE(font->Source().coversCjk) << font->Source().file;
  ASSERT_TRUE(world.RunUntil(Game::Preloader::HasLogoHided, 5));
  world.RunFor(1);
  platform::Texts& texts = platform::Texts::Of(world.Engine());
  ASSERT_EQ(texts.Current(), Language::System) << "the engine starts in the game's own texts";
  int chinese = 0;
  // Each visible text with such characters adds 1. This shows that the later search for
  // untranslated texts had something to find.
  for (Text* text : All<Text>()) chinese += text->IsActiveAndEnabled() && HasCjk(text->ShownText());
  EXPECT_GT(chinese, 5) << "the game's own texts are shown";

  // Through the menu, as a player would: unfold it and tap the language toggle.
  auto* menu = world.Engine().GetScene().FindObjectOfType<UI::OptionsPopUpMenu>();
  ASSERT_NE(menu, nullptr);
  menu->Object().GetComponent<platform::ui::Toggle>()->SetIsOn(true);
  world.RunFor(1);
  auto* language = world.Engine().GetScene().FindObjectOfType<UI::LanguageToggle>();
  ASSERT_NE(language, nullptr);
  ASSERT_TRUE(language->Object().ActiveInHierarchy()) << "unfolded";
  auto* toggle = language->GetComponent<platform::ui::Toggle>();
  EXPECT_FALSE(toggle->IsOn());
  // The language must change within this call, while the shown texts are judged only after the
  // next frame.
  toggle->SetIsOn(true);
  EXPECT_EQ(texts.Current(), Language::English);
  world.Step();
  EXPECT_EQ(Listed(Problems()), "");
  // The panels that open now and then: the rate window and the rewarded break.
  SceneObject* interface = world.Engine().GetScene().Find("Interface");
  ASSERT_NE(interface, nullptr);
  for (const char* path : {"Rate Window", "Break Panel/Screen"}) {
    SceneObject* panel = interface;
    // Takes one name per round: "Break Panel/Screen" looks up "Break Panel", then "Screen" inside
    // it. Without a slash the whole rest is the name and the loop ends after it. A name that is
    // not found leaves panel null, which stops the walk and fails the assertion with the path.
    for (std::string_view rest = path; panel && !rest.empty();) {
      const std::size_t slash = rest.find('/');
      panel = panel->FindChild(rest.substr(0, slash));
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    ASSERT_NE(panel, nullptr) << path;
    // Texts in a closed panel are skipped by the size checks, so each panel is opened for its own
    // check and closed again before the next.
    panel->SetActive(true);
    world.Step();
    EXPECT_EQ(Listed(Problems()), "") << path;
    panel->SetActive(false);
    world.Step();
  }

  toggle->SetIsOn(false);
  world.Step();
  EXPECT_EQ(texts.Current(), Language::System);
  // Back in the game's own language, the shown text must equal the stored one, for hidden texts as
  // well.
  for (Text* text : All<Text>()) EXPECT_EQ(text->ShownText(), text->GetText());
  for (platform::WorldText* text : All<platform::WorldText>()) EXPECT_EQ(text->ShownText(), text->Text());
}

// A language set from outside (the command line, the preferences) moves the toggle with it.
TEST_F(LanguageSceneTest, TheToggleFollowsALanguageSetElsewhere) {
  world.Step();
  auto* menu = world.Engine().GetScene().FindObjectOfType<UI::OptionsPopUpMenu>();
  ASSERT_NE(menu, nullptr);
  // Set while the menu is still folded, so the toggle has to show the right state when it unfolds,
  // without having been tapped.
  platform::Texts::Of(world.Engine()).SetLanguage(Language::English);
  menu->Object().GetComponent<platform::ui::Toggle>()->SetIsOn(true);
  world.Step();
  // Found once the menu has unfolded it: a folded control is inactive.
  auto* language = world.Engine().GetScene().FindObjectOfType<UI::LanguageToggle>();
  ASSERT_NE(language, nullptr);
  EXPECT_TRUE(language->GetComponent<platform::ui::Toggle>()->IsOn());
}

}  // namespace
