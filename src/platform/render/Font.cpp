#include "platform/render/Font.h"

#include "platform/Log.h"
#include "platform/Utf8.h"
#include "platform/render/RenderError.h"
#include "platform/render/TexturePages.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>

namespace platform {

namespace {

constexpr char32_t ProbeCjk = U'\u7B49';  // 等, a common character of the game's texts

struct Query {
  const char* pattern;
  bool needCjk;
};

std::optional<Font::Location> Match(const char* text, bool needCjk) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(text));
  if (!pattern) return std::nullopt;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<Font::Location> found;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    Font::Location loc;
    loc.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) loc.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
      loc.family = reinterpret_cast<const char*>(family);
    FcCharSet* charset = nullptr;
    loc.coversCjk = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && charset &&
                    FcCharSetHasChar(charset, ProbeCjk) && FcCharSetHasChar(charset, 'A');
    if (loc.coversCjk || !needCjk) found = std::move(loc);
  }
  FcPatternDestroy(match);
  return found;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

std::optional<Font::Location> Font::FindSystemFont() {
  if (!FcInit()) return std::nullopt;
  const Query queries[] = {{"Noto Sans CJK SC", true}, {"sans-serif:lang=zh-cn", true}, {"sans-serif", false}};
  std::optional<Location> found;
  for (const Query& q : queries)
    if ((found = Match(q.pattern, q.needCjk))) break;
  FcFini();  // asked once at start; its caches need not stay
  return found;
}

// One typeface opened at every pixel size in use.
struct Font::Face {
  Location source;
  std::map<int, TTF_Font*> sizes;

  ~Face() {
    for (auto& [size, face] : sizes) TTF_CloseFont(face);
  }

  TTF_Font* At(int size) {
    if (auto it = sizes.find(size); it != sizes.end()) return it->second;
    TTF_Font* face = TTF_OpenFontIndex(source.file.string().c_str(), size, source.index);
    if (!face) {
      Log::Error("Cannot open font {} at {} px: {}", source.file.string(), size, TTF_GetError());
      return nullptr;
    }
    sizes.emplace(size, face);
    return face;
  }

  bool Covers(char32_t codepoint) {
    TTF_Font* face = At(16);
    return face && TTF_GlyphIsProvided32(face, static_cast<Uint32>(codepoint)) != 0;
  }

  // Every character of the text has a glyph here. Control characters and invalid bytes do not
  // count: no face draws the former, and every face shows the latter as the same mark.
  bool CoversAll(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
      const Utf8Char c = DecodeUtf8(utf8, i);
      i += c.length;
      const bool control = c.codePoint < 0x20 || c.codePoint == 0x7F;
      if (c.valid && !control && !Covers(c.codePoint)) return false;
    }
    return true;
  }
};

struct Font::Impl {
  struct Key {
    int size;
    std::string text;
  };
  struct KeyView {
    int size;
    std::string_view text;
  };
  struct Less {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return a.size != b.size ? a.size < b.size : std::string_view(a.text) < std::string_view(b.text);
    }
  };
  struct Entry {
    TextImage image;
    std::uint64_t lastUsed = 0;
  };

  // The faces must close before TTF_Quit: the destructor resets them first.
  std::unique_ptr<Face> main;
  bool systemFallback = false;
  bool fallbackTried = false;
  std::unique_ptr<Face> fallback;
  int evictAfter = 120;
  std::map<Key, Entry, Less> texts;
  std::uint64_t frame = 0;
  std::uint64_t rasterisations = 0;

  ~Impl() {
    main.reset();
    fallback.reset();
    TTF_Quit();
  }

  // The face that draws this text: the main one unless it lacks a glyph the system font may
  // have. The system font is opened on the first such text only, so a game whose texts the main
  // face covers never pays for it.
  Face& For(std::string_view utf8) {
    if (!systemFallback || main->CoversAll(utf8)) return *main;
    if (!fallbackTried) {
      fallbackTried = true;
      if (auto found = FindSystemFont()) {
        auto face = std::make_unique<Face>();
        face->source = std::move(*found);
        if (face->At(16)) {
          Log::Info("font: texts with characters {} lacks are drawn in {} ({})", main->source.file.string(),
                    face->source.family, face->source.file.string());
          fallback = std::move(face);
        }
      } else {
        Log::Warning("No system font to draw what {} lacks: such characters show boxes.", main->source.file.string());
      }
    }
    return fallback ? *fallback : *main;
  }
};

Font::Font(RenderBackend& b, std::unique_ptr<Impl> i) : backend(b), impl(std::move(i)) {}

Font::~Font() {
  for (auto& [key, entry] : impl->texts)
    if (entry.image.texture) backend.Pages().Remove(entry.image.texture);
}

std::unique_ptr<Font> Font::Open(RenderBackend& backend, const FontOptions& options) {
  Location source;
  if (!options.path.empty()) {
    source.file = options.path;
    source.index = options.faceIndex;
  } else {
    auto found = FindSystemFont();
    if (!found) throw RenderError("no system font found (fontconfig offers none); set a font path");
    source = std::move(*found);
    if (!source.coversCjk)
      Log::Warning("No system font covers Chinese; using {} ({}): Chinese texts will show boxes.", source.family,
                   source.file.string());
  }
  if (TTF_Init() != 0) throw RenderError(std::string("cannot start the font renderer: ") + TTF_GetError());
  auto impl = std::make_unique<Impl>();  // from here on its destructor pairs TTF_Init
  impl->main = std::make_unique<Face>();
  impl->main->source = source;
  impl->systemFallback = options.systemFallback && !options.path.empty();
  impl->evictAfter = std::max(options.evictAfterFrames, 1);
  // Open once now so a bad file is reported at load, not at the first text.
  TTF_Font* probe = TTF_OpenFontIndex(source.file.string().c_str(), 16, source.index);
  if (!probe) throw RenderError("cannot open font " + source.file.string() + ": " + TTF_GetError());
  impl->main->sizes.emplace(16, probe);
  if (!options.path.empty()) {
    impl->main->source.coversCjk = TTF_GlyphIsProvided32(probe, ProbeCjk) != 0;
    if (const char* family = TTF_FontFaceFamilyName(probe)) impl->main->source.family = family;
  }
  return std::unique_ptr<Font>(new Font(backend, std::move(impl)));
}

const Font::Location& Font::Source() const { return impl->main->source; }

bool Font::Covers(char32_t codepoint) const { return impl->main->Covers(codepoint); }

bool Font::FallbackOpened() const { return impl->fallback != nullptr; }

TextImage Font::Text(std::string_view utf8, int pixelSize) {
  if (utf8.empty()) return {};
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (auto it = impl->texts.find(Impl::KeyView{pixelSize, utf8}); it != impl->texts.end()) {
    it->second.lastUsed = impl->frame;
    return it->second.image;
  }
  TextImage image;
  if (TTF_Font* face = impl->For(utf8).At(pixelSize)) {
    const std::string text(utf8);  // SDL_ttf wants a terminated string
    Surface rendered(TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), SDL_Color{255, 255, 255, 255}, 0));
    ++impl->rasterisations;
    Surface rgba(rendered ? SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (rgba && rgba->w > 0 && rgba->h > 0) {
      image.texture = backend.Pages().Add(rgba->w, rgba->h, rgba->pixels, rgba->pitch);
      image.size = {rgba->w, rgba->h};
    }
  }
  // Failures are cached too, so a text that cannot be drawn is not retried every frame.
  impl->texts.emplace(Impl::Key{pixelSize, std::string(utf8)}, Impl::Entry{image, impl->frame});
  return image;
}

PixelSize Font::Measure(std::string_view utf8, int pixelSize) {
  if (utf8.empty()) return {};
  TTF_Font* face = impl->For(utf8).At(std::clamp(pixelSize, 1, 512));
  if (!face) return {};
  const std::string text(utf8);  // SDL_ttf wants a terminated string
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face, text.c_str(), &w, &h) != 0) return {};
  return {w, h};
}

int Font::LineHeight(int pixelSize) {
  TTF_Font* face = impl->main->At(std::clamp(pixelSize, 1, 512));
  return face ? TTF_FontLineSkip(face) : 0;
}

void Font::EndFrame() {
  ++impl->frame;
  if (impl->frame % 30 != 0) return;  // a sweep now and then is enough
  for (auto it = impl->texts.begin(); it != impl->texts.end();) {
    if (impl->frame - it->second.lastUsed > static_cast<std::uint64_t>(impl->evictAfter)) {
      if (it->second.image.texture) backend.Pages().Remove(it->second.image.texture);
      it = impl->texts.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t Font::CachedTexts() const { return impl->texts.size(); }
std::uint64_t Font::Rasterisations() const { return impl->rasterisations; }

}  // namespace platform
