#pragma once

#include "platform/render/RenderBackend.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FontOptions {
  std::filesystem::path path;  // empty: a system font covering Latin and CJK, found by fontconfig
  int faceIndex = 0;           // the face within a collection (.ttc) given by path
  // With a path: a text holding a character that face lacks is drawn in the system font instead,
  // which is opened only when such a text first comes.
  bool systemFallback = false;
  int evictAfterFrames = 120;  // a text not drawn for this long gives its texture back
};

// A text rendered once: a white image (colour comes from the vertex tint) of this many pixels.
struct TextImage {
  TextureId texture = 0;  // 0: nothing to draw (empty text)
  PixelSize size;
};

// Text in one typeface at any pixel size, UTF-8 in. Each distinct (text, size) is rasterised
// once and its texture reused while it keeps being drawn, so an unchanged text costs a lookup.
class Font {
 public:
  struct Location {
    std::filesystem::path file;
    int index = 0;       // face within a collection
    std::string family;  // as fontconfig names it
    bool coversCjk = false;
  };
  // The best system font for the game's texts: "Noto Sans CJK SC" if present, else a sans
  // family for Chinese, else any font fontconfig offers (coversCjk tells). Null when fontconfig
  // finds nothing at all.
  static std::optional<Location> FindSystemFont();

  // Throws RenderError naming the file (or saying no font was found).
  static std::unique_ptr<Font> Open(RenderBackend& backend, const FontOptions& options = {});
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const Location& Source() const;
  bool Covers(char32_t codepoint) const;  // the typeface has a glyph for it (the fallback aside)
  bool FallbackOpened() const;            // a text needed the system font, which is now open

  // pixelSize: the em size in pixels (clamped to 1..512). Invalid UTF-8 shows replacement marks.
  TextImage Text(std::string_view utf8, int pixelSize);
  // The size Text would give one line, without rasterising it (for line breaking); and the
  // distance from one line's top to the next line's top. Zero where the face cannot open.
  PixelSize Measure(std::string_view utf8, int pixelSize);
  int LineHeight(int pixelSize);
  // Called once per frame by the renderer: gives back textures of texts no longer drawn.
  void EndFrame();
  std::size_t CachedTexts() const;
  std::uint64_t Rasterisations() const;  // texts rendered so far (each one a cache miss)

 private:
  struct Face;
  struct Impl;
  Font(RenderBackend& backend, std::unique_ptr<Impl> impl);

  RenderBackend& backend;
  std::unique_ptr<Impl> impl;
};

}  // namespace platform
