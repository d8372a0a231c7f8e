// World text in the system font: Chinese glyphs draw, alignment places them, the cache holds.
#include "RenderTestScene.h"

#include "platform/render/Font.h"
#include "platform/render/RenderError.h"
#include "platform/render/WorldText.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

using namespace render_test;

// Gives each test its own scene with one green text at the origin, drawn with a font opened on
// that scene's backend.
class RenderText : public ::testing::Test {
 protected:
  RenderText() {
    font = Font::Open(scene.backend);
    // The world gets a plain pointer while the fixture keeps ownership, so the font has to be
    // detached before it is destroyed.
    RenderWorld::Of(scene.Engine()).SetTextFont(font.get());
    text = &scene.Engine().CreateObject("Level").AddComponent<WorldText>();
    text->SetText("等级 5");
    text->SetFontSize(2);
    text->SetColor(Green);
  }
  // This body runs before the members are destroyed. The font, declared after the scene, goes
  // first, and without this the world would still point at it while the scene is torn down.
  ~RenderText() override { RenderWorld::Of(scene.Engine()).SetTextFont(nullptr); }

  // Lit pixels in the world rectangle.
  int Ink(Rect r) const {
    int lit = 0;
    // The scene has 10 pixels per unit, so steps of 0.1 starting 0.05 inside the edge sample each
    // pixel once, near its centre.
    for (float y = r.yMin + 0.05f; y < r.yMax; y += 0.1f)
      for (float x = r.xMin + 0.05f; x < r.xMax; x += 0.1f)
        if (scene.At({x, y}).g > 100) ++lit;
    return lit;
  }

  RenderScene scene;
  std::unique_ptr<Font> font;
  WorldText* text = nullptr;
};

TEST_F(RenderText, ChineseTextDrawsGlyphsOfTheSystemFont) {
  EXPECT_TRUE(font->Source().coversCjk) << font->Source().file;
  EXPECT_TRUE(font->Covers(U'等'));
  EXPECT_TRUE(font->Covers(U'级'));
  scene.Frame();
  EXPECT_GT(Ink({-4.5f, -1.5f, 4.5f, 1.5f}), 40) << "glyphs, not empty boxes";
  EXPECT_EQ(Ink({-4.5f, 3, 4.5f, 8}), 0) << "nothing far from the text";
  const Rect bounds = text->WorldBounds();
  // The two ideographs alone take about 2 x 2 = 4 units; the space and the digit push the width
  // past that.
  EXPECT_GT(bounds.Width(), 4) << "two ideographs, a space and a digit at 2 units per em";
  EXPECT_NEAR(bounds.Center().x, 0, 0.01f) << "centred on its position";
}

TEST_F(RenderText, LeftAlignedTextStartsAtItsPosition) {
  text->SetAlignment(TextAlignment::Left);
  text->Object().GetTransform().SetPosition({-2, 0, 0});
  scene.Frame();
  // Ends at -2.1, one pixel short of the text's start at -2, so a softened glyph edge is not
  // counted as a stray.
  EXPECT_EQ(Ink({-4.5f, -1.5f, -2.1f, 1.5f}), 0);
  EXPECT_GT(Ink({-2, -1.5f, 4.5f, 1.5f}), 40);
  EXPECT_NEAR(text->WorldBounds().xMin, -2, 0.01f);
}

TEST_F(RenderText, AnUnchangedTextIsRasterisedOnce) {
  for (int i = 0; i < 10; ++i) scene.Frame();
  EXPECT_EQ(font->Rasterisations(), 1u);
  text->SetText("等级 6");
  scene.Frame();
  scene.Frame();
  EXPECT_EQ(font->Rasterisations(), 2u);
  // Enough frames without the old string for the cache to let it go; the count of 2 afterwards
  // shows that the string still drawn was kept, not rasterised again.
  for (int i = 0; i < 200; ++i) scene.Frame();
  EXPECT_EQ(font->CachedTexts(), 1u) << "the text no longer drawn gave its texture back";
  EXPECT_EQ(font->Rasterisations(), 2u);
}

TEST(RenderFont, AFontFileThatCannotBeReadIsAnErrorNamingIt) {
  SoftwareBackend backend({16, 16});
  const auto missing = DataDir() / "no-such-font.ttf";
  try {
    // Has to throw to pass: if it returns, FAIL ends the test, and an exception of another type is
    // not caught here and fails it too.
    Font::Open(backend, {missing});
    FAIL() << "opened a missing font";
  } catch (const RenderError& e) {
    EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace platform
