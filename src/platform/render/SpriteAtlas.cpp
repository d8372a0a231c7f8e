#include "platform/render/SpriteAtlas.h"

#include "platform/render/RenderError.h"
#include "platform/render/TexturePages.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The SVG loaders take a stream and leave it open: each read opens and closes its own.
template <typename Load>
Surface FromFile(const std::string& path, Load load) {
  SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
  if (!stream) return nullptr;
  Surface surface(load(stream));
  SDL_RWclose(stream);
  return surface;
}

struct Raster {
  Surface surface;
  PixelSize natural;  // the file's own size in pixels
};

// The SVG reader takes any text for a picture (and leaks a little on garbage): look for the
// element first, as SDL_image's own type check does.
std::string Head(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// A number of user units ("340" or "340px") from the attribute `name` of the element text.
std::optional<float> PixelAttribute(std::string_view element, std::string_view name) {
  for (std::size_t at = element.find(name); at != std::string_view::npos; at = element.find(name, at + 1)) {
    // A whole attribute name: preceded by a blank, followed by '=' and a quote.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(element[at - 1]))) continue;
    std::size_t i = at + name.size();
    while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
    if (i >= element.size() || element[i] != '=') continue;
    ++i;
    while (i < element.size() && std::isspace(static_cast<unsigned char>(element[i]))) ++i;
    if (i >= element.size() || (element[i] != '"' && element[i] != '\'')) return std::nullopt;
    const char quote = element[i++];
    const std::size_t end = element.find(quote, i);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view text = element.substr(i, end - i);
    if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
    float value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !(value > 0) || !std::isfinite(value))
      return std::nullopt;
    return value;
  }
  return std::nullopt;
}

// The size the file declares on its root element, as the SVG reader rounds it; none when it
// gives no plain pixel width and height (the reader's own answer is used then).
std::optional<PixelSize> DeclaredSvgSize(const std::string& head) {
  const std::size_t start = head.find("<svg");
  if (start == std::string::npos) return std::nullopt;
  const std::size_t end = head.find('>', start);
  if (end == std::string::npos) return std::nullopt;
  const std::string_view element = std::string_view(head).substr(start + 4, end - start - 4);
  const auto width = PixelAttribute(element, "width");
  const auto height = PixelAttribute(element, "height");
  if (!width || !height) return std::nullopt;
  return PixelSize{static_cast<int>(std::ceil(*width)), static_cast<int>(std::ceil(*height))};
}

float RasterFactor(PixelSize size, float rasterScale, int maxPixels) {
  const float longest = static_cast<float>(std::max(size.width, size.height));
  return std::min(rasterScale, static_cast<float>(maxPixels) / longest);
}

Raster LoadSvg(const std::filesystem::path& file, float rasterScale, int maxPixels) {
  const std::string path = file.string();
  if (!std::filesystem::exists(file)) throw RenderError("sprite file not found: " + path);
  const std::string head = Head(path);
  if (head.find("<svg") == std::string::npos) throw RenderError("sprite file " + path + " is not an SVG picture");
  // Rasterising at the file's own size only to learn that size is most of the load time, so
  // a declared size is taken as it stands.
  Surface natural;
  PixelSize size;
  if (const auto declared = DeclaredSvgSize(head)) {
    size = *declared;
  } else {
    natural = FromFile(path, [](SDL_RWops* s) { return IMG_LoadSVG_RW(s); });
    if (!natural) throw RenderError("cannot read sprite file " + path + ": " + IMG_GetError());
    if (natural->w <= 0 || natural->h <= 0) throw RenderError("sprite file " + path + " has no size");
    size = {natural->w, natural->h};
  }
  const float scale = RasterFactor(size, rasterScale, maxPixels);
  if (natural && std::abs(scale - 1.0f) < 1e-3f) return {std::move(natural), size};
  const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(size.width) * scale)));
  Surface sized = FromFile(path, [width](SDL_RWops* s) { return IMG_LoadSizedSVG_RW(s, width, 0); });
  if (!sized) throw RenderError("cannot rasterise sprite file " + path + ": " + IMG_GetError());
  return {std::move(sized), size};
}

}  // namespace

SpriteAtlas::SpriteAtlas(RenderBackend& b, SpriteAtlasOptions o) : backend(b), options(o) {
  if (!(options.pixelsPerUnit > 0)) options.pixelsPerUnit = 100;
  if (!(options.rasterScale > 0)) options.rasterScale = 1;
  options.maxPixels = std::max(options.maxPixels, 1);
}

SpriteAtlas::~SpriteAtlas() {
  for (auto& [name, sprite] : sprites) backend.Pages().Remove(sprite.texture);
}

void SpriteAtlas::LoadFolder(const std::filesystem::path& dir) {
  folder = dir;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) throw RenderError("sprite folder not found: " + dir.string());
  // Sorted, so which of two clashing files is reported does not depend on the file system.
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string ext = Lower(it->path().extension().string());
    if (ext == ".svg" || ext == ".png") files.push_back(it->path());
  }
  if (ec) throw RenderError("cannot list sprite folder " + dir.string() + ": " + ec.message());
  std::sort(files.begin(), files.end());
  std::map<std::string, std::filesystem::path, std::less<>> seen;
  for (const auto& file : files) {
    std::string name = std::filesystem::relative(file, dir).replace_extension().generic_string();
    if (auto [it, fresh] = seen.emplace(name, file); !fresh)
      throw RenderError("sprite \"" + name + "\" is given twice: " + it->second.string() + " and " + file.string());
  }

  // One page sized for the whole folder, filled tallest first, so the sprites share a texture
  // with little room to spare. The sizes come from the files' own declarations; a file that
  // declares none, or comes out larger, goes to another page.
  struct Planned {
    const std::filesystem::path* file;
    PixelSize size;
  };
  std::vector<Planned> plan;
  std::vector<PixelSize> sizes;
  for (const auto& file : files) {
    PixelSize size;
    if (Lower(file.extension().string()) == ".svg")
      if (const auto declared = DeclaredSvgSize(Head(file.string()))) {
        const float scale = RasterFactor(*declared, options.rasterScale, options.maxPixels);
        size = {std::max(1, static_cast<int>(std::lround(static_cast<float>(declared->width) * scale))),
                std::max(1, static_cast<int>(std::lround(static_cast<float>(declared->height) * scale)))};
        sizes.push_back(size);
      }
    plan.push_back({&file, size});
  }
  std::stable_sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) {
    return a.size.height != b.size.height ? a.size.height > b.size.height : a.size.width > b.size.width;
  });
  if (!sizes.empty()) {
    // The width that wastes least, of those whose page the device takes.
    const int largest = backend.MaxTextureSize();
    PixelSize page;
    for (int width = TexturePages::DefaultPage.width; width <= largest; width *= 2) {
      const PixelSize candidate = TexturePages::PageFor(sizes, width);
      const auto area = [](PixelSize s) { return static_cast<std::int64_t>(s.width) * s.height; };
      if (candidate.height <= largest && (page.width == 0 || area(candidate) < area(page))) page = candidate;
    }
    // A little room for the reader rounding a size the other way, and a text page's worth below
    // the sprites: texts drawn over sprites (labels on buttons) then share their texture.
    if (page.width > 0) backend.Pages().OpenPage({page.width, page.height + 8 + TexturePages::DefaultPage.height});
  }
  for (const Planned& p : plan)
    Load(std::filesystem::relative(*p.file, dir).replace_extension().generic_string(), *p.file);
}

const Sprite& SpriteAtlas::Load(std::string name, const std::filesystem::path& file) {
  const std::string path = file.string();
  Raster raster;
  if (Lower(file.extension().string()) == ".svg") {
    raster = LoadSvg(file, options.rasterScale, options.maxPixels);
  } else {
    raster.surface.reset(IMG_Load(path.c_str()));
    if (!raster.surface) throw RenderError("cannot read sprite file " + path + ": " + IMG_GetError());
    raster.natural = {raster.surface->w, raster.surface->h};
  }
  Surface rgba(SDL_ConvertSurfaceFormat(raster.surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) throw RenderError("cannot convert sprite file " + path + ": " + SDL_GetError());
  const TextureId texture = backend.Pages().Add(rgba->w, rgba->h, rgba->pixels, rgba->pitch);
  if (texture == 0) throw RenderError("cannot make a texture of sprite file " + path);

  // The sprite's own size follows the file, not the raster scale.
  const Vector2 worldSize{static_cast<float>(raster.natural.width) / options.pixelsPerUnit,
                          static_cast<float>(raster.natural.height) / options.pixelsPerUnit};
  Sprite sprite{name, texture, {rgba->w, rgba->h}, worldSize};
  auto it = sprites.find(name);
  if (it != sprites.end()) {
    backend.Pages().Remove(it->second.texture);
    it->second = std::move(sprite);
  } else {
    it = sprites.emplace(name, std::move(sprite)).first;
  }
  return it->second;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  const auto it = sprites.find(name);
  return it == sprites.end() ? nullptr : &it->second;
}

const Sprite& SpriteAtlas::Require(std::string_view name) const {
  if (const Sprite* s = Find(name)) return *s;
  const std::filesystem::path base = folder / std::string(name);
  throw RenderError("sprite \"" + std::string(name) + "\" not found (no " + base.string() + ".svg or .png)");
}

}  // namespace platform
