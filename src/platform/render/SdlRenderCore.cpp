/*
 * Carries out backend calls on an SDL_Renderer that it owns. A texture id is a slot in the texture
 * table plus one, which leaves 0 for no texture; Find turns ids back into textures and gives null
 * for 0, for ids out of range and for freed slots. Failures to create or write a texture are
 * logged, and reported as 0 or false. Pixels are read back from the current render target, so that
 * must happen between drawing and presenting.
 */
#include "platform/render/SdlRenderCore.h"

#include "platform/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstddef>

namespace platform {

// The vertex is handed to SDL as it is, so its colour must look like an SDL_Color.
static_assert(sizeof(Rgba8) == sizeof(SDL_Color) && offsetof(Rgba8, a) == offsetof(SDL_Color, a));

SdlRenderCore::SdlRenderCore(SDL_Renderer* r) : renderer(r) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  // If the query fails or reports no limit, the default from the header stays. The smaller side is
  // taken because callers get a single limit for both width and height.
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 && info.max_texture_height > 0)
    maxTextureSize = std::min(info.max_texture_width, info.max_texture_height);
}

SdlRenderCore::~SdlRenderCore() {
  // Textures go first: destroying the renderer frees those still attached to it, and the pointers
  // here would then dangle.
  for (SDL_Texture* t : textures)
    if (t) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(renderer);
}

PixelSize SdlRenderCore::OutputSize() const {
  PixelSize size;
  SDL_GetRendererOutputSize(renderer, &size.width, &size.height);
  return size;
}

void SdlRenderCore::BeginFrame(Color clear) {
  // The clip outlives a present, so one left set would also limit the drawing of the new frame.
  SDL_RenderSetClipRect(renderer, nullptr);
  const Rgba8 c = Rgba8::From(clear);
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer);
}

void SdlRenderCore::SetClip(const PixelRect* rect) {
  if (!rect) {
    SDL_RenderSetClipRect(renderer, nullptr);
    return;
  }
  const SDL_Rect r{rect->x, rect->y, rect->width, rect->height};
  SDL_RenderSetClipRect(renderer, &r);
}

void SdlRenderCore::DrawGeometry(TextureId texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty()) return;
  const Vertex& first = vertices.front();
  constexpr int stride = sizeof(Vertex);
  // Geometry with a texture id that is gone draws nothing rather than drawing untextured.
  SDL_Texture* t = nullptr;
  if (texture != 0 && !(t = Find(texture))) return;
  // SDL reads positions, colours and texture coordinates as three streams from the same array:
  // each starts at its field in the first vertex and steps by a whole Vertex, so nothing is copied
  // into another layout here.
  SDL_RenderGeometryRaw(renderer, t, &first.x, stride, reinterpret_cast<const SDL_Color*>(&first.color), stride,
                        &first.u, stride, static_cast<int>(vertices.size()), indices.data(),
                        static_cast<int>(indices.size()), sizeof(int));
}

TextureId SdlRenderCore::CreateTexture(int width, int height, const void* rgba, int pitch) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    Log::Error("Cannot create a {}x{} texture: {}", width, height, SDL_GetError());
    return 0;
  }
  // Without pixels the contents stay undefined until UpdateTexture writes them.
  if (rgba) SDL_UpdateTexture(t, nullptr, rgba, pitch);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  // Freed ids are handed out again, latest first: after destroying id 2, slot 1 is null and the
  // next texture created gets id 2. An id must therefore not be kept once its texture is
  // destroyed.
  if (!freeIds.empty()) {
    const TextureId id = freeIds.back();
    freeIds.pop_back();
    textures[id - 1] = t;
    return id;
  }
  textures.push_back(t);
  return static_cast<TextureId>(textures.size());
}

void SdlRenderCore::DestroyTexture(TextureId texture) {
  // An unknown or already freed id finds nothing, so it cannot enter the free list twice.
  if (SDL_Texture* t = Find(texture)) {
    SDL_DestroyTexture(t);
    textures[texture - 1] = nullptr;
    freeIds.push_back(texture);
  }
}

bool SdlRenderCore::UpdateTexture(TextureId texture, const PixelRect& area, const void* rgba, int pitch) {
  SDL_Texture* t = Find(texture);
  if (!t || !rgba) return false;
  const SDL_Rect r{area.x, area.y, area.width, area.height};
  if (SDL_UpdateTexture(t, &r, rgba, pitch) != 0) {
    Log::Error("Cannot write a {}x{} part of a texture: {}", area.width, area.height, SDL_GetError());
    return false;
  }
  return true;
}

SDL_Texture* SdlRenderCore::Find(TextureId texture) const {
  // The zero test has to come first, as 0 - 1 would wrap round to a huge index.
  return texture != 0 && texture <= textures.size() ? textures[texture - 1] : nullptr;
}

bool SdlRenderCore::ReadPixel(int x, int y, Rgba8& out) const {
  const PixelSize size = OutputSize();
  if (x < 0 || y < 0 || x >= size.width || y >= size.height) return false;
  const SDL_Rect r{x, y, 1, 1};
  std::uint8_t bytes[4];
  // RGBA32 names the order of the bytes in memory, whatever the machine's endianness, so bytes[0]
  // is red.
  if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, bytes, 4) != 0) return false;
  out = {bytes[0], bytes[1], bytes[2], bytes[3]};
  return true;
}

std::string SdlRenderCore::SavePng(const std::filesystem::path& file, const PixelRect* region) const {
  const PixelSize size = OutputSize();
  SDL_Rect area{0, 0, size.width, size.height};
  if (region) {
    SDL_Rect wanted{region->x, region->y, region->width, region->height};
    // A region partly outside is cropped, not refused: x 80 and width 50 on an output 100 wide
    // saves 20 columns. Only an empty overlap is an error.
    if (!SDL_IntersectRect(&wanted, &area, &area)) return "the region to save lies outside the frame";
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return std::string("cannot make an image: ") + SDL_GetError();
  std::string error;
  // Writing is tried only if reading succeeded, so the first failure is the one returned; both
  // paths go on to free the surface.
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0)
    error = std::string("cannot read the frame: ") + SDL_GetError();
  else if (IMG_SavePNG(surface, file.string().c_str()) != 0)
    error = "cannot write " + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return error;
}

}  // namespace platform
