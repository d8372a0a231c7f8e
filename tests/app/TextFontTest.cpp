// The build's font of the game's texts: it holds every character the designer data and the
// translations use, and what it lacks is drawn from the system font.
#include "platform/render/Font.h"
#include "platform/render/RenderBackend.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::Font;
using platform::FontOptions;

// Empty when the build made no font; SetUp then skips these tests, so none of them opens an empty
// path.
const fs::path BuiltFont = OREWORKS_TEXT_FONT;

// Keeps the pixels of the last texture made, so a test can compare what two fonts drew.
class CapturingBackend final : public platform::RenderBackend {
 public:
  platform::PixelSize OutputSize() const override { return {16, 16}; }
  void BeginFrame(platform::Color) override {}
  void EndFrame() override {}
  void SetClip(const platform::PixelRect*) override {}
  void DrawTriangles(platform::TextureId, std::span<const platform::Vertex>, std::span<const int>) override {}
  // Copies height * pitch bytes, so any padding at the row ends is kept too. Each call replaces
  // the pixels of the one before, and ids start at 1 because the counter goes up first.
  platform::TextureId CreateTexture(int, int height, const void* rgba, int pitch) override {
    last.assign(static_cast<const unsigned char*>(rgba), static_cast<const unsigned char*>(rgba) + height * pitch);
    return ++textures;
  }
  void DestroyTexture(platform::TextureId) override {}

  std::vector<unsigned char> last;
  platform::TextureId textures = 0;
};

// Turns UTF-8 into code points. The lead byte gives the length and the top bits, and each
// following byte adds six more: for C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives U+00E9.
std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    char32_t codepoint = length == 1 ? c : length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
    // The size check keeps a sequence cut off at the end of the text from reading past it.
    for (int k = 1; k < length && i + k < utf8.size(); ++k)
      codepoint = (codepoint << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(codepoint);
    i += length;
  }
  return out;
}

// Walks the whole tree and takes object keys as well as string values, since a key may itself be
// shown. Numbers, booleans and nulls add nothing.
void CollectStrings(const nlohmann::json& value, std::vector<std::string>& out) {
  if (value.is_string()) {
    out.push_back(value.get<std::string>());
  } else if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      out.push_back(key);
      CollectStrings(item, out);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) CollectStrings(item, out);
  }
}

// Every character of every text, with one file that holds it.
std::map<char32_t, fs::path> DesignerCharacters() {
  std::map<char32_t, fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(OREWORKS_SOURCE_DIR) / "assets")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // The flags let a broken file throw, which fails the test instead of passing over its texts,
    // and allow comments in the JSON.
    const auto json = nlohmann::json::parse(in, nullptr, true, true);
    std::vector<std::string> strings;
    CollectStrings(json, strings);
    // Control characters such as line breaks need no glyph and are passed over. emplace keeps the
    // first file found for a character, so a report names one file however many use it.
    for (const std::string& s : strings)
      for (char32_t c : Decode(s))
        if (c >= 0x20) found.emplace(c, entry.path());
  }
  return found;
}

class TextFont : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BuiltFont.empty()) GTEST_SKIP() << "built without fontTools: no font of the texts";
    ASSERT_TRUE(fs::is_regular_file(BuiltFont)) << BuiltFont;
  }
  CapturingBackend backend;
};

TEST_F(TextFont, HoldsEveryCharacterOfTheDesignerTextsAndTheTranslations) {
  const auto font = Font::Open(backend, {BuiltFont});
  const auto characters = DesignerCharacters();
  // Guards against a scan that found few or no texts, with which the loop below would pass without
  // checking much.
  ASSERT_GT(characters.size(), 150u);
  std::string missing;
  for (const auto& [c, file] : characters)
    if (!font->Covers(c)) missing += fmt::format("U+{:04X} in {}\n", static_cast<unsigned>(c), file.string());
  EXPECT_TRUE(missing.empty()) << "the build's font lacks (was it rebuilt after a text changed?)\n" << missing;
  for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_TRUE(font->Covers(c)) << "ASCII " << static_cast<char>(c);
  EXPECT_LT(fs::file_size(BuiltFont), 1u << 20) << "a cut-down font, not the whole face";
}

TEST_F(TextFont, ACharacterItLacksIsDrawnFromTheSystemFontOpenedOnlyThen) {
  const std::string dragon = "龍";  // in no text of the game
  FontOptions options{BuiltFont};
  options.systemFallback = true;
  const auto font = Font::Open(backend, options);
  ASSERT_FALSE(font->Covers(U'龍'));

  // Both drawing and measuring must leave the system font closed as long as the build's font has
  // each glyph.
  font->Text("等级 5", 32);
  font->Measure("等级 5", 32);
  EXPECT_FALSE(font->FallbackOpened()) << "every glyph was in the font of the texts";

  const auto drawn = font->Text(dragon, 32);
  // Copied at once, because the next texture made through this backend overwrites last.
  std::vector<unsigned char> pixels = backend.last;
  EXPECT_TRUE(font->FallbackOpened());

  CapturingBackend systemBackend;
  const auto system = Font::Open(systemBackend);
  // The comparison needs a system font that has this character; where it is lacking, the test
  // stops here and names the font file.
  ASSERT_TRUE(system->Covers(U'龍')) << system->Source().file;
  const auto expected = system->Text(dragon, 32);
  EXPECT_EQ(drawn.size.width, expected.size.width);
  EXPECT_EQ(drawn.size.height, expected.size.height);
  EXPECT_TRUE(pixels == systemBackend.last) << "the system font's glyph, not a box";
  EXPECT_EQ(font->Measure(dragon, 32).width, system->Measure(dragon, 32).width);
}

}  // namespace
